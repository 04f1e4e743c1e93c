#pragma once
// A node of the code-list mapping tree: the root (nothing), a code-list
// node (the list's key and name) or a mapping node (one row of
// "CodeListMappings"). Nodes own their children.

#include "codelists/OV_CodeListMapping.h"
#include "core/TreeItem.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QUuid>

class OV_CodeListTreeItem : public TreeItem<OV_CodeListTreeItem>
{
public:
    // Field numbers of value() besides the mapping's own (356..362).
    enum Field { FieldListKey = 364, FieldText = 365 };

    OV_CodeListTreeItem() = default;
    OV_CodeListTreeItem(const QUuid &listKey, const QString &text);
    ~OV_CodeListTreeItem() override = default;

    bool hasMapping() const { return !m_mapping.isNull(); }
    OV_CodeListMapping mapping() const { return m_mapping; }
    QUuid listKey() const { return m_listKey; }
    QString text() const { return m_text; }

    // Also forgets a code-list child in the index.
    OV_CodeListTreeItem *takeChild(int row) override;
    // 364 the list key, 365 the text, other numbers the mapping's field.
    QVariant value(int field) const override;

    // A code-list node for the key, appended unless there is one.
    OV_CodeListTreeItem *ensureCodeListNode(const QString &text, const QUuid &listKey);
    OV_CodeListTreeItem *codeListNode(const QUuid &listKey) const { return m_lists.value(listKey); }
    // Appends a mapping node holding the mapping with this node's key as its
    // code list.
    OV_CodeListTreeItem *addMapping(const OV_CodeListMapping &mapping);
    // The mappings below this node (children first, in order), then its own.
    QList<OV_CodeListMapping> allMappings() const;
    // Deletes every mapping node below; code-list nodes stay.
    void clearMappings();
    // Each mapping under the node of its code list (made, labelled with the
    // key, when missing).
    void buildFromMappings(const QList<OV_CodeListMapping> &mappings);

private:
    static OV_CodeListTreeItem *mappingNode(const OV_CodeListMapping &mapping);

    OV_CodeListMapping m_mapping;
    QUuid m_listKey;
    QString m_text;
    QHash<QUuid, OV_CodeListTreeItem *> m_lists;
};
