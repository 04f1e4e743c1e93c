/*
 * Shows the groups as table rows and keeps beside them a set of the group ids linked to the
 * current profile. The rows come from load and the set from setProfile; neither refreshes the
 * other, and data joins them by group id for the check box. Ticks go through setData to the
 * store's link or unlink, while edits of name and description take the base class path. Without a
 * store, ticks change only the set.
 */
#include "validation/OV_ValidationGroupModel.h"

#include "validation/OV_ValidationStore.h"

OV_ValidationGroupModel::OV_ValidationGroupModel(QObject *parent)
    : OV_ItemModel<OV_ValidationGroup>(parent)
{
    using G = OV_ValidationGroup;
    columns = {G::FieldId, G::FieldName, G::FieldDescription};
    headerTexts = {
        {G::FieldId, QStringLiteral("")},
        {G::FieldName, tr("Group name")},
        {G::FieldDescription, tr("Group description")},
    };
    editable = true;
    // Column 0 carries the id field but serves as the check box, so its text can't be edited.
    readOnlyColumns = {0};
    checkColumns = {0};
}

bool OV_ValidationGroupModel::load()
{
    if (!m_store)
        return false;
    const OV_Result<QList<OV_ValidationGroup>> groups = m_store->groups();
    // A failed read leaves an empty table, not the earlier rows.
    resetRows(groups.value_or(QList<OV_ValidationGroup>()));
    if (!groups)
        return reportFailure(groups.errorMessage(), QString());
    return true;
}

QVariant OV_ValidationGroupModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= rows.size())
        return QVariant();
    const OV_ValidationGroup &group = rows.at(index.row());
    // Roles from 256 up are field ids, whatever the column: role 359 gives the description.
    if (role >= Qt::UserRole)
        return group.value(role);
    if (role == Qt::CheckStateRole)
        return index.column() == 0 ? QVariant(int(m_linked.contains(group.id()) ? Qt::Checked : Qt::Unchecked))
                                   : QVariant();
    if (role == Qt::DisplayRole || role == Qt::EditRole) {
        if (index.column() == 0 || index.column() >= columns.size())
            return QVariant();
        const QVariant value = group.value(columns.at(index.column()));
        return value.typeId() == QMetaType::Bool ? QVariant() : value;
    }
    return QVariant();
}

bool OV_ValidationGroupModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!index.isValid() || index.row() >= rows.size())
        return false;
    if (role != Qt::CheckStateRole)
        return index.column() != 0 && OV_ItemModel<OV_ValidationGroup>::setData(index, value, role);
    if (index.column() != 0)
        return false;
    const QUuid groupId = rows.at(index.row()).id();
    bool ok = true;
    // Only the number 2 links. Both 0 and 1 unlink, and a bool true converts to 1, so callers must
    // pass Qt::Checked.
    if (value.toInt() == Qt::Checked) {
        ok = linkGroup(groupId);
    } else {
        m_linked.remove(groupId);
        if (m_store) {
            const OV_Result<> unlinked = m_store->unlink(m_profileId, groupId);
            if (!unlinked)
                ok = reportFailure(unlinked.errorMessage(), QString());
        }
    }
    // Sent after a failed write too, so that views read the box again from the set.
    Q_EMIT dataChanged(index, index, {Qt::CheckStateRole});
    return ok;
}

bool OV_ValidationGroupModel::linkGroup(const QUuid &groupId)
{
    m_linked.insert(groupId);
    if (!m_store)
        return true;
    const OV_Result<> linked = m_store->link(m_profileId, groupId);
    if (!linked)
        return reportFailure(linked.errorMessage(), QString());
    return true;
}

void OV_ValidationGroupModel::setProfile(const QUuid &profileId)
{
    beginResetModel();
    m_linked.clear();
    m_profileId = profileId;
    // Starts as a successful empty list, so a null profile or a lacking store clears all ticks
    // without an error.
    OV_Result<QList<OV_ValidationProfileToGroup>> links = QList<OV_ValidationProfileToGroup>();
    if (m_store && !profileId.isNull())
        links = m_store->links(profileId);
    for (const OV_ValidationProfileToGroup &link : links.value_or(QList<OV_ValidationProfileToGroup>()))
        m_linked.insert(link.groupId());
    endResetModel();
    if (!links)
        reportFailure(links.errorMessage(), QString());
}

bool OV_ValidationGroupModel::submitRow(int row)
{
    if (!m_store)
        return true;
    OV_ValidationGroup *target = item(row);
    const OV_Result<> saved = m_store->saveGroup(*target);
    if (!saved)
        return reportFailure(saved.errorMessage(), QString());
    // Done only after a successful save; after a failure the row keeps its state and original
    // values.
    target->setState(OrveloItem::StateUnchanged, false);
    target->clearOriginalValues();
    announceSaved(row);
    return true;
}

bool OV_ValidationGroupModel::deleteRow(int row)
{
    // A row still in the new state hasn't been saved, so the store has nothing to remove.
    if (!m_store || rows.at(row).state() == OrveloItem::StateNew)
        return true;
    const OV_Result<> removed = m_store->removeGroup(rows.at(row).id());
    if (!removed)
        return reportFailure(removed.errorMessage(), QString());
    return true;
}
