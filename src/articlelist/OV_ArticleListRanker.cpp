#include "articlelist/OV_ArticleListRanker.h"

#include "articlelist/OV_ArticleListPortions.h"
#include "articlelist/OV_ArticleListTreeModel.h"

#include <QAbstractListModel>
#include <QElapsedTimer>
#include <QThread>
#include <QtConcurrentMap>
#include <QtConcurrentRun>

#include <algorithm>
#include <numeric>

namespace {

// Hands values read once to the base class comparison, so that ranking
// compares exactly as sorting does.
class RankerValues : public QAbstractListModel
{
public:
    explicit RankerValues(const std::vector<QVariant> &values)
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
void rankerSortTexts(std::vector<int> &order, const std::vector<QVariant> &values, Qt::CaseSensitivity cs)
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

// The base class comparison with those settings, on any thread.
class RankerComparer : public QSortFilterProxyModel
{
public:
    explicit RankerComparer(const OV_ArticleListRanker::Settings &settings)
    {
        setSortRole(settings.role);
        setSortCaseSensitivity(settings.caseSensitivity);
        setSortLocaleAware(settings.localeAware);
    }
    bool less(const QModelIndex &left, const QModelIndex &right) const { return lessThan(left, right); }
};

} // namespace

std::vector<int> OV_ArticleListRanker::ranksOf(const std::vector<QVariant> &values, const Settings &settings)
{
    const RankerValues held(values);
    RankerComparer comparer(settings);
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
        rankerSortTexts(order, values, caseSensitivity);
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

OV_ArticleListRanker::OV_ArticleListRanker(const QSortFilterProxyModel &proxy, const quint64 &sourceChanges)
    : m_proxy(proxy)
    , m_sourceChanges(sourceChanges)
{
    m_backgroundReadTimer.setObjectName(QStringLiteral("backgroundReadTimer"));
    m_backgroundReadTimer.setSingleShot(true);
    connect(&m_backgroundReadTimer, &QTimer::timeout, this, &OV_ArticleListRanker::readBackgroundValues);
    connect(&m_rankWatcher, &QFutureWatcherBase::finished, this, &OV_ArticleListRanker::applyBackgroundSort);
    m_ranksAheadTimer.setObjectName(QStringLiteral("ranksAheadTimer"));
    m_ranksAheadTimer.setSingleShot(true);
    connect(&m_ranksAheadTimer, &QTimer::timeout, this, &OV_ArticleListRanker::rankAhead);
    connect(&m_ranksAheadWatcher, &QFutureWatcherBase::finished, this, &OV_ArticleListRanker::applyRanksAhead);
}

OV_ArticleListRanker::Settings OV_ArticleListRanker::currentSettings() const
{
    return {m_proxy.sortRole(), m_proxy.sortCaseSensitivity(), m_proxy.isSortLocaleAware()};
}

bool OV_ArticleListRanker::fitsSettings(const SortRanks &ranks) const
{
    return ranks.role == m_proxy.sortRole() && ranks.caseSensitivity == m_proxy.sortCaseSensitivity()
           && ranks.localeAware == m_proxy.isSortLocaleAware();
}

void OV_ArticleListRanker::SortRanks::takeRanks(const std::vector<int> &ranks)
{
    for (size_t r = 0; r < rows.size() && r < ranks.size(); ++r)
        rows[r].rank = ranks[r];
}

void OV_ArticleListRanker::forgetSortRanks()
{
    m_sortRanks = SortRanks();
    m_ranksInForce = false;
    scheduleRanksAhead();
}

void OV_ArticleListRanker::forgetSortValues()
{
    m_sortValues = SortValues();
}

void OV_ArticleListRanker::takeInsertedSortValues(const QModelIndex &parent, int first, int last)
{
    if (parent.isValid())
        return; // top-level rows keep their places
    const QAbstractItemModel *source = m_proxy.sourceModel();
    const int column = m_proxy.sortColumn();
    SortValues &held = m_sortValues;
    if (!source || column < 0 || !m_proxy.dynamicSortFilter() || column >= source->columnCount()) {
        held = SortValues();
        return;
    }
    const int rows = source->rowCount();
    const size_t count = size_t(last - first + 1);
    // Held for every row before: the new rows' values go in at their places
    // (a row inserted above the last one, as a load does now and then).
    const bool heldBefore = held.column == column && held.role == m_proxy.sortRole()
                            && held.value.size() + count == size_t(rows);
    if (!heldBefore && last != rows - 1) {
        // Rows came in before others: read again when rows are appended.
        held = SortValues();
        return;
    }
    const int from = heldBefore ? first : 0;
    const int to = heldBefore ? last : rows - 1;
    held.column = column;
    held.role = m_proxy.sortRole();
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

const QString *OV_ArticleListRanker::heldSortText(const QModelIndex &sourceIndex) const
{
    const SortValues &held = m_sortValues;
    const size_t row = size_t(sourceIndex.row());
    if (sourceIndex.column() != held.column || held.role != m_proxy.sortRole() || m_proxy.isSortLocaleAware()
        || row >= held.node.size() || held.node[row] != sourceIndex.internalPointer())
        return nullptr;
    const QVariant &value = held.value[row];
    return value.typeId() == QMetaType::QString ? static_cast<const QString *>(value.constData()) : nullptr;
}

void OV_ArticleListRanker::rankTopLevelRows()
{
    rankTopLevelRows(m_proxy.sortColumn());
}

void OV_ArticleListRanker::rankTopLevelRows(int column)
{
    const QAbstractItemModel *source = m_proxy.sourceModel();
    if (!source || column < 0 || !m_proxy.dynamicSortFilter()) {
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
    if (ranks.column == sourceColumn && fitsSettings(ranks) && ranks.rows.size() == size_t(rows))
        return;
    forgetSortRanks();
    const int role = m_proxy.sortRole();
    // The list tree's cells are read-only values while it is not loading and
    // this thread waits: other threads may read them, and drop the copies.
    const auto *tree = qobject_cast<const OV_ArticleListTreeModel *>(source);
    const bool readOnly = tree && !tree->isLoading() && (role == Qt::DisplayRole || role == Qt::EditRole);
    std::vector<QVariant> values;
    SortValues &kept = m_sortValues;
    if (kept.column == sourceColumn && kept.role == role && kept.value.size() == size_t(rows)) {
        // The values held since the rows came in: they are read once.
        values.swap(kept.value);
        ranks.rows.resize(size_t(rows));
        for (size_t r = 0; r < ranks.rows.size(); ++r)
            ranks.rows[r].node = kept.node[r];
        kept = SortValues();
    } else {
        values.resize(size_t(rows));
        ranks.rows.resize(size_t(rows));
        const auto readRows = [&](size_t first, size_t end) {
            for (size_t r = first; r < end; ++r) {
                const QModelIndex cell = source->index(int(r), sourceColumn);
                values[r] = cell.data(role);
                ranks.rows[r].node = cell.internalPointer();
            }
        };
        ovInRowPortions(size_t(rows), readOnly, readRows);
    }
    const Settings settings = currentSettings();
    ranks.takeRanks(ranksOf(values, settings));
    ranks.column = sourceColumn;
    ranks.role = settings.role;
    ranks.caseSensitivity = settings.caseSensitivity;
    ranks.localeAware = settings.localeAware;
    // Each copy releases a value shared with its row: in portions too.
    ovInRowPortions(values.size(), readOnly, [&values](size_t first, size_t end) {
        for (size_t r = first; r < end; ++r)
            values[r] = QVariant();
    });
}

// ---- sorting in the background ----

bool OV_ArticleListRanker::sortsInBackground(int column, Qt::SortOrder order) const
{
    const auto *tree = qobject_cast<const OV_ArticleListTreeModel *>(m_proxy.sourceModel());
    if (m_sortAtOnce || !tree || tree->isLoading() || !m_proxy.dynamicSortFilter() || column < 0
        || column >= tree->columnCount() || tree->rowCount() < longListRows)
        return false;
    // The order shown asked for again: the pending sort is dropped.
    if (column == m_proxy.sortColumn() && order == m_proxy.sortOrder())
        return false;
    if (m_background.active)
        return true;
    // Ranks at hand: the base class sorts by them at once.
    const SortRanks &ranks = m_sortRanks;
    return !(ranks.column == column && ranksFitSettings() && ranks.rows.size() == size_t(tree->rowCount()));
}

void OV_ArticleListRanker::startBackgroundSort(int column, Qt::SortOrder order)
{
    QAbstractItemModel *source = m_proxy.sourceModel();
    // The tree records the order for its next load now.
    source->sort(column, order);
    BackgroundSort &pending = m_background;
    const bool sameRanking = pending.active && pending.column == column && pending.sourceChanges == m_sourceChanges
                             && fitsSettings(pending.ranks);
    pending.order = order;
    if (sameRanking)
        return; // only the direction changed: the running ranking serves
    const int rows = source->rowCount();
    const Settings settings = currentSettings();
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
    pending.ranks.role = settings.role;
    pending.ranks.caseSensitivity = settings.caseSensitivity;
    pending.ranks.localeAware = settings.localeAware;
    readBackgroundValues();
}

void OV_ArticleListRanker::readBackgroundValues()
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

bool OV_ArticleListRanker::readSortValues(BackgroundSort &job, QTimer &timer)
{
    // Time and rows one portion may take.
    constexpr int portionMs = 6;
    constexpr int portionRows = 2048;
    const QAbstractItemModel *source = m_proxy.sourceModel();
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

void OV_ArticleListRanker::rankElsewhere(BackgroundSort &job, QFutureWatcher<std::vector<int>> &watcher)
{
    job.nextRow = -1;
    std::vector<QVariant> values;
    values.swap(job.values);
    const Settings settings{job.ranks.role, job.ranks.caseSensitivity, job.ranks.localeAware};
    watcher.setFuture(QtConcurrent::run([values = std::move(values), settings]() mutable {
        std::vector<int> ranks = ranksOf(values, settings);
        // The copies are released here, not on the GUI thread.
        values = std::vector<QVariant>();
        return ranks;
    }));
}

void OV_ArticleListRanker::applyBackgroundSort()
{
    BackgroundSort &pending = m_background;
    if (!pending.active || m_rankedJob != pending.job || pending.nextRow != -1 || !m_rankWatcher.isFinished())
        return; // superseded: a newer ranking runs or is being read
    if (pending.sourceChanges != m_sourceChanges || !fitsSettings(pending.ranks) || !m_proxy.dynamicSortFilter()) {
        restartBackgroundSort();
        return;
    }
    m_sortRanks = std::move(pending.ranks);
    m_sortRanks.takeRanks(m_rankWatcher.result());
    const int column = pending.column;
    const Qt::SortOrder order = pending.order;
    dropBackgroundSort();
    const RanksInForce inForce(*this);
    emit backgroundSortRanked(column, order);
}

void OV_ArticleListRanker::restartBackgroundSort()
{
    // A source that keeps changing is sorted at once after a few tries.
    constexpr int triesInBackground = 4;
    const int column = m_background.column;
    const Qt::SortOrder order = m_background.order;
    const int tries = m_background.tries + 1;
    dropBackgroundSort();
    m_sortAtOnce = tries >= triesInBackground;
    emit sortAgain(column, order);
    m_sortAtOnce = false;
    if (m_background.active)
        m_background.tries = tries;
}

void OV_ArticleListRanker::dropBackgroundSort()
{
    if (!m_background.active)
        return;
    m_backgroundReadTimer.stop();
    const quint64 job = m_background.job;
    m_background = BackgroundSort();
    m_background.job = job + 1;
}

// ---- ranking ahead ----

bool OV_ArticleListRanker::sortRanked() const
{
    const QAbstractItemModel *source = m_proxy.sourceModel();
    const SortRanks &ranks = m_sortRanks;
    return source && ranks.column >= 0 && ranks.column == m_proxy.sortColumn() && ranksFitSettings()
           && ranks.rows.size() == size_t(source->rowCount());
}

void OV_ArticleListRanker::scheduleRanksAhead()
{
    // Time the source is left alone before its values are read.
    constexpr int settleMs = 250;
    m_ranksAheadTimer.start(settleMs);
}

void OV_ArticleListRanker::rankAhead()
{
    const auto *tree = qobject_cast<const OV_ArticleListTreeModel *>(m_proxy.sourceModel());
    const int column = m_proxy.sortColumn();
    if (!tree || !m_proxy.dynamicSortFilter() || column < 0 || column >= tree->columnCount()
        || tree->rowCount() < ranksAheadRows || m_background.active || sortRanked())
        return;
    if (tree->isLoading()) {
        scheduleRanksAhead();
        return;
    }
    BackgroundSort &job = m_ranksAhead;
    const bool current = job.active && job.sourceChanges == m_sourceChanges && job.column == column
                         && fitsSettings(job.ranks);
    if (current && job.nextRow < 0)
        return; // being ranked
    if (!current) {
        const int rows = tree->rowCount();
        const quint64 next = job.job + 1;
        const Settings settings = currentSettings();
        job = BackgroundSort();
        job.active = true;
        job.job = next;
        job.column = column;
        job.order = m_proxy.sortOrder();
        job.sourceChanges = m_sourceChanges;
        job.ranks.rows.assign(size_t(rows), SortRanks::Row());
        job.ranks.column = column;
        job.ranks.role = settings.role;
        job.ranks.caseSensitivity = settings.caseSensitivity;
        job.ranks.localeAware = settings.localeAware;
        SortValues &kept = m_sortValues;
        if (kept.column == column && kept.role == settings.role && kept.value.size() == size_t(rows)) {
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

void OV_ArticleListRanker::applyRanksAhead()
{
    BackgroundSort &job = m_ranksAhead;
    if (!job.active || m_rankedAheadJob != job.job || job.nextRow != -1 || !m_ranksAheadWatcher.isFinished())
        return; // superseded: a newer ranking runs or is being read
    job.active = false;
    const QAbstractItemModel *source = m_proxy.sourceModel();
    const SortRanks &made = job.ranks;
    if (sortRanked())
        return; // ranked meanwhile (a filter run or a sort)
    if (!source || job.sourceChanges != m_sourceChanges || made.column != m_proxy.sortColumn() || !fitsSettings(made)
        || !m_proxy.dynamicSortFilter() || m_background.active || made.rows.size() != size_t(source->rowCount())) {
        // What was ranked changed: ranked again once the source settles.
        scheduleRanksAhead();
        return;
    }
    m_sortRanks = std::move(job.ranks);
    m_sortRanks.takeRanks(m_ranksAheadWatcher.result());
    job.ranks = SortRanks();
    emit ranksAheadReady();
}

bool OV_ArticleListRanker::ranksFitSettings() const
{
    return m_sortRanks.column >= 0 && fitsSettings(m_sortRanks);
}

void OV_ArticleListRanker::checkRanksInForce()
{
    if (m_ranksInForce)
        m_ranksInForce = ranksFitSettings();
}

OV_ArticleListRanker::RanksInForce::RanksInForce(OV_ArticleListRanker &ranker)
    : m_ranker(ranker)
    , m_before(ranker.m_ranksInForce)
{
    ranker.m_ranksInForce = ranker.ranksFitSettings();
}

OV_ArticleListRanker::RanksInForce::~RanksInForce()
{
    // A setting changed inside the scope holds for the enclosing one too.
    m_ranker.m_ranksInForce = m_before && m_ranker.ranksFitSettings();
}

std::optional<bool> OV_ArticleListRanker::lessThan(const QModelIndex &sourceLeft, const QModelIndex &sourceRight) const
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
        return QString::compare(*leftText, *rightText, m_proxy.sortCaseSensitivity()) < 0;
    return std::nullopt;
}
