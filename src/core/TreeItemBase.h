/*
 * Lets a model walk and change a tree without knowing how nodes are stored: structure and data are
 * pure virtual, while the role values default to an empty answer and a refused change.
 */
#pragma once

#include <QList>
#include <QVariant>

// The node interface that TreeModel<T> shows. T is the node class itself, a
// handle type: a default-constructed T is the null node (isNull()).
template<typename T>
class TreeItemBase
{
public:
    virtual ~TreeItemBase() = default;

    virtual void appendChild(const T &child) = 0;
    virtual void appendChildCopy(const T &child) = 0;
    virtual void insertChild(int position, const T &child) = 0;
    virtual T takeChild(int position) = 0;
    virtual void setParent(const T &parent) = 0;
    virtual QList<T> children() const = 0;
    virtual T child(int position) const = 0;
    virtual int childCount() const = 0;
    virtual int columnCount() const { return 0; }
    // TreeModel passes either a field id from its columns or a role from Qt::UserRole up, so both
    // share this one number range.
    virtual QVariant value(int role) const
    {
        Q_UNUSED(role);
        return QVariant();
    }
    // TreeModel::setData returns this result, so true must mean the value was taken.
    virtual bool setValue(int role, const QVariant &value)
    {
        Q_UNUSED(role);
        Q_UNUSED(value);
        return false;
    }
    virtual QVariant data(int column, int role) const = 0;
    virtual bool setData(int column, const QVariant &value, int role)
    {
        Q_UNUSED(column);
        Q_UNUSED(value);
        Q_UNUSED(role);
        return false;
    }
    virtual int row() const = 0;
    virtual T parent() const = 0;
    virtual int itemType() const { return 0; }
};
