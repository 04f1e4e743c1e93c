#pragma once

#include "core/items/OV_ImportError.h"

#include <QAbstractTableModel>
#include <QList>

// The errors of an import as a read-only table: EAN, object, field,
// message, the two written ids, character offset, line and column. No
// header texts.
class OV_ImportErrorModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    using QAbstractTableModel::QAbstractTableModel;

    // The field keys of the columns, in column order.
    static const QList<int> &columnKeys();

    // Replaces the rows (one model reset).
    void resetRows(const QList<OV_ImportError> &errors);
    const QList<OV_ImportError> &rows() const { return m_rows; }

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    // Empty: the columns have no header texts.
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    QList<OV_ImportError> m_rows;
};
