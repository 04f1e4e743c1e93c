// The built-in profile over a stored assortment on every back end: one
// worker and a worker whose list is split over several threads (each with
// its own connection) give the same findings and the same report bytes; the
// runner does too, counts its progress over the whole assortment and gives
// nothing after a cancel in the middle of the run.

#include "ValidationFindingLines.h"
#include "ArticleGenerator.h"
#include "BackendFixture.h"
#include "ResultSteps.h"
#include "TestMain.h"

#include "core/shell/OV_PathSettings.h"
#include "db/Orvelo_DB_BaseObject.h"
#include "validation/OV_ValidationGroup.h"
#include "validation/OV_ValidationProfileFile.h"
#include "validation/OV_ValidationStore.h"
#include "validation/OV_ValidationWorker.h"
#include "validation/OV_ValidationWorkerThread.h"

#include <QDir>
#include <QFile>
#include <QMutex>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <QThreadPool>

#include <algorithm>
#include <numeric>

namespace {
namespace builtinslices {

// Enough articles for four threads of at least the smallest slice.
constexpr int poolSize = 4 * OV_ValidationWorker::minArticlesPerWorker + 30;

// The article's own values and every entry of the lists and groups the
// built-in checks read, in order, as one text.
const char *const detailsDump = R"JS((function(){
    var out = [String(getData('EAN')), String(getData('TEXT1')), String(getData('UMVERPACKUNGEAN'))];
    var lists = { Medien: ['QUELLE', 'DOKUMENTART'], EK_PREIS: ['PREIS', 'WAEHRUNG', 'GUELTIGKEITSBEGINN'],
                  VK_PREIS: ['PREIS', 'WAEHRUNG'], Classification: ['System', 'GroupId'],
                  RegulationList: ['CountryId'], Dimension: ['MASSANGABE', 'MASSWERT'], Referenz: ['Code'] };
    for (var name in lists) {
        var l = Article.getList(name);
        out.push(name + ':' + l.count());
        for (var i = 0; i < l.count(); ++i)
            for (var f = 0; f < lists[name].length; ++f)
                out.push(String(l.at(i).getData(lists[name][f])));
    }
    var g = Article.getGroup('MedienTextGroup');
    out.push('MedienTextGroup:' + g.count());
    for (var j = 0; j < g.count(); ++j)
        out.push(String(g.at(j).getData('SPRACHE')) + '/' + String(g.at(j).getData('KURZTEXT')));
    return out.join('|');
}))JS";

// An unreadable file gives the marker text instead of empty bytes, so it cannot pass for an empty
// report. Two unreadable files would still compare equal, which is why the caller first checks
// that both reports were written.
QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

} // namespace builtinslices
} // namespace

using namespace builtinslices;

// initTestCase stores the articles and both profiles once, and every row of every test then runs
// over that same data. Qt Test calls initTestCase first, init before each row and cleanupTestCase
// last, so the ids and the dataset are filled before a test reads them.
class BuiltinProfileSlicesTest : public QObject
{
    Q_OBJECT

    BackendFixture fixture;
    Orvelo_DB_Connection connection;
    QList<Orvelo_DB_BaseObject *> tables;
    ArticleGenerator::Dataset data;
    QUuid profileId;
    QUuid detailsProfileId;
    // Shared by the reports written directly here and, through the path setting, by those of the
    // runner. The two kinds are told apart by name: one.csv and many.csv do not match
    // *_validation.csv.
    QTemporaryDir reports;
    // Text of the first setup step that failed, empty when the setup is complete. Later setup
    // steps look at it so that they do not run on a half-filled database.
    QString problem;

    // A new worker for each run, so nothing kept in a worker can pass from one run to the next.
    // Only the worker count differs between two runs over the same assortment.
    QList<OV_ValidationError> runWith(int workers, const QUuid &assortmentId)
    {
        OV_ValidationWorker worker;
        worker.setDbConnection(connection);
        worker.setWorkerCount(workers);
        return worker.loadAssortmentArticles(assortmentId, profileId);
    }

private Q_SLOTS:
    void initTestCase()
    {
        problem = fixture.openWithSchema(QStringLiteral("valslices"), &connection, &tables);
        if (!problem.isEmpty())
            return;
        ArticleGenerator::Profile profile;
        profile.poolArticles = poolSize;
        profile.packagePercent = 25;
        // With m for minArticlesPerWorker the pool has 4m + 30 articles, and half of it is 2m +
        // 15. That stays above the 2m findings the details test asks for, so lowering this
        // percentage can make that test fail.
        profile.assortmentPercent = 50;
        data = ArticleGenerator::generate(profile);
        problem = ArticleGenerator::write(connection, data);
        if (!problem.isEmpty())
            return;
        const OV_Result<OV_ValidationProfileEntry> read
            = OV_ValidationProfileFile::read(QStringLiteral(":/files/IV4_Prüfungen_DE.json"));
        if (!read) {
            problem = read.errorMessage();
            return;
        }
        OV_ValidationProfileEntry builtin = *read;
        // The runs find the profile by its id, and link() ties the groups to it, so the id has to
        // be there before the first save.
        if (builtin.id().isNull())
            builtin.setId(QUuid::createUuid());
        OV_ValidationStore store(connection);
        // The result is carried through the loops: each step runs only while it is still good, so
        // after a failure the rest is skipped and the first error is the one reported.
        OV_Result<> stored = store.saveProfile(builtin);
        for (const OV_ValidationGroup &group : builtin.groups()) {
            if (stored)
                stored = store.saveGroup(group);
            // The link names both ids, so it comes after the profile and the group have been
            // saved.
            if (stored)
                stored = store.link(builtin.id(), group.id());
            for (const OV_ValidationDefEntry &check : group.entries()) {
                if (stored)
                    stored = store.saveCheck(check);
            }
        }
        if (!stored)
            problem = QStringLiteral("profile: ") + stored.errorMessage();
        profileId = builtin.id();
        // One check that gives the article's lists and groups as its
        // message: what each way of reading the articles gave, value by value.
        OV_ValidationProfileEntry details;
        details.setId(QUuid::createUuid());
        details.setName(QStringLiteral("Details ✓"));
        details.setMergePoolAndAssortmentData(true);
        OV_ValidationGroup group;
        group.setId(QUuid::createUuid());
        group.setName(QStringLiteral("Auszug"));
        OV_ValidationDefEntry dump;
        dump.setId(QUuid::createUuid());
        // Takes the id the group was given above. Read before setId, it would not be the id the
        // group is stored under.
        dump.setGroupId(group.id());
        dump.setName(QStringLiteral("Listen"));
        dump.setErrorMessage(QStringLiteral("leer"));
        // The script returns a text and not true or false. The details test gets that text back
        // through error(), one line for each finding.
        dump.setFinalScript(QString::fromUtf8(detailsDump));
        group.setEntries({dump});
        if (problem.isEmpty()) {
            // The calls in a braced list run from left to right, so the profile and the group are
            // saved before they are linked. Unlike the chain above, all four calls run even when
            // an early one fails, and the first failure is then picked out.
            const QString failed = firstFailure({store.saveProfile(details), store.saveGroup(group),
                                                 store.link(details.id(), group.id()), store.saveCheck(dump)});
            if (!failed.isEmpty())
                problem = QStringLiteral("details profile: ") + failed;
        }
        detailsProfileId = details.id();
        // The runner is given no report path in its constructor, so this setting, which holds for
        // the whole process, is what leads its report into the temporary folder.
        OV_PathSettings::instance()->setValue(OV_PathSettings::ValidationReport, reports.path());
    }
    void init() { IV_REQUIRE_NO_PROBLEM(problem); }
    void cleanupTestCase()
    {
        // The order matters: the connection is closed and the member is reset to an empty one
        // before the fixture is torn down, so this class no longer holds the database by then.
        connection.close();
        connection = Orvelo_DB_Connection();
        fixture.tearDown();
    }

    // An even split of the pool over four workers gives each at least m + 7 articles, where m is
    // minArticlesPerWorker. The second assortment, at about 2m + 15, has room for only two slices
    // of that size, so its row asks for more workers than there are full slices.
    void slicedRunGivesOneWorkersFindingsAndReport_data()
    {
        QTest::addColumn<bool>("pool");
        QTest::addColumn<int>("workers");
        QTest::newRow("pool, 4 workers") << true << 4;
        QTest::newRow("pool, 3 workers") << true << 3;
        QTest::newRow("second assortment, 4 workers") << false << 4;
    }
    void slicedRunGivesOneWorkersFindingsAndReport()
    {
        QFETCH(bool, pool);
        QFETCH(int, workers);
        const QUuid assortmentId = pool ? data.poolAssortmentId : data.assortmentId;
        const QList<OV_ValidationError> one = runWith(1, assortmentId);
        const QList<OV_ValidationError> many = runWith(workers, assortmentId);
        // Two empty lists would compare equal, so the single run must have found something before
        // the comparison means anything.
        QVERIFY(!one.isEmpty());
        QCOMPARE(validationFindingLines(many), validationFindingLines(one));

        // Findings of many checks: the comparison covers much of the profile.
        QSet<QString> checks;
        // Counts distinct check names and not findings: one check failing on a thousand articles
        // still counts as one.
        for (const OV_ValidationError &f : one)
            checks.insert(f.entryName());
        QVERIFY2(checks.size() >= 10, qPrintable(QString::number(checks.size())));

        // This worker gets neither connection nor worker count, because the report is written from
        // the findings passed in. Equal bytes therefore also show that both lists came in an order
        // that gives the same file.
        OV_ValidationWorker writer;
        const QString onePath = reports.filePath(QStringLiteral("one.csv"));
        const QString manyPath = reports.filePath(QStringLiteral("many.csv"));
        QVERIFY(writer.writeReport(one, onePath));
        QVERIFY(writer.writeReport(many, manyPath));
        QCOMPARE(fileBytes(manyPath), fileBytes(onePath));
    }

    // With several workers the article details are read in parts on
    // connections of their own: every article has the same lists, entries
    // and values, in the same order, as from one read.
    void detailsReadInPartsAreThoseOfOneRead_data()
    {
        QTest::addColumn<bool>("pool");
        QTest::addColumn<int>("workers");
        QTest::newRow("pool, 4 workers") << true << 4;
        QTest::newRow("second assortment with base articles, 3 workers") << false << 3;
    }
    void detailsReadInPartsAreThoseOfOneRead()
    {
        QFETCH(bool, pool);
        QFETCH(int, workers);
        const QUuid assortmentId = pool ? data.poolAssortmentId : data.assortmentId;
        // The lines are kept in the order the worker returned them and are not sorted, so a slice
        // put back in the wrong place fails the comparison even when each article's values are
        // right.
        const auto dumps = [&](int count) {
            OV_ValidationWorker worker;
            worker.setDbConnection(connection);
            worker.setWorkerCount(count);
            QStringList lines;
            for (const OV_ValidationError &f : worker.loadAssortmentArticles(assortmentId, detailsProfileId))
                lines << f.error();
            return lines;
        };
        const QStringList one = dumps(1);
        QVERIFY(one.size() >= 2 * OV_ValidationWorker::minArticlesPerWorker);
        QCOMPARE(dumps(workers), one);
        // The fixture has lists to compare.
        QVERIFY(std::any_of(one.cbegin(), one.cend(), [](const QString &line) {
            // Neither list is the last part of the dump, so its count is followed by the
            // separator. "Medien:0|" thus matches an empty list only: a list of ten gives
            // "Medien:10|", which does not contain it. One article with entries in both lists is
            // enough.
            return !line.contains(QStringLiteral("Medien:0|")) && !line.contains(QStringLiteral("VK_PREIS:0|"));
        }));
    }

    void runner_data()
    {
        QTest::addColumn<bool>("cancelHalfWay");
        QTest::newRow("whole run") << false;
        QTest::newRow("cancelled half way: no findings, no report") << true;
    }
    void runner()
    {
        QFETCH(bool, cancelHalfWay);
        // The folder is shared by the rows, so the report of the whole run would otherwise be
        // counted in the cancelled row, which expects none.
        for (const QString &name : QDir(reports.path()).entryList({QStringLiteral("*_validation.csv")}))
            QFile::remove(reports.filePath(name));
        const QList<OV_ValidationError> expected = cancelHalfWay ? QList<OV_ValidationError>()
                                                                 : runWith(1, data.poolAssortmentId);
        // The thread pool deletes a runnable after its run unless autoDelete is switched off, so
        // the pointer is not used by this function once the run has been started.
        auto *runner = new OV_ValidationWorkerThread(connection, data.poolAssortmentId, profileId, 0);
        QMutex mutex;
        QList<int> values;
        int maximum = 0;
        QList<OV_ValidationError> received;
        bool sent = false;
        // A direct connection runs the lambda in the emitting thread, during the emit. A queued
        // one would need an event loop, but this thread is blocked in waitForDone, so the values
        // would not have arrived by the time they are checked.
        connect(runner, &OV_ValidationWorkerThread::setValue, runner,
                [&](int value) {
                    QMutexLocker lock(&mutex);
                    values << value;
                    // The signal goes out while the mutex is held. QMutex is not recursive, so a
                    // slot called directly by canceled must not emit setValue or setMaximum in
                    // turn.
                    if (cancelHalfWay && value == poolSize / 2)
                        Q_EMIT runner->canceled();
                },
                Qt::DirectConnection);
        connect(runner, &OV_ValidationWorkerThread::setMaximum, runner,
                [&](int value) {
                    QMutexLocker lock(&mutex);
                    // Keeps the last maximum sent. The cancelled row also expects poolSize, so the
                    // full count has to be announced before the cancel takes effect.
                    maximum = value;
                },
                Qt::DirectConnection);
        connect(runner, &OV_ValidationWorkerThread::sendErrors, runner,
                [&](const QList<OV_ValidationError> &list) {
                    received = list;
                    // An empty list alone could also mean that the signal never came. The flag
                    // shows that a cancelled run still reports its end, with no findings.
                    sent = true;
                },
                Qt::DirectConnection);
        QThreadPool::globalInstance()->start(runner);
        QVERIFY(QThreadPool::globalInstance()->waitForDone(120000));
        QVERIFY(sent);
        QCOMPARE(validationFindingLines(received), validationFindingLines(expected));
        const int written = int(QDir(reports.path()).entryList({QStringLiteral("*_validation.csv")}).size());
        QCOMPARE(written, cancelHalfWay ? 0 : 1);
        QCOMPARE(maximum, poolSize);
        if (!cancelHalfWay) {
            // After the loader's steps: every article once, in order.
            QList<int> all(poolSize);
            std::iota(all.begin(), all.end(), 0);
            // Keeps the start position below from going negative. If the loader sent 5 values
            // first, the list holds poolSize + 5 and the last poolSize of them start at index 5.
            QVERIFY(values.size() >= poolSize);
            QCOMPARE(values.mid(values.size() - poolSize), all);
        } else {
            // The loader's own values count here too, so loading and checking together must stop
            // short of poolSize values.
            QVERIFY(values.size() < poolSize);
        }
    }
};

IV_TEST_CLASS(BuiltinProfileSlicesTest)
#include "tst_builtin_profile_slices.moc"
