#include "articlelist/OV_ArticleListTreeProxyModel.h"

#include "articlelist/OV_ArticleListTreeModel.h"
#include "articlelist/OV_ExpertSearchQuery.h"
#include "db/ORV_Db_Controller.h"

#include <QElapsedTimer>

#include <algorithm>

namespace {

using TreeProxyRow = OV_ArticleListItem;

} // namespace

QSet<QString> OV_ArticleListTreeProxyModel::s_searchMatchedEans;

OV_ArticleListTreeProxyModel::OV_ArticleListTreeProxyModel(QObject *parent)
    : OV_CheckableArticleProxyModel(parent)
{
    m_readAheadTimer.setObjectName(QStringLiteral("readAheadTimer"));
    m_readAheadTimer.setSingleShot(true);
    connect(&m_readAheadTimer, &QTimer::timeout, this, &OV_ArticleListTreeProxyModel::readTextsAhead);
    connect(&m_ranker, &OV_ArticleListRanker::ranksAheadReady, this, &OV_ArticleListTreeProxyModel::sortRanksReady);
    // The ranks of a pending sort are made: the base class sorts by them
    // (the source was told when the sort was asked for).
    connect(&m_ranker, &OV_ArticleListRanker::backgroundSortRanked, this,
            [this](int column, Qt::SortOrder order) { QSortFilterProxyModel::sort(column, order); });
    connect(&m_ranker, &OV_ArticleListRanker::sortAgain, this,
            [this](int column, Qt::SortOrder order) { sort(column, order); });
    connect(&m_backgroundMatch, &OV_ArticleListBackgroundMatch::finished, this,
            &OV_ArticleListTreeProxyModel::applyBackgroundMatch);
    // Every sort of the base class announces itself first: a setting changed
    // inside a sort or filter run (by a handler of its signals) is seen
    // before the rows are compared again. Connected before any view.
    connect(this, &QAbstractItemModel::layoutAboutToBeChanged, this, [this] { m_ranker.checkRanksInForce(); });
}

OV_ArticleListTreeProxyModel::~OV_ArticleListTreeProxyModel() = default;

void OV_ArticleListTreeProxyModel::setConnection(const Orvelo_DB_Connection &connection)
{
    m_connection = connection;
}

void OV_ArticleListTreeProxyModel::setAssortmentId(const QUuid &assortmentId)
{
    if (m_rowFilter.setAssortmentId(assortmentId))
        forgetKnownRowTests();
}

void OV_ArticleListTreeProxyModel::switchSet(bool changed)
{
    if (!changed)
        return;
    forgetKnownRowTests();
    refilter();
    emit filterInvalidated();
}

void OV_ArticleListTreeProxyModel::setShowBaseArticles(bool on) { switchSet(m_rowFilter.setShowBaseArticles(on)); }
void OV_ArticleListTreeProxyModel::setShowPackagingArticles(bool on) { switchSet(m_rowFilter.setShowPackagingArticles(on)); }
void OV_ArticleListTreeProxyModel::setShowSpareParts(bool on) { switchSet(m_rowFilter.setShowSpareParts(on)); }
void OV_ArticleListTreeProxyModel::setShowActive(bool on) { switchSet(m_rowFilter.setShowActive(on)); }
void OV_ArticleListTreeProxyModel::setShowDeleted(bool on) { switchSet(m_rowFilter.setShowDeleted(on)); }
void OV_ArticleListTreeProxyModel::setShowRestorable(bool on) { switchSet(m_rowFilter.setShowRestorable(on)); }
void OV_ArticleListTreeProxyModel::setHideEndOfLife(bool on) { switchSet(m_rowFilter.setHideEndOfLife(on)); }

void OV_ArticleListTreeProxyModel::setSearchText(const QString &pattern)
{
    if (m_backgroundMatch.isActive() && m_backgroundMatch.pattern().pattern() == pattern)
        return;
    // A newer text supersedes a pending one.
    m_backgroundMatch.cancel();
    if (m_searchPattern.pattern() == pattern && s_searchMatchedEans.isEmpty())
        return;
    OV_ArticleRowMatcher next;
    next.setPattern(pattern);
    if (matchesInBackground(next))
        startBackgroundMatch(next);
    else
        applySearch(next, nullptr);
}

void OV_ArticleListTreeProxyModel::applySearch(const OV_ArticleRowMatcher &next,
                                               const OV_ArticleListBackgroundMatch::Result *matched)
{
    s_searchMatchedEans.clear();
    if (m_searchPattern.isEmpty() && !next.isEmpty())
        keepAnswersWithoutText();
    const bool narrows = next.narrows(m_searchPattern);
    forgetKnownRowMatches(narrows);
    // A first or a narrower text only hides rows: nothing to sort. Without a
    // switch no text shows nothing, so that a text only shows rows then.
    const bool onlyHides = m_searchPattern.isEmpty() || narrows;
    const bool switched = m_rowFilter.anySwitch();
    m_searchPattern = next;
    if (!matched || !OV_ArticleListBackgroundMatch::takeAnswers(m_topRows, *matched, m_sourceChanges))
        matchReadTopRows();
    if (onlyHides)
        invalidateRows(switched ? RowChange::OnlyHides : RowChange::Any);
    else
        refilter(switched && next.isEmpty() ? RowChange::OnlyShows : RowChange::Any);
    // Every row of a matched EAN passes, whichever row the run tried first.
    if (hidesRowOfMatchedEan())
        invalidateRows(RowChange::OnlyShows);
    emit searchApplied();
}

bool OV_ArticleListTreeProxyModel::matchesInBackground(const OV_ArticleRowMatcher &next) const
{
    const QAbstractItemModel *source = sourceModel();
    return source && m_backgroundSearchRows > 0 && !next.isEmpty() && next.matchesWithoutRegex()
           && source->rowCount() >= m_backgroundSearchRows
           && !m_topRows.match.empty();
}

void OV_ArticleListTreeProxyModel::startBackgroundMatch(const OV_ArticleRowMatcher &next)
{
    // The texts are shared, not copied; the rows the current answers keep
    // (a narrower text) stay as applySearch will keep them.
    KnownRows rows = m_topRows;
    rows.forgetMatches(next.narrows(m_searchPattern));
    m_backgroundMatch.start(std::move(rows), next, m_eanSearchPosition != -1, m_sourceChanges);
}

void OV_ArticleListTreeProxyModel::applyBackgroundMatch()
{
    const std::optional<OV_ArticleListBackgroundMatch::Result> made = m_backgroundMatch.takeResult();
    if (!made)
        return;
    const OV_ArticleRowMatcher next = m_backgroundMatch.pattern();
    applySearch(next, &*made);
}

bool OV_ArticleListTreeProxyModel::hidesRowOfMatchedEan() const
{
    const QAbstractItemModel *source = sourceModel();
    if (!source || m_eanSearchPosition == -1)
        return false;
    // Maps the top level, which runs the filter, when no view asked yet.
    if (rowCount() == source->rowCount() || s_searchMatchedEans.isEmpty())
        return false;
    const KnownRows &known = m_topRows;
    const size_t rows = std::min(known.match.size(), size_t(source->rowCount()));
    for (size_t r = 0; r < rows; ++r) {
        if (known.match[r] != KnownRows::NoMatch || !(known.tests[r] & KnownRows::EanRead)
            || !s_searchMatchedEans.contains(known.ean[r]))
            continue;
        if (!mapFromSource(source->index(int(r), 0)).isValid())
            return true;
    }
    return false;
}

void OV_ArticleListTreeProxyModel::setShownArticleIds(const QSet<QUuid> &ids, bool on)
{
    m_rowFilter.setShownArticleIds(ids, on);
    forgetKnownRowTests();
    refilter();
}

void OV_ArticleListTreeProxyModel::setShowOnlyChecked(bool on)
{
    m_showOnlyChecked = on;
    ++m_filterChanges;
    refilter();
}

bool OV_ArticleListTreeProxyModel::applyExpertSearch(ExpertSearchDef &search, const QUuid &assortmentId)
{
    const OV_ExpertSearchQuery query(m_connection, ORV_Db_Controller::instance()->clientId());
    OV_ExpertSearchQuery::Result result = query.run(search, assortmentId);
    m_rowFilter.setExpertSearch(result.active, result.ok() ? result.eans : QSet<QString>());
    m_expertSearchErrors = result.errors;
    forgetKnownRowTests();
    refilter();
    return result.ok();
}

void OV_ArticleListTreeProxyModel::refreshSearchFields()
{
    forgetKnownRows();
    if (!qobject_cast<const OV_ArticleListTreeModel *>(sourceModel()))
        return;
    takeSearchFieldsFromSource();
    // One numbering for rows, articles and the "article" definition.
    m_eanSearchPosition = int(m_searchFieldIds.indexOf(int(TreeProxyRow::FieldEan)));
    takeTextFields();
}

void OV_ArticleListTreeProxyModel::takeTextFields()
{
    // EAN is tried on its own; the others ascend, as rows keep their values.
    m_textFieldIds = m_searchFieldIds;
    m_textFieldIds.removeAll(int(TreeProxyRow::FieldEan));
    std::sort(m_textFieldIds.begin(), m_textFieldIds.end());
    m_textFieldIds.erase(std::unique(m_textFieldIds.begin(), m_textFieldIds.end()), m_textFieldIds.end());
}

// ---- filter ----

bool OV_ArticleListTreeProxyModel::filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const
{
    if (m_searchPattern.isEmpty() && !m_rowFilter.anySwitch())
        return false;
    const TreeProxyRow *row = sourceRowAt(sourceRow, sourceParent);
    if (m_showOnlyChecked && !isChecked(row))
        return false;
    if (!row)
        return false;
    if (!sourceParent.isValid())
        return acceptsKnownRow(m_topRows, size_t(sourceRow), *row);
    const auto slot = m_childSlots.constFind(row);
    if (slot != m_childSlots.constEnd())
        return acceptsKnownRow(m_childRows, size_t(slot.value()), *row);
    const int next = int(m_childSlots.size());
    m_childSlots.insert(row, next);
    return acceptsKnownRow(m_childRows, size_t(next), *row);
}

// ---- what the filter learned about the rows ----

bool OV_ArticleListTreeProxyModel::acceptsKnownRow(KnownRows &known, size_t r, const TreeProxyRow &row) const
{
    known.take(r, row);
    quint8 &tests = known.tests[r];
    if (!(tests & KnownRows::BeforeTested))
        tests |= KnownRows::BeforeTested | (m_rowFilter.passesBeforeText(row) ? KnownRows::PassesBefore : 0);
    if (!(tests & KnownRows::PassesBefore) || !matchesKnownRowText(known, r, row))
        return false;
    if (!(tests & KnownRows::AfterTested))
        tests |= KnownRows::AfterTested | (m_rowFilter.passesAfterText(row) ? KnownRows::PassesAfter : 0);
    return tests & KnownRows::PassesAfter;
}

// A row passes when an article of its EAN matched before (while EAN is
// searched) or when it matches itself; its EAN is then remembered. The own
// match is tried first. A row matched by its EAN is not remembered: every
// row of that EAN matches by its own EAN as well. The EAN and the other
// searched texts are read once.
bool OV_ArticleListTreeProxyModel::matchesKnownRowText(KnownRows &top, size_t r, const TreeProxyRow &row) const
{
    if (m_searchPattern.isEmpty())
        return true;
    const QString &ean = top.ean[r];
    qint8 &match = top.match[r];
    if (match == KnownRows::Unknown) {
        top.readEan(r, row);
        quint8 &tests = top.tests[r];
        bool byEan = false;
        if (m_eanSearchPosition != -1) {
            byEan = (tests & KnownRows::EanIsText) ? m_searchPattern.matches(ean)
                                                 : m_searchPattern.matchesField(row, int(TreeProxyRow::FieldEan));
        }
        if (byEan) {
            match = KnownRows::ByEan;
        } else {
            // The other texts are searched in place the first time (one
            // search reads them no faster) and read for the next ones.
            bool byText = false;
            if (tests & KnownRows::JoinedRead) {
                byText = m_searchPattern.matchesJoined(top.texts[r], row, m_textFieldIds);
            } else if (tests & KnownRows::TextsTried) {
                top.readTexts(r, row, m_textFieldIds);
                byText = m_searchPattern.matchesJoined(top.texts[r], row, m_textFieldIds);
            } else {
                tests |= KnownRows::TextsTried;
                byText = m_searchPattern.matchesAnyField(row, m_textFieldIds);
            }
            match = byText ? KnownRows::ByText : KnownRows::NoMatch;
        }
    }
    if (match == KnownRows::ByEan)
        return true;
    if (match == KnownRows::ByText) {
        s_searchMatchedEans.insert(ean);
        return true;
    }
    return m_eanSearchPosition != -1 && !s_searchMatchedEans.isEmpty() && s_searchMatchedEans.contains(ean);
}

void OV_ArticleListTreeProxyModel::forgetKnownRows()
{
    ++m_filterChanges;
    m_topRows = KnownRows();
    m_childRows = KnownRows();
    m_childSlots.clear();
    scheduleReadAhead(true);
}

void OV_ArticleListTreeProxyModel::forgetTopRowAbove(const QModelIndex &sourceParent)
{
    // A row's kind counts the rows below it: every row above is tried again.
    QModelIndex top = sourceParent;
    while (top.parent().isValid()) {
        forgetChildRow(sourceRowAt(top.row(), top.parent()));
        top = top.parent();
    }
    if (top.isValid() && size_t(top.row()) < m_topRows.node.size())
        m_topRows.node[size_t(top.row())] = nullptr;
}

void OV_ArticleListTreeProxyModel::forgetChildRow(const OV_ArticleListItem *row)
{
    const auto slot = m_childSlots.constFind(row);
    if (slot != m_childSlots.constEnd() && size_t(slot.value()) < m_childRows.node.size())
        m_childRows.node[size_t(slot.value())] = nullptr;
}

void OV_ArticleListTreeProxyModel::forgetChangedRows(const QModelIndex &topLeft, const QModelIndex &bottomRight)
{
    const QAbstractItemModel *source = sourceModel();
    const QModelIndex parent = topLeft.parent();
    if (!source || !topLeft.isValid() || !bottomRight.isValid() || bottomRight.parent() != parent) {
        forgetKnownRows();
        return;
    }
    QSet<QUuid> changedIds;
    for (int r = topLeft.row(); r <= bottomRight.row(); ++r) {
        const OV_ArticleListItem *row = sourceRowAt(r, parent);
        if (!row)
            continue;
        changedIds.insert(row->id());
        if (parent.isValid())
            forgetChildRow(row);
        else if (size_t(r) < m_topRows.node.size())
            m_topRows.node[size_t(r)] = nullptr;
    }
    if (parent.isValid())
        forgetTopRowAbove(parent);
    if (changedIds.isEmpty())
        return;
    // Rows showing values of a changed base article.
    for (size_t r = 0; r < m_topRows.node.size(); ++r) {
        const auto *row = static_cast<const OV_ArticleListItem *>(m_topRows.node[r]);
        if (row && changedIds.contains(row->baseArticleId()))
            m_topRows.node[r] = nullptr;
    }
    for (auto it = m_childSlots.cbegin(); it != m_childSlots.cend(); ++it) {
        const auto *row = static_cast<const OV_ArticleListItem *>(it.key());
        if (!changedIds.contains(row->baseArticleId()))
            continue;
        m_childRows.node[size_t(it.value())] = nullptr;
        const OV_TreeItem *top = row;
        while (top->parentItem() && top->parentItem()->parentItem())
            top = top->parentItem();
        const int topRow = top->row();
        if (topRow >= 0 && size_t(topRow) < m_topRows.node.size() && m_topRows.node[size_t(topRow)] == top)
            m_topRows.node[size_t(topRow)] = nullptr;
    }
}

void OV_ArticleListTreeProxyModel::insertKnownTopRows(size_t first, size_t count)
{
    if (first >= m_topRows.node.size())
        return;
    m_topRows.insert(first, count);
    m_readAheadRow = qMin(m_readAheadRow, int(first));
}

void OV_ArticleListTreeProxyModel::scheduleReadAhead(bool fromStart)
{
    // Time the source is left alone before the texts are read.
    constexpr int settleMs = 250;
    if (fromStart)
        m_readAheadRow = 0;
    m_readAheadTimer.start(settleMs);
}

void OV_ArticleListTreeProxyModel::readTextsAhead()
{
    // Time one portion may take, in ms.
    constexpr int portionMs = 4;
    const QAbstractItemModel *source = sourceModel();
    if (!source)
        return;
    const auto *tree = qobject_cast<const OV_ArticleListTreeModel *>(source);
    if (tree && tree->isLoading()) {
        scheduleReadAhead(false);
        return;
    }
    QElapsedTimer portion;
    portion.start();
    const int rows = source->rowCount();
    while (m_readAheadRow < rows) {
        const size_t r = size_t(m_readAheadRow++);
        if (const TreeProxyRow *row = sourceRowAt(int(r), QModelIndex())) {
            m_topRows.take(r, *row);
            m_topRows.readEan(r, *row);
            m_topRows.readTexts(r, *row, m_textFieldIds);
        }
        if ((r & 255) == 255 && portion.elapsed() >= portionMs) {
            m_readAheadTimer.start(0);
            return;
        }
    }
}

void OV_ArticleListTreeProxyModel::forgetKnownRowTests()
{
    ++m_filterChanges;
    m_topRows.forgetTests();
    m_childRows.forgetTests();
}

void OV_ArticleListTreeProxyModel::forgetKnownRowMatches(bool narrowing)
{
    m_topRows.forgetMatches(narrowing);
    m_childRows.forgetMatches(narrowing);
}

void OV_ArticleListTreeProxyModel::matchReadTopRows()
{
    if (m_searchPattern.isEmpty() || !m_searchPattern.matchesWithoutRegex())
        return;
    m_topRows.matchRead(m_searchPattern, m_eanSearchPosition != -1);
}

// ---- sorting ----

void OV_ArticleListTreeProxyModel::refilter(RowChange change)
{
    m_ranker.rankTopLevelRows();
    invalidateRows(change);
}

void OV_ArticleListTreeProxyModel::invalidateRows(RowChange change)
{
    // Rows below that passed may fail when rows are only hidden, and the
    // others may pass when rows are only shown.
    const qint8 kept = change == RowChange::OnlyHides ? 0 : change == RowChange::OnlyShows ? 1 : KnownRows::Unknown;
    const QAbstractItemModel *source = sourceModel();
    if (source && source->rowCount() >= longListRows) {
        // Each run of rows removed or inserted would move the base class's
        // whole mapping: one layout change, after which views ask anew.
        for (qint8 &shown : m_topRows.childShown) {
            if (shown != kept)
                shown = KnownRows::Unknown;
        }
        if (m_searchPattern.isEmpty())
            restoreAnswersWithoutText();
        m_childShownTaken = std::any_of(m_topRows.childShown.cbegin(), m_topRows.childShown.cend(),
                                        [](qint8 shown) { return shown != KnownRows::Unknown; });
        const RanksInForce inForce(m_ranker);
        invalidate();
        return;
    }
    // The answers stay while the base class filters (what asks then is told
    // below of a change); afterwards the answers the change may alter are
    // found again for the rows still shown and forgotten for the others.
    const std::vector<qint8> answered = m_topRows.childShown;
    {
        const RanksInForce inForce(m_ranker);
        invalidateFilter();
    }
    // The base class tells only about parents whose children it mapped: when
    // a shown row's answer changed, a view asked before lays out again.
    bool changed = false;
    for (size_t r = 0; r < answered.size() && r < m_topRows.childShown.size(); ++r) {
        if (answered[r] == KnownRows::Unknown || answered[r] == kept)
            continue;
        m_topRows.childShown[r] = KnownRows::Unknown;
        const QModelIndex sourceIndex = source ? source->index(int(r), 0) : QModelIndex();
        if (sourceIndex.isValid() && mapFromSource(sourceIndex).isValid()
            && shownChildren(sourceIndex) != (answered[r] == 1))
            changed = true;
    }
    m_childShownTaken = std::any_of(m_topRows.childShown.cbegin(), m_topRows.childShown.cend(),
                                    [](qint8 shown) { return shown != KnownRows::Unknown; });
    if (changed) {
        emit layoutAboutToBeChanged();
        emit layoutChanged();
    }
}

void OV_ArticleListTreeProxyModel::keepAnswersWithoutText()
{
    AnswersWithoutText &kept = m_answersWithoutText;
    kept.childShown = m_topRows.childShown;
    kept.filterChanges = m_filterChanges;
    kept.sourceChanges = m_sourceChanges;
    kept.valid = true;
}

void OV_ArticleListTreeProxyModel::restoreAnswersWithoutText()
{
    AnswersWithoutText &kept = m_answersWithoutText;
    // Marks shown alone change without a count; the answers then are not kept.
    if (!kept.valid || kept.filterChanges != m_filterChanges || kept.sourceChanges != m_sourceChanges
        || m_showOnlyChecked)
        return;
    std::vector<qint8> &shown = m_topRows.childShown;
    const size_t rows = std::min(shown.size(), kept.childShown.size());
    for (size_t r = 0; r < rows; ++r) {
        if (kept.childShown[r] != KnownRows::Unknown)
            shown[r] = kept.childShown[r];
    }
}

bool OV_ArticleListTreeProxyModel::hasChildren(const QModelIndex &parent) const
{
    const QAbstractItemModel *source = sourceModel();
    if (!parent.isValid() || parent.model() != this || !source)
        return OV_CheckableArticleProxyModel::hasChildren(parent);
    const QModelIndex sourceParent = mapToSource(parent);
    // A view laying out asks for every row: the answer of a top-level row
    // (its node at that slot) found before; every change of the source that
    // could alter it drops it.
    const size_t r = size_t(sourceParent.row());
    const KnownRows &known = m_topRows;
    if (sourceParent.isValid() && r < known.childShown.size() && known.childShown[r] != KnownRows::Unknown
        && known.node[r] == sourceParent.internalPointer())
        return known.childShown[r] == 1;
    if (parent.parent().isValid())
        return OV_CheckableArticleProxyModel::hasChildren(parent);
    if (!sourceParent.isValid() || !source->hasChildren(sourceParent))
        return false;
    if (source->canFetchMore(sourceParent))
        return true;
    if (source->columnCount(sourceParent) <= 0)
        return false;
    return shownChildren(sourceParent);
}

bool OV_ArticleListTreeProxyModel::shownChildren(const QModelIndex &sourceParent) const
{
    const int sourceRow = sourceParent.row();
    const TreeProxyRow *row = sourceRowAt(sourceRow, QModelIndex());
    if (!row)
        return false; // the filter shows no such row
    const QAbstractItemModel *source = sourceModel();
    const size_t r = size_t(sourceRow);
    m_topRows.take(r, *row);
    qint8 &shown = m_topRows.childShown[r];
    if (shown == KnownRows::Unknown) {
        shown = 0;
        const int children = source->rowCount(sourceParent);
        for (int c = 0; c < children && !shown; ++c)
            shown = filterAcceptsRow(c, sourceParent) ? 1 : 0;
        m_childShownTaken = true;
    }
    return shown == 1;
}

void OV_ArticleListTreeProxyModel::sort(int column, Qt::SortOrder order)
{
    if (m_ranker.sortsInBackground(column, order)) {
        m_ranker.startBackgroundSort(column, order);
        return;
    }
    m_ranker.dropBackgroundSort();
    if (column != sortColumn() || order != sortOrder())
        m_ranker.rankTopLevelRows(column);
    const RanksInForce inForce(m_ranker);
    OV_CheckableArticleProxyModel::sort(column, order);
}

bool OV_ArticleListTreeProxyModel::lessThan(const QModelIndex &sourceLeft, const QModelIndex &sourceRight) const
{
    if (const std::optional<bool> less = m_ranker.lessThan(sourceLeft, sourceRight))
        return *less;
    return QSortFilterProxyModel::lessThan(sourceLeft, sourceRight);
}

// ---- marks ----

OV_CheckedRowNode OV_ArticleListTreeProxyModel::checkedRowTree() const
{
    OV_CheckedRowNode top;
    for (auto it = checkedRows().cbegin(); it != checkedRows().cend(); ++it) {
        const OV_TreeItem *node = it.key();
        if (!node->parentItem())
            continue;
        QList<QUuid> path;
        for (; node->parentItem(); node = node->parentItem()) {
            const auto *row = dynamic_cast<const TreeProxyRow *>(node);
            path.prepend(row ? row->id() : QUuid());
        }
        top.addPath(path);
    }
    return top;
}

void OV_ArticleListTreeProxyModel::restoreCheckedRows(const OV_CheckedRowNode &top)
{
    const auto *tree = qobject_cast<const OV_ArticleListTreeModel *>(sourceModel());
    if (!tree)
        return;
    for (TreeProxyRow *row : tree->rowsOfSelection(top))
        mark(row);
}

// ---- sorting and source ----

void OV_ArticleListTreeProxyModel::setSourceModel(QAbstractItemModel *model)
{
    for (const QMetaObject::Connection &connection : std::as_const(m_sourceConnections))
        disconnect(connection);
    m_sourceConnections.clear();
    forgetKnownRows();
    m_ranker.forgetSortRanks();
    m_ranker.forgetSortValues();
    m_ranker.dropBackgroundSort();
    ++m_sourceChanges;
    if (model) {
        // Changed, added or removed rows are read and ranked again. Connected
        // before the base class is, so that its own handling of the change
        // (filtering and sorting the rows again) sees fresh state.
        const auto forget = [this] {
            forgetKnownRows();
            m_ranker.forgetSortRanks();
            m_ranker.forgetSortValues();
        };
        const auto changed = [this](const QModelIndex &topLeft, const QModelIndex &bottomRight) {
            forgetChangedRows(topLeft, bottomRight);
            m_ranker.forgetSortRanks();
            m_ranker.forgetSortValues();
        };
        // A new tree (a cached one shown) is sorted whole: ranked first.
        const auto reset = [this, forget] {
            forget();
            m_ranker.rankTopLevelRows();
        };
        const auto inserted = [this](const QModelIndex &parent, int first, int last) {
            // Rows below a row change whether a row below it passes; rows
            // between top-level rows move the entries after them.
            if (parent.isValid())
                forgetTopRowAbove(parent);
            else
                insertKnownTopRows(size_t(first), size_t(last - first + 1));
            scheduleReadAhead(false);
            m_ranker.forgetSortRanks();
            m_ranker.takeInsertedSortValues(parent, first, last);
        };
        m_sourceConnections = {connect(model, &QAbstractItemModel::dataChanged, this, changed),
                               connect(model, &QAbstractItemModel::rowsInserted, this, inserted),
                               connect(model, &QAbstractItemModel::rowsRemoved, this, forget),
                               connect(model, &QAbstractItemModel::rowsMoved, this, forget),
                               connect(model, &QAbstractItemModel::modelReset, this, reset),
                               connect(model, &QAbstractItemModel::layoutChanged, this, forget)};
        // Values read for a pending sort may be out of date.
        const auto counted = [this] { ++m_sourceChanges; };
        m_sourceConnections << connect(model, &QAbstractItemModel::rowsAboutToBeInserted, this, counted)
                            << connect(model, &QAbstractItemModel::rowsAboutToBeRemoved, this, counted)
                            << connect(model, &QAbstractItemModel::rowsAboutToBeMoved, this, counted)
                            << connect(model, &QAbstractItemModel::modelAboutToBeReset, this, counted)
                            << connect(model, &QAbstractItemModel::dataChanged, this, counted)
                            << connect(model, &QAbstractItemModel::layoutAboutToBeChanged, this, counted);
    }
    OV_CheckableArticleProxyModel::setSourceModel(model);
    if (model) {
        // After the base class: it tells only about rows below parents whose
        // children it mapped, so a view asked about the others lays out again.
        const auto belowChanged = [this](const QModelIndex &parent) {
            if (!parent.isValid() || !m_childShownTaken)
                return;
            m_childShownTaken = false;
            emit layoutAboutToBeChanged();
            emit layoutChanged();
        };
        const auto rowsBelow = [belowChanged](const QModelIndex &parent, int, int) { belowChanged(parent); };
        m_sourceConnections
            << connect(model, &QAbstractItemModel::dataChanged, this,
                       [belowChanged](const QModelIndex &topLeft) { belowChanged(topLeft.parent()); })
            << connect(model, &QAbstractItemModel::rowsInserted, this, rowsBelow)
            << connect(model, &QAbstractItemModel::rowsRemoved, this, rowsBelow)
            << connect(model, &QAbstractItemModel::rowsMoved, this,
                       [belowChanged](const QModelIndex &from, int, int, const QModelIndex &to) {
                           belowChanged(from.isValid() ? from : to);
                       });
    }
    refreshSearchFields();
}
