// Article list benchmark: N pool articles (about a tenth packages, a tenth
// variants; the shared article generator, no details) on SQLite and, when
// IV_MARIADB_HOST is set, on MariaDB. Per back end:
// - raw: forward-only QSqlQuery reads of what a load reads (the list columns
//   of the pool in the load's order, every article's Id and BaseArticleId,
//   the pool's package rows), values into plain vectors;
// - list: loadAssortment of the pool with the real loader thread until
//   loadArticleFinished, every row in the tree model, with a sort/filter
//   proxy and the main window's tree view (offscreen) attached, its
//   waiting rows laid out at the end as the window does, default columns,
//   sorted by EAN; the time to the first page;
//   raw and list alternate over Bench::passes() passes (a new model, proxy
//   and view per pass, made and freed outside the timers), printed as
//   median and spread of wall and CPU time, and "ratio X" (raw time / list
//   time per pass); per load the model's top-level inserts (its portions)
//   and the view's paints, and the loaded view's repaint and relayout (what
//   the view does after each portion);
// - after each list pass, the first search: the event loop runs until the
//   proxy's sort ranks are made (as until a user's first key; the time
//   printed), then "*4*" ... "*4006*" typed with the view's repaint: the
//   per-key median and spread over all passes' keys;
// - a free-text search over the loaded pool through the article list proxy
//   (every kind and active rows shown, "*text*" per key, then cleared),
//   time per keystroke including the view's repaint, in rounds (at least
//   Bench::passes(), BENCH_SEARCH_ROUNDS for more): the typed keys and the
//   clearing one with median and spread (wall and CPU), and the median of
//   each round's keys over the rounds;
// - a sort by another column's header and back (the view's repaint
//   included), as many rounds as the search;
// - the memory of one load (the freed heap given back first, the resident
//   set sampled while it runs): peak, growth, and anonymous growth per
//   100,000 rows.
//
//   bench_articlelist [N]   N from the argument, else BENCH_N, else 100000
//   BENCH_LIST_VIEW=0       the model alone; =proxy: model and proxy, no view

#include "app/MainApp.h"
#include "ArticleGenerator.h"
#include "BenchMemory.h"
#include "BenchPool.h"
#include "BenchStats.h"
#include "BenchSupport.h"
#include "PaintCounter.h"

#include "articlelist/OV_ArticleListItemCache.h"
#include "articlelist/OV_ArticleListTreeModel.h"
#include "articlelist/OV_ArticleListTreeProxyModel.h"
#include "core/items/OV_ArticleListItem.h"
#include "db/ORV_Db_Controller.h"
#include "db/dialect/OV_ConnectionText.h"
#include "db/dialect/OV_SqlDialect.h"
#include "db/tables/Orvelo_Assortment_Db_Object.h"
#include "gui/widgets/OV_GrowingTreeView.h"
#include "startup/Initialize.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QEventLoop>
#include <QFile>
#include <QHeaderView>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QThreadPool>
#include <QTimer>
#include <QTreeView>

#include <cstdio>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace {

// What the main window asks the loader for, and the default view's columns.
const QStringList kBenchLoaderFields{"Id",       "AssortmentId",     "BaseArticleId", "ArticleState",
                                     "PFLEGESTATUS", "UMVERPACKUNGEAN", "Deleted",     "STATUS",
                                     "EAN",      "ARTIKELNUMMERHST", "TEXT1",        "TEXT2",
                                     "HERSTELLER", "MARKENNAME"};
const QStringList kBenchViewFields{"EAN",   "AssortmentId", "UMVERPACKUNGEAN", "ARTIKELNUMMERHST", "TEXT1",
                                   "TEXT2", "HERSTELLER",   "MARKENNAME",      "Deleted"};

// Reads every column of the statement into one flat vector.
qint64 benchReadAll(QSqlDatabase &db, const QString &sql, const QVariantList &values,
                    std::vector<QVariant> &out, bool *ok)
{
    QSqlQuery query(db);
    query.setForwardOnly(true);
    if (!query.prepare(sql)) {
        *ok = false;
        return 0;
    }
    for (const QVariant &value : values)
        query.addBindValue(value);
    if (!query.exec()) {
        std::fprintf(stderr, "raw: %s\n", qPrintable(query.lastError().text()));
        *ok = false;
        return 0;
    }
    const int columns = query.record().count();
    qint64 rows = 0;
    while (query.next()) {
        for (int c = 0; c < columns; ++c)
            out.push_back(query.value(c));
        ++rows;
    }
    return rows;
}

QString benchColumns(const OV_SqlDialect &dialect, const QStringList &names)
{
    QStringList quoted;
    for (const QString &name : names)
        quoted << dialect.quote(name);
    return quoted.join(QLatin1Char(','));
}

// The rows of the list query; the pass's wall and CPU time into side.
qint64 benchRawLoad(Orvelo_DB_Connection &connection, const QUuid &poolId, Bench::Side &side, bool *ok)
{
    const OV_SqlDialect &dialect = OV_SqlDialect::dialect(connection.dialectKind());
    QSqlDatabase &db = connection.database();
    const QString table = dialect.quote(QStringLiteral("Article"));
    const QString columns = benchColumns(dialect, kBenchLoaderFields);
    const QVariant pool = dialect.uuidValue(poolId);
    std::vector<QVariant> listValues;
    std::vector<QVariant> baseValues;
    std::vector<QVariant> packageValues;
    listValues.reserve(size_t(kBenchLoaderFields.size()) * 110000);
    Bench::Stopwatch watch;
    const qint64 rows = benchReadAll(db,
                            QStringLiteral("SELECT ") + columns + QStringLiteral(" FROM ") + table
                                + QStringLiteral(" WHERE ") + dialect.quote(QStringLiteral("AssortmentId"))
                                + QStringLiteral("=? ORDER BY ") + dialect.quote(QStringLiteral("EAN"))
                                + QStringLiteral(", ") + dialect.quote(QStringLiteral("Id")),
                            {pool}, listValues, ok);
    benchReadAll(db,
                 QStringLiteral("SELECT ") + benchColumns(dialect, {"Id", "BaseArticleId"}) + QStringLiteral(" FROM ")
                     + table,
                 {}, baseValues, ok);
    benchReadAll(db,
                 QStringLiteral("SELECT ") + columns + QStringLiteral(" FROM ") + table + QStringLiteral(" WHERE ")
                     + dialect.quote(QStringLiteral("AssortmentId")) + QStringLiteral("=? AND ")
                     + dialect.quote(QStringLiteral("UMVERPACKUNGEAN")) + QStringLiteral(" <> ''"),
                 {pool}, packageValues, ok);
    side.add(watch);
    return rows;
}

qint64 benchCountRows(const QAbstractItemModel &model, const QModelIndex &parent = QModelIndex())
{
    qint64 count = 0;
    const int rows = model.rowCount(parent);
    for (int r = 0; r < rows; ++r) {
        ++count;
        const QModelIndex child = model.index(r, 0, parent);
        if (model.rowCount(child) > 0)
            count += benchCountRows(model, child);
    }
    return count;
}

// What the GUI thread did during one load: top-level inserts of the model
// (its portions) and paints of the view.
struct BenchLoadTurns
{
    int portions = 0;
    int paints = 0;
};

// The tree model with the main window's default filter proxy and a tree
// view, as BENCH_LIST_VIEW asks (0: the model alone; proxy: no view).
struct BenchListParts
{
    OV_ArticleListTreeModel model;
    OV_ArticleListTreeProxyModel proxy;
    OV_GrowingTreeView view;
    bool attach = true;

    BenchListParts()
    {
        model.setFieldList(kBenchViewFields);
        model.sort(0, Qt::AscendingOrder);
        const QString parts = qEnvironmentVariable("BENCH_LIST_VIEW");
        attach = parts != QLatin1String("0");
        const bool withView = attach && parts != QLatin1String("proxy");
        // The main window's default filter: every kind, active rows.
        if (attach)
            proxy.setSourceModel(&model);
        proxy.setShowActive(true);
        proxy.setShowBaseArticles(true);
        proxy.setShowPackagingArticles(true);
        proxy.setShowSpareParts(true);
        if (withView)
            view.setModel(&proxy);
        else if (attach)
            proxy.sort(0, Qt::AscendingOrder);
        view.setUniformRowHeights(true);
        view.setSortingEnabled(true);
        view.sortByColumn(0, Qt::AscendingOrder);
        view.resize(1400, 900);
        view.show();
        QCoreApplication::processEvents();
    }

    // Loads the pool until loadArticleFinished and the view's repaint; the
    // time to the first painted page into firstPageNs. False on a time-out.
    bool load(const QUuid &poolId, qint64 &firstPageNs, BenchLoadTurns *turns = nullptr)
    {
        bool ok = true;
        firstPageNs = -1;
        QElapsedTimer timer;
        QEventLoop loop;
        PaintCounter painted;
        view.viewport()->installEventFilter(&painted);
        int portions = 0;
        QObject::connect(&model, &QAbstractItemModel::rowsInserted, &loop, [&](const QModelIndex &parent) {
            if (!parent.isValid())
                ++portions;
            if (firstPageNs < 0) {
                // The page is shown once the view has painted it.
                view.viewport()->repaint();
                firstPageNs = timer.nsecsElapsed();
            }
        });
        QObject::connect(&model, &OV_ArticleListTreeModel::loadArticleFinished, &loop, [&] {
            if (!model.isLoading())
                loop.quit();
        });
        QTimer::singleShot(600000, &loop, [&] {
            ok = false;
            loop.quit();
        });
        timer.start();
        model.loadAssortment(poolId);
        loop.exec();
        // As the main window at the end of a load.
        view.layoutPendingRows();
        view.viewport()->repaint();
        view.viewport()->removeEventFilter(&painted);
        if (turns)
            *turns = {portions, painted.paints};
        return ok && model.rowCount() > 0 && (!attach || proxy.rowCount() == model.rowCount());
    }
};

// The keys of the search typed over a loaded list ("*4*" ... "*4006*").
QStringList benchSearchKeys()
{
    const QString typed = QStringLiteral("4006");
    QStringList keys;
    for (int i = 1; i <= typed.size(); ++i)
        keys << QLatin1Char('*') + typed.left(i) + QLatin1Char('*');
    return keys;
}

// The first search after each load: the time from the end of the load
// until the proxy's sort ranks were made (the event loop running, as until
// a user's first key; -1: not within 30 s, or a list too short to be ranked
// ahead), and each typed key's time with
// the view's repaint.
struct BenchFirstSearch
{
    QList<double> ranksReadyMs;
    QList<double> keyMs;
};

void benchFirstSearch(BenchListParts &parts, BenchFirstSearch &out)
{
    OV_ArticleListTreeProxyModel &proxy = parts.proxy;
    {
        // A list shorter than ranksAheadRows is not ranked ahead.
        const bool ahead = proxy.rowCount() >= OV_ArticleListTreeProxyModel::ranksAheadRows;
        QElapsedTimer waited;
        waited.start();
        while (ahead && !proxy.sortRanked() && waited.elapsed() < 30000)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
        out.ranksReadyMs.append(proxy.sortRanked() ? double(waited.nsecsElapsed()) / 1e6 : -1);
    }
    for (const QString &key : benchSearchKeys()) {
        const Bench::Stopwatch typed;
        proxy.setSearchText(key);
        parts.view.viewport()->repaint();
        out.keyMs.append(double(typed.wallNs()) / 1e6);
    }
    proxy.setSearchText(QString());
}

// One list load of the pool on new parts, timed into side; the parts are
// made and freed (and the freeing threads waited for) outside the timer.
// With firstSearch, the first search follows the load (outside the timer).
bool benchListPass(const QUuid &poolId, int n, Bench::Side &side, QList<qint64> &firstPages,
                   QList<BenchLoadTurns> *turns = nullptr, BenchFirstSearch *firstSearch = nullptr)
{
    auto parts = std::make_unique<BenchListParts>();
    qint64 firstPage = -1;
    BenchLoadTurns counted;
    Bench::Stopwatch watch;
    const bool ok = parts->load(poolId, firstPage, &counted);
    side.add(watch);
    firstPages.append(firstPage);
    if (turns)
        turns->append(counted);
    if (ok && firstSearch && parts->attach)
        benchFirstSearch(*parts, *firstSearch);
    const bool complete = ok && parts->model.rowCount() == n;
    parts.reset();
    QThreadPool::globalInstance()->waitForDone();
    return complete;
}

bool benchBackend(const QString &label, const OV_ConnectionText &text, int n)
{
    ORV_Db_Controller controller;
    if (!benchOpenDatabase(controller, label, text))
        return false;
    Orvelo_DB_Connection &connection = controller.connection();
    const QUuid poolId = benchPlainPool(controller, label, n);
    if (poolId.isNull())
        return false;

    bool ok = true;
    OV_ArticleListItemCache cache;
    cache.setConnection(connection);
    cache.setPoolAssortmentId(poolId);
    cache.setFieldList(kBenchLoaderFields);
    cache.loader();
    OV_ArticleListItem::m_pArticleCache = &cache;

    // A first read of each side warms the server's caches and the loader's
    // lookups (spare parts) for every pass.
    Bench::Side raw;
    Bench::Side list;
    QList<qint64> firstPages;
    QList<BenchLoadTurns> turns;
    BenchFirstSearch firstSearch;
    const qint64 rawRows = benchRawLoad(connection, poolId, raw, &ok);
    if (!ok || rawRows != n || !benchListPass(poolId, n, list, firstPages)) {
        std::fprintf(stderr, "%s: warm-up read %lld raw rows of %d, or the list load failed\n", qPrintable(label),
                     rawRows, n);
        OV_ArticleListItem::m_pArticleCache = nullptr;
        return false;
    }
    raw = Bench::Side();
    list = Bench::Side();
    firstPages.clear();
    raw.rowsPerPass = n;
    list.rowsPerPass = n;
    for (int pass = 0; pass < Bench::passes() && ok; ++pass) {
        ok = Bench::alternate(
            pass, [&] { return benchListPass(poolId, n, list, firstPages, &turns, &firstSearch); },
            [&] { return benchRawLoad(connection, poolId, raw, &ok) == n && ok; });
    }
    if (!ok) {
        std::fprintf(stderr, "%s: a load pass failed\n", qPrintable(label));
        OV_ArticleListItem::m_pArticleCache = nullptr;
        return false;
    }
    QList<double> firstPageMs;
    for (const qint64 ns : std::as_const(firstPages))
        firstPageMs.append(double(ns) / 1e6);
    const Bench::Spread firstPage = Bench::spreadOf(firstPageMs);

    bool listOk = true;
    Bench::MemorySide loadMemory;
    // The loaded view's repaint and relayout, in ms; none without a view.
    std::optional<std::pair<Bench::Spread, Bench::Spread>> viewTurn;
    qint64 topRows = 0;
    qint64 allRows = 0;
    // Per round: each key's time; the typed keys and the clearing one.
    QList<QList<double>> roundKeyMs;
    std::vector<int> shownPerKey;
    Bench::Side typedKeys;
    Bench::Side clearing;
    Bench::Side sorting;
    {
        // One more load, for the peak memory and the search.
        BenchListParts listParts;
        OV_ArticleListTreeModel &model = listParts.model;
        OV_ArticleListTreeProxyModel &proxy = listParts.proxy;
        QTreeView &view = listParts.view;
        const bool attach = listParts.attach;
        // The passes before freed their heap: given back first, the load's
        // growth is its own and not hidden in reused free blocks.
        Bench::releaseFreedHeap();
        Bench::PeakSampler sampler;
        qint64 unusedFirstPage = -1;
        listOk = listParts.load(poolId, unusedFirstPage);
        sampler.stop();
        loadMemory.add(sampler);
        topRows = model.rowCount();
        allRows = benchCountRows(model);
        // What each turn of a load costs the view at the end: a repaint and
        // a relayout of every row (the view does both after each portion).
        if (view.model()) {
            QList<double> paintMs;
            QList<double> layoutMs;
            for (int i = 0; i < 5; ++i) {
                const Bench::Stopwatch paint;
                view.viewport()->repaint();
                paintMs.append(double(paint.wallNs()) / 1e6);
                const Bench::Stopwatch layout;
                view.doItemsLayout();
                layoutMs.append(double(layout.wallNs()) / 1e6);
            }
            viewTurn = {Bench::spreadOf(paintMs), Bench::spreadOf(layoutMs)};
        }
        if (attach && proxy.rowCount() != topRows)
            listOk = false;

        // The value types of a row tell the back ends apart.
        if (topRows > 0) {
            const auto *first = static_cast<const OV_ArticleListItem *>(model.index(0, 0).internalPointer());
            QStringList types;
            for (const int fieldId : model.valuesForKey(OV_ArticleListTreeModel::articleDataDefNo()))
                types << QStringLiteral("%1=%2").arg(fieldId).arg(QString::fromLatin1(first->value(fieldId).typeName()));
            std::printf("%s row value types: %s\n", qPrintable(label), qPrintable(types.join(QLatin1Char(' '))));
        }

        // A search typed key by key, then cleared, in BENCH_SEARCH_ROUNDS
        // rounds (at least Bench::passes()); the first round reads the
        // searched texts.
        QStringList steps = benchSearchKeys();
        steps << QString();
        const int rounds = qMax(Bench::passes(), qEnvironmentVariableIntValue("BENCH_SEARCH_ROUNDS"));
        typedKeys.rowsPerPass = topRows;
        clearing.rowsPerPass = topRows;
        for (int round = 0; round < rounds; ++round) {
            QList<double> keyMs;
            for (const QString &step : std::as_const(steps)) {
                const Bench::Stopwatch key;
                proxy.setSearchText(step);
                view.viewport()->repaint();
                (step.isEmpty() ? clearing : typedKeys).add(key);
                keyMs.append(double(key.wallNs()) / 1e6);
                if (round == 0)
                    shownPerKey.push_back(proxy.rowCount());
            }
            roundKeyMs.append(keyMs);
        }
        if (attach && proxy.rowCount() != topRows)
            listOk = false;

        // A click on another column's header and back, with the repaint,
        // in as many rounds.
        sorting.rowsPerPass = topRows;
        for (int round = 0; round < rounds; ++round) {
            for (const int column : {2, 0}) {
                const Bench::Stopwatch sort;
                view.sortByColumn(column, Qt::AscendingOrder);
                view.viewport()->repaint();
                sorting.add(sort);
            }
        }
    }
    OV_ArticleListItem::m_pArticleCache = nullptr;
    if (!listOk || topRows != n) {
        std::fprintf(stderr, "%s: list load incomplete: %lld of %d top-level rows\n", qPrintable(label), topRows, n);
        return false;
    }
    Bench::printSide(label + QStringLiteral(" raw"), "rows", raw);
    Bench::printSide(label + QStringLiteral(" list"), "rows", list);
    std::printf("%s list: %lld rows in the tree, %lld at the top\n", qPrintable(label), allRows, topRows);
    std::printf("%s first page: median %.1f ms (%.1f-%.1f)\n", qPrintable(label), firstPage.median, firstPage.min,
                firstPage.max);
    Bench::printRatio(label + QStringLiteral(" list load"), list, raw);
    QList<double> portions;
    QList<double> paints;
    for (const BenchLoadTurns &turn : std::as_const(turns)) {
        portions.append(turn.portions);
        paints.append(turn.paints);
    }
    const Bench::Spread portionSpread = Bench::spreadOf(portions);
    const Bench::Spread paintSpread = Bench::spreadOf(paints);
    std::printf("%s list load turns: median %.0f portions (%.0f-%.0f), %.0f view paints (%.0f-%.0f) per load\n",
                qPrintable(label), portionSpread.median, portionSpread.min, portionSpread.max, paintSpread.median,
                paintSpread.min, paintSpread.max);
    if (viewTurn)
        std::printf("%s loaded view: repaint median %.1f ms (%.1f-%.1f), relayout median %.1f ms (%.1f-%.1f)\n",
                    qPrintable(label), viewTurn->first.median, viewTurn->first.min, viewTurn->first.max,
                    viewTurn->second.median, viewTurn->second.min, viewTurn->second.max);
    for (qsizetype round = 0; round < roundKeyMs.size(); ++round) {
        std::printf("%s search keys, round %lld:", qPrintable(label), static_cast<long long>(round + 1));
        for (const double ms : roundKeyMs.at(round))
            std::printf(" %.1f", ms);
        std::printf(" ms (the last clears)\n");
    }
    if (!firstSearch.keyMs.isEmpty()) {
        const Bench::Spread ready = Bench::spreadOf(firstSearch.ranksReadyMs);
        const Bench::Spread key = Bench::spreadOf(firstSearch.keyMs);
        std::printf("%s first search after a load: per key median %.1f ms (%.1f-%.1f) over %lld passes of %lld keys; "
                    "sort ranks made %.1f ms (%.1f-%.1f) after the load\n",
                    qPrintable(label), key.median, key.min, key.max,
                    static_cast<long long>(firstSearch.ranksReadyMs.size()),
                    static_cast<long long>(benchSearchKeys().size()), ready.median, ready.min, ready.max);
    }
    std::printf("%s rows shown per key:", qPrintable(label));
    for (const int shown : shownPerKey)
        std::printf(" %d", shown);
    std::printf("\n");
    Bench::printSide(label + QStringLiteral(" search typed key"), "rows", typedKeys);
    Bench::printSide(label + QStringLiteral(" search clear"), "rows", clearing);
    Bench::printSide(label + QStringLiteral(" sort by a header"), "rows", sorting);
    // The median of the five keys of each round, over the rounds.
    QList<double> medians;
    for (const QList<double> &keyMs : std::as_const(roundKeyMs))
        medians.append(Bench::spreadOf(keyMs).median);
    const Bench::Spread keystroke = Bench::spreadOf(medians);
    std::printf("%s search keystroke: median of %lld keys %.1f ms (%.1f-%.1f over %lld rounds)\n", qPrintable(label),
                static_cast<long long>(roundKeyMs.value(0).size()), keystroke.median, keystroke.min, keystroke.max,
                static_cast<long long>(medians.size()));
    Bench::printMemory(label + QStringLiteral(" load"), n, loadMemory);
    const double anonymous = loadMemory.anonymousMiB.value(0, -1);
    if (anonymous >= 0)
        std::printf("%s peak memory: %.1f MiB anonymous per 100,000 rows\n", qPrintable(label),
                    anonymous * 100000.0 / double(n));
    else
        std::printf("%s peak memory: not measurable here\n", qPrintable(label));
    controller.closeConnection();
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    Itemvault::initialize();
    // As the program: its style sheet and animation filter.
    applyDesktopLook(app);
    const int n = benchRowCount(app.arguments(), 100000);
    const QString model = ArticleGenerator::loadModel();
    if (!model.isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(model));
        return 1;
    }
    const bool ok = benchOnEachBackend(QStringLiteral("bench_list"), [&](const QString &label, const OV_ConnectionText &text) {
        return benchBackend(label, text, n);
    });
    return ok ? 0 : 1;
}
