/*
 * Shows the group links of one profile as rows of two ids and writes edits through the store. A
 * link has no key but its two ids, so an edited row must still know the old pair: storedLink
 * rebuilds it from the tracked original values, and submitRow and deleteRow use it to address the
 * store. The original values are cleared only after a successful write.
 */
#include "validation/OV_ValidationProfileToGroupModel.h"

#include "validation/OV_ValidationStore.h"

namespace {
namespace linkmodel {

using L = OV_ValidationProfileToGroup;

bool complete(const L &link)
{
    return !link.profileId().isNull() && !link.groupId().isNull();
}

// The link as it is stored: the tracked original ids where a field changed.
L storedLink(const L &link)
{
    // A new object, so the edited link keeps its ids. With group A changed to B, the link holds B
    // and the result holds A.
    L stored(link.profileId(), link.groupId());
    if (link.originalValues().contains(L::FieldProfileId))
        stored.setProfileId(link.originalValue(L::FieldProfileId).toUuid());
    if (link.originalValues().contains(L::FieldGroupId))
        stored.setGroupId(link.originalValue(L::FieldGroupId).toUuid());
    return stored;
}

} // namespace linkmodel
} // namespace

using namespace linkmodel;

OV_ValidationProfileToGroupModel::OV_ValidationProfileToGroupModel(QObject *parent)
    : OV_ItemModel<OV_ValidationProfileToGroup>(parent)
{
    columns = {L::FieldProfileId, L::FieldGroupId};
    headerTexts = {
        {L::FieldProfileId, tr("Profile Id")},
        {L::FieldGroupId, tr("Group ID")},
    };
    editable = true;
}

bool OV_ValidationProfileToGroupModel::loadProfile(const QUuid &profileId)
{
    // A null profile empties the list and counts as success, and so does a lacking store.
    if (profileId.isNull() || !m_store) {
        resetRows({});
        return true;
    }
    const OV_Result<QList<L>> links = m_store->links(profileId);
    resetRows(links.value_or(QList<L>()));
    if (!links)
        return reportFailure(links.errorMessage(), QString());
    return true;
}

bool OV_ValidationProfileToGroupModel::submitRow(int row)
{
    if (!m_store)
        return true;
    L *target = item(row);
    // A link with one id missing is no link yet; it stays new in memory.
    if (!complete(*target))
        return true;
    OV_Result<> written;
    if (target->state() == OrveloItem::StateNew) {
        written = m_store->link(target->profileId(), target->groupId());
    } else {
        const L stored = storedLink(*target);
        // Equal pairs leave written as a plain success without a store call. A stored pair lacking
        // an id was no link yet, so it is added rather than moved.
        if (stored.profileId() != target->profileId() || stored.groupId() != target->groupId())
            written = complete(stored) ? m_store->moveLink(stored, *target)
                                       : m_store->link(target->profileId(), target->groupId());
    }
    if (!written)
        return reportFailure(written.errorMessage(), QString());
    target->setState(OrveloItem::StateUnchanged, false);
    // Clearing this before the write would lose the old ids that a retry after a failure needs.
    target->clearOriginalValues();
    announceSaved(row);
    return true;
}

bool OV_ValidationProfileToGroupModel::deleteRow(int row)
{
    if (!m_store || rows.at(row).state() == OrveloItem::StateNew)
        return true;
    // An edited, unsaved row is removed under its old ids, as the store doesn't know the new ones.
    const L stored = storedLink(rows.at(row));
    const OV_Result<> removed = m_store->unlink(stored.profileId(), stored.groupId());
    if (!removed)
        return reportFailure(removed.errorMessage(), QString());
    return true;
}
