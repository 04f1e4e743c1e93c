#pragma once
// The lists the import-profile editors show: profiles by name, the entries
// (steps) of one profile, and the flags with a check box each whose checked
// ids an entry stores as its import UI flags. The rows live in memory; the
// editors write profiles and entries through OV_ImportProfileStore.

#include "core/items/OV_ImportProfile.h"
#include "core/items/OV_ImportProfileEntry.h"
#include "models/OV_ItemModel.h"
#include "models/OV_UiFlagsModel.h"

#include <QStringList>

class OV_ImportProfileModel : public OV_ItemModel<OV_ImportProfile>
{
public:
    OV_ImportProfileModel();
};

// Columns: import path, wildcard, action, mapping id; no header texts.
class OV_ImportProfileEntryModel : public OV_ItemModel<OV_ImportProfileEntry>
{
public:
    OV_ImportProfileEntryModel();
};

// Column 0 is checked when the selection holds the flag's id (braced text);
// column 1 shows the flag's name. The selection keeps the order of checking
// and writes nothing to the article flags.
class OV_ImportUIFlagsModel : public OV_UiFlagsModel
{
    Q_OBJECT
public:
    explicit OV_ImportUIFlagsModel(QObject *parent = nullptr);

    QStringList selectedIds() const { return m_selectedIds; }
    // No reset and no signal.
    void setSelectedIds(const QStringList &ids) { m_selectedIds = ids; }

    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    // Check state only: a check appends the id (also a second time), an
    // uncheck removes its first occurrence; returns the new state.
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;

Q_SIGNALS:
    void changed();

private:
    QString flagIdText(int row) const;

    QStringList m_selectedIds;
};
