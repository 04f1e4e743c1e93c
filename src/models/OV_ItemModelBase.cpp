#include "models/OV_ItemModelBase.h"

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
