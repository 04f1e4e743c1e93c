#pragma once

#include "import/OV_CodeListEntry.h"

#include <QAbstractTableModel>
#include <QHash>
#include <QList>

// The entries of one code list as a choice list: columns 0 number, 1 code,
// 2 description, 3 sequence, 4 display text ("<code> - <description>");
// role 357 gives the code and role 360 the display text. Read-only unless
// switched: then code, description and sequence are editable and rows can
// be inserted and removed (the code index is not kept up to date by edits).
// Editable, its rows can be reordered by drag and drop: the drag carries the
// entries ("OV_CodeListEntry", a JSON array) and their rows ("ovIndexRows");
// a move drop takes the rows out and puts the entries in before the row
// under the cursor (at the end below the last row), then numbers the
// sequences 1..n in row order.
class OV_CodeListChoiceModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    enum Role { CodeRole = 357, DisplayTextRole = 360 };

    explicit OV_CodeListChoiceModel(QObject *parent = nullptr);
    ~OV_CodeListChoiceModel() override;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    bool removeRows(int row, int count, const QModelIndex &parent = QModelIndex()) override;
    QStringList mimeTypes() const override;
    QMimeData *mimeData(const QModelIndexList &indexes) const override;
    bool dropMimeData(const QMimeData *data, Qt::DropAction action, int row, int column,
                      const QModelIndex &parent) override;
    Qt::DropActions supportedDropActions() const override;
    Qt::DropActions supportedDragActions() const override;

    static const QString EntriesMimeType;
    static const QString RowsMimeType;

    void setReadOnly(bool readOnly) { m_readOnly = readOnly; }
    bool isReadOnly() const { return m_readOnly; }
    // Inserts the entry at the row (clamped to 0..rowCount: -1 is the top).
    void insertEntry(int row, const OV_CodeListEntry &entry);

    // Resets the model to the entries and indexes them by code (a repeated
    // code points to its last row).
    void setEntriesIndexed(const QList<OV_CodeListEntry> &entries);
    // The entry of a code; the invalid entry for an unknown code.
    OV_CodeListEntry entryForCode(const QString &code) const;
    QList<OV_CodeListEntry> entries() const { return m_entries; }

private:
    QList<OV_CodeListEntry> m_entries;
    QHash<QString, int> m_rowOfCode;
    bool m_readOnly = true;
};
