/*
 * Builds a tree of class nodes from key paths by keeping a hash from key to child beside the base
 * item's ordered child list. The operations that add, replace or take a child update both, and
 * addPath uses the hash to reuse existing nodes. The hash holds plain pointers that keep no child
 * alive, so an entry has to go when its child leaves.
 */
#include "models/OV_ClassificationClassItem.h"

OV_ClassificationClassItem::~OV_ClassificationClassItem() = default;

QVariant OV_ClassificationClassItem::value(int fieldId) const
{
    return m_record.value(fieldId);
}

void OV_ClassificationClassItem::file(const OV_TreeItemPtr &child)
{
    // Filed under the key the child has now: set it before adding the child, as a later setKey
    // does not refile it.
    if (auto *node = dynamic_cast<OV_ClassificationClassItem *>(child.data()))
        m_childrenByKey.insert(node->key(), node);
}

void OV_ClassificationClassItem::unfile(const OV_TreeItem *child)
{
    const auto *node = dynamic_cast<const OV_ClassificationClassItem *>(child);
    if (!node)
        return;
    // A later child under the same key may have replaced it.
    const auto it = m_childrenByKey.constFind(node->key());
    if (it != m_childrenByKey.constEnd() && it.value() == node)
        m_childrenByKey.remove(node->key());
}

void OV_ClassificationClassItem::appendChild(const OV_TreeItemPtr &child)
{
    OV_TreeItem::appendChild(child);
    if (child)
        file(child);
}

void OV_ClassificationClassItem::insertChild(int row, const OV_TreeItemPtr &child)
{
    OV_TreeItem::insertChild(row, child);
    if (child)
        file(child);
}

void OV_ClassificationClassItem::setChild(int row, const OV_TreeItemPtr &child)
{
    if (!child || row < 0 || row >= childCount())
        return;
    // Comes before the base call, which may release the old child whose key is read here.
    unfile(this->child(row));
    OV_TreeItem::setChild(row, child);
    file(child);
}

OV_TreeItemPtr OV_ClassificationClassItem::takeChild(int row)
{
    // The returned pointer keeps the child alive while unfile reads its key.
    OV_TreeItemPtr taken = OV_TreeItem::takeChild(row);
    if (taken)
        unfile(taken.data());
    return taken;
}

void OV_ClassificationClassItem::addPath(QStringList keys, const OrveloItem &record)
{
    // With keys A, B and a child A already present, A is reused, B is created below it and the
    // record goes on B.
    OV_ClassificationClassItem *node = this;
    while (!keys.isEmpty()) {
        const QString key = keys.takeFirst();
        OV_ClassificationClassItem *next = node->childByKey(key);
        if (!next) {
            OV_TreeItemPtr created(new OV_ClassificationClassItem);
            next = static_cast<OV_ClassificationClassItem *>(created.data());
            // Must precede appendChild, which files the node by its key.
            next->setKey(key);
            node->appendChild(created);
        }
        node = next;
    }
    node->setRecord(record);
}
