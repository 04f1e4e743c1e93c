#pragma once

#include "core/OV_NumberText.h"
#include "core/QtCompat.h"
#include "core/datadef/OV_DataDef.h"
#include "db/OV_ErrorDetail.h"
#include "db/Orvelo_DB_Object.h"
#include "models/OV_ItemModelBase.h"

#include <QList>
#include <QLocale>
#include <QMap>
#include <QSet>
#include <QVector>

#include <algorithm>
#include <functional>
#include <type_traits>

// The table model over a list of items of one row type. Columns map to field
// ids; roles from Qt::UserRole (256) on address the field of that id. The
// owner fills the public members after construction.
//
// Rows are written back through the rows' table object (dbObject) on the
// caller's thread: with submitPolicy 0 every edit, removal and submitted
// insert at once, else only when the owner calls submitRow or deleteRow.
// Without a table object the rows live in memory and every write succeeds
// without doing anything.
template<typename DbItem>
class OV_ItemModel : public OV_ItemModelBase
{
public:
    explicit OV_ItemModel(QObject *parent = nullptr)
        : OV_ItemModelBase(parent)
    {
    }

    // ---- Qt model operations ----
    // Invalid outside the rows and outside the visible and hidden columns
    // (hidden columns are reached through numbers past the visible ones).
    QModelIndex index(int row, int column, const QModelIndex &parent = QModelIndex()) const override
    {
        if (parent.isValid() || row < 0 || row >= rows.size() || column < 0
            || column >= columns.size() + hiddenColumns.size())
            return QModelIndex();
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
            if (fieldId == -1)
                return QVariant();
            const QVariant value = item.value(fieldId);
            // A yes/no check column shows its box only, not "true"/"false".
            if (role == Qt::DisplayRole && value.typeId() == QMetaType::Bool && isCheckColumn(index.column()))
                return QVariant();
            return value;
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
        // A tick is stored as the flag it stands for, not as the check state.
        QVariant stored = role == Qt::CheckStateRole ? QVariant(value.toInt() == Qt::Checked) : value;
        if (role != Qt::CheckStateRole && !numberFromText(row, columns.at(index.column()), stored))
            return false;
        if (submitPolicy == 0 && writesBack() && !writeAllowed())
            return false;
        const bool changed = item(row)->changeValue(columns.at(index.column()), stored, true);
        // Only a change is written, and a new row only once its view key is
        // complete (a partial row would be inserted with empty key fields).
        if (changed && submitPolicy == 0 && writesBack() && mayWrite(row))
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
        if (isCheckColumn(column) && checksEnabled)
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
        // A generic row takes the model's definition (its view key decides
        // when the row may be written).
        if (fresh.dataDefName().isEmpty() && !dataDef.dataDefId().isEmpty())
            fresh.setDataDef(dataDef);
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

    // With submitPolicy 0 each row's record is deleted first; the first
    // failed delete stops: the rows before it leave the model, it and the
    // rows after it stay, and the result is false.
    bool removeRows(int row, int count, const QModelIndex & = QModelIndex()) override
    {
        if (row < 0 || count <= 0 || row + count - 1 >= rows.size())
            return false;
        int deleted = count;
        if (submitPolicy == 0 && writesBack()) {
            for (deleted = 0; deleted < count; ++deleted) {
                if (!deleteRow(row + deleted))
                    break;
            }
        }
        if (deleted > 0) {
            beginRemoveRows(QModelIndex(), row, row + deleted - 1);
            rows.remove(row, deleted);
            endRemoveRows();
        }
        return deleted == count;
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
    // Inserts one new row and writes it when asked to (once its view key is
    // complete); false, and the row taken out again, when that write failed.
    virtual bool insertRow(int row, const DbItem &value, bool submit)
    {
        const int position = qBound(0, row, int(rows.size()));
        if (submit && submitPolicy == 0 && writesBack() && !writeAllowed())
            return false;
        // The caller's item is left as it is (the state is a shared write).
        DbItem fresh = value;
        fresh.detach();
        fresh.setState(OrveloItem::StateNew, false);
        beginInsertRows(QModelIndex(), position, position);
        rows.insert(position, fresh);
        endInsertRows();
        // A row without its complete view key stays new in memory; the edit
        // that completes the key writes it.
        if (submit && submitPolicy == 0 && writesBack() && mayWrite(position) && !submitRow(position)) {
            beginRemoveRows(QModelIndex(), position, position);
            rows.removeAt(position);
            endRemoveRows();
            return false;
        }
        return true;
    }
    // Deletes the row's record; the row stays in the model. A new row has no
    // record yet: nothing is deleted (its key may be another record's).
    virtual bool deleteRow(int row)
    {
        if (!dbObject || rows.at(row).state() == OrveloItem::StateNew)
            return true;
        if (!writeAllowed())
            return false;
        if (!dbObject->deleteRecords(rows.at(row), deleteWhereDefId))
            return reportFailure(dbObject->lastError(), dbObject->lastErrorDetail());
        announceSaved(row);
        return true;
    }
    // Writes one row: a new row is inserted; a written row with tracked
    // changes gets only its changed columns written, one without them is
    // written whole.
    virtual bool submitRow(int row)
    {
        if (!dbObject)
            return true;
        DbItem *target = item(row);
        if (target->state() == OrveloItem::StateNew) {
            if (!dbObject->insertItem(*target))
                return reportRowFailure(QStringLiteral("insert"), row);
            target->setState(OrveloItem::StateUnchanged, false);
        } else if (target->originalValues().isEmpty()) {
            if (!dbObject->update(QList<DbItem>{*target}, updateWhereDefId))
                return reportRowFailure(QStringLiteral("update"), row);
        } else {
            // Changed fields that are no column of the table (a selection
            // flag, a display value) are not written.
            DbItem pending = *target;
            pending.detach();
            const QHash<int, QString> &columnNames = dbObject->tableDef().fieldNamesById();
            const QList<int> changed = target->originalValues().keys();
            for (int fieldId : changed) {
                if (!columnNames.contains(fieldId))
                    pending.changeValue(fieldId, pending.originalValue(fieldId), true);
            }
            if (!pending.originalValues().isEmpty() && !dbObject->updateByKey(&pending, updateWhereDefId))
                return reportRowFailure(QStringLiteral("update"), row);
            target->clearOriginalValues();
        }
        announceSaved(row);
        return true;
    }
    // Whether the model writes rows back (it has a table object); setData,
    // removeRows and insertRow call submitRow and deleteRow only then.
    virtual bool writesBack() const { return dbObject != nullptr; }
    // Asked before an edit, an insert or a delete is written (the access
    // rights of the window); a refused one changes nothing, in memory or in
    // the table.
    std::function<bool()> writeCheck;
    bool writeAllowed() const { return !writeCheck || writeCheck(); }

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
    // Off: the check columns show their boxes but the user cannot tick them.
    bool checksEnabled = true;
    QVector<int> changedRoles;
    // The rows' table object; null: the model never writes.
    Orvelo_DB_Object<DbItem> *dbObject = nullptr;
    // The text of the last failed write.
    QString lastError;

protected:
    // A text given for a number field becomes the number it reads as by the
    // UI locale (the default locale, OV_NumberText::parseInput), so that a
    // number column never receives text; a text that does not read is
    // refused: false, with the error signal carrying the reason.
    bool numberFromText(int row, int fieldId, QVariant &value)
    {
        if (value.typeId() != QMetaType::QString)
            return true;
        const OV_NumberText::Input input = OV_NumberText::fieldValue(value, rows.at(row).fieldType(fieldId));
        if (!input.ok())
            return reportFailure(input.message, QString());
        value = input.value;
        return true;
    }
    bool reportFailure(const QString &text, const QString &detail)
    {
        lastError = text;
        Q_EMIT error(text, detail, 1);
        return false;
    }
    bool reportRowFailure(const QString &operation, int row)
    {
        return reportFailure(QStringLiteral("OV_ItemModel<DbItem>::submitRow %1 failed: ").arg(operation)
                                 + dbObject->lastError() + QStringLiteral("\r\n") + maskedRowText(rows.at(row)),
                             QString());
    }
    // The row's "name:value" lines, values of the table's secret columns
    // written as the persistence layer masks them.
    QString maskedRowText(const DbItem &row) const
    {
        OrveloItem plain = toItem(row);
        plain.detach();
        const OV_ErrorDetail detail(dbObject->tableDef());
        const QHash<QString, int> &ids = plain.dataDef().fieldIdsByName();
        for (int fieldId : ids) {
            if (detail.isSecret(fieldId) && !Qt5Compat::isNull(plain.value(fieldId)))
                plain.setValue(fieldId, OV_ErrorDetail::masked);
        }
        return OrveloItem::valuesToString(plain);
    }
    void announceSaved(int row)
    {
        const QString name = rows.at(row).dataDefName();
        Q_EMIT dataSaved();
        if (name == QLatin1String("MedienVerwendung") || name == QLatin1String("Medien"))
            Q_EMIT articleDataStatusChanged();
    }
    // A new row is written only with a complete view key.
    bool mayWrite(int row) const
    {
        return rows.at(row).state() != OrveloItem::StateNew || hasCompleteViewKey(rows.at(row));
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
        QVariant stored = value;
        if (!numberFromText(row, fieldId, stored))
            return false;
        if (submitPolicy == 0 && writesBack() && !writeAllowed())
            return false;
        if (!item(row)->changeValue(fieldId, stored, true))
            return false;
        if (submitPolicy == 0) {
            if (!mayWrite(row))
                return false;
            if (writesBack())
                submitRow(row);
        }
        Q_EMIT dataChanged(index, index, changedRoles);
        return true;
    }
};
