// The CSV import worker on a database: a profile seeded from the committed
// fixture imports quoted CSV, fixed-length, .xls and .xlsx files into the
// pool and the supplier's assortment, with flags, the import log and its
// files; re-runs write nothing; bad rows are reported and lose nothing else.

#include "ImportProfileSeed.h"
#include "ImportTables.h"
#include "ImportWorkerFixture.h"
#include "TestMain.h"
#include "XmlImportFiles.h"

#include "db/OV_SqlValue.h"
#include "db/dialect/OV_SqlDialect.h"
#include "db/Orvelo_Db_Creator.h"
#include "db/tables/OV_KeyValue_Db_Object.h"
#include "db/dialect/OV_SqlDriver.h"
#include "db/tables/Orvelo_Artikel_Db_Object.h"
#include "db/tables/OV_Mapping_Db_Object.h"
#include "db/tables/OV_ImportProfileEntry_DB_Object.h"
#include "profiles/OV_MappingStore.h"
#include "db/tables/Orvelo_Assortment_Db_Object.h"
#include "import/OV_ImportCSVWorker.h"
#include "import/OV_ImportCSVWorkerThread.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QTest>

#include <xlsxwriter.h>

#include <algorithm>

#include <sys/stat.h>

namespace {

const QString kEanA = QStringLiteral("4006381333931");
const QString kEanB = QStringLiteral("4012345000016");
const QString keyFieldsHint = QStringLiteral(" (key fields of their table: map each to a column of the file or "
                                             "set it as a constant value in the import mapping)");
const QString kEanC = QStringLiteral("4012345000023");
const QString kBadEan = QStringLiteral("4012345000024");

using Names = QMap<QString, QString>;

const QStringList kLogTables{QStringLiteral("GroupMapEntry"), QStringLiteral("AssortmentXGroupMap"),
                             QStringLiteral("GroupMap"), QStringLiteral("ImportLogEntries"), QStringLiteral("ImportLog"),
                             QStringLiteral("ArticlePublishState"),
                             QStringLiteral("ImportProfileEntries"), QStringLiteral("ImportProfiles"),
                             QStringLiteral("Mappings")};

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// A workbook with a header row and the rows given (EAN as a number).
bool writeXlsx(const QString &path, const QList<QStringList> &rows)
{
    lxw_workbook *book = workbook_new(QFile::encodeName(path).constData());
    if (!book)
        return false;
    lxw_worksheet *sheet = workbook_add_worksheet(book, "Artikel");
    worksheet_write_string(sheet, 0, 0, "GTIN", nullptr);
    worksheet_write_string(sheet, 0, 1, "Bezeichnung", nullptr);
    worksheet_write_string(sheet, 0, 2, "Artikelnummer", nullptr);
    for (int r = 0; r < rows.size(); ++r) {
        worksheet_write_number(sheet, lxw_row_t(r + 1), 0, rows.at(r).at(0).toDouble(), nullptr);
        worksheet_write_string(sheet, lxw_row_t(r + 1), 1, rows.at(r).at(1).toUtf8().constData(), nullptr);
        worksheet_write_string(sheet, lxw_row_t(r + 1), 2, rows.at(r).at(2).toUtf8().constData(), nullptr);
    }
    return workbook_close(book) == LXW_NO_ERROR;
}

// A workbook whose first worksheet, "Alt", is hidden and holds the rows;
// the second, "Artikel", is shown and holds none.
bool writeHiddenFirstSheetXlsx(const QString &path, const QList<QStringList> &rows)
{
    lxw_workbook *book = workbook_new(QFile::encodeName(path).constData());
    if (!book)
        return false;
    lxw_worksheet *hidden = workbook_add_worksheet(book, "Alt");
    lxw_worksheet *shown = workbook_add_worksheet(book, "Artikel");
    const char *header[] = {"GTIN", "Bezeichnung", "Artikelnummer"};
    for (int c = 0; c < 3; ++c) {
        worksheet_write_string(hidden, 0, lxw_col_t(c), header[c], nullptr);
        worksheet_write_string(shown, 0, lxw_col_t(c), header[c], nullptr);
    }
    for (int r = 0; r < rows.size(); ++r) {
        for (int c = 0; c < 3; ++c)
            worksheet_write_string(hidden, lxw_row_t(r + 1), lxw_col_t(c), rows.at(r).at(c).toUtf8().constData(),
                                   nullptr);
    }
    worksheet_activate(shown);
    worksheet_hide(hidden);
    return workbook_close(book) == LXW_NO_ERROR;
}

// A workbook in the layout of the check profile: EAN and price as numbers
// (an empty cell stays empty), name and article number as texts.
bool writeChecksXlsx(const QString &path, const QList<QStringList> &rows)
{
    lxw_workbook *book = workbook_new(QFile::encodeName(path).constData());
    if (!book)
        return false;
    lxw_worksheet *sheet = workbook_add_worksheet(book, "Artikel");
    const char *header[] = {"GTIN", "Bezeichnung", "Artikelnummer", "Preis"};
    for (int c = 0; c < 4; ++c)
        worksheet_write_string(sheet, 0, lxw_col_t(c), header[c], nullptr);
    for (int r = 0; r < rows.size(); ++r) {
        const QStringList &cells = rows.at(r);
        for (int c = 0; c < 4; ++c) {
            if (cells.at(c).isEmpty())
                continue;
            if (c == 0 || c == 3)
                worksheet_write_number(sheet, lxw_row_t(r + 1), lxw_col_t(c), cells.at(c).toDouble(), nullptr);
            else
                worksheet_write_string(sheet, lxw_row_t(r + 1), lxw_col_t(c), cells.at(c).toUtf8().constData(), nullptr);
        }
    }
    return workbook_close(book) == LXW_NO_ERROR;
}

QString checksFixture()
{
    return QFileInfo(ImportProfileSeed::fixturePath()).dir().filePath(QStringLiteral("checks-profile.json"));
}

} // namespace

class TestCsvImportWorker : public QObject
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

    QVariantList bound(const QVariantList &values) const
    {
        QVariantList out;
        for (const QVariant &v : values)
            out.append(OV_SqlValue::toSql(v, QMetaType::UnknownType, db.fixture.dialect(),
                                          OV_SqlDriver(db.connection.driverName())));
        return out;
    }

    // EAN -> ARTIKELNAME of the assortment's rows.
    Names names(const QUuid &assortment, const QString &column = QStringLiteral("ARTIKELNAME"))
    {
        const auto &d = db.fixture.dialect();
        QSqlQuery q(db.connection.database());
        q.prepare(QStringLiteral("SELECT %1, %2 FROM %3 WHERE %4 = ?")
                      .arg(d.quote(QStringLiteral("EAN")), d.quote(column), d.quote(QStringLiteral("Article")),
                           d.quote(QStringLiteral("AssortmentId"))));
        q.addBindValue(bound({assortment}).first());
        Names out;
        if (!q.exec())
            qWarning() << q.lastError().text();
        while (q.next())
            out.insert(q.value(0).toString(), q.value(1).toString());
        return out;
    }

    int count(const QString &table, const QString &where = QString(), const QVariantList &values = {})
    {
        return db.count(table, where, values);
    }

    QString where(const QString &column) const
    {
        return QStringLiteral(" WHERE ") + db.fixture.dialect().quote(column) + QStringLiteral(" = ?");
    }

    // Articles of the target assortment whose base is the pool article of
    // the same EAN.
    int linkedToPool(const QUuid &target, const QUuid &pool)
    {
        const auto &d = db.fixture.dialect();
        return db.scalar(QStringLiteral("SELECT COUNT(*) FROM %1 r JOIN %1 p ON r.%2 = p.%3 AND r.%4 = p.%4 "
                                        "WHERE r.%5 = ? AND p.%5 = ?")
                             .arg(d.quote(QStringLiteral("Article")), d.quote(QStringLiteral("BaseArticleId")),
                                  d.quote(QStringLiteral("Id")), d.quote(QStringLiteral("EAN")),
                                  d.quote(QStringLiteral("AssortmentId"))),
                         {target, pool})
            .toInt();
    }

    // Flag rows on articles of the assortment, of one flag when given.
    int flagsOn(const QUuid &assortment, const QUuid &flag = QUuid())
    {
        const auto &d = db.fixture.dialect();
        QString sql = QStringLiteral("SELECT COUNT(*) FROM %1 f JOIN %2 a ON a.%3 = f.%4 WHERE a.%5 = ?")
                          .arg(d.quote(QStringLiteral("ArticleXFlag")), d.quote(QStringLiteral("Article")),
                               d.quote(QStringLiteral("Id")), d.quote(QStringLiteral("ArticleId")),
                               d.quote(QStringLiteral("AssortmentId")));
        QVariantList values{assortment};
        if (!flag.isNull()) {
            sql += QStringLiteral(" AND f.%1 = ?").arg(d.quote(QStringLiteral("FlagId")));
            values << flag;
        }
        return db.scalar(sql, values).toInt();
    }

    // Writes the source file and seeds a profile with only its CSV mapping;
    // the given options keep that mapping for later profiles of the test.
    QString seedCsv(const QString &file, const QByteArray &content, ImportProfileSeed::Seeded *seeded,
                    ImportProfileSeed::Options &options)
    {
        if (!writeFile(sourceDir() + QLatin1Char('/') + file, content))
            return file + QStringLiteral(" not written");
        options.onlyMapping = QStringLiteral("csv");
        return seedProfile(options, seeded);
    }

    QString seedCsv(const QString &file, const QByteArray &content, ImportProfileSeed::Seeded *seeded)
    {
        ImportProfileSeed::Options options;
        return seedCsv(file, content, seeded, options);
    }

    QString seedProfile(const ImportProfileSeed::Options &given, ImportProfileSeed::Seeded *seeded,
                        const QString &fixture = ImportProfileSeed::fixturePath())
    {
        ImportProfileSeed::Options options = given;
        if (options.assortmentId.isNull())
            options.assortmentId = targetId;
        options.importPath = sourceDir();
        if (options.flagIds.isEmpty())
            options.flagIds = flagId.toString();
        return ImportProfileSeed::seed(db.connection, options, seeded, fixture);
    }

    // EAN -> PREIS of the sales prices of the assortment's articles.
    Names salesPrices(const QUuid &assortment)
    {
        const auto &d = db.fixture.dialect();
        QSqlQuery q(db.connection.database());
        q.prepare(QStringLiteral("SELECT a.%1, p.%2 FROM %3 a JOIN %4 p ON p.%5 = a.%6 WHERE a.%7 = ?")
                      .arg(d.quote(QStringLiteral("EAN")), d.quote(QStringLiteral("PREIS")),
                           d.quote(QStringLiteral("Article")), d.quote(QStringLiteral("Prices")),
                           d.quote(QStringLiteral("ArticleId")), d.quote(QStringLiteral("Id")),
                           d.quote(QStringLiteral("AssortmentId"))));
        q.addBindValue(bound({assortment}).first());
        Names out;
        if (!q.exec())
            qWarning() << q.lastError().text();
        while (q.next())
            out.insert(q.value(0).toString(), QString::number(q.value(1).toDouble()));
        return out;
    }

    // Imports "a.csv" (csv) by a profile of its own, the stored state a test
    // starts from; the file is removed afterwards unless kept.
    QString importFirst(const QString &csv, const QString &profileName, bool keepFile = false)
    {
        ImportProfileSeed::Seeded first;
        ImportProfileSeed::Options options;
        options.profileName = profileName;
        const QString seeded = seedCsv(QStringLiteral("a.csv"), csv.toUtf8(), &first, options);
        if (!seeded.isEmpty())
            return seeded;
        if (!run(first.profileId))
            return QStringLiteral("first import did not run");
        if (!keepFile && !QFile::remove(sourceDir() + QStringLiteral("/a.csv")))
            return QStringLiteral("a.csv not removed");
        return QString();
    }

    std::unique_ptr<OV_ImportCSVWorker> newWorker()
    {
        auto worker = std::make_unique<OV_ImportCSVWorker>();
        worker->setDbConnection(db.connection);
        worker->setClientId(clientId);
        worker->setPoolId(poolId);
        worker->setLogFolder(logDir());
        connect(worker.get(), &OV_ImportWorker::progressInfo, this, [this](const QUuid &, const OV_WorkerInfo &info) {
            if (info.type() == OV_WorkerInfo::LogText)
                logTexts << info.text();
        });
        return worker;
    }
    // The job-log texts of the workers made since init.
    QStringList logTexts;

    // Builds and runs the profile's rows; the worker for its results.
    std::unique_ptr<OV_ImportCSVWorker> run(const QUuid &profileId, QList<OV_ImportCsvEntry> *rowsOut = nullptr)
    {
        auto worker = newWorker();
        QList<OV_ImportCsvEntry> rows;
        if (!worker->buildJobRows(profileId, rows))
            return nullptr;
        worker->runEntries(rows);
        if (rowsOut)
            *rowsOut = rows;
        return worker;
    }

    QString addAssortment(const QUuid &id, const QString &code)
    {
        Orvelo_Assortment assortment;
        assortment.setId(id);
        assortment.setGln(code);
        assortment.setClientId(clientId);
        assortment.setName(code + QStringLiteral(" – Sortiment"));
        Orvelo_Assortment_Db_Object table;
        table.setConnection(db.connection);
        return table.insertAssortment(assortment) ? QString() : table.lastError();
    }

    // A trigger that refuses every update of the article rows with the EAN;
    // an empty EAN drops it.
    QString refuseArticleUpdates(const QString &ean)
    {
        const bool sqlite = db.connection.dialectKind() == OV_SqlDialect::Sqlite;
        if (ean.isEmpty()) {
            db.exec(QStringLiteral("DROP TRIGGER IF EXISTS iv_refuse_article"));
            return QString();
        }
        const QString table = db.fixture.dialect().quote(QStringLiteral("Article"));
        const QString column = db.fixture.dialect().quote(QStringLiteral("EAN"));
        const QString sql =
            sqlite ? QStringLiteral("CREATE TRIGGER iv_refuse_article BEFORE UPDATE ON %1 WHEN OLD.%2 = '%3' "
                                    "BEGIN SELECT RAISE(ABORT, 'refused by test'); END")
                   : QStringLiteral("CREATE TRIGGER iv_refuse_article BEFORE UPDATE ON %1 FOR EACH ROW "
                                    "IF OLD.%2 = '%3' THEN SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'refused by test'; "
                                    "END IF");
        return db.exec(sql.arg(table, column, ean));
    }

    static QByteArray quotedCsv()
    {
        return QStringLiteral("\"GTIN\";\"Bezeichnung\";\"Artikelnummer\"\r\n"
                              "\"%1\";\"Müller \"\"Spezial\"\"; 500 g\";\"A-1\"\r\n"
                              "\"%2\";\"Zweizeilig\nKühn 😀\";\"B-2\"\r\n"
                              "\"%3\";\"刀削面 – Nudeln\";\"C-3\"\r\n")
            .arg(kEanA, kEanB, kEanC)
            .toUtf8();
    }

private Q_SLOTS:
    void initTestCase()
    {
        problem = db.setUp(QStringLiteral("csvw"));
        if (problem.isEmpty())
            problem = ImportTables::create(db);
    }

    void init()
    {
        IV_REQUIRE_NO_PROBLEM(problem);
        for (const QString &table : kLogTables)
            db.exec(QStringLiteral("DELETE FROM ") + db.fixture.dialect().quote(table));
        db.clear();
        clientId = QUuid::createUuid();
        poolId = QUuid::createUuid();
        targetId = QUuid::createUuid();
        flagId = QUuid::createUuid();
        QCOMPARE(db.addClient(clientId), QString());
        QCOMPARE(db.addFlag(flagId), QString());
        QCOMPARE(addAssortment(poolId, QStringLiteral("POOL")), QString());
        QCOMPARE(addAssortment(targetId, QStringLiteral("LIEF-Ü")), QString());
        dir = std::make_unique<QTemporaryDir>();
        QVERIFY(QDir().mkpath(sourceDir()));
    }

    // Process-wide switches a failed test may have left set.
    void cleanup()
    {
        refuseArticleUpdates(QString());
        OV_ImportWorker::setPartnerImportEnabled(false);
        OV_ImportCSVWorker::setConsistencyCheck({});
        OV_ImportCSVWorker::setPricesCleanup({});
        OV_ImportCSVWorker::setDataStatusCalculation({});
        OrveloItem::setValidListValuesSource({});
    }

    void cleanupTestCase() { db.tearDown(); }

    // One file of each kind through its mapping: pool articles, references
    // on them, flag rows, the import log and its file; a second run adds
    // no article and no history row.
    void importByProfile_data()
    {
        QTest::addColumn<QString>("mapping");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<Names>("expected");
        QTest::addColumn<int>("errors");

        QTest::newRow("quoted csv: separators, doubled quotes, line breaks")
            << QStringLiteral("csv") << QStringLiteral("lieferung.csv") << quotedCsv()
            << Names{{kEanA, QStringLiteral("Müller \"Spezial\"; 500 g")},
                     {kEanB, QStringLiteral("Zweizeilig\nKühn 😀")},
                     {kEanC, QStringLiteral("刀削面 – Nudeln")}}
            << 0;
        QTest::newRow("fixed length: each column exactly its width")
            << QStringLiteral("fixed") << QStringLiteral("lieferung.txt")
            << QStringLiteral("%1Öl nativ extra      X-7     \n%2Brötchen – 5 €      Y-8     \n")
                   .arg(kEanA, kEanB)
                   .toUtf8()
            << Names{{kEanA, QStringLiteral("Öl nativ extra")}, {kEanB, QStringLiteral("Brötchen – 5 €")}} << 0;
        QTest::newRow("xls: committed workbook, two bad check digits")
            << QStringLiteral("excel") << QStringLiteral("articles.xls") << QByteArray()
            << Names{{kEanA, QStringLiteral("\u0141u\u017eica M\u00fcller")}} << 2;
        QTest::newRow("xlsx: EAN kept as a 13-digit number")
            << QStringLiteral("excel") << QStringLiteral("lieferung.xlsx") << QByteArray()
            << Names{{kEanA, QStringLiteral("Ærø – ø")}, {kEanC, QStringLiteral("Ζάχαρη")}} << 0;
    }

    void importByProfile()
    {
        QFETCH(QString, mapping);
        QFETCH(QString, file);
        QFETCH(QByteArray, content);
        QFETCH(Names, expected);
        QFETCH(int, errors);
        const QString path = sourceDir() + QLatin1Char('/') + file;
        if (file.endsWith(QLatin1String(".xls")))
            QVERIFY(QFile::copy(QStringLiteral(IV_SOURCE_DIR "/tests/import_reader/data/articles.xls"), path));
        else if (file.endsWith(QLatin1String(".xlsx")))
            QVERIFY(writeXlsx(path, {{kEanA, QStringLiteral("Ærø – ø"), QStringLiteral("Z1")},
                                     {kEanC, QStringLiteral("Ζάχαρη"), QStringLiteral("Z2")}}));
        else
            QVERIFY(writeFile(path, content));

        ImportProfileSeed::Seeded seeded;
        ImportProfileSeed::Options options;
        options.onlyMapping = mapping;
        QCOMPARE(seedProfile(options, &seeded), QString());

        auto worker = run(seeded.profileId);
        QVERIFY(worker);
        QCOMPARE(worker->jobErrorCount(), errors);
        QCOMPARE(names(poolId), expected);
        QCOMPARE(names(targetId), expected.keys().isEmpty() ? Names() : [&] {
            // References carry the EAN only; their data is the pool's.
            Names refs;
            for (const QString &ean : expected.keys())
                refs.insert(ean, QString());
            return refs;
        }());
        // Every reference points at the pool article of its EAN.
        const auto &d = db.fixture.dialect();
        const int linked = linkedToPool(targetId, poolId);
        QCOMPARE(linked, int(expected.size()));
        QCOMPARE(count(QStringLiteral("ArticleXFlag"), where(QStringLiteral("FlagId")), {flagId}), int(expected.size()));
        QCOMPARE(count(QStringLiteral("ImportLog")), 1);
        QCOMPARE(db.scalar(QStringLiteral("SELECT %1 FROM %2").arg(d.quote(QStringLiteral("Completed")),
                                                                    d.quote(QStringLiteral("ImportLog"))))
                     .toBool(),
                 true);
        QCOMPARE(db.scalar(QStringLiteral("SELECT %1 FROM %2").arg(d.quote(QStringLiteral("ErrorCount")),
                                                                    d.quote(QStringLiteral("ImportLog"))))
                     .toInt(),
                 errors);
        QCOMPARE(count(QStringLiteral("ImportLogEntries"), where(QStringLiteral("FileName")), {file}), 1);
        const QStringList logs = QDir(logDir()).entryList({QStringLiteral("*_Import.log")}, QDir::Files);
        QCOMPARE(logs.size(), 1);

        const int articles = count(QStringLiteral("Article"));
        const int history = count(QStringLiteral("Articlehistory"));
        const int flags = count(QStringLiteral("ArticleXFlag"));
        auto again = run(seeded.profileId);
        QVERIFY(again);
        QCOMPARE(again->jobErrorCount(), errors);
        QCOMPARE(count(QStringLiteral("Article")), articles);
        QCOMPARE(count(QStringLiteral("Articlehistory")), history);
        QCOMPARE(count(QStringLiteral("ArticleXFlag")), flags);
        QCOMPARE(names(poolId), expected);
        QCOMPARE(count(QStringLiteral("ImportLog")), 2);
    }

    // The value checks of every kind of source: lengths count characters,
    // rows without EAN and articles whose key fields are missing (a sales
    // price without UNTERGRENZE) are reported, formulas of a workbook give
    // their cached values and an error cell its cell; the other rows are
    // imported.
    void valueChecks_data()
    {
        QTest::addColumn<QString>("mapping");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QList<QStringList>>("sheet");
        QTest::addColumn<Names>("texts");
        QTest::addColumn<Names>("prices");
        QTest::addColumn<QStringList>("errors");

        const QString header = QStringLiteral("GTIN;Bezeichnung;Artikelnummer;Preis\n");
        const QString x34 = QString(34, QLatin1Char('x'));
        const auto csv = [&](const QString &rows) { return (header + rows).toUtf8(); };
        const QString emoji35 = x34 + QStringLiteral("😀");
        const QString combining35 = QStringLiteral("Cafe\u0301 ") + QString(29, QChar(0x00e9));
        const QString regional35 = QStringLiteral("Łužica – Fryslân – Ærø – Šćěř 🇩🇪 ok");
        const QString emptyEan = QStringLiteral("8::Error : key field \"EAN\" empty in csv !\r\n rows:%1");
        const QString noLowerBound = QStringLiteral("8:%1:fields not set : VK_PREIS:UNTERGRENZE") + keyFieldsHint;

        QTest::newRow("csv: emoji as the 35th character")
            << "csvComplete" << "a.csv" << csv(kEanA + ";" + emoji35 + ";A-1;1.5\n") << QList<QStringList>()
            << Names{{kEanA, emoji35}} << Names{{kEanA, "1.5"}} << QStringList();
        QTest::newRow("csv: 36 characters")
            << "csvComplete" << "a.csv" << csv(kEanA + ";" + x34 + "y😀;A-1;1.5\n" + kEanB + ";kurz;B-1;2.5\n")
            << QList<QStringList>() << Names{{kEanB, "kurz"}} << Names{{kEanB, "2.5"}}
            << QStringList{QStringLiteral("7:%1:Object : article - TEXT2  error :maxiumum of 35 characters exceeded ! "
                                          "string:  %2y😀 is to long")
                               .arg(kEanA, x34)};
        QTest::newRow("csv: combining marks and region languages")
            << "csvComplete" << "a.csv"
            << csv(kEanA + ";" + combining35 + ";A-1;1.5\n" + kEanB + ";" + regional35 + ";B-1;2.5\n")
            << QList<QStringList>() << Names{{kEanA, combining35}, {kEanB, regional35}}
            << Names{{kEanA, "1.5"}, {kEanB, "2.5"}} << QStringList();
        QTest::newRow("csv: empty EAN")
            << "csvComplete" << "a.csv" << csv(";leer;X;1\n" + kEanA + ";gut;A-1;1.5\n;auch leer;Y;\n")
            << QList<QStringList>() << Names{{kEanA, "gut"}} << Names{{kEanA, "1.5"}}
            << QStringList{emptyEan.arg("1,3")};
        QTest::newRow("csv: sales price without UNTERGRENZE")
            << "csv" << "a.csv" << csv(kEanA + ";mit Preis;A-1;47.88\n") << QList<QStringList>() << Names()
            << Names() << QStringList{noLowerBound.arg(kEanA)};
        QTest::newRow("fixed length: sales price without UNTERGRENZE")
            << "fixed" << "a.txt"
            << (kEanA + QStringLiteral("mit Preis").leftJustified(20) + QStringLiteral("A-1").leftJustified(8)
                + QStringLiteral("47.88\n"))
                   .toUtf8()
            << QList<QStringList>() << Names() << Names() << QStringList{noLowerBound.arg(kEanA)};
        QTest::newRow("xlsx: emoji and an empty EAN")
            << "excelComplete" << "a.xlsx" << QByteArray()
            << QList<QStringList>{{kEanA, emoji35, "A-1", "47.88"}, {"", "leer", "X", ""}}
            << Names{{kEanA, emoji35}} << Names{{kEanA, "47.88"}} << QStringList{emptyEan.arg(2)};
        QTest::newRow("xlsx: sales price without UNTERGRENZE")
            << "excel" << "a.xlsx" << QByteArray()
            << QList<QStringList>{{kEanA, emoji35, "A-1", "47.88"}, {"", "leer", "X", ""}} << Names() << Names()
            << QStringList{emptyEan.arg(2), noLowerBound.arg(kEanA)};
        QTest::newRow("xls: cached formula results and an error cell")
            << "excelComplete" << "formulas.xls" << QByteArray() << QList<QStringList>()
            << Names{{kEanA, "Fr\u00e2ske"}, {kEanB, "S\u00e4ge"}} << Names{{kEanA, "47.88"}, {kEanB, "12.5"}}
            << QStringList{"7::Excel sheet \"Formeln\" row 4 column 4: the cell holds the error #DIV/0!, row ignored"};
        QTest::newRow("xls: the same without UNTERGRENZE")
            << "excel" << "formulas.xls" << QByteArray() << QList<QStringList>() << Names() << Names()
            << QStringList{"7::Excel sheet \"Formeln\" row 4 column 4: the cell holds the error #DIV/0!, row ignored",
                           noLowerBound.arg(kEanA), noLowerBound.arg(kEanB)};
    }
    void valueChecks()
    {
        QFETCH(QString, mapping);
        QFETCH(QString, file);
        QFETCH(QByteArray, content);
        QFETCH(QList<QStringList>, sheet);
        QFETCH(Names, texts);
        QFETCH(Names, prices);
        QFETCH(QStringList, errors);
        const QString path = sourceDir() + QLatin1Char('/') + file;
        if (file.endsWith(QLatin1String(".xls")))
            QVERIFY(QFile::copy(QStringLiteral(IV_SOURCE_DIR "/tests/import_reader/data/") + file, path));
        else if (file.endsWith(QLatin1String(".xlsx")))
            QVERIFY(writeChecksXlsx(path, sheet));
        else
            QVERIFY(writeFile(path, content));

        ImportProfileSeed::Seeded seeded;
        ImportProfileSeed::Options options;
        options.onlyMapping = mapping;
        QCOMPARE(seedProfile(options, &seeded, checksFixture()), QString());
        auto worker = run(seeded.profileId);
        QVERIFY(worker);
        QStringList seen;
        for (const OV_ImportError &e : worker->runErrors())
            seen << QStringLiteral("%1:%2:%3").arg(e.errorType()).arg(e.ean(), e.message());
        // As one text each, so that a difference shows.
        QCOMPARE(seen.join(QLatin1Char('|')), errors.join(QLatin1Char('|')));
        QCOMPARE(worker->jobErrorCount(), int(errors.size()));
        QCOMPARE(names(poolId, QStringLiteral("TEXT2")), texts);
        QCOMPARE(salesPrices(poolId), prices);
    }

    // What a supplier's file loses or changes is reported with the file,
    // its line and column: a stray separator in an unquoted text refuses
    // its row, a short row is imported with a warning, a value that does
    // not convert names its column, bytes not valid in the entry's code
    // page are a warning, and two rows of an EAN with other values name
    // both lines and the fields (their article is merged as before).
    void rowsPlacedInTheFile_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<Names>("texts");
        // type|line|column|message part
        QTest::addColumn<QStringList>("errors");
        // ARTIKELNUMMERHST by EAN, where it tells which row stands
        QTest::addColumn<Names>("numbers");

        const QByteArray header = "GTIN;Bezeichnung;Artikelnummer;Preis\r\n";
        const auto line = [](const QString &ean, const QString &rest) { return (ean + rest + "\r\n").toUtf8(); };
        QTest::newRow("stray separator in an unquoted text")
            << header + line(kEanA, ";Schraube; verzinkt;A-1;1.5") + line(kEanB, ";Mutter M6;B-1;0.1")
            << Names{{kEanB, "Mutter M6"}}
            << QStringList{"11|2|5|a.csv, line 2, column 5: the row has 5 fields, the header 4"} << Names();
        QTest::newRow("short row")
            << header + line(kEanA, ";Schraube") << Names{{kEanA, "Schraube"}}
            << QStringList{"21|2|3|Warning: a.csv, line 2: the row has 2 of 4 fields; missing: Artikelnummer, Preis"} << Names();
        QTest::newRow("value that does not convert")
            << header + line(kEanB, ";Mutter;B-1;0.1") + line(kEanA, ";" + QString(36, u'x') + ";A-1;1.5")
            << Names{{kEanB, "Mutter"}}
            << QStringList{"7|3|2|Object : article - TEXT2  error :maxiumum of 35 characters exceeded"} << Names();
        QTest::newRow("Windows-1252 bytes in a UTF-8 entry")
            << header + kEanA.toLatin1() + ";M\xfcller;A-1;1.5\r\n" << Names{{kEanA, "M\ufffdller"}}
            << QStringList{"21|2|2|Warning: a.csv, line 2, column 2: bytes not valid in the file's encoding"} << Names();
        QTest::newRow("same EAN, other values")
            << header + line(kEanA, ";Schraube;A-1;1.5") + line(kEanB, ";Mutter;B-1;0.1")
                   + line(kEanA, ";Schraube;A-2;1.5")
            << Names{{kEanA, "Schraube"}, {kEanB, "Mutter"}}
            << QStringList{"9|2|0|Rows 2 and 4 have the same key " + kEanA
                           + " and different values in ARTIKELNUMMERHST; both are merged into one article, the "
                             "values of row 2 stand where both rows set a field"}
            << Names{{kEanA, "A-1"}, {kEanB, "B-1"}};
        QTest::newRow("same EAN, same values")
            << header + line(kEanA, ";Schraube;A-1;1.5") + line(kEanA, ";Schraube ;A-1;1.50")
            << Names{{kEanA, "Schraube"}}
            << QStringList{"9|2|0|Duplicate rows!!: row 3 and row 2,   IGNORE row 2"} << Names();
    }

    void rowsPlacedInTheFile()
    {
        QFETCH(QByteArray, content);
        QFETCH(Names, texts);
        QFETCH(QStringList, errors);
        QFETCH(Names, numbers);
        QVERIFY(writeFile(sourceDir() + QStringLiteral("/a.csv"), content));
        ImportProfileSeed::Seeded seeded;
        ImportProfileSeed::Options options;
        options.onlyMapping = QStringLiteral("csvComplete");
        QCOMPARE(seedProfile(options, &seeded, checksFixture()), QString());
        auto worker = run(seeded.profileId);
        QVERIFY(worker);
        QStringList seen;
        for (const OV_ImportError &e : worker->runErrors()) {
            QCOMPARE(e.fileName(), QStringLiteral("a.csv"));
            seen << QStringLiteral("%1|%2|%3|%4")
                        .arg(e.errorType())
                        .arg(e.lineNumber())
                        .arg(qMax(0, e.columnNumber()))
                        .arg(e.message());
        }
        QCOMPARE(seen.size(), errors.size());
        for (int i = 0; i < errors.size(); ++i)
            QVERIFY2(seen.at(i).startsWith(errors.at(i)), qPrintable(seen.at(i)));
        // Warnings are listed, but only the errors count.
        QCOMPARE(worker->jobErrorCount(), int(errors.filter(QRegularExpression(QStringLiteral("^(?!21\\|)"))).size()));
        QCOMPARE(names(poolId, QStringLiteral("TEXT2")), texts);
        if (!numbers.isEmpty())
            QCOMPARE(names(poolId, QStringLiteral("ARTIKELNUMMERHST")), numbers);
    }

    // The entry's code page against the file's bytes: UTF-8 in a
    // single-byte entry is imported as read, with a warning in the job's
    // list that names the place and the code page to set; a Windows-1252
    // file in such an entry gets none.
    void codePageOfTheFile_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("codePage");
        QTest::addColumn<Names>("texts");
        QTest::addColumn<QStringList>("errors");
        const QByteArray header = "GTIN;Bezeichnung;Artikelnummer;Preis\r\n";
        const QByteArray row = kEanA.toLatin1() + ";M";
        QTest::newRow("UTF-8 in a Windows-1252 entry")
            << header + row + "\xc3\xbcller;A-1;1.5\r\n" << QStringLiteral("Windows-1252")
            << Names{{kEanA, QStringLiteral("M\u00c3\u00bcller")}}
            << QStringList{QStringLiteral("21|2|2|Warning: a.csv, line 2, column 2: the file looks like UTF-8 read as "
                                          "windows-1252: \"M\u00c3\u00bcller\" would be \"M\u00fcller\"; set the "
                                          "entry's code page to \"UTF-8\"")};
        QTest::newRow("Windows-1252 in a Windows-1252 entry")
            << header + row + "\xfcller;A-1;1.5\r\n" << QStringLiteral("Windows-1252")
            << Names{{kEanA, QStringLiteral("M\u00fcller")}} << QStringList();
        QTest::newRow("UTF-8 in a UTF-8 entry")
            << header + row + "\xc3\xbcller;A-1;1.5\r\n" << QStringLiteral("UTF-8")
            << Names{{kEanA, QStringLiteral("M\u00fcller")}} << QStringList();
    }

    void codePageOfTheFile()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, codePage);
        QFETCH(Names, texts);
        QFETCH(QStringList, errors);
        QVERIFY(writeFile(sourceDir() + QStringLiteral("/a.csv"), content));
        ImportProfileSeed::Seeded seeded;
        ImportProfileSeed::Options options;
        options.onlyMapping = QStringLiteral("csvComplete");
        options.codec = codePage;
        QCOMPARE(seedProfile(options, &seeded, checksFixture()), QString());
        auto worker = run(seeded.profileId);
        QVERIFY(worker);
        QStringList seen;
        for (const OV_ImportError &e : worker->runErrors())
            seen << QStringLiteral("%1|%2|%3|%4").arg(e.errorType()).arg(e.lineNumber()).arg(e.columnNumber()).arg(e.message());
        QCOMPARE(seen, errors);
        QCOMPARE(worker->jobErrorCount(), 0);
        QCOMPARE(names(poolId, QStringLiteral("TEXT2")), texts);
    }

    // The worksheet a workbook is read from is named in the job log, with a
    // warning when the workbook hides it: sheet 0 of a file whose first
    // sheet is hidden is that hidden sheet.
    void hiddenWorksheetNamed()
    {
        QVERIFY(writeHiddenFirstSheetXlsx(sourceDir() + QStringLiteral("/a.xlsx"),
                                          {{kEanA, QStringLiteral("alt"), QStringLiteral("A-1")}}));
        ImportProfileSeed::Seeded seeded;
        ImportProfileSeed::Options options;
        options.onlyMapping = QStringLiteral("excel");
        QCOMPARE(seedProfile(options, &seeded), QString());
        auto worker = run(seeded.profileId);
        QVERIFY(worker);
        QStringList messages;
        for (const OV_ImportError &e : worker->runErrors())
            messages << e.fileName() + QLatin1Char('|') + e.message();
        QCOMPARE(messages,
                 QStringList{"a.xlsx|Warning: a.xlsx: the worksheet \"Alt\" read is hidden in the workbook"});
        QVERIFY2(logTexts.contains(QStringLiteral("a.xlsx: worksheet \"Alt\" read")), qPrintable(logTexts.join('\n')));
        QCOMPARE(names(poolId).keys(), QStringList{kEanA});
    }

    // A mapping with more import columns or entries than any source file
    // can have is refused with a clear error before the file is read; one
    // at the bound imports.
    void oversizedMappingRefused_data()
    {
        QTest::addColumn<int>("columns");
        QTest::addColumn<int>("entries");
        QTest::addColumn<QString>("error");
        const int bound = OV_MappingDefinition::maxColumns;
        QTest::newRow("import columns at the bound") << bound << 0 << QString();
        QTest::newRow("one import column more")
            << bound + 1 << 0
            << QStringLiteral("Mapping Lieferant CSV has 16385 import columns, more than the 16384 a source file can have");
        QTest::newRow("one mapping entry more")
            << 3 << bound + 1
            << QStringLiteral("Mapping Lieferant CSV has 16385 mapping entries, more than the 16384 columns a source file can have");
    }
    void oversizedMappingRefused()
    {
        QFETCH(int, columns);
        QFETCH(int, entries);
        QFETCH(QString, error);
        ImportProfileSeed::Seeded seeded;
        QCOMPARE(seedCsv(QStringLiteral("a.csv"),
                         QStringLiteral("GTIN;Bezeichnung;Artikelnummer\n%1;gut;1\n").arg(kEanA).toUtf8(), &seeded), QString());

        // The stored mapping grown to the row's counts.
        OV_Mapping_Db_Object mappings;
        mappings.setConnection(db.connection);
        QList<OrveloItem> rows;
        QVERIFY(mappings.select(rows, {seeded.mappings.value(QStringLiteral("csv"))}, OV_Mapping_Db_Object::WhereById));
        QCOMPARE(rows.size(), 1);
        QJsonObject json = QJsonDocument::fromJson(rows[0].value(int(OV_Mapping_Db_Object::FieldJson)).toByteArray()).object();
        QJsonArray importColumns = json.value(QLatin1String("importColumns")).toArray();
        for (qsizetype c = importColumns.size(); c < columns; ++c)
            importColumns.append(QJsonObject{{QStringLiteral("colName"), QStringLiteral("c%1").arg(c)},
                                             {QStringLiteral("colPos"), int(c)}});
        json.insert(QLatin1String("importColumns"), importColumns);
        QJsonArray mapEntries = json.value(QLatin1String("mappingEntries")).toArray();
        const QJsonObject name = mapEntries.at(1).toObject();
        while (mapEntries.size() < entries)
            mapEntries.append(name);
        json.insert(QLatin1String("mappingEntries"), mapEntries);
        rows[0].setValue(int(OV_Mapping_Db_Object::FieldJson), QJsonDocument(json).toJson(QJsonDocument::Compact));
        QVERIFY2(mappings.update(rows, OV_Mapping_Db_Object::WhereById), qPrintable(mappings.lastError()));

        auto worker = run(seeded.profileId);
        QVERIFY(worker);
        QStringList messages;
        for (const OV_ImportError &e : worker->runErrors())
            messages.append(e.message());
        if (error.isEmpty()) {
            QCOMPARE(messages, QStringList());
            QCOMPARE(names(poolId).keys(), QStringList{kEanA});
            return;
        }
        QCOMPARE(messages, QStringList{error});
        QCOMPARE(names(poolId), Names());
    }

    // Rows that cannot become articles are reported with their EAN; the
    // other rows are imported, and the run's error list is written.
    void badRowsReported_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QStringList>("imported");
        QTest::addColumn<QStringList>("errorEans");

        QTest::newRow("wrong check digit")
            << QStringLiteral("GTIN;Name;Nr\n%1;gut;1\n%2;schlecht;2\n").arg(kEanA, kBadEan).toUtf8()
            << QStringList{kEanA} << QStringList{kBadEan};
        QTest::newRow("letters in the EAN")
            << QStringLiteral("GTIN;Name;Nr\n40063813339x1;ß;1\n%1;gut;2\n").arg(kEanB).toUtf8()
            << QStringList{kEanB} << QStringList{QStringLiteral("40063813339x1")};
        QTest::newRow("control character in the EAN")
            << QStringLiteral("GTIN;Name;Nr\n4006381\u0007333931;bell;1\n").toUtf8() << QStringList()
            << QStringList{QStringLiteral("4006381\u0007333931")};
    }

    void badRowsReported()
    {
        QFETCH(QByteArray, content);
        QFETCH(QStringList, imported);
        QFETCH(QStringList, errorEans);
        ImportProfileSeed::Seeded seeded;
        QCOMPARE(seedCsv(QStringLiteral("fehler.csv"), content.replace('"', ""), &seeded), QString());
        auto worker = run(seeded.profileId);
        QVERIFY(worker);
        QStringList eans;
        for (const OV_ImportError &e : worker->runErrors())
            eans.append(e.ean());
        QCOMPARE(eans, errorEans);
        QCOMPARE(worker->jobErrorCount(), int(errorEans.size()));
        QStringList stored = names(poolId).keys();
        QCOMPARE(stored, imported);
        QVERIFY(!worker->errorListPath().isEmpty());
        QVERIFY(QFile::exists(worker->errorListPath()));
        QVERIFY(QDir(logDir()).exists());
    }

    // Asked after a row with errors, the answer decides: "no" runs no later
    // row, so the block's save never comes; unasked runs go on.
    void askAfterRowErrors_data()
    {
        QTest::addColumn<bool>("ask");
        QTest::addColumn<bool>("answer");
        QTest::addColumn<QStringList>("stored");
        QTest::addColumn<int>("questions");
        QTest::newRow("not asked") << false << false << QStringList{kEanA, kEanB} << 0;
        QTest::newRow("yes") << true << true << QStringList{kEanA, kEanB} << 1;
        QTest::newRow("no") << true << false << QStringList() << 1;
    }

    void askAfterRowErrors()
    {
        QFETCH(bool, ask);
        QFETCH(bool, answer);
        QFETCH(QStringList, stored);
        QFETCH(int, questions);
        QVERIFY(writeFile(sourceDir() + QStringLiteral("/a.csv"),
                          QStringLiteral("GTIN;Name;Nr\n%1;gut;1\n%2;schlecht;2\n").arg(kEanA, kBadEan).toUtf8()));
        ImportProfileSeed::Seeded seeded;
        QCOMPARE(seedCsv(QStringLiteral("b.csv"), QStringLiteral("GTIN;Name;Nr\n%1;auch gut;3\n").arg(kEanB).toUtf8(),
                         &seeded),
                 QString());
        auto worker = newWorker();
        worker->setAskOnErrors(ask);
        QList<OV_WorkerInfo> asked;
        connect(worker.get(), &OV_ImportWorker::errorInfo, this, [&](const OV_WorkerInfo &info) {
            asked << info;
            return answer;
        });
        QList<OV_ImportCsvEntry> rows;
        QVERIFY(worker->buildJobRows(seeded.profileId, rows));
        QCOMPARE(rows.size(), 4);
        worker->runEntries(rows);
        QCOMPARE(asked.size(), questions);
        if (questions) {
            QCOMPARE(asked.first().type(), int(OV_WorkerInfo::ErrorList));
            QCOMPARE(asked.first().errors().size(), 1);
            QCOMPARE(asked.first().errors().first().ean(), kBadEan);
        }
        QCOMPARE(names(poolId).keys(), stored);
        QCOMPARE(rows.at(1).status() == QStringLiteral("Import aborted ..."), ask && !answer);
    }

    // The entry's action decides which rows of a file reach the pool.
    void actions_data()
    {
        QTest::addColumn<int>("action");
        QTest::addColumn<Names>("expected");
        QTest::addColumn<int>("errors");
        const QString stored = QStringLiteral("alt – gespeichert");
        QTest::newRow("update changes stored EANs only")
            << int(OV_ImportCSVWorker::ActionUpdate) << Names{{kEanA, QStringLiteral("neu A")}} << 0;
        QTest::newRow("create adds new EANs only")
            << int(OV_ImportCSVWorker::ActionCreate) << Names{{kEanA, stored}, {kEanB, QStringLiteral("neu B")}} << 0;
        QTest::newRow("update and create")
            << int(OV_ImportCSVWorker::ActionUpdateCreate)
            << Names{{kEanA, QStringLiteral("neu A")}, {kEanB, QStringLiteral("neu B")}} << 0;
        QTest::newRow("update and create by pool: only the pool's articles")
            << int(OV_ImportCSVWorker::ActionUpdateCreateByPool) << Names{{kEanA, QStringLiteral("neu A")}} << 0;
    }

    void actions()
    {
        QFETCH(int, action);
        QFETCH(Names, expected);
        QFETCH(int, errors);
        // A first import stores A.
        QCOMPARE(importFirst(QStringLiteral("GTIN;Name;Nr\n%1;alt – gespeichert;1\n").arg(kEanA), QStringLiteral("erst")), QString());
        ImportProfileSeed::Options options;
        options.onlyMapping = QStringLiteral("csv");

        QVERIFY(writeFile(sourceDir() + QStringLiteral("/b.csv"),
                          QStringLiteral("GTIN;Name;Nr\n%1;neu A;1\n%2;neu B;2\n").arg(kEanA, kEanB).toUtf8()));
        ImportProfileSeed::Seeded second;
        options.profileName = QStringLiteral("zweit");
        options.action = action;
        QCOMPARE(seedProfile(options, &second), QString());
        auto worker = run(second.profileId);
        QVERIFY(worker);
        QCOMPARE(worker->jobErrorCount(), errors);
        QCOMPARE(names(poolId), expected);
    }

    // A file of the entry's check: a value outside its code list is
    // reported with the article's EAN and left out; the article is stored.
    // One file saves as it is read, two files with the block's save row.
    void codeListsChecked_data()
    {
        QTest::addColumn<bool>("check");
        QTest::addColumn<QString>("number");
        QTest::addColumn<bool>("twoFiles");
        QTest::addColumn<QStringList>("messages");
        QTest::addColumn<QString>("stored");
        const QString outside = QStringLiteral("Z-9 Ü");
        const QStringList reported{QStringLiteral("invalid codelist value: article:ARTIKELNUMMERHST,Z-9 Ü ; ")};
        QTest::newRow("value in its list") << true << QStringLiteral("A-1") << false << QStringList()
                                           << QStringLiteral("A-1");
        QTest::newRow("value outside, one file") << true << outside << false << reported << QString();
        QTest::newRow("value outside, two files") << true << outside << true << reported << QString();
        QTest::newRow("value outside, no check") << false << outside << false << QStringList() << outside;
    }

    void codeListsChecked()
    {
        QFETCH(bool, check);
        QFETCH(QString, number);
        QFETCH(bool, twoFiles);
        QFETCH(QStringList, messages);
        QFETCH(QString, stored);
        OrveloItem::setValidListValuesSource([] {
            return QHash<QString, QStringList>{
                {QStringLiteral("articleARTIKELNUMMERHST"), {QStringLiteral("A-1"), QStringLiteral("B-2")}}};
        });
        QVERIFY(writeFile(sourceDir() + QStringLiteral("/a.csv"),
                          QStringLiteral("GTIN;Name;Nr\n%1;Käse;%2\n").arg(kEanA, number).toUtf8()));
        if (twoFiles)
            QVERIFY(writeFile(sourceDir() + QStringLiteral("/b.csv"),
                              QStringLiteral("GTIN;Name;Nr\n%1;Brot;B-2\n").arg(kEanB).toUtf8()));
        ImportProfileSeed::Seeded seeded;
        ImportProfileSeed::Options options;
        options.onlyMapping = QStringLiteral("csv");
        options.checkCodeLists = check;
        QCOMPARE(seedProfile(options, &seeded), QString());
        auto worker = run(seeded.profileId);
        QVERIFY(worker);
        QStringList seen;
        for (const OV_ImportError &e : worker->runErrors()) {
            seen.append(e.message());
            QCOMPARE(e.errorType(), int(OV_ImportWorker::CodeListValueType));
            QCOMPARE(e.ean(), kEanA);
        }
        QCOMPARE(seen, messages);
        QCOMPARE(names(poolId).value(kEanA), QStringLiteral("Käse"));
        QCOMPARE(names(poolId, QStringLiteral("ARTIKELNUMMERHST")).value(kEanA), stored);
    }

    // Update only: the rows change the articles the entry's assortment
    // holds; a pool article outside it is neither changed nor added to it.
    void updateOnlyTargetArticles_data()
    {
        QTest::addColumn<bool>("intoPool");
        QTest::addColumn<Names>("pool");
        QTest::addColumn<QStringList>("target");
        const QString kept = QStringLiteral("nur im Pool");
        QTest::newRow("assortment") << false << Names{{kEanA, QStringLiteral("neu A")}, {kEanC, kept}}
                                    << QStringList{kEanA};
        QTest::newRow("pool") << true << Names{{kEanA, QStringLiteral("neu A")}, {kEanC, QStringLiteral("neu C")}}
                              << QStringList{kEanA};
    }

    void updateOnlyTargetArticles()
    {
        QFETCH(bool, intoPool);
        QFETCH(Names, pool);
        QFETCH(QStringList, target);
        QCOMPARE(importFirst(QStringLiteral("GTIN;Name;Nr\n%1;alt A;1\n").arg(kEanA), QStringLiteral("erst")), QString());
        // C only in the pool.
        ImportProfileSeed::Seeded poolOnly;
        ImportProfileSeed::Options options;
        options.profileName = QStringLiteral("pool");
        options.assortmentId = poolId;
        QCOMPARE(seedCsv(QStringLiteral("c.csv"),
                         QStringLiteral("GTIN;Name;Nr\n%1;nur im Pool;3\n").arg(kEanC).toUtf8(), &poolOnly, options), QString());
        QVERIFY(run(poolOnly.profileId));
        QVERIFY(QFile::remove(sourceDir() + QStringLiteral("/c.csv")));

        QVERIFY(writeFile(sourceDir() + QStringLiteral("/u.csv"),
                          QStringLiteral("GTIN;Name;Nr\n%1;neu A;1\n%2;neu C;3\n%3;neu B;2\n")
                              .arg(kEanA, kEanC, kEanB)
                              .toUtf8()));
        ImportProfileSeed::Seeded update;
        options.profileName = QStringLiteral("ändern");
        options.assortmentId = intoPool ? poolId : targetId;
        options.action = OV_ImportCSVWorker::ActionUpdate;
        QCOMPARE(seedProfile(options, &update), QString());
        auto worker = run(update.profileId);
        QVERIFY(worker);
        QCOMPARE(worker->jobErrorCount(), 0);
        QCOMPARE(names(poolId), pool);
        QCOMPARE(names(targetId).keys(), target);
    }

    // Update assortment data: with an assortment, the files' values go
    // into its own articles, linked to the pool articles (made when
    // missing), which keep theirs; with the pool, into the pool.
    void updateAssortmentData_data()
    {
        QTest::addColumn<bool>("intoPool");
        QTest::addColumn<Names>("pool");
        QTest::addColumn<Names>("target");
        QTest::newRow("assortment")
            << false << Names{{kEanA, QStringLiteral("alt – Pool")}, {kEanB, QString()}}
            << Names{{kEanA, QStringLiteral("neu – Sortiment")}, {kEanB, QStringLiteral("Brötchen")}};
        QTest::newRow("pool")
            << true << Names{{kEanA, QStringLiteral("neu – Sortiment")}, {kEanB, QStringLiteral("Brötchen")}}
            << Names{{kEanA, QString()}};
    }

    void updateAssortmentData()
    {
        QFETCH(bool, intoPool);
        QFETCH(Names, pool);
        QFETCH(Names, target);
        QCOMPARE(importFirst(QStringLiteral("GTIN;Name;Nr\n%1;alt – Pool;1\n").arg(kEanA), QStringLiteral("erst")),
                 QString());
        ImportProfileSeed::Seeded seeded;
        ImportProfileSeed::Options options;
        options.profileName = QStringLiteral("sortiment");
        options.assortmentId = intoPool ? poolId : targetId;
        options.updateAssortmentData = true;
        QCOMPARE(seedCsv(QStringLiteral("s.csv"),
                         QStringLiteral("GTIN;Name;Nr\n%1;neu – Sortiment;1\n%2;Brötchen;2\n").arg(kEanA, kEanB).toUtf8(), &seeded, options), QString());
        auto worker = run(seeded.profileId);
        QVERIFY(worker);
        QCOMPARE(worker->runErrors().isEmpty() ? QString() : worker->runErrors().first().message(), QString());
        QCOMPARE(names(poolId), pool);
        QCOMPARE(names(targetId), target);
        // Every article of the assortment is linked to the pool article of
        // its EAN, which carries the flag.
        const int linked = linkedToPool(targetId, poolId);
        QCOMPARE(linked, int(target.size()));
        const int flagged = flagsOn(poolId);
        QCOMPARE(flagged, int(pool.size()));
    }

    // An import into the pool gives the imported pool articles the entry's
    // flags, once each; parts of the flag text that name no flag add none.
    void poolImportFlags_data()
    {
        QTest::addColumn<QString>("flags");
        QTest::addColumn<int>("rows");
        QTest::newRow("one flag") << QStringLiteral("%1") << 2;
        QTest::newRow("empty parts around it") << QStringLiteral(",%1,,") << 2;
        QTest::newRow("no flag") << QStringLiteral(",") << 0;
    }

    void poolImportFlags()
    {
        QFETCH(QString, flags);
        QFETCH(int, rows);
        ImportProfileSeed::Seeded seeded;
        ImportProfileSeed::Options options;
        options.assortmentId = poolId;
        options.flagIds = QString(flags).replace(QStringLiteral("%1"), flagId.toString());
        QCOMPARE(seedCsv(QStringLiteral("p.csv"),
                         QStringLiteral("GTIN;Name;Nr\n%1;Öl;1\n%2;Salz;2\n").arg(kEanA, kEanB).toUtf8(), &seeded, options), QString());
        for (int pass = 0; pass < 2; ++pass) {
            auto worker = run(seeded.profileId);
            QVERIFY(worker);
            QCOMPARE(worker->jobErrorCount(), 0);
            QCOMPARE(count(QStringLiteral("ArticleXFlag")), rows);
        }
        const int onPool = flagsOn(poolId, flagId);
        QCOMPARE(onPool, rows);
    }

    // A run that ends updates the publish state of the articles; a run
    // stopped by a missing pool does not, and says why.
    void publishStateAfterRun_data()
    {
        QTest::addColumn<bool>("withPool");
        QTest::addColumn<int>("state");
        QTest::addColumn<QString>("message");
        QTest::newRow("run to its end") << true << int(Orvelo_Artikel_Db_Object::publishedState) << QString();
        QTest::newRow("no pool") << false << -1 << QStringLiteral("import csv files error : poolid is null !!");
    }

    void publishStateAfterRun()
    {
        QFETCH(bool, withPool);
        QFETCH(int, state);
        QFETCH(QString, message);
        QCOMPARE(importFirst(QStringLiteral("GTIN;Name;Nr\n%1;Milch;1\n").arg(kEanA), QStringLiteral("erst")), QString());
        const auto &d = db.fixture.dialect();
        const QString article = QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ? AND %4 = ?")
                                    .arg(QStringLiteral("%1"), d.quote(QStringLiteral("Article")),
                                         d.quote(QStringLiteral("EAN")), d.quote(QStringLiteral("AssortmentId")));
        const QVariant id = db.scalar(article.arg(d.quote(QStringLiteral("Id"))), {kEanA, poolId});
        const int before = db.scalar(article.arg(d.quote(QStringLiteral("ArticleState"))), {kEanA, poolId}).toInt();
        QCOMPARE(db.exec(QStringLiteral("INSERT INTO %1 (%2, %3, %4, %5, %6) VALUES (?, ?, ?, ?, ?)")
                             .arg(d.quote(QStringLiteral("ArticlePublishState")), d.quote(QStringLiteral("ArticleId")),
                                  d.quote(QStringLiteral("ChannelId")), d.quote(QStringLiteral("AssortmentId")),
                                  d.quote(QStringLiteral("PublishAction")), d.quote(QStringLiteral("PublishDate"))),
                         {id, db.uuid(QUuid::createUuid()), db.uuid(poolId), int(Orvelo_Artikel_Db_Object::publishActionPending),
                          QDateTime(QDate(2026, 3, 1), QTime(8, 30))}),
                 QString());

        ImportProfileSeed::Seeded seeded;
        ImportProfileSeed::Options options;
        options.profileName = QStringLiteral("zweit");
        QCOMPARE(seedCsv(QStringLiteral("b.csv"),
                         QStringLiteral("GTIN;Name;Nr\n%1;Brot;2\n").arg(kEanB).toUtf8(), &seeded, options), QString());
        auto worker = newWorker();
        if (!withPool) {
            // A client without a pool assortment.
            worker->setClientId(QUuid::createUuid());
            worker->setPoolId(QUuid());
        }
        QList<OV_ImportCsvEntry> rows;
        QVERIFY(worker->buildJobRows(seeded.profileId, rows));
        worker->runEntries(rows);
        QStringList messages;
        for (const OV_ImportError &e : worker->runErrors())
            messages.append(e.message());
        QCOMPARE(messages, message.isEmpty() ? QStringList() : QStringList{message});
        QCOMPARE(db.scalar(article.arg(d.quote(QStringLiteral("ArticleState"))), {kEanA, poolId}).toInt(),
                 state < 0 ? before : state);
        QCOMPARE(db.scalar(article.arg(d.quote(QStringLiteral("Published"))), {kEanA, poolId}).toBool(), withPool);
        // The stopped run imported nothing.
        QCOMPARE(names(poolId).contains(kEanB), withPool);
    }

    // Delete: stored articles named by the file are marked deleted; an EAN
    // not stored is reported and the others go on.
    void deleteAction()
    {
        QCOMPARE(importFirst(QStringLiteral("GTIN;Name;Nr\n%1;A;1\n%2;B;2\n").arg(kEanA, kEanB), QStringLiteral("anlegen")), QString());
        ImportProfileSeed::Options options;
        options.onlyMapping = QStringLiteral("csv");
        QVERIFY(writeFile(sourceDir() + QStringLiteral("/weg.csv"),
                          QStringLiteral("GTIN;Name;Nr\n%1;A;1\n%2;C;3\n").arg(kEanA, kEanC).toUtf8()));
        ImportProfileSeed::Seeded second;
        options.profileName = QStringLiteral("löschen");
        options.action = OV_ImportCSVWorker::ActionDelete;
        QCOMPARE(seedProfile(options, &second), QString());
        auto worker = run(second.profileId);
        QVERIFY(worker);
        QCOMPARE(worker->jobErrorCount(), 1);
        QCOMPARE(worker->runErrors().first().message(),
                 QStringLiteral("Article %1 cannot be deleted.\nIt is yet not in the system.").arg(kEanC));
        QCOMPARE(names(targetId, QStringLiteral("Deleted")).value(kEanA).toInt(), 1);
        QCOMPARE(names(targetId, QStringLiteral("Deleted")).value(kEanB).toInt(), 0);
        QCOMPARE(names(poolId, QStringLiteral("Deleted")).value(kEanA).toInt(), 0);
    }

    // One block of several files saves them in file order: an update and a
    // delete of one article, or a new article and its delete, give the
    // result of the files one after the other, whichever comes first.
    // Each file: "action:EAN=name,EAN=name"; A and B are stored as "alt".
    void blockKeepsFileOrder_data()
    {
        QTest::addColumn<bool>("intoPool");
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<Names>("expectedNames");
        QTest::addColumn<Names>("expectedDeleted");
        QTest::addColumn<int>("errors");
        const QString update = QString::number(OV_ImportCSVWorker::ActionUpdate);
        const QString remove = QString::number(OV_ImportCSVWorker::ActionDelete);
        const QString create = QString::number(OV_ImportCSVWorker::ActionCreate);
        const QString both = QString::number(OV_ImportCSVWorker::ActionUpdateCreate);
        const QString a = kEanA;
        const QString c = kEanC;
        QTest::newRow("pool: update, then delete")
            << true << QStringList{update + ":" + a + "=neu – ü", remove + ":" + a + "=x"}
            << Names{{a, "neu – ü"}, {kEanB, "alt"}} << Names{{a, "1"}, {kEanB, "0"}} << 0;
        QTest::newRow("pool: delete, then update")
            << true << QStringList{remove + ":" + a + "=x", update + ":" + a + "=neu 😀"}
            << Names{{a, "neu 😀"}, {kEanB, "alt"}} << Names{{a, "1"}, {kEanB, "0"}} << 0;
        QTest::newRow("pool: update, delete, update again")
            << true << QStringList{update + ":" + a + "=eins", remove + ":" + a + "=x", both + ":" + a + "=drei,"
                                                                                         + kEanB + "=zwei"}
            << Names{{a, "drei"}, {kEanB, "zwei"}} << Names{{a, "1"}, {kEanB, "0"}} << 0;
        QTest::newRow("assortment: new article, then its delete")
            << false << QStringList{create + ":" + c + "=neu C", remove + ":" + c + "=x"}
            << Names{{a, "alt"}, {kEanB, "alt"}, {c, "neu C"}} << Names{{a, "0"}, {kEanB, "0"}, {c, "1"}} << 0;
        QTest::newRow("assortment: delete of an unknown article, then the new one")
            << false << QStringList{remove + ":" + c + "=x", create + ":" + c + "=neu C"}
            << Names{{a, "alt"}, {kEanB, "alt"}, {c, "neu C"}} << Names{{a, "0"}, {kEanB, "0"}, {c, "0"}} << 1;
    }
    void blockKeepsFileOrder()
    {
        QFETCH(bool, intoPool);
        QFETCH(QStringList, files);
        QFETCH(Names, expectedNames);
        QFETCH(Names, expectedDeleted);
        QFETCH(int, errors);
        ImportProfileSeed::Seeded seeded;
        ImportProfileSeed::Options options;
        options.onlyMapping = QStringLiteral("csv");
        QCOMPARE(seedProfile(options, &seeded), QString());
        const QUuid mapping = seeded.mappings.value(QStringLiteral("csv"));
        const QUuid assortment = intoPool ? poolId : targetId;
        // One block: the load row, a row per file, the save row.
        auto block = [&](const QStringList &specs, const QString &prefix) {
            QList<OV_ImportCsvEntry> rows;
            OV_ImportCsvEntry load;
            load.setOperation(OV_ImportCsvEntry::LoadAssortment);
            load.setAssortmentId(assortment);
            rows.append(load);
            for (int f = 0; f < specs.size(); ++f) {
                const QString action = specs.at(f).section(QLatin1Char(':'), 0, 0);
                QString content = QStringLiteral("GTIN;Bezeichnung;Artikelnummer\n");
                for (const QString &pair : specs.at(f).section(QLatin1Char(':'), 1).split(QLatin1Char(','))) {
                    if (!pair.isEmpty())
                        content += pair.section(QLatin1Char('='), 0, 0) + QLatin1Char(';')
                                   + pair.section(QLatin1Char('='), 1) + QStringLiteral(";N\n");
                }
                const QString path = sourceDir() + QStringLiteral("/%1-%2.csv").arg(prefix).arg(f);
                if (!writeFile(path, content.toUtf8()))
                    return QList<OV_ImportCsvEntry>();
                OV_ImportCsvEntry row;
                row.setOperation(OV_ImportCsvEntry::ImportFile);
                row.setFilePath(path);
                row.setFileName(QFileInfo(path).fileName());
                row.setAssortmentId(assortment);
                row.setMappingId(mapping);
                row.setAction(action.toInt());
                rows.append(row);
            }
            OV_ImportCsvEntry save;
            save.setOperation(OV_ImportCsvEntry::SaveData);
            save.setAssortmentId(assortment);
            rows.append(save);
            return rows;
        };
        QList<OV_ImportCsvEntry> first =
            block({QString::number(OV_ImportCSVWorker::ActionUpdateCreate) + QLatin1Char(':') + kEanA
                   + QStringLiteral("=alt,") + kEanB + QStringLiteral("=alt")},
                  QStringLiteral("vorher"));
        QVERIFY(!first.isEmpty());
        QVERIFY(newWorker()->runEntries(first));

        QList<OV_ImportCsvEntry> rows = block(files, QStringLiteral("block"));
        QVERIFY(!rows.isEmpty());
        auto worker = newWorker();
        worker->runEntries(rows);
        QStringList messages;
        for (const OV_ImportError &e : worker->runErrors())
            messages.append(e.message());
        QCOMPARE(worker->jobErrorCount(), errors);
        QVERIFY2(messages.size() == errors, qPrintable(messages.join(QLatin1Char('|'))));
        QCOMPARE(names(poolId), expectedNames);
        Names deleted = names(assortment, QStringLiteral("Deleted"));
        for (QString &flag : deleted)
            flag = QString::number(flag.toInt());
        QCOMPARE(deleted, expectedDeleted);
    }

    // Deleting from an assortment marks only its reference; deleting from
    // the pool takes the references of every assortment along. What the
    // file does not name stays.
    void deleteCascades_data()
    {
        QTest::addColumn<bool>("fromPool");
        QTest::newRow("a reference goes alone") << false;
        QTest::newRow("a pool article takes its references along") << true;
    }

    void deleteCascades()
    {
        QFETCH(bool, fromPool);
        const QUuid secondId = QUuid::createUuid();
        QCOMPARE(addAssortment(secondId, QStringLiteral("ZWEI – 二")), QString());
        QVERIFY(writeFile(sourceDir() + QStringLiteral("/a.csv"),
                          QStringLiteral("GTIN;Name;Nr\n%1;Ærø;1\n%2;Öl;2\n").arg(kEanA, kEanB).toUtf8()));
        ImportProfileSeed::Options options;
        options.onlyMapping = QStringLiteral("csv");
        for (const auto &[assortment, name] : {std::pair{targetId, QStringLiteral("eins")},
                                               std::pair{secondId, QStringLiteral("zwei")}}) {
            ImportProfileSeed::Seeded seeded;
            options.assortmentId = assortment;
            options.profileName = name;
            QCOMPARE(seedProfile(options, &seeded), QString());
            auto worker = run(seeded.profileId);
            QVERIFY(worker);
            QCOMPARE(worker->runErrors().isEmpty() ? QString() : worker->runErrors().first().message(), QString());
        }
        QVERIFY(QFile::remove(sourceDir() + QStringLiteral("/a.csv")));
        QVERIFY(writeFile(sourceDir() + QStringLiteral("/weg.csv"), QStringLiteral("GTIN;Name;Nr\n%1;Ærø;1\n").arg(kEanA).toUtf8()));
        ImportProfileSeed::Seeded deleting;
        options.assortmentId = fromPool ? poolId : targetId;
        options.profileName = QStringLiteral("löschen");
        options.action = OV_ImportCSVWorker::ActionDelete;
        QCOMPARE(seedProfile(options, &deleting), QString());
        const int history = count(QStringLiteral("Articlehistory"));
        auto worker = run(deleting.profileId);
        QVERIFY(worker);
        QCOMPARE(worker->jobErrorCount(), 0);

        const int deleted = fromPool ? 1 : 0;
        QCOMPARE(names(poolId, QStringLiteral("Deleted")).value(kEanA).toInt(), deleted);
        QCOMPARE(names(targetId, QStringLiteral("Deleted")).value(kEanA).toInt(), 1);
        QCOMPARE(names(secondId, QStringLiteral("Deleted")).value(kEanA).toInt(), deleted);
        for (const QUuid &assortment : {poolId, targetId, secondId})
            QCOMPARE(names(assortment, QStringLiteral("Deleted")).value(kEanB).toInt(), 0);
        // Every row marked deleted has its history row.
        QCOMPARE(count(QStringLiteral("Articlehistory")) - history, fromPool ? 3 : 1);
    }

    // Identical rows: the later one is imported, one error names both.
    void duplicateRows()
    {
        ImportProfileSeed::Seeded seeded;
        QCOMPARE(seedCsv(QStringLiteral("dup.csv"),
                         QStringLiteral("GTIN;Name;Nr\n%1;gleich;1\n%2;anders;2\n%1;gleich;1\n").arg(kEanA, kEanB).toUtf8(), &seeded), QString());
        auto worker = run(seeded.profileId);
        QVERIFY(worker);
        QCOMPARE(worker->jobErrorCount(), 1);
        QCOMPARE(worker->runErrors().first().errorType(), OV_ImportCSVWorker::DuplicateRowsType);
        QVERIFY2(worker->runErrors().first().message().startsWith(QStringLiteral("Duplicate rows!!: row 4 and row 2")),
                 qPrintable(worker->runErrors().first().message()));
        QCOMPARE(names(poolId), (Names{{kEanA, QStringLiteral("gleich")}, {kEanB, QStringLiteral("anders")}}));
    }

    // The rows a profile gives: a block per assortment framed by a load and
    // a save row; a missing folder gives a status row.
    void jobRows_data()
    {
        QTest::addColumn<QString>("only");
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<bool>("folderExists");
        QTest::addColumn<QList<int>>("operations");

        QTest::newRow("one csv file") << QStringLiteral("csv") << QStringList{QStringLiteral("a.csv")} << true
                                      << QList<int>{1, 2, 6};
        QTest::newRow("two entries, one block")
            << QString() << QStringList{QStringLiteral("b.csv"), QStringLiteral("a.csv"), QStringLiteral("c.txt")} << true
            << QList<int>{1, 2, 2, 2, 6};
        QTest::newRow("no matching file") << QStringLiteral("csv") << QStringList{QStringLiteral("a.dat")} << true
                                          << QList<int>{1, 6};
        QTest::newRow("missing folder") << QStringLiteral("csv") << QStringList() << false << QList<int>{1, 0, 6};
    }

    void jobRows()
    {
        QFETCH(QString, only);
        QFETCH(QStringList, files);
        QFETCH(bool, folderExists);
        QFETCH(QList<int>, operations);
        for (const QString &f : files)
            QVERIFY(writeFile(sourceDir() + QLatin1Char('/') + f, QByteArray("GTIN;Name;Nr\n")));
        if (!folderExists)
            QVERIFY(QDir(sourceDir()).removeRecursively());
        ImportProfileSeed::Seeded seeded;
        ImportProfileSeed::Options options;
        options.onlyMapping = only;
        QCOMPARE(seedProfile(options, &seeded), QString());
        auto worker = newWorker();
        QList<OV_ImportCsvEntry> rows;
        QVERIFY(worker->buildJobRows(seeded.profileId, rows));
        QList<int> ops;
        QStringList names;
        for (const OV_ImportCsvEntry &r : rows) {
            ops.append(r.operation());
            if (r.operation() == OV_ImportCsvEntry::ImportFile)
                names.append(r.fileName());
        }
        QCOMPARE(ops, operations);
        QStringList sorted = names;
        if (only.isEmpty()) {
            // Entries in sequence order, each entry's files by name.
            QCOMPARE(names, (QStringList{QStringLiteral("a.csv"), QStringLiteral("b.csv"), QStringLiteral("c.txt")}));
        }
        if (!folderExists)
            QVERIFY(rows.at(1).status().startsWith(QStringLiteral("can not load files from directory : ")));
        QCOMPARE(rows.first().assortmentId(), targetId);
        QCOMPARE(rows.first().assortment(), QStringLiteral("LIEF-Ü"));
        // A block without an active file row is inactive.
        QCOMPARE(rows.first().active(), operations.contains(2));
    }

    // An entry without assortment does not run, and its job row says why.
    void entryWithoutAssortmentSaysWhy()
    {
        QVERIFY(writeFile(sourceDir() + QStringLiteral("/a.csv"), QByteArray("GTIN;Name;Nr\n")));
        ImportProfileSeed::Seeded seeded;
        ImportProfileSeed::Options options;
        options.onlyMapping = QStringLiteral("csv");
        QCOMPARE(seedProfile(options, &seeded), QString());
        OV_ImportProfileEntry_DB_Object table;
        table.setConnection(db.connection);
        QList<OV_ImportProfileEntry> entries = table.select({QVariant(seeded.profileId)});
        QCOMPARE(entries.size(), 1);
        entries[0].setAssortmentId(QUuid());
        QVERIFY(table.update(entries));
        auto worker = newWorker();
        QList<OV_ImportCsvEntry> rows;
        QVERIFY(worker->buildJobRows(seeded.profileId, rows));
        QCOMPARE(rows.size(), 2);
        QCOMPARE(rows.first().operation(), int(OV_ImportCsvEntry::SaveData));
        const OV_ImportCsvEntry &why = rows.last();
        QCOMPARE(why.operation(), int(OV_ImportCsvEntry::OperationNone));
        QVERIFY(!why.active());
        QCOMPARE(why.profileEntryId(), entries.first().id());
        QCOMPARE(why.status(), QStringLiteral("entry for *.csv (csv) not run: it has no assortment; choose the "
                                              "assortment in the import profile entry"));
        // The run's log says it too.
        worker->runEntries(rows);
        QVERIFY2(logTexts.contains(why.status()), qPrintable(logTexts.join(QLatin1Char('\n'))));
    }

    // A mapping saved between two runs of one worker is the one the second
    // run reads with.
    void savedMappingTakesEffectNextRun()
    {
        const QByteArray csv = QStringLiteral("GTIN;Bezeichnung;Artikelnummer\n%1;Erste;A-1\n%2;Zweite;B-2\n")
                                   .arg(kEanA, kEanB)
                                   .toUtf8();
        ImportProfileSeed::Seeded seeded;
        QCOMPARE(seedCsv(QStringLiteral("a.csv"), csv, &seeded), QString());
        const QUuid mappingId = seeded.mappings.value(QStringLiteral("csv"));
        OV_MappingStore store(db.connection);
        const OV_Result<std::optional<OV_MappingDefinition>> loaded = store.load(mappingId);
        QVERIFY2(loaded && loaded.value(), qPrintable(loaded.errorMessage()));
        OV_MappingDefinition mapping = *loaded.value();
        // First the first article row is skipped.
        mapping.setStartRow(2);
        QVERIFY(store.save(mapping));
        auto worker = newWorker();
        for (const QStringList &expected : {QStringList{kEanB}, QStringList{kEanA, kEanB}}) {
            QList<OV_ImportCsvEntry> rows;
            QVERIFY(worker->buildJobRows(seeded.profileId, rows));
            worker->runEntries(rows);
            QCOMPARE(names(poolId).keys(), expected);
            mapping.setStartRow(1);
            QVERIFY(store.save(mapping));
        }
    }

    void profileWithoutEntries()
    {
        ImportProfileSeed::Seeded seeded;
        ImportProfileSeed::Options options;
        options.onlyMapping = QStringLiteral("none");
        QCOMPARE(seedProfile(options, &seeded), QString());
        auto worker = newWorker();
        QList<OV_ImportCsvEntry> rows;
        QVERIFY(worker->buildJobRows(seeded.profileId, rows));
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows.first().operation(), int(OV_ImportCsvEntry::SaveData));
        QVERIFY(!rows.first().active());
        QVERIFY(rows.first().assortmentId().isNull());
    }

    // Names from data stay inside the log folder.
    void logNamesStayInside_data()
    {
        QTest::addColumn<QString>("profileName");
        QTest::newRow("parent folders") << QStringLiteral("../../x");
        QTest::newRow("absolute") << QStringLiteral("/tmp/abs");
        QTest::newRow("backslashes and colon") << QStringLiteral("..\\..\\c:x");
        QTest::newRow("control characters") << QStringLiteral("a\nb\tc\u0001");
    }

    void logNamesStayInside()
    {
        QFETCH(QString, profileName);
        ImportProfileSeed::Seeded seeded;
        ImportProfileSeed::Options options;
        options.profileName = profileName;
        QCOMPARE(seedCsv(QStringLiteral("x.csv"),
                         QStringLiteral("GTIN;Name;Nr\n%1;a;1\n%2;b;2\n").arg(kEanA, kBadEan).toUtf8(), &seeded, options), QString());
        auto worker = run(seeded.profileId);
        QVERIFY(worker);
        QCOMPARE(worker->jobErrorCount(), 1);
        const QString errorList = worker->errorListPath();
        QVERIFY(!errorList.isEmpty());
        QCOMPARE(QFileInfo(errorList).absolutePath(), QFileInfo(logDir()).absoluteFilePath());
        // Nothing was written beside the folders of the test.
        QCOMPARE(QDir(dir->path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
                 (QStringList{QStringLiteral("logs"), QStringLiteral("quelle")}));
    }

    // The threaded runner gives the same tables as a run on this thread.
    void threadedRun()
    {
        ImportProfileSeed::Seeded seeded;
        QCOMPARE(seedCsv(QStringLiteral("t.csv"), quotedCsv(), &seeded), QString());
        OV_ImportCSVWorkerThread runner;
        runner.setDbConnection(db.connection);
        runner.setClientId(clientId);
        runner.setPoolId(poolId);
        runner.setLogFolder(logDir());
        QList<OV_WorkerInfo> infos;
        bool finished = false;
        connect(&runner, &OV_ImportJobRunner::progressInfo, this,
                [&](const QUuid &jobId, const OV_WorkerInfo &info) {
                    infos.append(info);
                    if (info.type() == 19)
                        runner.importEntries(jobId, info.entries());
                    if (info.type() == 9)
                        finished = true;
                });
        const QUuid job = runner.loadProfile(seeded.profileId);
        QVERIFY(!job.isNull());
        QTRY_VERIFY_WITH_TIMEOUT(finished, 60000);
        runner.stop();
        QCOMPARE(infos.last().jobErrors(), 0);
        QCOMPARE(names(poolId).size(), 3);
        QCOMPARE(names(targetId).size(), 3);
        QCOMPARE(count(QStringLiteral("ArticleXFlag")), 3);
        QCOMPARE(count(QStringLiteral("ImportLog"), where(QStringLiteral("Completed")), {true}), 1);
        QCOMPARE(count(QStringLiteral("ImportLogEntries")), 1);
    }

    // A new connection reaches the running worker in turn: the profile
    // stored only in the first database lists its file while connected to
    // it, and no file on the other.
    void newConnectionReachesTheRunningWorker()
    {
        ImportWorkerDb other;
        const auto dropOther = qScopeGuard([&other] { other.tearDown(); });
        QString problem = other.setUp(QStringLiteral("csvw2"));
        if (problem.isEmpty())
            problem = ImportTables::create(other);
        QVERIFY2(problem.isEmpty(), qPrintable(problem));
        ImportProfileSeed::Seeded seeded;
        QCOMPARE(seedCsv(QStringLiteral("t.csv"), quotedCsv(), &seeded), QString());

        OV_ImportCSVWorkerThread runner;
        // Per job: the file rows of its entry list.
        QHash<QUuid, int> rowsOfJob;
        connect(&runner, &OV_ImportJobRunner::progressInfo, this, [&](const QUuid &jobId, const OV_WorkerInfo &info) {
            if (info.type() != 19)
                return;
            const QList<OV_ImportCsvEntry> rows = info.entries();
            rowsOfJob.insert(jobId, int(std::count_if(rows.cbegin(), rows.cend(), [](const OV_ImportCsvEntry &row) {
                                 return row.operation() == OV_ImportCsvEntry::ImportFile;
                             })));
        });
        QList<QUuid> jobs;
        for (const Orvelo_DB_Connection *connection : {&db.connection, &other.connection, &db.connection}) {
            runner.setDbConnection(*connection);
            jobs << runner.loadProfile(seeded.profileId);
        }
        QTRY_VERIFY_WITH_TIMEOUT(rowsOfJob.size() == 3, 60000);
        runner.stop();
        QList<bool> found;
        for (const QUuid &job : std::as_const(jobs))
            found << (rowsOfJob.value(job, -1) > 0);
        QCOMPARE(found, (QList<bool>{true, false, true}));
    }

    // Deleting the products not in a master file: only a file whose line
    // count matches its parsed rows deletes.
    void deleteNotInMaster_data()
    {
        QTest::addColumn<QByteArray>("master");
        QTest::addColumn<int>("deletedB");
        QTest::addColumn<QString>("message");
        QTest::newRow("complete master file") << QStringLiteral("GTIN;Name;Nr\n%1;A;1\n").arg(kEanA).toUtf8() << 1
                                              << QString();
        QTest::newRow("a row without GTIN")
            << QStringLiteral("GTIN;Name;Nr\n%1;A;1\n;ohne;2\n").arg(kEanA).toUtf8() << 0
            << QStringLiteral("Rows with missing GTIN in file! Please check your CSV file! No products deleted!");
        QTest::newRow("header only") << QByteArray("GTIN;Name;Nr\n") << 0
                                     << QStringLiteral("No GTINs found in import file! No products deleted!");
        QTest::newRow("bad check digit")
            << QStringLiteral("GTIN;Name;Nr\n%1;A;1\n%2;x;2\n").arg(kEanA, kBadEan).toUtf8() << 0
            << QStringLiteral("Failed EAN check!! Failed at row 2 and column 1");
        // Every row passes the GTIN check but none becomes an article (the
        // name is longer than the field): an empty master list must not
        // delete the whole assortment.
        const QString tooLong = QStringLiteral("Ölfilter für Kühn & Söhne 😀 刀 ").repeated(5);
        QTest::newRow("no row becomes an article")
            << QStringLiteral("GTIN;Name;Nr\n%1;%3;1\n%2;%3;2\n").arg(kEanA, kEanB, tooLong).toUtf8() << 0
            << QStringLiteral("Object : article - ARTIKELNAME  error :maxiumum of 100 characters exceeded ! "
                              "string:  %1 is to long")
                   .arg(tooLong.trimmed());
    }

    void deleteNotInMaster()
    {
        QFETCH(QByteArray, master);
        QFETCH(int, deletedB);
        QFETCH(QString, message);
        QCOMPARE(importFirst(QStringLiteral("GTIN;Name;Nr\n%1;A;1\n%2;B;2\n").arg(kEanA, kEanB), QStringLiteral("anlegen")), QString());
        ImportProfileSeed::Options options;
        options.onlyMapping = QStringLiteral("csv");
        QVERIFY(writeFile(sourceDir() + QStringLiteral("/master.csv"), master));
        ImportProfileSeed::Seeded second;
        options.profileName = QStringLiteral("stamm");
        options.action = OV_ImportCSVWorker::ActionDeleteNotInMaster;
        QCOMPARE(seedProfile(options, &second), QString());
        auto worker = run(second.profileId);
        QVERIFY(worker);
        QStringList messages;
        for (const OV_ImportError &e : worker->runErrors())
            messages.append(e.message());
        if (message.isEmpty())
            QCOMPARE(messages.join(QLatin1Char('|')), QString());
        else
            QVERIFY2(messages.contains(message), qPrintable(messages.join(QLatin1Char('|'))));
        const Names deleted = names(targetId, QStringLiteral("Deleted"));
        QCOMPARE(deleted.value(kEanA).toInt(), 0);
        QCOMPARE(deleted.value(kEanB).toInt(), deletedB);
    }

    // The master file outside the pool judges the assortment's articles by
    // their pool articles: products the file lacks are deleted, with their
    // packages the file lacks too; in the pool a deleted product's packages
    // go with it. B is a package of A. The deleted products are logged.
    void masterDeletesByBaseArticles_data()
    {
        QTest::addColumn<bool>("inPool");
        QTest::addColumn<QStringList>("master");
        QTest::addColumn<QStringList>("leftInTarget");
        QTest::addColumn<QStringList>("deleted");
        QTest::addColumn<bool>("hasLog");
        QTest::addColumn<QStringList>("logged");
        QTest::addColumn<QString>("profile");
        QTest::addColumn<QString>("namePart");
        const QStringList all{kEanA, kEanB, kEanC};
        const QString stamm = QStringLiteral("stamm");
        // The profile name cannot lead the log out of its folder.
        QTest::newRow("assortment: product and its package; profile name with folders")
            << false << QStringList{kEanC} << all << QStringList{kEanA, kEanB} << true << QStringList{kEanA}
            << QStringLiteral("../../Lager/stamm") << QStringLiteral("_.._Lager_stamm");
        QTest::newRow("assortment: package named by the file stays")
            << false << QStringList{kEanC, kEanB} << all << QStringList{kEanA} << true << QStringList{kEanA} << stamm
            << stamm;
        QTest::newRow("assortment: nothing to delete")
            << false << QStringList{kEanA, kEanC} << all << QStringList() << true << QStringList() << stamm << stamm;
        QTest::newRow("assortment: packages only")
            << false << QStringList{kEanC} << QStringList{kEanB} << QStringList() << false << QStringList() << stamm
            << stamm;
        QTest::newRow("pool: package goes with its product")
            << true << QStringList{kEanC, kEanB} << all << QStringList{kEanA, kEanB} << true << QStringList{kEanA}
            << stamm << stamm;
    }

    void masterDeletesByBaseArticles()
    {
        QFETCH(bool, inPool);
        QFETCH(QStringList, master);
        QFETCH(QStringList, leftInTarget);
        QFETCH(QStringList, deleted);
        QFETCH(bool, hasLog);
        QFETCH(QStringList, logged);
        QFETCH(QString, profile);
        QFETCH(QString, namePart);
        QCOMPARE(importFirst(QStringLiteral("GTIN;Name;Nr\n%1;Saft;1\n%2;Saft 6er;2\n%3;Tee;3\n").arg(kEanA, kEanB, kEanC),
                             QStringLiteral("anlegen")),
                 QString());
        const auto &d = db.fixture.dialect();
        const QString article = d.quote(QStringLiteral("Article"));
        const QString byEan = QStringLiteral(" WHERE %1 = ? AND %2 = ?")
                                  .arg(d.quote(QStringLiteral("EAN")), d.quote(QStringLiteral("AssortmentId")));
        QCOMPARE(db.exec(QStringLiteral("UPDATE %1 SET %2 = ?").arg(article, d.quote(QStringLiteral("UMVERPACKUNGEAN"))) + byEan,
                         {kEanA, kEanB, db.uuid(poolId)}),
                 QString());
        for (const QString &ean : {kEanA, kEanB, kEanC}) {
            if (!leftInTarget.contains(ean))
                QCOMPARE(db.exec(QStringLiteral("DELETE FROM %1").arg(article) + byEan, {ean, db.uuid(targetId)}), QString());
        }
        QString content = QStringLiteral("GTIN;Name;Nr\n");
        for (const QString &ean : master)
            content += ean + QStringLiteral(";x;1\n");
        ImportProfileSeed::Seeded seeded;
        ImportProfileSeed::Options options;
        options.profileName = profile;
        options.assortmentId = inPool ? poolId : targetId;
        options.action = OV_ImportCSVWorker::ActionDeleteNotInMaster;
        QCOMPARE(seedCsv(QStringLiteral("master.csv"), content.toUtf8(), &seeded, options), QString());
        auto worker = run(seeded.profileId);
        QVERIFY(worker);
        QCOMPARE(worker->runErrors().isEmpty() ? QString() : worker->runErrors().first().message(), QString());
        const Names flags = names(inPool ? poolId : targetId, QStringLiteral("Deleted"));
        QStringList marked;
        for (auto it = flags.cbegin(); it != flags.cend(); ++it) {
            if (it.value().toInt() == 1)
                marked.append(it.key());
        }
        QCOMPARE(marked, deleted);
        const QString code = inPool ? QStringLiteral("POOL") : QStringLiteral("LIEF-Ü");
        const QStringList logs =
            QDir(logDir()).entryList({QStringLiteral("*_Deleted_Products_For_Assortment_*")}, QDir::Files);
        if (!hasLog) {
            QCOMPARE(logs, QStringList());
            return;
        }
        QCOMPARE(logs.size(), 1);
        QVERIFY2(logs.first().endsWith(QLatin1Char('_') + namePart + QStringLiteral("_Deleted_Products_For_Assortment_") + code
                                       + QStringLiteral(".log")),
                 qPrintable(logs.first()));
        QFile log(logDir() + QLatin1Char('/') + logs.first());
        QVERIFY(log.open(QIODevice::ReadOnly));
        QCOMPARE(QString::fromUtf8(log.readAll()), (QStringList{QStringLiteral("EAN")} + logged).join(QLatin1Char('\n')) + QLatin1Char('\n'));
    }

    // Exchange-XML entries run inside the profile's job: pool articles,
    // references in the file's assortment, one log entry per file; a file
    // that cannot be imported is reported and the other files go on.
    void exchangeXmlEntries_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<bool>("withCsv");
        QTest::addColumn<bool>("partner");
        QTest::addColumn<QStringList>("xmlEans");
        QTest::addColumn<QString>("message");
        const QByteArray exchange = XmlImportFiles::exchangeFile({}, XmlImportFiles::kArticles);
        QStringList all;
        for (const XmlImportFiles::Article &a : XmlImportFiles::kArticles)
            all.append(a.ean);
        QTest::newRow("exchange file alone") << QStringLiteral("katalog.xml") << exchange << false << false << all
                                             << QString();
        QTest::newRow("exchange file beside a csv file")
            << QStringLiteral("katalog.xml") << exchange << true << false << all << QString();
        QTest::newRow("suffix in capitals") << QStringLiteral("KATALOG.XML") << exchange << true << false
                                            << QStringList() << QStringLiteral("No valid file name!");
        QTest::newRow("file cut short") << QStringLiteral("kaputt.xml") << exchange.left(exchange.size() / 2) << true
                                        << false << QStringList() << QStringLiteral("kaputt.xml");
        // The file is then a partner document, refused without the mapping.
        QTest::newRow("partner import switched on")
            << QStringLiteral("katalog.xml") << exchange << true << true << QStringList()
            << QStringLiteral("Error while reading PackagesHierarchieMapping from settings file");
    }

    void exchangeXmlEntries()
    {
        QFETCH(QString, file);
        QFETCH(QByteArray, content);
        QFETCH(bool, withCsv);
        QFETCH(bool, partner);
        QFETCH(QStringList, xmlEans);
        QFETCH(QString, message);
        QVERIFY(writeFile(sourceDir() + QLatin1Char('/') + file, content));
        if (withCsv)
            QVERIFY(writeFile(sourceDir() + QStringLiteral("/lieferung.csv"), quotedCsv()));
        ImportProfileSeed::Seeded seeded;
        ImportProfileSeed::Options options;
        options.onlyMapping = withCsv ? QString() : QStringLiteral("xml");
        options.optional = {QStringLiteral("xml")};
        QCOMPARE(seedProfile(options, &seeded), QString());
        OV_ImportWorker::setPartnerImportEnabled(partner);
        auto worker = run(seeded.profileId);
        QVERIFY(worker);

        QStringList messages;
        for (const OV_ImportError &e : worker->runErrors())
            messages.append(e.message() + QLatin1Char(' ') + e.fileName());
        if (message.isEmpty()) {
            QCOMPARE(messages, QStringList());
        } else {
            QVERIFY(worker->jobErrorCount() > 0);
            QVERIFY2(messages.join(QLatin1Char('\n')).contains(message), qPrintable(messages.join(QLatin1Char('\n'))));
        }
        QSet<QString> expected(xmlEans.cbegin(), xmlEans.cend());
        if (withCsv)
            expected += QSet<QString>{kEanA, kEanB, kEanC};
        const Names pool = names(poolId);
        QCOMPARE(QSet<QString>(pool.keyBegin(), pool.keyEnd()), expected);
        // The exchange file's articles are referenced from its assortment.
        QCOMPARE(referencesIn(XmlImportFiles::kShopGln), int(xmlEans.size()));
        QCOMPARE(count(QStringLiteral("ImportLogEntries"), where(QStringLiteral("FileName")), {file}), 1);
        QCOMPARE(count(QStringLiteral("ImportLog"), where(QStringLiteral("Completed")), {true}), 1);

        const int articles = count(QStringLiteral("Article"));
        const int history = count(QStringLiteral("Articlehistory"));
        auto again = run(seeded.profileId);
        OV_ImportWorker::setPartnerImportEnabled(false);
        QVERIFY(again);
        QCOMPARE(again->jobErrorCount(), worker->jobErrorCount());
        QCOMPARE(count(QStringLiteral("Article")), articles);
        QCOMPARE(count(QStringLiteral("Articlehistory")), history);
    }

    // Cancelling the profile run while an exchange-XML row runs stops that
    // row at its next article: the row is rolled back, the rows after it
    // do not run, and the run says it was cancelled without errors. The
    // same worker imports everything on its next run.
    void cancelDuringExchangeXmlRow_data()
    {
        QTest::addColumn<int>("cancelAtType");
        QTest::addColumn<int>("cancelAtValue");
        QTest::newRow("while reading the file") << int(OV_WorkerInfo::DetailValue) << -1;
        QTest::newRow("while checking its articles")
            << int(OV_WorkerInfo::DetailMaximum) << int(XmlImportFiles::kArticles.size());
    }
    void cancelDuringExchangeXmlRow()
    {
        QFETCH(int, cancelAtType);
        QFETCH(int, cancelAtValue);
        QVERIFY(writeFile(sourceDir() + QStringLiteral("/katalog.xml"),
                          XmlImportFiles::exchangeFile({}, XmlImportFiles::kArticles)));
        QVERIFY(writeFile(sourceDir() + QStringLiteral("/lieferung.csv"), quotedCsv()));
        ImportProfileSeed::Seeded seeded;
        ImportProfileSeed::Options options;
        options.optional = {QStringLiteral("xml")};
        QCOMPARE(seedProfile(options, &seeded), QString());

        auto worker = newWorker();
        QList<OV_ImportCsvEntry> rows;
        QVERIFY(worker->buildJobRows(seeded.profileId, rows));
        bool inXmlRow = false;
        bool cancelled = false;
        int detailValuesAfterCancel = 0;
        QStringList finishedAfterCancel;
        connect(worker.get(), &OV_ImportWorker::progressInfo, this, [&](const QUuid &, const OV_WorkerInfo &info) {
            if (info.type() == OV_WorkerInfo::LogText && info.text() == QLatin1String("Loading XML ..."))
                inXmlRow = true;
            if (cancelled && info.type() == OV_WorkerInfo::DetailValue)
                ++detailValuesAfterCancel;
            if (cancelled && info.type() == OV_WorkerInfo::RowFinished)
                finishedAfterCancel.append(info.text());
            if (inXmlRow && !cancelled && info.type() == cancelAtType
                && (cancelAtValue < 0 || info.value1() == cancelAtValue)) {
                worker->cancel();
                cancelled = true;
            }
        });
        QVERIFY(!worker->runEntries(rows));
        QVERIFY(cancelled);
        QCOMPARE(worker->jobErrorCount(), 0);
        QCOMPARE(worker->runErrors().size(), 0);
        // Nothing of the exchange file, nor of the block saved after it.
        QCOMPARE(count(QStringLiteral("Article")), 0);
        QCOMPARE(count(QStringLiteral("Articlehistory")), 0);
        QCOMPARE(count(QStringLiteral("ImportLog"), where(QStringLiteral("Completed")), {false}), 1);
        // Only the cancelled row finished; it stopped at its next article.
        QCOMPARE(finishedAfterCancel, QStringList{QStringLiteral("Import cancelled, nothing was written.")});
        if (cancelAtType == OV_WorkerInfo::DetailMaximum)
            QVERIFY2(detailValuesAfterCancel <= 1, qPrintable(QString::number(detailValuesAfterCancel)));

        worker->disconnect(this);
        QList<OV_ImportCsvEntry> again;
        QVERIFY(worker->buildJobRows(seeded.profileId, again));
        QVERIFY(worker->runEntries(again));
        QSet<QString> expected{kEanA, kEanB, kEanC};
        for (const XmlImportFiles::Article &a : XmlImportFiles::kArticles)
            expected.insert(a.ean);
        const Names pool = names(poolId);
        QCOMPARE(QSet<QString>(pool.keyBegin(), pool.keyEnd()), expected);
    }

    // "Group:EAN" of the group-map entries not deleted, sorted.
    QStringList liveGroupPairs()
    {
        const auto &d = db.fixture.dialect();
        QSqlQuery q(db.connection.database());
        q.prepare(QStringLiteral("SELECT %1, %2 FROM %3 WHERE %4 = ?")
                      .arg(d.quote(QStringLiteral("Group")), d.quote(QStringLiteral("EAN")),
                           d.quote(QStringLiteral("GroupMapEntry")), d.quote(QStringLiteral("Deleted"))));
        q.addBindValue(bound({false}).first());
        QStringList out;
        if (!q.exec())
            qWarning() << q.lastError().text();
        while (q.next())
            out.append(q.value(0).toString() + QLatin1Char(':') + q.value(1).toString());
        out.sort();
        return out;
    }

    // Group-map entries of a profile: a file of "Group;EAN" lines assigns
    // the assortment's articles to the leaves of its group system (created,
    // soft-deleted, or both by the entry's option); lines naming no leaf or
    // no article of the assortment are skipped; a bad file is reported and
    // writes nothing.
    void groupMapEntries_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("first");
        QTest::addColumn<int>("secondOption");
        QTest::addColumn<QString>("second");
        QTest::addColumn<QStringList>("live");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("renamedMap");
        const QString e0 = XmlImportFiles::kArticles.at(0).ean;
        const QString e1 = XmlImportFiles::kArticles.at(1).ean;
        const QString e2 = XmlImportFiles::kArticles.at(2).ean;
        const QString created = QStringLiteral("Group;EAN\nL1;%1\nL2; %2 \nN1;%3\nL1;%1\nX9;%3\nL1;4012345000016\n")
                                    .arg(e0, e1, e2);
        const QStringList both{QStringLiteral("L1:") + e0, QStringLiteral("L2:") + e1};
        QTest::newRow("create: leaves only, each pair once")
            << QStringLiteral("zuordnung.csv") << created << -1 << QString() << both << QString() << false;
        QTest::newRow("delete the file's pairs")
            << QStringLiteral("zuordnung.csv") << created << 1 << QStringLiteral("Group;EAN\nL1;%1\n").arg(e0)
            << QStringList{QStringLiteral("L2:") + e1} << QString() << false;
        QTest::newRow("delete all, then create")
            << QStringLiteral("zuordnung.csv") << created << 2 << QStringLiteral("Group;EAN\r\nL2;%1\r\n").arg(e2)
            << QStringList{QStringLiteral("L2:") + e2} << QString() << false;
        QTest::newRow("a deleted pair named again is live")
            << QStringLiteral("zuordnung.csv") << QStringLiteral("Group;EAN\nL1;%1\n").arg(e0) << 2
            << QStringLiteral("Group;EAN\nL1;%1\n").arg(e0) << QStringList{QStringLiteral("L1:") + e0} << QString() << false;
        QTest::newRow("header not the template")
            << QStringLiteral("zuordnung.csv") << QStringLiteral("Gruppe;EAN\nL1;%1\n").arg(e0) << -1 << QString()
            << QStringList() << QStringLiteral("Wrong csv format!\nPlease use the template.") << false;
        QTest::newRow("suffix in capitals") << QStringLiteral("ZUORDNUNG.CSV") << created << -1 << QString()
                                            << QStringList() << QStringLiteral("No CSV file!") << false;
        QTest::newRow("the assortment's map under another name")
            << QStringLiteral("zuordnung.csv") << created << -1 << QString() << both << QString() << true;
    }

    void groupMapEntries()
    {
        QFETCH(QString, file);
        QFETCH(QString, first);
        QFETCH(int, secondOption);
        QFETCH(QString, second);
        QFETCH(QStringList, live);
        QFETCH(QString, message);
        QFETCH(bool, renamedMap);
        // The assortment, its articles and its group system from an
        // exchange file: a root, two leaves and an inner node.
        const QString groups = QStringLiteral(
            "<GRUPPENSYSTEM mode=\"new\"><GRUPPENID>WZ</GRUPPENID><GRUPPENNAME>Werkzeug – 工具</GRUPPENNAME>"
            "<GRUPPENTYP>root</GRUPPENTYP></GRUPPENSYSTEM>\n"
            "<GRUPPENSYSTEM mode=\"new\"><GRUPPENID>N1</GRUPPENID><GRUPPENNAME>Hand</GRUPPENNAME>"
            "<GRUPPENTYP>node</GRUPPENTYP><PARENT>WZ</PARENT></GRUPPENSYSTEM>\n"
            "<GRUPPENSYSTEM mode=\"new\"><GRUPPENID>L1</GRUPPENID><GRUPPENNAME>Schraubendreher ✓</GRUPPENNAME>"
            "<GRUPPENTYP>leaf</GRUPPENTYP><PARENT>N1</PARENT></GRUPPENSYSTEM>\n"
            "<GRUPPENSYSTEM mode=\"new\"><GRUPPENID>L2</GRUPPENID><GRUPPENNAME>Zangen ø</GRUPPENNAME>"
            "<GRUPPENTYP>leaf</GRUPPENTYP><PARENT>N1</PARENT></GRUPPENSYSTEM>\n");
        QVERIFY(writeFile(sourceDir() + QStringLiteral("/katalog.xml"),
                          XmlImportFiles::exchangeFile({}, XmlImportFiles::kArticles, groups)));
        ImportProfileSeed::Seeded exchange;
        ImportProfileSeed::Options options;
        options.onlyMapping = QStringLiteral("xml");
        options.profileName = QStringLiteral("katalog");
        QCOMPARE(seedProfile(options, &exchange), QString());
        auto loaded = run(exchange.profileId);
        QVERIFY(loaded);
        QCOMPARE(loaded->runErrors().isEmpty() ? QString() : loaded->runErrors().first().message(), QString());
        QVERIFY(QFile::remove(sourceDir() + QStringLiteral("/katalog.xml")));
        const QUuid shop = OV_SqlDialect::variantToUuid(
            db.scalar(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?")
                          .arg(db.fixture.dialect().quote(QStringLiteral("Id")),
                               db.fixture.dialect().quote(QStringLiteral("Assortments")),
                               db.fixture.dialect().quote(QStringLiteral("AssortmentID"))),
                      {XmlImportFiles::kShopGln}));
        QVERIFY(!shop.isNull());
        QCOMPARE(count(QStringLiteral("GroupMap")), 1);
        if (renamedMap)
            QCOMPARE(db.exec(QStringLiteral("UPDATE %1 SET %2 = ?")
                                 .arg(db.fixture.dialect().quote(QStringLiteral("GroupMap")),
                                      db.fixture.dialect().quote(QStringLiteral("Name"))),
                             {QStringLiteral("Karte – vom Editor")}),
                     QString());

        auto importMap = [&](const QString &content, int option, const QString &name) {
            const QString path = sourceDir() + QLatin1Char('/') + file;
            QFile::remove(path);
            ImportProfileSeed::Seeded seeded;
            ImportProfileSeed::Options o;
            o.onlyMapping = QStringLiteral("csv");
            o.profileName = name;
            o.assortmentId = shop;
            o.groupMapOption = option;
            if (!writeFile(path, content.toUtf8()) || !seedProfile(o, &seeded).isEmpty())
                return std::pair{std::unique_ptr<OV_ImportCSVWorker>(), QUuid()};
            return std::pair{run(seeded.profileId), seeded.profileId};
        };
        logTexts.clear();
        auto [worker, profile] = importMap(first, 0, QStringLiteral("zuordnen"));
        QVERIFY(worker);
        // The warnings went to the job's log.
        if (first.contains(QStringLiteral("X9;")) && message.isEmpty())
            for (const QString &warning :
                 {QStringLiteral("Group N1 is no leaf"), QStringLiteral("Group X9 not in groupsystem"),
                  QStringLiteral("EAN %1 is already in group L1").arg(XmlImportFiles::kArticles.at(0).ean)})
                QVERIFY2(logTexts.contains(warning), qPrintable(logTexts.join(QLatin1Char('\n'))));
        if (secondOption >= 0) {
            QCOMPARE(worker->jobErrorCount(), 0);
            std::tie(worker, profile) = importMap(second, secondOption, QStringLiteral("ändern"));
            QVERIFY(worker);
        }
        QStringList messages;
        for (const OV_ImportError &e : worker->runErrors())
            messages.append(e.message());
        QCOMPARE(messages, message.isEmpty() ? QStringList() : QStringList{message});
        QCOMPARE(liveGroupPairs(), live);
        // The entries went into the assortment's one map.
        QCOMPARE(count(QStringLiteral("GroupMap")), 1);
        // No article was touched by the group-map rows.
        QCOMPARE(count(QStringLiteral("Article"), where(QStringLiteral("AssortmentId")), {shop}),
                 int(XmlImportFiles::kArticles.size()));

        // The same file again adds no entry.
        const int entries = count(QStringLiteral("GroupMapEntry"));
        QVERIFY(run(profile));
        QCOMPARE(count(QStringLiteral("GroupMapEntry")), entries);
        QCOMPARE(liveGroupPairs(), live);
    }

    // Articles of the assortment with the code that reference the pool
    // article of their EAN.
    int referencesIn(const QString &assortmentCode)
    {
        const auto &d = db.fixture.dialect();
        const QString referenced =
            QStringLiteral("SELECT COUNT(*) FROM %1 r JOIN %1 p ON r.%2 = p.%3 AND r.%7 = p.%7 JOIN %4 s ON r.%5 = s.%3 "
                           "WHERE p.%5 = ? AND s.%6 = ?")
                .arg(d.quote(QStringLiteral("Article")), d.quote(QStringLiteral("BaseArticleId")),
                     d.quote(QStringLiteral("Id")), d.quote(QStringLiteral("Assortments")),
                     d.quote(QStringLiteral("AssortmentId")), d.quote(QStringLiteral("AssortmentID")),
                     d.quote(QStringLiteral("EAN")));
        return db.scalar(referenced, {poolId, assortmentCode}).toInt();
    }

    // An exchange-XML row imports into the assortment of the file's header,
    // or, when its entry says so, into the row's own assortment; a row that
    // should name one and does not is refused.
    void exchangeXmlTarget_data()
    {
        QTest::addColumn<bool>("notFromHeader");
        QTest::addColumn<bool>("withAssortment");
        QTest::addColumn<QString>("referencedIn");
        QTest::addColumn<QString>("message");
        QTest::newRow("the header's assortment") << false << true << XmlImportFiles::kShopGln << QString();
        QTest::newRow("the row's assortment") << true << true << QStringLiteral("LIEF-Ü") << QString();
        QTest::newRow("no assortment given")
            << true << false << QString() << QStringLiteral("Assortment is not valid or not set correctly.");
    }

    void exchangeXmlTarget()
    {
        QFETCH(bool, notFromHeader);
        QFETCH(bool, withAssortment);
        QFETCH(QString, referencedIn);
        QFETCH(QString, message);
        const QString path = sourceDir() + QStringLiteral("/katalog – ü.xml");
        QVERIFY(writeFile(path, XmlImportFiles::exchangeFile({}, XmlImportFiles::kArticles)));
        OV_ImportCsvEntry row;
        row.setXmlImport(true);
        row.setFilePath(path);
        row.setFileName(QFileInfo(path).fileName());
        row.setAssortmentNotFromHeader(notFromHeader);
        if (withAssortment)
            row.setAssortmentId(targetId);
        QList<OV_ImportCsvEntry> rows{row};
        auto worker = newWorker();
        worker->runEntries(rows);
        QStringList messages;
        for (const OV_ImportError &e : worker->runErrors())
            messages.append(e.message());
        QCOMPARE(messages, message.isEmpty() ? QStringList() : QStringList{message});
        const int expected = referencedIn.isEmpty() ? 0 : int(XmlImportFiles::kArticles.size());
        QCOMPARE(names(poolId).size(), expected);
        if (!referencedIn.isEmpty())
            QCOMPARE(referencesIn(referencedIn), expected);
        QCOMPARE(rows.first().newItems(), expected);
    }

    // A profile's maintenance options add their rows after the last block;
    // a step the program did not install is reported, not failed; an
    // installed one runs on the worker's connection for the pool.
    void maintenanceRows_data()
    {
        QTest::addColumn<bool>("installed");
        QTest::addColumn<QString>("failure");
        QTest::addColumn<QStringList>("expectedMessages");
        QTest::newRow("not installed") << false << QString() << QStringList();
        QTest::newRow("installed, succeeds") << true << QString() << QStringList();
        QTest::newRow("installed, fails with a reason")
            << true << QStringLiteral("Sperre – 锁")
            << QStringList{QStringLiteral("consistency check failed: Sperre – 锁"),
                           QStringLiteral("delete old prices failed: Sperre – 锁"),
                           QStringLiteral("calculate data status failed: Sperre – 锁")};
    }

    void maintenanceRows()
    {
        QFETCH(bool, installed);
        QFETCH(QString, failure);
        QFETCH(QStringList, expectedMessages);
        ImportProfileSeed::Seeded seeded;
        ImportProfileSeed::Options options;
        options.consistencyCheck = true;
        options.deleteOldPrices = true;
        options.dataStatusCheck = true;
        QCOMPARE(seedCsv(QStringLiteral("a.csv"), quotedCsv(), &seeded, options), QString());

        QStringList calls;
        auto step = [&](const QString &name) -> OV_ImportCSVWorker::MaintenanceStep {
            if (!installed)
                return {};
            return [&calls, &failure, name, this](Orvelo_DB_Connection &connection,
                                                  const QUuid &pool) -> OV_Result<> {
                calls.append(name + (pool == poolId && connection.isOpen() ? QString() : QStringLiteral(" ?")));
                if (failure.isEmpty())
                    return {};
                return OV_ResultError(failure);
            };
        };
        OV_ImportCSVWorker::setConsistencyCheck(step(QStringLiteral("consistency")));
        OV_ImportCSVWorker::setPricesCleanup(step(QStringLiteral("prices")));
        OV_ImportCSVWorker::setDataStatusCalculation(step(QStringLiteral("status")));
        QList<OV_ImportCsvEntry> rows;
        auto worker = run(seeded.profileId, &rows);
        QVERIFY(worker);

        QList<int> operations;
        for (const OV_ImportCsvEntry &row : std::as_const(rows))
            operations.append(row.operation());
        QCOMPARE(operations, (QList<int>{1, 2, 6, 3, 4, 5}));
        QCOMPARE(calls, installed ? (QStringList{QStringLiteral("consistency"), QStringLiteral("prices"),
                                                 QStringLiteral("status")})
                                  : QStringList());
        QStringList messages;
        for (const OV_ImportError &e : worker->runErrors())
            messages.append(e.message());
        QCOMPARE(messages, expectedMessages);
        QCOMPARE(worker->jobErrorCount(), int(expectedMessages.size()));
        if (!installed)
            QVERIFY2(rows.last().status().endsWith(QStringLiteral("not available")), qPrintable(rows.last().status()));
        // The files were imported whatever the steps did.
        QCOMPARE(names(poolId).size(), 3);
    }

    // A list column of EANs gives one article per value, each with the
    // value of the same index in the other list column.
    void listColumnsImport()
    {
        QVERIFY(writeFile(sourceDir() + QStringLiteral("/mehrfach.lst"),
                          QStringLiteral("GTINs;Bezeichnung;Nummern\n%1|%2;Schraube ø 5 – 螺丝;S-1|S-2\n%3;Mutter;M-1\n")
                              .arg(kEanA, kEanB, kEanC)
                              .toUtf8()));
        ImportProfileSeed::Seeded seeded;
        ImportProfileSeed::Options options;
        options.onlyMapping = QStringLiteral("list");
        QCOMPARE(seedProfile(options, &seeded), QString());
        auto worker = run(seeded.profileId);
        QVERIFY(worker);
        QCOMPARE(worker->runErrors().size(), 0);
        QCOMPARE(names(poolId), (Names{{kEanA, QStringLiteral("Schraube ø 5 – 螺丝")},
                                       {kEanB, QStringLiteral("Schraube ø 5 – 螺丝")},
                                       {kEanC, QStringLiteral("Mutter")}}));
        QCOMPARE(names(poolId, QStringLiteral("ARTIKELNUMMERHST")),
                 (Names{{kEanA, QStringLiteral("S-1")}, {kEanB, QStringLiteral("S-2")}, {kEanC, QStringLiteral("M-1")}}));
    }

    // An entry that recovers deleted articles undeletes the references its
    // file names again (and their pool articles); without it they stay
    // deleted. Either way a second run writes nothing.
    void recoverDeleted_data()
    {
        QTest::addColumn<bool>("recover");
        QTest::addColumn<bool>("poolDeleted");
        QTest::newRow("reference deleted, not recovered") << false << false;
        QTest::newRow("reference deleted, recovered") << true << false;
        QTest::newRow("reference and pool article deleted, not recovered") << false << true;
        QTest::newRow("reference and pool article deleted, recovered") << true << true;
    }

    void recoverDeleted()
    {
        QFETCH(bool, recover);
        QFETCH(bool, poolDeleted);
        QCOMPARE(importFirst(QStringLiteral("GTIN;Name;Nr\n%1;Ærø;1\n%2;Öl;2\n").arg(kEanA, kEanB), QStringLiteral("anlegen"), true), QString());
        ImportProfileSeed::Options options;
        options.onlyMapping = QStringLiteral("csv");
        const auto &d = db.fixture.dialect();
        const QString markDeleted = QStringLiteral("UPDATE %1 SET %2 = ? WHERE %3 = ? AND %4 = ?")
                                        .arg(d.quote(QStringLiteral("Article")), d.quote(QStringLiteral("Deleted")),
                                             d.quote(QStringLiteral("EAN")), d.quote(QStringLiteral("AssortmentId")));
        QCOMPARE(db.exec(markDeleted, {true, kEanA, targetId}), QString());
        if (poolDeleted)
            QCOMPARE(db.exec(markDeleted, {true, kEanA, poolId}), QString());

        ImportProfileSeed::Seeded second;
        options.profileName = QStringLiteral("wieder");
        options.recoverDeleted = recover;
        QCOMPARE(seedProfile(options, &second), QString());
        auto worker = run(second.profileId);
        QVERIFY(worker);
        QCOMPARE(worker->runErrors().isEmpty() ? QString() : worker->runErrors().first().message(), QString());
        QCOMPARE(names(targetId, QStringLiteral("Deleted")).value(kEanA).toInt(), recover ? 0 : 1);
        QCOMPARE(names(poolId, QStringLiteral("Deleted")).value(kEanA).toInt(), poolDeleted && !recover ? 1 : 0);
        QCOMPARE(names(targetId, QStringLiteral("Deleted")).value(kEanB).toInt(), 0);
        if (recover)
            QCOMPARE(names(targetId, QStringLiteral("ArticleState")).value(kEanA).toInt(),
                     Orvelo_Artikel_Db_Object::revivedPoolState);

        const int history = count(QStringLiteral("Articlehistory"));
        const Names states = names(targetId, QStringLiteral("Deleted"));
        QVERIFY(run(second.profileId));
        QCOMPARE(count(QStringLiteral("Articlehistory")), history);
        QCOMPARE(names(targetId, QStringLiteral("Deleted")), states);
    }

    // A run over stored articles writes only the articles whose values the
    // file changes; columns the file does not carry keep their stored
    // values, on the rewritten articles too.
    void reimportWritesOnlyWhatChanged_data()
    {
        QTest::addColumn<QString>("csv");
        QTest::addColumn<Names>("expectedNames");
        QTest::addColumn<Names>("expectedNumbers");
        QTest::addColumn<int>("rewritten");
        const Names names{{kEanA, QStringLiteral("Ærø")}, {kEanB, QStringLiteral("Öl 😀")}, {kEanC, QStringLiteral("刀")}};
        const Names numbers{{kEanA, QStringLiteral("1")}, {kEanB, QStringLiteral("2")}, {kEanC, QStringLiteral("3")}};
        QTest::newRow("same values, other order")
            << QStringLiteral("GTIN;Name;Nr\n%3;刀;3\n%1;Ærø;1\n%2;Öl 😀;2\n") << names << numbers << 0;
        Names renamed = names;
        renamed.insert(kEanB, QStringLiteral("Öl 😀 – neu\tmit Tab"));
        QTest::newRow("one name changed")
            << QStringLiteral("GTIN;Name;Nr\n%1;Ærø;1\n%2;Öl 😀 – neu\tmit Tab;2\n%3;刀;3\n") << renamed << numbers << 1;
        Names renumbered = numbers;
        renumbered.insert(kEanA, QStringLiteral("一"));
        renumbered.insert(kEanC, QStringLiteral("Ⅲ"));
        QTest::newRow("two numbers changed")
            << QStringLiteral("GTIN;Name;Nr\n%1;Ærø;一\n%2;Öl 😀;2\n%3;刀;Ⅲ\n") << names << renumbered << 2;
        QTest::newRow("an empty cell keeps the stored value")
            << QStringLiteral("GTIN;Name;Nr\n%1;Ærø;\n%2;Öl 😀;2\n%3;刀;3\n") << names << numbers << 0;
        QTest::newRow("a name only differing in case")
            << QStringLiteral("GTIN;Name;Nr\n%1;ærø;1\n%2;Öl 😀;2\n%3;刀;3\n")
            << Names{{kEanA, QStringLiteral("ærø")}, {kEanB, QStringLiteral("Öl 😀")}, {kEanC, QStringLiteral("刀")}}
            << numbers << 1;
    }

    void reimportWritesOnlyWhatChanged()
    {
        QFETCH(QString, csv);
        QFETCH(Names, expectedNames);
        QFETCH(Names, expectedNumbers);
        QFETCH(int, rewritten);
        QCOMPARE(importFirst(QStringLiteral("GTIN;Name;Nr\n%1;Ærø;1\n%2;Öl 😀;2\n%3;刀;3\n").arg(kEanA, kEanB, kEanC),
                             QStringLiteral("anlegen")),
                 QString());
        // A column no file of the profile carries.
        const auto &d = db.fixture.dialect();
        QCOMPARE(db.exec(QStringLiteral("UPDATE %1 SET %2 = ? WHERE %3 = ?")
                             .arg(d.quote(QStringLiteral("Article")), d.quote(QStringLiteral("MARKENNAME")),
                                  d.quote(QStringLiteral("AssortmentId"))),
                         {QStringLiteral("Kühn & Söhne ✓"), bound({poolId}).first()}),
                 QString());
        const int articles = count(QStringLiteral("Article"));
        const int history = count(QStringLiteral("Articlehistory"));

        QVERIFY(writeFile(sourceDir() + QStringLiteral("/wieder.csv"), csv.arg(kEanA, kEanB, kEanC).toUtf8()));
        ImportProfileSeed::Options options;
        options.onlyMapping = QStringLiteral("csv");
        options.profileName = QStringLiteral("wieder");
        ImportProfileSeed::Seeded second;
        QCOMPARE(seedProfile(options, &second), QString());
        auto worker = run(second.profileId);
        QVERIFY(worker);
        QCOMPARE(worker->jobErrorCount(), 0);
        QCOMPARE(names(poolId), expectedNames);
        QCOMPARE(names(poolId, QStringLiteral("ARTIKELNUMMERHST")), expectedNumbers);
        QCOMPARE(count(QStringLiteral("Article")), articles);
        QCOMPARE(count(QStringLiteral("Articlehistory")) - history, rewritten);
        const Names brands = names(poolId, QStringLiteral("MARKENNAME"));
        for (const QString &ean : {kEanA, kEanB, kEanC})
            QCOMPARE(brands.value(ean), QStringLiteral("Kühn & Söhne ✓"));
    }

    // The deletions of master files are written by the block's save, in its
    // transaction: a later file of the block whose deletion fails, or a
    // cancel before the save, leaves every article as it was.
    void masterDeleteStandsWithTheSave_data()
    {
        QTest::addColumn<QString>("failure");
        QTest::addColumn<int>("deletedB");
        QTest::addColumn<int>("deletedC");
        QTest::newRow("both files delete") << QString() << 1 << 1;
        QTest::newRow("the second file's deletion is refused") << QStringLiteral("refuse") << 0 << 0;
        QTest::newRow("cancelled before the save") << QStringLiteral("cancel") << 0 << 0;
    }

    void masterDeleteStandsWithTheSave()
    {
        QFETCH(QString, failure);
        QFETCH(int, deletedB);
        QFETCH(int, deletedC);
        QCOMPARE(importFirst(QStringLiteral("GTIN;Name;Nr\n%1;Ærø;1\n%2;Öl 😀;2\n%3;刀;3\n").arg(kEanA, kEanB, kEanC), QStringLiteral("anlegen")), QString());
        ImportProfileSeed::Options options;
        options.onlyMapping = QStringLiteral("csv");
        // Two master files of one entry, one block: the first lacks B, the
        // second B and C.
        QVERIFY(writeFile(sourceDir() + QStringLiteral("/m1.csv"),
                          QStringLiteral("GTIN;Name;Nr\n%1;Ærø;1\n%2;刀;3\n").arg(kEanA, kEanC).toUtf8()));
        QVERIFY(writeFile(sourceDir() + QStringLiteral("/m2.csv"), QStringLiteral("GTIN;Name;Nr\n%1;Ærø;1\n").arg(kEanA).toUtf8()));
        ImportProfileSeed::Seeded second;
        options.profileName = QStringLiteral("stamm");
        options.action = OV_ImportCSVWorker::ActionDeleteNotInMaster;
        QCOMPARE(seedProfile(options, &second), QString());
        if (failure == QLatin1String("refuse"))
            QCOMPARE(refuseArticleUpdates(kEanC), QString());
        const int history = count(QStringLiteral("Articlehistory"));

        auto worker = newWorker();
        QList<OV_ImportCsvEntry> rows;
        QVERIFY(worker->buildJobRows(second.profileId, rows));
        QList<int> ops;
        for (const OV_ImportCsvEntry &r : std::as_const(rows))
            ops.append(r.operation());
        QCOMPARE(ops, (QList<int>{OV_ImportCsvEntry::LoadAssortment, OV_ImportCsvEntry::ImportFile,
                                  OV_ImportCsvEntry::ImportFile, OV_ImportCsvEntry::DeleteProducts}));
        if (failure == QLatin1String("cancel")) {
            // Right after the last file row ended.
            OV_ImportCSVWorker *w = worker.get();
            connect(w, &OV_ImportWorker::progressInfo, this, [w](const QUuid &, const OV_WorkerInfo &info) {
                if (info.type() == 1 && info.value2() == 2)
                    w->cancel();
            });
        }
        const bool ok = worker->runEntries(rows);
        QStringList messages;
        for (const OV_ImportError &e : worker->runErrors())
            messages.append(e.message());
        QCOMPARE(ok, failure.isEmpty());
        if (failure == QLatin1String("refuse"))
            QVERIFY2(messages.join(QLatin1Char('|')).contains(QLatin1String("refused by test")),
                     qPrintable(messages.join(QLatin1Char('|'))));
        else
            QCOMPARE(messages.join(QLatin1Char('|')), QString());

        const Names deleted = names(targetId, QStringLiteral("Deleted"));
        QCOMPARE(deleted.value(kEanA).toInt(), 0);
        QCOMPARE(deleted.value(kEanB).toInt(), deletedB);
        QCOMPARE(deleted.value(kEanC).toInt(), deletedC);
        QCOMPARE(count(QStringLiteral("Articlehistory")) - history, deletedB + deletedC);
        // The pool articles stay whatever the master file says.
        const Names pool = names(poolId, QStringLiteral("Deleted"));
        for (const QString &ean : {kEanA, kEanB, kEanC})
            QCOMPARE(pool.value(ean).toInt(), 0);
    }

    // Every linked base article gets each flag of the entry once: flags it
    // has already stay as they are, the others are added; a second run
    // adds none.
    void flagsOnceEach_data()
    {
        QTest::addColumn<int>("articles");
        QTest::addColumn<int>("flaggedBefore");
        QTest::newRow("none flagged before") << 3 << 0;
        QTest::newRow("one flagged before") << 3 << 1;
        QTest::newRow("all flagged before") << 3 << 3;
        QTest::newRow("more articles than two statements take") << 3300 << 650;
    }

    void flagsOnceEach()
    {
        QFETCH(int, articles);
        QFETCH(int, flaggedBefore);
        const QUuid secondFlag = QUuid::createUuid();
        QCOMPARE(db.addFlag(secondFlag), QString());
        QString content = QStringLiteral("GTIN;Name;Nr\n");
        for (int i = 0; i < articles; ++i)
            content += QStringLiteral("%1;Schraube ø %2 – 螺丝;N-%2\n").arg(ArticleGenerator::gtin13(400638100000LL + i)).arg(i);
        QVERIFY(writeFile(sourceDir() + QStringLiteral("/f.csv"), content.toUtf8()));
        // The pool articles first, without links or flags.
        ImportProfileSeed::Seeded intoPool;
        ImportProfileSeed::Options options;
        options.onlyMapping = QStringLiteral("csv");
        options.profileName = QStringLiteral("pool");
        options.assortmentId = poolId;
        // A flag text that names no flag.
        options.flagIds = QStringLiteral(",");
        QCOMPARE(seedProfile(options, &intoPool), QString());
        auto first = run(intoPool.profileId);
        QVERIFY(first);
        QCOMPARE(first->jobErrorCount(), 0);
        QCOMPARE(count(QStringLiteral("ArticleXFlag")), 0);
        // Some of them carry the first flag already.
        const auto &d = db.fixture.dialect();
        QList<QVariant> ids;
        {
            QSqlQuery select(db.connection.database());
            select.prepare(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ? ORDER BY %4")
                               .arg(d.quote(QStringLiteral("Id")), d.quote(QStringLiteral("Article")),
                                    d.quote(QStringLiteral("AssortmentId")), d.quote(QStringLiteral("EAN"))));
            select.addBindValue(bound({poolId}).first());
            QVERIFY2(select.exec(), qPrintable(select.lastError().text()));
            while (select.next())
                ids.append(select.value(0));
        }
        QCOMPARE(ids.size(), articles);
        const QString insertFlag = QStringLiteral("INSERT INTO %1 (%2, %3) VALUES (?, ?)")
                                       .arg(d.quote(QStringLiteral("ArticleXFlag")), d.quote(QStringLiteral("ArticleId")),
                                            d.quote(QStringLiteral("FlagId")));
        for (int i = 0; i < flaggedBefore; ++i)
            QCOMPARE(db.exec(insertFlag, {ids.at(i), db.uuid(flagId)}), QString());

        ImportProfileSeed::Seeded linking;
        options.profileName = QStringLiteral("verknüpfen");
        options.assortmentId = targetId;
        options.flagIds = flagId.toString() + QStringLiteral(",") + secondFlag.toString();
        QCOMPARE(seedProfile(options, &linking), QString());
        auto worker = run(linking.profileId);
        QVERIFY(worker);
        QCOMPARE(worker->runErrors().isEmpty() ? QString() : worker->runErrors().first().message(), QString());
        QCOMPARE(count(QStringLiteral("ArticleXFlag"), where(QStringLiteral("FlagId")), {flagId}), articles);
        QCOMPARE(count(QStringLiteral("ArticleXFlag"), where(QStringLiteral("FlagId")), {secondFlag}), articles);
        // Only pool articles carry the flags.
        const int onPool = flagsOn(poolId);
        QCOMPARE(onPool, 2 * articles);
        // A second run finds every reference and writes nothing.
        const int rows = count(QStringLiteral("Article"));
        const int history = count(QStringLiteral("Articlehistory"));
        QVERIFY(run(linking.profileId));
        QCOMPARE(count(QStringLiteral("ArticleXFlag")), 2 * articles);
        QCOMPARE(count(QStringLiteral("Article")), rows);
        QCOMPARE(count(QStringLiteral("Articlehistory")), history);
    }

    // A re-run links every reference to its pool article again: a reference
    // whose link is right is not written; one whose link is missing or
    // points elsewhere is relinked and keeps its own values.
    void referencesRelinked_data()
    {
        QTest::addColumn<QString>("base");
        QTest::addColumn<int>("historyRows");
        QTest::newRow("link is right") << QStringLiteral("own") << 0;
        QTest::newRow("link missing") << QStringLiteral("none") << 1;
        QTest::newRow("link to another article") << QStringLiteral("other") << 1;
    }

    void referencesRelinked()
    {
        QFETCH(QString, base);
        QFETCH(int, historyRows);
        ImportProfileSeed::Seeded seeded;
        QCOMPARE(seedCsv(QStringLiteral("a.csv"),
                         QStringLiteral("GTIN;Name;Nr\n%1;Ærø;1\n%2;Öl;2\n").arg(kEanA, kEanB).toUtf8(), &seeded), QString());
        QVERIFY(run(seeded.profileId));
        const auto &d = db.fixture.dialect();
        auto idOf = [&](const QUuid &assortment, const QString &ean) {
            return db.scalar(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ? AND %4 = ?")
                                 .arg(d.quote(QStringLiteral("Id")), d.quote(QStringLiteral("Article")),
                                      d.quote(QStringLiteral("AssortmentId")), d.quote(QStringLiteral("EAN"))),
                             {db.uuid(assortment), ean});
        };
        const QVariant poolA = idOf(poolId, kEanA);
        const QVariant poolB = idOf(poolId, kEanB);
        const QVariant newBase = base == QLatin1String("own") ? poolA : base == QLatin1String("other") ? poolB : QVariant();
        // The reference of A gets a name of its own and the given link.
        QCOMPARE(db.exec(QStringLiteral("UPDATE %1 SET %2 = ?, %3 = ? WHERE %4 = ? AND %5 = ?")
                             .arg(d.quote(QStringLiteral("Article")), d.quote(QStringLiteral("ARTIKELNAME")),
                                  d.quote(QStringLiteral("BaseArticleId")), d.quote(QStringLiteral("AssortmentId")),
                                  d.quote(QStringLiteral("EAN"))),
                         {QStringLiteral("Eigener Name – ü 😀"), newBase, db.uuid(targetId), kEanA}),
                 QString());
        const int history = count(QStringLiteral("Articlehistory"));
        auto worker = run(seeded.profileId);
        QVERIFY(worker);
        QCOMPARE(worker->jobErrorCount(), 0);
        QCOMPARE(count(QStringLiteral("Articlehistory")) - history, historyRows);
        QCOMPARE(names(targetId).value(kEanA), QStringLiteral("Eigener Name – ü 😀"));
        const QString linked = QStringLiteral("SELECT COUNT(*) FROM %1 r JOIN %1 p ON r.%2 = p.%3 WHERE r.%4 = ? AND p.%4 = ? "
                                              "AND r.%5 = p.%5")
                                   .arg(d.quote(QStringLiteral("Article")), d.quote(QStringLiteral("BaseArticleId")),
                                        d.quote(QStringLiteral("Id")), d.quote(QStringLiteral("AssortmentId")),
                                        d.quote(QStringLiteral("EAN")));
        QCOMPARE(db.scalar(linked, {db.uuid(targetId), db.uuid(poolId)}).toInt(), 2);
    }
};

IV_TEST_CLASS(TestCsvImportWorker)
#include "tst_csv_import_worker.moc"
