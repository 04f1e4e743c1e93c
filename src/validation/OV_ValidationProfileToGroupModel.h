#pragma once

#include "models/OV_ItemModel.h"
#include "validation/OV_ValidationProfileEntry.h"

#include <QUuid>

class OV_ValidationStore;

// The link rows of profiles and groups (profile id, group id), editable;
// with a store every change is written at once: a new row once both ids
// are set, an edited row moves its link, a removed row unlinks.
class OV_ValidationProfileToGroupModel : public OV_ItemModel<OV_ValidationProfileToGroup>
{
    Q_OBJECT
public:
    explicit OV_ValidationProfileToGroupModel(QObject *parent = nullptr);

    void setStore(OV_ValidationStore *store) { m_store = store; }
    // The links of the profile; a null id empties the list.
    bool loadProfile(const QUuid &profileId);
    const OV_ValidationProfileToGroup &link(int row) const { return rows.at(row); }

protected:
    bool submitRow(int row) override;
    bool deleteRow(int row) override;
    bool writesBack() const override { return m_store != nullptr; }

private:
    OV_ValidationStore *m_store = nullptr;
};
