#pragma once

#include "core/items/OV_TreeItem.h"

#include <QHash>
#include <QString>
#include <QStringList>

// A node of the class selection tree: a class record under a key (a class
// code of its level); children are found by key, so a tree is built from
// paths of class codes.
class OV_ClassificationClassItem : public OV_TreeItem
{
public:
    OV_ClassificationClassItem() = default;
    ~OV_ClassificationClassItem() override;

    using OV_TreeItem::value;
    // The class record's value.
    QVariant value(int fieldId) const override;

    // The tree item's operations, keeping the children filed by key.
    void appendChild(const OV_TreeItemPtr &child) override;
    void insertChild(int row, const OV_TreeItemPtr &child) override;
    void setChild(int row, const OV_TreeItemPtr &child) override;
    OV_TreeItemPtr takeChild(int row) override;

    QString key() const { return m_key; }
    void setKey(const QString &key) { m_key = key; }
    OrveloItem record() const { return m_record; }
    void setRecord(const OrveloItem &record) { m_record = record; }
    // The child filed under key, or none.
    OV_ClassificationClassItem *childByKey(const QString &key) const { return m_childrenByKey.value(key); }

    // Follows keys from this node, creating the missing nodes, and puts the
    // record on the last one (on this node for no keys).
    void addPath(QStringList keys, const OrveloItem &record);

private:
    void file(const OV_TreeItemPtr &child);
    void unfile(const OV_TreeItem *child);

    OrveloItem m_record;
    QString m_key;
    QHash<QString, OV_ClassificationClassItem *> m_childrenByKey;
};
