#pragma once

#include "core/QtCompat.h"
#include "core/datadef/OV_DataDef.h"
#include "models/OV_ItemModelBase.h"

#include <QList>
#include <QMap>
#include <QSet>
#include <QVector>

#include <algorithm>
#include <type_traits>

// The table model over a list of items of one row type. Columns map to field
// ids; roles from Qt::UserRole (256) on address the field of that id. The
// owner fills the public members after construction.
//
// Rows are written back through the rows' table object, which comes with the
// application's models (a derived model overrides writesBack, submitRow and
// deleteRow). This template has none: its rows live in memory, setData,
// removeRows and insertRow change only them, and an explicit submitRow or
// deleteRow is refused (false, lastError and the error signal).
template<typename DbItem>
class OV_ItemModel : public OV_ItemModelBase
{
public:
    explicit OV_ItemModel(QObject *parent = nullptr)
        : OV_ItemModelBase(parent)
    {
    }

    // ---- Qt model operations ----
    QModelIndex index(int row, int column, const QModelIndex & = QModelIndex()) const override
    {
        return createIndex(row, column);
    }
    QModelIndex parent(const QModelIndex &) const override { return QModelIndex(); }
    int rowCount(const QModelIndex &parent = QModelIndex()) const override
    {
        return parent.isValid() ? 0 : int(rows.size());
    }
    int columnCount(const QModelIndex &parent = QModelIndex()) const override
    {
        return parent.isValid() ? 0 : int(columns.size());
    }

    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override
    {
        if (!index.isValid() || index.row() >= rows.size())
            return QVariant();
        const DbItem &item = rows.at(index.row());
        if (role >= Qt::UserRole)
            return item.value(role);
        if (role == Qt::DisplayRole || role == Qt::EditRole) {
            const int fieldId = columnField(index.column());
            return fieldId == -1 ? QVariant() : item.value(fieldId);
        }
        if (role == Qt::CheckStateRole && isCheckColumn(index.column()) && index.column() < columns.size())
            return item.value(columns.at(index.column())).toBool() ? int(Qt::Checked) : int(Qt::Unchecked);
        return QVariant();
    }

    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override
    {
        if (!index.isValid() || index.row() >= rows.size())
            return false;
        const int row = index.row();
        if (role >= Qt::UserRole)
            return setFieldData(index, role, value);
        const bool editRole = role == Qt::DisplayRole || role == Qt::EditRole || role == Qt::CheckStateRole;
        if (!editRole || index.column() >= columns.size())
            return false;
        const bool changed = item(row)->changeValue(columns.at(index.column()), value, true);
        if (submitPolicy == 0 && writesBack())
            submitRow(row);
        Q_EMIT dataChanged(index, index, {});
        return changed;
    }

    Qt::ItemFlags flags(const QModelIndex &index) const override
    {
        if (!index.isValid())
            return Qt::NoItemFlags;
        Qt::ItemFlags result = QAbstractItemModel::flags(index);
        const int column = index.column();
        if (editable && !readOnlyColumns.contains(column) && column < columns.size() && columns.at(column) != -1)
            result |= Qt::ItemIsEditable;
        if (isCheckColumn(column))
            result |= Qt::ItemIsUserCheckable | Qt::ItemIsEditable;
        return result;
    }

    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override
    {
        // Sections past the visible columns name the hidden ones.
        const int fieldId = columnField(section);
        if (orientation != Qt::Horizontal || role != Qt::DisplayRole || fieldId == -1)
            return QVariant();
        return headerTexts.value(fieldId, QStringLiteral(""));
    }

    bool insertRows(int row, int count, const QModelIndex &parent = QModelIndex()) override
    {
        if (count <= 0)
            return false;
        const int position = qBound(0, row, int(rows.size()));
        beginInsertRows(parent, position, position + count - 1);
        DbItem fresh;
        if (parentField != -1)
            fresh.setValue(parentField, parentValue);
        for (auto it = defaultValues.cbegin(); it != defaultValues.cend(); ++it)
            fresh.setValue(it.key(), it.value());
        const int sequenceField = dataDef.sequenceFieldId();
        if (sequenceField != -1)
            fresh.setValueShared(sequenceField, nextSequence(sequenceField));
        fresh.setState(OrveloItem::StateNew, false);
        for (int i = 0; i < count; ++i)
            rows.insert(position + i, fresh);
        endInsertRows();
        return true;
    }

    bool removeRows(int row, int count, const QModelIndex & = QModelIndex()) override
    {
        if (row < 0 || count <= 0 || row + count - 1 >= rows.size())
            return false;
        beginRemoveRows(QModelIndex(), row, row + count - 1);
        for (int i = 0; i < count; ++i) {
            if (submitPolicy == 0 && writesBack())
                deleteRow(row);
            rows.removeAt(row);
        }
        endRemoveRows();
        return true;
    }

    // ---- base operations ----
    void setParentValue(const QVariant &value) override { parentValue = value; }
    void setParentField(int fieldId) override { parentField = fieldId; }
    bool isReadOnly() const override { return readOnly; }
    void setReadOnly(bool on) override { readOnly = on; }
    void clear() override
    {
        beginResetModel();
        rows.clear();
        endResetModel();
    }
    // The rows as items (copies sharing the rows' data).
    QList<OrveloItem> items() const override
    {
        QList<OrveloItem> result;
        result.reserve(rows.size());
        for (const DbItem &row : rows)
            result.append(toItem(row));
        return result;
    }
    // Replaces the rows by the given items, inside a model reset.
    void setItems(const QList<OrveloItem> &items) override
    {
        QList<DbItem> converted;
        converted.reserve(items.size());
        for (const OrveloItem &item : items)
            converted.append(fromItem(item));
        resetRows(converted);
    }
    void setItemList(const QList<OrveloItem> &items) override { setItems(items); }
    // The rows that are new, marked for removal or carry tracked changes.
    QList<OrveloItem> changedItems() const override
    {
        QList<OrveloItem> result;
        for (const DbItem &row : rows) {
            if (row.isModified())
                result.append(toItem(row));
        }
        return result;
    }
    void setDefaultValues(const QHash<int, QVariant> &values) override
    {
        defaultValues.clear();
        for (auto it = values.cbegin(); it != values.cend(); ++it)
            defaultValues.insert(it.key(), it.value());
    }

    // ---- row writing ----
    // Replaces a row in memory; false outside the rows.
    virtual bool updateRow(int row, const DbItem &value)
    {
        if (row < 0 || row >= rows.size())
            return false;
        rows[row] = value;
        Q_EMIT dataChanged(index(row, 0), index(row, int(columns.size()) - 1), {});
        return true;
    }
    // Inserts one new row and writes it when asked to; always true.
    virtual bool insertRow(int row, const DbItem &value, bool submit)
    {
        const int position = qBound(0, row, int(rows.size()));
        // The caller's item is left as it is (the state is a shared write).
        DbItem fresh = value;
        fresh.detach();
        fresh.setState(OrveloItem::StateNew, false);
        beginInsertRows(QModelIndex(), position, position);
        rows.insert(position, fresh);
        endInsertRows();
        if (submit && submitPolicy == 0 && writesBack() && !submitRow(position)) {
            beginRemoveRows(QModelIndex(), position, position);
            rows.removeAt(position);
            endRemoveRows();
        }
        return true;
    }
    // Without a table object nothing can be written: refused.
    virtual bool deleteRow(int row) { return refuseWrite(QStringLiteral("deleteRow"), row); }
    virtual bool submitRow(int row) { return refuseWrite(QStringLiteral("submitRow"), row); }
    // Whether the model writes rows back (it has a table object); setData,
    // removeRows and insertRow call submitRow and deleteRow only then.
    virtual bool writesBack() const { return false; }

    // ---- rows ----
    // The row's item for changes in place (this model's own copy).
    DbItem *item(int row) { return &rows[row]; }
    void resetRows(const QList<DbItem> &items)
    {
        beginResetModel();
        rows = items;
        endResetModel();
    }

    QHash<int, QString> headerTexts;
    QSet<int> readOnlyColumns;
    OV_DataDef dataDef;
    int updateWhereDefId = -1;
    int deleteWhereDefId = -1;
    int submitPolicy = 0;
    QVariant parentValue;
    int parentField = -1;
    bool readOnly = false;
    bool editable = false;
    QList<DbItem> rows;
    QList<int> columns;
    QList<int> hiddenColumns;
    QMap<int, QVariant> defaultValues;
    int checkColumn = -1;
    QList<int> checkColumns;
    QVector<int> changedRoles;
    // The text of the last refused or failed write.
    QString lastError;

protected:
    bool refuseWrite(const QString &operation, int row)
    {
        lastError = OV_ItemModelBase::tr("OV_ItemModel<DbItem>::%1 failed: row %2 not written, "
                                         "the model has no table object").arg(operation).arg(row);
        Q_EMIT error(lastError, QString(), 1);
        return false;
    }

    // A row as a plain item: its data shared, and the values a record class
    // keeps in a record of its own copied in.
    static OrveloItem toItem(const DbItem &row)
    {
        OrveloItem item = row;
        if constexpr (!std::is_same_v<DbItem, OrveloItem>) {
            const QHash<QString, int> ids = row.fieldIdsByName();
            for (int fieldId : ids) {
                const QVariant v = row.value(fieldId);
                if (!Qt5Compat::isNull(v) && !Qt5Compat::equals(item.value(fieldId), v))
                    item.setValue(fieldId, v);
            }
        }
        return item;
    }
    // The reverse: the item's data shared, then the values a record class
    // does not see in it written through its own setValue.
    static DbItem fromItem(const OrveloItem &item)
    {
        if constexpr (std::is_same_v<DbItem, OrveloItem>) {
            return item;
        } else {
            DbItem row;
            static_cast<OrveloItem &>(row) = item;
            const OV_ValueMap &values = item.values();
            for (auto it = values.cbegin(); it != values.cend(); ++it) {
                if (!Qt5Compat::equals(row.value(it.key()), it.value()))
                    row.setValue(it.key(), it.value());
            }
            return row;
        }
    }

private:
    // The field of a visible or hidden column; -1 outside both.
    int columnField(int column) const
    {
        if (column < 0)
            return -1;
        if (column < columns.size())
            return columns.at(column);
        const int hidden = column - int(columns.size());
        return hidden < hiddenColumns.size() ? hiddenColumns.at(hidden) : -1;
    }

    bool isCheckColumn(int column) const
    {
        return checkColumns.contains(column) || column == checkColumn;
    }

    bool hasCompleteViewKey(const DbItem &row) const
    {
        const QList<int> &viewKey = row.dataDef().viewKeyFieldIds();
        return std::all_of(viewKey.cbegin(), viewKey.cend(),
                           [&row](int fieldId) { return !Qt5Compat::isNull(row.value(fieldId)); });
    }

    // One more than the largest number in the sequence field, taken as at
    // least 1.
    int nextSequence(int sequenceField) const
    {
        int highest = 1;
        for (const DbItem &row : rows)
            highest = qMax(highest, row.value(sequenceField).toInt());
        return highest + 1;
    }

    bool setFieldData(const QModelIndex &index, int fieldId, const QVariant &value)
    {
        const int row = index.row();
        if (!item(row)->changeValue(fieldId, value, true))
            return false;
        if (submitPolicy == 0) {
            if (rows.at(row).state() == OrveloItem::StateNew && !hasCompleteViewKey(rows.at(row)))
                return false;
            if (writesBack())
                submitRow(row);
        }
        Q_EMIT dataChanged(index, index, changedRoles);
        return true;
    }
};
