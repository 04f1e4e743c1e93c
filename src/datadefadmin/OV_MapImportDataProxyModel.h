#pragma once
// The target-field tree of the import-mapping editor: key fields marked,
// each field's mapped source column, list separator, constant and sequence,
// filtered by a text and, when asked, to the mapped fields only. The source
// is an OV_DataDefinitionItemModel; the proxy only reads its items.

#include "core/items/ORVMapEntry.h"

#include <QMultiHash>
#include <QSet>
#include <QSortFilterProxyModel>

class OV_DataDefinitionItem;

class OV_MapImportDataProxyModel : public QSortFilterProxyModel
{
    Q_OBJECT
public:
    explicit OV_MapImportDataProxyModel(QObject *parent = nullptr);

    // The tooltip of a key field of the table: what a mapping must do.
    static QString keyFieldHint(const QString &table);

    // Lower-case containment in the item's name; empty shows everything.
    void setFilterText(const QString &text);
    void setShowOnlyMapped(bool on);
    // Consulted only for rows that matched the text (see filterAcceptsRow).
    void addAlwaysShownName(const QString &name);

    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    QStringList mimeTypes() const override;
    // "ovDataType": item name to its owner-is-detail flag, each row once.
    QMimeData *mimeData(const QModelIndexList &indexes) const override;

public Q_SLOTS:
    void mappedDatachanged(const QMultiHash<QString, ORVMapEntry> &mappedSources);

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const override;

private:
    OV_DataDefinitionItem *sourceItem(const QModelIndex &sourceIndex) const;
    bool matches(const OV_DataDefinitionItem *item) const;

    QString m_pattern;
    bool m_showOnlyMapped = false;
    QSet<QString> m_alwaysShown;
};
