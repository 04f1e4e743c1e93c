// An exported exchange file imported into an empty database gives the same
// articles: the pool by the publisher (what an export profile runs) and an
// assortment by the main window's export, with prices and their tiers,
// texts in several languages (region forms among them) and media.

#include "ExportFixture.h"
#include "ImportWorkerFixture.h"
#include "TestMain.h"

#include "db/dialect/OV_SqlDialect.h"
#include "db/tables/Orvelo_Assortment_Db_Object.h"
#include "export/OV_AssortmentPublisher.h"
#include "export/OV_ExportProfileWorker.h"
#include "import/OV_ImportXMLWorker.h"
#include "xml/Xsd_Info.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTest>

namespace {

// How a column is compared: numbers by value, dates by day, file paths by
// their last part (the format carries the file name of a medium).
enum class CellKind { Text, Number, Day, FileName };

struct RoundTripColumn
{
    const char *sql;
    CellKind kind = CellKind::Text;
};

struct RoundTripTable
{
    const char *name;
    // Joined to "Article a" by this column.
    const char *articleColumn;
    QList<RoundTripColumn> columns;
};

// The business columns of the articles and their sub-records; ids, time
// stamps and sequences are the database's own.
const QList<RoundTripTable> kRoundTripTables{
    {"Article", "Id",
     {{"a.TEXT1"}, {"a.ARTIKELNAME"}, {"a.ARTIKELNUMMERHST"}, {"a.MARKENNAME"}, {"a.STATUS"},
      {"a.UMVERPACKUNGEAN"}, {"a.UMVERPACKUNGANZAHL", CellKind::Number}}},
    // A sales price without a lower bound comes back with bound 1.
    {"Prices", "ArticleId",
     {{"t.PriceType", CellKind::Number}, {"t.LAND"}, {"t.GUELTIGKEITSBEGINN", CellKind::Day}, {"t.WAEHRUNG"},
      {"t.PREIS", CellKind::Number}, {"t.PREISBASIS", CellKind::Number}, {"COALESCE(t.UNTERGRENZE, 1)", CellKind::Number}}},
    {"PriceStaffel", "ArticleId",
     {{"t.KENNZEICHEN"}, {"t.UNTERGRENZE", CellKind::Number}, {"t.PROZENTUAL", CellKind::Number}}},
    {"Texts", "ArticleId", {{"t.LanguageId", CellKind::Number}, {"t.TextGroupId", CellKind::Number},
                            {"t.TextTypeId", CellKind::Number}, {"t.Text"}}},
    {"Medien", "ArticleId", {{"t.DOKUMENTART"}, {"t.DOKUMENTTYP"}, {"t.QUELLE", CellKind::FileName}}},
};

QString cellText(const QVariant &value, CellKind kind)
{
    if (value.isNull())
        return QStringLiteral("∅");
    switch (kind) {
    case CellKind::Number: return QString::number(value.toDouble());
    case CellKind::Day: {
        const QDateTime time = value.toDateTime();
        return (time.isValid() ? time.date() : value.toDate()).toString(Qt::ISODate);
    }
    case CellKind::FileName: return QFileInfo(value.toString()).fileName();
    case CellKind::Text: break;
    }
    return value.toString();
}

// Each row as "EAN|value|value..." for the articles of one assortment,
// sorted; an error text as the only row when the query fails.
QStringList tableRows(QSqlDatabase db, const RoundTripTable &table, const QVariant &assortment)
{
    QStringList columns{QStringLiteral("a.EAN")};
    for (const RoundTripColumn &c : table.columns)
        columns.append(QString::fromLatin1(c.sql));
    QString sql = QStringLiteral("SELECT ") + columns.join(QStringLiteral(", ")) + QStringLiteral(" FROM Article a");
    if (QLatin1String(table.name) != QLatin1String("Article"))
        sql += QStringLiteral(" JOIN %1 t ON t.%2 = a.Id").arg(QLatin1String(table.name), QLatin1String(table.articleColumn));
    sql += QStringLiteral(" WHERE a.AssortmentId = ?");
    QSqlQuery query(db);
    if (!query.prepare(sql))
        return {query.lastError().text()};
    query.addBindValue(assortment);
    if (!query.exec())
        return {query.lastError().text()};
    QStringList rows;
    while (query.next()) {
        QStringList cells{query.value(0).toString()};
        for (int i = 0; i < table.columns.size(); ++i)
            cells.append(cellText(query.value(i + 1), table.columns.at(i).kind));
        rows.append(cells.join(QLatin1Char('|')));
    }
    rows.sort();
    return rows;
}

QStringList onlyEans(const QStringList &rows, const QSet<QString> &eans)
{
    QStringList kept;
    for (const QString &row : rows) {
        if (eans.contains(row.section(QLatin1Char('|'), 0, 0)))
            kept.append(row);
    }
    return kept;
}

} // namespace

class TestExportRoundTrip : public QObject
{
    Q_OBJECT

    ExportDb m_source;
    ImportWorkerDb m_target;
    QString m_problem;
    QUuid m_targetClient;
    QUuid m_targetPool;

    int languageId(const QString &iso)
    {
        return m_source.scalar(QStringLiteral("SELECT Id FROM LanguageList WHERE ISO = ?"), {iso}).toInt();
    }

    QString addRow(const QString &table, const QVariantHash &values) { return m_source.insertRow(table, values); }

    // A price tier, a second sales price with a lower bound, and texts in
    // region languages for the first article of the pool.
    QString enrich()
    {
        const ArticleGenerator::Article &first = m_source.data.pool.first();
        QString error = addRow(QStringLiteral("PriceStaffel"),
                               {{QStringLiteral("ArticleId"), first.id}, {QStringLiteral("PriceSeq"), 1},
                                {QStringLiteral("PriceType"), 1}, {QStringLiteral("Seq"), 1},
                                {QStringLiteral("KENNZEICHEN"), QStringLiteral("R")},
                                {QStringLiteral("UNTERGRENZE"), 10.0}, {QStringLiteral("PROZENTUAL"), 5.5}});
        if (error.isEmpty())
            error = addRow(QStringLiteral("Prices"),
                           {{QStringLiteral("ArticleId"), first.id}, {QStringLiteral("Sequence"), 2},
                            {QStringLiteral("PriceType"), 1}, {QStringLiteral("LAND"), QStringLiteral("AT")},
                            {QStringLiteral("GUELTIGKEITSBEGINN"), QDate(2025, 2, 28)},
                            {QStringLiteral("WAEHRUNG"), QStringLiteral("EUR")}, {QStringLiteral("PREIS"), 1234.5678},
                            {QStringLiteral("PREISBASIS"), 1}, {QStringLiteral("UNTERGRENZE"), 12.0}});
        const QList<std::pair<QString, QString>> texts{{QStringLiteral("en-GB"), QStringLiteral("Spanner ✓ colour")},
                                                       {QStringLiteral("de-AT"), QStringLiteral("Schraubenschlüssel Jänner")},
                                                       {QStringLiteral("fr"), QStringLiteral("Clé « plate » 🔧")}};
        for (const auto &[iso, text] : texts) {
            const int id = languageId(iso);
            if (error.isEmpty() && id <= 0)
                error = QStringLiteral("no language ") + iso;
            if (error.isEmpty())
                error = addRow(QStringLiteral("Texts"), {{QStringLiteral("ArticleId"), first.id},
                                                         {QStringLiteral("LanguageId"), id},
                                                         {QStringLiteral("TextGroupId"), 10},
                                                         {QStringLiteral("TextTypeId"), 377},
                                                         {QStringLiteral("Text"), text}});
        }
        // German texts within the length the format gives TEXT1 (the writer
        // shortens longer ones).
        for (const ArticleGenerator::Article &a : m_source.data.all()) {
            const QString text = QStringLiteral("Schlüssel Größe %1 🔩").arg(a.number);
            if (error.isEmpty())
                error = m_source.exec(QStringLiteral("UPDATE Texts SET Text = ? WHERE ArticleId = ? AND LanguageId = ?"),
                                      {text, a.id, 234});
            if (error.isEmpty())
                error = m_source.exec(QStringLiteral("UPDATE Article SET TEXT1 = ? WHERE Id = ?"), {text, a.id});
        }
        // Media with their document type (a key of theirs).
        if (error.isEmpty())
            error = m_source.exec(QStringLiteral("UPDATE Medien SET DOKUMENTTYP = ?"), {QStringLiteral("JPG")});
        // Package units of the format's list.
        if (error.isEmpty())
            error = m_source.exec(QStringLiteral("UPDATE Article SET UMVERPACKUNGEINHEIT = ? WHERE UMVERPACKUNGEINHEIT IS NOT NULL"),
                                  {QStringLiteral("PK")});
        // The assortment names itself for a new database.
        if (error.isEmpty())
            error = m_source.exec(QStringLiteral("UPDATE Assortments SET KurzName = ?, Land = ?, ExportIln = ? WHERE Id = ?"),
                                  {QStringLiteral("Baumarkt Süd"), QStringLiteral("DE"), QStringLiteral("4000001000012"),
                                   m_source.data.assortmentId});
        return error;
    }

    // Imports the file into the emptied target database; error or empty.
    QString importIntoTarget(const QString &file)
    {
        OV_ImportXMLWorker worker;
        worker.setDbConnection(m_target.connection);
        worker.setClientId(m_targetClient);
        worker.setPoolId(m_targetPool);
        worker.setLogFolder(m_source.dir->filePath(QStringLiteral("logs")));
        QSignalSpy errors(&worker, &OV_ImportWorker::jobError);
        QList<OV_ImportError> errorList;
        worker.importXMLFile(file, Xsd_Info::current(), QUuid::createUuid(), &errorList, true);
        if (!errors.isEmpty())
            return errors.first().at(1).value<OV_Error>().message();
        if (!errorList.isEmpty())
            return errorList.first().message();
        return worker.lastRunSucceeded() ? QString() : QStringLiteral("the import failed");
    }

    QSet<QString> targetEans()
    {
        QSet<QString> eans;
        QSqlQuery query(m_target.connection.database());
        query.prepare(QStringLiteral("SELECT EAN FROM Article WHERE AssortmentId = ?"));
        query.addBindValue(m_target.uuid(m_targetPool));
        query.exec();
        while (query.next())
            eans.insert(query.value(0).toString());
        return eans;
    }

    // The target pool holds what the source assortment holds for these
    // EANs; the rows that differ, by table.
    void compareWithSource(const QUuid &sourceAssortment, const QSet<QString> &eans)
    {
        QStringList diffs;
        for (const RoundTripTable &table : kRoundTripTables) {
            const QStringList source =
                onlyEans(tableRows(m_source.connection.database(), table, m_source.sqlValue(sourceAssortment)), eans);
            const QStringList target = tableRows(m_target.connection.database(), table, m_target.uuid(m_targetPool));
            for (const QString &row : source) {
                if (!target.contains(row))
                    diffs << QString::fromLatin1(table.name) + QStringLiteral(" lost: ") + row;
            }
            for (const QString &row : target) {
                if (!source.contains(row))
                    diffs << QString::fromLatin1(table.name) + QStringLiteral(" came: ") + row;
            }
            if (source.size() != target.size())
                diffs << QStringLiteral("%1: %2 rows, %3 back").arg(QLatin1String(table.name)).arg(source.size()).arg(target.size());
        }
        QVERIFY2(diffs.isEmpty(), qPrintable(diffs.join(QLatin1Char('\n'))));
    }

private Q_SLOTS:
    void initTestCase()
    {
        m_problem = m_source.setUp(QStringLiteral("rtsrc"));
        if (m_problem.isEmpty())
            m_problem = m_target.setUp(QStringLiteral("rtdst"));
        IV_REQUIRE_NO_PROBLEM(m_problem);
    }

    void init()
    {
        IV_REQUIRE_NO_PROBLEM(m_problem);
        m_source.dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_source.freshFolders());
        QString error = m_source.seed(14);
        if (error.isEmpty())
            error = enrich();
        QVERIFY2(error.isEmpty(), qPrintable(error));
        // An empty database: its language list, client and pool only.
        m_target.exec(QStringLiteral("DELETE FROM PriceStaffel"));
        m_target.clear();
        QString seeded;
        ArticleGenerator::textLanguages(m_target.connection, &seeded);
        QVERIFY2(seeded.isEmpty(), qPrintable(seeded));
        m_targetClient = QUuid::createUuid();
        m_targetPool = QUuid::createUuid();
        QCOMPARE(m_target.addClient(m_targetClient), QString());
        Orvelo_Assortment pool;
        pool.setId(m_targetPool);
        pool.setGln(Orvelo_Assortment_Db_Object::poolAssortmentCode());
        pool.setClientId(m_targetClient);
        pool.setName(QStringLiteral("Pool"));
        Orvelo_Assortment_Db_Object table;
        table.setConnection(m_target.connection);
        QVERIFY2(table.insertAssortment(pool), qPrintable(table.lastError()));
    }

    void cleanupTestCase()
    {
        m_target.tearDown();
        m_source.tearDown();
    }

    // The publisher's file of the whole pool, deleted articles and packages
    // included, goes into the new database's pool.
    void poolByPublisher()
    {
        OV_PublishSettings job = m_source.poolPublishJob();
        OV_AssortmentPublisher publisher;
        const PublisherOutcome outcome(publisher);
        m_source.preparePublisher(publisher);
        QVERIFY2(publisher.run(job), qPrintable(outcome.text()));
        QVERIFY(QFile::exists(job.pendingFile));
        const QString problems = xmllintProblems(job.pendingFile);
        QVERIFY2(problems.isEmpty(), qPrintable(problems));
        const QString error = importIntoTarget(job.pendingFile);
        QFile::remove(job.pendingFile);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        QSet<QString> all;
        for (const ArticleGenerator::Article &a : m_source.data.pool)
            all.insert(a.ean);
        QCOMPARE(targetEans(), all);
        compareWithSource(m_source.data.poolAssortmentId, all);
    }

    // A control character in an article's name is written as U+FFFD; the
    // publication's result and log name the article and the field, and the
    // name comes back with U+FFFD in its place.
    void replacedCharactersAreNamed()
    {
        const ArticleGenerator::Article &named = m_source.data.pool.at(1);
        QCOMPARE(m_source.exec(QStringLiteral("UPDATE Article SET ARTIKELNAME = ? WHERE Id = ?"),
                               {QStringLiteral("Zange\u0001 rot\u0007"), named.id}),
                 QString());
        OV_PublishSettings job = m_source.poolPublishJob();
        OV_AssortmentPublisher publisher;
        const PublisherOutcome outcome(publisher);
        m_source.preparePublisher(publisher);
        QVERIFY2(publisher.run(job), qPrintable(outcome.text()));
        const QString place = QStringLiteral("EAN %1: ARTIKELNAME (2)").arg(named.ean);
        QCOMPARE(job.replacedCharacterPlaces, QStringList{place});
        bool logged = false;
        for (const QString &line : publisher.log())
            logged = logged || (line.contains(place) && line.contains(QStringLiteral("U+FFFD")));
        QVERIFY2(logged, qPrintable(publisher.log().join(QLatin1Char('\n'))));
        const QString error = importIntoTarget(job.pendingFile);
        QFile::remove(job.pendingFile);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        QCOMPARE(m_target.scalar(QStringLiteral("SELECT ARTIKELNAME FROM Article WHERE EAN = ? AND AssortmentId = ?"),
                                 {named.ean, m_target.uuid(m_targetPool)})
                     .toString(),
                 QStringLiteral("Zange\uFFFD rot\uFFFD"));
    }

    // A unit the schema's list of units lacks ("L", as the README's example
    // data has it) is named per article and field, and the publish fails
    // without a file instead of writing one the schema refuses.
    void valueOutsideSchemaFailsTheRun()
    {
        const ArticleGenerator::Article &first = m_source.data.pool.at(0);
        const ArticleGenerator::Article &second = m_source.data.pool.at(2);
        for (const ArticleGenerator::Article *a : {&first, &second})
            QCOMPARE(m_source.exec(QStringLiteral("UPDATE Article SET FUELLMENGENEINHEIT = ? WHERE Id = ?"),
                                   {QStringLiteral("L"), a->id}),
                     QString());
        OV_PublishSettings job = m_source.poolPublishJob();
        OV_AssortmentPublisher publisher;
        m_source.preparePublisher(publisher);
        QSignalSpy errors(&publisher, &OV_AssortmentPublisher::jobError);
        const bool published = publisher.run(job);
        QStringList messages;
        for (const QList<QVariant> &arguments : std::as_const(errors))
            messages.append(arguments.at(1).value<OV_Error>().message());
        const auto named = [&messages](const QString &ean) {
            return messages.contains(QStringLiteral("EAN %1: FUELLMENGENEINHEIT: \"L\" is not a value of MASSEINHEITType")
                                         .arg(ean));
        };
        QVERIFY2(!published, qPrintable(messages.join(QLatin1Char('\n'))));
        QVERIFY2(named(first.ean) && named(second.ean), qPrintable(messages.join(QLatin1Char('\n'))));
        QVERIFY(job.pendingFile.isEmpty());
        QCOMPARE(ExportDb::filesIn(m_source.exportFolder()), QStringList());
        bool logged = false;
        for (const QString &line : publisher.log())
            logged = logged || line.startsWith(QStringLiteral("! Couldn't publish assortment"));
        QVERIFY2(logged, qPrintable(publisher.log().join(QLatin1Char('\n'))));
    }

    // GRUNDPREISMENGE has no element in the schema: the articles holding it
    // are named in a warning of the publication and its log, and the
    // publication goes through.
    void unwritableValueIsNamed()
    {
        const ArticleGenerator::Article &first = m_source.data.pool.at(0);
        QCOMPARE(m_source.exec(QStringLiteral("UPDATE Article SET GRUNDPREISMENGE = ? WHERE Id = ?"), {100, first.id}),
                 QString());
        OV_PublishSettings job = m_source.poolPublishJob();
        OV_AssortmentPublisher publisher;
        const PublisherOutcome outcome(publisher);
        m_source.preparePublisher(publisher);
        QVERIFY2(publisher.run(job), qPrintable(outcome.text()));
        QFile::remove(job.pendingFile);
        const QString warning = QStringLiteral("GRUNDPREISMENGE of 1 article(s) was not written, the exchange schema has "
                                               "no element for it: EAN %1")
                                    .arg(first.ean);
        QVERIFY2(job.warnings.contains(warning), qPrintable(job.warnings.join(QLatin1Char('\n'))));
        QVERIFY2(publisher.log().contains(QStringLiteral("! ") + warning), qPrintable(publisher.log().join(QLatin1Char('\n'))));
    }

    // The main window's file of an assortment (no deleted articles, no
    // packages) gives the new database the assortment with its references
    // and pool articles with the data of the exported articles.
    void assortmentByMainWindow()
    {
        const QString file = m_source.dir->filePath(QStringLiteral("Sortiment Ö.xml"));
        OV_ExportProfileWorker worker;
        worker.setDbConnection(m_source.connection);
        worker.setXsdInfo(Xsd_Info::current());
        QSignalSpy errors(&worker, &OV_ExportProfileWorker::jobError);
        QVERIFY(worker.exportAssortment(file, m_source.data.assortmentId));
        QCOMPARE(errors.count(), 0);
        const QString problems = xmllintProblems(file);
        QVERIFY2(problems.isEmpty(), qPrintable(problems));
        const QString error = importIntoTarget(file);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        QSet<QString> exported;
        for (const ArticleGenerator::Article &a : m_source.data.assortment) {
            if (!a.deleted)
                exported.insert(a.ean);
        }
        QCOMPARE(targetEans(), exported);
        compareWithSource(m_source.data.assortmentId, exported);
        const QUuid assortment = OV_SqlDialect::variantToUuid(m_target.scalar(
            QStringLiteral("SELECT Id FROM Assortments WHERE AssortmentID <> ?"), {Orvelo_Assortment_Db_Object::poolAssortmentCode()}));
        QVERIFY(!assortment.isNull());
        QCOMPARE(m_target.count(QStringLiteral("Article"), QStringLiteral(" WHERE AssortmentId = ?"), {m_target.uuid(assortment)}),
                 int(exported.size()));
    }
};

IV_TEST_CLASS(TestExportRoundTrip)
#include "tst_export_roundtrip.moc"
