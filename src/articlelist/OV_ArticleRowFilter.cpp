/*
 * Decides whether a row of the article list passes, from the switches, ids and EANs that the
 * setters store. passesBeforeText tests the two sets, passesAfterText end of life, state and kind,
 * and a row has to pass both. Nothing about a row is kept between calls, so a changed switch
 * counts from the next test on.
 */
#include "articlelist/OV_ArticleRowFilter.h"

#include "db/dialect/OV_SqlDialect.h"

namespace {

using FilterRow = OV_ArticleListItem;

// STATUS of the article table.
constexpr int kRowFilterStatusFieldId = 10384;

// The own value is used when it is not null, else effectiveValue decides
// (the base article's value).
bool rowFilterEffectiveTextIsEmpty(const FilterRow &row, int fieldId)
{
    const QVariant *own = OV_ArticleRowFilter::storedValue(row, fieldId);
    if (own && own->typeId() == QMetaType::QString) {
        // A stored text that is empty but not null settles the answer without asking the base
        // article; a stored null string falls through to the inherited value.
        const QString &text = *static_cast<const QString *>(own->constData());
        if (!text.isNull())
            return text.isEmpty();
    }
    bool inherited = false;
    return row.effectiveValue(fieldId, &inherited).toString().isEmpty();
}

bool rowFilterBool(const FilterRow &row, int fieldId)
{
    const QVariant *own = OV_ArticleRowFilter::storedValue(row, fieldId);
    if (own && own->typeId() == QMetaType::Bool)
        return *static_cast<const bool *>(own->constData());
    return row.value(fieldId).toBool();
}

} // namespace

// The pointer leads into the row's own value map, so it holds only while the row lives and its
// values stay unchanged.
const QVariant *OV_ArticleRowFilter::storedValue(const OV_ArticleListItem &row, int fieldId)
{
    const OV_ValueMap &values = row.values();
    const auto it = values.constFind(fieldId);
    return it == values.constEnd() ? nullptr : &it.value();
}

bool OV_ArticleRowFilter::change(bool &member, bool on)
{
    if (member == on)
        return false;
    member = on;
    return true;
}

bool OV_ArticleRowFilter::setAssortmentId(const QUuid &assortmentId)
{
    if (assortmentId == m_assortmentId)
        return false;
    m_assortmentId = assortmentId;
    return true;
}

void OV_ArticleRowFilter::setShownArticleIds(const QSet<QUuid> &ids, bool on)
{
    m_listedIds = ids;
    m_showOnlyListed = on;
}

void OV_ArticleRowFilter::setExpertSearch(bool active, const QSet<QString> &eans)
{
    m_expertSearchActive = active;
    m_expertSearchEans = eans;
}

bool OV_ArticleRowFilter::anySwitch() const
{
    return m_showBaseArticles || m_showPackagingArticles || m_showSpareParts || m_showActive || m_showDeleted
           || m_showRestorable;
}

bool OV_ArticleRowFilter::passesState(const FilterRow &row) const
{
    const bool deleted = rowFilterBool(row, int(FilterRow::FieldDeleted));
    if (m_showActive && !deleted)
        return true;
    if (!deleted || (!m_showDeleted && !m_showRestorable))
        return false;
    const bool inAssortment = m_assortmentId.isNull()
                              || OV_SqlDialect::variantToUuid(row.value(int(FilterRow::FieldAssortmentId))) == m_assortmentId;
    if (!inAssortment)
        return false;
    // State 40 needs the deleted switch, 30 or less the restorable one, and 35 passes with
    // neither. A state that does not convert to a number reads as 0 and so counts as restorable.
    const int state = row.value(int(FilterRow::FieldArticleState)).toInt();
    return (m_showDeleted && state == 40) || (m_showRestorable && state <= 30);
}

bool OV_ArticleRowFilter::passesKind(const FilterRow &row) const
{
    // The packaging EAN may have to come from the base article, so it is read only when one of
    // these two switches is on. With both on, every row passes here.
    if (m_showBaseArticles || m_showPackagingArticles) {
        const bool package = !rowFilterEffectiveTextIsEmpty(row, int(FilterRow::FieldOuterPackagingEan));
        if ((m_showBaseArticles && !package) || (m_showPackagingArticles && package))
            return true;
    }
    return m_showSpareParts && row.hasFlags(FilterRow::SparePartFlag);
}

bool OV_ArticleRowFilter::passesBeforeText(const FilterRow &row) const
{
    if (m_showOnlyListed && !m_listedIds.contains(row.id()))
        return false;
    return !m_expertSearchActive || m_expertSearchEans.contains(row.value(int(FilterRow::FieldEan)).toString());
}

bool OV_ArticleRowFilter::passesAfterText(const FilterRow &row) const
{
    if (m_hideEndOfLife) {
        bool inherited = false;
        if (row.effectiveValue(kRowFilterStatusFieldId, &inherited).toString() == endOfLifeStatus())
            return false;
    }
    // Both groups must agree: with a state switch on but no kind switch, or the reverse, no row
    // passes.
    return passesState(row) && passesKind(row);
}
