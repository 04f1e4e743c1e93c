// "OrvItemvaultCmd import" on every back end: a profile seeded from the
// committed fixture imports quoted CSV, fixed-length, .xls and .xlsx files
// into the pool and the supplier's assortment, on the main thread and with
// -t; bad rows end with 2, an unknown profile with -100 (156). Exchange-XML
// entries of a profile run in the same job.

#include "ArticleGenerator.h"
#include "BackendFixture.h"
#include "ConsoleHome.h"
#include "ImportProfileSeed.h"
#include "PartnerDocumentTest.h"
#include "StoringPoint.h"
#include "TestMain.h"
#include "XmlImportFiles.h"

#include "core/items/Orvelo_Assortment.h"
#include "core/items/Orvelo_Client.h"
#include "db/dialect/OV_ConnectionText.h"
#include "db/tables/Orvelo_Assortment_Db_Object.h"
#include "db/tables/Orvelo_Client_Db_Object.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QScopeGuard>
#include <QSettings>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

#include <xlsxwriter.h>

#include <csignal>

namespace {

const QString ImportDbProfile = QStringLiteral("Importdatenbank");
const QString kEanA = QStringLiteral("4006381333931");
const QString kEanB = QStringLiteral("4012345000016");
const QString kEanC = QStringLiteral("4012345000023");
const QString kEanD = QStringLiteral("4012345000030");
const QString kEanE = QStringLiteral("4012345000047");

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// The GTIN-13 of the twelve digits, with its check digit.
QString gtin13(const QString &twelve)
{
    int sum = 0;
    for (int i = 0; i < 12; ++i)
        sum += (twelve.at(i).digitValue()) * (i % 2 ? 3 : 1);
    return twelve + QString::number((10 - sum % 10) % 10);
}

// A supplier file of n articles, long enough to be stopped while it runs.
QByteArray manyArticles(int n, int first = 0)
{
    QByteArray csv = "GTIN;Name;Nr\n";
    for (int i = first; i < first + n; ++i)
        csv += QStringLiteral("%1;Größe %2 – 刀 😀;%2\n").arg(gtin13(QStringLiteral("40%1").arg(i, 10, 10, QLatin1Char('0')))).arg(i).toUtf8();
    return csv;
}

} // namespace

class TestCmdImport : public QObject
{
    Q_OBJECT

    BackendFixture m_fixture;
    std::unique_ptr<ConsoleHome> m_home;
    // A missing server (skipped here, failed in CI) and a failed set-up (failed).
    QString m_problem;
    QString m_setUpError;
    QUuid m_poolId;
    QUuid m_targetId;

    OV_DbProfile backendProfile() const { return consoleProfile(m_fixture, ImportDbProfile); }

    Orvelo_DB_Connection open() const { return openConsoleDatabase(m_fixture, *m_home); }

    // The schema from a first run of the program, the pool and a supplier
    // assortment of the database's client.
    QString seed()
    {
        // The first start builds the schema.
        const CmdRun first = m_home->firstStart(ImportDbProfile);
        if (first.shellCode != 1 || !first.err.contains(QStringLiteral("Connected to DB.")))
            return QStringLiteral("first run: ") + first.err;
        Orvelo_DB_Connection connection = open();
        if (!connection.isOpen())
            return QStringLiteral("no connection: ") + connection.lastError();
        QString error = ArticleGenerator::loadModel();
        if (!error.isEmpty())
            return error;
        Orvelo_Client_Db_Object clients;
        clients.setConnection(connection);
        const QList<Orvelo_Client> clientRows = clients.select(QVariantList());
        if (clientRows.isEmpty())
            return QStringLiteral("no client row");
        Orvelo_Assortment_Db_Object assortments;
        assortments.setConnection(connection);
        m_poolId = assortments.poolAssortmentId(clientRows.first().id());
        for (auto [id, code] : {std::pair<QUuid *, QString>{&m_poolId, QStringLiteral("POOL")},
                                std::pair<QUuid *, QString>{&m_targetId, QStringLiteral("LIEF-Ü")}}) {
            if (!id->isNull())
                continue;
            Orvelo_Assortment a;
            a.setId(QUuid::createUuid());
            a.setGln(code);
            a.setClientId(clientRows.first().id());
            a.setName(code + QStringLiteral(" – Sortiment"));
            if (!assortments.insertAssortment(a))
                return assortments.lastError();
            *id = a.id();
        }
        connection.close();
        return QString();
    }

    int count(const QString &table, const QString &where = QString(), const QVariantList &values = {})
    {
        Orvelo_DB_Connection connection = open();
        const auto &d = OV_SqlDialect::dialect(connection.dialectKind());
        QVariantList bound;
        for (const QVariant &v : values)
            bound.append(v.userType() == QMetaType::QUuid ? d.uuidValue(v.toUuid()) : v);
        const int n = BackendFixture::scalar(connection.database(),
                                             QStringLiteral("SELECT COUNT(*) FROM ") + d.quote(table) + where, bound)
                          .toInt();
        connection.close();
        return n;
    }

    QString whereIs(const QString &column) const
    {
        return QStringLiteral(" WHERE ") + OV_SqlDialect::dialect(m_fixture.expectedKind()).quote(column)
               + QStringLiteral(" = ?");
    }

    QString clear()
    {
        Orvelo_DB_Connection connection = open();
        const auto &d = OV_SqlDialect::dialect(connection.dialectKind());
        for (const QString &table :
             {QStringLiteral("MedienVerwendung"), QStringLiteral("MedienDetails"), QStringLiteral("Medien"),
              QStringLiteral("ImportLogEntries"), QStringLiteral("ImportLog"), QStringLiteral("ImportProfileEntries"),
              QStringLiteral("ImportProfiles"), QStringLiteral("Mappings"), QStringLiteral("ArticleXFlag"),
              QStringLiteral("Articlehistory"), QStringLiteral("Article")}) {
            const QString error = BackendFixture::exec(connection.database(), QStringLiteral("DELETE FROM ") + d.quote(table));
            if (!error.isEmpty())
                return table + QStringLiteral(": ") + error;
        }
        connection.close();
        return QString();
    }

    QString seedProfile(const QString &source, const QString &name = QString(), const QStringList &optional = {},
                        const QString &flagIds = QString(), const QString &onlyMapping = QString())
    {
        Orvelo_DB_Connection connection = open();
        ImportProfileSeed::Options options;
        options.assortmentId = m_targetId;
        options.importPath = source;
        options.profileName = name;
        options.optional = optional;
        options.flagIds = flagIds;
        options.onlyMapping = onlyMapping;
        ImportProfileSeed::Seeded seeded;
        const QString error = ImportProfileSeed::seed(connection, options, &seeded);
        connection.close();
        return error;
    }

    // One file of each kind in the folder: five articles in all.
    static bool writeSources(const QString &folder)
    {
        const QByteArray csv = QStringLiteral("\"GTIN\";\"Bezeichnung\";\"Nr\"\r\n\"%1\";\"Müller \"\"Spezial\"\"; 500 g\";\"A\"\r\n"
                                              "\"%2\";\"Zwei\nZeilen 😀\";\"B\"\r\n")
                                   .arg(kEanA, kEanB)
                                   .toUtf8();
        const QByteArray fixed =
            QStringLiteral("%1Öl nativ extra      X-7     \n").arg(kEanC).toUtf8();
        lxw_workbook *book = workbook_new(QFile::encodeName(folder + QStringLiteral("/lieferung.xlsx")).constData());
        lxw_worksheet *sheet = workbook_add_worksheet(book, "Artikel");
        worksheet_write_string(sheet, 0, 0, "GTIN", nullptr);
        worksheet_write_number(sheet, 1, 0, kEanD.toDouble(), nullptr);
        worksheet_write_string(sheet, 1, 1, "Ærø – 刀削面", nullptr);
        worksheet_write_string(sheet, 1, 2, "D", nullptr);
        return writeFile(folder + QStringLiteral("/lieferung.csv"), csv)
               && writeFile(folder + QStringLiteral("/lieferung.txt"), fixed) && workbook_close(book) == LXW_NO_ERROR
               && QFile::copy(QStringLiteral(IV_SOURCE_DIR "/tests/import_reader/data/articles.xls"),
                              folder + QStringLiteral("/alt.xls"));
    }

    // The run on the main thread and with -t, as the column "options".
    static void threadForms()
    {
        QTest::addColumn<QStringList>("options");
        QTest::newRow("main thread") << QStringList();
        QTest::newRow("threaded") << QStringList{QStringLiteral("-t")};
    }

    // An import of n articles from a folder in dir, killed at the block's
    // storing point ("kill": right after its COMMIT, "killbefore": before
    // it); the change logs go to <dir>/log. problem says what could not be
    // set up.
    StoringRun killSmallImport(const QTemporaryDir &dir, int n, const QString &action, QStringList &arguments,
                               QString &problem)
    {
        const QString source = dir.path() + QStringLiteral("/quelle");
        if (!QDir().mkpath(source) || !writeFile(source + QStringLiteral("/klein.csv"), manyArticles(n)))
            problem = QStringLiteral("source file not written");
        else
            problem = seedProfile(dir.path() + QStringLiteral("/leer"), QStringLiteral("Klein"));
        if (!problem.isEmpty())
            return StoringRun();
        arguments = QStringList{QStringLiteral("import"), QStringLiteral("Klein"), ImportDbProfile,
                                QStringLiteral("-s"), source, QStringLiteral("-l"),
                                dir.path() + QStringLiteral("/log")};
        StoringPoint point;
        point.armStatement = QStringLiteral("Article (");
        point.action = action;
        return runAtStoringPoint(*m_home, arguments, point);
    }

private Q_SLOTS:
    void initTestCase()
    {
        m_home = std::make_unique<ConsoleHome>();
        m_fixture.setUp(QStringLiteral("cmdimp"));
        if (!m_fixture.isReady()) {
            m_problem = m_fixture.problem();
            return;
        }
        if (!m_home->saveProfile(backendProfile())) {
            m_setUpError = QStringLiteral("profile not saved");
            return;
        }
        m_home->useTestOdbcDriver();
        m_setUpError = seed();
    }

    void init()
    {
        IV_REQUIRE_NO_PROBLEM(m_problem);
        QVERIFY2(m_setUpError.isEmpty(), qPrintable(m_setUpError));
        QCOMPARE(clear(), QString());
    }

    void cleanupTestCase() { m_fixture.tearDown(); }

    // Both forms leave the same tables; the .xls file's two bad check
    // digits make the run end with 2; a re-run adds nothing.
    void importRuns_data()
    {
        threadForms();
    }

    void importRuns()
    {
        QFETCH(QStringList, options);
        QTemporaryDir dir;
        const QString source = dir.path() + QStringLiteral("/quelle");
        const QString log = dir.path() + QStringLiteral("/log");
        QVERIFY(QDir().mkpath(source));
        QVERIFY(writeSources(source));
        QCOMPARE(seedProfile(source), QString());
        const QStringList arguments =
            QStringList{QStringLiteral("import"), QStringLiteral("Lieferant"), ImportDbProfile, QStringLiteral("-l"), log}
            + options;
        const CmdRun run = m_home->run(arguments);
        QVERIFY2(run.finished, qPrintable(run.err));
        QCOMPARE(run.shellCode, 2);
        QVERIFY2(run.err.contains(QStringLiteral("4006381333932")), qPrintable(run.err));
        // A, B (csv), C (fixed), D (xlsx), and the .xls file's one good row (A again).
        QCOMPARE(count(QStringLiteral("Article"), whereIs(QStringLiteral("AssortmentId")), {m_poolId}), 4);
        QCOMPARE(count(QStringLiteral("Article"), whereIs(QStringLiteral("AssortmentId")), {m_targetId}), 4);
        QCOMPARE(count(QStringLiteral("ImportLog"), whereIs(QStringLiteral("Completed")), {true}), 1);
        QCOMPARE(count(QStringLiteral("ImportLogEntries")), 4);
        QCOMPARE(QDir(log).entryList({QStringLiteral("*_Import.log")}, QDir::Files).size(), 1);
        QVERIFY(!QDir(log).entryList({QStringLiteral("*rror*")}, QDir::Files).isEmpty());

        const int articles = count(QStringLiteral("Article"));
        const int history = count(QStringLiteral("Articlehistory"));
        const CmdRun again = m_home->run(arguments);
        QCOMPARE(again.shellCode, 2);
        QCOMPARE(count(QStringLiteral("Article")), articles);
        QCOMPARE(count(QStringLiteral("Articlehistory")), history);
        QCOMPARE(count(QStringLiteral("ImportLog")), 2);
    }

    // A row of "Flags" the entries give their articles; error or empty.
    QString addFlag(const QUuid &flagId)
    {
        Orvelo_DB_Connection connection = open();
        const auto &d = OV_SqlDialect::dialect(connection.dialectKind());
        const QString error = BackendFixture::exec(
            connection.database(),
            QStringLiteral("INSERT INTO %1 (%2) VALUES (?)").arg(d.quote(QStringLiteral("Flags")), d.quote(QStringLiteral("Id"))),
            {d.uuidValue(flagId)});
        connection.close();
        return error;
    }

    // Every kind of source in one profile, all rows clean: the run ends with
    // 0 and leaves pool articles, their references, flag rows, a completed
    // import log with one entry per file and the change log; a re-run adds
    // no article and no history row, on this thread and with -t.
    void allKindsEndWithZero_data()
    {
        threadForms();
    }

    void allKindsEndWithZero()
    {
        QFETCH(QStringList, options);
        QTemporaryDir dir;
        const QString source = dir.path() + QStringLiteral("/quelle");
        const QString log = dir.path() + QStringLiteral("/log");
        QVERIFY(QDir().mkpath(source));
        QVERIFY(writeSources(source));
        // The committed clean workbook in place of the one with bad rows.
        QVERIFY(QFile::remove(source + QStringLiteral("/alt.xls")));
        QVERIFY(QFile::copy(QStringLiteral(IV_SOURCE_DIR "/tests/import_reader/data/supplier.xls"),
                            source + QStringLiteral("/lieferant.xls")));
        QVERIFY(writeFile(source + QStringLiteral("/katalog.xml"),
                          XmlImportFiles::exchangeFile({}, XmlImportFiles::kArticles)));
        const QUuid flag = QUuid::createUuid();
        QCOMPARE(addFlag(flag), QString());
        QCOMPARE(seedProfile(source, QStringLiteral("Alle Arten"), {QStringLiteral("xml")}, flag.toString()), QString());
        const QStringList arguments = QStringList{QStringLiteral("import"), QStringLiteral("Alle Arten"), ImportDbProfile,
                                                  QStringLiteral("-l"), log}
                                      + options;
        const CmdRun run = m_home->run(arguments);
        QVERIFY2(run.finished, qPrintable(run.err));
        QVERIFY2(run.shellCode == 0, qPrintable(run.err));

        // Supplier files: A, B (csv), C (fixed), D (xlsx), two (xls); the
        // exchange file: three, A among them.
        const QStringList supplierEans{kEanA, kEanB, kEanC, kEanD, QStringLiteral("4012345000054"),
                                       QStringLiteral("4012345000061")};
        QSet<QString> poolEans(supplierEans.cbegin(), supplierEans.cend());
        for (const XmlImportFiles::Article &a : XmlImportFiles::kArticles)
            poolEans.insert(a.ean);
        QCOMPARE(count(QStringLiteral("Article"), whereIs(QStringLiteral("AssortmentId")), {m_poolId}),
                 int(poolEans.size()));
        const auto &d = OV_SqlDialect::dialect(m_fixture.expectedKind());
        const QString referenced = QStringLiteral(" r WHERE r.%1 = ? AND EXISTS (SELECT 1 FROM %2 p WHERE p.%3 = r.%4 "
                                                  "AND p.%1 = ? AND p.%5 = r.%5)")
                                       .arg(d.quote(QStringLiteral("AssortmentId")), d.quote(QStringLiteral("Article")),
                                            d.quote(QStringLiteral("Id")), d.quote(QStringLiteral("BaseArticleId")),
                                            d.quote(QStringLiteral("EAN")));
        QCOMPARE(count(QStringLiteral("Article"), referenced, {m_targetId, m_poolId}), int(supplierEans.size()));
        QCOMPARE(count(QStringLiteral("ArticleXFlag"), whereIs(QStringLiteral("FlagId")), {flag}),
                 int(supplierEans.size()));
        QCOMPARE(count(QStringLiteral("ImportLog"), whereIs(QStringLiteral("Completed")), {true}), 1);
        const QStringList files = QDir(source).entryList(QDir::Files);
        QCOMPARE(count(QStringLiteral("ImportLogEntries")), int(files.size()));
        for (const QString &file : files)
            QCOMPARE(count(QStringLiteral("ImportLogEntries"), whereIs(QStringLiteral("FileName")), {file}), 1);
        QVERIFY(!QDir(log).entryList({QStringLiteral("*_Import.log")}, QDir::Files).isEmpty());

        const int articles = count(QStringLiteral("Article"));
        const int history = count(QStringLiteral("Articlehistory"));
        const CmdRun again = m_home->run(arguments);
        QVERIFY2(again.shellCode == 0, qPrintable(again.err));
        QCOMPARE(count(QStringLiteral("Article")), articles);
        QCOMPARE(count(QStringLiteral("Articlehistory")), history);
        QCOMPARE(count(QStringLiteral("ImportLog"), whereIs(QStringLiteral("Completed")), {true}), 2);
    }

    // With "iv.json" in the config folder the profile's XML entry reads
    // partner documents: accepted ones end with 0 and their articles in
    // the pool, a refused document ends with 2, and a write that fails in
    // the finish ends with 2 and leaves nothing of the run.
    void partnerDocuments_data()
    {
        QTest::addColumn<QString>("ean");
        QTest::addColumn<bool>("blockWrites");
        QTest::addColumn<int>("shellCode");
        QTest::addColumn<int>("articles");
        QTest::newRow("accepted") << QString() << false << 0 << 3;
        QTest::newRow("bad check digit") << QStringLiteral("4012345000017") << false << 2 << 3;
        QTest::newRow("failed write in the finish") << QString() << true << 2 << 0;
    }

    void partnerDocuments()
    {
        QFETCH(QString, ean);
        QFETCH(bool, blockWrites);
        QFETCH(int, shellCode);
        QFETCH(int, articles);
        const QString data = QStringLiteral(IV_SOURCE_DIR "/tests/import_partnerdocument/data/");
        const QString config = m_home->path() + QStringLiteral("/config/ORVNetwork/Itemvault");
        QVERIFY(QDir().mkpath(config));
        QVERIFY(QFile::copy(data + QStringLiteral("iv.json"), config + QStringLiteral("/iv.json")));
        const auto removeMapping = qScopeGuard([config] { QFile::remove(config + QStringLiteral("/iv.json")); });
        QTemporaryDir dir;
        const QString source = dir.path() + QStringLiteral("/partner");
        QVERIFY(QDir().mkpath(source));
        QFile file(data + QStringLiteral("article-packages.xml"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        // Without the unit too long for its column (a warning of its own).
        const QByteArray document = file.readAll().replace("Parsec", "KGM");
        QVERIFY(writeFile(source + QStringLiteral("/artikel.xml"), document));
        if (!ean.isEmpty())
            QVERIFY(writeFile(source + QStringLiteral("/falsch.xml"),
                              QByteArray(document).replace("<ItemEAN>4012345000016</ItemEAN>",
                                                           QByteArray("<ItemEAN>" + ean.toLatin1() + "</ItemEAN>"))));
        QCOMPARE(seedProfile(source, QStringLiteral("Partner"), {QStringLiteral("xml")}, QString(), QStringLiteral("xml")),
                 QString());
        Orvelo_DB_Connection connection = open();
        const auto &d = OV_SqlDialect::dialect(m_fixture.expectedKind());
        const QString trigger = m_fixture.expectedKind() == OV_SqlDialect::Sqlite
                                    ? QStringLiteral("CREATE TRIGGER cmd_block BEFORE INSERT ON %1 "
                                                     "BEGIN SELECT RAISE(ABORT, 'blocked'); END")
                                    : QStringLiteral("CREATE TRIGGER cmd_block BEFORE INSERT ON %1 FOR EACH ROW "
                                                     "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'blocked'");
        if (blockWrites)
            QVERIFY(connection.database().exec(trigger.arg(d.quote(QStringLiteral("Dimensions")))).lastError().type()
                    == QSqlError::NoError);
        const auto dropTrigger = qScopeGuard([&connection, blockWrites] {
            if (blockWrites)
                connection.database().exec(QStringLiteral("DROP TRIGGER cmd_block"));
            connection.close();
        });
        const CmdRun run = m_home->run({QStringLiteral("import"), QStringLiteral("Partner"), ImportDbProfile,
                                        QStringLiteral("-l"), dir.path() + QStringLiteral("/log")});
        QVERIFY2(run.finished, qPrintable(run.err));
        QVERIFY2(run.shellCode == shellCode, qPrintable(run.err));
        QCOMPARE(count(QStringLiteral("Article"), whereIs(QStringLiteral("AssortmentId")), {m_poolId}), articles);
        QCOMPARE(count(QStringLiteral("Dimensions")), articles == 0 ? 0 : 6);
    }

    // The media of a partner document through the program: a later
    // document without GS1 data clears the stored GS1 name and deletes
    // the GS1 row (exit 0); with that deletion refused the finish writes
    // nothing of the run and the program ends with 2.
    void partnerMedia_data()
    {
        QTest::addColumn<bool>("refuseDeletes");
        QTest::addColumn<int>("shellCode");
        QTest::newRow("GS1 data gone") << false << 0;
        QTest::newRow("GS1 row deletion refused in the finish") << true << 2;
    }

    void partnerMedia()
    {
        QFETCH(bool, refuseDeletes);
        QFETCH(int, shellCode);
        const QString data = QStringLiteral(IV_SOURCE_DIR "/tests/import_partnerdocument/data/");
        const QString config = m_home->path() + QStringLiteral("/config/ORVNetwork/Itemvault");
        QVERIFY(QDir().mkpath(config));
        QVERIFY(QFile::copy(data + QStringLiteral("iv.json"), config + QStringLiteral("/iv.json")));
        const auto removeMapping = qScopeGuard([config] { QFile::remove(config + QStringLiteral("/iv.json")); });
        QTemporaryDir dir;
        const QString source = dir.path() + QStringLiteral("/partner");
        QVERIFY(QDir().mkpath(source));
        QFile file(data + QStringLiteral("article-packages.xml"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray document = file.readAll().replace("Parsec", "KGM");
        const QByteArray gs1 = "<ResourceFrontSide cvl=\"GS1FrontFace\"><CVLValue><Key>1</Key></CVLValue></ResourceFrontSide>"
                               "<ResourceGS1HorizontalAngleIndicator cvl=\"GS1HorizontalAngleIndicator\"><CVLValue><Key>2"
                               "</Key></CVLValue></ResourceGS1HorizontalAngleIndicator><ResourceResolution "
                               "cvl=\"GS1ResourceResolution\"><CVLValue><Key>A</Key></CVLValue></ResourceResolution>";
        const auto withResource = [&document](const QByteArray &extra, const QByteArray &hash) {
            const QByteArray resource = "<Resources><Resource><ResourceType cvl=\"ResourceType\"><CVLValue><Key>1105</Key>"
                                        "</CVLValue></ResourceType><ResourceUrl><![CDATA[https://cdn.example.org/p/a.jpg]]>"
                                        "</ResourceUrl><ResourceFilename>a.jpg</ResourceFilename><ResourceHash>"
                                        + hash + "</ResourceHash><ResourceMimeType>image/jpeg</ResourceMimeType>"
                                        "<IsMainPictureDAM>true</IsMainPictureDAM>" + extra + "</Resource></Resources>";
            return QByteArray(document).replace("<Packages>", QByteArray(resource + "<Packages>"));
        };
        QVERIFY(document.contains("<Packages>"));
        QVERIFY(writeFile(source + QStringLiteral("/artikel.xml"), withResource(gs1, "h1")));
        QCOMPARE(seedProfile(source, QStringLiteral("Partner"), {QStringLiteral("xml")}, QString(), QStringLiteral("xml")),
                 QString());
        const QStringList arguments{QStringLiteral("import"), QStringLiteral("Partner"), ImportDbProfile,
                                    QStringLiteral("-l"), dir.path() + QStringLiteral("/log")};
        const CmdRun first = m_home->run(arguments);
        QVERIFY2(first.finished && first.shellCode == 0, qPrintable(first.err));
        Orvelo_DB_Connection connection = open();
        const auto &d = OV_SqlDialect::dialect(m_fixture.expectedKind());
        const auto closeConnection = qScopeGuard([&connection] { connection.close(); });
        const QString gs1Name = QStringLiteral("04012345000016_A121_s01.jpg");
        const QString articleOfEan = QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ? AND %4 = ?")
                                         .arg(d.quote(QStringLiteral("Id")), d.quote(QStringLiteral("Article")),
                                              d.quote(QStringLiteral("EAN")), d.quote(QStringLiteral("AssortmentId")));
        const QVariant article =
            BackendFixture::scalar(connection.database(), articleOfEan, {kEanB, d.uuidValue(m_poolId)});
        QVERIFY(article.isValid());
        QCOMPARE(BackendFixture::exec(connection.database(),
                                      QStringLiteral("INSERT INTO %1 (%2, %3, %4, %5) VALUES (?, ?, ?, ?)")
                                          .arg(d.quote(QStringLiteral("Medien")), d.quote(QStringLiteral("ArticleId")),
                                               d.quote(QStringLiteral("Sequence")), d.quote(QStringLiteral("DOKUMENTART")),
                                               d.quote(QStringLiteral("QUELLE"))),
                                      {article, 2, QStringLiteral("GS1"), gs1Name}),
                 QString());
        const QString named = whereIs(QStringLiteral("GS1FileName"));
        const QString gs1Rows = whereIs(QStringLiteral("QUELLE"));
        QCOMPARE(count(QStringLiteral("Medien"), named, {gs1Name}), 1);
        const int history = count(QStringLiteral("Articlehistory"));
        if (refuseDeletes)
            QCOMPARE(BackendFixture::refuseWrites(connection.database(), QStringLiteral("Medien"), QStringLiteral("DELETE"), true),
                     QString());
        const auto allow = qScopeGuard([&connection, refuseDeletes] {
            if (refuseDeletes)
                BackendFixture::refuseWrites(connection.database(), QStringLiteral("Medien"), QStringLiteral("DELETE"), false);
        });
        QVERIFY(writeFile(source + QStringLiteral("/artikel.xml"), withResource(QByteArray(), "h2")));
        const CmdRun second = m_home->run(arguments);
        QVERIFY2(second.finished, qPrintable(second.err));
        QVERIFY2(second.shellCode == shellCode, qPrintable(second.err));
        QCOMPARE(count(QStringLiteral("Medien"), named, {gs1Name}), refuseDeletes ? 1 : 0);
        QCOMPARE(count(QStringLiteral("Medien"), gs1Rows, {gs1Name}), refuseDeletes ? 1 : 0);
        QCOMPARE(count(QStringLiteral("Articlehistory")) == history, refuseDeletes);
    }

    // A leader and a follower document of one EAN (the follower read
    // first): the program writes the leader's article and ends with 0. A
    // leader of the follower's product number is refused as a duplicate
    // before it counts as leader: the follower's article of that number is
    // written, and the refusal ends the run with 2.
    void partnerLeader_data()
    {
        QTest::addColumn<QString>("followerNumber");
        QTest::addColumn<int>("shellCode");
        QTest::newRow("follower of another number") << QStringLiteral("HS-2") << 0;
        QTest::newRow("follower of the leader's number") << QStringLiteral("HS-1") << 2;
    }

    void partnerLeader()
    {
        QFETCH(QString, followerNumber);
        QFETCH(int, shellCode);
        const QString data = QStringLiteral(IV_SOURCE_DIR "/tests/import_partnerdocument/data/");
        const QString config = m_home->path() + QStringLiteral("/config/ORVNetwork/Itemvault");
        QVERIFY(QDir().mkpath(config));
        QVERIFY(QFile::copy(data + QStringLiteral("iv.json"), config + QStringLiteral("/iv.json")));
        const auto removeMapping = qScopeGuard([config] { QFile::remove(config + QStringLiteral("/iv.json")); });
        QTemporaryDir dir;
        const QString source = dir.path() + QStringLiteral("/partner");
        QVERIFY(QDir().mkpath(source));
        QVERIFY(writeFile(source + QStringLiteral("/a-folger.xml"),
                          PartnerDocTest::smallDocument(kEanB, followerNumber, kEanC)));
        QVERIFY(writeFile(source + QStringLiteral("/b-leiter.xml"), PartnerDocTest::smallDocument(kEanB, QStringLiteral("HS-1"))));
        QCOMPARE(seedProfile(source, QStringLiteral("Partner"), {QStringLiteral("xml")}, QString(), QStringLiteral("xml")),
                 QString());
        const CmdRun run = m_home->run({QStringLiteral("import"), QStringLiteral("Partner"), ImportDbProfile,
                                        QStringLiteral("-l"), dir.path() + QStringLiteral("/log")});
        QVERIFY2(run.finished, qPrintable(run.err));
        QVERIFY2(run.shellCode == shellCode, qPrintable(run.err));
        Orvelo_DB_Connection connection = open();
        const auto closeConnection = qScopeGuard([&connection] { connection.close(); });
        const auto &d = OV_SqlDialect::dialect(m_fixture.expectedKind());
        const QString numberOfEan = QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ? AND %4 = ?")
                                        .arg(d.quote(QStringLiteral("ARTIKELNUMMERHST")), d.quote(QStringLiteral("Article")),
                                             d.quote(QStringLiteral("EAN")), d.quote(QStringLiteral("AssortmentId")));
        QCOMPARE(count(QStringLiteral("Article"), whereIs(QStringLiteral("AssortmentId")), {m_poolId}), 1);
        QCOMPARE(BackendFixture::scalar(connection.database(), numberOfEan, {kEanB, d.uuidValue(m_poolId)}).toString(),
                 QStringLiteral("HS-1"));
    }

    // The value checks decide the exit code: a row without EAN and a sales
    // price without UNTERGRENZE are reported and end the run with 2; a text
    // of 35 characters ending in an emoji is imported and the run ends
    // with 0.
    void valueChecksDecideTheExitCode_data()
    {
        QTest::addColumn<QString>("mapping");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<int>("shellCode");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("imported");
        const auto csv = [](const QString &rows) {
            return (QStringLiteral("GTIN;Bezeichnung;Artikelnummer;Preis\n") + rows).toUtf8();
        };
        QTest::newRow("emoji as the 35th character")
            << "csvComplete" << "pruefung.csv" << csv(kEanA + ";" + QString(34, QLatin1Char('x')) + "😀;A-1;1.5\n")
            << 0 << QString() << 1;
        QTest::newRow("empty EAN") << "csvComplete" << "pruefung.csv" << csv(";leer;X;1\n" + kEanA + ";gut;A-1;1.5\n")
                                   << 2 << "empty in csv !" << 1;
        QTest::newRow("sales price without UNTERGRENZE")
            << "csv" << "pruefung.csv" << csv(kEanA + ";mit Preis;A-1;47.88\n") << 2
            << kEanA + ": fields not set : VK_PREIS:UNTERGRENZE" << 0;
        // A stray separator in an unquoted text refuses its row; a short row
        // is imported with a warning that does not change the exit code.
        QTest::newRow("stray separator")
            << "csvComplete" << "pruefung.csv"
            << csv(kEanA + ";Schraube; verzinkt;A-1;1.5\n" + kEanB + ";Mutter;B-1;0.1\n") << 2
            << "pruefung.csv: pruefung.csv, line 2, column 5: the row has 5 fields, the header 4" << 1;
        QTest::newRow("short row")
            << "csvComplete" << "pruefung.csv" << csv(kEanA + ";Schraube\n") << 0
            << "warning : pruefung.csv: Warning: pruefung.csv, line 2: the row has 2 of 4 fields; missing: "
               "Artikelnummer, Preis (pruefung.csv, line 2, column 3)"
            << 1;
        XmlImportFiles::Article article{kEanA, QStringLiteral("Preis ohne Untergrenze")};
        article.more = QStringLiteral("<VK_PREIS><LAND>DE</LAND><GUELTIGKEITSBEGINN>01012026</GUELTIGKEITSBEGINN>"
                                      "<UMSATZSTEUER>19.00</UMSATZSTEUER><WAEHRUNG>EUR</WAEHRUNG>"
                                      "<PREIS>47.88</PREIS></VK_PREIS>\n");
        // The exchange format lets a sales price leave UNTERGRENZE out: it
        // starts at 1 and the article is imported.
        QTest::newRow("exchange file: sales price without UNTERGRENZE")
            << "xml" << "pruefung.xml" << XmlImportFiles::exchangeFile({}, {article}) << 0 << QString() << 1;
    }
    void valueChecksDecideTheExitCode()
    {
        QFETCH(QString, mapping);
        QFETCH(QString, file);
        QFETCH(QByteArray, content);
        QFETCH(int, shellCode);
        QFETCH(QString, message);
        QFETCH(int, imported);
        QTemporaryDir dir;
        const QString source = dir.path() + QStringLiteral("/quelle");
        QVERIFY(QDir().mkpath(source));
        QVERIFY(writeFile(source + QLatin1Char('/') + file, content));
        Orvelo_DB_Connection connection = open();
        ImportProfileSeed::Options options;
        options.assortmentId = m_targetId;
        options.importPath = source;
        options.onlyMapping = mapping;
        ImportProfileSeed::Seeded seeded;
        const QString fixture =
            QFileInfo(ImportProfileSeed::fixturePath()).dir().filePath(QStringLiteral("checks-profile.json"));
        QCOMPARE(ImportProfileSeed::seed(connection, options, &seeded, fixture), QString());
        connection.close();
        const CmdRun run = m_home->run({QStringLiteral("import"), QStringLiteral("Prüfungen"), ImportDbProfile,
                                        QStringLiteral("-l"), dir.path() + QStringLiteral("/log")});
        QVERIFY2(run.finished, qPrintable(run.err));
        QVERIFY2(run.shellCode == shellCode, qPrintable(run.err));
        if (!message.isEmpty())
            QVERIFY2(run.err.contains(message), qPrintable(run.err));
        QCOMPARE(count(QStringLiteral("Article"), whereIs(QStringLiteral("AssortmentId")), {m_poolId}), imported);
    }

    // A damaged .xls source (two bytes of its directory changed): the run
    // names the file in its error, imports the other sources and ends
    // with 2.
    void damagedWorkbookEndsWithTwo()
    {
        QTemporaryDir dir;
        const QString source = dir.path() + QStringLiteral("/quelle");
        QVERIFY(QDir().mkpath(source));
        QFile clean(QStringLiteral(IV_SOURCE_DIR "/tests/import_reader/data/supplier.xls"));
        QVERIFY(clean.open(QIODevice::ReadOnly));
        QByteArray damaged = clean.readAll();
        // The name length of the workbook's directory entry (entry 1).
        const qsizetype entry = (qsizetype(qFromLittleEndian<quint32>(damaged.constData() + 0x30)) + 1) * 512 + 128;
        qToLittleEndian<quint16>(0xFFFF, damaged.data() + entry + 0x40);
        const QString workbook = source + QStringLiteral("/kaputt.xls");
        QVERIFY(writeFile(workbook, damaged));
        QVERIFY(writeFile(source + QStringLiteral("/lieferung.csv"),
                          QStringLiteral("GTIN;Name;Nr\n%1;Kühn;1\n").arg(kEanA).toUtf8()));
        QCOMPARE(seedProfile(source, QStringLiteral("Kaputt")), QString());
        const CmdRun run = m_home->run({QStringLiteral("import"), QStringLiteral("Kaputt"), ImportDbProfile,
                                        QStringLiteral("-l"), dir.path() + QStringLiteral("/log")});
        QVERIFY2(run.finished, qPrintable(run.err));
        QCOMPARE(run.shellCode, 2);
        QVERIFY2(run.err.contains(QStringLiteral("cannot read the workbook %1 (damaged file: ").arg(workbook)),
                 qPrintable(run.err));
        QCOMPARE(count(QStringLiteral("Article"), whereIs(QStringLiteral("AssortmentId")), {m_poolId}), 1);
    }

    // Clean files end with 0 and the source folder of the command line
    // replaces the profile's.
    void cleanImportEndsWithZero()
    {
        QTemporaryDir dir;
        const QString source = dir.path() + QStringLiteral("/andere Quelle");
        QVERIFY(QDir().mkpath(source));
        QVERIFY(writeFile(source + QStringLiteral("/x.csv"),
                          QStringLiteral("GTIN;Name;Nr\n%1;Kühn 😀;1\n%2;刀;2\n").arg(kEanA, kEanE).toUtf8()));
        QCOMPARE(seedProfile(dir.path() + QStringLiteral("/leer"), QStringLiteral("Sauber")), QString());
        const CmdRun run = m_home->run({QStringLiteral("import"), QStringLiteral("Sauber"), ImportDbProfile,
                                        QStringLiteral("-s"), source, QStringLiteral("-l"),
                                        dir.path() + QStringLiteral("/log")});
        QCOMPARE(run.shellCode, 0);
        QVERIFY2(run.err.contains(QStringLiteral("Duplicates Report: 0")), qPrintable(run.err));
        QCOMPARE(count(QStringLiteral("Article"), whereIs(QStringLiteral("AssortmentId")), {m_poolId}), 2);
        if (BackendFixture::backend() != BackendFixture::Sqlite)
            QVERIFY(!run.err.contains(qEnvironmentVariable("IV_MARIADB_PASSWORD")));
    }

    // A profile with the data-status option: after the import the pool's
    // articles have their data state, among them one that was there before
    // with its German media texts. A step that cannot save the states is an
    // error of the run, and no state is saved.
    void dataStatusStepUpdatesStates_data()
    {
        QTest::addColumn<bool>("saveFails");
        QTest::newRow("states calculated") << false;
        QTest::newRow("the states cannot be saved") << true;
    }

    void dataStatusStepUpdatesStates()
    {
        QFETCH(bool, saveFails);
        Orvelo_DB_Connection connection = open();
        const auto &d = OV_SqlDialect::dialect(connection.dialectKind());
        QString error;
        const QList<int> languages = ArticleGenerator::textLanguages(connection, &error);
        QVERIFY2(!languages.isEmpty(), qPrintable(error));
        const auto dropTexts = [&] {
            return BackendFixture::exec(connection.database(), QStringLiteral("DELETE FROM ") + d.quote(QStringLiteral("Texts")));
        };
        QCOMPARE(dropTexts(), QString());
        auto cleanUp = qScopeGuard([&] { dropTexts(); });
        const QUuid described = QUuid::createUuid();
        QCOMPARE(insertRows(connection, QStringLiteral("Article"),
                            {QStringLiteral("Id"), QStringLiteral("EAN"), QStringLiteral("AssortmentId"), QStringLiteral("Deleted")},
                            {{described, kEanC, m_poolId, 0}}),
                 QString());
        QList<QVariantList> texts;
        for (int type : {386, 390, 388, 389})
            texts.append({described, languages.first(), 20, type, QStringLiteral("Öl – 油 %1").arg(type)});
        QCOMPARE(insertRows(connection, QStringLiteral("Texts"),
                            {QStringLiteral("ArticleId"), QStringLiteral("LanguageId"), QStringLiteral("TextGroupId"),
                             QStringLiteral("TextTypeId"), QStringLiteral("Text")},
                            texts),
                 QString());
        // A trigger refuses every change of a stored state (the program's
        // start repairs a changed schema, not this).
        const QString refuse =
            connection.dialectKind() == OV_SqlDialect::Sqlite
                ? QStringLiteral("CREATE TRIGGER iv_refuse_state BEFORE UPDATE OF PFLEGESTATUS ON %1 "
                                 "BEGIN SELECT RAISE(ABORT, 'refused by test'); END")
                : QStringLiteral("CREATE TRIGGER iv_refuse_state BEFORE UPDATE ON %1 FOR EACH ROW BEGIN "
                                 "IF NOT (NEW.PFLEGESTATUS <=> OLD.PFLEGESTATUS) THEN "
                                 "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'refused by test'; END IF; END");
        if (saveFails)
            QCOMPARE(BackendFixture::exec(connection.database(), refuse.arg(d.quote(QStringLiteral("Article")))), QString());
        auto restore = qScopeGuard([&] {
            if (saveFails)
                BackendFixture::exec(connection.database(), QStringLiteral("DROP TRIGGER iv_refuse_state"));
        });

        QTemporaryDir dir;
        const QString source = dir.path() + QStringLiteral("/quelle");
        QVERIFY(QDir().mkpath(source));
        QVERIFY(writeFile(source + QStringLiteral("/x.csv"),
                          QStringLiteral("GTIN;Name;Nr\n%1;Kühn 😀;1\n%2;刀;2\n").arg(kEanA, kEanE).toUtf8()));
        ImportProfileSeed::Options options;
        options.assortmentId = m_targetId;
        options.importPath = dir.path() + QStringLiteral("/leer");
        options.profileName = QStringLiteral("Status");
        options.dataStatusCheck = true;
        ImportProfileSeed::Seeded seeded;
        QCOMPARE(ImportProfileSeed::seed(connection, options, &seeded), QString());
        const CmdRun run = m_home->run({QStringLiteral("import"), QStringLiteral("Status"), ImportDbProfile,
                                        QStringLiteral("-s"), source, QStringLiteral("-l"), dir.path() + QStringLiteral("/log")});
        QVERIFY2(run.finished, qPrintable(run.err));
        const QString states = QStringLiteral("SELECT PFLEGESTATUS FROM %1 WHERE AssortmentId = ? AND EAN = ?")
                                   .arg(d.quote(QStringLiteral("Article")));
        const auto stateOf = [&](const QString &ean) {
            return BackendFixture::scalar(connection.database(), states, {d.uuidValue(m_poolId), ean});
        };
        QCOMPARE(count(QStringLiteral("Article"), whereIs(QStringLiteral("AssortmentId")), {m_poolId}), 3);
        if (saveFails) {
            for (const QString &ean : {kEanA, kEanE, kEanC})
                QVERIFY2(stateOf(ean).isNull(), qPrintable(ean));
            QVERIFY2(run.shellCode != 0, qPrintable(run.err));
            QVERIFY2(run.err.contains(QStringLiteral("refused by test")), qPrintable(run.err));
        } else {
            QCOMPARE(run.shellCode, 0);
            QCOMPARE(stateOf(kEanC).toInt(), 4);
            for (const QString &ean : {kEanA, kEanE}) {
                QVERIFY(!stateOf(ean).isNull());
                QCOMPARE(stateOf(ean).toInt(), 0);
            }
        }
        connection.close();
    }

    // SIGTERM (or SIGINT) while an import runs: the job stops and rolls
    // back, the program says "cancelled: import" and ends with 2; no
    // article and no import log file stay; the next run imports all. Two
    // signals end the program at once, with nothing stored either.
    void signalCancelsImport_data()
    {
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<QList<int>>("sent");
        QTest::newRow("main thread, SIGTERM") << QStringList() << QList<int>{SIGTERM};
        QTest::newRow("threaded, SIGTERM") << QStringList{QStringLiteral("-t")} << QList<int>{SIGTERM};
        QTest::newRow("main thread, SIGINT") << QStringList() << QList<int>{SIGINT};
        QTest::newRow("threaded, SIGINT then SIGTERM") << QStringList{QStringLiteral("-t")} << QList<int>{SIGINT, SIGTERM};
    }

    void signalCancelsImport()
    {
        QFETCH(QStringList, options);
        QFETCH(QList<int>, sent);
        QTemporaryDir dir;
        const QString source = dir.path() + QStringLiteral("/quelle");
        const QString log = dir.path() + QStringLiteral("/log");
        QVERIFY(QDir().mkpath(source));
        // The signal goes when the program says the import runs (its
        // "entries" line); the file only has to keep the import running for
        // a moment after that: about a second on each back end, where a
        // server takes ten times as long an article as SQLite.
        const int n = BackendFixture::backend() == BackendFixture::Sqlite ? 4000 : 400;
        QVERIFY(writeFile(source + QStringLiteral("/gross.csv"), manyArticles(n)));
        QCOMPARE(seedProfile(dir.path() + QStringLiteral("/leer"), QStringLiteral("Groß")), QString());
        const QStringList arguments = QStringList{QStringLiteral("import"), QStringLiteral("Groß"), ImportDbProfile,
                                                  QStringLiteral("-s"), source, QStringLiteral("-l"), log}
                                      + options;

        QProcess child;
        child.setProcessEnvironment(m_home->environment());
        child.setWorkingDirectory(m_home->path());
        child.start(QStringLiteral(IV_CMD_PROGRAM), arguments);
        QVERIFY(child.waitForStarted());
        // The first progress line: the entries are read, the import runs.
        QByteArray err;
        QElapsedTimer waited;
        waited.start();
        while (!err.contains("  entries\n") && child.state() == QProcess::Running && waited.elapsed() < IvTest::scaledTimeout(IvTest::programWaitMs)) {
            child.waitForReadyRead(100);
            err += child.readAllStandardError();
        }
        QVERIFY2(err.contains("  entries\n"), err.constData());
        for (int number : sent)
            QCOMPARE(::kill(pid_t(child.processId()), number), 0);
        QVERIFY(child.waitForFinished(IvTest::scaledTimeout(IvTest::programWaitMs)));
        err += child.readAllStandardError();
        if (sent.size() == 1) {
            QCOMPARE(child.exitStatus(), QProcess::NormalExit);
            QCOMPARE(child.exitCode(), 2);
            const QList<QByteArray> lines = err.split('\n');
            QCOMPARE(std::count_if(lines.cbegin(), lines.cend(), [](const QByteArray &line) { return line.contains("cancelled"); }), 1);
            QVERIFY2(err.contains("cancelled: import"), err.constData());
        } else {
            // The second signal's default action.
            QCOMPARE(child.exitStatus(), QProcess::CrashExit);
        }
        QCOMPARE(count(QStringLiteral("Article")), 0);
        QCOMPARE(count(QStringLiteral("Articlehistory")), 0);
        QCOMPARE(count(QStringLiteral("ImportLog"), whereIs(QStringLiteral("Completed")), {true}), 0);
        // The log files with content: none after a cancel. A killed program
        // may leave the empty name it had claimed for its log (the next run's
        // log then takes the name numbered "-2").
        const QStringList logNames{QStringLiteral("*_Import*.log")};
        const auto writtenLogs = [&log, &logNames] {
            int n = 0;
            for (const QFileInfo &file : QDir(log).entryInfoList(logNames, QDir::Files))
                n += file.size() > 0 ? 1 : 0;
            return n;
        };
        if (sent.size() == 1)
            QCOMPARE(QDir(log).entryList(logNames, QDir::Files), QStringList());
        QCOMPARE(writtenLogs(), 0);

        // The next run imports the whole file.
        const CmdRun again = m_home->run(arguments);
        QVERIFY2(again.finished, qPrintable(again.err.right(2000)));
        QVERIFY2(again.shellCode == 0, qPrintable(again.err.right(2000)));
        QCOMPARE(count(QStringLiteral("Article"), whereIs(QStringLiteral("AssortmentId")), {m_poolId}), n);
        QCOMPARE(count(QStringLiteral("ImportLog"), whereIs(QStringLiteral("Completed")), {true}), 1);
        QCOMPARE(writtenLogs(), 1);
    }

    // A write lock another program holds from before the run: the run waits
    // for it as long as the setting "Database/LockWaitSeconds" says. Released
    // in time, the import goes on and stores every article once; held past
    // that time, the run ends as a failed job (2) with one line naming the
    // cause, nothing of its block stays, and the next run imports all.
    void waitsForAnotherWriter_data()
    {
        QTest::addColumn<int>("waitSeconds");
        QTest::addColumn<bool>("released");
        QTest::newRow("released while waiting") << 60 << true;
        QTest::newRow("held past the wait") << 2 << false;
    }

    void waitsForAnotherWriter()
    {
        QFETCH(int, waitSeconds);
        QFETCH(bool, released);
        QTemporaryDir dir;
        const QString source = dir.path() + QStringLiteral("/quelle");
        QVERIFY(QDir().mkpath(source));
        const int n = 200;
        QVERIFY(writeFile(source + QStringLiteral("/warten.csv"), manyArticles(n)));
        QCOMPARE(seedProfile(dir.path() + QStringLiteral("/leer"), QStringLiteral("Warten")), QString());
        {
            QSettings settings(QStringLiteral("ORVNetwork"), QStringLiteral("Itemvault"));
            settings.setValue(QStringLiteral("Database/LockWaitSeconds"), waitSeconds);
        }
        const auto forgetWait = qScopeGuard([] {
            QSettings(QStringLiteral("ORVNetwork"), QStringLiteral("Itemvault")).remove(QStringLiteral("Database"));
        });
        const QStringList arguments{QStringLiteral("import"), QStringLiteral("Warten"), ImportDbProfile,
                                    QStringLiteral("-s"), source, QStringLiteral("-l"), dir.path() + QStringLiteral("/log")};

        // The other writer: on SQLite the database's write lock, on a server
        // a locking read of the empty article table, which holds back every
        // insert into it.
        Orvelo_DB_Connection holder = open();
        QSqlDatabase held = holder.database();
        const bool sqlite = BackendFixture::backend() == BackendFixture::Sqlite;
        if (sqlite) {
            QCOMPARE(BackendFixture::exec(held, QStringLiteral("BEGIN IMMEDIATE")), QString());
        } else {
            QVERIFY(held.transaction());
            QCOMPARE(BackendFixture::exec(held, QStringLiteral("SELECT COUNT(*) FROM ")
                                                    + m_fixture.dialect().quote(QStringLiteral("Article"))
                                                    + QStringLiteral(" FOR UPDATE")),
                     QString());
        }
        const auto release = [&held, sqlite] {
            if (sqlite)
                BackendFixture::exec(held, QStringLiteral("ROLLBACK"));
            else
                held.rollback();
        };

        QProcess child;
        child.setProcessEnvironment(m_home->environment());
        child.setWorkingDirectory(m_home->path());
        child.start(QStringLiteral(IV_CMD_PROGRAM), arguments);
        QVERIFY(child.waitForStarted());
        QByteArray err;
        QElapsedTimer waited;
        waited.start();
        while (!err.contains("  entries\n") && child.state() == QProcess::Running && waited.elapsed() < 60000) {
            child.waitForReadyRead(100);
            err += child.readAllStandardError();
        }
        QVERIFY2(err.contains("  entries\n"), err.constData());
        if (released) {
            // Still waiting a while after its block began, then let through.
            QVERIFY2(!child.waitForFinished(1500), child.readAllStandardError().constData());
            release();
        }
        QVERIFY(child.waitForFinished(120000));
        release();
        holder.close();
        err += child.readAllStandardError();
        QCOMPARE(child.exitStatus(), QProcess::NormalExit);
        const QList<QByteArray> lines = err.split('\n');
        const auto heldLines = std::count_if(lines.cbegin(), lines.cend(), [](const QByteArray &line) {
            return line.contains("Another program is writing to the database");
        });
        if (released) {
            QVERIFY2(child.exitCode() == 0, err.constData());
            QCOMPARE(heldLines, 0);
        } else {
            QVERIFY2(child.exitCode() == 2, err.constData());
            QCOMPARE(heldLines, 1);
            const QByteArray cause = sqlite ? "(database is locked after waiting 2 s)" : "(lock wait timeout exceeded after waiting 2 s)";
            QVERIFY2(err.contains(cause), err.constData());
            // No statement text, no driver detail lines.
            QVERIFY2(!err.contains("INSERT INTO") && !err.contains("error data"), err.constData());
            QCOMPARE(count(QStringLiteral("Article")), 0);
            const CmdRun again = m_home->run(arguments);
            QVERIFY2(again.shellCode == 0, qPrintable(again.err.right(2000)));
        }
        // Every article once.
        QCOMPARE(count(QStringLiteral("Article"), whereIs(QStringLiteral("AssortmentId")), {m_poolId}), n);
        QCOMPARE(count(QStringLiteral("Article"), whereIs(QStringLiteral("AssortmentId")), {m_targetId}), n);
    }

    // Two imports into one database: the first holds its block's
    // transaction open for a few seconds before its commit; the second,
    // started meanwhile, waits for it (well within the setting), then
    // stores its own block. Both end with 0 and the rows of both stand.
    void secondWriterWaitsForTheFirst()
    {
        QTemporaryDir dir;
        const int n = 30;
        QStringList arguments[2];
        for (int run = 0; run < 2; ++run) {
            const QString name = run == 0 ? QStringLiteral("Erster") : QStringLiteral("Zweiter");
            const QString source = dir.path() + QLatin1Char('/') + name;
            QVERIFY(QDir().mkpath(source));
            QVERIFY(writeFile(source + QStringLiteral("/teil.csv"), manyArticles(n, run * n)));
            QCOMPARE(seedProfile(dir.path() + QStringLiteral("/leer"), name), QString());
            arguments[run] = QStringList{QStringLiteral("import"), name, ImportDbProfile, QStringLiteral("-s"),
                                         source, QStringLiteral("-l"), dir.path() + QStringLiteral("/log") + name};
        }
        StoringPoint point;
        point.armStatement = QStringLiteral("Article (");
        point.action = QStringLiteral("pause");
        QProcess first;
        first.setProcessEnvironment(storingEnvironment(*m_home, point));
        first.setWorkingDirectory(m_home->path());
        first.start(QStringLiteral(IV_CMD_PROGRAM), arguments[0]);
        QVERIFY(first.waitForStarted());
        QByteArray firstErr;
        QElapsedTimer waited;
        waited.start();
        while (!firstErr.contains("shim: pause") && first.state() == QProcess::Running && waited.elapsed() < 50000) {
            first.waitForReadyRead(100);
            firstErr += first.readAllStandardError();
        }
        QVERIFY2(firstErr.contains("shim: pause"), firstErr.constData());
        const CmdRun second = m_home->run(arguments[1]);
        QVERIFY(first.waitForFinished(60000));
        firstErr += first.readAllStandardError();
        QCOMPARE(first.exitStatus(), QProcess::NormalExit);
        QVERIFY2(first.exitCode() == 0, firstErr.constData());
        QVERIFY2(second.finished && second.shellCode == 0, qPrintable(second.err.right(3000)));
        QCOMPARE(count(QStringLiteral("Article"), whereIs(QStringLiteral("AssortmentId")), {m_poolId}), 2 * n);
        QCOMPARE(count(QStringLiteral("Article"), whereIs(QStringLiteral("AssortmentId")), {m_targetId}), 2 * n);
        QCOMPARE(count(QStringLiteral("ImportLog"), whereIs(QStringLiteral("Completed")), {true}), 2);
    }

    // A database at rest takes no write at start-up: with another program's
    // SQLite write lock held, a run connects, checks and reaches its action
    // without waiting and without errors.
    void startNeedsNoWriteLock()
    {
        if (BackendFixture::backend() != BackendFixture::Sqlite)
            QSKIP("the database-wide write lock is SQLite's");
        {
            QSettings settings(QStringLiteral("ORVNetwork"), QStringLiteral("Itemvault"));
            settings.setValue(QStringLiteral("Database/LockWaitSeconds"), 2);
        }
        const auto forgetWait = qScopeGuard([] {
            QSettings(QStringLiteral("ORVNetwork"), QStringLiteral("Itemvault")).remove(QStringLiteral("Database"));
        });
        Orvelo_DB_Connection holder = open();
        QCOMPARE(BackendFixture::exec(holder.database(), QStringLiteral("BEGIN IMMEDIATE")), QString());
        const CmdRun run = m_home->run({QStringLiteral("noaction"), QStringLiteral("p"), ImportDbProfile});
        BackendFixture::exec(holder.database(), QStringLiteral("ROLLBACK"));
        holder.close();
        QCOMPARE(run.shellCode, 1);
        QVERIFY2(run.err.contains(QStringLiteral("Connected to DB.")), qPrintable(run.err));
        QVERIFY2(!run.err.contains(QStringLiteral("error")) && !run.err.contains(QStringLiteral("locked")),
                 qPrintable(run.err));
    }

    void unknownProfile()
    {
        QTemporaryDir dir;
        QCOMPARE(seedProfile(dir.path(), QStringLiteral("Vorhanden – Ä")), QString());
        const CmdRun run = m_home->run({QStringLiteral("import"), QStringLiteral("Fehlt"), ImportDbProfile});
        QCOMPARE(run.shellCode, 156);
        QVERIFY2(run.err.contains(QStringLiteral("profile Fehlt not found")), qPrintable(run.err));
        QVERIFY2(run.err.contains(QStringLiteral("Vorhanden – Ä")), qPrintable(run.err));
        QCOMPARE(count(QStringLiteral("ImportLog")), 0);
    }

    // A signal while the block (or the exchange-XML file) commits, or a
    // kill right after the commit: what the run says agrees with what it
    // stored. A SIGTERM during the COMMIT comes too late: the articles, the
    // import log row (completed) and the change log stand and the run ends
    // with 0, not as cancelled. A re-run finds the articles stored and adds
    // none.
    void signalDuringCommitReportsStored_data()
    {
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<bool>("exchangeXml");
        for (const bool xml : {false, true}) {
            const char *kind = xml ? "exchange XML" : "CSV";
            QTest::addRow("%s, main thread", kind) << QStringList() << xml;
            QTest::addRow("%s, threaded", kind) << QStringList{QStringLiteral("-t")} << xml;
        }
    }

    void signalDuringCommitReportsStored()
    {
        QFETCH(QStringList, options);
        QFETCH(bool, exchangeXml);
        QTemporaryDir dir;
        const QString source = dir.path() + QStringLiteral("/quelle");
        const QString log = dir.path() + QStringLiteral("/log");
        QVERIFY(QDir().mkpath(source));
        int n = 30;
        if (exchangeXml) {
            n = int(XmlImportFiles::kArticles.size());
            QVERIFY(writeFile(source + QStringLiteral("/katalog.xml"),
                              XmlImportFiles::exchangeFile({}, XmlImportFiles::kArticles)));
            QCOMPARE(seedProfile(dir.path() + QStringLiteral("/leer"), QStringLiteral("Klein"), {}, QString(),
                                 QStringLiteral("xml")),
                     QString());
        } else {
            QVERIFY(writeFile(source + QStringLiteral("/klein.csv"), manyArticles(n)));
            QCOMPARE(seedProfile(dir.path() + QStringLiteral("/leer"), QStringLiteral("Klein")), QString());
        }
        const QStringList arguments = QStringList{QStringLiteral("import"), QStringLiteral("Klein"), ImportDbProfile,
                                                  QStringLiteral("-s"), source, QStringLiteral("-l"), log}
                                      + options;
        StoringPoint point;
        point.armStatement = QStringLiteral("Article (");
        const StoringRun run = runAtStoringPoint(*m_home, arguments, point);
        QVERIFY2(run.finished && !run.killed, qPrintable(run.err));
        QVERIFY2(run.err.contains(QStringLiteral("shim: SIGTERM")), qPrintable(run.err));
        QVERIFY2(!run.err.contains(QStringLiteral("cancelled")), qPrintable(run.err));
        QVERIFY2(run.exitCode == 0, qPrintable(run.err));
        QCOMPARE(count(QStringLiteral("Article"), whereIs(QStringLiteral("AssortmentId")), {m_poolId}), n);
        QCOMPARE(count(QStringLiteral("ImportLog"), whereIs(QStringLiteral("Completed")), {true}), 1);
        QCOMPARE(QDir(log).entryList({QStringLiteral("*_Import.log")}, QDir::Files).size(), 1);

        const CmdRun again = m_home->run(arguments);
        QVERIFY2(again.finished && again.shellCode == 0, qPrintable(again.err));
        QCOMPARE(count(QStringLiteral("Article"), whereIs(QStringLiteral("AssortmentId")), {m_poolId}), n);
        QCOMPARE(count(QStringLiteral("ImportLog"), whereIs(QStringLiteral("Completed")), {true}), 2);
    }

    // A block whose save fails (an article row the database refuses):
    // the run ends with 2, names the cause in a short line, and its import
    // log row says so, not completed, with the save's error counted.
    void failedSaveLoggedAsFailed()
    {
        QTemporaryDir dir;
        const QString source = dir.path() + QStringLiteral("/quelle");
        QVERIFY(QDir().mkpath(source));
        QVERIFY(writeFile(source + QStringLiteral("/klein.csv"), manyArticles(5)));
        QCOMPARE(seedProfile(dir.path() + QStringLiteral("/leer"), QStringLiteral("Klein")), QString());
        const QString trigger = BackendFixture::backend() == BackendFixture::Sqlite
            ? QStringLiteral("CREATE TRIGGER iv_fail_article BEFORE INSERT ON Article "
                             "BEGIN SELECT RAISE(ABORT, 'injected failure'); END")
            : QStringLiteral("CREATE TRIGGER iv_fail_article BEFORE INSERT ON Article "
                             "FOR EACH ROW SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'injected failure'");
        Orvelo_DB_Connection connection = open();
        QCOMPARE(BackendFixture::exec(connection.database(), trigger), QString());
        connection.close();
        const CmdRun run = m_home->run({QStringLiteral("import"), QStringLiteral("Klein"), ImportDbProfile,
                                        QStringLiteral("-s"), source, QStringLiteral("-l"),
                                        dir.path() + QStringLiteral("/log")});
        connection = open();
        QCOMPARE(BackendFixture::exec(connection.database(), QStringLiteral("DROP TRIGGER iv_fail_article")), QString());
        const auto &d = OV_SqlDialect::dialect(connection.dialectKind());
        const QVariant errors = BackendFixture::scalar(
            connection.database(), QStringLiteral("SELECT %1 FROM %2").arg(d.quote(QStringLiteral("ErrorCount")),
                                                                           d.quote(QStringLiteral("ImportLog"))));
        connection.close();
        QVERIFY2(run.finished && run.shellCode == 2, qPrintable(run.err));
        // The cause in a line of a message's length, without the statement.
        QVERIFY2(run.err.contains(QStringLiteral("injected failure")), qPrintable(run.err));
        QVERIFY2(!run.err.contains(QStringLiteral("OV_ImportXMLWorker")), qPrintable(run.err.left(2000)));
        for (const QString &line : run.err.split(QLatin1Char('\n')))
            QVERIFY2(line.size() < 1000, qPrintable(QString::number(line.size()) + QLatin1Char(' ') + line.left(400)));
        QCOMPARE(count(QStringLiteral("Article")), 0);
        QCOMPARE(count(QStringLiteral("ImportLog")), 1);
        QCOMPARE(count(QStringLiteral("ImportLog"), whereIs(QStringLiteral("Completed")), {true}), 0);
        QVERIFY2(errors.toInt() >= 1, qPrintable(errors.toString()));
        QCOMPARE(QDir(dir.path() + QStringLiteral("/log")).entryList({QStringLiteral("*_Import.log")}, QDir::Files),
                 QStringList());
    }

    // Rows of the table with the values of the columns, in one statement
    // each; error or empty.
    QString insertRows(Orvelo_DB_Connection &connection, const QString &table, const QStringList &columns,
                       const QList<QVariantList> &rows)
    {
        const auto &d = OV_SqlDialect::dialect(connection.dialectKind());
        QStringList quoted;
        for (const QString &c : columns)
            quoted << d.quote(c);
        const QString sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                .arg(d.quote(table), quoted.join(QLatin1Char(',')),
                                     QStringList(columns.size(), QStringLiteral("?")).join(QLatin1Char(',')));
        for (QVariantList values : rows) {
            for (QVariant &v : values)
                if (v.userType() == QMetaType::QUuid)
                    v = d.uuidValue(v.toUuid());
            const QString error = BackendFixture::exec(connection.database(), sql, values);
            if (!error.isEmpty())
                return table + QStringLiteral(": ") + error;
        }
        return QString();
    }

    // A profile row that imports a group-map file: the supplier
    // assortment's articles go to the leaves of its group system; its
    // warnings are written as the job's log lines and do not fail the run.
    void groupMapRowWritesEntriesAndLogsWarnings_data()
    {
        QTest::addColumn<QStringList>("extra");
        QTest::addColumn<QString>("profile");
        QTest::newRow("here") << QStringList() << QStringLiteral("Karte");
        QTest::newRow("threaded") << QStringList{QStringLiteral("-t")} << QStringLiteral("Karte-t");
    }
    void groupMapRowWritesEntriesAndLogsWarnings()
    {
        QFETCH(QStringList, extra);
        QFETCH(QString, profile);
        const QUuid system = QUuid::createUuid();
        const QUuid map = QUuid::createUuid();
        const QUuid leaf = QUuid::createUuid();
        Orvelo_DB_Connection connection = open();
        const auto &d = OV_SqlDialect::dialect(connection.dialectKind());
        for (const QString &table : {QStringLiteral("GroupMapEntry"), QStringLiteral("GroupMapEntryhistory"),
                                     QStringLiteral("AssortmentXGroupMap"), QStringLiteral("GroupMap"),
                                     QStringLiteral("GroupMaphistory"), QStringLiteral("GroupSystemEntry"),
                                     QStringLiteral("GroupSystemEntryhistory"), QStringLiteral("GroupSystem")})
            QCOMPARE(BackendFixture::exec(connection.database(), QStringLiteral("DELETE FROM ") + d.quote(table)),
                     QString());
        const QStringList articleColumns{QStringLiteral("Id"), QStringLiteral("EAN"), QStringLiteral("AssortmentId"),
                                         QStringLiteral("Deleted")};
        QCOMPARE(insertRows(connection, QStringLiteral("Article"), articleColumns,
                            {{QUuid::createUuid(), kEanA, m_poolId, 0}, {QUuid::createUuid(), kEanB, m_poolId, 0},
                             {QUuid::createUuid(), kEanA, m_targetId, 0}}),
                 QString());
        QCOMPARE(insertRows(connection, QStringLiteral("GroupSystem"), {QStringLiteral("Id"), QStringLiteral("Name")},
                            {{system, QStringLiteral("Regale")}}),
                 QString());
        QCOMPARE(insertRows(connection, QStringLiteral("GroupSystemEntry"),
                            {QStringLiteral("Id"), QStringLiteral("GroupSystemId"), QStringLiteral("GroupId"),
                             QStringLiteral("GroupType")},
                            {{leaf, system, QStringLiteral("L1"), QStringLiteral("leaf")},
                             {QUuid::createUuid(), system, QStringLiteral("N1"), QStringLiteral("node")}}),
                 QString());
        QCOMPARE(insertRows(connection, QStringLiteral("GroupMap"),
                            {QStringLiteral("Id"), QStringLiteral("GroupSystemId"), QStringLiteral("Name")},
                            {{map, system, m_targetId.toString(QUuid::WithoutBraces)}}),
                 QString());
        QCOMPARE(insertRows(connection, QStringLiteral("AssortmentXGroupMap"),
                            {QStringLiteral("AssortmentId"), QStringLiteral("GroupMapId")}, {{m_targetId, map}}),
                 QString());
        connection.close();

        QTemporaryDir dir;
        const QString source = dir.path() + QStringLiteral("/quelle");
        const QString log = dir.path() + QStringLiteral("/log");
        QVERIFY(QDir().mkpath(source));
        QVERIFY(writeFile(source + QStringLiteral("/zuordnung.csv"),
                          QStringLiteral("Group;EAN\nL1;%1\nN1;%1\nL1;%2\n").arg(kEanA, kEanB).toUtf8()));
        Orvelo_DB_Connection seeding = open();
        ImportProfileSeed::Options options;
        options.assortmentId = m_targetId;
        options.importPath = source;
        options.profileName = profile;
        options.onlyMapping = QStringLiteral("csv");
        options.groupMapOption = 0;
        ImportProfileSeed::Seeded seeded;
        QCOMPARE(ImportProfileSeed::seed(seeding, options, &seeded), QString());
        seeding.close();

        const CmdRun run =
            m_home->run(QStringList{QStringLiteral("import"), profile, ImportDbProfile, QStringLiteral("-l"), log} + extra);
        QVERIFY2(run.finished, qPrintable(run.err));
        QCOMPARE(count(QStringLiteral("GroupMapEntry"), whereIs(QStringLiteral("GroupMapId")), {map}), 1);
        QCOMPARE(count(QStringLiteral("GroupMapEntry"), whereIs(QStringLiteral("GroupSystemEntryId")), {leaf}), 1);
        // The job's log lines: B is only in the pool, N1 an inner node.
        static const QRegularExpression logLine(QStringLiteral("^\\d+: (.*)$"), QRegularExpression::MultilineOption);
        QStringList lines;
        for (auto it = logLine.globalMatch(run.err); it.hasNext();)
            lines << it.next().captured(1).trimmed();
        for (const QString &warning : {QStringLiteral("EAN %1 not in assortment").arg(kEanB), QStringLiteral("Group N1 is no leaf")})
            QVERIFY2(lines.contains(warning), qPrintable(run.err));
        // A job with warnings only runs clean.
        QCOMPARE(run.shellCode, 0);
    }

    // A kill right after the block's COMMIT: the articles stand, the run's
    // import log row has no end. The next start of the program marks the
    // run interrupted, with an end time and the reason; a re-run stores no
    // article twice and completes.
    void killedRunMarkedInterruptedAtNextStart()
    {
        QTemporaryDir dir;
        const QString log = dir.path() + QStringLiteral("/log");
        const int n = 30;
        QStringList arguments;
        QString problem;
        const StoringRun run = killSmallImport(dir, n, QStringLiteral("kill"), arguments, problem);
        QVERIFY2(problem.isEmpty(), qPrintable(problem));
        QVERIFY2(run.killed, qPrintable(run.err));
        QCOMPARE(count(QStringLiteral("Article"), whereIs(QStringLiteral("AssortmentId")), {m_poolId}), n);
        const QString open = QStringLiteral(" WHERE %1 IS NULL").arg(m_fixture.dialect().quote(QStringLiteral("EndDateTime")));
        QCOMPARE(count(QStringLiteral("ImportLog"), open), 1);

        const CmdRun start = m_home->run({QStringLiteral("noaction"), QStringLiteral("p"), ImportDbProfile});
        QVERIFY2(start.shellCode == 1 && start.err.contains(QStringLiteral("Connected to DB.")), qPrintable(start.err));
        QCOMPARE(count(QStringLiteral("ImportLog"), open), 0);
        QCOMPARE(count(QStringLiteral("ImportLog"), whereIs(QStringLiteral("EndReason")),
                       {QStringLiteral("interrupted: the process ended before the run finished")}),
                 1);
        QCOMPARE(count(QStringLiteral("ImportLog"), whereIs(QStringLiteral("Completed")), {true}), 0);

        const CmdRun again = m_home->run(arguments);
        QVERIFY2(again.finished && again.shellCode == 0, qPrintable(again.err));
        QCOMPARE(count(QStringLiteral("Article"), whereIs(QStringLiteral("AssortmentId")), {m_poolId}), n);
        QCOMPARE(count(QStringLiteral("ImportLog"), whereIs(QStringLiteral("Completed")), {true}), 1);
    }

    // The files of the log folder, hidden ones too.
    static QStringList logFiles(const QString &folder)
    {
        QStringList list = QDir(folder).entryList(QDir::Files | QDir::Hidden);
        list.sort();
        return list;
    }

    // A kill where the block's commit and its change log meet: before the
    // COMMIT and right after it. No empty log stands under a log name and
    // none under a pending name stays: after a kill before the commit the
    // next run removes the killed run's pending log (nothing of it was
    // stored); after a kill after the commit it puts that log in place,
    // complete, before it runs itself.
    void killAroundCommitSettlesChangeLog_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<bool>("stored");
        QTest::newRow("before the commit") << QStringLiteral("killbefore") << false;
        QTest::newRow("after the commit") << QStringLiteral("kill") << true;
    }

    void killAroundCommitSettlesChangeLog()
    {
        QFETCH(QString, action);
        QFETCH(bool, stored);
        QTemporaryDir dir;
        const QString log = dir.path() + QStringLiteral("/log");
        const int n = 30;
        QStringList arguments;
        QString problem;
        const StoringRun run = killSmallImport(dir, n, action, arguments, problem);
        QVERIFY2(problem.isEmpty(), qPrintable(problem));
        QVERIFY2(run.killed, qPrintable(run.err));
        QCOMPARE(count(QStringLiteral("Article"), whereIs(QStringLiteral("AssortmentId")), {m_poolId}), stored ? n : 0);
        for (const QString &name : logFiles(log)) {
            if (!name.startsWith(QLatin1Char('.')))
                QVERIFY2(QFileInfo(log + QLatin1Char('/') + name).size() > 0, qPrintable(name));
        }
        // The article log is written before the block is stored.
        const QStringList killedLogs = QDir(log).entryList({QStringLiteral("*_Import.log")}, QDir::Files);
        QCOMPARE(killedLogs, QStringList());

        const CmdRun again = m_home->run(arguments);
        QVERIFY2(again.finished && again.shellCode == 0, qPrintable(again.err));
        QCOMPARE(count(QStringLiteral("Article"), whereIs(QStringLiteral("AssortmentId")), {m_poolId}), n);
        const QStringList after = logFiles(log);
        for (const QString &name : after)
            QVERIFY2(!name.startsWith(QLatin1Char('.')), qPrintable(after.join(QLatin1Char(' '))));
        // The logs that name the first article: the stored block's (put in
        // place) and the re-run's, which stores it only when nothing did.
        const QString first = gtin13(QStringLiteral("40%1").arg(0, 10, 10, QLatin1Char('0')));
        int naming = 0;
        for (const QString &name : QDir(log).entryList({QStringLiteral("*_Import.log")}, QDir::Files)) {
            QFile file(log + QLatin1Char('/') + name);
            QVERIFY(file.open(QIODevice::ReadOnly));
            naming += file.readAll().contains(first.toUtf8()) ? 1 : 0;
        }
        QCOMPARE(naming, 1);
    }

    // A full disk under the log folder: the articles are stored, the run
    // ends with 2 and names the cause in one line under the job's own kind,
    // and with -t too it does not say "finished".
    void fullDiskLogNamesItsCause_data()
    {
        threadForms();
    }

    void fullDiskLogNamesItsCause()
    {
        QFETCH(QStringList, options);
        QTemporaryDir dir;
        const QString source = dir.path() + QStringLiteral("/quelle");
        const QString log = dir.path() + QStringLiteral("/log");
        QVERIFY(QDir().mkpath(source));
        QVERIFY(writeFile(source + QStringLiteral("/klein.csv"), manyArticles(5)));
        QCOMPARE(seedProfile(dir.path() + QStringLiteral("/leer"), QStringLiteral("Klein")), QString());
        StoringPoint point;
        point.fullDisk = log + QLatin1Char('/');
        const StoringRun run = runAtStoringPoint(*m_home,
                                                 QStringList{QStringLiteral("import"), QStringLiteral("Klein"),
                                                             ImportDbProfile, QStringLiteral("-s"), source,
                                                             QStringLiteral("-l"), log}
                                                     + options,
                                                 point);
        QVERIFY2(run.finished && !run.killed, qPrintable(run.err));
        QVERIFY2(run.exitCode == 2, qPrintable(run.err));
        QVERIFY2(run.err.contains(QStringLiteral("No space left on device")), qPrintable(run.err));
        QVERIFY2(!run.err.contains(QStringLiteral("Unknown error")), qPrintable(run.err));
        QVERIFY2(!run.err.contains(QStringLiteral("OV_ImportXMLWorker")), qPrintable(run.err));
        QVERIFY2(!run.err.contains(QStringLiteral("import profile finished")), qPrintable(run.err));
        for (const QString &line : run.err.split(QLatin1Char('\n')))
            QVERIFY2(line.size() < 1000, qPrintable(line.left(300)));
        QCOMPARE(count(QStringLiteral("Article"), whereIs(QStringLiteral("AssortmentId")), {m_poolId}), 5);
        for (const QString &name : logFiles(log))
            QVERIFY2(!name.startsWith(QLatin1Char('.')) && QFileInfo(log + QLatin1Char('/') + name).size() > 0,
                     qPrintable(name));
    }
};

IV_TEST_CLASS(TestCmdImport)
#include "tst_cmd_import.moc"
