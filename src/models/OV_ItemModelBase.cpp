/*
 * Gives the optional operations defaults that do nothing, so a model overrides just those it
 * supports, and holds the key test that OV_ItemModel uses before it writes a new row.
 */
#include "models/OV_ItemModelBase.h"

#include "core/QtCompat.h"
#include "core/datadef/OV_DataDef.h"

#include <algorithm>

OV_ItemModelBase::OV_ItemModelBase(QObject *parent)
    : QAbstractItemModel(parent)
{
}

OV_ItemModelBase::~OV_ItemModelBase() = default;

void OV_ItemModelBase::setParentValue(const QVariant &) {}
void OV_ItemModelBase::setParentField(int) {}
void OV_ItemModelBase::setDefaultValues(const QHash<int, QVariant> &) {}
bool OV_ItemModelBase::isReadOnly() const { return false; }
void OV_ItemModelBase::setReadOnly(bool) {}
void OV_ItemModelBase::clear() {}

bool OV_ItemModelBase::hasCompleteViewKey(const OrveloItem &item)
{
    const QList<int> &viewKey = item.dataDef().viewKeyFieldIds();
    // One null key field is enough for false.
    return std::all_of(viewKey.cbegin(), viewKey.cend(),
                       [&item](int fieldId) { return !Qt5Compat::isNull(item.value(fieldId)); });
}
