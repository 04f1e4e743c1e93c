#pragma once
// The ranks of the article list's top-level rows by the sort column, so
// that a sort compares one rank per row instead of reading two values per
// comparison: made at once for a filter run or a sort, in the background
// for the sort of a long list (values read here in portions, ranked on a
// pool thread, the sort applied once they are made), and ahead once a
// long list has settled. It also holds the sort column's values of rows
// coming in while a list loads. Ranks are taken only while the source and
// the sort settings are as they were when their values were read.

#include <QFutureWatcher>
#include <QModelIndex>
#include <QObject>
#include <QSortFilterProxyModel>
#include <QString>
#include <QTimer>
#include <QVariant>

#include <optional>
#include <vector>

class OV_ArticleListRanker : public QObject
{
    Q_OBJECT
public:
    // A list of this many top-level rows or more is sorted in the background.
    static constexpr int longListRows = 20000;
    // A list of this many top-level rows or more is ranked ahead.
    static constexpr int ranksAheadRows = 4096;

    // What a sort compares by.
    struct Settings
    {
        int role = Qt::DisplayRole;
        Qt::CaseSensitivity caseSensitivity = Qt::CaseSensitive;
        bool localeAware = false;
    };
    // The rank of every value in the sorted order as QSortFilterProxyModel
    // compares them with those settings (equal values share a rank); on
    // any thread, reading only the values.
    static std::vector<int> ranksOf(const std::vector<QVariant> &values, const Settings &settings);

    // Reads proxy's sort settings and source; sourceChanges counts the
    // changes of the source (kept by the proxy).
    OV_ArticleListRanker(const QSortFilterProxyModel &proxy, const quint64 &sourceChanges);

    // A sort asked for is not applied yet.
    bool sortPending() const { return m_background.active; }
    // Ranks for the current sort column and settings are at hand.
    bool sortRanked() const;
    // The ranks were made with the current sort role, case and locale rule.
    bool ranksFitSettings() const;

    // Ranks by the sort column, or by that column, at once.
    void rankTopLevelRows();
    void rankTopLevelRows(int column);
    // Drops the ranks (to be made ahead again once the source settles).
    void forgetSortRanks();
    // Drops the values held for rows coming in.
    void forgetSortValues();
    // Top-level rows inserted: their values are held (see SortValues).
    void takeInsertedSortValues(const QModelIndex &parent, int first, int last);

    // Whether a sort(column, order) of the proxy ranks in the background.
    bool sortsInBackground(int column, Qt::SortOrder order) const;
    void startBackgroundSort(int column, Qt::SortOrder order);
    void dropBackgroundSort();

    // The comparison by ranks or by held texts where they decide; else none.
    std::optional<bool> lessThan(const QModelIndex &sourceLeft, const QModelIndex &sourceRight) const;
    // Called before each sort of the proxy (a setting may have changed).
    void checkRanksInForce();

    // While it lives (a sort or filter run that changes no setting), lessThan
    // takes the ranks' fit to the settings as found when it was made.
    class RanksInForce
    {
    public:
        explicit RanksInForce(OV_ArticleListRanker &ranker);
        ~RanksInForce();
        RanksInForce(const RanksInForce &) = delete;
        RanksInForce &operator=(const RanksInForce &) = delete;

    private:
        OV_ArticleListRanker &m_ranker;
        const bool m_before;
    };

Q_SIGNALS:
    // Ranks made ahead for the current sort are taken.
    void ranksAheadReady();
    // The ranks of a background sort are in force: the proxy sorts by them.
    void backgroundSortRanked(int column, Qt::SortOrder order);
    // A pending sort whose source or settings changed is asked for again.
    void sortAgain(int column, Qt::SortOrder order);

private:
    // Rank of every top-level source row in the sorted order (equal values
    // share a rank), with the row's node to tell stale or child indexes;
    // valid for that column, role and comparison until the source changes.
    struct SortRanks
    {
        // Node and rank side by side: a comparison reads one place per row.
        struct Row
        {
            const void *node = nullptr;
            int rank = 0;
        };
        std::vector<Row> rows;
        // Takes the ranks by source row (as many as rows).
        void takeRanks(const std::vector<int> &ranks);
        int column = -1;
        int role = -1;
        Qt::CaseSensitivity caseSensitivity = Qt::CaseSensitive;
        bool localeAware = false;
    };
    // A ranking in the background (a sort asked for, or ranks ahead).
    struct BackgroundSort
    {
        bool active = false;
        int column = -1;
        Qt::SortOrder order = Qt::AscendingOrder;
        // Counts the rankings begun: tells a superseded one.
        quint64 job = 0;
        // The source's change count when reading began.
        quint64 sourceChanges = 0;
        // The next row to read; -1 once every value is read and ranking.
        int nextRow = 0;
        // Rankings begun again for this request (the source changed).
        int tries = 0;
        std::vector<QVariant> values;
        SortRanks ranks;
    };
    // The sort column's value of every top-level source row, with its node,
    // kept while top-level rows are inserted (a loading list) so that
    // sorting the new rows in compares held texts instead of reading two
    // values per comparison; dropped on any other change of the source.
    struct SortValues
    {
        std::vector<QVariant> value;
        std::vector<const void *> node;
        int column = -1;
        int role = -1;
    };

    Settings currentSettings() const;
    // The ranks made fit the proxy's current sort role, case and locale rule.
    bool fitsSettings(const SortRanks &ranks) const;
    // The held text of a top-level row for a plain (not locale-aware)
    // comparison; null when none is held for that index.
    const QString *heldSortText(const QModelIndex &sourceIndex) const;
    void readBackgroundValues();
    void applyBackgroundSort();
    // Reads the next portion of job's values (a few ms); true once every
    // value is read, else timer is started for the next portion.
    bool readSortValues(BackgroundSort &job, QTimer &timer);
    // Ranks job's values on another thread; watcher tells when done.
    static void rankElsewhere(BackgroundSort &job, QFutureWatcher<std::vector<int>> &watcher);
    // The ranking ahead: started once the source has settled, dropped when
    // what it ranks changed before it is taken.
    void scheduleRanksAhead();
    void rankAhead();
    void applyRanksAhead();
    // Asks for the pending sort again (the source or a setting changed).
    void restartBackgroundSort();

    const QSortFilterProxyModel &m_proxy;
    const quint64 &m_sourceChanges;
    SortRanks m_sortRanks;
    bool m_ranksInForce = false;
    // The sort being ranked in the background.
    BackgroundSort m_background;
    QTimer m_backgroundReadTimer;
    QFutureWatcher<std::vector<int>> m_rankWatcher;
    // The request the watched ranking belongs to.
    quint64 m_rankedJob = 0;
    // Set while a pending sort that kept being outdated is applied at once.
    bool m_sortAtOnce = false;
    BackgroundSort m_ranksAhead;
    QTimer m_ranksAheadTimer;
    QFutureWatcher<std::vector<int>> m_ranksAheadWatcher;
    // The ranking ahead the watched one belongs to.
    quint64 m_rankedAheadJob = 0;
    SortValues m_sortValues;
};
