// Responsiveness of the main window's article list: the real MainWindow
// (offscreen) on N generated pool articles, on SQLite and, when
// IV_MARIADB_HOST is set, on MariaDB. A 2 ms event-loop heartbeat records
// the gaps between its ticks while:
// - connect: from Connect (the window's construction) until the whole list
//   is shown (the process first sets up what the program sets up before its
//   login dialog's Connect: style sheet, login dialog, splash picture); printed also when the start-up asked for the list, when its
//   first rows were in the model, when the connection's start-up steps were
//   done and the window shown (as the program, the window is shown then);
//   the first page is the first paint of the list with rows;
// - sort: a click on the header of another column;
// - search: a search word entered (Return) and cleared again;
// - switch: another assortment chosen, until its list is loaded;
// - refresh: F5 until the list is loaded again.
// Per step it prints the time, the longest gap, the count of gaps over 30 ms, the
// ticks and the main thread's CPU time (its own work, waits for other
// threads not counted), and the most CPU the main thread used within one
// gap (its longest run of work without a turn of the event loop; on a busy
// machine a gap also holds the time the thread waited for a core); the
// load through Connect is compared with the F5 load.
// BENCH_GAPS=1 prints each gap of 25 ms or more with its CPU time and the
// main thread's events of 5 ms or more in it (receiver class(object
// name)/event type:time/CPU time).
// BENCH_MARKS=1 prints "mark <step> <CLOCK_MONOTONIC s>" when a step starts
// and ends, to cut a profile taken with `perf record -k CLOCK_MONOTONIC`.
// BENCH_SHOT=<folder> grabs the list's viewport after each step as the
// view paints it and as QStyledItemDelegate paints it (into the folder),
// and prints whether both are the same pixels.
//
//   bench_listload [N]   N from the argument, else BENCH_N, else 100000

#include "ArticleGenerator.h"
#include "BenchSupport.h"

#include "app/MainApp.h"
#include "app/MainController.h"
#include "app/mainwindow/MainWindow.h"
#include "articlelist/OV_ArticleListTreeModel.h"
#include "articlelist/OV_ArticleListTreeProxyModel.h"
#include "db/ORV_Db_Controller.h"
#include "gui/dialogs/formDatabaseSettings.h"
#include "gui/widgets/OV_GrowingTreeView.h"
#include "startup/Initialize.h"

#include <QAction>
#include <QApplication>
#include <QPixmap>
#include <QComboBox>
#include <QElapsedTimer>
#include <QEvent>
#include <QEventLoop>
#include <QHeaderView>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QProcess>
#include <QThread>
#include <QTimer>
#include <QStyledItemDelegate>
#include <QTreeView>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <functional>
#include <memory>
#include <vector>

namespace {

// BENCH_GAPS: the events of the event loop that took 5 ms or more, noted
// for the heartbeat's next gap.
QString *g_listLoadSlowEvents = nullptr;

// The receiver's class, with its object name when it has one.
QString listLoadReceiverName(const QObject *receiver)
{
    const QString className = QString::fromLatin1(receiver->metaObject()->className());
    const QString name = receiver->objectName();
    const QString own = name.isEmpty() ? className : QStringLiteral("%1(%2)").arg(className, name);
    // An unnamed timer is told apart by its owner.
    if (name.isEmpty() && receiver->parent() && qobject_cast<const QTimer *>(receiver))
        return QStringLiteral("%1<%2").arg(own, listLoadReceiverName(receiver->parent()));
    return own;
}

// CPU time the calling thread used.
double listLoadThreadCpuMs()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

class ListLoadApplication : public QApplication
{
public:
    using QApplication::QApplication;
    bool notify(QObject *receiver, QEvent *event) override
    {
        // The main thread's events only; nested ones count in theirs.
        if (!g_listLoadSlowEvents || m_depth > 0 || QThread::currentThread() != thread())
            return QApplication::notify(receiver, event);
        ++m_depth;
        QElapsedTimer timer;
        timer.start();
        const double cpuStart = listLoadThreadCpuMs();
        const int type = event->type();
        const bool result = QApplication::notify(receiver, event);
        const double ms = double(timer.nsecsElapsed()) / 1e6;
        const double cpuMs = listLoadThreadCpuMs() - cpuStart;
        --m_depth;
        if (ms >= 5)
            *g_listLoadSlowEvents += QStringLiteral("%1/%2:%3ms/cpu %4ms ")
                                         .arg(listLoadReceiverName(receiver))
                                         .arg(type)
                                         .arg(ms, 0, 'f', 1)
                                         .arg(cpuMs, 0, 'f', 1);
        return result;
    }

private:
    int m_depth = 0;
};

void listLoadMark(const char *name, const char *edge)
{
    static const bool marks = qEnvironmentVariableIntValue("BENCH_MARKS") > 0;
    if (!marks)
        return;
    timespec now {};
    clock_gettime(CLOCK_MONOTONIC, &now);
    std::printf("mark %s-%s %lld.%09ld\n", name, edge, qlonglong(now.tv_sec), now.tv_nsec);
}

// Ticks of a 2 ms timer; a gap between two ticks is the time the event loop
// could not run it.
class ListLoadHeartbeat
{
public:
    ListLoadHeartbeat()
    {
        m_timer.setTimerType(Qt::PreciseTimer);
        m_timer.setInterval(2);
        QObject::connect(&m_timer, &QTimer::timeout, [this] { tick(); });
    }
    void start()
    {
        listLoadMark("step", "start");
        m_gaps.clear();
        m_ends.clear();
        m_cpus.clear();
        m_clock.start();
        m_cpuStart = threadCpuMs();
        m_lastCpu = m_cpuStart;
        m_last = 0;
        m_timer.start();
    }
    // CPU time this (the main) thread used since start: its own work,
    // less dependent on what else the machine runs than the gaps are.
    double cpuMsSinceStart() const { return threadCpuMs() - m_cpuStart; }
    // The time since start; the gap up to now is counted too.
    double stop()
    {
        tick();
        m_timer.stop();
        return msSinceStart();
    }
    double msSinceStart() const { return double(m_clock.nsecsElapsed()) / 1e6; }
    static double threadCpuMs() { return listLoadThreadCpuMs(); }
    // The gaps that began at fromMs or later.
    std::vector<double> gapsAfter(double fromMs) const
    {
        std::vector<double> gaps;
        for (size_t i = 0; i < m_gaps.size(); ++i) {
            if (m_ends[i] - m_gaps[i] >= fromMs)
                gaps.push_back(m_gaps[i]);
        }
        return gaps;
    }
    double longest(double fromMs = -1) const
    {
        const std::vector<double> gaps = gapsAfter(fromMs);
        return gaps.empty() ? 0 : *std::max_element(gaps.begin(), gaps.end());
    }
    // How many gaps that began at fromMs or later were longer than ms.
    size_t gapsOver(double ms, double fromMs = -1) const
    {
        const std::vector<double> gaps = gapsAfter(fromMs);
        return size_t(std::count_if(gaps.begin(), gaps.end(), [ms](double gap) { return gap > ms; }));
    }
    size_t ticks() const { return m_gaps.size(); }
    // The most CPU time the main thread used within one gap.
    double longestCpu() const { return m_cpus.empty() ? 0 : *std::max_element(m_cpus.begin(), m_cpus.end()); }

private:
    void tick()
    {
        const qint64 now = m_clock.nsecsElapsed();
        const double gap = double(now - m_last) / 1e6;
        const double cpu = threadCpuMs();
        m_gaps.push_back(gap);
        m_ends.push_back(double(now) / 1e6);
        m_cpus.push_back(cpu - m_lastCpu);
        m_last = now;
        m_lastCpu = cpu;
        if (g_listLoadSlowEvents) {
            if (gap >= 25)
                std::printf("  gap %6.1f ms (cpu %6.1f ms) at %8.1f: %s\n", gap, m_cpus.back(), double(now) / 1e6,
                            qPrintable(*g_listLoadSlowEvents));
            g_listLoadSlowEvents->clear();
        }
    }
    QTimer m_timer;
    QElapsedTimer m_clock;
    double m_cpuStart = 0;
    qint64 m_last = 0;
    double m_lastCpu = 0;
    std::vector<double> m_gaps;
    std::vector<double> m_ends;
    std::vector<double> m_cpus;
};

// Notes the first paint of the list's viewport while the list shows rows.
class ListLoadFirstPaint : public QObject
{
public:
    ListLoadFirstPaint(QTreeView *view, const ListLoadHeartbeat &clock)
        : m_view(view), m_clock(clock)
    {
        view->viewport()->installEventFilter(this);
    }
    double ms = -1;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        // A first paint the view defers draws no rows.
        const auto *growing = dynamic_cast<const OV_GrowingTreeView *>(m_view);
        if (ms < 0 && event->type() == QEvent::Paint && m_view->model() && m_view->model()->rowCount() > 0
            && !(growing && growing->defersFirstPaint()))
            ms = m_clock.msSinceStart();
        return false;
    }

private:
    QTreeView *m_view;
    const ListLoadHeartbeat &m_clock;
};

struct ListLoadStep
{
    double ms = 0;
    double longest = 0;
    size_t over30 = 0;
    size_t ticks = 0;
    double mainCpuMs = 0;
    double longestCpu = 0;
};

// Runs the event loop until done() holds (checked every 2 ms) or 600 s
// passed; false on the time-out.
bool listLoadWaitFor(const std::function<bool()> &done)
{
    QEventLoop loop;
    QTimer poll;
    bool ok = true;
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (done())
            loop.quit();
    });
    const int timeoutS = qEnvironmentVariableIntValue("BENCH_TIMEOUT_S");
    QTimer::singleShot(timeoutS > 0 ? timeoutS * 1000 : 600000, &loop, [&] {
        ok = false;
        loop.quit();
    });
    poll.start(2);
    loop.exec();
    return ok;
}

// Lets queued work run for ms (the heartbeat keeps ticking).
void listLoadSettle(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

ListLoadStep listLoadFinish(ListLoadHeartbeat &beat)
{
    ListLoadStep step;
    step.ms = beat.stop();
    step.mainCpuMs = beat.cpuMsSinceStart();
    step.longest = beat.longest();
    step.over30 = beat.gapsOver(30);
    step.ticks = beat.ticks();
    step.longestCpu = beat.longestCpu();
    return step;
}

void listLoadPrint(const QString &label, const char *name, const ListLoadStep &step)
{
    listLoadMark(name, "end");
    std::printf("%s %-8s %9.1f ms  longest gap %7.1f ms  gaps over 30 ms %zu  (%zu ticks)  main thread CPU %7.1f ms"
                "  most CPU in one gap %6.1f ms\n",
                qPrintable(label), name, step.ms, step.longest, step.over30, step.ticks, step.mainCpuMs,
                step.longestCpu);
}

// The whole list is in and shown: no load running and the count settled.
bool listLoadDone(int expectedTop)
{
    MainController *controller = MainController::instance();
    return !controller->articleListModel().isLoading()
           && (expectedTop < 0 || controller->articleListModel().rowCount() == expectedTop);
}

// One step that starts a load (F5, a switch): runs the action from the
// event loop and waits for the load's end.
ListLoadStep listLoadMeasureLoad(ListLoadHeartbeat &beat, MainWindow &window, int expectedTop,
                                 const std::function<void()> &action, bool *ok)
{
    OV_ArticleListTreeModel &model = MainController::instance()->articleListModel();
    bool finished = false;
    const QMetaObject::Connection end = QObject::connect(&model, &OV_ArticleListTreeModel::loadArticleFinished,
                                                         [&] { finished = !model.isLoading(); });
    beat.start();
    QTimer::singleShot(0, action);
    if (!listLoadWaitFor([&] { return finished && listLoadDone(expectedTop); })) {
        std::fprintf(stderr, "load not done: finished %d, loading %d, %d rows of %d\n", int(finished),
                     int(model.isLoading()), model.rowCount(), expectedTop);
        *ok = false;
    }
    window.findChild<QTreeView *>(QStringLiteral("tvArticles"))->viewport()->repaint();
    QObject::disconnect(end);
    return listLoadFinish(beat);
}

// One step that runs in the GUI thread (sort, search): the action from the
// event loop, until a sort or a search it asked for is applied and painted,
// then 100 ms for what it queued.
ListLoadStep listLoadMeasureAction(ListLoadHeartbeat &beat, QTreeView *view, const std::function<void()> &action)
{
    beat.start();
    bool ran = false;
    QTimer::singleShot(0, [&] {
        action();
        view->viewport()->repaint();
        ran = true;
    });
    const auto *proxy = qobject_cast<const OV_ArticleListTreeProxyModel *>(view->model());
    listLoadWaitFor([&] { return ran && (!proxy || (!proxy->sortPending() && !proxy->searchPending())); });
    view->viewport()->repaint();
    listLoadSettle(100);
    return listLoadFinish(beat);
}

// BENCH_SHOT: the viewport painted by the view's own delegate and by
// QStyledItemDelegate (the other columns' delegates kept), compared.
void listLoadShot(QTreeView *view, const QString &label, const char *step)
{
    const QString folder = qEnvironmentVariable("BENCH_SHOT");
    if (folder.isEmpty())
        return;
    const QImage own = view->viewport()->grab().toImage();
    QAbstractItemDelegate *kept = view->itemDelegate();
    QStyledItemDelegate styled;
    view->setItemDelegate(&styled);
    const QImage plain = view->viewport()->grab().toImage();
    view->setItemDelegate(kept);
    const QString name = folder + QStringLiteral("/%1-%2").arg(label, QLatin1String(step));
    own.save(name + QStringLiteral("-view.png"));
    plain.save(name + QStringLiteral("-styled.png"));
    qint64 differing = own.size() == plain.size() ? 0 : -1;
    for (int y = 0; differing >= 0 && y < own.height(); ++y) {
        for (int x = 0; x < own.width(); ++x)
            differing += own.pixel(x, y) != plain.pixel(x, y);
    }
    std::printf("%s %s shot: %s\n", qPrintable(label), step,
                differing == 0 ? "same pixels" : qPrintable(QStringLiteral("%1 pixels differ").arg(differing)));
}

void listLoadPressReturn(QLineEdit *edit)
{
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QCoreApplication::sendEvent(edit, &press);
}

// A first window makes the schema and the client, and the pool is written
// for them; false after saying why.
bool listLoadSeed(const QString &label, const OV_ConnectionText &text, int n)
{
    auto setup = std::make_unique<MainWindow>(text.toString());
    MainController *controller = MainController::instance();
    if (controller->connectionPending())
        listLoadWaitFor([controller] { return !controller->connectionPending(); });
    if (!controller->isConnected()) {
        std::fprintf(stderr, "%s: not connected\n", qPrintable(label));
        return false;
    }
    ArticleGenerator::Profile profile;
    profile.poolArticles = n;
    profile.details = false;
    profile.clientId = controller->clientId();
    profile.poolAssortmentId = controller->poolAssortmentId();
    QElapsedTimer seed;
    seed.start();
    const ArticleGenerator::Dataset data = ArticleGenerator::generate(profile);
    Orvelo_DB_Connection connection = ORV_Db_Controller::instance()->connection();
    const QString error = ArticleGenerator::write(connection, data);
    if (!error.isEmpty()) {
        std::fprintf(stderr, "%s: seeding: %s\n", qPrintable(label), qPrintable(error));
        return false;
    }
    std::printf("%s: %d pool articles seeded in %lld ms\n", qPrintable(label), n, seed.elapsed());
    setup->close();
    setup.reset();
    QCoreApplication::processEvents();
    return true;
}

// The steps in a process of their own: the first load after Connect is the
// first of the process, as in the program.
bool listLoadSteps(const QString &label, const QString &connectionText, int n)
{
    const OV_ConnectionText text = OV_ConnectionText::parse(connectionText);
    const int poolTop = n;

    bool ok = true;
    ListLoadHeartbeat beat;
    // When the start-up asked for the list and when its first rows were in
    // the model (before the window is shown, as in the program, which
    // shows it once the connection's start-up steps are done).
    double listAsked = -1;
    double firstRows = -1;
    beat.start();
    OV_ArticleListTreeModel &listModel = MainController::instance()->articleListModel();
    const QMetaObject::Connection asked = QObject::connect(&listModel, &OV_ArticleListTreeModel::loadArticleStarted, [&] {
        if (listAsked < 0)
            listAsked = beat.msSinceStart();
    });
    const QMetaObject::Connection rows = QObject::connect(&listModel, &QAbstractItemModel::rowsInserted, [&] {
        if (firstRows < 0)
            firstRows = beat.msSinceStart();
    });
    auto window = std::make_unique<MainWindow>(text.toString());
    MainController *controller = MainController::instance();
    auto *view = window->findChild<QTreeView *>(QStringLiteral("tvArticles"));
    ListLoadFirstPaint firstPaint(view, beat);
    const double constructed = beat.msSinceStart();
    const double constructedCpu = beat.cpuMsSinceStart();
    if (controller->connectionPending())
        listLoadWaitFor([controller] { return !controller->connectionPending(); });
    const double connected = beat.msSinceStart();
    window->resize(1400, 900);
    window->show();
    const double shown = beat.msSinceStart();
    // The status line while the list comes in: the first text and the
    // number of different texts.
    QStringList statusTexts;
    QTimer statusProbe;
    const auto *statusLabel = window->findChild<QLabel *>(QStringLiteral("lbStatus"));
    QObject::connect(&statusProbe, &QTimer::timeout, [&] {
        const QString status = statusLabel ? statusLabel->text() : QString();
        if (!status.isEmpty() && (statusTexts.isEmpty() || statusTexts.last() != status))
            statusTexts << status;
    });
    statusProbe.start(5);
    ok = listLoadWaitFor([&] { return listLoadDone(poolTop); }) && ok;
    view->viewport()->repaint();
    statusProbe.stop();
    const ListLoadStep connect = listLoadFinish(beat);
    QObject::disconnect(asked);
    QObject::disconnect(rows);
    std::printf("%s connect (from the window's construction): window built %.1f ms (main thread CPU %.1f ms), "
                "list asked for %.1f ms, first rows in the model %.1f ms, start-up steps done %.1f ms, shown %.1f ms, "
                "first page %.1f ms, list complete %.1f ms\n",
                qPrintable(label), constructed, constructedCpu, listAsked, firstRows, connected, shown, firstPaint.ms,
                connect.ms);
    listLoadPrint(label, "connect", connect);
    listLoadShot(view, label, "connect");
    std::printf("%s connect after the window was shown: longest gap %.1f ms, gaps over 30 ms %zu\n", qPrintable(label),
                beat.longest(shown), beat.gapsOver(30, shown));
    std::printf("%s status during the load: %lld texts, first \"%s\", last \"%s\"\n", qPrintable(label),
                qlonglong(statusTexts.size()), qPrintable(statusTexts.value(0)), qPrintable(statusTexts.value(statusTexts.size() - 1)));

    // Sort by the third column, then back by the first.
    const ListLoadStep sort = listLoadMeasureAction(beat, view, [view] { view->sortByColumn(2, Qt::AscendingOrder); });
    listLoadPrint(label, "sort", sort);
    listLoadShot(view, label, "sort");
    listLoadMeasureAction(beat, view, [view] { view->sortByColumn(0, Qt::AscendingOrder); });

    auto *search = window->findChild<QLineEdit *>(QStringLiteral("edSearch"));
    const ListLoadStep searched = listLoadMeasureAction(beat, view, [search] {
        search->setText(QStringLiteral("4006"));
        listLoadPressReturn(search);
    });
    listLoadPrint(label, "search", searched);
    listLoadShot(view, label, "search");
    const ListLoadStep cleared = listLoadMeasureAction(beat, view, [search] { search->clear(); });
    listLoadPrint(label, "clear", cleared);

    // The F5 load of the pool (its cached tree is dropped by the refresh).
    QAction *refresh = window->findChild<QAction *>(QStringLiteral("actionRefresh"));
    const ListLoadStep refreshed = listLoadMeasureLoad(beat, *window, poolTop, [refresh] { refresh->trigger(); }, &ok);
    listLoadPrint(label, "refresh", refreshed);

    // The second assortment, then back to the pool (from the tree cache).
    auto *assortments = window->findChild<QComboBox *>(QStringLiteral("cbAssortments"));
    const int pool = assortments->currentIndex();
    const int other = pool == 0 ? 1 : 0;
    const ListLoadStep switched = listLoadMeasureLoad(beat, *window, -1,
                                                      [assortments, other] { assortments->setCurrentIndex(other); }, &ok);
    listLoadPrint(label, "switch", switched);
    std::printf("%s switch: %d rows in the list\n", qPrintable(label), controller->articleListModel().rowCount());
    const ListLoadStep back = listLoadMeasureLoad(beat, *window, poolTop,
                                                  [assortments, pool] { assortments->setCurrentIndex(pool); }, &ok);
    listLoadPrint(label, "back", back);
    listLoadShot(view, label, "back");

    const double connectLoad = connect.ms - shown;
    std::printf("%s load after Connect %.1f ms vs F5 %.1f ms: %.2fx\n", qPrintable(label), connectLoad, refreshed.ms,
                refreshed.ms > 0 ? connectLoad / refreshed.ms : 0.0);
    window->close();
    window.reset();
    QCoreApplication::processEvents();
    if (!ok)
        std::fprintf(stderr, "%s: a load did not complete: %d of %d rows\n", qPrintable(label),
                     controller->articleListModel().rowCount(), poolTop);
    return ok;
}

// Seeds the database, then runs the steps in a child process with a home
// of its own.
bool listLoadBackend(const QString &label, const OV_ConnectionText &text, int n)
{
    if (!listLoadSeed(label, text, n))
        return false;
    QTemporaryDir home;
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("HOME"), home.path());
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home.path() + QStringLiteral("/.config"));
    environment.insert(QStringLiteral("XDG_DATA_HOME"), home.path() + QStringLiteral("/.local/share"));
    environment.insert(QStringLiteral("XDG_CACHE_HOME"), home.path() + QStringLiteral("/.cache"));
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::ForwardedChannels);
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--steps"), label, text.toString(), QString::number(n)});
    if (!child.waitForFinished(-1) || child.exitStatus() != QProcess::NormalExit || child.exitCode() != 0) {
        std::fprintf(stderr, "%s: the steps failed\n", qPrintable(label));
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The seeding window's settings and logs stay in a home of its own.
    QTemporaryDir home;
    const bool steps = argc == 5 && qstrcmp(argv[1], "--steps") == 0;
    if (!steps) {
        qputenv("HOME", QFile::encodeName(home.path()));
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.path() + QStringLiteral("/.config")));
        qputenv("XDG_DATA_HOME", QFile::encodeName(home.path() + QStringLiteral("/.local/share")));
        qputenv("XDG_CACHE_HOME", QFile::encodeName(home.path() + QStringLiteral("/.cache")));
    }
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    ListLoadApplication app(argc, argv);
    QString slowEvents;
    if (qEnvironmentVariableIntValue("BENCH_GAPS") > 0)
        g_listLoadSlowEvents = &slowEvents;
    if (steps) {
        // As the program before Connect: the application set up, the login
        // dialog built and the splash picture read.
        prepareDesktopApplication(app);
        formDatabaseSettings loginDialog;
        const QPixmap splash = desktopSplashPixmap();
        return listLoadSteps(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]), atoi(argv[4])) ? 0 : 1;
    }
    QCoreApplication::setOrganizationName(QStringLiteral("ORVNetwork"));
    QCoreApplication::setApplicationName(QStringLiteral("Itemvault"));
    Itemvault::initialize();
    const int n = benchRowCount(app.arguments(), 100000);
    const QString model = ArticleGenerator::loadModel();
    if (!model.isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(model));
        return 1;
    }
    const bool ok = benchOnEachBackend(QStringLiteral("bench_listload"),
                                       [n](const QString &label, const OV_ConnectionText &text) {
                                           return listLoadBackend(label, text, n);
                                       });
    return ok ? 0 : 1;
}
