// The job-ticket loader on its own thread and connection, on every back
// end: tickets in their order, the jobs of one ticket, and the modes that
// read nothing.

#include "MigrationSeed.h"
#include "SkipGuard.h"
#include "TestMain.h"
#include "TestTimeouts.h"

#include "eclassmigration/OV_eClassMigration_AsyncLoader.h"
#include "eclassmigration/OV_eClassMigration_Manager.h"

#include <QSignalSpy>
#include <QTest>

// Runs real loader threads against a seeded database and compares the signals they send back.
// seedTickets takes the migration manager through its steps to create tickets; load() then runs
// one loader to its end and gathers its signals in a Seen. The database is set up once and emptied
// before each test. If the setup fails, problem keeps the reason, and init and cleanupTestCase
// consult it before they touch the database.
class TestTicketLoader : public QObject
{
    Q_OBJECT
    MigrationSeed db;
    QString problem;

    void check(const QString &error) { QVERIFY2(error.isEmpty(), qPrintable(error)); }
    // Two tickets: the first with two jobs, the second with one.
    void seedTickets(QList<QUuid> *tickets)
    {
        check(db.addRelease(QStringLiteral("eClass 10.1"), QStringLiteral("eClass"), QStringLiteral("10.1")));
        check(db.addRelease(QStringLiteral("eClass 11.1"), QStringLiteral("eClass"), QStringLiteral("11.1")));
        OV_eClassMigration_Manager *manager = OV_eClassMigration_Manager::instance();
        // The first round makes a ticket for two articles, the second for one. The tests rely on
        // this order: tickets.first() has two jobs and tickets.last() has one.
        for (int jobs : {2, 1}) {
            // The manager is a singleton, so the previous round's run has to be cleared first. The
            // steps after it build on each other: releases, then articles, then the ticket.
            manager->resetState();
            QVERIFY(manager->setRunReleases(manager->loadReleases(db.tables()), 10, 11));
            QList<MigrationSeed::Article> articles;
            check(db.addArticles(jobs, &articles));
            QList<QUuid> ids;
            for (const MigrationSeed::Article &a : articles)
                ids.append(a.id);
            QVERIFY(manager->loadArticles(ids, db.tables()));
            QVERIFY(manager->createJobTicket(db.tables()));
            // The new ticket is found in the manager's state, so its id must be read before the
            // next round resets that state.
            tickets->append(manager->state().jobTicket.value(QStringLiteral("Id")).value<QUuid>());
        }
    }
    // The outer lists count signals and the inner ones hold the rows of one signal. This keeps a
    // signal with no rows, a list holding one empty list, apart from no signal at all, an empty
    // list.
    struct Seen
    {
        QList<QList<OrveloItem>> tickets;
        QList<QList<OrveloItem>> jobs;
        int done = 0;
    };
    Seen load(int mode, const QUuid &ticket = QUuid())
    {
        Seen seen;
        OV_eClassMigration_AsyncLoader loader(mode, db.connection);
        // The ticket is set before start(), so the running thread never reads it while it is being
        // changed.
        loader.setJobTicketId(ticket);
        // With this object as context, signals emitted in the loader's thread are queued and the
        // lambdas run in the test's thread. That is why seen needs no lock.
        connect(&loader, &OV_eClassMigration_AsyncLoader::returnJobTickets, this,
                [&](const QList<OrveloItem> &rows) { seen.tickets.append(rows); });
        connect(&loader, &OV_eClassMigration_AsyncLoader::returnJobs, this,
                [&](const QList<OrveloItem> &rows) { seen.jobs.append(rows); });
        connect(&loader, &OV_eClassMigration_AsyncLoader::done, this, [&]() { ++seen.done; });
        // The spy must exist before start(), or a quick loader could finish unnoticed.
        QSignalSpy finished(&loader, &QThread::finished);
        loader.start();
        // The spy is looked at first because wait() waits for a new signal and would run into the
        // timeout if finished had already come.
        if (finished.isEmpty() && !finished.wait(IvTest::scaledTimeout(30000)))
            qWarning("loader did not finish");
        // Row signals may still be queued when finished is recorded. They have to be delivered
        // before seen is returned and the loader is destroyed.
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        return seen;
    }

private Q_SLOTS:
    void initTestCase() { problem = db.setUp(QStringLiteral("ecltkt")); }
    void init()
    {
        IV_REQUIRE_NO_PROBLEM(problem);
        db.clear();
    }
    void cleanupTestCase()
    {
        if (problem.isEmpty())
            db.tearDown();
    }

    void noTickets()
    {
        const Seen seen = load(OV_eClassMigration_AsyncLoader::LoadTickets);
        // An empty table still gives one signal with an empty list, so a receiver can tell "no
        // tickets" from "not loaded yet".
        QCOMPARE(seen.tickets.size(), 1);
        QVERIFY(seen.tickets.first().isEmpty());
        QCOMPARE(seen.done, 1);
        QVERIFY(seen.jobs.isEmpty());
    }

    void ticketsAndJobs()
    {
        QList<QUuid> tickets;
        seedTickets(&tickets);
        Seen seen = load(OV_eClassMigration_AsyncLoader::LoadTickets);
        QCOMPARE(seen.tickets.size(), 1);
        QCOMPARE(seen.tickets.first().size(), 2);
        QCOMPARE(seen.tickets.first().at(0).value(QStringLiteral("Sequence")).toInt(), 1);
        QCOMPARE(seen.tickets.first().at(1).value(QStringLiteral("Sequence")).toInt(), 2);
        seen = load(OV_eClassMigration_AsyncLoader::LoadJobs, tickets.first());
        QCOMPARE(seen.jobs.size(), 1);
        QCOMPARE(seen.jobs.first().size(), 2);
        QVERIFY(seen.tickets.isEmpty());
        // Loading both sends one list of each sort but a single done for the whole run.
        seen = load(OV_eClassMigration_AsyncLoader::LoadBoth, tickets.last());
        QCOMPARE(seen.tickets.size(), 1);
        QCOMPARE(seen.jobs.size(), 1);
        QCOMPARE(seen.jobs.first().size(), 1);
        QCOMPARE(seen.done, 1);
    }

    void modesThatReadNothing_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("nullTicket");
        QTest::addColumn<int>("jobLists");
        QTest::addColumn<int>("done");
        // Mode 1 without a ticket still answers, with one empty job list and done. Modes 3 and -1
        // send neither rows nor done, so a caller must not wait for done after them.
        QTest::newRow("jobs of no ticket") << 1 << true << 1 << 1;
        QTest::newRow("mode 3: nothing at all") << 3 << false << 0 << 0;
        QTest::newRow("negative mode") << -1 << false << 0 << 0;
    }
    void modesThatReadNothing()
    {
        QFETCH(int, mode);
        QFETCH(bool, nullTicket);
        QFETCH(int, jobLists);
        QFETCH(int, done);
        QList<QUuid> tickets;
        // Tickets and jobs are there to be found, so empty results come from the mode or the null
        // id and not from an empty database.
        seedTickets(&tickets);
        const Seen seen = load(mode, nullTicket ? QUuid() : tickets.first());
        QCOMPARE(seen.jobs.size(), jobLists);
        if (jobLists > 0)
            QVERIFY(seen.jobs.first().isEmpty());
        QVERIFY(seen.tickets.isEmpty());
        QCOMPARE(seen.done, done);
    }
};

IV_TEST_CLASS(TestTicketLoader)
#include "tst_ticket_loader.moc"
