// The validation worker and its runner over a generated assortment on every
// back end, and over articles in memory: findings, kept articles, cancel,
// time limits and the report.

#include "ResultSteps.h"
#include "TestMain.h"
#include "ValidationDb.h"

#include "core/datadef/OV_DataObjectManager.h"
#include "core/items/Orvelo_Assortment.h"
#include "core/shell/OV_PathSettings.h"
#include "db/tables/Orvelo_Assortment_Db_Object.h"
#include "validation/OV_ValidationStore.h"
#include "validation/OV_ValidationWorker.h"
#include "validation/OV_ValidationWorkerThread.h"

#include <QDir>
#include <QFile>
#include <QPointer>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QThreadPool>

#include <algorithm>

namespace {

// Builds an article without a database. Each call gives it a fresh Id, so two articles with the
// same EAN can still be told apart, which keepPassedAndSkipDeleted relies on.
Orvelo_Artikel memoryArticle(const QString &ean, bool deleted = false)
{
    Orvelo_Artikel article;
    article.setDataDef(QStringLiteral("article"));
    article.setValue(QStringLiteral("Id"), QUuid::createUuid());
    article.setValue(QStringLiteral("EAN"), ean);
    article.setValue(QStringLiteral("Deleted"), deleted);
    return article;
}

// The script must be an expression that yields a function, hence the brackets around each one. As
// the tests below show, a return of true passes the article, false gives a finding with the
// message passed here, and a string gives a finding with that string as its text. The id is
// random, so a test that depends on which of several checks runs first has to set the ids itself.
OV_ValidationDefEntry makeCheck(const QUuid &groupId, const QString &name, const QString &script,
                                const QString &message = QStringLiteral("Fehler"))
{
    OV_ValidationDefEntry check;
    check.setId(QUuid::createUuid());
    check.setGroupId(groupId);
    check.setName(name);
    check.setFinalScript(script);
    check.setErrorMessage(message);
    return check;
}

// Installs checks in the worker as a profile load would.
void install(OV_ValidationWorker &worker, const QList<OV_ValidationDefEntry> &checks)
{
    // A QMap is sorted by its key, so the checks are filed by id and not in the order of the list
    // passed in.
    QMap<QUuid, OV_ValidationDefEntry> map;
    QHash<QUuid, OV_ValidationDefEntry> definitions;
    for (const auto &c : checks) {
        map.insert(c.id(), c);
        definitions.insert(c.id(), c);
    }
    // Compiling happens here, before any article is seen. A script that does not compile raises
    // nothing at this point: it shows up as a finding of the next validateArticles call.
    worker.scriptArticle()->setChecks(worker.compileChecks(map));
    worker.scriptArticle()->setDefinitions(definitions);
}

// Keeps order and duplicates, so comparing the result checks which articles are left, how many,
// and in what order.
QStringList eansOf(const QList<Orvelo_Artikel> &articles)
{
    QStringList eans;
    for (const auto &a : articles)
        eans.append(a.ean());
    return eans;
}

// A finding that belongs to the run and not to an article has no EAN and adds an empty string
// here, so it still counts in a comparison.
QStringList eansOf(const QList<OV_ValidationError> &findings)
{
    QStringList eans;
    for (const auto &f : findings)
        eans.append(f.ean());
    return eans;
}

} // namespace

// Runs the worker at three levels: directly on articles built in memory, on the generated pool
// assortment through stored profiles, and through the runner on the global thread pool. The
// database, the report folder and the stored profiles are set up once and shared by the tests, so
// a test that changes them has to restore them or must not depend on what earlier tests left
// behind.
class TestValidationWorker : public QObject
{
    Q_OBJECT
    ValidationDb::Db db;
    // Empty as long as the setup went well. initTestCase stores its failure here, and init()
    // checks it before each test.
    QString problem;
    // Shared by the tests that write reports and removed with the object. Files pile up in it, so
    // a test that counts or compares files has to clear the folder or list it beforehand.
    QTemporaryDir reports;
    QUuid profileId;
    // A second profile linked to the same group as profileId, for the test that loads both at
    // once.
    QUuid sharedGroupProfileId;
    // The EAN of the fourth pool article, the one value that the stored check "A – EAN" rejects.
    QString failingEan;
    QUuid checkA;

private Q_SLOTS:
    // Stores two profiles: the first is linked to a group with checks A and B and to an empty
    // group, the second to the group with the checks only. It then gives the pool assortment the
    // names that the report file name is built from. Each failing step is recorded in problem and
    // ends the setup.
    void initTestCase()
    {
        problem = db.setUp(QStringLiteral("valworker"), true);
        if (!problem.isEmpty())
            return;
        failingEan = db.data.pool.at(3).ean;
        OV_ValidationStore store(db.connection);
        OV_ValidationProfileEntry profile;
        profile.setId(QUuid::createUuid());
        // The slashes and dots are there for the report name: the assortment test expects this
        // profile to appear in it as "Prüfung_.._x".
        profile.setName(QStringLiteral("Prüfung/../x"));
        OV_ValidationProfileEntry second;
        second.setId(QUuid::createUuid());
        second.setName(QStringLiteral("second"));
        OV_ValidationGroup group;
        group.setId(QUuid::createUuid());
        group.setName(QStringLiteral("Gruppe"));
        // Linked to the first profile but given no checks, so loading that profile also has to
        // cope with a group that contributes nothing.
        OV_ValidationGroup empty;
        empty.setId(QUuid::createUuid());
        // Rejects exactly one EAN. Its message holds a semicolon and quotes, the characters that
        // matter in a semicolon-separated report.
        const OV_ValidationDefEntry a = makeCheck(
            group.id(), QStringLiteral("A – EAN"),
            QStringLiteral("(function(){ return getData('EAN') != '%1'; })").arg(failingEan),
            QStringLiteral("EAN gesperrt; \"A\""));
        // Passes everything, so a finding in a run of this group can only come from check A.
        const OV_ValidationDefEntry b = makeCheck(group.id(), QStringLiteral("B"), QStringLiteral("(function(){ return true; })"));
        checkA = a.id();
        // A braced list is evaluated from left to right, so the profiles, groups and checks are
        // stored before the links that refer to them. Every call is made, even after one has
        // failed, and the first failure is what gets recorded.
        problem = firstFailure({store.saveProfile(profile), store.saveProfile(second), store.saveGroup(group),
                                store.saveGroup(empty), store.saveCheck(a), store.saveCheck(b),
                                store.link(profile.id(), group.id()), store.link(profile.id(), empty.id()),
                                store.link(second.id(), group.id())});
        if (!problem.isEmpty())
            return;
        profileId = profile.id();
        sharedGroupProfileId = second.id();

        Orvelo_Assortment_Db_Object assortments;
        assortments.setConnection(db.connection);
        // The row is read first and then changed, so that the update below writes back a full row
        // with just two values replaced.
        QList<Orvelo_Assortment> rows = assortments.select({db.data.poolAssortmentId}, Orvelo_Assortment_Db_Object::ByIdAll);
        if (rows.isEmpty()) {
            problem = QStringLiteral("no pool assortment: ") + assortments.lastError();
            return;
        }
        rows[0].setSortimentsId(QStringLiteral("S01"));
        // The colon has to be replaced in a file name: "S01" and "A:B" come out as "S01_A_B".
        rows[0].setHerstellerKuerzel(QStringLiteral("A:B"));
        if (!assortments.update(rows))
            problem = QStringLiteral("assortment update: ") + assortments.lastError();
        // The path settings are one shared instance, so this directs the reports of every worker
        // and runner in this class into the temporary folder.
        OV_PathSettings::instance()->setValue(OV_PathSettings::ValidationReport, reports.path());
    }
    // QtTest calls this before each test function and each data row, so a failed setup is reported
    // by every one of them with its reason and no test body runs on a half-filled database.
    void init() { IV_REQUIRE_NO_PROBLEM(problem); }
    // Also runs when the setup recorded a problem, so tearDown may meet a database that was only
    // partly set up.
    void cleanupTestCase() { db.tearDown(); }

    // The full path from a stored profile to the report: load the checks and the articles of the
    // assortment, validate, then write the findings to a file and compare it byte for byte.
    void assortmentRunFindsTheFailingArticle()
    {
        OV_ValidationWorker worker;
        worker.setDbConnection(db.connection);
        // Both spies have to exist before the load, because the signals are emitted while
        // loadAssortmentArticles is running.
        QSignalSpy progress(&worker, &OV_ValidationWorker::articlesValidated);
        QSignalSpy errors(&worker, &OV_ValidationWorker::error);
        const QList<OV_ValidationError> findings = worker.loadAssortmentArticles(db.data.poolAssortmentId, profileId);
        QCOMPARE(errors.count(), 0);
        // The whole pool is validated, so this also proves that no other article fails and that
        // the failing one is reported once.
        QCOMPARE(eansOf(findings), QStringList{failingEan});
        QCOMPARE(findings.at(0).entryName(), QStringLiteral("A – EAN"));
        QCOMPARE(findings.at(0).error(), QStringLiteral("EAN gesperrt; \"A\""));
        QCOMPARE(findings.at(0).value(OV_ValidationError::FieldManufacturerNumber).toString(), db.data.pool.at(3).number);
        const int n = int(db.data.pool.size());
        QCOMPARE(progress.count(), n);
        // The progress count starts at zero and ends one below the total: four articles would give
        // (0,4), (1,4), (2,4), (3,4), and never (4,4).
        for (int j = 0; j < n; ++j)
            QCOMPARE(progress.at(j), (QVariantList{j, n}));

        // The report: its name from profile, assortment and time, its header
        // and one unquoted line per finding.
        const QString path = worker.validateAndReport(findings, db.data.poolAssortmentId, {profileId}, 0);
        QVERIFY(!path.isEmpty());
        const QFileInfo info(path);
        QCOMPARE(info.absolutePath(), QDir(reports.path()).absolutePath());
        // Date and time come from the clock, so only their digit counts are checked. A matching
        // name is "Prüfung_.._x_S01_A_B_20240131_174502_0_validation.csv".
        QVERIFY2(QRegularExpression(QStringLiteral("^Prüfung_\\.\\._x_S01_A_B_\\d{8}_\\d{6}_0_validation\\.csv$"))
                     .match(info.fileName())
                     .hasMatch(),
                 qPrintable(info.fileName()));
        QFile file(path);
        // Opened without the Text flag, so line ends are not translated and the "\r\n" of the
        // report is compared as written.
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray content = file.readAll();
        // The semicolon and the quotes of the message are expected unchanged. The two semicolons
        // in a row after it enclose the empty user-defined message.
        const QByteArray expected = "EAN;ArtikelNummerHst;TEXT1;ErrorMessage;UserDefinedErrorMessage;ValidationEntryName\r\n"
            + (failingEan + ";" + db.data.pool.at(3).number + ";" + findings.at(0).value(OV_ValidationError::FieldText1).toString()
               + ";EAN gesperrt; \"A\";;A – EAN\r\n")
                  .toUtf8();
        QCOMPARE(content, expected);
    }

    // Two profiles that share a group run its checks once.
    void sharedGroupRunsOnce()
    {
        OV_ValidationWorker worker;
        worker.setDbConnection(db.connection);
        worker.loadProfiles({profileId, sharedGroupProfileId});
        // The first article fails check A and the second passes. Were the shared group's checks
        // run once per profile, the failing EAN would be listed twice.
        QList<Orvelo_Artikel> articles{memoryArticle(failingEan), memoryArticle(QStringLiteral("1"))};
        const QList<OV_ValidationError> findings = worker.validateArticles(articles, false);
        QCOMPARE(eansOf(findings), QStringList{failingEan});
    }

    // Loading the target system profiles replaces the checks loaded before, even when the
    // assortment has none: the article that the stored profile rejects now passes.
    void assortmentWithoutTargetSystems()
    {
        OV_ValidationWorker worker;
        worker.setDbConnection(db.connection);
        // Loaded only so that there are checks to be replaced; without this call the empty result
        // at the end would prove nothing.
        worker.loadProfiles({profileId});
        QVERIFY(worker.loadTargetSystemProfiles(db.data.poolAssortmentId).isEmpty());
        QList<Orvelo_Artikel> articles{memoryArticle(failingEan)};
        QVERIFY(worker.validateArticles(articles, false).isEmpty());
    }

    void reportWithoutAssortmentOrFolder()
    {
        OV_ValidationWorker worker;
        worker.setDbConnection(db.connection);
        // A null assortment id gives an empty path instead of a report. The error spy is created
        // after this call, so it counts only what writeReport emits.
        QVERIFY(worker.validateAndReport({}, QUuid(), {profileId}, 0).isEmpty());
        QSignalSpy errors(&worker, &OV_ValidationWorker::error);
        // The parent folders do not exist and are not created for the caller: writing fails, emits
        // one error that names the path, and leaves no file.
        const QString missing = reports.filePath(QStringLiteral("missing/folder/r.csv"));
        QVERIFY(!worker.writeReport({}, missing));
        QCOMPARE(errors.count(), 1);
        QCOMPARE(errors.at(0).at(0).value<OV_Error>().message(), QStringLiteral("Can not write to file: %1").arg(missing));
        QVERIFY(!QFile::exists(missing));
        const QString empty = reports.filePath(QStringLiteral("empty.csv"));
        // No findings is not a failure: the file is written with its header line alone.
        QVERIFY(worker.writeReport({}, empty));
        QFile file(empty);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), QByteArray("EAN;ArtikelNummerHst;TEXT1;ErrorMessage;UserDefinedErrorMessage;ValidationEntryName\r\n"));
    }

    // A profile or assortment that cannot be read writes no report (a name
    // without them would pass for the run's report) and says why.
    void unreadableNamePartWritesNoReport_data()
    {
        // The table to hide during the run, which makes reading that part of the report name fail.
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("text");
        QTest::newRow("profile") << QStringLiteral("ValidationProfileEntry")
                                 << QStringLiteral("The validation report was not written: the validation profile could not be read: ");
        QTest::newRow("assortment") << QStringLiteral("Assortments")
                                    << QStringLiteral("The validation report was not written: the assortment could not be read: ");
    }
    void unreadableNamePartWritesNoReport()
    {
        QFETCH(QString, table);
        QFETCH(QString, text);
        // Reports of other tests may already be in the folder, so the listing is compared with
        // this one and not with an empty folder.
        const QStringList before = QDir(reports.path()).entryList(QDir::Files);
        OV_ValidationWorker worker;
        worker.setDbConnection(db.connection);
        QSignalSpy errors(&worker, &OV_ValidationWorker::error);
        // Hidden for the single call below and restored before any result is compared. A failing
        // QCOMPARE leaves the function at once, and the table would then stay hidden for the tests
        // that follow.
        QCOMPARE(db.hideTable(table, true), QString());
        const QString path = worker.validateAndReport({}, db.data.poolAssortmentId, {profileId}, 0);
        QCOMPARE(db.hideTable(table, false), QString());
        QCOMPARE(path, QString());
        QCOMPARE(errors.count(), 1);
        const QString message = errors.at(0).at(0).value<OV_Error>().message();
        // The message has to go on after the fixed text, which means that a reason follows the
        // colon.
        QVERIFY2(message.startsWith(text) && message.size() > text.size(), qPrintable(message));
        QCOMPARE(QDir(reports.path()).entryList(QDir::Files), before);
    }

    // Reports of any size come out byte for byte: every field in UTF-8,
    // also where a line crosses what is written out in one go.
    void reportBytesOfManyFindings_data()
    {
        QTest::addColumn<int>("count");
        QTest::newRow("one finding") << 1;
        QTest::newRow("a few MiB of findings") << 14000;
    }
    void reportBytesOfManyFindings()
    {
        QFETCH(int, count);
        // Umlauts take two bytes in UTF-8, Japanese characters three and emoji four, so a
        // character cut at any of its inner bytes would show. The last text adds a control
        // character, a semicolon and quotes, which have to pass through unchanged.
        const QStringList texts{QStringLiteral("Größe ä ö ü ß"), QStringLiteral("日本語のテキスト"),
                                QStringLiteral("Emoji 🛠🧪 und \t Tab"), QStringLiteral("Steuer\u0001zeichen; \"zitiert\"")};
        QList<OV_ValidationError> findings;
        QString expected = QStringLiteral("EAN;ArtikelNummerHst;TEXT1;ErrorMessage;UserDefinedErrorMessage;ValidationEntryName\r\n");
        for (int i = 0; i < count; ++i) {
            OV_ValidationError finding;
            // The number is padded with zeros to 11 digits after "40", which gives 13 digits: i =
            // 7 becomes "4000000000007".
            const QString ean = QStringLiteral("40%1").arg(i, 11, 10, QLatin1Char('0'));
            // The text and its repeat count change with i, so lines differ in length and the
            // multi-byte characters fall at shifting offsets. For i = 5 it is the second text,
            // repeated six times.
            const QString text = texts.at(i % texts.size()).repeated(1 + i % 7);
            finding.setValue(OV_ValidationError::FieldEan, ean);
            finding.setValue(OV_ValidationError::FieldManufacturerNumber, QStringLiteral("HST-%1").arg(i));
            finding.setValue(OV_ValidationError::FieldText1, text);
            finding.setValue(OV_ValidationError::FieldError, texts.at((i + 1) % texts.size()));
            // Only every third finding, starting with the first, has a customer message. The
            // others leave an empty field that must still be written.
            finding.setValue(OV_ValidationError::FieldCustomerError, i % 3 ? QString() : texts.at((i + 2) % texts.size()));
            finding.setValue(OV_ValidationError::FieldEntryName, QStringLiteral("Prüfung %1").arg(i % 93));
            findings << finding;
            // Must use the same expressions as the fields set above, in the column order of the
            // header; a change to one side needs the same change here.
            expected += ean + ';' + QStringLiteral("HST-%1").arg(i) + ';' + text + ';' + texts.at((i + 1) % texts.size())
                + ';' + (i % 3 ? QString() : texts.at((i + 2) % texts.size())) + ';' + QStringLiteral("Prüfung %1").arg(i % 93)
                + QStringLiteral("\r\n");
        }
        OV_ValidationWorker worker;
        // Each data row gets its own file. The name does not end in "_validation.csv", so the
        // runner test neither deletes nor counts it.
        const QString path = reports.filePath(QStringLiteral("many_%1.csv").arg(count));
        QVERIFY(worker.writeReport(findings, path));
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray content = file.readAll();
        // The sizes are compared first because that failure prints both numbers, while the content
        // check below only says that the bytes differ.
        QCOMPARE(content.size(), expected.toUtf8().size());
        QVERIFY(content == expected.toUtf8());
    }

    void runner_data()
    {
        // In mode 0 the runner validates, writes a report and sends its findings. In mode 1 it
        // does none of this and only signals that it is done.
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("cancelFirst");
        QTest::newRow("validates") << 0 << false;
        QTest::newRow("mode 1 only signals done") << 1 << false;
        QTest::newRow("cancelled before it ran: no findings, no report") << 0 << true;
    }
    // Runs the runner as the program's thread pool would and checks three things: the order of its
    // signals, the findings it sends, and the number of reports it leaves.
    void runner()
    {
        QFETCH(int, mode);
        QFETCH(bool, cancelFirst);
        // Reports of one second share a name: start from an empty folder.
        for (const QString &name : QDir(reports.path()).entryList({QStringLiteral("*_validation.csv")}))
            QFile::remove(reports.filePath(name));
        // After a run the pool deletes a runnable whose autoDelete is on, which is the default, so
        // this pointer is not touched once start() has been called.
        auto *runner = new OV_ValidationWorkerThread(db.connection, db.data.poolAssortmentId, profileId, mode);
        QStringList order;
        QList<OV_ValidationError> received;
        // The signal comes from a pool thread while this thread is blocked in waitForDone and
        // handles no events. A queued call would not arrive before the checks below, so the slot
        // has to run directly in the emitting thread. The lists it fills are read only after the
        // wait has ended.
        connect(runner, &OV_ValidationWorkerThread::sendErrors, runner,
                [&](const QList<OV_ValidationError> &list) {
                    received = list;
                    order.append(QStringLiteral("sendErrors"));
                },
                Qt::DirectConnection);
        connect(runner, &OV_ValidationWorkerThread::done, runner, [&] { order.append(QStringLiteral("done")); },
                Qt::DirectConnection);
        // Emitted before the runner is started, so the request has to be remembered until the run
        // begins.
        if (cancelFirst)
            Q_EMIT runner->canceled();
        QThreadPool::globalInstance()->start(runner);
        // Returns false after 60 seconds, so a runner that hangs fails the test instead of
        // blocking it for good.
        QVERIFY(QThreadPool::globalInstance()->waitForDone(60000));
        const int after = int(QDir(reports.path()).entryList({QStringLiteral("*_validation.csv")}).size());
        if (cancelFirst) {
            // A cancelled run still sends its list, which is empty, and then signals done, so a
            // receiver waiting for either signal is not left hanging.
            QCOMPARE(order, (QStringList{"sendErrors", "done"}));
            QCOMPARE(received.size(), 0);
            QCOMPARE(after, 0);
        } else if (mode == 0) {
            QCOMPARE(order, (QStringList{"sendErrors", "done"}));
            QCOMPARE(eansOf(received), QStringList{failingEan});
            QCOMPARE(after, 1);
        } else {
            QCOMPARE(order, QStringList{"done"});
            QCOMPARE(after, 0);
        }
    }

    // ---- articles in memory ----

    void keepPassedAndSkipDeleted()
    {
        OV_ValidationWorker worker;
        // Without this the deleted article with EAN "2" would be checked too and give a second
        // finding.
        worker.setSkipDeleted(true);
        install(worker, {makeCheck(QUuid(), QStringLiteral("EAN 2"), QStringLiteral("(function(){ return getData('EAN') != '2'; })"))});
        QList<Orvelo_Artikel> articles{memoryArticle(QStringLiteral("1")), memoryArticle(QStringLiteral("2")),
                                       memoryArticle(QStringLiteral("2"), true)};
        // Both ids are read before the run, because validateArticles with true as its second
        // argument removes failed articles and the later ones move up: the article at index 2 is
        // at index 1 afterwards.
        const QUuid failing = articles.at(1).id();
        const QUuid skipped = articles.at(2).id();
        const QList<OV_ValidationError> findings = worker.validateArticles(articles, true);
        QCOMPARE(eansOf(findings), QStringList{"2"});
        QCOMPARE(findings.at(0).articleId(), failing);
        // The first (passed) and the third (deleted, skipped) stay.
        QCOMPARE(eansOf(articles), (QStringList{"1", "2"}));
        QCOMPARE(articles.at(1).id(), skipped);
    }

    void cancelGivesNoFindings()
    {
        OV_ValidationWorker worker;
        install(worker, {makeCheck(QUuid(), QStringLiteral("fails"), QStringLiteral("(function(){ return false; })"))});
        QList<Orvelo_Artikel> articles{memoryArticle(QStringLiteral("1")), memoryArticle(QStringLiteral("2")),
                                       memoryArticle(QStringLiteral("3"))};
        QSignalSpy labels(&worker, &OV_ValidationWorker::setLabelText);
        // Worker and receiver live in the same thread, so this runs inside validateArticles and
        // cancels in the middle of the run. Findings made up to then have to be dropped, as the
        // result must be empty.
        connect(&worker, &OV_ValidationWorker::articlesValidated, &worker, [&](int count, int) {
            if (count == 1)
                worker.canceled();
        });
        QVERIFY(worker.validateArticles(articles, true).isEmpty());
        // Every article fails the check and failed articles were to be removed, yet a cancelled
        // run leaves the list as it was.
        QCOMPARE(eansOf(articles), (QStringList{"1", "2", "3"}));
        QVERIFY(labels.contains(QVariantList{QStringLiteral("Canceling...")}));
        // A cancelled worker stays cancelled.
        QVERIFY(worker.validateArticles(articles, false).isEmpty());
    }

    void endlessLoopTimesOutAndTheRunGoesOn()
    {
        OV_ValidationWorker worker;
        // In milliseconds and per call of a check, so the endless loop costs this test about 300
        // ms for its two articles.
        worker.scriptArticle()->setTimeLimit(150);
        // The second check returns a string, so its finding carries "ok?" and not the default
        // message "Fehler".
        install(worker, {makeCheck(QUuid(), QStringLiteral("loop"), QStringLiteral("(function(){ for(;;){} })")),
                         makeCheck(QUuid(), QStringLiteral("text"), QStringLiteral("(function(){ return 'ok?'; })"))});
        QList<Orvelo_Artikel> articles{memoryArticle(QStringLiteral("1")), memoryArticle(QStringLiteral("2"))};
        const QList<OV_ValidationError> findings = worker.validateArticles(articles, false);
        QStringList messages;
        for (const auto &f : findings)
            messages.append(f.ean() + QLatin1Char(' ') + f.error());
        // The ids are random, so either check may run first; sorting makes the comparison
        // independent of that.
        messages.sort();
        // Two articles times two checks give four findings. The loop is stopped twice, one short
        // of the three stops after which a check is dropped, so no line about dropping it appears.
        QCOMPARE(messages, (QStringList{"1 check timed out", "1 ok?", "2 check timed out", "2 ok?"}));
    }

    // Through a stored profile on the back end: the check that does not
    // compile is the run's first finding, the good one still finds its
    // article.
    void brokenStoredCheckIsAFindingOfTheRun()
    {
        // Stores a profile and group of its own with new ids, so the profiles shared by the other
        // tests keep their checks.
        OV_ValidationStore store(db.connection);
        OV_ValidationProfileEntry profile;
        profile.setId(QUuid::createUuid());
        profile.setName(QStringLiteral("kaputt"));
        OV_ValidationGroup group;
        group.setId(QUuid::createUuid());
        group.setName(QStringLiteral("kaputte Gruppe"));
        const OV_ValidationDefEntry good = makeCheck(
            group.id(), QStringLiteral("gut"), QStringLiteral("(function(){ return getData('EAN') != '%1'; })").arg(failingEan));
        // The closing bracket of getData is missing, so the script already fails to parse.
        const OV_ValidationDefEntry broken =
            makeCheck(group.id(), QStringLiteral("Syntax – ü"), QStringLiteral("(function(){ return getData('EAN' ; })"));
        const QString failed = firstFailure({store.saveProfile(profile), store.saveGroup(group), store.saveCheck(good),
                                             store.saveCheck(broken), store.link(profile.id(), group.id())});
        QVERIFY2(failed.isEmpty(), qPrintable(failed));
        OV_ValidationWorker worker;
        worker.setDbConnection(db.connection);
        QSignalSpy errors(&worker, &OV_ValidationWorker::error);
        const QList<OV_ValidationError> findings = worker.loadAssortmentArticles(db.data.poolAssortmentId, profile.id());
        // The first entry has an empty EAN because the broken check concerns the run and no single
        // article. It comes first although the random ids may file it after the good check.
        QCOMPARE(eansOf(findings), (QStringList{QString(), failingEan}));
        QCOMPARE(findings.at(0).entryName(), QStringLiteral("Syntax – ü"));
        QVERIFY2(findings.at(0).error().startsWith(QStringLiteral("check does not compile: SyntaxError")),
                 qPrintable(findings.at(0).error()));
        QCOMPARE(findings.at(1).entryName(), QStringLiteral("gut"));
        // The error signal is sent once for the broken check, however many articles the assortment
        // has.
        QCOMPARE(errors.count(), 1);
        QVERIFY(errors.at(0).at(0).value<OV_Error>().message().startsWith(
            QStringLiteral("Validation check \"Syntax – ü\" does not compile: SyntaxError")));
    }

    // A broken check beside a good one: the good one still finds its
    // article; the broken one is a finding of the run under its name and an
    // error, whether it fails to compile, never finishes loading, or is
    // stopped per article (time or memory) until it is dropped for the rest
    // of the run.
    void brokenChecksAreReported_data()
    {
        QTest::addColumn<QString>("script");
        QTest::addColumn<int>("timeLimitMs");
        QTest::addColumn<QStringList>("expected");
        // Each expected line is "EAN|check name|error". This one starts with the bar because it
        // belongs to the run and has no EAN; %1 takes the reason for the stops.
        const QString stopped = QStringLiteral("|kaputt|check stopped after 3 stops (%1), not called for the rest of the run");
        const QString good = QStringLiteral("2|gut|Fehler 2");
        QTest::newRow("syntax error") << QStringLiteral("(function(){ return ; ) })") << 150
                                      << QStringList{QStringLiteral("|kaputt|check does not compile: SyntaxError: Expected token `;' (line 1)"), good};
        QTest::newRow("no function") << QStringLiteral("42") << 150
                                     << QStringList{QStringLiteral("|kaputt|check does not compile: the script gives no function"), good};
        // The loop runs before the script yields its function, so the time limit has to cover
        // loading as well as the calls per article.
        QTest::newRow("loop at load") << QStringLiteral("for(;;){} (function(){ return true; })") << 150
                                      << QStringList{QStringLiteral("|kaputt|check does not compile: check timed out"), good};
        // The time limit is 5000 ms here so that the memory limit is reached first; with 150 ms
        // the loop could be reported as timed out instead.
        QTest::newRow("allocation at load")
            << QStringLiteral("var heap = []; for(;;) heap.push(new Array(1e5)); (function(){ return true; })") << 5000
            << QStringList{QStringLiteral("|kaputt|check does not compile: check stopped: memory limit exceeded"), good};
        // The loop is stopped for articles 1, 2 and 3 and then dropped, so articles 4 and 5 add
        // nothing. The good check is filed first, so its finding for article 2 stands before the
        // loop's finding for the same article.
        QTest::newRow("loop per article") << QStringLiteral("(function(){ for(;;){} })") << 150
                                          << QStringList{QStringLiteral("1|kaputt|check timed out"), good,
                                                         QStringLiteral("2|kaputt|check timed out"),
                                                         QStringLiteral("3|kaputt|check timed out"),
                                                         stopped.arg(QStringLiteral("check timed out"))};
        const QString memory = QStringLiteral("check stopped: memory limit exceeded");
        QTest::newRow("allocation per article")
            << QStringLiteral("(function(){ var a = []; for(;;) a.push(new Array(1e5)); })") << 5000
            << QStringList{QStringLiteral("1|kaputt|") + memory, good, QStringLiteral("2|kaputt|") + memory,
                           QStringLiteral("3|kaputt|") + memory, stopped.arg(memory)};
    }
    void brokenChecksAreReported()
    {
        QFETCH(QString, script);
        QFETCH(int, timeLimitMs);
        QFETCH(QStringList, expected);
        OV_ValidationWorker worker;
        worker.scriptArticle()->setTimeLimit(timeLimitMs);
        // Shifting 48 by 20 bits gives 48 MiB in bytes, 50331648. The allocating scripts have to
        // pass this well within their time limit.
        worker.scriptArticle()->setMemoryLimit(qint64(48) << 20);
        QSignalSpy errors(&worker, &OV_ValidationWorker::error);
        // The good check is filed first: it runs before the broken one.
        OV_ValidationDefEntry goodCheck = makeCheck(QUuid(), QStringLiteral("gut"),
                                                    QStringLiteral("(function(){ return getData('EAN') != '2'; })"),
                                                    QStringLiteral("Fehler 2"));
        // Replaces the random id from makeCheck. The checks are filed by id and this one is lower
        // than the broken check's, so the order of the findings is fixed and can be compared
        // without sorting.
        goodCheck.setId(QUuid(QStringLiteral("{00000000-0000-0000-0000-000000000001}")));
        OV_ValidationDefEntry broken = makeCheck(QUuid(), QStringLiteral("kaputt"), script);
        broken.setId(QUuid(QStringLiteral("{00000000-0000-0000-0000-000000000002}")));
        install(worker, {goodCheck, broken});
        QList<Orvelo_Artikel> articles;
        for (const char *ean : {"1", "2", "3", "4", "5"})
            articles.append(memoryArticle(QString::fromLatin1(ean)));
        // Measured after the checks are compiled, so the comparison at the end covers what the
        // calls per article allocate.
        const qint64 before = OV_ScriptWatchdog::residentBytes();
        const QList<OV_ValidationError> findings = worker.validateArticles(articles, false);
        QStringList lines;
        for (const auto &f : findings)
            lines.append(f.ean() + QLatin1Char('|') + f.entryName() + QLatin1Char('|') + f.error());
        QCOMPARE(lines, expected);
        // Findings of the run, which have no article, must still carry the id of the check they
        // are about.
        for (const auto &f : findings)
            QCOMPARE(f.entryId(), f.entryName() == broken.name() ? broken.id() : goodCheck.id());
        QVERIFY(!errors.isEmpty());
        // The last error has to name the broken check; findings of the good check alone are no
        // reason for one.
        QVERIFY2(errors.constLast().at(0).value<OV_Error>().message().contains(QStringLiteral("\"kaputt\"")),
                 qPrintable(errors.constLast().at(0).value<OV_Error>().message()));
        // What a stopped check allocated was handed back.
        QVERIFY(OV_ScriptWatchdog::residentBytes() - before < (qint64(48) << 20));
    }

    // A caller that validates in batches after one load (as the export
    // does): the broken check is reported with the first batch only, and a
    // check stopped in one batch is not called in the next.
    void batchesOfOneLoad()
    {
        OV_ValidationWorker worker;
        // Three stops at 150 ms each: the loop costs the first batch about half a second and the
        // second batch nothing, because it is no longer called.
        worker.scriptArticle()->setTimeLimit(150);
        QSignalSpy errors(&worker, &OV_ValidationWorker::error);
        install(worker, {makeCheck(QUuid(), QStringLiteral("gut"), QStringLiteral("(function(){ return getData('EAN') != '2'; })")),
                         makeCheck(QUuid(), QStringLiteral("Syntax"), QStringLiteral("(function(){ ) })")),
                         makeCheck(QUuid(), QStringLiteral("Schleife"), QStringLiteral("(function(){ for(;;){} })"))});
        // Runs one batch on the same worker with new articles. Errors are cut to 24 characters,
        // which keeps "check timed out" whole and shortens "check stopped after 3 stops" to "check
        // stopped after 3 st", so the engine's own wording does not matter.
        const auto run = [&worker](const QStringList &eans) {
            QList<Orvelo_Artikel> articles;
            for (const QString &ean : eans)
                articles.append(memoryArticle(ean));
            QStringList lines;
            for (const auto &f : worker.validateArticles(articles, true))
                lines.append(f.ean() + QLatin1Char('|') + f.entryName() + QLatin1Char('|') + f.error().left(24));
            // The bar sorts after the digits, so lines without an EAN come after those of the
            // articles.
            lines.sort();
            return lines;
        };
        QCOMPARE(run({QStringLiteral("1"), QStringLiteral("3"), QStringLiteral("4")}),
                 (QStringList{QStringLiteral("1|Schleife|check timed out"), QStringLiteral("3|Schleife|check timed out"),
                              QStringLiteral("4|Schleife|check timed out"), QStringLiteral("|Schleife|check stopped after 3 st"),
                              QStringLiteral("|Syntax|check does not compile: ")}));
        // Five findings but only two errors: a timeout for a single article does not raise an
        // error each time.
        QCOMPARE(errors.count(), 2);
        // Only the good check still speaks: it rejects "2" and passes "5". Neither the broken
        // script nor the loop is mentioned again, and the error count stays at two.
        QCOMPARE(run({QStringLiteral("2"), QStringLiteral("5")}), QStringList{QStringLiteral("2|gut|Fehler")});
        QCOMPARE(errors.count(), 2);
    }

    // A run on the main thread without an event loop (as the console runs
    // it): the wrappers a check gets are freed when the next article comes,
    // so their number stays that of one article however long the run.
    void wrappersGoWithTheirArticle_data()
    {
        QTest::addColumn<QString>("script");
        QTest::addColumn<int>("articleCount");
        // The addError call serves as a probe: it emits errorAdded while the check is still
        // running, with its wrappers alive. It also makes a finding, although the script returns
        // true.
        const QString list = QStringLiteral("(function(){ var l = Article.getList('Referenz'); l.at(0); l.at(1);"
                                            " Article.addError('n', 1); return true; })");
        // The entries built below have the codes "a" and "Größe 日本", so one lookup hits and the
        // one for 'fehlt' finds nothing.
        const QString hash = QStringLiteral("(function(){ var h = Article.getHash('Referenz', 'Code'); h.item('a');"
                                            " h.item('fehlt'); Article.addError('n', 1); return true; })");
        const QString nested = QStringLiteral("(function(){ Article.getGroup('KeineGruppe');"
                                              " Article.getList('Referenz').at(0).getList('Referenz');"
                                              " Article.addError('n', 1); return true; })");
        // The short and the long run must behave alike: wrappers kept from article to article
        // would make the count grow over 120 articles.
        for (int n : {3, 120}) {
            QTest::addRow("list entries, %d articles", n) << list << n;
            QTest::addRow("hash items, %d articles", n) << hash << n;
            QTest::addRow("nested lists, %d articles", n) << nested << n;
        }
    }
    void wrappersGoWithTheirArticle()
    {
        QFETCH(QString, script);
        QFETCH(int, articleCount);
        // Lists are attached by the number of their data definition, while the scripts ask for
        // them by name. A negative number means that the name is not known.
        const int refNo = OV_DataObjectManager::instance()->dataDefNo(QStringLiteral("Referenz"));
        QVERIFY(refNo >= 0);
        OV_ValidationWorker worker;
        install(worker, {makeCheck(QUuid(), QStringLiteral("Wrapper ✓"), script)});
        QList<Orvelo_Artikel> articles;
        for (int i = 0; i < articleCount; ++i) {
            Orvelo_Artikel article = memoryArticle(QStringLiteral("400%1").arg(i));
            OrveloItem first(QStringLiteral("Referenz"));
            first.setValue(QStringLiteral("Code"), QStringLiteral("a"));
            OrveloItem second(QStringLiteral("Referenz"));
            second.setValue(QStringLiteral("Code"), QStringLiteral("Größe 日本"));
            // Two entries, as the list script reads positions 0 and 1.
            article.appendList(refNo, {first, second});
            articles << article;
        }
        // Seen from inside each check: the wrappers alive at that moment and
        // every wrapper made so far.
        OV_JSArticle *scripted = worker.scriptArticle();
        QList<int> alive;
        QList<QPointer<QObject>> made;
        // Called directly from within the running check, so it sees the wrappers of the current
        // article before they are freed.
        connect(scripted, &OV_JSArticle::errorAdded, this, [&] {
            alive << scripted->wrapperCount();
            for (QObject *child : scripted->findChildren<QObject *>())
                made << QPointer<QObject>(child);
        });
        const QList<OV_ValidationError> findings = worker.validateArticles(articles, false);
        // One addError per article gives one finding per article, so every check did run to its
        // probe.
        QCOMPARE(findings.size(), articleCount);
        QCOMPARE(alive.size(), articleCount);
        QVERIFY(alive.first() > 0);
        // The highest count of the whole run equals that of the first article. One wrapper left
        // over per article would already give a higher count at the second.
        QCOMPARE(*std::max_element(alive.cbegin(), alive.cend()), alive.first());
        // Nothing waits for an event loop: every wrapper is gone already.
        QCOMPARE(scripted->wrapperCount(), 0);
        for (const QPointer<QObject> &object : std::as_const(made))
            QVERIFY(object.isNull());
    }

    // With no checks installed there is nothing to fail, so the article gives no finding and stays
    // in the list although failed ones are to be removed.
    void profileWithoutChecksPassesAll()
    {
        OV_ValidationWorker worker;
        install(worker, {});
        QList<Orvelo_Artikel> articles{memoryArticle(QStringLiteral("1"))};
        QVERIFY(worker.validateArticles(articles, true).isEmpty());
        QCOMPARE(articles.size(), 1);
    }

    void reportNames_data()
    {
        QTest::addColumn<QString>("setting");
        QTest::addColumn<QString>("folder");
        QTest::newRow("no separator") << "/tmp/r" << "/tmp/r/";
        QTest::newRow("slash") << "/tmp/r/" << "/tmp/r/";
        QTest::newRow("backslash") << "C:\\r\\" << "C:\\r\\";
        // An empty setting stays empty. A separator added here would turn it into "/", the root of
        // the file system.
        QTest::newRow("empty") << "" << "";
        // A setting of one character is returned as it is, unlike "/tmp/r", which gets a slash at
        // its end.
        QTest::newRow("one character") << "r" << "r";
    }
    void reportNames()
    {
        QFETCH(QString, setting);
        QFETCH(QString, folder);
        QCOMPARE(OV_ValidationWorker::reportFolder(setting), folder);
    }

    void reportFileNameParts_data()
    {
        QTest::addColumn<QString>("profile");
        QTest::addColumn<QString>("kuerzel");
        QTest::addColumn<QString>("expected");
        QTest::newRow("plain") << "Pruefung" << "ABC" << "Pruefung_S01_ABC_20240131_174502_0_validation.csv";
        // The slash becomes an underscore and the dots at the start of the name are dropped. Dots
        // further inside stay, as in "Prüfung_.._x" of the assortment test.
        QTest::newRow("climbing profile") << "../x" << "ABC" << "_x_S01_ABC_20240131_174502_0_validation.csv";
        // Slash and backslash are both replaced, whichever of them the platform uses as its
        // separator.
        QTest::newRow("separators in the short code") << "P" << "a/b\\c" << "P_S01_a_b_c_20240131_174502_0_validation.csv";
        QTest::newRow("emoji stays") << "Prüfung 🔍" << "ÄÖ" << "Prüfung 🔍_S01_ÄÖ_20240131_174502_0_validation.csv";
    }
    void reportFileNameParts()
    {
        QFETCH(QString, profile);
        QFETCH(QString, kuerzel);
        QFETCH(QString, expected);
        // A fixed time makes the whole name predictable: this one is written as "20240131_174502".
        const QDateTime time(QDate(2024, 1, 31), QTime(17, 45, 2));
        const QString name = OV_ValidationWorker::reportFileName(profile, QStringLiteral("S01"), kuerzel, time, 0);
        QCOMPARE(name, expected);
        // A slash left in the name would make it a path and put the report into another folder
        // than the one set.
        QVERIFY(!name.contains(QLatin1Char('/')));
    }
};

IV_TEST_CLASS(TestValidationWorker)
#include "tst_validation_worker.moc"
