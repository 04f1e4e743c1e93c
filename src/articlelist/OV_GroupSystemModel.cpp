/*
 * Fills a one-column list of names from a table object looked up by name. The roles are field ids
 * asked from the data definitions on each call instead of being stored, so they follow definitions
 * that load late.
 */
#include "articlelist/OV_GroupSystemModel.h"

#include "core/datadef/OV_DataObjectManager.h"
#include "core/items/OV_UuidValue.h"

namespace {

const QString kGroupSystemModelTable = QStringLiteral("GroupSystem");

} // namespace

OV_GroupSystemModel::OV_GroupSystemModel(QObject *parent)
    : OV_ItemModel<OrveloItem>(parent)
{
    columns = {nameRole()};
}

int OV_GroupSystemModel::idRole()
{
    return OV_DataObjectManager::instance()->detailFieldId(kGroupSystemModelTable, QStringLiteral("Id"));
}

int OV_GroupSystemModel::nameRole()
{
    return OV_DataObjectManager::instance()->detailFieldId(kGroupSystemModelTable, QStringLiteral("Name"));
}

QString OV_GroupSystemModel::placeholderText()
{
    return OV_ItemModelBase::tr("Please select an group system...");
}

bool OV_GroupSystemModel::reload(bool withPlaceholder)
{
    // The definitions may have loaded after construction.
    columns = {nameRole()};
    QList<OrveloItem> read;
    // The placeholder goes in before the select, which has to append to the list for it to stay
    // the first row.
    if (withPlaceholder) {
        OrveloItem placeholder;
        placeholder.setValue(nameRole(), placeholderText());
        read.append(placeholder);
    }
    // The cast also gives null for a table object of another item type, which is then reported
    // like a missing one.
    auto *table = dynamic_cast<Orvelo_DB_Object<OrveloItem> *>(
        OV_DataObjectManager::instance()->getDbObject(kGroupSystemModelTable));
    bool ok = false;
    if (!table) {
        lastError = OV_ItemModelBase::tr("No table object for %1").arg(kGroupSystemModelTable);
    } else if (!table->select(read, QVariantList(), -1, -1, -1, {QStringLiteral("Name")})) {
        lastError = table->lastError();
    } else {
        lastError.clear();
        ok = true;
    }
    // A failed read drops the placeholder as well.
    resetRows(ok ? read : QList<OrveloItem>());
    return ok;
}

QUuid OV_GroupSystemModel::idAt(int row) const
{
    if (row < 0 || row >= rows.size())
        return QUuid();
    return OV_UuidValue::read(rows.at(row).value(idRole()));
}

int OV_GroupSystemModel::rowOf(const QUuid &id) const
{
    // A null id finds the placeholder, so it gives row 0 when there is one.
    for (int row = 0; row < rows.size(); ++row) {
        if (idAt(row) == id)
            return row;
    }
    return -1;
}
