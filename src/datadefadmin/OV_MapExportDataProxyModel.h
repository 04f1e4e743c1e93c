#pragma once
// The data-definition tree as a drag source for mappings: filtered by a
// case-insensitive wildcard text, and dragging rows without children gives
// "ovDataType" data, a hash from the row's path ("definition,...,field") to
// whether its owner is a detail definition. Rows with children are left
// out of a drag and announced with complexTypeElement.

#include <QSortFilterProxyModel>

class OV_MapExportDataProxyModel : public QSortFilterProxyModel
{
    Q_OBJECT
public:
    static const QString MimeType;

    explicit OV_MapExportDataProxyModel(QObject *parent = nullptr);

    // "*" any run, "?" one character; an empty text shows everything.
    void setFilterText(const QString &pattern);

    QStringList mimeTypes() const override;
    QMimeData *mimeData(const QModelIndexList &indexes) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

Q_SIGNALS:
    void complexTypeElement(const QModelIndex &index) const;
};
