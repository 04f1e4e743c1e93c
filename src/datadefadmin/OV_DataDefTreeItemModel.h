#pragma once

#include "core/TreeModel.h"

#include <QVariant>

// The node kind of the UI elements tree. No node of it is ever built: a
// handle is always empty, has no children and holds no values.
class OV_DataDefTreeItem
{
public:
    bool isNull() const { return true; }
    int childCount() const { return 0; }
    OV_DataDefTreeItem child(int) const { return {}; }
    OV_DataDefTreeItem takeChild(int) { return {}; }
    void insertChild(int, const OV_DataDefTreeItem &) {}
    QVariant value(int) const { return {}; }
    bool setValue(int, const QVariant &) { return false; }
};

// The UI elements tree: three columns, each bound to field id 0, no root,
// no header captions. Nothing gives it nodes, so it stays empty.
class OV_DataDefTreeItemModel : public TreeModel<OV_DataDefTreeItem>
{
    Q_OBJECT
public:
    explicit OV_DataDefTreeItemModel(QObject *parent = nullptr);
};
