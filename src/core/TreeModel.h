#pragma once

#include <QAbstractItemModel>
#include <QList>

#include <memory>
#include <vector>

// A read-mostly item model over a tree of TreeItemBase<T> nodes. Column c
// shows the node's value for columnRoles[c]; the columns behind them are
// bound to hiddenFieldIds in order (not counted by columnCount); roles from
// Qt::UserRole up are passed to the node as they are. No header captions. The model keeps its own mirror of the
// positions it has handed out, so a node that appears below several parents
// (schema declarations do) still has one parent per row.
template<typename T>
class TreeModel : public QAbstractItemModel
{
public:
    explicit TreeModel(QObject *parent = nullptr) : QAbstractItemModel(parent) {}

    // Replaces the root within a model reset; the old root is let go.
    void setRootItem(const T &root)
    {
        beginResetModel();
        rootItem = root;
        top = std::make_unique<Entry>();
        top->node = root;
        endResetModel();
    }
    T root() const { return rootItem; }
    // The node of an index; the root for an invalid one.
    T node(const QModelIndex &index) const
    {
        const Entry *e = entry(index);
        return e ? e->node : T();
    }

    QModelIndex index(int row, int column, const QModelIndex &parent = QModelIndex()) const override
    {
        if (!hasIndex(row, column, parent))
            return QModelIndex();
        Entry *up = entry(parent);
        Entry *e = up ? childEntry(up, row) : nullptr;
        return e ? createIndex(row, column, e) : QModelIndex();
    }
    QModelIndex parent(const QModelIndex &index) const override
    {
        if (!index.isValid())
            return QModelIndex();
        const Entry *up = static_cast<Entry *>(index.internalPointer())->parent;
        if (!up || up == top.get())
            return QModelIndex();
        return createIndex(up->row, 0, const_cast<Entry *>(up));
    }
    int rowCount(const QModelIndex &parent = QModelIndex()) const override
    {
        if (parent.column() > 0)
            return 0;
        const Entry *e = entry(parent);
        return e && !e->node.isNull() ? e->node.childCount() : 0;
    }
    int columnCount(const QModelIndex &parent = QModelIndex()) const override
    {
        Q_UNUSED(parent);
        return int(columnRoles.size());
    }
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override
    {
        if (!index.isValid())
            return QVariant();
        const T &n = static_cast<Entry *>(index.internalPointer())->node;
        if (role >= Qt::UserRole)
            return n.value(role);
        if (role == Qt::DisplayRole || role == Qt::EditRole) {
            const int fieldId = fieldIdOfColumn(index.column());
            return fieldId < 0 ? QVariant() : n.value(fieldId);
        }
        if (role == Qt::CheckStateRole && index.column() == checkColumn && checkColumn < columnRoles.size())
            return n.value(columnRoles.at(index.column())).toBool() ? Qt::Checked : Qt::Unchecked;
        return QVariant();
    }
    // Passes the value to the node; emits no dataChanged (derived models do).
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override
    {
        if (!index.isValid())
            return false;
        T &n = static_cast<Entry *>(index.internalPointer())->node;
        if (role >= Qt::UserRole)
            return n.setValue(role, value);
        if (role == Qt::DisplayRole || role == Qt::EditRole) {
            const int fieldId = fieldIdOfColumn(index.column());
            return fieldId >= 0 && n.setValue(fieldId, value);
        }
        if (role == Qt::CheckStateRole) {
            if (index.column() < 0 || index.column() >= columnRoles.size())
                return false;
            return n.setValue(columnRoles.at(index.column()), value);
        }
        return false;
    }
    QVariant headerData(int, Qt::Orientation, int = Qt::DisplayRole) const override { return QVariant(); }
    Qt::ItemFlags flags(const QModelIndex &index) const override
    {
        if (!index.isValid())
            return Qt::NoItemFlags;
        Qt::ItemFlags f = QAbstractItemModel::flags(index) | Qt::ItemIsDragEnabled;
        if (index.column() == checkColumn)
            f |= Qt::ItemIsEditable | Qt::ItemIsUserCheckable;
        return f;
    }
    // Removes up to count children from row on, each only when
    // canRemoveItem allows it (kept ones stay in their order). False without
    // a parent node or for a row outside the children.
    bool removeRows(int row, int count, const QModelIndex &parent = QModelIndex()) override
    {
        Entry *up = entry(parent);
        if (!up || up->node.isNull() || row < 0 || row >= up->node.childCount())
            return false;
        fill(up);
        const int steps = qMin(count, up->node.childCount() - row);
        int cursor = row;
        for (int i = 0; i < steps; ++i) {
            if (!canRemoveItem(up->node.child(cursor))) {
                ++cursor;
                continue;
            }
            beginRemoveRows(parent, cursor, cursor);
            up->node.takeChild(cursor);
            up->children.erase(up->children.begin() + cursor);
            renumber(up);
            endRemoveRows();
        }
        return true;
    }
    // Asked by removeRows for each node before it goes.
    virtual bool canRemoveItem(const T &item) const
    {
        Q_UNUSED(item);
        return true;
    }
    // Inserts a node below parent at row, clamped to the children.
    bool insertItem(int row, const QModelIndex &parent, const T &item)
    {
        Entry *up = entry(parent);
        if (item.isNull() || !up || up->node.isNull())
            return false;
        fill(up);
        const int position = qBound(0, row, up->node.childCount());
        beginInsertRows(parent, position, position);
        up->node.insertChild(position, item);
        auto e = std::make_unique<Entry>();
        e->node = item;
        e->parent = up;
        up->children.insert(up->children.begin() + position, std::move(e));
        renumber(up);
        endInsertRows();
        return true;
    }

protected:
    // The field of a visible or hidden column; -1 for any other column.
    int fieldIdOfColumn(int column) const
    {
        if (column >= 0 && column < columnRoles.size())
            return columnRoles.at(column);
        const int hidden = column - int(columnRoles.size());
        return hidden >= 0 && hidden < hiddenFieldIds.size() ? hiddenFieldIds.at(hidden) : -1;
    }

    QList<int> columnRoles;
    QList<int> hiddenFieldIds;
    int checkColumn = -1;

private:
    struct Entry
    {
        T node;
        Entry *parent = nullptr;
        int row = 0;
        bool filled = false;
        std::vector<std::unique_ptr<Entry>> children;
    };

    Entry *entry(const QModelIndex &index) const
    {
        return index.isValid() ? static_cast<Entry *>(index.internalPointer()) : top.get();
    }
    static void fill(Entry *e)
    {
        if (e->filled)
            return;
        e->filled = true;
        const int n = e->node.childCount();
        e->children.reserve(size_t(n));
        for (int i = 0; i < n; ++i) {
            auto c = std::make_unique<Entry>();
            c->node = e->node.child(i);
            c->parent = e;
            c->row = i;
            e->children.push_back(std::move(c));
        }
    }
    static Entry *childEntry(Entry *e, int row)
    {
        fill(e);
        return row >= 0 && size_t(row) < e->children.size() ? e->children[size_t(row)].get() : nullptr;
    }
    static void renumber(Entry *e)
    {
        for (size_t i = 0; i < e->children.size(); ++i)
            e->children[i]->row = int(i);
    }

    T rootItem;
    std::unique_ptr<Entry> top;
};
