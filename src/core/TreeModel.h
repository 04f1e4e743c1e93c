#pragma once

#include <QAbstractItemModel>
#include <QList>

#include <memory>
#include <vector>

// A read-mostly item model over a tree of TreeItemBase<T> nodes. Column c
// shows the node's value for columnRoles[c]; roles from Qt::UserRole up are
// passed to the node as they are. The model keeps its own mirror of the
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
        if (index.column() >= columnRoles.size())
            return QVariant();
        const int columnRole = columnRoles.at(index.column());
        if (role == Qt::DisplayRole || role == Qt::EditRole)
            return n.value(columnRole);
        if (role == Qt::CheckStateRole && index.column() == checkColumn)
            return n.value(columnRole).toBool() ? Qt::Checked : Qt::Unchecked;
        return QVariant();
    }
    Qt::ItemFlags flags(const QModelIndex &index) const override
    {
        if (!index.isValid())
            return Qt::NoItemFlags;
        Qt::ItemFlags f = QAbstractItemModel::flags(index) | Qt::ItemIsDragEnabled;
        if (index.column() == checkColumn)
            f |= Qt::ItemIsEditable | Qt::ItemIsUserCheckable;
        return f;
    }
    bool removeRows(int row, int count, const QModelIndex &parent = QModelIndex()) override
    {
        Entry *up = entry(parent);
        if (!up || up->node.isNull() || row < 0 || count < 1 || row + count > up->node.childCount())
            return false;
        fill(up);
        beginRemoveRows(parent, row, row + count - 1);
        for (int i = 0; i < count; ++i)
            up->node.takeChild(row);
        up->children.erase(up->children.begin() + row, up->children.begin() + row + count);
        renumber(up);
        endRemoveRows();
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
    QList<int> columnRoles;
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
