/*
 * Keeps code-list nodes with their mapping nodes beneath them, and a hash from list key to child
 * node so that a list is found without walking the children. buildFromMappings() turns flat rows
 * into this tree and allMappings() flattens it again. The hash holds plain pointers to children
 * the tree owns, so a code-list node has to enter through ensureCodeListNode() and leave through
 * takeChild() for both to agree.
 */
#include "codelists/OV_CodeListTreeItem.h"


OV_CodeListTreeItem::OV_CodeListTreeItem(const QUuid &listKey, const QString &text)
    : m_listKey(listKey)
    , m_text(text)
{
}

OV_CodeListTreeItem *OV_CodeListTreeItem::takeChild(int row)
{
    OV_CodeListTreeItem *child = TreeItem<OV_CodeListTreeItem>::takeChild(row);
    // The entry goes only if it points at this very child; another node indexed under the same key
    // stays findable.
    if (child && !child->m_listKey.isNull() && m_lists.value(child->m_listKey) == child)
        m_lists.remove(child->m_listKey);
    return child;
}

QVariant OV_CodeListTreeItem::value(int field) const
{
    if (field == FieldListKey)
        return m_listKey;
    if (field == FieldText)
        return m_text;
    return m_mapping.isNull() ? QVariant() : m_mapping.value(field);
}

OV_CodeListTreeItem *OV_CodeListTreeItem::ensureCodeListNode(const QString &text, const QUuid &listKey)
{
    // A known key returns its node with the old text; the text passed in is then ignored.
    if (OV_CodeListTreeItem *known = m_lists.value(listKey))
        return known;
    auto *node = new OV_CodeListTreeItem(listKey, text);
    m_lists.insert(listKey, node);
    appendChild(node);
    return node;
}

OV_CodeListTreeItem *OV_CodeListTreeItem::mappingNode(const OV_CodeListMapping &mapping)
{
    auto *node = new OV_CodeListTreeItem;
    node->m_mapping = mapping;
    return node;
}

OV_CodeListTreeItem *OV_CodeListTreeItem::addMapping(const OV_CodeListMapping &mapping)
{
    OV_CodeListTreeItem *node = mappingNode(mapping);
    // This node's key replaces the list the mapping named, whereas buildFromMappings() keeps it.
    node->m_mapping.setCodeListId(m_listKey);
    appendChild(node);
    return node;
}

QList<OV_CodeListMapping> OV_CodeListTreeItem::allMappings() const
{
    QList<OV_CodeListMapping> result;
    for (const OV_CodeListTreeItem *child : children())
        result += child->allMappings();
    if (!m_mapping.isNull())
        result.append(m_mapping);
    return result;
}

void OV_CodeListTreeItem::clearMappings()
{
    for (OV_CodeListTreeItem *child : children())
        child->clearMappings();
    // Running backwards keeps the rows still to visit in place: of rows 0, 1 and 2, removing 2
    // moves neither 0 nor 1.
    for (int row = childCount() - 1; row >= 0; --row) {
        if (!child(row)->m_mapping.isNull())
            delete takeChild(row);
    }
}

void OV_CodeListTreeItem::buildFromMappings(const QList<OV_CodeListMapping> &mappings)
{
    for (const OV_CodeListMapping &mapping : mappings) {
        const QUuid listKey = mapping.codeListId();
        // Two mappings of one list share a node: the first makes it, the second finds it here.
        OV_CodeListTreeItem *list = m_lists.value(listKey);
        if (!list)
            list = ensureCodeListNode(listKey.toString(), listKey);
        // The mapping keeps the code list it names.
        list->appendChild(mappingNode(mapping));
    }
}
