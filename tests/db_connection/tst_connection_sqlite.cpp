/*
 * Exercises the SQLite backend against real files: where the database and its attached
 * class-system file lie, which settings a session carries, how writers wait for one another, and
 * which rights the files end up with. Most tests open a handle through the shared fixture, run SQL
 * with BackendFixture::exec and scalar, and compare what the session reports. exec hands back an
 * error text, so an empty string means success. The tests on file location and file rights go
 * through ORV_Db_Controller instead. A cloned connection is removed from Qt's registry by name,
 * after the block that holds its handles has closed.
 */
#include "TestMain.h"

#include "BackendFixture.h"
#include "db/ORV_Db_Controller.h"
#include "db/OV_LockWait.h"
#include "db/OV_TransactionScope.h"
#include "db/Orvelo_DB_Connection.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSemaphore>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QtConcurrentRun>

// The embedded database: its file in the user's data folder, the
// class-system file attached under the schema name (also after a clone or a
// reopen), WAL mode, the busy timeout and REGEXP.
class TestConnectionSqlite : public QObject
{
    Q_OBJECT

    BackendFixture fixture;

    // The main connection reads the probe by this name, while the writer creates it by its bare
    // name on the class-system connection.
    QString classProbe() const { return fixture.classTable(QStringLiteral("sys_class_attach_probe")); }

private Q_SLOTS:
    void initTestCase() { fixture.setUp(QStringLiteral("sqlite")); }
    void cleanupTestCase() { fixture.tearDown(); }
    // Qt Test calls this before each test function and again before each data row. A skip here
    // keeps the body from running, so the tests below need no backend check of their own.
    void init()
    {
        if (BackendFixture::backend() != BackendFixture::Sqlite)
            QSKIP("SQLite only");
        IV_REQUIRE_BACKEND(fixture);
    }

    void defaultFileInTheUsersDataFolder()
    {
        const QString folder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
        // Has to come before the removal: without test mode the path would be the user's real data
        // folder.
        QVERIFY(QStandardPaths::isTestModeEnabled());
        // removeRecursively() also returns true for a folder that does not exist, so a first run
        // passes. The check after it makes sure that the folder found later was made by the open
        // below.
        QVERIFY(QDir(folder).removeRecursively());
        QVERIFY(!QFileInfo::exists(folder));

        ORV_Db_Controller controller;
        QVERIFY(controller.openSqliteFile());
        Orvelo_DB_Connection &connection = controller.connection();
        QVERIFY2(connection.isOpen(), qPrintable(controller.errorText()));
        const QString file = QDir(folder).filePath(QStringLiteral("orv_itemvlt.db.sqlite"));
        QCOMPARE(connection.databaseName(), file);
        QCOMPARE(ORV_Db_Controller::defaultSqliteFile(), file);
        QVERIFY(QFileInfo::exists(file));
        // The class-system file lies beside it.
        const QString schemaFile = QDir(folder).filePath(QStringLiteral("orv_itemvlt.db.")
                                                         + Orvelo_DB_Connection::defaultSchemaName()
                                                         + QStringLiteral(".sqlite"));
        // The schema name goes between the base name and the suffix: a schema called abc would
        // give orv_itemvlt.db.abc.sqlite.
        QVERIFY(QFileInfo::exists(schemaFile));
        QCOMPARE(connection.eclassDatabase().databaseName(), schemaFile);
        // Plain table names land in the main file.
        QSqlDatabase &db = connection.database();
        QCOMPARE(BackendFixture::exec(db, QStringLiteral("CREATE TABLE plain_probe (n INTEGER)")), QString());
        QCOMPARE(BackendFixture::scalar(db, QStringLiteral("SELECT file FROM pragma_database_list WHERE name='main'"))
                     .toString(),
                 file);
    }

    // Each connection of the handle runs in WAL mode, so that readers and
    // the writers of other connections do not lock each other out.
    void walModeOnEveryConnection_data()
    {
        // The two flags are independent: eclass picks which of the handle's two connections is
        // looked at, clone whether that one is first replaced by a clone.
        QTest::addColumn<bool>("eclass");
        QTest::addColumn<bool>("clone");
        QTest::newRow("main") << false << false;
        QTest::newRow("class-system") << true << false;
        QTest::newRow("main clone") << false << true;
        QTest::newRow("class-system clone") << true << true;
    }
    void walModeOnEveryConnection()
    {
        QFETCH(bool, eclass);
        QFETCH(bool, clone);
        // Declared outside the block because the name must outlive the handle: removeDatabase()
        // has to run when no QSqlDatabase of that connection is left, or Qt warns that it is still
        // in use.
        QString cloneName;
        {
            Orvelo_DB_Connection connection = fixture.open();
            if (clone) {
                // Cloning moves this handle over to the new connection and returns its name, so
                // the database fetched below is already the clone. An empty name means that the
                // clone did not open.
                cloneName = eclass ? connection.cloneEclassConnection() : connection.cloneConnection();
                QVERIFY(!cloneName.isEmpty());
            }
            QSqlDatabase &db = eclass ? connection.eclassDatabase() : connection.database();
            QVERIFY(db.isOpen());
            QCOMPARE(BackendFixture::scalar(db, QStringLiteral("PRAGMA journal_mode")).toString(), QStringLiteral("wal"));
            // The journal mode belongs to a database file, not to the session. The unqualified
            // form above answers for the main file, so the attached one is asked through its
            // quoted schema name.
            const QString schemaMode = QStringLiteral("PRAGMA %1.journal_mode").arg(fixture.dialect().quote(fixture.schemaName()));
            QCOMPARE(BackendFixture::scalar(db, schemaMode).toString(), QStringLiteral("wal"));
            // Foreign key checks are a setting of the session and are not stored in the file, so a
            // clone has to switch them on again for itself.
            QCOMPARE(BackendFixture::scalar(db, QStringLiteral("PRAGMA foreign_keys")).toInt(), 1);
        }
        if (!cloneName.isEmpty())
            QSqlDatabase::removeDatabase(cloneName);
    }

    // A handle cloned for one kind of work (an export's reads) keeps the
    // statements added to it, on the main file and the attached one, on its
    // own session and on every later one; the handle it came from keeps the
    // session's large cache.
    void addedStatementsHoldOnTheCloneOnly_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("added to the clone") << "clone";
        QTest::newRow("after close and reopen") << "reopen";
        QTest::newRow("clone of the clone") << "clone again";
    }
    void addedStatementsHoldOnTheCloneOnly()
    {
        QFETCH(QString, how);
        QStringList clones;
        {
            Orvelo_DB_Connection main = fixture.open();
            // work starts as a copy of main and gets a session of its own from cloneConnection().
            // The statements are added only after that, so that they stay off main's session.
            Orvelo_DB_Connection work = main;
            clones << work.cloneConnection();
            QVERIFY(!clones.last().isEmpty());
            work.addSessionStatements(fixture.dialect().readOnceStatements(work.schemaName()));
            if (how == QLatin1String("reopen")) {
                // Nothing is reopened here. The database() call in the loop below starts the new
                // session, which has to run the added statements again.
                work.close();
            } else if (how == QLatin1String("clone again")) {
                // This registers one more connection, so both names are kept for removal at the
                // end.
                clones << work.cloneConnection();
                QVERIFY(!clones.last().isEmpty());
            }
            const QString schema = fixture.dialect().quote(fixture.schemaName()) + QLatin1Char('.');
            // Cache and mapping sizes are held per database file, so each check runs twice: with
            // no prefix for the main file, then with the schema prefix for the attached one.
            // mmap_size is in bytes, which makes the lower bound 1 GiB.
            for (const QString &prefix : {QString(), schema}) {
                // SQLite reports a cache size set in KiB as a negative number and one set in pages
                // as a positive number. With the sign turned, -4096 reads as 4096 KiB and passes,
                // while a page count turns negative and fails the first half of the check.
                const qint64 workCacheKib = -BackendFixture::scalar(work.database(), QStringLiteral("PRAGMA ") + prefix
                                                                        + QStringLiteral("cache_size")).toLongLong();
                QVERIFY2(workCacheKib > 0 && workCacheKib <= 4096, qPrintable(prefix + QString::number(workCacheKib)));
                // The whole file within the mapping, well past the session's.
                QVERIFY(BackendFixture::scalar(work.database(), QStringLiteral("PRAGMA ") + prefix
                                                                    + QStringLiteral("mmap_size")).toLongLong()
                        >= qint64(1) << 30);
                // The value means 65536 KiB, that is 64 MiB, so main's cache was not cut down
                // along with the clone's.
                QCOMPARE(BackendFixture::scalar(main.database(), QStringLiteral("PRAGMA ") + prefix
                                                                     + QStringLiteral("cache_size")).toInt(),
                         -65536);
            }
            QCOMPARE(BackendFixture::scalar(work.database(), QStringLiteral("PRAGMA journal_mode")).toString(),
                     QStringLiteral("wal"));
        }
        for (const QString &name : std::as_const(clones))
            QSqlDatabase::removeDatabase(name);
    }

    void classSystemFileAttached_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("opened") << "open";
        QTest::newRow("after a clone") << "clone";
        QTest::newRow("after close and reopen") << "reopen";
    }
    void classSystemFileAttached()
    {
        QFETCH(QString, how);
        {
            // The row goes in through the class-system connection and is read back further down
            // through another handle's main connection. That works only if both reach the same
            // file.
            Orvelo_DB_Connection writer = fixture.open();
            // The table may still stand from an earlier data row. IF NOT EXISTS and the DELETE
            // bring it to a known state, so that the SELECT below finds just the one 42.
            BackendFixture::exec(writer.eclassDatabase(), QStringLiteral("CREATE TABLE IF NOT EXISTS sys_class_attach_probe (n INTEGER)"));
            BackendFixture::exec(writer.eclassDatabase(), QStringLiteral("DELETE FROM sys_class_attach_probe"));
            QCOMPARE(BackendFixture::exec(writer.eclassDatabase(),
                                          QStringLiteral("INSERT INTO sys_class_attach_probe VALUES (42)")),
                     QString());
        }
        QString cloneName;
        {
            Orvelo_DB_Connection connection = fixture.open();
            if (how == QLatin1String("clone")) {
                cloneName = connection.cloneConnection();
                QVERIFY(!cloneName.isEmpty());
            } else if (how == QLatin1String("reopen")) {
                connection.close();
                QVERIFY(!connection.isOpen());
            }
            // For the reopen row this call brings the closed handle back, and the class-system
            // file must be attached again by then, or the SELECT would not find the table.
            QSqlDatabase &db = connection.database();
            QVERIFY2(db.isOpen(), qPrintable(connection.lastError()));
            QCOMPARE(BackendFixture::scalar(db, QStringLiteral("SELECT n FROM ") + classProbe()).toInt(), 42);
        }
        if (!cloneName.isEmpty())
            QSqlDatabase::removeDatabase(cloneName);
    }

    void regexpAvailable_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<int>("matches");
        // The pattern is searched for anywhere in the text, so M[0-9]+ finds M8 at the end. ^M
        // finds nothing, as the text begins with S, and B does not match abc because case counts.
        QTest::newRow("inside") << "Schraube M8" << "M[0-9]+" << 1;
        QTest::newRow("anchored, no match") << "Schraube M8" << "^M" << 0;
        QTest::newRow("case-sensitive") << "abc" << "B" << 0;
    }
    void regexpAvailable()
    {
        QFETCH(QString, text);
        QFETCH(QString, pattern);
        QFETCH(int, matches);
        Orvelo_DB_Connection connection = fixture.open();
        // SQLite turns X REGEXP Y into a call of regexp(Y, X), so the text is bound first and the
        // pattern second.
        const QVariant result =
            BackendFixture::scalar(connection.database(), QStringLiteral("SELECT ? REGEXP ?"), {text, pattern});
        // An invalid QVariant also converts to 0, so without this check a failed statement would
        // pass for "no match" in the rows that expect 0.
        QVERIFY(result.isValid());
        QCOMPARE(result.toInt(), matches);
    }

    // A writer that finds the file locked waits for the other writer
    // instead of failing at once.
    void writerWaitsForTheOtherWriter()
    {
        Orvelo_DB_Connection main = fixture.open();
        QCOMPARE(BackendFixture::exec(main.database(), QStringLiteral("CREATE TABLE IF NOT EXISTS busy_probe (n INTEGER)")),
                 QString());
        QSemaphore locked;
        QFuture<QString> holder = QtConcurrent::run([main, &locked]() {
            QString name;
            QString error;
            {
                // Qt lets a connection be used only on the thread that created it, so the clone is
                // made inside the task and not handed in.
                Orvelo_DB_Connection own = main;
                name = own.cloneConnection();
                QSqlDatabase &db = own.database();
                // Takes the write lock at once. A plain BEGIN would take it only at the first
                // write.
                error = BackendFixture::exec(db, QStringLiteral("BEGIN IMMEDIATE"));
                error += BackendFixture::exec(db, QStringLiteral("INSERT INTO busy_probe VALUES (1)"));
                // Released only after the lock is taken and the row written, so that the main
                // thread starts its INSERT during the 400 ms in which the lock is held.
                locked.release();
                QThread::msleep(400);
                // The error texts are strung together, so the result is empty only if all three
                // statements went through.
                error += BackendFixture::exec(db, QStringLiteral("COMMIT"));
            }
            QSqlDatabase::removeDatabase(name);
            return error;
        });
        locked.acquire();
        // No error here means that the busy timeout outlasted the other writer. Without one SQLite
        // would report at once that the database is locked.
        QCOMPARE(BackendFixture::exec(main.database(), QStringLiteral("INSERT INTO busy_probe VALUES (2)")), QString());
        QCOMPARE(holder.result(), QString());
        // One row from each writer. The table is not emptied first, so the count relies on no
        // other test writing to busy_probe.
        QCOMPARE(BackendFixture::scalar(main.database(), QStringLiteral("SELECT COUNT(*) FROM busy_probe")).toInt(), 2);
    }

    // A writer's transaction that reads before it writes, begun while
    // another connection holds the write lock: it waits for that writer's
    // commit and then stores its row, instead of failing once the other
    // committed (its snapshot would be stale). Held past the wait, the
    // transaction fails and says how long it really waited.
    void secondTransactionWaitsForTheFirst_data()
    {
        QTest::addColumn<int>("holdMs");
        QTest::addColumn<int>("waitSeconds");
        QTest::newRow("committed within the wait") << 400 << OV_LockWait::defaultSeconds;
        // The lock is held for 2.5 s against a wait of 1 s, so the wait runs out about 1.5 s
        // before the commit.
        QTest::newRow("held past the wait") << 2500 << 1;
    }

    void secondTransactionWaitsForTheFirst()
    {
        QFETCH(int, holdMs);
        QFETCH(int, waitSeconds);
        OV_LockWait::setSeconds(waitSeconds);
        // setSeconds() is static, so a changed value would carry over into later tests. The guard
        // puts the default back also when a failed check returns early.
        const auto restore = qScopeGuard([] { OV_LockWait::setSeconds(OV_LockWait::defaultSeconds); });
        Orvelo_DB_Connection main = fixture.open();
        QSqlDatabase &db = main.database();
        QCOMPARE(BackendFixture::exec(db, QStringLiteral("CREATE TABLE IF NOT EXISTS scope_probe (n INTEGER)")),
                 QString());
        // Both data rows use this table. Emptying it makes the counts below stand for the two
        // writers of this run alone.
        QCOMPARE(BackendFixture::exec(db, QStringLiteral("DELETE FROM scope_probe")), QString());
        QSemaphore locked;
        QFuture<QString> holder = QtConcurrent::run([main, &locked, holdMs]() {
            QString name;
            QString error;
            {
                Orvelo_DB_Connection own = main;
                name = own.cloneConnection();
                QSqlDatabase &held = own.database();
                error = BackendFixture::exec(held, QStringLiteral("BEGIN IMMEDIATE"));
                error += BackendFixture::exec(held, QStringLiteral("INSERT INTO scope_probe VALUES (1)"));
                locked.release();
                QThread::msleep(holdMs);
                error += BackendFixture::exec(held, QStringLiteral("COMMIT"));
            }
            QSqlDatabase::removeDatabase(name);
            return error;
        });
        locked.acquire();
        OV_TransactionScope scope(main);
        // In the first data row a count of 1 shows that the scope waited before this read. An
        // earlier snapshot would give 0, since the holder's row was not committed yet, and SQLite
        // refuses to write from a snapshot that another commit has overtaken.
        const int seen = BackendFixture::scalar(db, QStringLiteral("SELECT COUNT(*) FROM scope_probe")).toInt();
        const QString insert = BackendFixture::exec(db, QStringLiteral("INSERT INTO scope_probe VALUES (2)"));
        // The scope is ended and the holder awaited before the rows are counted, so both
        // transactions are over by then and the count is final.
        const bool stored = scope.end();
        QCOMPARE(holder.result(), QString());
        const int rows = BackendFixture::scalar(db, QStringLiteral("SELECT COUNT(*) FROM scope_probe")).toInt();
        if (waitSeconds == OV_LockWait::defaultSeconds) {
            QVERIFY2(stored && insert.isEmpty(), qPrintable(insert + scope.lastError()));
            QCOMPARE(seen, 1);
            QCOMPARE(rows, 2);
        } else {
            // Only the holder's row may be left: the insert of 2 must not have been stored on its
            // own after the transaction failed.
            QVERIFY(!stored);
            QCOMPARE(rows, 1);
            const QString message = OV_LockWait::messageFor(scope.lastError());
            // The waited time may come with or without one decimal: "after waiting 1 s)" and
            // "after waiting 1.2 s)" both fit, "after waiting 2 s)" does not.
            QVERIFY2(QRegularExpression(QStringLiteral("after waiting 1(\\.[0-9])? s\\)")).match(message).hasMatch(),
                     qPrintable(message));
        }
    }

    // The database holds the users' password hashes: a new file and the
    // folder made for it are the owner's only, and an existing file and its
    // -wal and -shm files lose the rights of the group and others at connect.
    void databaseFilesOwnerOnly_data()
    {
        QTest::addColumn<bool>("existing");
        QTest::newRow("new file in a new folder") << false;
        QTest::newRow("existing file readable by all") << true;
    }

    void databaseFilesOwnerOnly()
    {
        QFETCH(bool, existing);
        QTemporaryDir dir;
        // Two levels that a fresh temporary folder does not have, so in the "new file" row the
        // controller must make both. Their rights are checked at the end.
        const QString folder = dir.filePath(QStringLiteral("neu/daten"));
        const QString file = folder + QStringLiteral("/rechte.sqlite");
        const QFileDevice::Permissions others = QFileDevice::ReadGroup | QFileDevice::WriteGroup
                                                | QFileDevice::ReadOther | QFileDevice::WriteOther;
        const QString other = QStringLiteral("other_writer");
        if (existing) {
            // Another program keeps it open in WAL mode: -wal and -shm stand.
            QVERIFY(QDir().mkpath(folder));
            // This connection stays open while the controller connects, because SQLite deletes
            // -wal and -shm when the last connection to a file closes.
            QSqlDatabase raw = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), other);
            raw.setDatabaseName(file);
            QVERIFY(raw.open());
            QCOMPARE(BackendFixture::exec(raw, QStringLiteral("PRAGMA journal_mode=WAL")), QString());
            // The write goes to the log, which brings the -wal and -shm files into being for the
            // loop below.
            QCOMPARE(BackendFixture::exec(raw, QStringLiteral("CREATE TABLE old_probe (n INTEGER)")), QString());
            for (const char *suffix : {"", "-wal", "-shm"}) {
                QVERIFY2(QFileInfo::exists(file + QLatin1String(suffix)), suffix);
                // The read rights are added to what each file already has, so there is something
                // to take away even under a strict umask.
                QVERIFY(QFile::setPermissions(file + QLatin1String(suffix),
                                              QFile::permissions(file + QLatin1String(suffix)) | QFileDevice::ReadGroup
                                                  | QFileDevice::ReadOther));
            }
        }
        // Runs also when a check below returns early. The raw handle was local to the block above
        // and is gone by now, so its name can be removed from the registry.
        const auto closeOther = qScopeGuard([other] {
            if (QSqlDatabase::contains(other)) {
                QSqlDatabase::database(other).close();
                QSqlDatabase::removeDatabase(other);
            }
        });
        {
            ORV_Db_Controller controller;
            QVERIFY2(controller.openSqliteFile(file), qPrintable(controller.errorText()));
            QVERIFY(controller.connection().isOpen());
            QVERIFY(QFileInfo::exists(file));
            for (const char *suffix : {"", "-wal", "-shm"}) {
                const QString path = file + QLatin1String(suffix);
                // Either side file may be absent and then counts as passed. The main file was
                // checked for existence just before the loop.
                QVERIFY2(!QFileInfo::exists(path) || !(QFile::permissions(path) & others), qPrintable(path));
            }
            controller.connection().close();
        }
        if (!existing) {
            // For neu/daten this covers daten and, through absolutePath(), its parent neu. Execute
            // bits are included here because on a folder they are the right to enter it.
            for (const QString &made : {folder, QFileInfo(folder).absolutePath()})
                QCOMPARE(QFile::permissions(made) & (others | QFileDevice::ExeGroup | QFileDevice::ExeOther),
                         QFileDevice::Permissions());
        }
    }
};

// A class with Q_OBJECT in a .cpp file needs its moc output included in that same file, after the
// class is complete.
IV_TEST_CLASS(TestConnectionSqlite)
#include "tst_connection_sqlite.moc"
