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
    if (profileId.isNull() || !m_store) {
        resetRows({});
        return true;
    }
    const QList<L> links = m_store->links(profileId);
    resetRows(links);
    if (!m_store->lastError().isEmpty()) {
        reportFailure(m_store->lastError(), QString());
        return false;
    }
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
    bool ok = true;
    if (target->state() == OrveloItem::StateNew) {
        ok = m_store->link(target->profileId(), target->groupId());
    } else {
        const L stored = storedLink(*target);
        if (stored.profileId() != target->profileId() || stored.groupId() != target->groupId())
            ok = complete(stored) ? m_store->moveLink(stored, *target)
                                  : m_store->link(target->profileId(), target->groupId());
    }
    if (!ok)
        return reportFailure(m_store->lastError(), QString());
    target->setState(OrveloItem::StateUnchanged, false);
    target->clearOriginalValues();
    announceSaved(row);
    return true;
}

bool OV_ValidationProfileToGroupModel::deleteRow(int row)
{
    if (!m_store || rows.at(row).state() == OrveloItem::StateNew)
        return true;
    const L stored = storedLink(rows.at(row));
    if (!m_store->unlink(stored.profileId(), stored.groupId()))
        return reportFailure(m_store->lastError(), QString());
    return true;
}
