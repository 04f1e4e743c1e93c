#pragma once

#include "import/OV_CodeListEntry.h"

#include <QAbstractTableModel>
#include <QHash>
#include <QList>

// The entries of one code list as a choice list: columns 0 number, 1 code,
// 2 description, 3 sequence, 4 display text ("<code> - <description>");
// role 357 gives the code and role 360 the display text.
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

    // Resets the model to the entries and indexes them by code (a repeated
    // code points to its last row).
    void setEntriesIndexed(const QList<OV_CodeListEntry> &entries);
    // The entry of a code; the invalid entry for an unknown code.
    OV_CodeListEntry entryForCode(const QString &code) const;
    QList<OV_CodeListEntry> entries() const { return m_entries; }

private:
    QList<OV_CodeListEntry> m_entries;
    QHash<QString, int> m_rowOfCode;
};
