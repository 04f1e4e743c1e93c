#pragma once
// The filter and sort proxy between the article list tree and its view:
// product kind, state, end of life, free text, a list of ids, the expert
// search and the marks (check boxes in column 0). A child row shows only
// when its parent row is accepted too. It puts together the row tests of
// the switches (OV_ArticleRowFilter), what is known of each row
// (OV_ArticleListKnownRows), the free-text match on a pool thread
// (OV_ArticleListBackgroundMatch) and the sort ranks (OV_ArticleListRanker).

#include "articlelist/OV_ArticleListBackgroundMatch.h"
#include "articlelist/OV_ArticleListKnownRows.h"
#include "articlelist/OV_ArticleListRanker.h"
#include "articlelist/OV_ArticleRowFilter.h"
#include "articlelist/OV_CheckableArticleProxyModel.h"
#include "articlelist/OV_CheckedRowNode.h"
#include "core/items/ExpertSearchDef.h"
#include "core/items/OV_ArticleListItem.h"
#include "db/Orvelo_DB_Connection.h"

#include <QHash>
#include <QList>
#include <QModelIndex>
#include <QModelIndexList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QUuid>

#include <vector>

class OV_ArticleListTreeProxyModel : public OV_CheckableArticleProxyModel
{
    Q_OBJECT
public:
    // STATUS of an article at the end of its life.
    static QString endOfLifeStatus() { return OV_ArticleRowFilter::endOfLifeStatus(); }

    explicit OV_ArticleListTreeProxyModel(QObject *parent = nullptr);
    ~OV_ArticleListTreeProxyModel() override;

    // The connection the expert search runs on.
    void setConnection(const Orvelo_DB_Connection &connection);
    // Decides which deleted rows count as deleted or recoverable; no filter run.
    void setAssortmentId(const QUuid &assortmentId);
    QUuid assortmentId() const { return m_rowFilter.assortmentId(); }

    // Each re-runs the filter and emits filterInvalidated when it changes.
    void setShowBaseArticles(bool on);
    void setShowPackagingArticles(bool on);
    void setShowSpareParts(bool on);
    void setShowActive(bool on);
    void setShowDeleted(bool on);
    void setShowRestorable(bool on);
    void setHideEndOfLife(bool on);

    // Wildcard pattern ("*" any run, "?" one character, "[...]" a set),
    // case-sensitive, matched against whole values; empty: no free text.
    // With backgroundSearchRows() set, a pattern without a set or a wildcard
    // on a list of that many top-level rows or more is matched on other
    // threads while the event loop runs: the rows show the previous result
    // until the new one is applied (searchApplied); a newer pattern drops it.
    void setSearchText(const QString &pattern);
    // The pattern the shown rows are filtered by (not a pending one).
    QString searchText() const { return m_searchPattern.pattern(); }
    bool searchPending() const { return m_backgroundMatch.isActive(); }
    // 0 (the default): every pattern is applied at once.
    int backgroundSearchRows() const { return m_backgroundSearchRows; }
    void setBackgroundSearchRows(int rows) { m_backgroundSearchRows = rows; }
    // Shows only the rows with those article ids (on) or stops doing so.
    void setShownArticleIds(const QSet<QUuid> &ids, bool on);
    void setShowOnlyChecked(bool on);
    // Runs the search (its flag conditions move to its flag list) around the
    // assortment and shows only the EANs found; a search without conditions
    // switches the expert filter off. False, with the reasons in
    // expertSearchErrors(), when the search was refused or a query failed:
    // the list then shows nothing.
    bool applyExpertSearch(ExpertSearchDef &search, const QUuid &assortmentId);
    QSet<QString> expertSearchResult() const { return m_rowFilter.expertSearchEans(); }
    QStringList expertSearchErrors() const { return m_expertSearchErrors; }

    // The source tree's columns become the searched fields.
    void refreshSearchFields();

    // ---- marks (see also the base class) ----
    // The marks by article-id path; restoreCheckedRows marks the rows of a
    // (reloaded) tree again, skipping paths that no longer exist.
    OV_CheckedRowNode checkedRowTree() const;
    void restoreCheckedRows(const OV_CheckedRowNode &top);

    QModelIndexList persistentIndexes() const { return persistentIndexList(); }

    void setSourceModel(QAbstractItemModel *sourceModel) override;
    // Ranks the top-level rows by the new column first, so that the sort
    // compares ranks instead of reading two values per comparison. A long
    // list tree (longListRows top-level rows or more) that is not loading
    // is ranked while the event loop runs (its column's values read in
    // portions here, ranked on another thread): the rows keep their order
    // until the ranks are made, then sort at once. A newer sort supersedes a
    // pending one; a change of the source or of a sort setting meanwhile
    // ranks again.
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;
    // A filter change of a long list changes the layout once (the rows are
    // mapped and sorted again when next asked for) instead of removing or
    // inserting each run of rows.
    static constexpr int longListRows = OV_ArticleListRanker::longListRows;
    // A sort asked for is not applied yet.
    bool sortPending() const { return m_ranker.sortPending(); }
    // The top-level rows of a list of this many rows or more are ranked by
    // the sort column once the source has settled (no load running): its
    // values read in portions here, ranked on another thread, so that the
    // first filter run after a load finds the ranks made. The ranks are
    // taken only if the source, the sort column and the sort settings are
    // as they were when reading began.
    static constexpr int ranksAheadRows = OV_ArticleListRanker::ranksAheadRows;
    // Ranks for the current sort column and settings are at hand.
    bool sortRanked() const { return m_ranker.sortRanked(); }
    // A top-level row has children when one of its rows passes the filter,
    // found without building the base class's mapping of its children.
    bool hasChildren(const QModelIndex &parent = QModelIndex()) const override;

Q_SIGNALS:
    void filterInvalidated();
    // A search text now filters the rows (at once or after its background match).
    void searchApplied();
    // Ranks made ahead for the current sort are taken (see ranksAheadRows).
    void sortRanksReady();

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const override;
    // Top-level rows compare by their rank in the whole sorted list when
    // one is at hand (same result as the base class, one value read per row
    // instead of two per comparison); other rows as the base class does.
    bool lessThan(const QModelIndex &sourceLeft, const QModelIndex &sourceRight) const override;

private:
    // After a switch was set: when it changed, the filter runs again.
    void switchSet(bool changed);
    // What a filter change can do to the rows: the answers whether a row
    // below a row passes that it cannot change are kept.
    enum class RowChange { Any, OnlyHides, OnlyShows };
    // Re-runs the filter; top-level rows coming back are sorted by rank.
    void refilter(RowChange change = RowChange::Any);
    // Re-runs the filter only; views told of rows whose children changed.
    void invalidateRows(RowChange change = RowChange::Any);
    // Whether a row below that top-level source row passes; kept per row.
    bool shownChildren(const QModelIndex &sourceParent) const;
    using RanksInForce = OV_ArticleListRanker::RanksInForce;
    using KnownRows = OV_ArticleListKnownRows;
    // A row's test with what was learned about it before.
    bool acceptsKnownRow(KnownRows &known, size_t slot, const OV_ArticleListItem &row) const;
    bool matchesKnownRowText(KnownRows &known, size_t slot, const OV_ArticleListItem &row) const;
    // Once the source has settled (no load running), the searched texts of
    // the top-level rows are read ahead in portions of a few milliseconds,
    // so that the first search finds them read.
    void scheduleReadAhead(bool fromStart);
    void readTextsAhead();
    // Forget what the filter learned about the rows: all of it, the tests but
    // the free text, or the free-text results (narrowing: only the rows that
    // matched are tried again).
    void forgetKnownRows();
    // What a source change touches: the entries of the changed rows, of
    // rows whose base article is one of them, and of the top-level rows
    // above them (whether a row below passes); the other rows keep theirs.
    void forgetChangedRows(const QModelIndex &topLeft, const QModelIndex &bottomRight);
    // The rows above a changed row, up to its top-level row.
    void forgetTopRowAbove(const QModelIndex &sourceParent);
    void forgetChildRow(const OV_ArticleListItem *row);
    // Rows inserted between top-level rows move the entries after them.
    void insertKnownTopRows(size_t first, size_t count);
    void forgetKnownRowTests();
    void forgetKnownRowMatches(bool narrowing);
    // The top-level rows whose EAN and searched texts are read are matched
    // against the current pattern on several threads before a filter run.
    void matchReadTopRows();
    // Filters by next; matched holds the answers of a background match
    // (as matchReadTopRows gives them) or is null.
    void applySearch(const OV_ArticleRowMatcher &next, const OV_ArticleListBackgroundMatch::Result *matched);
    // next is matched in the background (see setSearchText).
    bool matchesInBackground(const OV_ArticleRowMatcher &next) const;
    void startBackgroundMatch(const OV_ArticleRowMatcher &next);
    void applyBackgroundMatch();
    // A top-level row whose own texts missed is hidden although a row of its
    // EAN matched (the filter run tried it before that EAN was known).
    bool hidesRowOfMatchedEan() const;

    void takeTextFields();

    int m_eanSearchPosition = -1;
    // The searched fields but EAN, ascending.
    QList<int> m_textFieldIds;
    // Set while childShown holds answers of the current filter.
    mutable bool m_childShownTaken = false;
    // The top-level rows' childShown answers without a free text, kept when
    // a search begins, so that clearing it needs not ask the rows below
    // again; valid while the filter and the source are as they were then.
    struct AnswersWithoutText
    {
        std::vector<qint8> childShown;
        quint64 filterChanges = 0;
        quint64 sourceChanges = 0;
        bool valid = false;
    };
    AnswersWithoutText m_answersWithoutText;
    // Counts the changes of the filter but the free text.
    quint64 m_filterChanges = 0;
    void keepAnswersWithoutText();
    // Takes the kept answers back where the current filter has none.
    void restoreAnswersWithoutText();
    // Top-level rows by source row; rows below them by a slot of their own.
    mutable KnownRows m_topRows;
    mutable KnownRows m_childRows;
    mutable QHash<const void *, int> m_childSlots;
    QTimer m_readAheadTimer;
    int m_readAheadRow = 0;
    // The search text being matched in the background.
    OV_ArticleListBackgroundMatch m_backgroundMatch;
    int m_backgroundSearchRows = 0;
    quint64 m_sourceChanges = 0;
    // The ranks of the top-level rows by the sort column.
    OV_ArticleListRanker m_ranker{*this, m_sourceChanges};
    QList<QMetaObject::Connection> m_sourceConnections;
    Orvelo_DB_Connection m_connection;
    // The switches, the shown ids, the expert search's EANs and the
    // assortment, with the row tests they make.
    OV_ArticleRowFilter m_rowFilter;
    QStringList m_expertSearchErrors;
    bool m_showOnlyChecked = false;

    // EANs of rows that matched the current pattern, shared by every proxy:
    // once an article matched, its other rows pass while EAN is searched.
    static QSet<QString> s_searchMatchedEans;
};
