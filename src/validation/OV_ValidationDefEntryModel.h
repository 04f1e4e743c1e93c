#pragma once

#include "models/OV_ItemModel.h"
#include "validation/OV_ValidationDefEntry.h"

#include <QUuid>

class OV_ValidationStore;

// The checks of one group (name and description), editable; every change is
// written at once through the store when one is set.
class OV_ValidationDefEntryModel : public OV_ItemModel<OV_ValidationDefEntry>
{
    Q_OBJECT
public:
    explicit OV_ValidationDefEntryModel(QObject *parent = nullptr);

    void setStore(OV_ValidationStore *store) { m_store = store; }
    // The checks of the group; a null id empties the list.
    bool loadGroup(const QUuid &groupId);
    const OV_ValidationDefEntry &entry(int row) const { return rows.at(row); }

protected:
    bool submitRow(int row) override;
    bool deleteRow(int row) override;
    bool writesBack() const override { return m_store != nullptr; }

private:
    OV_ValidationStore *m_store = nullptr;
};
