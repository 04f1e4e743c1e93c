#pragma once
// Flat table models over a list of records, one column per field: the
// exchange-article list and the article sub-record models. Rows come from
// insertRows (default records) and leave through removeRows; a subclass may
// offer more. A column shows one field of the records, headed by the
// field's name (an empty string outside the columns).

#include <QAbstractItemModel>
#include <QHash>
#include <QList>
#include <QString>
#include <QVariant>

#include <algorithm>

class OV_RecordTableModel : public QAbstractItemModel
{
    Q_OBJECT
public:
    explicit OV_RecordTableModel(QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QModelIndex index(int row, int column, const QModelIndex &parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex &index) const override;
    // Display and edit role: the record's value of the column's field.
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    // Editable items; setData refuses unless a subclass says otherwise.
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    // row is clamped to 0..rowCount(); count default records go in there.
    bool insertRows(int row, int count, const QModelIndex &parent = QModelIndex()) override;
    // False, and nothing removed, for a range not inside the list.
    bool removeRows(int row, int count, const QModelIndex &parent = QModelIndex()) override;

    // Set by inserting or removing rows.
    bool isModified() const { return m_modified; }

    // The field id of a column in its record class's field table; -1
    // outside the columns.
    virtual int fieldIdForColumn(int column) const = 0;

protected:
    void setModified(bool modified) { m_modified = modified; }
    bool hasRecord(const QModelIndex &index) const;

    virtual int recordCount() const = 0;
    virtual QVariant recordValue(int row, int column) const = 0;
    virtual void insertRecords(int row, int count) = 0;
    virtual void removeRecords(int row, int count) = 0;
    virtual int fieldColumnCount() const = 0;
    virtual QString columnName(int column) const = 0;

private:
    bool m_modified = false;
};

// Columns of a record class with a fixed field table (static nameTable()
// and idTable()): its field ids in ascending order, read by id.
template<typename R>
struct OV_RecordFieldColumns
{
    static const QList<int> &ids()
    {
        static const QList<int> sorted = [] {
            QList<int> list = R::nameTable().values();
            std::sort(list.begin(), list.end());
            list.erase(std::unique(list.begin(), list.end()), list.end());
            return list;
        }();
        return sorted;
    }
    static int count() { return int(ids().size()); }
    static int idForColumn(int column) { return ids().value(column, -1); }
    static QString name(int fieldId) { return R::idTable().value(fieldId); }
    static QVariant value(const R &record, int column) { return record.value(idForColumn(column)); }
};

// The rows of one record class R held by value; Columns maps columns to
// fields (count(), idForColumn(int), name(int), value(record, column)).
template<typename R, typename Columns = OV_RecordFieldColumns<R>>
class OV_RecordListModel : public OV_RecordTableModel
{
public:
    using OV_RecordTableModel::OV_RecordTableModel;

    const QList<R> &records() const { return m_records; }
    int fieldIdForColumn(int column) const override
    {
        return column >= 0 && column < Columns::count() ? Columns::idForColumn(column) : -1;
    }

protected:
    int recordCount() const override { return int(m_records.size()); }
    QVariant recordValue(int row, int column) const override { return Columns::value(m_records.at(row), column); }
    void insertRecords(int row, int count) override
    {
        // Records of their own, not copies of one default record.
        for (int i = 0; i < count; ++i)
            m_records.insert(row + i, R());
    }
    void removeRecords(int row, int count) override { m_records.remove(row, count); }
    int fieldColumnCount() const override { return Columns::count(); }
    QString columnName(int column) const override
    {
        const int fieldId = fieldIdForColumn(column);
        return fieldId < 0 ? QString() : Columns::name(fieldId);
    }

    QList<R> m_records;
};
