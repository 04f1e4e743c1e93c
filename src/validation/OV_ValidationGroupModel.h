#pragma once

#include "models/OV_ItemModel.h"
#include "validation/OV_ValidationGroup.h"

#include <QSet>
#include <QUuid>

class OV_ValidationStore;

// All validation groups as an editable table whose first column is a check
// box telling whether the group belongs to the current profile; ticking links
// the group to the profile, clearing unlinks it, both written at once.
class OV_ValidationGroupModel : public OV_ItemModel<OV_ValidationGroup>
{
    Q_OBJECT
public:
    explicit OV_ValidationGroupModel(QObject *parent = nullptr);

    void setStore(OV_ValidationStore *store) { m_store = store; }
    bool load();

    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;

    // Reloads the membership of every group in this profile.
    void setProfile(const QUuid &profileId);
    QUuid profileId() const { return m_profileId; }
    bool linkGroup(const QUuid &groupId);
    bool isLinked(const QUuid &groupId) const { return m_linked.contains(groupId); }

protected:
    bool submitRow(int row) override;
    bool deleteRow(int row) override;
    bool writesBack() const override { return m_store != nullptr; }

private:
    OV_ValidationStore *m_store = nullptr;
    QUuid m_profileId;
    QSet<QUuid> m_linked;
};
