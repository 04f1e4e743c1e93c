// A large import saves its articles slice by slice inside the block's one
// transaction: any slice size gives the tables, errors and import log of a
// save in one piece (a package saved after its base, an EAN named again in
// a later slice, identical rows far apart), and a failure in a later slice
// takes the earlier slices back with it.

#include "ArticleGenerator.h"
#include "ImportProfileSeed.h"
#include "ImportTables.h"
#include "ImportWorkerFixture.h"
#include "TestMain.h"

#include "db/dialect/OV_SqlDialect.h"
#include "db/tables/Orvelo_Assortment_Db_Object.h"
#include "core/OV_CsvReader.h"
#include "core/OV_EanCheck.h"
#include "import/OV_ImportCSVWorker.h"

#include <QDir>
#include <QSqlDriver>
#include <QFile>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

#include <limits>

#include <sqlite3.h>

namespace {

QString sliceEan(int n)
{
    return ArticleGenerator::gtin13(400638170000LL + n);
}

// The supplier file: a package before its base (a file is built from its
// last row up, so the base is saved first), an EAN named early and late
// with other values, a row repeated identically, a bad check digit, and
// text from several scripts.
QList<QStringList> sliceRows()
{
    const QString base = sliceEan(1);
    const QString twice = sliceEan(2);
    QString bad = sliceEan(3);
    bad.chop(1);
    bad += QString::number((sliceEan(3).right(1).toInt() + 1) % 10);
    QList<QStringList> rows;
    rows << QStringList{sliceEan(10), QStringLiteral("Karton – 12 × Öl 😀"), QStringLiteral("K-12"), base};
    rows << QStringList{twice, QStringLiteral("früh: Kühn"), QStringLiteral("N-früh"), QString()};
    for (int i = 11; i < 17; ++i)
        rows << QStringList{sliceEan(i), QStringLiteral("Füller %1 – 刀削面").arg(i), QStringLiteral("F-%1").arg(i), QString()};
    rows << rows.at(3);
    rows << QStringList{bad, QStringLiteral("kaputt"), QStringLiteral("X"), QString()};
    rows << QStringList{twice, QStringLiteral("spät – Ærø"), QString(), QString()};
    rows << QStringList{sliceEan(17), QStringLiteral("Ζάχαρη"), QStringLiteral("Z-17"), QString()};
    rows << QStringList{base, QStringLiteral("Einheit Öl 1 l"), QStringLiteral("E-1"), QString()};
    return rows;
}

QByteArray sliceCsv(const QList<QStringList> &rows)
{
    QByteArray out = "GTIN;Bezeichnung;Artikelnummer;Umverpackung\r\n";
    for (const QStringList &row : rows)
        out += row.join(QLatin1Char(';')).toUtf8() + "\r\n";
    return out;
}

} // namespace

class TestImportSlices : public QObject
{
    Q_OBJECT

    ImportWorkerDb db;
    QString problem;
    QUuid clientId;
    QUuid poolId;
    QUuid targetId;
    QUuid flagId;
    std::unique_ptr<QTemporaryDir> dir;

    QString sourceDir() const { return dir->path() + QStringLiteral("/quelle"); }
    QString logDir() const { return dir->path() + QStringLiteral("/logs"); }
    QString q(const QString &name) const { return db.fixture.dialect().quote(name); }

    QString role(const QVariant &assortment) const
    {
        const QUuid id = OV_SqlDialect::variantToUuid(assortment);
        return id == poolId ? QStringLiteral("pool") : id == targetId ? QStringLiteral("target") : id.toString();
    }

    // The rows the import wrote, without ids and times: articles with the
    // EAN and assortment of their base, history rows and flag rows.
    QStringList tables()
    {
        QStringList out;
        QSqlQuery query(db.connection.database());
        const QString articles =
            QStringLiteral("SELECT a.%1, a.%2, a.%3, a.%4, a.%5, a.%6, b.%1, b.%2 FROM %7 a LEFT JOIN %7 b ON a.%8 = b.%9")
                .arg(q(QStringLiteral("EAN")), q(QStringLiteral("AssortmentId")), q(QStringLiteral("ARTIKELNAME")),
                     q(QStringLiteral("ARTIKELNUMMERHST")), q(QStringLiteral("UMVERPACKUNGEAN")), q(QStringLiteral("Deleted")),
                     q(QStringLiteral("Article")), q(QStringLiteral("BaseArticleId")), q(QStringLiteral("Id")));
        if (!query.exec(articles))
            out << QStringLiteral("articles: ") + query.lastError().text();
        while (query.next()) {
            out << QStringList{QStringLiteral("article"), query.value(0).toString(), role(query.value(1)),
                               query.value(2).toString(), query.value(3).toString(), query.value(4).toString(),
                               QString::number(query.value(5).toInt()), query.value(6).toString(),
                               query.value(6).isNull() ? QString() : role(query.value(7))}
                       .join(QLatin1Char('|'));
        }
        if (!query.exec(QStringLiteral("SELECT %1, %2 FROM %3")
                            .arg(q(QStringLiteral("EAN")), q(QStringLiteral("AssortmentId")), q(QStringLiteral("Articlehistory")))))
            out << QStringLiteral("history: ") + query.lastError().text();
        while (query.next())
            out << QStringLiteral("history|") + query.value(0).toString() + QLatin1Char('|') + role(query.value(1));
        if (!query.exec(QStringLiteral("SELECT a.%1, a.%2 FROM %3 f JOIN %4 a ON f.%5 = a.%6")
                            .arg(q(QStringLiteral("EAN")), q(QStringLiteral("AssortmentId")), q(QStringLiteral("ArticleXFlag")),
                                 q(QStringLiteral("Article")), q(QStringLiteral("ArticleId")), q(QStringLiteral("Id")))))
            out << QStringLiteral("flags: ") + query.lastError().text();
        while (query.next())
            out << QStringLiteral("flag|") + query.value(0).toString() + QLatin1Char('|') + role(query.value(1));
        out.sort();
        return out;
    }

    static QStringList errorsOf(const OV_ImportCSVWorker &worker)
    {
        QStringList out;
        for (const OV_ImportError &e : worker.runErrors())
            out << QStringLiteral("%1|%2|%3").arg(e.errorType()).arg(e.ean(), e.message());
        return out;
    }

    QString emptyArticleTables()
    {
        for (const QString &table : {QStringLiteral("ArticleXFlag"), QStringLiteral("Articlehistory"), QStringLiteral("Article")}) {
            const QString error = db.exec(QStringLiteral("DELETE FROM ") + q(table));
            if (!error.isEmpty())
                return error;
        }
        return QString();
    }

    // The rows in one file, or split after the sixth row into two files
    // of one entry (then the block saves both files together).
    bool writeSources(int files)
    {
        const QList<QStringList> rows = sliceRows();
        if (files == 1)
            return writeSourceFile(QStringLiteral("a.csv"), sliceCsv(rows));
        return writeSourceFile(QStringLiteral("a.csv"), sliceCsv(rows.mid(0, 6)))
               && writeSourceFile(QStringLiteral("b.csv"), sliceCsv(rows.mid(6)));
    }

    bool writeSourceFile(const QString &name, const QByteArray &bytes)
    {
        QFile file(sourceDir() + QLatin1Char('/') + name);
        return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
    }

    QUuid seedProfile()
    {
        ImportProfileSeed::Seeded seeded;
        ImportProfileSeed::Options options;
        options.assortmentId = targetId;
        options.importPath = sourceDir();
        options.flagIds = flagId.toString();
        const QString error = ImportProfileSeed::seed(
            db.connection, options, &seeded, QStringLiteral(IV_TEST_DATA_DIR "/packages-profile.json"));
        if (!error.isEmpty())
            qWarning().noquote() << error;
        return error.isEmpty() ? seeded.profileId : QUuid();
    }

    // Runs the profile with the slice size; false when the run failed.
    bool run(const QUuid &profileId, int sliceSize, QStringList *errors = nullptr,
             int chunkBytes = OV_CsvReader::DefaultChunkBytes)
    {
        OV_ImportCSVWorker worker;
        worker.setDbConnection(db.connection);
        worker.setClientId(clientId);
        worker.setPoolId(poolId);
        worker.setLogFolder(logDir());
        worker.setSliceSize(sliceSize);
        worker.setReadChunkBytes(chunkBytes);
        QList<OV_ImportCsvEntry> rows;
        if (!worker.buildJobRows(profileId, rows))
            return false;
        const bool ok = worker.runEntries(rows);
        if (errors)
            *errors = errorsOf(worker);
        return ok;
    }

    // Every file of the log folder (temporary ones too).
    QStringList logFolderFiles() const
    {
        return QDir(logDir()).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    }

    QStringList importLogs() const
    {
        return QDir(logDir()).entryList({QStringLiteral("*_Import.log")}, QDir::Files, QDir::Name);
    }

    QString refuseInsertsFrom(int articleRows)
    {
        const bool sqlite = db.connection.dialectKind() == OV_SqlDialect::Sqlite;
        const QString table = q(QStringLiteral("Article"));
        const QString sql =
            sqlite ? QStringLiteral("CREATE TRIGGER iv_refuse_slice BEFORE INSERT ON %1 WHEN (SELECT COUNT(*) FROM %1) >= %2 "
                                    "BEGIN SELECT RAISE(ABORT, 'refused by test'); END")
                   : QStringLiteral("CREATE TRIGGER iv_refuse_slice BEFORE INSERT ON %1 FOR EACH ROW "
                                    "IF (SELECT COUNT(*) FROM %1) >= %2 THEN SIGNAL SQLSTATE '45000' "
                                    "SET MESSAGE_TEXT = 'refused by test'; END IF");
        return db.exec(sql.arg(table).arg(articleRows));
    }

private Q_SLOTS:
    void initTestCase()
    {
        problem = db.setUp(QStringLiteral("csvs"));
        if (problem.isEmpty())
            problem = ImportTables::create(db);
    }

    void init()
    {
        IV_REQUIRE_NO_PROBLEM(problem);
        for (const QString &table : {QStringLiteral("ImportLogEntries"), QStringLiteral("ImportLog"),
                                     QStringLiteral("ImportProfileEntries"), QStringLiteral("ImportProfiles"),
                                     QStringLiteral("Mappings")})
            db.exec(QStringLiteral("DELETE FROM ") + q(table));
        db.clear();
        clientId = QUuid::createUuid();
        poolId = QUuid::createUuid();
        targetId = QUuid::createUuid();
        flagId = QUuid::createUuid();
        QCOMPARE(db.addClient(clientId), QString());
        QCOMPARE(db.addFlag(flagId), QString());
        Orvelo_Assortment_Db_Object assortments;
        assortments.setConnection(db.connection);
        for (const auto &[id, code] : {std::pair{poolId, QStringLiteral("POOL")}, std::pair{targetId, QStringLiteral("KARTON-Ü")}}) {
            Orvelo_Assortment assortment;
            assortment.setId(id);
            assortment.setGln(code);
            assortment.setClientId(clientId);
            assortment.setName(code);
            QVERIFY2(assortments.insertAssortment(assortment), qPrintable(assortments.lastError()));
        }
        dir = std::make_unique<QTemporaryDir>();
        QVERIFY(QDir().mkpath(sourceDir()));
    }

    void cleanup() { db.exec(QStringLiteral("DROP TRIGGER IF EXISTS iv_refuse_slice")); }

    void cleanupTestCase() { db.tearDown(); }

    void sameTablesAsOneSlice_data()
    {
        QTest::addColumn<int>("files");
        QTest::addColumn<int>("sliceSize");
        QTest::newRow("one file, one article per slice") << 1 << 1;
        QTest::newRow("one file, slices of three") << 1 << 3;
        QTest::newRow("one file, the last slice short") << 1 << 4;
        QTest::newRow("two files of one block, slices of two") << 2 << 2;
        QTest::newRow("two files of one block, one article per slice") << 2 << 1;
    }

    void sameTablesAsOneSlice()
    {
        QFETCH(int, files);
        QFETCH(int, sliceSize);
        QVERIFY(writeSources(files));
        const QUuid profile = seedProfile();
        QVERIFY(!profile.isNull());

        QStringList wholeErrors;
        run(profile, std::numeric_limits<int>::max(), &wholeErrors);
        const QStringList whole = tables();
        QCOMPARE(importLogs().size(), 1);
        // The package names its base; the EAN named twice is one article.
        const auto poolRows = [&whole](const QString &ean) {
            return whole.filter(QRegularExpression(QStringLiteral("^article\\|%1\\|pool\\|").arg(ean)));
        };
        QCOMPARE(poolRows(sliceEan(10)).size(), 1);
        QCOMPARE(poolRows(sliceEan(10)).first().split(QLatin1Char('|')).at(5), sliceEan(1));
        QCOMPARE(poolRows(sliceEan(2)).size(), 1);
        QVERIFY(!wholeErrors.isEmpty());

        QVERIFY(QDir(logDir()).removeRecursively());
        QCOMPARE(emptyArticleTables(), QString());
        QStringList slicedErrors;
        run(profile, sliceSize, &slicedErrors);
        QCOMPARE(tables(), whole);
        QCOMPARE(slicedErrors, wholeErrors);
        // One import log per block holds the articles of every slice.
        const QStringList logs = importLogs();
        QCOMPARE(logs.size(), 1);
        QFile log(QDir(logDir()).filePath(logs.first()));
        QVERIFY(log.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(log.readAll());
        for (const QString &line : whole) {
            const QStringList cells = line.split(QLatin1Char('|'));
            if (cells.at(0) == QLatin1String("article") && cells.at(2) == QLatin1String("pool"))
                QVERIFY2(text.contains(cells.at(1)), qPrintable(cells.at(1)));
        }

        // Unchanged, the sliced re-run writes nothing.
        QStringList againErrors;
        run(profile, sliceSize, &againErrors);
        QCOMPARE(tables(), whole);
        QCOMPARE(againErrors, wholeErrors);
    }

    // The file read in chunks of any size (rows, multi-byte characters and
    // line ends cut between chunks) gives the tables and errors of a read
    // in one chunk, sliced or not.
    void sameTablesWhateverTheChunks_data()
    {
        QTest::addColumn<int>("chunkBytes");
        QTest::addColumn<int>("sliceSize");
        QTest::newRow("one byte at a time") << 1 << std::numeric_limits<int>::max();
        QTest::newRow("five bytes, slices of two") << 5 << 2;
        QTest::newRow("64 bytes, one article per slice") << 64 << 1;
        QTest::newRow("one byte short of the header line") << 46 << 3;
    }

    void sameTablesWhateverTheChunks()
    {
        QFETCH(int, chunkBytes);
        QFETCH(int, sliceSize);
        QVERIFY(writeSources(1));
        const QUuid profile = seedProfile();
        QVERIFY(!profile.isNull());
        QStringList wholeErrors;
        run(profile, std::numeric_limits<int>::max(), &wholeErrors);
        const QStringList whole = tables();
        QVERIFY(!wholeErrors.isEmpty());

        QCOMPARE(emptyArticleTables(), QString());
        QStringList chunkedErrors;
        run(profile, sliceSize, &chunkedErrors, chunkBytes);
        QCOMPARE(tables(), whole);
        QCOMPARE(chunkedErrors, wholeErrors);
    }

    // Errors come as a file held whole gave them: duplicate rows from the
    // last row up, then the rows' own errors from the last row up; two rows
    // of an EAN make one article, the same whatever the chunks.
    void errorOrderAndMergedRows()
    {
        const QString a = sliceEan(1);
        const QString b = sliceEan(2);
        const QString last = sliceEan(3).left(12);
        QString bad1 = sliceEan(4);
        bad1[12] = QChar(u'0' + (bad1.at(12).digitValue() + 1) % 10);
        QString bad2 = sliceEan(5);
        bad2[12] = QChar(u'0' + (bad2.at(12).digitValue() + 3) % 10);
        const QList<QStringList> rows{
            {a, QStringLiteral("früh Ä"), QStringLiteral("A-1"), QString()},
            {bad1, QStringLiteral("kaputt eins"), QStringLiteral("X"), QString()},
            {b, QStringLiteral("doppelt 😀"), QStringLiteral("B"), QString()},
            {bad2, QStringLiteral("kaputt zwei"), QStringLiteral("Y"), QString()},
            {b, QStringLiteral("doppelt 😀"), QStringLiteral("B"), QString()},
            {a, QStringLiteral("spät – 刀"), QStringLiteral("A-2"), QString()},
            {last + QLatin1Char('x'), QStringLiteral("Buchstabe"), QString(), QString()},
        };
        QVERIFY(writeSourceFile(QStringLiteral("a.csv"), sliceCsv(rows)));
        const QUuid profile = seedProfile();
        QVERIFY(!profile.isNull());
        QStringList oneChunk;
        for (int chunkBytes : {OV_CsvReader::DefaultChunkBytes, 1, 7}) {
            QCOMPARE(emptyArticleTables(), QString());
            QStringList errors;
            run(profile, 2, &errors, chunkBytes);
            QStringList kinds;
            for (const QString &e : std::as_const(errors))
                kinds << e.section(QLatin1Char('|'), 0, 1);
            const QString eanType = QString::number(OV_EanCheck::EanErrorType);
            const QString duplicate = QString::number(OV_ImportCSVWorker::DuplicateRowsType) + QLatin1Char('|');
            QCOMPARE(kinds, (QStringList{duplicate + b, duplicate + a,
                                         eanType + QLatin1Char('|') + last + QLatin1Char('x'),
                                         eanType + QLatin1Char('|') + bad2, eanType + QLatin1Char('|') + bad1}));
            QVERIFY2(errors.first().contains(QLatin1String("Duplicate rows!!: row 6 and row 4,   IGNORE row 4")),
                     qPrintable(errors.first()));
            // The same EAN with other values: both lines and the fields.
            QVERIFY2(errors.at(1).contains(QLatin1String("Rows 2 and 7 have the same key")), qPrintable(errors.at(1)));
            QVERIFY2(errors.at(1).contains(QLatin1String("ARTIKELNAME")), qPrintable(errors.at(1)));
            const QStringList stored = tables().filter(QRegularExpression(QStringLiteral("^article\\|%1\\|pool\\|").arg(a)));
            QCOMPARE(stored.size(), 1);
            QCOMPARE(tables().filter(QRegularExpression(QStringLiteral("^article\\|%1\\|pool\\|").arg(b))).size(), 1);
            if (oneChunk.isEmpty())
                oneChunk = tables();
            QCOMPARE(tables(), oneChunk);
        }
    }

    // The database refuses a row once earlier slices of the block are
    // written: the run fails, and none of its articles, history or flag
    // rows stays. Without the refusal the same run imports everything.
    void laterSliceFailureRollsBackAll_data()
    {
        QTest::addColumn<int>("files");
        QTest::newRow("one file") << 1;
        QTest::newRow("two files of one block") << 2;
    }

    void laterSliceFailureRollsBackAll()
    {
        QFETCH(int, files);
        QVERIFY(writeSources(files));
        const QUuid profile = seedProfile();
        QVERIFY(!profile.isNull());
        run(profile, std::numeric_limits<int>::max());
        const QStringList whole = tables();
        QCOMPARE(emptyArticleTables(), QString());

        // A slice of two writes two pool articles and two references: the
        // fifth article row comes from the second slice at the earliest.
        QCOMPARE(refuseInsertsFrom(5), QString());
        QVERIFY(QDir(logDir()).removeRecursively());
        QStringList errors;
        QVERIFY(!run(profile, 2, &errors));
        QVERIFY2(errors.join(QLatin1Char('\n')).contains(QLatin1String("refused by test")), qPrintable(errors.join('\n')));
        QCOMPARE(db.count(QStringLiteral("Article")), 0);
        QCOMPARE(db.count(QStringLiteral("Articlehistory")), 0);
        QCOMPARE(db.count(QStringLiteral("ArticleXFlag")), 0);
        // The first slice's log lines describe rows that were taken back:
        // no import log, no claimed name and no temporary file stays; the
        // error logs do.
        const QStringList left = logFolderFiles();
        QCOMPARE(left.filter(QRegularExpression(QStringLiteral("_errors\\.log$"))), left);

        db.exec(QStringLiteral("DROP TRIGGER IF EXISTS iv_refuse_slice"));
        run(profile, 2);
        QCOMPARE(tables(), whole);
        QCOMPARE(importLogs().size(), 1);
    }
    // The article tables hold the library's statements from one slice to
    // the next; none is left once the block has ended, stored or refused,
    // while the worker lives on (the connection could not close).
    void blockLetsItsStatementsGo_data()
    {
        QTest::addColumn<bool>("refused");
        QTest::newRow("stored") << false;
        QTest::newRow("refused in a later slice") << true;
    }

    void blockLetsItsStatementsGo()
    {
        QFETCH(bool, refused);
        const QVariant handle = db.connection.database().driver()->handle();
        if (qstrcmp(handle.typeName(), "sqlite3*") != 0)
            QSKIP("the library's own statements are made on SQLite only");
        sqlite3 *connection = *static_cast<sqlite3 *const *>(handle.constData());
        QVERIFY(writeSources(2));
        const QUuid profile = seedProfile();
        QVERIFY(!profile.isNull());
        if (refused)
            QCOMPARE(refuseInsertsFrom(5), QString());
        OV_ImportCSVWorker worker;
        worker.setDbConnection(db.connection);
        worker.setClientId(clientId);
        worker.setPoolId(poolId);
        worker.setLogFolder(logDir());
        worker.setSliceSize(2);
        QList<OV_ImportCsvEntry> rows;
        QVERIFY(worker.buildJobRows(profile, rows));
        // The file has rows with errors: the run reports them either way.
        worker.runEntries(rows);
        QCOMPARE(db.count(QStringLiteral("Article")) > 0, !refused);
        QStringList inserts;
        for (sqlite3_stmt *s = sqlite3_next_stmt(connection, nullptr); s; s = sqlite3_next_stmt(connection, s)) {
            const QString sql = QString::fromUtf8(sqlite3_sql(s));
            if (sql.startsWith(QLatin1String("INSERT")) && sql.contains(QLatin1String("Article")))
                inserts << sql.left(60);
        }
        QCOMPARE(inserts, QStringList());
    }

    // A cancel while a file's slices are being saved: the run ends
    // cancelled and the block's slices saved so far are taken back.
    void cancelDuringFileLeavesNothing_data()
    {
        QTest::addColumn<int>("files");
        QTest::addColumn<int>("sliceSize");
        QTest::newRow("one file, one article per slice") << 1 << 1;
        QTest::newRow("one file, slices of two") << 1 << 2;
        QTest::newRow("two files of one block") << 2 << 1;
    }

    void cancelDuringFileLeavesNothing()
    {
        QFETCH(int, files);
        QFETCH(int, sliceSize);
        QVERIFY(writeSources(files));
        const QUuid profile = seedProfile();
        QVERIFY(!profile.isNull());
        OV_ImportCSVWorker worker;
        worker.setDbConnection(db.connection);
        worker.setClientId(clientId);
        worker.setPoolId(poolId);
        worker.setLogFolder(logDir());
        worker.setSliceSize(sliceSize);
        int articlesAtCancel = -1;
        // The first statistics of a file come after a third of its rows.
        connect(&worker, &OV_ImportWorker::progressInfo, this, [&](const QUuid &, const OV_WorkerInfo &info) {
            if (info.type() == OV_WorkerInfo::RowStatistics && articlesAtCancel < 0) {
                articlesAtCancel = db.count(QStringLiteral("Article"));
                worker.cancel();
            }
        });
        QList<OV_ImportCsvEntry> rows;
        QVERIFY(worker.buildJobRows(profile, rows));
        QVERIFY(!worker.runEntries(rows));
        QVERIFY(articlesAtCancel >= 0);
        // A file alone in its block had saved slices when it was cancelled.
        if (files == 1)
            QVERIFY2(articlesAtCancel > 0, "no slice saved before the cancel");
        QCOMPARE(db.count(QStringLiteral("Article")), 0);
        QCOMPARE(db.count(QStringLiteral("Articlehistory")), 0);
        QCOMPARE(db.count(QStringLiteral("ArticleXFlag")), 0);
        QCOMPARE(db.count(QStringLiteral("ImportLog"), QStringLiteral(" WHERE ") + q(QStringLiteral("Completed")) + QStringLiteral(" = ?"),
                          {false}),
                 1);
        QCOMPARE(db.count(QStringLiteral("ImportLog"), QStringLiteral(" WHERE ") + q(QStringLiteral("EndReason")) + QStringLiteral(" = ?"),
                          {QStringLiteral("cancelled")}),
                 1);
        const QStringList left = logFolderFiles();
        QCOMPARE(left.filter(QRegularExpression(QStringLiteral("_errors\\.log$"))), left);
    }
};

IV_TEST_CLASS(TestImportSlices)
#include "tst_import_slices.moc"
