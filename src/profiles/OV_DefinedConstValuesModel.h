#pragma once

#include "import/OV_ImportColumnDef.h"

#include <QAbstractItemModel>
#include <QList>

// The constant values a mapping can assign instead of a source column, one
// row each: description, value and constraint. Drags hand out the
// definitions as "ovConstDef".
class OV_DefinedConstValuesModel : public QAbstractItemModel
{
    Q_OBJECT
public:
    static constexpr int ColumnCount = 3;

    explicit OV_DefinedConstValuesModel(QObject *parent = nullptr);

    QModelIndex index(int row, int column, const QModelIndex &parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex &child) const override;
    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    bool removeRows(int row, int count, const QModelIndex &parent = QModelIndex()) override;
    QStringList mimeTypes() const override;
    QMimeData *mimeData(const QModelIndexList &indexes) const override;

    void setConstValues(const QList<OV_ImportColumnDef> &values);
    // A new constant (fresh id) at the row, clamped to 0 .. rowCount.
    void addConstValue(const QString &description, int row, const QString &value);
    QList<OV_ImportColumnDef> constValues() const { return m_values; }

private:
    QList<OV_ImportColumnDef> m_values;
};
