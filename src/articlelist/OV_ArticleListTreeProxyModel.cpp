#include "articlelist/OV_ArticleListTreeProxyModel.h"

#include "articlelist/OV_ArticleListPortions.h"
#include "articlelist/OV_ArticleListTreeModel.h"
#include "articlelist/OV_ExpertSearchQuery.h"
#include "db/ORV_Db_Controller.h"

#include <QAbstractListModel>
#include <QElapsedTimer>
#include <QThread>
#include <QtConcurrentMap>
#include <QtConcurrentRun>

#include <algorithm>
#include <numeric>

namespace {

using TreeProxyRow = OV_ArticleListItem;

// Hands values read once to the base class comparison, so that ranking
// compares exactly as sorting does.
class TreeProxyRankValues : public QAbstractListModel
{
public:
    explicit TreeProxyRankValues(const std::vector<QVariant> &values)
        : m_values(values)
    {
    }
    int rowCount(const QModelIndex &parent = QModelIndex()) const override
    {
        return parent.isValid() ? 0 : int(m_values.size());
    }
    QVariant data(const QModelIndex &index, int) const override { return m_values[size_t(index.row())]; }

private:
    const std::vector<QVariant> &m_values;
};

// Sorts the row numbers by their texts (a plain comparison, a strict weak
// order): portions on several threads, then merged pairwise.
void treeProxySortTexts(std::vector<int> &order, const std::vector<QVariant> &values, Qt::CaseSensitivity cs)
{
    const auto less = [&values, cs](int a, int b) {
        return QString::compare(*static_cast<const QString *>(values[size_t(a)].constData()),
                                *static_cast<const QString *>(values[size_t(b)].constData()), cs)
               < 0;
    };
    constexpr size_t minPortion = 4096;
    const size_t threads = size_t(std::max(1, QThread::idealThreadCount()));
    const size_t portions = std::min(threads, order.size() / minPortion);
    if (portions < 2) {
        std::sort(order.begin(), order.end(), less);
        return;
    }
    // Portion p covers [bounds[p], bounds[p + 1]).
    std::vector<size_t> bounds;
    for (size_t p = 0; p <= portions; ++p)
        bounds.push_back(order.size() * p / portions);
    const auto at = [&order](size_t i) { return order.begin() + std::ptrdiff_t(i); };
    std::vector<size_t> firsts(portions);
    std::iota(firsts.begin(), firsts.end(), size_t(0));
    QtConcurrent::blockingMap(firsts, [&](size_t p) { std::sort(at(bounds[p]), at(bounds[p + 1]), less); });
    // Each round merges neighbouring runs: run i spans bounds[i * width]
    // up to bounds[min((i + 1) * width, portions)].
    for (size_t width = 1; width < portions; width *= 2) {
        std::vector<size_t> pairs;
        for (size_t first = 0; first + width < portions; first += 2 * width)
            pairs.push_back(first);
        QtConcurrent::blockingMap(pairs, [&](size_t first) {
            const size_t middle = first + width;
            const size_t last = std::min(first + 2 * width, portions);
            std::inplace_merge(at(bounds[first]), at(bounds[middle]), at(bounds[last]), less);
        });
    }
}


// What a sort compares by.
struct TreeProxySortSettings
{
    int role = Qt::DisplayRole;
    Qt::CaseSensitivity caseSensitivity = Qt::CaseSensitive;
    bool localeAware = false;
};

// The base class comparison with those settings, on any thread.
class TreeProxyComparer : public QSortFilterProxyModel
{
public:
    explicit TreeProxyComparer(const TreeProxySortSettings &settings)
    {
        setSortRole(settings.role);
        setSortCaseSensitivity(settings.caseSensitivity);
        setSortLocaleAware(settings.localeAware);
    }
    bool less(const QModelIndex &left, const QModelIndex &right) const { return lessThan(left, right); }
};

// The rank of every value in the sorted order as the base class compares
// (equal values share a rank); reads only the values.
std::vector<int> treeProxyRanks(const std::vector<QVariant> &values, const TreeProxySortSettings &settings)
{
    const TreeProxyRankValues held(values);
    TreeProxyComparer comparer(settings);
    const Qt::CaseSensitivity caseSensitivity = settings.caseSensitivity;
    const bool plainText = !settings.localeAware;
    const auto less = [&](int a, int b) {
        const QVariant &left = values[size_t(a)];
        const QVariant &right = values[size_t(b)];
        // Two texts compare as the base class compares them, without copies.
        if (plainText && left.typeId() == QMetaType::QString && right.typeId() == QMetaType::QString)
            return QString::compare(*static_cast<const QString *>(left.constData()),
                                    *static_cast<const QString *>(right.constData()), caseSensitivity)
                   < 0;
        return comparer.less(held.index(a), held.index(b));
    };
    std::vector<int> order(values.size());
    std::iota(order.begin(), order.end(), 0);
    // Equal values share a rank, so their order does not matter; the faster
    // unstable sort needs a strict weak order, which plain text comparison is.
    const bool allText = plainText && std::all_of(values.cbegin(), values.cend(), [](const QVariant &value) {
                             return value.typeId() == QMetaType::QString;
                         });
    if (allText)
        treeProxySortTexts(order, values, caseSensitivity);
    else
        std::stable_sort(order.begin(), order.end(), less);
    // Where the value rises along the order (texts: on several threads).
    std::vector<quint8> rises(order.size(), 0);
    const auto findRises = [&](size_t first, size_t end) {
        for (size_t i = std::max(first, size_t(1)); i < end; ++i)
            rises[i] = less(order[i - 1], order[i]) ? 1 : 0;
    };
    ovInRowPortions(order.size(), allText, findRises);
    std::vector<int> ranks(values.size());
    int rank = 0;
    for (size_t i = 0; i < order.size(); ++i) {
        rank += rises[i];
        ranks[size_t(order[i])] = rank;
    }
    return ranks;
}

} // namespace

QSet<QString> OV_ArticleListTreeProxyModel::s_searchMatchedEans;

OV_ArticleListTreeProxyModel::OV_ArticleListTreeProxyModel(QObject *parent)
    : OV_CheckableArticleProxyModel(parent)
{
    m_readAheadTimer.setObjectName(QStringLiteral("readAheadTimer"));
    m_readAheadTimer.setSingleShot(true);
    connect(&m_readAheadTimer, &QTimer::timeout, this, &OV_ArticleListTreeProxyModel::readTextsAhead);
    m_backgroundReadTimer.setObjectName(QStringLiteral("backgroundReadTimer"));
    m_backgroundReadTimer.setSingleShot(true);
    connect(&m_backgroundReadTimer, &QTimer::timeout, this, &OV_ArticleListTreeProxyModel::readBackgroundValues);
    connect(&m_rankWatcher, &QFutureWatcherBase::finished, this, &OV_ArticleListTreeProxyModel::applyBackgroundSort);
    m_ranksAheadTimer.setObjectName(QStringLiteral("ranksAheadTimer"));
    m_ranksAheadTimer.setSingleShot(true);
    connect(&m_ranksAheadTimer, &QTimer::timeout, this, &OV_ArticleListTreeProxyModel::rankAhead);
    connect(&m_ranksAheadWatcher, &QFutureWatcherBase::finished, this, &OV_ArticleListTreeProxyModel::applyRanksAhead);
    connect(&m_backgroundMatch, &OV_ArticleListBackgroundMatch::finished, this,
            &OV_ArticleListTreeProxyModel::applyBackgroundMatch);
    // Every sort of the base class announces itself first: a setting changed
    // inside a sort or filter run (by a handler of its signals) is seen
    // before the rows are compared again. Connected before any view.
    connect(this, &QAbstractItemModel::layoutAboutToBeChanged, this, [this] {
        if (m_ranksInForce)
            m_ranksInForce = ranksFitSettings();
    });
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
    rankTopLevelRows();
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
        const RanksInForce inForce(*this);
        invalidate();
        return;
    }
    // The answers stay while the base class filters (what asks then is told
    // below of a change); afterwards the answers the change may alter are
    // found again for the rows still shown and forgotten for the others.
    const std::vector<qint8> answered = m_topRows.childShown;
    {
        const RanksInForce inForce(*this);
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

void OV_ArticleListTreeProxyModel::SortRanks::takeRanks(const std::vector<int> &ranks)
{
    for (size_t r = 0; r < rows.size() && r < ranks.size(); ++r)
        rows[r].rank = ranks[r];
}

void OV_ArticleListTreeProxyModel::forgetSortRanks()
{
    m_sortRanks = SortRanks();
    m_ranksInForce = false;
    scheduleRanksAhead();
}

void OV_ArticleListTreeProxyModel::takeInsertedSortValues(const QModelIndex &parent, int first, int last)
{
    if (parent.isValid())
        return; // top-level rows keep their places
    const QAbstractItemModel *source = sourceModel();
    const int column = sortColumn();
    SortValues &held = m_sortValues;
    if (!source || column < 0 || !dynamicSortFilter() || column >= source->columnCount()) {
        held = SortValues();
        return;
    }
    const int rows = source->rowCount();
    const size_t count = size_t(last - first + 1);
    // Held for every row before: the new rows' values go in at their places
    // (a row inserted above the last one, as a load does now and then).
    const bool heldBefore = held.column == column && held.role == sortRole() && held.value.size() + count == size_t(rows);
    if (!heldBefore && last != rows - 1) {
        // Rows came in before others: read again when rows are appended.
        held = SortValues();
        return;
    }
    const int from = heldBefore ? first : 0;
    const int to = heldBefore ? last : rows - 1;
    held.column = column;
    held.role = sortRole();
    if (heldBefore) {
        held.value.insert(held.value.begin() + first, count, QVariant());
        held.node.insert(held.node.begin() + first, count, nullptr);
    } else {
        held.value.resize(size_t(rows));
        held.node.resize(size_t(rows));
    }
    for (int r = from; r <= to; ++r) {
        const QModelIndex cell = source->index(r, column);
        held.value[size_t(r)] = cell.data(held.role);
        held.node[size_t(r)] = cell.internalPointer();
    }
}

const QString *OV_ArticleListTreeProxyModel::heldSortText(const QModelIndex &sourceIndex) const
{
    const SortValues &held = m_sortValues;
    const size_t row = size_t(sourceIndex.row());
    if (sourceIndex.column() != held.column || held.role != sortRole() || isSortLocaleAware()
        || row >= held.node.size() || held.node[row] != sourceIndex.internalPointer())
        return nullptr;
    const QVariant &value = held.value[row];
    return value.typeId() == QMetaType::QString ? static_cast<const QString *>(value.constData()) : nullptr;
}

void OV_ArticleListTreeProxyModel::sort(int column, Qt::SortOrder order)
{
    if (sortsInBackground(column, order)) {
        startBackgroundSort(column, order);
        return;
    }
    dropBackgroundSort();
    if (column != sortColumn() || order != sortOrder())
        rankTopLevelRows(column);
    const RanksInForce inForce(*this);
    OV_CheckableArticleProxyModel::sort(column, order);
}

void OV_ArticleListTreeProxyModel::rankTopLevelRows()
{
    rankTopLevelRows(sortColumn());
}

void OV_ArticleListTreeProxyModel::rankTopLevelRows(int column)
{
    const QAbstractItemModel *source = sourceModel();
    if (!source || column < 0 || !dynamicSortFilter()) {
        forgetSortRanks();
        return;
    }
    // Every source column is shown: the sort column is the source's too.
    const int sourceColumn = column;
    const int rows = source->rowCount();
    SortRanks &ranks = m_sortRanks;
    if (sourceColumn >= source->columnCount() || rows < 2) {
        forgetSortRanks();
        return;
    }
    if (ranks.column == sourceColumn && ranks.role == sortRole() && ranks.caseSensitivity == sortCaseSensitivity()
        && ranks.localeAware == isSortLocaleAware() && ranks.rows.size() == size_t(rows))
        return;
    forgetSortRanks();
    // The list tree's cells are read-only values while it is not loading and
    // this thread waits: other threads may read them, and drop the copies.
    const auto *tree = qobject_cast<const OV_ArticleListTreeModel *>(source);
    const bool readOnly = tree && !tree->isLoading() && (sortRole() == Qt::DisplayRole || sortRole() == Qt::EditRole);
    std::vector<QVariant> values;
    SortValues &kept = m_sortValues;
    if (kept.column == sourceColumn && kept.role == sortRole() && kept.value.size() == size_t(rows)) {
        // The values held since the rows came in: they are read once.
        values.swap(kept.value);
        ranks.rows.resize(size_t(rows));
        for (size_t r = 0; r < ranks.rows.size(); ++r)
            ranks.rows[r].node = kept.node[r];
        kept = SortValues();
    } else {
        values.resize(size_t(rows));
        ranks.rows.resize(size_t(rows));
        const int role = sortRole();
        const auto readRows = [&](size_t first, size_t end) {
            for (size_t r = first; r < end; ++r) {
                const QModelIndex cell = source->index(int(r), sourceColumn);
                values[r] = cell.data(role);
                ranks.rows[r].node = cell.internalPointer();
            }
        };
        ovInRowPortions(size_t(rows), readOnly, readRows);
    }
    ranks.takeRanks(treeProxyRanks(values, {sortRole(), sortCaseSensitivity(), isSortLocaleAware()}));
    ranks.column = sourceColumn;
    ranks.role = sortRole();
    ranks.caseSensitivity = sortCaseSensitivity();
    ranks.localeAware = isSortLocaleAware();
    // Each copy releases a value shared with its row: in portions too.
    ovInRowPortions(values.size(), readOnly, [&values](size_t first, size_t end) {
        for (size_t r = first; r < end; ++r)
            values[r] = QVariant();
    });
}

// ---- sorting in the background ----

bool OV_ArticleListTreeProxyModel::sortsInBackground(int column, Qt::SortOrder order) const
{
    const auto *tree = qobject_cast<const OV_ArticleListTreeModel *>(sourceModel());
    if (m_sortAtOnce || !tree || tree->isLoading() || !dynamicSortFilter() || column < 0 || column >= tree->columnCount()
        || tree->rowCount() < longListRows)
        return false;
    // The order shown asked for again: the pending sort is dropped.
    if (column == sortColumn() && order == sortOrder())
        return false;
    if (m_background.active)
        return true;
    // Ranks at hand: the base class sorts by them at once.
    const SortRanks &ranks = m_sortRanks;
    return !(ranks.column == column && ranksFitSettings() && ranks.rows.size() == size_t(tree->rowCount()));
}

void OV_ArticleListTreeProxyModel::startBackgroundSort(int column, Qt::SortOrder order)
{
    // The tree records the order for its next load now.
    sourceModel()->sort(column, order);
    BackgroundSort &pending = m_background;
    const bool sameRanking = pending.active && pending.column == column && pending.sourceChanges == m_sourceChanges
                             && pending.ranks.role == sortRole()
                             && pending.ranks.caseSensitivity == sortCaseSensitivity()
                             && pending.ranks.localeAware == isSortLocaleAware();
    pending.order = order;
    if (sameRanking)
        return; // only the direction changed: the running ranking serves
    const int rows = sourceModel()->rowCount();
    pending.active = true;
    pending.column = column;
    ++pending.job;
    pending.sourceChanges = m_sourceChanges;
    pending.nextRow = 0;
    pending.tries = 0;
    pending.values.assign(size_t(rows), QVariant());
    pending.ranks = SortRanks();
    pending.ranks.rows.assign(size_t(rows), SortRanks::Row());
    pending.ranks.column = column;
    pending.ranks.role = sortRole();
    pending.ranks.caseSensitivity = sortCaseSensitivity();
    pending.ranks.localeAware = isSortLocaleAware();
    readBackgroundValues();
}

void OV_ArticleListTreeProxyModel::readBackgroundValues()
{
    BackgroundSort &pending = m_background;
    if (!pending.active || pending.nextRow < 0)
        return;
    if (pending.sourceChanges != m_sourceChanges) {
        restartBackgroundSort();
        return;
    }
    if (!readSortValues(pending, m_backgroundReadTimer))
        return;
    // Every value read: the copies are ranked on another thread (a change
    // of a row meanwhile leaves them as they are).
    m_rankedJob = pending.job;
    rankElsewhere(pending, m_rankWatcher);
}

bool OV_ArticleListTreeProxyModel::readSortValues(BackgroundSort &job, QTimer &timer)
{
    // Time and rows one portion may take.
    constexpr int portionMs = 6;
    constexpr int portionRows = 2048;
    const QAbstractItemModel *source = sourceModel();
    QElapsedTimer portion;
    portion.start();
    const int rows = int(job.values.size());
    const int role = job.ranks.role;
    const int end = std::min(rows, job.nextRow + portionRows);
    while (job.nextRow < rows) {
        const int r = job.nextRow++;
        const QModelIndex cell = source->index(r, job.column);
        job.values[size_t(r)] = cell.data(role);
        job.ranks.rows[size_t(r)].node = cell.internalPointer();
        if (job.nextRow < rows && (job.nextRow == end || ((r & 255) == 255 && portion.elapsed() >= portionMs))) {
            timer.start(0);
            return false;
        }
    }
    return true;
}

void OV_ArticleListTreeProxyModel::rankElsewhere(BackgroundSort &job, QFutureWatcher<std::vector<int>> &watcher)
{
    job.nextRow = -1;
    std::vector<QVariant> values;
    values.swap(job.values);
    const TreeProxySortSettings settings{job.ranks.role, job.ranks.caseSensitivity, job.ranks.localeAware};
    watcher.setFuture(QtConcurrent::run([values = std::move(values), settings]() mutable {
        std::vector<int> ranks = treeProxyRanks(values, settings);
        // The copies are released here, not on the GUI thread.
        values = std::vector<QVariant>();
        return ranks;
    }));
}

// ---- ranking ahead ----

bool OV_ArticleListTreeProxyModel::sortRanked() const
{
    const QAbstractItemModel *source = sourceModel();
    const SortRanks &ranks = m_sortRanks;
    return source && ranks.column >= 0 && ranks.column == sortColumn() && ranksFitSettings()
           && ranks.rows.size() == size_t(source->rowCount());
}

void OV_ArticleListTreeProxyModel::scheduleRanksAhead()
{
    // Time the source is left alone before its values are read.
    constexpr int settleMs = 250;
    m_ranksAheadTimer.start(settleMs);
}

void OV_ArticleListTreeProxyModel::rankAhead()
{
    const auto *tree = qobject_cast<const OV_ArticleListTreeModel *>(sourceModel());
    const int column = sortColumn();
    if (!tree || !dynamicSortFilter() || column < 0 || column >= tree->columnCount()
        || tree->rowCount() < ranksAheadRows || m_background.active || sortRanked())
        return;
    if (tree->isLoading()) {
        scheduleRanksAhead();
        return;
    }
    BackgroundSort &job = m_ranksAhead;
    const bool current = job.active && job.sourceChanges == m_sourceChanges && job.column == column
                         && job.ranks.role == sortRole() && job.ranks.caseSensitivity == sortCaseSensitivity()
                         && job.ranks.localeAware == isSortLocaleAware();
    if (current && job.nextRow < 0)
        return; // being ranked
    if (!current) {
        const int rows = tree->rowCount();
        const quint64 next = job.job + 1;
        job = BackgroundSort();
        job.active = true;
        job.job = next;
        job.column = column;
        job.order = sortOrder();
        job.sourceChanges = m_sourceChanges;
        job.ranks.rows.assign(size_t(rows), SortRanks::Row());
        job.ranks.column = column;
        job.ranks.role = sortRole();
        job.ranks.caseSensitivity = sortCaseSensitivity();
        job.ranks.localeAware = isSortLocaleAware();
        SortValues &kept = m_sortValues;
        if (kept.column == column && kept.role == sortRole() && kept.value.size() == size_t(rows)) {
            // The values held since the rows came in: nothing to read. They
            // are copied (shared texts), not taken: until the ranks are in,
            // a sort compares them.
            job.values = kept.value;
            for (size_t r = 0; r < job.ranks.rows.size(); ++r)
                job.ranks.rows[r].node = kept.node[r];
            job.nextRow = rows;
        } else {
            job.values.assign(size_t(rows), QVariant());
        }
    }
    if (!readSortValues(job, m_ranksAheadTimer))
        return;
    m_rankedAheadJob = job.job;
    rankElsewhere(job, m_ranksAheadWatcher);
}

void OV_ArticleListTreeProxyModel::applyRanksAhead()
{
    BackgroundSort &job = m_ranksAhead;
    if (!job.active || m_rankedAheadJob != job.job || job.nextRow != -1 || !m_ranksAheadWatcher.isFinished())
        return; // superseded: a newer ranking runs or is being read
    job.active = false;
    const QAbstractItemModel *source = sourceModel();
    const SortRanks &made = job.ranks;
    if (sortRanked())
        return; // ranked meanwhile (a filter run or a sort)
    if (!source || job.sourceChanges != m_sourceChanges || made.column != sortColumn() || made.role != sortRole()
        || made.caseSensitivity != sortCaseSensitivity() || made.localeAware != isSortLocaleAware()
        || !dynamicSortFilter() || m_background.active || made.rows.size() != size_t(source->rowCount())) {
        // What was ranked changed: ranked again once the source settles.
        scheduleRanksAhead();
        return;
    }
    m_sortRanks = std::move(job.ranks);
    m_sortRanks.takeRanks(m_ranksAheadWatcher.result());
    job.ranks = SortRanks();
    emit sortRanksReady();
}

void OV_ArticleListTreeProxyModel::applyBackgroundSort()
{
    BackgroundSort &pending = m_background;
    if (!pending.active || m_rankedJob != pending.job || pending.nextRow != -1 || !m_rankWatcher.isFinished())
        return; // superseded: a newer ranking runs or is being read
    const SortRanks &made = pending.ranks;
    if (pending.sourceChanges != m_sourceChanges || made.role != sortRole()
        || made.caseSensitivity != sortCaseSensitivity() || made.localeAware != isSortLocaleAware()
        || !dynamicSortFilter()) {
        restartBackgroundSort();
        return;
    }
    m_sortRanks = std::move(pending.ranks);
    m_sortRanks.takeRanks(m_rankWatcher.result());
    const int column = pending.column;
    const Qt::SortOrder order = pending.order;
    dropBackgroundSort();
    const RanksInForce inForce(*this);
    QSortFilterProxyModel::sort(column, order);
}

void OV_ArticleListTreeProxyModel::restartBackgroundSort()
{
    // A source that keeps changing is sorted at once after a few tries.
    constexpr int triesInBackground = 4;
    const int column = m_background.column;
    const Qt::SortOrder order = m_background.order;
    const int tries = m_background.tries + 1;
    dropBackgroundSort();
    m_sortAtOnce = tries >= triesInBackground;
    sort(column, order);
    m_sortAtOnce = false;
    if (m_background.active)
        m_background.tries = tries;
}

void OV_ArticleListTreeProxyModel::dropBackgroundSort()
{
    if (!m_background.active)
        return;
    m_backgroundReadTimer.stop();
    const quint64 job = m_background.job;
    m_background = BackgroundSort();
    m_background.job = job + 1;
}

bool OV_ArticleListTreeProxyModel::ranksFitSettings() const
{
    const SortRanks &ranks = m_sortRanks;
    return ranks.column >= 0 && ranks.role == sortRole() && ranks.caseSensitivity == sortCaseSensitivity()
           && ranks.localeAware == isSortLocaleAware();
}

OV_ArticleListTreeProxyModel::RanksInForce::RanksInForce(OV_ArticleListTreeProxyModel &proxy)
    : m_proxy(proxy)
    , m_before(proxy.m_ranksInForce)
{
    proxy.m_ranksInForce = proxy.ranksFitSettings();
}

OV_ArticleListTreeProxyModel::RanksInForce::~RanksInForce()
{
    // A setting changed inside the scope holds for the enclosing one too.
    m_proxy.m_ranksInForce = m_before && m_proxy.ranksFitSettings();
}

bool OV_ArticleListTreeProxyModel::lessThan(const QModelIndex &sourceLeft, const QModelIndex &sourceRight) const
{
    const SortRanks &ranks = m_sortRanks;
    const size_t left = size_t(sourceLeft.row());
    const size_t right = size_t(sourceRight.row());
    if (sourceLeft.column() == ranks.column && sourceRight.column() == ranks.column && left < ranks.rows.size()
        && right < ranks.rows.size()) {
        const SortRanks::Row &leftRow = ranks.rows[left];
        const SortRanks::Row &rightRow = ranks.rows[right];
        if (leftRow.node == sourceLeft.internalPointer() && rightRow.node == sourceRight.internalPointer()
            && (m_ranksInForce || ranksFitSettings()))
            return leftRow.rank < rightRow.rank;
    }
    // Two texts compare as the base class compares them.
    const QString *leftText = heldSortText(sourceLeft);
    const QString *rightText = leftText ? heldSortText(sourceRight) : nullptr;
    if (rightText)
        return QString::compare(*leftText, *rightText, sortCaseSensitivity()) < 0;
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
    forgetSortRanks();
    m_sortValues = SortValues();
    dropBackgroundSort();
    ++m_sourceChanges;
    if (model) {
        // Changed, added or removed rows are read and ranked again. Connected
        // before the base class is, so that its own handling of the change
        // (filtering and sorting the rows again) sees fresh state.
        const auto forget = [this] {
            forgetKnownRows();
            forgetSortRanks();
            m_sortValues = SortValues();
        };
        const auto changed = [this](const QModelIndex &topLeft, const QModelIndex &bottomRight) {
            forgetChangedRows(topLeft, bottomRight);
            forgetSortRanks();
            m_sortValues = SortValues();
        };
        // A new tree (a cached one shown) is sorted whole: ranked first.
        const auto reset = [this, forget] {
            forget();
            rankTopLevelRows();
        };
        const auto inserted = [this](const QModelIndex &parent, int first, int last) {
            // Rows below a row change whether a row below it passes; rows
            // between top-level rows move the entries after them.
            if (parent.isValid())
                forgetTopRowAbove(parent);
            else
                insertKnownTopRows(size_t(first), size_t(last - first + 1));
            scheduleReadAhead(false);
            forgetSortRanks();
            takeInsertedSortValues(parent, first, last);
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
