#pragma once

#include "core/items/OV_TreeItem.h"

#include <QExplicitlySharedDataPointer>
#include <QHash>
#include <QList>
#include <QMetaType>
#include <QSharedData>
#include <QSharedDataPointer>
#include <QUuid>

class OV_ArticleListItem;
class OV_ArticleListRowLookup;
using OV_ArticleListItemPtr = QExplicitlySharedDataPointer<OV_ArticleListItem>;

// The part of a list row that copies share until one of them writes: the
// base article id, the child rows by article id and the row marks.
class OV_ArticleListItemData : public QSharedData
{
public:
    QUuid m_baseArticleId;
    QHash<QUuid, OV_ArticleListItemPtr> m_childIndex;
    qint32 m_flags = 0;
};

// One row of the article list: the selected article columns by the field ids
// of the "Article" table (the same ids the article and the "article" data
// definition use), a tree node for the rows below it (packages,
// alternatives, base rows), and a shared record with the base article id,
// an index of the child rows by article id and the row marks. Copies share
// the record and the children; the record detaches on the first write.
class OV_ArticleListItem : public OV_TreeItem
{
public:
    // Article columns the row reads itself.
    enum Field {
        FieldId = 10306,
        FieldAssortmentId = 10307,
        FieldBaseArticleId = 10308,
        FieldArticleState = 10309,
        FieldDeleted = 10311,
        FieldEan = 10316,
        FieldOuterPackagingEan = 10396
    };
    static constexpr int idFieldId = FieldId;

    // Row marks the loader sets.
    enum Flag { PackageFlag = 2, SparePartFlag = 22 };

    // Set to the process-wide list-row cache by its owner, null otherwise;
    // effectiveValue asks it for base rows (GUI thread only).
    static OV_ArticleListRowLookup *m_pArticleCache;

    OV_ArticleListItem();
    OV_ArticleListItem(const OV_ArticleListItem &other);
    OV_ArticleListItem &operator=(const OV_ArticleListItem &other);
    ~OV_ArticleListItem() override;

    using OrveloItem::setValue;
    using OrveloItem::value;

    // BaseArticleId lives in the shared record: always true, no change
    // recording. Every other field as in OrveloItem.
    bool setValue(int fieldId, const QVariant &value) override;
    // The article's values of the fields and of the fields the row holds,
    // as far as the article's definition knows them (the id stays).
    void takeArticleValues(const OrveloItem &article, const QList<int> &fields);
    // BaseArticleId: a variant holding the (possibly null) id.
    QVariant value(int fieldId) const override;
    // The own value; when that is null and the row has a base article, the
    // cached base row's value, with inherited set.
    QVariant effectiveValue(int fieldId, bool *inherited) const override;
    // Also drops the taken child's id from the child index.
    OV_TreeItemPtr takeChild(int row) override;

    QUuid id() const;
    const QUuid &baseArticleId() const;

    // Makes child a child of this row (taking it from a previous parent); a
    // child with an id already indexed goes in front of the indexed one and
    // becomes the indexed one.
    void addChildRow(const OV_ArticleListItemPtr &child);
    // A new node sharing row's record and taking over its children, added
    // with addChildRow; returns it.
    OV_ArticleListItemPtr addChildRowCopy(const OV_ArticleListItem &row);
    // The indexed direct child with that id, or null.
    OV_ArticleListItem *childById(const QUuid &id) const;
    // Takes the indexed child with that id out of the tree; null for a null
    // or unknown id.
    OV_ArticleListItemPtr takeChildById(const QUuid &id);

    qint32 flags() const { return d->m_flags; }
    void setFlags(int mask, bool on);
    // True when this row has all bits of mask (mask 0: no bits at all), or
    // an indexed descendant has.
    bool hasFlags(int mask) const;
    // Indexed descendants whose Deleted is true, deepest first per branch.
    QList<OV_ArticleListItemPtr> deletedDescendants() const;

private:
    QSharedDataPointer<OV_ArticleListItemData> d;
};

// Where list rows find the row of a base article (the list-row cache).
class OV_ArticleListRowLookup
{
public:
    virtual ~OV_ArticleListRowLookup();
    // The row with that article id, or null; it becomes the most recently used.
    virtual OV_ArticleListItem *rowById(const QUuid &id) = 0;
};

Q_DECLARE_METATYPE(OV_ArticleListItem)
