/*
 * Implements a row of the article list as a tree node whose base article id, child index and marks
 * sit in a copy-on-write record, while the other columns stay in the inherited item. Adding and
 * taking children has to keep two structures in step: the ordered children of the tree and the
 * hash from article id to child. The recursive queries for marks and deleted rows walk the hash,
 * so they see indexed children only. Null values can be filled from a base row found through the
 * static cache pointer.
 */
#include "core/items/OV_ArticleListItem.h"

#include "core/QtCompat.h"
#include "core/items/OV_DefinitionLookup.h"
#include "core/items/OV_UuidValue.h"

#include <QMetaType>

OV_ArticleListRowLookup *OV_ArticleListItem::m_pArticleCache = nullptr;

OV_ArticleListRowLookup::~OV_ArticleListRowLookup() = default;

OV_ArticleListItem::OV_ArticleListItem()
    : d(new OV_ArticleListItemData)
{
    setDataDefOnNewItem(OV_DefinitionLookup::byName(QStringLiteral("article")));
}

OV_ArticleListItem::OV_ArticleListItem(const OV_ArticleListItem &other)
    : OV_TreeItem(other)
    , d(other.d)
{
}

OV_ArticleListItem &OV_ArticleListItem::operator=(const OV_ArticleListItem &other)
{
    OV_TreeItem::operator=(other);
    d = other.d;
    return *this;
}

OV_ArticleListItem::~OV_ArticleListItem()
{
    // The record (and with it the child index) goes before the tree part.
    d.reset();
}

bool OV_ArticleListItem::setValue(int fieldId, const QVariant &value)
{
    if (fieldId != FieldBaseArticleId)
        return OrveloItem::setValue(fieldId, value);
    const QUuid id = OV_UuidValue::read(value);
    // Compared through constData(), because a plain d-> in a non-const method would detach the
    // shared record even when the id stays the same.
    if (d.constData()->m_baseArticleId != id)
        d->m_baseArticleId = id;
    return true;
}

void OV_ArticleListItem::takeArticleValues(const OrveloItem &article, const QList<int> &fields)
{
    // The keys are copied into a list first, since setValue changes the row's values during the
    // loop. The id is left out below because a parent may have indexed the row under it.
    const QList<int> taken = fields + values().keys();
    // Joined columns (an assortment's name) are no field of the article.
    const QHash<int, QString> &known = article.dataDef().fieldNamesById();
    for (int fieldId : std::as_const(taken)) {
        if (fieldId != FieldId && known.contains(fieldId))
            setValue(fieldId, article.value(fieldId));
    }
}

QVariant OV_ArticleListItem::value(int fieldId) const
{
    if (fieldId == FieldBaseArticleId)
        return QVariant::fromValue(d->m_baseArticleId);
    return OrveloItem::value(fieldId);
}

QVariant OV_ArticleListItem::effectiveValue(int fieldId, bool *inherited) const
{
    if (inherited)
        *inherited = false;
    QVariant result = value(fieldId);
    // Without a base article the null value is returned as it is, and inherited stays false.
    if (!Qt5Compat::isNull(result) || d->m_baseArticleId.isNull())
        return result;
    if (inherited)
        *inherited = true;
    if (m_pArticleCache) {
        // Asks the base row for its own value, not its effective one, so inheritance goes one step
        // only. With no cache or no cached row the null result remains although inherited is
        // already true.
        if (OV_ArticleListItem *base = m_pArticleCache->rowById(d->m_baseArticleId))
            result = base->value(fieldId);
    }
    return result;
}

OV_TreeItemPtr OV_ArticleListItem::takeChild(int row)
{
    OV_TreeItemPtr taken = OV_TreeItem::takeChild(row);
    if (taken) {
        // Tree children can be of another type, and those have no index entry. The lookup before
        // the removal spares a detach when there is nothing to remove.
        if (auto *child = dynamic_cast<OV_ArticleListItem *>(taken.data())) {
            if (d.constData()->m_childIndex.contains(child->id()))
                d->m_childIndex.remove(child->id());
        }
    }
    return taken;
}

QUuid OV_ArticleListItem::id() const
{
    // Read in place: the loader and the model ask every row for it.
    const OV_ValueMap &held = values();
    const auto it = held.constFind(int(FieldId));
    if (it == held.constEnd())
        return QUuid();
    if (it->typeId() == QMetaType::QUuid)
        return *static_cast<const QUuid *>(it->constData());
    return OV_UuidValue::read(*it);
}

const QUuid &OV_ArticleListItem::baseArticleId() const
{
    return d->m_baseArticleId;
}

void OV_ArticleListItem::addChildRow(const OV_ArticleListItemPtr &child)
{
    if (!child)
        return;
    // A reference of its own: child may refer to a pointer that the old parent drops while the
    // node is moved, and the node must survive that.
    const OV_ArticleListItemPtr keep = child;
    const QUuid childId = keep->id();
    if (OV_TreeItem *previous = keep->parentItem()) {
        // A child without an id is refused by takeChildById and is taken by its row number below.
        if (auto *previousRow = dynamic_cast<OV_ArticleListItem *>(previous))
            previousRow->takeChildById(childId);
        // An unindexed child (another row holds its id) is taken by its row.
        if (keep->parentItem() == previous)
            previous->takeChild(keep->row());
    }
    // Looked up only after the child has left its old parent, which may be this very row, so that
    // the row number is current. The parent check is needed because copies share the index, and an
    // indexed node may hang below another row. With the id indexed at row 1, the new child takes
    // row 1, the old one moves to row 2 and the index then points to the new one.
    const auto indexed = d->m_childIndex.constFind(childId);
    if (indexed != d->m_childIndex.constEnd() && indexed.value()->parentItem() == this)
        insertChild(indexed.value()->row(), keep);
    else
        appendChild(keep);
    d->m_childIndex.insert(childId, keep);
}

OV_ArticleListItemPtr OV_ArticleListItem::addChildRowCopy(const OV_ArticleListItem &row)
{
    OV_ArticleListItemPtr copy(new OV_ArticleListItem(row));
    addChildRow(copy);
    return copy;
}

OV_ArticleListItem *OV_ArticleListItem::childById(const QUuid &id) const
{
    return d->m_childIndex.value(id).data();
}

OV_ArticleListItemPtr OV_ArticleListItem::takeChildById(const QUuid &id)
{
    // Rows without an id are all indexed under the null id, so a lookup with it would pick just
    // the last one added.
    if (id.isNull())
        return OV_ArticleListItemPtr();
    // Held as a counted pointer, as takeChild removes the node from both the tree and the index.
    const OV_ArticleListItemPtr indexed = d->m_childIndex.value(id);
    if (!indexed || indexed->parentItem() != this)
        return OV_ArticleListItemPtr();
    takeChild(indexed->row());
    return indexed;
}

void OV_ArticleListItem::setFlags(int mask, bool on)
{
    const qint32 old = d.constData()->m_flags;
    // SparePartFlag (22 = 16 + 4 + 2) contains the bit of PackageFlag (2). Clearing 2 from 22
    // leaves 20, which no longer passes a test for 22.
    const qint32 flags = on ? (old | mask) : (old & ~mask);
    if (flags != old)
        d->m_flags = flags;
}

bool OV_ArticleListItem::hasFlags(int mask) const
{
    const qint32 flags = d->m_flags;
    // The bits must all be in one row: a parent with 2 and a child with 20 do not together satisfy
    // mask 22.
    if (mask == 0 ? flags == 0 : (flags & mask) == mask)
        return true;
    for (const OV_ArticleListItemPtr &child : d->m_childIndex) {
        if (child->hasFlags(mask))
            return true;
    }
    return false;
}

QList<OV_ArticleListItemPtr> OV_ArticleListItem::deletedDescendants() const
{
    QList<OV_ArticleListItemPtr> result;
    for (const OV_ArticleListItemPtr &child : d->m_childIndex) {
        // Descends into children that are not deleted too, and adds a child after its own
        // descendants. The order among siblings is that of the hash and must not be relied on.
        result.append(child->deletedDescendants());
        if (child->value(int(FieldDeleted)).toBool())
            result.append(child);
    }
    return result;
}
