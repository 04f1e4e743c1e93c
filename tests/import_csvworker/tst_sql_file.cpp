// The SQL file of an import profile: split into statements ourselves, run
// in order in one transaction, refused unless it is a regular file of
// bounded size that only its owner (the user or root) may change.

#include "ImportWorkerFixture.h"
#include "TestMain.h"

#include "import/OV_ImportCSVWorker.h"

#include <QFile>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

// Runs SQL script files through the import worker and reads a probe table afterwards to see which
// statements reached the database. The table is created once; init() empties it before a test
// runs, so a row found later comes from the script under test. A test writes a script into the
// temporary folder, hands its path to a fresh worker on the shared connection, and then compares
// the error list and values(). The splitter and the file check are static and are also called
// directly, without a worker.
class TestSqlFile : public QObject
{
    Q_OBJECT

    ImportWorkerDb db;
    // Empty as long as the set-up worked. initTestCase() keeps the first failure text here and
    // init() checks it, so a broken database is reported by its own message.
    QString problem;
    QTemporaryDir dir;

    // Quotes by the dialect of the fixture's database, so the same test scripts can run on
    // whichever database the fixture uses.
    QString quoted(const QString &name) const { return db.fixture.dialect().quote(name); }

    // Returns the full path, or an empty string when the file cannot be opened. The worker takes
    // an empty path as nothing to do and reports success, so a test that expects success must
    // check the path first.
    QString writeScript(const QString &name, const QString &text, mode_t mode = 0600)
    {
        const QString path = dir.path() + QLatin1Char('/') + name;
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return QString();
        file.write(text.toUtf8());
        // Closing flushes the text before the worker reads the file. The mode is then set by chmod
        // because the umask does not apply there; a mode such as 0602 would otherwise lose its
        // write bit at creation.
        file.close();
        ::chmod(QFile::encodeName(path).constData(), mode);
        return path;
    }

    // Reads through the same connection as the worker. The order by number makes the result
    // comparable as a list, and an empty list means that no row was left.
    QStringList values()
    {
        QStringList out;
        QSqlQuery q(db.connection.database());
        q.exec(QStringLiteral("SELECT %1 FROM %2 ORDER BY %3").arg(quoted(QStringLiteral("Txt")),
                                                                    quoted(QStringLiteral("SqlProbe")),
                                                                    quoted(QStringLiteral("Nr"))));
        while (q.next())
            out.append(q.value(0).toString());
        return out;
    }

    std::unique_ptr<OV_ImportCSVWorker> worker()
    {
        auto w = std::make_unique<OV_ImportCSVWorker>();
        w->setDbConnection(db.connection);
        return w;
    }

private Q_SLOTS:
    void initTestCase()
    {
        problem = db.setUp(QStringLiteral("csvsql"));
        if (problem.isEmpty())
            problem = db.exec(QStringLiteral("CREATE TABLE %1 (%2 INTEGER, %3 VARCHAR(100))")
                                  .arg(quoted(QStringLiteral("SqlProbe")), quoted(QStringLiteral("Nr")),
                                       quoted(QStringLiteral("Txt"))));
    }

    void init()
    {
        IV_REQUIRE_NO_PROBLEM(problem);
        // QTest calls init() before each data row too, so the rows of refused_data() do not see
        // one another's inserts. An empty string from exec() means success.
        QCOMPARE(db.exec(QStringLiteral("DELETE FROM ") + quoted(QStringLiteral("SqlProbe"))), QString());
    }

    void cleanupTestCase() { db.tearDown(); }

    // The expected statements have no closing semicolon and no blanks at either end.
    void split_data()
    {
        QTest::addColumn<QString>("script");
        QTest::addColumn<QStringList>("statements");
        QTest::newRow("two statements") << QStringLiteral("SELECT 1;\nSELECT 2;")
                                        << QStringList{QStringLiteral("SELECT 1"), QStringLiteral("SELECT 2")};
        QTest::newRow("no final semicolon") << QStringLiteral("SELECT 1;SELECT 2 ")
                                            << QStringList{QStringLiteral("SELECT 1"), QStringLiteral("SELECT 2")};
        QTest::newRow("semicolon in quotes") << QStringLiteral("INSERT INTO t VALUES ('a;b', \"c;d\");")
                                             << QStringList{QStringLiteral("INSERT INTO t VALUES ('a;b', \"c;d\")")};
        // The doubled quote and the backslash both keep the string open: in 'it''s; ok' the
        // semicolon is still inside, and only the one after the closing quote splits. The C++
        // literal's two backslashes are one in the script.
        QTest::newRow("doubled and escaped quotes")
            << QStringLiteral("SELECT 'it''s; ok';SELECT 'x\\'; y'")
            << QStringList{QStringLiteral("SELECT 'it''s; ok'"), QStringLiteral("SELECT 'x\\'; y'")};
        // Both -- and # start a comment that ends at the line break. The semicolons in "a; b" and
        // "c; d" therefore split nothing and the comments yield no statement.
        QTest::newRow("line comments") << QStringLiteral("-- a; b\nSELECT 1; # c; d\nSELECT 2")
                                       << QStringList{QStringLiteral("SELECT 1"), QStringLiteral("SELECT 2")};
        // A block comment is replaced by one blank, so that the words around it cannot grow
        // together. With the blanks on both sides this gives three between SELECT and 1. The
        // second comment leaves only a blank, which is no statement.
        QTest::newRow("block comment") << QStringLiteral("SELECT /* ; */ 1;/* only a comment; */")
                                       << QStringList{QStringLiteral("SELECT   1")};
        QTest::newRow("umlauts and emoji kept") << QStringLiteral("SELECT 'Müller 😀;'")
                                                << QStringList{QStringLiteral("SELECT 'Müller 😀;'")};
        QTest::newRow("only blanks and semicolons") << QStringLiteral(" ;\n; ") << QStringList();
        QTest::newRow("backtick names") << QStringLiteral("SELECT `a;b` FROM t;")
                                        << QStringList{QStringLiteral("SELECT `a;b` FROM t")};
    }

    void split()
    {
        QFETCH(QString, script);
        QFETCH(QStringList, statements);
        QCOMPARE(OV_ImportCSVWorker::splitSqlStatements(script), statements);
    }

    // Statements run in order; the second one sees the first one's row.
    void runsInOrder()
    {
        // The second INSERT copies the row with number 1, so it adds a row only when the first one
        // has already run. The leading comment and the semicolon inside the literal also go
        // through the splitter here.
        const QString path = writeScript(
            QStringLiteral("ok.sql"),
            QStringLiteral("-- Nachbearbeitung\nINSERT INTO %1 (%2, %3) VALUES (1, 'Kühn; 😀');\n"
                           "INSERT INTO %1 (%2, %3) SELECT 2, %3 FROM %1 WHERE %2 = 1;\n")
                .arg(quoted(QStringLiteral("SqlProbe")), quoted(QStringLiteral("Nr")), quoted(QStringLiteral("Txt"))));
        QVERIFY(!path.isEmpty());
        QList<OV_ImportError> errors;
        QVERIFY(worker()->executeSqlFile(path, errors));
        QCOMPARE(errors.size(), 0);
        QCOMPARE(values(), (QStringList{QStringLiteral("Kühn; 😀"), QStringLiteral("Kühn; 😀")}));
    }

    // A failing statement undoes the earlier ones and is named.
    void failureRollsBack()
    {
        // The first statement is valid and the second names a table that is never created, so the
        // failure comes after a row was inserted.
        const QString path = writeScript(
            QStringLiteral("bad.sql"),
            QStringLiteral("INSERT INTO %1 (%2, %3) VALUES (1, 'erst');\nINSERT INTO %4 VALUES (2);\n")
                .arg(quoted(QStringLiteral("SqlProbe")), quoted(QStringLiteral("Nr")), quoted(QStringLiteral("Txt")),
                     quoted(QStringLiteral("FehltTabelle"))));
        QList<OV_ImportError> errors;
        QVERIFY(!worker()->executeSqlFile(path, errors));
        QCOMPARE(errors.size(), 1);
        QCOMPARE(errors.first().errorType(), OV_ImportCSVWorker::SqlErrorType);
        // Statements are counted from 1 in the message.
        QVERIFY2(errors.first().message().contains(QStringLiteral("statement 2")), qPrintable(errors.first().message()));
        // The row 'erst' would still be here without the rollback.
        QCOMPARE(values(), QStringList());
    }

    // Files that may not run are refused before any statement runs.
    void refused_data()
    {
        // The kind selects how refused() builds the path; the reason is a part of the expected
        // message.
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("reason");
        QTest::newRow("world writable") << QStringLiteral("world") << QStringLiteral("group or world writable");
        QTest::newRow("group writable") << QStringLiteral("group") << QStringLiteral("group or world writable");
        QTest::newRow("a folder") << QStringLiteral("folder") << QStringLiteral("not a regular file");
        QTest::newRow("missing") << QStringLiteral("missing") << QStringLiteral("not found");
        // This file holds just a comment and is not zero bytes long: what counts is whether any
        // statement is left after splitting.
        QTest::newRow("empty") << QStringLiteral("empty") << QStringLiteral("is empty");
        QTest::newRow("too large") << QStringLiteral("large") << QStringLiteral("larger than");
        // Reading /dev/zero never reaches an end, so it has to be refused by its file type and not
        // by the amount read.
        QTest::newRow("a device") << QStringLiteral("device") << QStringLiteral("not a regular file");
    }

    void refused()
    {
        QFETCH(QString, kind);
        QFETCH(QString, reason);
        // A valid statement, so the probe table would show it if a refused file were run after
        // all.
        const QString insert = QStringLiteral("INSERT INTO %1 (%2, %3) VALUES (1, 'nein');")
                                   .arg(quoted(QStringLiteral("SqlProbe")), quoted(QStringLiteral("Nr")),
                                        quoted(QStringLiteral("Txt")));
        // The two modes differ from 0600 by one write bit each: 0602 for others, 0620 for the
        // group. The large file is the valid insert followed by as many blanks as the limit allows
        // bytes, so it exceeds the limit by the length of the insert.
        QString path;
        if (kind == QLatin1String("world"))
            path = writeScript(QStringLiteral("w.sql"), insert, 0602);
        else if (kind == QLatin1String("group"))
            path = writeScript(QStringLiteral("g.sql"), insert, 0620);
        else if (kind == QLatin1String("folder"))
            path = dir.path();
        else if (kind == QLatin1String("missing"))
            path = dir.path() + QStringLiteral("/fehlt.sql");
        else if (kind == QLatin1String("empty"))
            path = writeScript(QStringLiteral("e.sql"), QStringLiteral("-- nichts;\n"));
        else if (kind == QLatin1String("large"))
            path = writeScript(QStringLiteral("l.sql"),
                               insert + QString(int(OV_ImportCSVWorker::maxSqlFileBytes), QLatin1Char(' ')));
        else
            path = QStringLiteral("/dev/zero");
        QList<OV_ImportError> errors;
        QVERIFY(!worker()->executeSqlFile(path, errors));
        QCOMPARE(errors.size(), 1);
        QVERIFY2(errors.first().message().contains(reason), qPrintable(errors.first().message()));
        QCOMPARE(values(), QStringList());
    }

    // A file of another user (not root) is refused.
    void otherOwnerRefused()
    {
        // Only root may give a file to another user, so the test is skipped for others.
        if (::geteuid() != 0)
            QSKIP("changing a file's owner needs root");
        const QString path = writeScript(QStringLiteral("o.sql"), QStringLiteral("SELECT 1;"));
        // The file keeps mode 0600, so the owner is the one thing left to object to.
        QCOMPARE(::chown(QFile::encodeName(path).constData(), 65534, 65534), 0);
        QList<OV_ImportError> errors;
        QVERIFY(!worker()->executeSqlFile(path, errors));
        QVERIFY(errors.first().message().contains(QStringLiteral("belongs to another user")));
    }

    void ownerCheckedDirectly()
    {
        // The owner test without root: a file the user owns passes, one of
        // root passes, and the check reads the owner of the resolved file.
        const QString path = writeScript(QStringLiteral("mine.sql"), QStringLiteral("SELECT 1;"));
        // An empty string means that the file may run.
        QCOMPARE(OV_ImportCSVWorker::sqlFileProblem(path), QString());
        const QString link = dir.path() + QStringLiteral("/link.sql");
        QVERIFY(QFile::link(path, link));
        QCOMPARE(OV_ImportCSVWorker::sqlFileProblem(link), QString());
        // Run as another user, this tests a file that is root's and not the caller's own. As root
        // the two cases would be the same.
        if (QFile::exists(QStringLiteral("/etc/hostname")) && ::geteuid() != 0) {
            struct stat st {};
            QCOMPARE(::stat("/etc/hostname", &st), 0);
            // The owner and mode depend on the machine, so the check is made only where the file
            // meets the rule.
            if (st.st_uid == 0 && !(st.st_mode & (S_IWGRP | S_IWOTH)))
                QCOMPARE(OV_ImportCSVWorker::sqlFileProblem(QStringLiteral("/etc/hostname")), QString());
        }
    }

    void emptyPathDoesNothing()
    {
        // An empty path counts as success without an error, unlike the path of a missing file,
        // which refused() expects to fail.
        QList<OV_ImportError> errors;
        QVERIFY(worker()->executeSqlFile(QString(), errors));
        QVERIFY(errors.isEmpty());
    }
};

IV_TEST_CLASS(TestSqlFile)
#include "tst_sql_file.moc"
