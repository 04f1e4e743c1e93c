#pragma once

#include "import/OV_CodeListEntry.h"

#include <QAbstractItemModel>
#include <QHash>
#include <QList>

// The entries of one code list, flat: columns 0 sequence, 1 code,
// 2 description, 3 numeric value, 4 complete description ("<code> -
// <description>", read only); roles 356 to 360 give sequence, code, numeric
// value, description and complete description whatever the column. Cells
// are editable unless read-only. Rows can be reordered by drag and drop: the
// drag carries the entries ("OV_CodeListEntry", a binary JSON array) and
// their rows ("ovIndexRows"); a move drop takes the rows out and puts the
// entries in at the drop row as it was before (at the end below the last
// row), then numbers the sequences 1..n in row order. Inserting or removing
// rows marks the model modified; setEntries clears the mark.
class Orvelo_Codelist_Model : public QAbstractItemModel
{
    Q_OBJECT
public:
    enum Role {
        SequenceRole = 356,
        CodeRole = 357,
        ValueRole = 358,
        DescriptionRole = 359,
        DisplayTextRole = 360
    };

    explicit Orvelo_Codelist_Model(QObject *parent = nullptr);
    ~Orvelo_Codelist_Model() override;

    QModelIndex index(int row, int column, const QModelIndex &parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex &child) const override;
    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    QStringList mimeTypes() const override;
    QMimeData *mimeData(const QModelIndexList &indexes) const override;
    bool dropMimeData(const QMimeData *data, Qt::DropAction action, int row, int column,
                      const QModelIndex &parent) override;
    Qt::DropActions supportedDropActions() const override;
    bool insertRows(int row, int count, const QModelIndex &parent = QModelIndex()) override;
    bool removeRows(int row, int count, const QModelIndex &parent = QModelIndex()) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

    static const QString EntriesMimeType;
    static const QString RowsMimeType;

    void setReadOnly(bool readOnly) { m_readOnly = readOnly; }
    bool isReadOnly() const { return m_readOnly; }
    bool isModified() const { return m_modified; }
    // Inserts the entry at the row (clamped to 0..rowCount: -1 is the top).
    bool insertEntry(int row, const OV_CodeListEntry &entry);

    // Resets the model to the entries and clears the modified mark; the code
    // index stays as it was.
    void setEntries(const QList<OV_CodeListEntry> &entries);
    // Resets the model to the entries and indexes them by code (a repeated
    // code points to its last row).
    void setEntriesIndexed(const QList<OV_CodeListEntry> &entries);
    QList<OV_CodeListEntry> entries() const { return m_entries; }
    // The entry of a valid row, to read or change in place.
    OV_CodeListEntry &entryAt(int row) { return m_entries[row]; }
    // The entry of a code as last indexed; one shared empty entry for a code
    // the index does not hold.
    OV_CodeListEntry entryByCode(const QString &code) const;

private:
    QList<OV_CodeListEntry> m_entries;
    QHash<QString, int> m_rowOfCode;
    bool m_readOnly = true;
    bool m_modified = false;
};
