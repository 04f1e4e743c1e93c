// The two publishing steps as the publishing dialog runs them: background
// jobs on the process-wide publisher's settings. A publish writes the
// product file, one publishing action with its history rows, the channel
// stamp, the reference number and the upload cookie; a failure on the way
// leaves none of them. The actions model shows the stored actions.

#include "ExportFixture.h"
#include "TestMain.h"

#include "core/datadef/OV_DataObjectManager.h"
#include "core/items/OV_UuidValue.h"
#include "core/items/Orvelo_Artikel.h"
#include "core/shell/OV_Logger.h"
#include "core/shell/OV_PathSettings.h"
#include "export/OV_AssortmentPublisher.h"
#include "publishing/OV_AssortmentPublisher_Async.h"
#include "publishing/OV_PublishActionsModel.h"
#include "xml/Orveloxml_StreamReader.h"
#include "xml/Xsd_Info.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <QThreadPool>
#include <QXmlStreamReader>

#include <memory>

namespace {

// Gathers what one background step reported. The starting values make a silent step visible: ok is
// false, both counters are 0, and maximum and lastValue are -1, so a progress report of 0 can be
// told from no report at all.
struct StepResult
{
    // Counts prepFinished and publishFinished together, because runStep connects both to one
    // lambda. A value of 1 therefore means that the step announced its result once and by one of
    // the two signals.
    int finishedCount = 0;
    bool ok = false;
    QString text;
    QStringList errors;
    // Ends the wait in runStep. It stays 0 when the step never reports done, so comparing it with
    // 1 catches a hanging job as well as a job that ends twice.
    int doneCount = 0;
    int maximum = -1;
    int lastValue = -1;
};

using ItemTable = Orvelo_DB_Object<OrveloItem>;

} // namespace

// Test class in which a run is always the same sequence: prepareOptions, changes to settings(),
// runStep(Prepare), runStep(Publish). Prepare leaves its results in the process-wide settings and
// Publish continues from there, so the order matters and nothing may reset the settings in
// between. The database is set up once; its contents are seeded again before each test function
// and each data row.
class TestPublishSteps : public QObject
{
    Q_OBJECT

    ExportDb m_db;
    // Keeps the text of a failed setup. init() checks it again, so a test does not start on a
    // database that was never set up and the cause is reported instead of a follow-up error.
    QString m_problem;
    // The internal logs go below this home.
    QTemporaryDir m_home;
    // HOME as it was before initTestCase replaced it; cleanupTestCase puts it back.
    QByteArray m_oldHome;

    // Returns a reference to the singleton's settings, not a copy. What a test sets here is what
    // the next job works with, and what Prepare stores, such as articleCount, is read back through
    // the same reference. Tests use it between steps, not while a job runs.
    OV_PublishSettings &settings() { return OV_AssortmentPublisher::instance()->settings(); }

    // Builds a condition with one placeholder; the value has to be bound or passed separately. The
    // leading blank lets the text be appended directly to "... FROM table".
    QString where(const QString &column) const { return QStringLiteral(" WHERE ") + m_db.quote(column) + QStringLiteral(" = ?"); }

    // Runs one step on the global thread pool and collects what reached
    // this thread through queued connections.
    StepResult runStep(int mode)
    {
        // Declared before context, so it outlives it: locals are destroyed in reverse order, and
        // the lambdas below hold references to r.
        StepResult r;
        // The pointer must not be used after start(): a thread pool deletes a runnable when it has
        // run, unless its auto-delete was switched off. Everything the job needs is therefore set
        // beforehand.
        auto *job = new OV_AssortmentPublisher_Async(mode);
        job->setConnection(m_db.connection);
        job->setXsdInfo(Xsd_Info::current());
        job->setClientId(m_db.clientId);
        // Receiver for the connections; it lives in this thread, so queued signals run their
        // lambdas here. When it goes out of scope Qt drops deliveries still pending for it, so a
        // late signal cannot write into an r that no longer exists.
        QObject context;
        const auto finished = [&r](bool ok, const QString &text) {
            ++r.finishedCount;
            r.ok = ok;
            r.text = text;
        };
        // The signals come from a pool thread. Queued delivery moves the lambda into this thread's
        // event loop, so r is written by one thread and needs no lock. A direct connection would
        // write to it from the worker.
        connect(job, &OV_AssortmentPublisher_Async::prepFinished, &context, finished, Qt::QueuedConnection);
        connect(job, &OV_AssortmentPublisher_Async::publishFinished, &context, finished, Qt::QueuedConnection);
        // Keeps the message of an error and drops the id sent with it. Messages are appended in
        // the order of arrival, so tests can compare the whole list and notice a second report of
        // the same error.
        connect(job, &OV_AssortmentPublisher_Async::jobError, &context,
                [&r](const QUuid &, const OV_Error &e) { r.errors.append(e.message()); }, Qt::QueuedConnection);
        connect(job, &OV_AssortmentPublisher_Async::done, &context, [&r] { ++r.doneCount; }, Qt::QueuedConnection);
        connect(job, &OV_AssortmentPublisher_Async::itemsToProcess, &context, [&r](int v) { r.maximum = v; },
                Qt::QueuedConnection);
        connect(job, &OV_AssortmentPublisher_Async::itemsProcessed, &context, [&r](int v) { r.lastValue = v; },
                Qt::QueuedConnection);
        // Started after the connections are made; a fast job could otherwise emit before anyone
        // listens, and the loop below would wait in vain for done.
        QThreadPool::globalInstance()->start(job);
        // Gives the step up to 180000 ms, three minutes. When that runs out, r is returned as far
        // as it was filled, with doneCount still 0.
        QDeadlineTimer deadline(180000);
        while (r.doneCount == 0 && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        // done can arrive while the job is still leaving its run function. Waiting for the pool,
        // for up to 30 seconds, keeps the next step from overlapping with this one.
        QThreadPool::globalInstance()->waitForDone(30000);
        // Delivers what was queued after the loop stopped. A second done or a late error would be
        // counted here, which is what makes comparisons such as doneCount == 1 meaningful.
        QCoreApplication::processEvents();
        return r;
    }

    // Replaces the settings by a default object before filling in the four basic options. Counts,
    // media lists and redo sets of an earlier run disappear with that, so further options such as
    // mediaExport or restrictToArticleIds have to be set after this call. Calling it between
    // Prepare and Publish would discard what Prepare left.
    void prepareOptions(const QUuid &assortmentId, bool products, bool delta)
    {
        OV_PublishSettings &s = settings();
        s = OV_PublishSettings();
        s.channelId = m_db.channelId;
        s.assortmentId = assortmentId;
        s.articleExport = products;
        s.deltaExport = delta;
    }

    // Reads the number stored with the seeded assortment. The tests count on 41 after seeding, 42
    // after one publish and 43 after two; an unchanged 41 shows that a run used up no number.
    int reference()
    {
        return m_db.scalar(QStringLiteral("SELECT %1 FROM %2").arg(m_db.quote(QStringLiteral("DATENAUSTAUSCHREFERENZ")),
                                                                   m_db.quote(QStringLiteral("Assortments")))
                               + where(QStringLiteral("Id")),
                           {m_db.data.assortmentId})
            .toInt();
    }

    // Loads the actions of the seeded assortment and channel through the application's own table
    // object instead of plain SQL, so the rows carry the data definition that field() needs.
    QList<OrveloItem> storedActions()
    {
        // base owns the object; table is the same object seen as its concrete type and must not be
        // deleted. If the type does not fit, the cast gives null and the list stays empty.
        std::unique_ptr<Orvelo_DB_BaseObject> base(OV_DataObjectManager::instance()->createDbObject(QStringLiteral("PublishingActions")));
        auto *table = dynamic_cast<ItemTable *>(base.get());
        if (!table)
            return {};
        table->setConnection(m_db.connection);
        QList<OrveloItem> rows;
        // The key values must stand in the order of the named condition: assortment id first, then
        // channel id.
        table->select(rows, {m_db.data.assortmentId, m_db.channelId},
                      table->tableDef().whereNumber(QStringLiteral("byAssortmentIdAndChannelId")));
        return rows;
    }

    // Finds a column by name through the row's own definition, so the tests do not depend on the
    // column order of the table. A name the definition does not know is looked up at position -1.
    static QVariant field(const OrveloItem &row, const QString &name)
    {
        return row.value(row.dataDef().fieldIdsByName().value(name, -1));
    }

    // The EANs of the articles in an exchange file.
    static QSet<QString> eansInFile(const QString &path, QString *problem)
    {
        // problem is written on failure alone, so callers pass an empty string and check that it
        // is still empty. Without that check an unreadable file would look like a file without
        // articles.
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) {
            *problem = QStringLiteral("cannot open ") + path;
            return {};
        }
        // Reading goes through the application's own reader and the current schema, so a result
        // also shows that the written file can be read back.
        Orveloxml_StreamReader reader;
        reader.schema = Xsd_Info::current();
        if (!reader.read(&file)) {
            *problem = reader.errorText();
            return {};
        }
        // A set, so articles that share an EAN count once. Comparing its size with the article
        // count therefore also requires the EANs in the file to be distinct.
        QSet<QString> eans;
        for (const Orvelo_Artikel &a : reader.articleList)
            eans.insert(a.ean());
        return eans;
    }

    // The cookie's elements in order, "name=text".
    static QStringList cookieElements(const QString &path)
    {
        // Failures are returned as entries of the list, not through a separate flag. A comparison
        // with the expected elements then fails and prints the reason.
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return {QStringLiteral("cannot open")};
        QXmlStreamReader xml(&file);
        QStringList out;
        while (!xml.atEnd()) {
            xml.readNext();
            // readElementText() reads up to the end tag and reports an error when it meets a child
            // element, so the root must be kept out of this branch. A child such as Referenznummer
            // with the text 42 becomes "Referenznummer=42"; the root is listed by its bare name in
            // the other branch.
            if (xml.isStartElement() && xml.name() != QLatin1String("acPointerExport"))
                out.append(xml.name().toString() + QLatin1Char('=') + xml.readElementText());
            else if (xml.isStartElement())
                out.append(xml.name().toString());
        }
        // The loop also ends on malformed XML, because atEnd() is true after an error. This check
        // tells a broken cookie from a complete one.
        if (xml.hasError())
            out.append(QStringLiteral("error: ") + xml.errorString());
        return out;
    }

    // Returns the EANs in the article history of one action. A failed query yields a set holding
    // the error text, so it cannot pass for an empty history in a test that expects no articles.
    QSet<QString> historyEans(const QUuid &actionId)
    {
        QSqlQuery q(m_db.connection.database());
        q.prepare(QStringLiteral("SELECT %1, %2 FROM %3").arg(m_db.quote(QStringLiteral("EAN")), m_db.quote(QStringLiteral("ArticleId")),
                                                              m_db.quote(QStringLiteral("PublishHistoryArticles")))
                  + where(QStringLiteral("PublishingActionId")));
        q.addBindValue(m_db.sqlValue(actionId));
        QSet<QString> eans;
        if (!q.exec())
            return {QStringLiteral("query failed: ") + q.lastError().text()};
        while (q.next())
            eans.insert(q.value(0).toString());
        return eans;
    }

    // The entry ids of one of the history tables for an action.
    QSet<QUuid> historyEntryIds(const QString &table, const QString &column, const QUuid &actionId)
    {
        // Works for the group system and the group map history alike, with the table and its id
        // column given by the caller. The condition on the action keeps rows of other actions out.
        QSqlQuery q(m_db.connection.database());
        q.prepare(QStringLiteral("SELECT %1 FROM %2").arg(m_db.quote(column), m_db.quote(table)) + where(QStringLiteral("PublishingActionId")));
        q.addBindValue(m_db.sqlValue(actionId));
        QSet<QUuid> ids;
        // A random id stands for a failed query. It matches no expected set, not even the empty
        // one, whereas returning an empty set would let a test for "no rows" succeed by mistake.
        if (!q.exec())
            return {QUuid::createUuid()};
        while (q.next())
            ids.insert(OV_UuidValue::read(q.value(0)));
        return ids;
    }

    // Worked out on each call and not stored, because the log root depends on the HOME that
    // initTestCase replaces.
    static QString publishLogPath()
    {
        return OV_Logger::internalLogRoot() + QStringLiteral("/Publish/Publish_General.log");
    }

    // The entries of the publishing log after its header: every line
    // without its stamp; "unstamped: ..." for a line that has none.
    static QStringList publishLogLines(QString *text = nullptr)
    {
        // A missing file gives an empty list, which callers have to tell apart from a written log.
        // Through text they can also get the raw contents, which still show the line ends that the
        // list drops.
        QFile file(publishLogPath());
        if (!file.open(QIODevice::ReadOnly))
            return {};
        const QString all = QString::fromUtf8(file.readAll());
        if (text)
            *text = all;
        // Matches a bracketed date and time with milliseconds, followed by two blanks. The match
        // length is what gets cut off below, so the blanks must be part of the pattern or the
        // entries would start with them.
        static const QRegularExpression stamp(QStringLiteral("^\\[\\d{4}/\\d{2}/\\d{2} - \\d{2}:\\d{2}:\\d{2}\\.\\d{3}\\]  "));
        QStringList lines = all.split(QLatin1Char('\n'));
        // Searching a string list with a regular expression needs a match of the whole string. The
        // stamp alone covers just the beginning of a line, hence the added ".*".
        const qsizetype first = lines.indexOf(QRegularExpression(stamp.pattern() + QStringLiteral(".*")));
        if (first < 0)
            return {QStringLiteral("no stamped line")};
        QStringList out;
        // Starts at the first stamped line, which skips the header whatever its length. Empty
        // lines are left out, so the blank line at the end of the log does not become an entry;
        // other lines without a stamp stay visible through their prefix.
        for (qsizetype i = first; i < lines.size(); ++i) {
            const QString &line = lines.at(i);
            const QRegularExpressionMatch m = stamp.match(line);
            if (m.hasMatch())
                out.append(line.mid(m.capturedLength()));
            else if (!line.isEmpty())
                out.append(QStringLiteral("unstamped: ") + line);
        }
        return out;
    }

    // Finds the id of a seeded group entry by its group name, so the data rows can use readable
    // names instead of ids.
    QUuid groupSystemEntry(const QString &groupId)
    {
        return OV_UuidValue::read(m_db.scalar(QStringLiteral("SELECT %1 FROM %2").arg(m_db.quote(QStringLiteral("Id")),
                                                                                     m_db.quote(QStringLiteral("GroupSystemEntry")))
                                                  + where(QStringLiteral("GroupId")),
                                              {groupId}));
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_home.isValid());
        m_oldHome = qgetenv("HOME");
        // HOME is switched before the database setup and before any job runs, so that no log entry
        // reaches the real home. The change holds for the whole process until cleanupTestCase.
        qputenv("HOME", QFile::encodeName(m_home.path()));
        m_problem = m_db.setUp(QStringLiteral("publishing"));
        IV_REQUIRE_NO_PROBLEM(m_problem);
    }

    // Runs before each test function and each of its data rows. Tests deactivate the channel, drop
    // tables or publish, so the next one depends on fresh folders, no old log and newly seeded
    // rows; without that the expected numbers 41 and 42 would not hold.
    void init()
    {
        IV_REQUIRE_NO_PROBLEM(m_problem);
        QVERIFY(m_db.freshFolders());
        // Several tests read the log from its first entry on or require that no log exists.
        // Entries of an earlier test would falsify both.
        QDir(OV_Logger::internalLogRoot()).removeRecursively();
        const QString error = m_db.seed(16);
        QVERIFY2(error.isEmpty(), qPrintable(error));
    }

    void cleanupTestCase()
    {
        // The database is closed down while HOME still names the temporary folder; anything logged
        // on the way stays out of the real home.
        m_db.tearDown();
        qputenv("HOME", m_oldHome);
    }

    void publishWritesActionHistoryAndCookie_data()
    {
        // Both rows pass the same checks on file, history and cookie. Of the values compared, the
        // stored Delta column alone follows the flag; even "Komplettimport=-" is expected for
        // both.
        QTest::addColumn<bool>("delta");
        QTest::newRow("complete") << false;
        QTest::newRow("delta") << true;
    }
    // Runs the two steps one after the other and then compares the places a publish writes to with
    // each other: file against history by EAN, action against reference number and channel stamp,
    // cookie against folder and file name.
    void publishWritesActionHistoryAndCookie()
    {
        QFETCH(bool, delta);
        prepareOptions(m_db.data.assortmentId, true, delta);
        const StepResult prep = runStep(OV_AssortmentPublisher_Async::Prepare);
        QVERIFY2(prep.ok, qPrintable(prep.text + prep.errors.join(QLatin1Char('\n'))));
        QCOMPARE(prep.finishedCount, 1);
        QCOMPARE(prep.doneCount, 1);
        // Prepared, not yet published: no file under the final name, no row.
        QCOMPARE(ExportDb::filesIn(m_db.exportFolder()).filter(QStringLiteral(".xml")).filter(QRegularExpression(QStringLiteral("^Ö_K✓_42\\.xml$"))),
                 QStringList());
        QCOMPARE(m_db.count(QStringLiteral("PublishingActions")), 0);
        // Taken from what Prepare stored, before Publish runs. It serves as the expected number
        // for the file as well as for the stored action; being above 0 keeps the later comparisons
        // from succeeding on an empty export.
        const int articles = settings().articleCount;
        QVERIFY(articles > 0);

        const StepResult pub = runStep(OV_AssortmentPublisher_Async::Publish);
        QVERIFY2(pub.ok, qPrintable(pub.text + pub.errors.join(QLatin1Char('\n'))));
        QCOMPARE(pub.errors, QStringList());
        // Progress is counted up to 100. Queued signals arrive in the order they were sent, so
        // lastValue is the last report and must reach the maximum.
        QCOMPARE(pub.maximum, 100);
        QCOMPARE(pub.lastValue, 100);

        // The whole folder listing is compared, so a file left under a temporary name would fail
        // here. The expected name joins the short name and the new number: "Ö/K✓" with its slash
        // turned into an underscore, then 41 + 1 = 42.
        QCOMPARE(ExportDb::filesIn(m_db.exportFolder()), QStringList{QStringLiteral("Ö_K✓_42.xml")});
        QString problem;
        const QSet<QString> fileEans = eansInFile(m_db.exportFolder() + QStringLiteral("/Ö_K✓_42.xml"), &problem);
        QVERIFY2(problem.isEmpty(), qPrintable(problem));
        QCOMPARE(int(fileEans.size()), articles);

        const QList<OrveloItem> actions = storedActions();
        QCOMPARE(actions.size(), 1);
        const OrveloItem &action = actions.first();
        QCOMPARE(field(action, QStringLiteral("State")).toString(), QStringLiteral("Pending"));
        // An action that is still pending has no confirmation date, so the stored value must not
        // convert to a valid time.
        QVERIFY(!field(action, QStringLiteral("ConfirmationDate")).toDateTime().isValid());
        QCOMPARE(field(action, QStringLiteral("Delta")).toBool(), delta);
        QCOMPARE(field(action, QStringLiteral("ArticleUpload")).toBool(), true);
        QCOMPARE(field(action, QStringLiteral("MediaUpload")).toBool(), false);
        QCOMPARE(field(action, QStringLiteral("ArticleCount")).toInt(), articles);
        QCOMPARE(field(action, QStringLiteral("MediaCount")).toInt(), 0);
        QCOMPARE(field(action, QStringLiteral("PublishCounter")).toInt(), 42);
        QCOMPARE(reference(), 42);
        const QUuid actionId = OV_UuidValue::read(field(action, QStringLiteral("Id")));
        // Ties the two results together: the history holds exactly the EANs that can be read from
        // the file, neither more nor fewer.
        QCOMPARE(historyEans(actionId), fileEans);

        // The channel carries the action's time.
        const QDateTime stamped = m_db.scalar(QStringLiteral("SELECT %1 FROM %2").arg(m_db.quote(QStringLiteral("LastPublished")),
                                                                                     m_db.quote(QStringLiteral("PublishingChannels")))
                                                  + where(QStringLiteral("Id")),
                                              {m_db.channelId})
                                      .toDateTime();
        // Compared as text down to the second, so a different precision of the two columns in the
        // fraction of a second does not matter.
        QCOMPARE(stamped.toString(QStringLiteral("yyyyMMddhhmmss")),
                 field(action, QStringLiteral("Date")).toDateTime().toString(QStringLiteral("yyyyMMddhhmmss")));

        const QStringList cookies = ExportDb::filesIn(m_db.cookieFolder());
        QCOMPARE(cookies.size(), 1);
        // The fourteen digits depend on when the run happened, so their number is checked and not
        // their value. The part before them is the same as in the name of the exchange file.
        QVERIFY2(QRegularExpression(QStringLiteral("^Ö_K✓_42_\\d{14}\\.ivuploadcookie$")).match(cookies.first()).hasMatch(),
                 qPrintable(cookies.first()));
        const QStringList elements = cookieElements(m_db.cookieFolder() + QLatin1Char('/') + cookies.first());
        // Ten entries are the root and its nine children. The first five can be compared
        // literally; TeilnehmerKurzName is empty because the seeded client has none, the state in
        // which preparationRefuses expects a media export to be turned down.
        QCOMPARE(elements.size(), 10);
        QCOMPARE(elements.mid(0, 5), (QStringList{QStringLiteral("acPointerExport"), QStringLiteral("Anwender=Händler Süd 🛠"),
                                                  QStringLiteral("TeilnehmerKurzName="), QStringLiteral("Herstellerkuerzel=Ö/K✓"),
                                                  QStringLiteral("Referenznummer=42")}));
        // The date changes from run to run, so its presence and position are checked but not its
        // value.
        QVERIFY(elements.at(5).startsWith(QStringLiteral("Datum=")));
        QCOMPARE(elements.at(6), QStringLiteral("Komplettimport=-"));
        // The path ends with a slash and the next element holds the bare file name, so the two
        // joined give the full path of the file. The media path is empty because this run exports
        // no media.
        QCOMPARE(elements.at(7), QStringLiteral("XMLExportPfad=") + m_db.exportFolder() + QLatin1Char('/'));
        QCOMPARE(elements.at(8), QStringLiteral("XMLExportFile=Ö_K✓_42.xml"));
        QCOMPARE(elements.at(9), QStringLiteral("MedienExportPfad="));
    }

    // Two runs of one assortment and channel: two actions with their own
    // history, the second one number higher.
    void secondRunCountsOn()
    {
        // The options are set anew for each run, because the first run leaves its results in the
        // settings. The first pass takes number 42, the second 43.
        for (int run = 0; run < 2; ++run) {
            prepareOptions(m_db.data.assortmentId, true, false);
            const StepResult prep = runStep(OV_AssortmentPublisher_Async::Prepare);
            QVERIFY2(prep.ok, qPrintable(prep.text));
            const StepResult pub = runStep(OV_AssortmentPublisher_Async::Publish);
            QVERIFY2(pub.ok, qPrintable(pub.text));
        }
        const QList<OrveloItem> actions = storedActions();
        QCOMPARE(actions.size(), 2);
        // Collected in a set because the order in which the actions are loaded is not assumed.
        QSet<int> counters;
        for (const OrveloItem &a : actions) {
            counters.insert(field(a, QStringLiteral("PublishCounter")).toInt());
            const QUuid id = OV_UuidValue::read(field(a, QStringLiteral("Id")));
            // Checks the history per action. If the second run wrote its rows under the first
            // action's id, one history would be too large and the other empty.
            QCOMPARE(int(historyEans(id).size()), field(a, QStringLiteral("ArticleCount")).toInt());
        }
        QCOMPARE(counters, (QSet<int>{42, 43}));
        QCOMPARE(reference(), 43);
        QCOMPARE(ExportDb::filesIn(m_db.exportFolder()), (QStringList{QStringLiteral("Ö_K✓_42.xml"), QStringLiteral("Ö_K✓_43.xml")}));
        QCOMPARE(ExportDb::filesIn(m_db.cookieFolder()).size(), 2);
    }

    // With neither articles nor media chosen, both steps still report success and progress runs to
    // 100: having nothing to do is not an error. The reference stays at 41, so such a run uses up
    // no number.
    void nothingChosenHandsOverNothing()
    {
        prepareOptions(m_db.data.assortmentId, false, false);
        const StepResult prep = runStep(OV_AssortmentPublisher_Async::Prepare);
        QVERIFY2(prep.ok, qPrintable(prep.text));
        const StepResult pub = runStep(OV_AssortmentPublisher_Async::Publish);
        QVERIFY2(pub.ok, qPrintable(pub.text));
        QCOMPARE(pub.lastValue, 100);
        QCOMPARE(ExportDb::filesIn(m_db.exportFolder()), QStringList());
        QCOMPARE(ExportDb::filesIn(m_db.cookieFolder()), QStringList());
        QCOMPARE(m_db.count(QStringLiteral("PublishingActions")), 0);
        QCOMPARE(reference(), 41);
    }

    void preparationRefuses_data()
    {
        // fault selects the change the test makes before preparing; message is the expected text,
        // in which "%1" stands for the id of the channel or assortment concerned. The media text
        // has no id in it.
        QTest::addColumn<QString>("fault");
        QTest::addColumn<QString>("message");
        QTest::newRow("inactive channel") << QStringLiteral("inactive") << QStringLiteral("Channel %1 not active!");
        QTest::newRow("unknown channel") << QStringLiteral("channel") << QStringLiteral("Channel %1 not found!");
        QTest::newRow("unknown assortment") << QStringLiteral("assortment") << QStringLiteral("Assortment \"%1\" not found!");
        QTest::newRow("media without partner short name") << QStringLiteral("media") << QStringLiteral("To export Media, Teilnehmerkurzname can't be empty.");
    }
    void preparationRefuses()
    {
        QFETCH(QString, fault);
        QFETCH(QString, message);
        prepareOptions(m_db.data.assortmentId, true, false);
        // The id the message is expected to name. For the inactive channel it is the seeded one;
        // the two unknown cases replace it with a random id that no row has.
        QUuid named = m_db.channelId;
        // The update has no condition, so it switches off every channel in the table, including
        // the one used here. The seeding in init() has to make it active again for the following
        // rows.
        if (fault == QStringLiteral("inactive")) {
            QCOMPARE(m_db.exec(QStringLiteral("UPDATE %1 SET %2 = ?").arg(m_db.quote(QStringLiteral("PublishingChannels")),
                                                                          m_db.quote(QStringLiteral("Active"))),
                               {false}),
                     QString());
        } else if (fault == QStringLiteral("channel")) {
            named = QUuid::createUuid();
            settings().channelId = named;
        } else if (fault == QStringLiteral("media")) {
            // The seeded client has no partner short name, so switching media on is enough to
            // cause the refusal. The article export stays chosen and must not be carried out
            // either.
            settings().mediaExport = true;
        } else {
            // Takes any fault not named above, at present "assortment". A new data row needs its
            // own branch, or it would silently test an unknown assortment.
            named = QUuid::createUuid();
            settings().assortmentId = named;
        }
        // arg() is called just for texts with a placeholder, since Qt prints a warning when there
        // is nothing to replace. The id appears in these messages without braces.
        const QString expected = message.contains(QStringLiteral("%1")) ? message.arg(named.toString(QUuid::WithoutBraces)) : message;
        const StepResult prep = runStep(OV_AssortmentPublisher_Async::Prepare);
        QVERIFY(!prep.ok);
        QCOMPARE(prep.text, expected);
        // The same text has to arrive by both ways, as the result of the step and as a single job
        // error.
        QCOMPARE(prep.errors, QStringList{expected});
        QCOMPARE(prep.doneCount, 1);
        QCOMPARE(ExportDb::filesIn(m_db.exportFolder()), QStringList());
        QCOMPARE(settings().articleCount, 0);

        // The refused preparation leaves its log lines, stamped, and the
        // end entry in the publishing log.
        QString text;
        const QStringList lines = publishLogLines(&text);
        // At least the opening line, the refusal and the end entry must be there; the checks below
        // look at these three.
        QVERIFY2(lines.size() >= 3, qPrintable(lines.join(QLatin1Char('\n'))));
        // The id is taken from the settings because the unknown assortment case has replaced it.
        // In this line it stands with braces, unlike in the error messages.
        QCOMPARE(lines.first(), QStringLiteral("Preparing assortment '") + settings().assortmentId.toString()
                                    + QStringLiteral("' for publish..."));
        QVERIFY2(lines.contains(QStringLiteral("! ") + expected), qPrintable(lines.join(QLatin1Char('\n'))));
        QCOMPARE(lines.last(), QStringLiteral("[====>  END Publish Assortment  <====]"));
        // One step closes the log once. A refusal in run() closes it twice, as runClosesTheLog
        // shows.
        QCOMPARE(lines.count(lines.last()), 1);
        // Checked on the raw text, because the closing blank line is dropped from the list of
        // entries.
        QVERIFY(text.endsWith(QStringLiteral("[====>  END Publish Assortment  <====]\n\n")));
    }

    // A preparation that succeeds on the dialog's road keeps its log open:
    // nothing is written until a step closes it.
    // Publishing media: the assortment's media files go into the dated
    // folder's "media" sub-folder and are counted and listed; a missing one
    // is counted as not publishable and reported once; the cookie names the
    // dated folder; their publish states are written by the publish step.
    void mediaGoIntoTheDatedFolder_data()
    {
        // The first row goes on to publish; the second removes a source file, prepares again and
        // stops there.
        QTest::addColumn<bool>("oneMissing");
        QTest::newRow("all files there") << false;
        QTest::newRow("one file missing") << true;
    }
    void mediaGoIntoTheDatedFolder()
    {
        QFETCH(bool, oneMissing);
        // Without a short name Prepare refuses a media export, so one is set before anything else.
        QCOMPARE(m_db.exec(QStringLiteral("UPDATE %1 SET %2 = ?").arg(m_db.quote(QStringLiteral("Clients")),
                                                                     m_db.quote(QStringLiteral("PartnerShortname"))),
                           {QStringLiteral("TN")}),
                 QString());
        // The source files lie beside the export folder, not in it, so they cannot turn up in the
        // listings of what was exported.
        const QString root = m_db.exportFolder() + QStringLiteral("/../medienablage");
        OV_PathSettings::instance()->setValue(OV_PathSettings::MediaPath, root);
        QSqlQuery query(m_db.connection.database());
        QVERIFY(query.exec(QStringLiteral("SELECT %1 FROM %2").arg(m_db.quote(QStringLiteral("QUELLE")), m_db.quote(QStringLiteral("Medien")))));
        QStringList sources;
        while (query.next())
            sources.append(query.value(0).toString());
        QVERIFY(!sources.isEmpty());
        // Creates a file for each medium in the table, whether or not the assortment uses it. A
        // source may contain folders, which are made first; a folder that could not be made shows
        // when the file fails to open. Leaving the loop body closes the file, so its contents are
        // written before Prepare copies it.
        for (const QString &source : std::as_const(sources)) {
            QDir().mkpath(QFileInfo(root + QLatin1Char('/') + source).absolutePath());
            QFile file(root + QLatin1Char('/') + source);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(source.toUtf8());
        }
        prepareOptions(m_db.data.assortmentId, false, false);
        settings().mediaExport = true;
        // Complete run first: which files belong to the assortment.
        StepResult prep = runStep(OV_AssortmentPublisher_Async::Prepare);
        QVERIFY2(prep.ok, qPrintable(prep.text + prep.errors.join(QLatin1Char('\n'))));
        QCOMPARE(prep.errors, QStringList());
        // Reduces the sources to their file names, because the copies are looked for directly in
        // the media folder without the folders of their source paths.
        QStringList published;
        for (const OV_PublishedMedium &medium : std::as_const(settings().publishedMedia))
            published.append(QFileInfo(medium.source).fileName());
        QVERIFY(!published.isEmpty());
        const QString mediaFolder = settings().mediaDirectory;
        // The folder must lie below the export folder and end in "/media/"; the dated part between
        // the two varies and is not compared.
        QVERIFY2(mediaFolder.startsWith(m_db.exportFolder() + QLatin1Char('/')) && mediaFolder.endsWith(QStringLiteral("/media/")),
                 qPrintable(mediaFolder));
        // Both sides are sorted, since neither the folder listing nor the list of published media
        // promises an order.
        QCOMPARE(ExportDb::sorted(ExportDb::filesIn(mediaFolder)), ExportDb::sorted(published));
        QCOMPARE(settings().mediaCount, published.size());
        QCOMPARE(settings().unpublishableMediaCount, 0);
        // The media publication is stored by the publish step, with the rest.
        const auto mediaStates = [this] {
            return m_db.count(QStringLiteral("ArticlePublishState"),
                              QStringLiteral(" WHERE ") + m_db.quote(QStringLiteral("MediaPublishAction")) + QStringLiteral(" = 20"));
        };
        // Prepare has copied the files but stored nothing about them yet. The same count must be
        // above 0 after Publish, which shows which of the two steps writes the states.
        QCOMPARE(mediaStates(), 0);
        if (!oneMissing) {
            const StepResult pub = runStep(OV_AssortmentPublisher_Async::Publish);
            QVERIFY2(pub.ok, qPrintable(pub.text + pub.errors.join(QLatin1Char('\n'))));
            QVERIFY(mediaStates() > 0);
            const QStringList cookies = ExportDb::filesIn(m_db.cookieFolder());
            QCOMPARE(cookies.size(), 1);
            QFile cookie(m_db.cookieFolder() + QLatin1Char('/') + cookies.first());
            QVERIFY(cookie.open(QIODevice::ReadOnly));
            // cleanPath() resolves the "..", so "X/media/.." becomes "X" without a trailing slash.
            // That is the form expected in the cookie, which names the parent and not the media
            // folder itself.
            const QString dated = QDir::cleanPath(mediaFolder + QStringLiteral(".."));
            QVERIFY2(cookie.readAll().contains((QStringLiteral("<MedienExportPfad>") + dated + QStringLiteral("</MedienExportPfad>")).toUtf8()),
                     qPrintable(dated));
            return;
        }
        // Picks a file that is known to belong to the assortment. Removing a source that the
        // assortment does not use would leave the second run unchanged.
        const QString gone = settings().publishedMedia.first().source;
        QVERIFY(QFile::remove(root + QLatin1Char('/') + gone));
        // A run in the same second has the same dated folder.
        QVERIFY(QDir(mediaFolder).removeRecursively());
        // Resets the counts and lists of the first run, and mediaExport with them, which is why
        // the flag is set once more.
        prepareOptions(m_db.data.assortmentId, false, false);
        settings().mediaExport = true;
        prep = runStep(OV_AssortmentPublisher_Async::Prepare);
        QVERIFY2(prep.ok, qPrintable(prep.text));
        // Every row naming the file fails (rows may share a file).
        QVERIFY(settings().unpublishableMediaCount >= 1);
        // One file fewer than in the complete run. The preparation still succeeds: a missing
        // medium is reported and left out, it does not stop the others.
        QCOMPARE(settings().mediaCount, published.size() - 1);
        QVERIFY(!ExportDb::filesIn(settings().mediaDirectory).contains(QFileInfo(gone).fileName()));
        // One message is expected even if several rows name the missing file, while the count of
        // unpublishable media above may be larger than one.
        QCOMPARE(prep.errors.size(), 1);
        QVERIFY2(prep.errors.first().startsWith(QStringLiteral("can not copy file from: ")) && prep.errors.first().contains(gone),
                 qPrintable(prep.errors.first()));
    }

    // Successful steps leave no log file, in contrast to the refusal in preparationRefuses. The
    // check has meaning because init() removed the log folder beforehand, so a file found here
    // could come from these two steps alone.
    void preparedLogStaysOpen()
    {
        prepareOptions(m_db.data.assortmentId, true, false);
        QVERIFY(runStep(OV_AssortmentPublisher_Async::Prepare).ok);
        QVERIFY(!QFile::exists(publishLogPath()));
        QVERIFY(runStep(OV_AssortmentPublisher_Async::Publish).ok);
        QVERIFY(!QFile::exists(publishLogPath()));
    }

    // The export road runs run(): it closes the log whether preparing
    // succeeded or not; a failure closes it twice, each closing with the
    // lines that came since.
    void runClosesTheLog_data()
    {
        QTest::addColumn<bool>("active");
        QTest::newRow("prepared") << true;
        QTest::newRow("inactive channel") << false;
    }
    void runClosesTheLog()
    {
        QFETCH(bool, active);
        if (!active)
            QCOMPARE(m_db.exec(QStringLiteral("UPDATE %1 SET %2 = ?").arg(m_db.quote(QStringLiteral("PublishingChannels")),
                                                                          m_db.quote(QStringLiteral("Active"))),
                               {false}),
                     QString());
        // This test uses its own publisher and settings object instead of the singleton, so
        // prepareOptions and settings() play no part. The publisher gets the connection, schema
        // and client id that runStep otherwise gives to the job.
        OV_PublishSettings job;
        job.channelId = m_db.channelId;
        job.assortmentId = m_db.data.assortmentId;
        std::unique_ptr<OV_AssortmentPublisher> publisher(OV_AssortmentPublisher::create());
        publisher->setConnection(m_db.connection);
        publisher->setXsdInfo(Xsd_Info::current());
        publisher->setClientId(m_db.clientId);
        // run() does both steps in one call and returns whether the publish succeeded, so the
        // expected result equals the data column.
        QCOMPARE(publisher->run(job), active);
        const QString id = job.assortmentId.toString(QUuid::WithoutBraces);
        const QString end = QStringLiteral("[====>  END Publish Assortment  <====]");
        const QStringList lines = publishLogLines();
        QVERIFY2(!lines.isEmpty(), "no publishing log");
        QCOMPARE(lines.first(), QStringLiteral("Starting publish of assortment '") + id + QLatin1Char('\''));
        if (active) {
            QCOMPARE(lines.mid(lines.size() - 2),
                     (QStringList{QStringLiteral("Done publishing assortment '") + id + QLatin1Char('\''), end}));
            QCOMPARE(lines.count(end), 1);
        } else {
            // Two end entries in the last four lines: the refusal closes the log first, then run()
            // adds its own failure line and closes it again.
            QCOMPARE(lines.mid(lines.size() - 4),
                     (QStringList{QStringLiteral("! Publishing channel is inactive, aborting publish"), end,
                                  QStringLiteral("! Couldn't publish assortment '") + id + QLatin1Char('\''), end}));
        }
        // Every line once, in order.
        QStringList written = lines;
        // The end entries are taken out because publisher->log() is expected without them.
        // Comparing the rest also shows that the second closing did not write the earlier lines
        // again.
        written.removeAll(end);
        QCOMPARE(written, publisher->log());
    }

    // A failure in the publish step, after the file was written under its
    // temporary name, leaves no file, no cookie and no row; the error is
    // the step's text, not "finished".
    void failedPublishLeavesNothing_data()
    {
        // The first two messages are beginnings of a text: the database's own error follows the
        // colon. The test therefore compares with startsWith.
        QTest::addColumn<QString>("fault");
        QTest::addColumn<QString>("message");
        QTest::newRow("history insert fails") << QStringLiteral("history") << QStringLiteral("Error while adding Publish History Articles to DB : ");
        QTest::newRow("action insert fails") << QStringLiteral("action") << QStringLiteral("Error while adding Publishing Action to DB : ");
        QTest::newRow("cookie folder is a file") << QStringLiteral("cookie") << QStringLiteral("Can not write upload information (Cookie)");
    }
    void failedPublishLeavesNothing()
    {
        QFETCH(QString, fault);
        QFETCH(QString, message);
        prepareOptions(m_db.data.assortmentId, true, false);
        // Preparation has to succeed before the fault is brought in, so that the publish step is
        // the one to meet it.
        const StepResult prep = runStep(OV_AssortmentPublisher_Async::Prepare);
        QVERIFY2(prep.ok, qPrintable(prep.text));
        QString dropped;
        if (fault == QStringLiteral("cookie")) {
            // A plain file takes the place of the cookie folder, so no cookie can be created below
            // it. The export folder stays as it is, which lets the exchange file be written before
            // the failure.
            const QString blocker = m_db.dir->path() + QStringLiteral("/blocker");
            QFile block(blocker);
            QVERIFY(block.open(QIODevice::WriteOnly));
            block.close();
            m_db.setFolders(m_db.exportFolder(), blocker);
        } else {
            dropped = fault == QStringLiteral("history") ? QStringLiteral("PublishHistoryArticles") : QStringLiteral("PublishHistoryMedia");
            if (fault == QStringLiteral("action")) {
                // The actions' children first, then the actions themselves.
                for (const QString &t : {QStringLiteral("PublishHistoryArticles"), QStringLiteral("PublishHistoryMedia"),
                                         QStringLiteral("PublishHistoryGroupSystemEntries"), QStringLiteral("PublishHistoryGroupMapEntries"),
                                         QStringLiteral("PublishingActions")})
                    QCOMPARE(m_db.exec(QStringLiteral("DROP TABLE ") + m_db.quote(t)), QString());
            } else {
                // With just the article history missing, the action itself can still be inserted
                // and the failure comes afterwards. This is the case that shows an already written
                // action being undone.
                QCOMPARE(m_db.exec(QStringLiteral("DROP TABLE ") + m_db.quote(dropped)), QString());
            }
        }
        const StepResult pub = runStep(OV_AssortmentPublisher_Async::Publish);
        // The tables are created again before the result is checked, because a failed check leaves
        // the function at once and the following tests would miss them. The actions come first, as
        // their children depend on them. This branch must precede the test of dropped, which holds
        // a name in the "action" row too.
        if (fault == QStringLiteral("action")) {
            for (const QString &t : {QStringLiteral("PublishingActions"), QStringLiteral("PublishHistoryArticles"),
                                     QStringLiteral("PublishHistoryMedia"), QStringLiteral("PublishHistoryGroupSystemEntries"),
                                     QStringLiteral("PublishHistoryGroupMapEntries")})
                QCOMPARE(m_db.createTable(t), QString());
        } else if (!dropped.isEmpty()) {
            QCOMPARE(m_db.createTable(dropped), QString());
        }
        QVERIFY(!pub.ok);
        QVERIFY2(pub.text.startsWith(message), qPrintable(pub.text));
        QVERIFY(!pub.errors.isEmpty());
        QCOMPARE(pub.doneCount, 1);
        // Prepare had already written the exchange file under its temporary name, so an empty
        // folder means that the failed step cleaned up after itself.
        QCOMPARE(ExportDb::filesIn(m_db.exportFolder()), QStringList());
        QCOMPARE(ExportDb::filesIn(m_db.cookieFolder()), QStringList());
        QCOMPARE(m_db.count(QStringLiteral("PublishingActions")), 0);
        QCOMPARE(m_db.count(QStringLiteral("PublishHistoryArticles")), 0);
        QCOMPARE(m_db.count(QStringLiteral("ArticlePublishState")), 0);
        // The number is not used up: after a failure the next publish again gets 42.
        QCOMPARE(reference(), 41);
    }

    // The publish flags change for the published assortment only: a pool
    // article with a publish state of its own (another assortment, as
    // another client's would be) stays as it was.
    void publishFlagsStayInTheAssortment()
    {
        // An article of the pool that belongs to another assortment but gets a state on the same
        // channel. Marking articles by channel alone would therefore reach it.
        const ArticleGenerator::Article &other = m_db.data.pool.first();
        QCOMPARE(m_db.insertRow(QStringLiteral("ArticlePublishState"), {{QStringLiteral("ArticleId"), other.id},
                                                                        {QStringLiteral("ChannelId"), m_db.channelId},
                                                                        {QStringLiteral("AssortmentId"), m_db.data.poolAssortmentId},
                                                                        {QStringLiteral("PublishAction"), 20},
                                                                        {QStringLiteral("PublishDate"), QDateTime(QDate(2026, 1, 2), QTime(3, 4, 5))}}),
                 QString());
        const QString published = QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?")
                                      .arg(m_db.quote(QStringLiteral("Published")), m_db.quote(QStringLiteral("Article")),
                                           m_db.quote(QStringLiteral("Id")));
        // The article must be unpublished beforehand, or finding it unpublished after the run
        // would prove nothing.
        const QVariant before = m_db.scalar(published, {other.id});
        QVERIFY(!before.toBool());
        prepareOptions(m_db.data.assortmentId, true, false);
        QVERIFY(runStep(OV_AssortmentPublisher_Async::Prepare).ok);
        const StepResult pub = runStep(OV_AssortmentPublisher_Async::Publish);
        QVERIFY2(pub.ok, qPrintable(pub.text));
        QVERIFY(!m_db.scalar(published, {other.id}).toBool());
        // The published assortment's live articles are marked.
        const ArticleGenerator::Article *live = nullptr;
        // Takes the first article that is not deleted. The pointer refers into the seeded list,
        // which stays unchanged until the next init().
        for (const ArticleGenerator::Article &a : m_db.data.assortment) {
            if (!a.deleted && !live)
                live = &a;
        }
        // Leaves the test if no live article was found, before the pointer is used in the next
        // line.
        QVERIFY(live);
        QVERIFY(m_db.scalar(published, {live->id}).toBool());
    }

    // A redo of chosen articles publishes exactly those.
    void redoRestrictsToChosenArticles()
    {
        // Picks two live articles with different EANs. File and history are compared by EAN, so
        // two articles sharing one would shrink the expected set to a single entry and hide a
        // missing article.
        QList<QUuid> chosen;
        QSet<QString> chosenEans;
        for (const ArticleGenerator::Article &a : m_db.data.assortment) {
            if (!a.deleted && chosen.size() < 2 && !chosenEans.contains(a.ean)) {
                chosen.append(a.id);
                chosenEans.insert(a.ean);
            }
        }
        QCOMPARE(chosen.size(), 2);
        prepareOptions(m_db.data.assortmentId, true, false);
        // Set after prepareOptions, which would clear it, and before Prepare, which applies the
        // restriction: the article count is already 2 before anything is published.
        settings().restrictToArticleIds = QSet<QUuid>(chosen.cbegin(), chosen.cend());
        const StepResult prep = runStep(OV_AssortmentPublisher_Async::Prepare);
        QVERIFY2(prep.ok, qPrintable(prep.text));
        QCOMPARE(settings().articleCount, 2);
        const StepResult pub = runStep(OV_AssortmentPublisher_Async::Publish);
        QVERIFY2(pub.ok, qPrintable(pub.text));
        QString problem;
        QCOMPARE(eansInFile(m_db.exportFolder() + QStringLiteral("/Ö_K✓_42.xml"), &problem), chosenEans);
        QVERIFY2(problem.isEmpty(), qPrintable(problem));
        const QList<OrveloItem> actions = storedActions();
        QCOMPARE(actions.size(), 1);
        QCOMPARE(historyEans(OV_UuidValue::read(field(actions.first(), QStringLiteral("Id")))), chosenEans);
    }

    // A redo of group entries hands over a document with those entries and
    // no article; the action counts no article and no medium, and history
    // rows are written for the redone entries alone. A group-map entry
    // deleted and not yet published (Deleted 1) is marked as published (2).
    void groupRedoWritesOnlyGroupEntries_data()
    {
        // mapStates holds Deleted values, which serve as keys into the fixture's map entries: 0
        // for one never deleted, 1 for one deleted but not yet published. written is the expected
        // number of group entries, so {0, 1} gives 2.
        QTest::addColumn<QStringList>("systemGroups");
        QTest::addColumn<QList<int>>("mapStates");
        QTest::addColumn<int>("written");
        QTest::newRow("one group system entry") << QStringList{QStringLiteral("G-ÄÖ 1")} << QList<int>{} << 1;
        QTest::newRow("deleted group system entry") << QStringList{QStringLiteral("G-工具 2")} << QList<int>{} << 1;
        QTest::newRow("group map entries") << QStringList{} << QList<int>{0, 1} << 2;
        QTest::newRow("unknown entry writes nothing") << QStringList{QStringLiteral("kein Eintrag ✗")} << QList<int>{} << 0;
    }
    void groupRedoWritesOnlyGroupEntries()
    {
        QFETCH(QStringList, systemGroups);
        QFETCH(QList<int>, mapStates);
        QFETCH(int, written);
        // Turns the names of the data row into ids. A name beginning with "kein" gets a random id
        // that no entry has; the others are looked up in the seeded table.
        QSet<QUuid> systemIds;
        for (const QString &group : std::as_const(systemGroups))
            systemIds.insert(group.startsWith(QStringLiteral("kein")) ? QUuid::createUuid() : groupSystemEntry(group));
        QSet<QUuid> mapIds;
        for (int state : std::as_const(mapStates))
            mapIds.insert(m_db.mapEntries.value(state));
        // A null id would mean that a chosen group was not found, and the expected counts below
        // would no longer fit the entries asked for.
        QVERIFY(!systemIds.contains(QUuid()));

        // The article export is switched on, yet no article is expected: the redo sets filled
        // below narrow the run to group entries.
        prepareOptions(m_db.data.assortmentId, true, false);
        settings().redoGroupSystemEntries = systemIds;
        settings().redoGroupMapEntries = mapIds;
        const StepResult prep = runStep(OV_AssortmentPublisher_Async::Prepare);
        QVERIFY2(prep.ok, qPrintable(prep.text + prep.errors.join(QLatin1Char('\n'))));
        QCOMPARE(prep.errors, QStringList());
        QCOMPARE(settings().articleCount, 0);
        // An id without an entry is passed over without an error, which gives 0 in the last data
        // row.
        QCOMPARE(settings().groupEntryCount, written);
        QCOMPARE(settings().publishedArticles.size(), 0);
        const StepResult pub = runStep(OV_AssortmentPublisher_Async::Publish);
        QVERIFY2(pub.ok, qPrintable(pub.text + pub.errors.join(QLatin1Char('\n'))));

        const QList<OrveloItem> actions = storedActions();
        // The publish step still reported success, as in nothingChosenHandsOverNothing. The
        // remaining checks need an action and a file, so the test ends here.
        if (written == 0) {
            // Nothing to hand over: no file, no cookie, no action.
            QCOMPARE(actions.size(), 0);
            QCOMPARE(ExportDb::filesIn(m_db.exportFolder()), QStringList());
            QCOMPARE(ExportDb::filesIn(m_db.cookieFolder()), QStringList());
            QCOMPARE(reference(), 41);
            return;
        }
        QCOMPARE(actions.size(), 1);
        const OrveloItem &action = actions.first();
        QCOMPARE(field(action, QStringLiteral("ArticleCount")).toInt(), 0);
        QCOMPARE(field(action, QStringLiteral("MediaCount")).toInt(), 0);
        QCOMPARE(field(action, QStringLiteral("PublishCounter")).toInt(), 42);
        QCOMPARE(reference(), 42);
        const QUuid actionId = OV_UuidValue::read(field(action, QStringLiteral("Id")));
        QCOMPARE(historyEans(actionId), QSet<QString>());
        QCOMPARE(m_db.count(QStringLiteral("PublishHistoryMedia")), 0);
        // Both histories are compared in every remaining row. Where a row chooses entries of one
        // kind, the expected set of the other is empty, so rows written to the wrong table are
        // noticed.
        QCOMPARE(historyEntryIds(QStringLiteral("PublishHistoryGroupSystemEntries"), QStringLiteral("GroupSystemEntryId"), actionId),
                 systemIds);
        QCOMPARE(historyEntryIds(QStringLiteral("PublishHistoryGroupMapEntries"), QStringLiteral("GroupMapEntryId"), actionId),
                 mapIds);

        // The document: valid, no article, the chosen entries only.
        QCOMPARE(ExportDb::filesIn(m_db.exportFolder()), QStringList{QStringLiteral("Ö_K✓_42.xml")});
        const QString file = m_db.exportFolder() + QStringLiteral("/Ö_K✓_42.xml");
        // The file is checked by two independent ways: xmllint first, then the application's own
        // reader, which supplies the lists compared below.
        const QString problems = xmllintProblems(file);
        QVERIFY2(problems.isEmpty(), qPrintable(problems));
        QFile in(file);
        QVERIFY(in.open(QIODevice::ReadOnly));
        Orveloxml_StreamReader reader;
        reader.schema = Xsd_Info::current();
        QVERIFY2(reader.read(&in), qPrintable(reader.errorText()));
        QCOMPARE(reader.articleList.size(), 0);
        QCOMPARE(reader.groupSystemEntries.size(), systemIds.size());
        QCOMPARE(reader.groupMapEntries.size(), mapIds.size());
        const QStringList cookies = ExportDb::filesIn(m_db.cookieFolder());
        QCOMPARE(cookies.size(), 1);
        QVERIFY(cookieElements(m_db.cookieFolder() + QLatin1Char('/') + cookies.first()).contains(QStringLiteral("XMLExportFile=Ö_K✓_42.xml")));

        // The published deletion is marked; the entry that was never
        // deleted stays as it was.
        const QString deleted = QStringLiteral("SELECT %1 FROM %2").arg(m_db.quote(QStringLiteral("Deleted")), m_db.quote(QStringLiteral("GroupMapEntry")))
                                + where(QStringLiteral("Id"));
        // The entry with Deleted 1 becomes 2 when the map entries were part of the redo and keeps
        // its 1 when only a system entry was redone. The entry with 0 must stay at 0 in either
        // case.
        QCOMPARE(m_db.scalar(deleted, {m_db.mapEntries.value(1)}).toInt(), mapIds.isEmpty() ? 1 : 2);
        QCOMPARE(m_db.scalar(deleted, {m_db.mapEntries.value(0)}).toInt(), 0);
    }

    // The actions model over stored actions: fixed columns and headers,
    // stored flags as check states that cannot be clicked, "State" the
    // only editable column and written back.
    void actionsModelShowsStoredActions()
    {
        // Publishes as a delta so that the model has both kinds of flags to show: Delta and
        // article upload set, media upload not set.
        prepareOptions(m_db.data.assortmentId, true, true);
        QVERIFY(runStep(OV_AssortmentPublisher_Async::Prepare).ok);
        QVERIFY(runStep(OV_AssortmentPublisher_Async::Publish).ok);

        // base owns the table object and the model gets a plain pointer to it. Declared before the
        // model, it is destroyed after it, so the pointer stays valid for the model's whole life.
        std::unique_ptr<Orvelo_DB_BaseObject> base(OV_DataObjectManager::instance()->createDbObject(QStringLiteral("PublishingActions")));
        auto *table = dynamic_cast<ItemTable *>(base.get());
        QVERIFY(table);
        table->setConnection(m_db.connection);
        OV_PublishActionsModel model;
        model.dbObject = table;
        model.setItems(storedActions());
        QCOMPARE(model.rowCount(), 1);
        QCOMPARE(model.columnCount(), 12);
        // Eleven titles and an empty one for the button column make up the twelve columns. The
        // position in the list is the column number, so the order counts.
        const QStringList headers = {QStringLiteral("Action Id"), QStringLiteral("Date"), QStringLiteral("State"),
                                     QStringLiteral("Confirmation date"), QStringLiteral("Delta"), QStringLiteral("Article upload"),
                                     QStringLiteral("Article count"), QStringLiteral("Invalid Articles"), QStringLiteral("Media upload"),
                                     QStringLiteral("Media count"), QStringLiteral("Data exchange Ref. N°"), QString()};
        for (int c = 0; c < headers.size(); ++c)
            QCOMPARE(model.headerData(c, Qt::Horizontal).toString(), headers.at(c));

        // Reads from row 0, the one stored action, with the display text as the default role.
        const auto at = [&model](int column, int role = Qt::DisplayRole) { return model.index(0, column).data(role); };
        QCOMPARE(at(OV_PublishActionsModel::ColState).toString(), QStringLiteral("Pending"));
        QCOMPARE(at(OV_PublishActionsModel::ColPublishCounter).toInt(), 42);
        QCOMPARE(at(OV_PublishActionsModel::ColArticleCount).toInt(), settings().articleCount);
        QCOMPARE(at(OV_PublishActionsModel::ColDelta, Qt::CheckStateRole).toInt(), int(Qt::Checked));
        QCOMPARE(at(OV_PublishActionsModel::ColArticleUpload, Qt::CheckStateRole).toInt(), int(Qt::Checked));
        QCOMPARE(at(OV_PublishActionsModel::ColMediaUpload, Qt::CheckStateRole).toInt(), int(Qt::Unchecked));
        // The button column has no text to show, and a column holding a number must not offer a
        // check state, or a view would draw a box beside the count.
        QVERIFY(!at(OV_PublishActionsModel::ColButton).isValid());
        QVERIFY(!at(OV_PublishActionsModel::ColArticleCount, Qt::CheckStateRole).isValid());
        // The last comparison works in both directions: State must be editable, and the other
        // eleven columns must not be.
        for (int c = 0; c < model.columnCount(); ++c) {
            const Qt::ItemFlags f = model.flags(model.index(0, c));
            QVERIFY(f.testFlag(Qt::ItemIsEnabled));
            QVERIFY(!f.testFlag(Qt::ItemIsUserCheckable));
            QCOMPARE(f.testFlag(Qt::ItemIsEditable), c == OV_PublishActionsModel::ColState);
        }
        // An invalid index belongs to no cell and must give no flags at all.
        QCOMPARE(model.flags(QModelIndex()), Qt::ItemFlags());

        // A confirmed state goes to the database.
        QVERIFY(model.setData(model.index(0, OV_PublishActionsModel::ColState), QStringLiteral("Confirmed ✓")));
        QCOMPARE(model.lastError, QString());
        // storedActions() loads the rows with a table object of its own, so the new text must have
        // reached the database and not merely the model's list.
        QCOMPARE(field(storedActions().first(), QStringLiteral("State")).toString(), QStringLiteral("Confirmed ✓"));
    }
};

// The class is declared in a source file and uses Q_OBJECT, so the generated moc code has to be
// included here, after the class definition it refers to.
IV_TEST_CLASS(TestPublishSteps)
#include "tst_publish_steps.moc"
