// The CSV export of stored assortments on every back end: the pool, the
// article and packaging filters, the files of a whole export, classification
// from the database, batches and the background runner.

#include "CsvExportSupport.h"
#include "ExportDb.h"
#include "TestMain.h"

#include "core/OV_CsvReader.h"
#include "core/datadef/OV_DataObjectManager.h"
#include "csvexport/OV_ImportExportController.h"
#include "csvexport/OV_Thread_ImportExportController.h"
#include "db/OV_DynamicDbObject.h"
#include "db/tables/Orvelo_Artikel_Db_Object.h"

#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QSet>
#include <QSqlError>
#include <QSignalSpy>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <QThreadPool>

#include <algorithm>
#include <thread>

using namespace CsvExportSupport;
using Article = ArticleGenerator::Article;

namespace {

// A mapping path starts with "article" and ends with a field name; the names between are the lists
// it passes through. The whole path is also the column's heading in the file, where its commas
// need no quotes because the separator is a semicolon.
const QString kEan = QStringLiteral("article,EAN");
const QString kName = QStringLiteral("article,ARTIKELNAME");

// The set drops order and repeats, so a caller that must notice an article loaded twice has to
// compare sizes as well, as filters() does.
QSet<QUuid> idsOf(const QList<Orvelo_Artikel> &articles)
{
    QSet<QUuid> ids;
    for (const Orvelo_Artikel &a : articles)
        ids.insert(a.id());
    return ids;
}

// Skips the heading line and takes the text before the first semicolon. That works only for files
// whose first column is the EAN, but a name holding a semicolon further along the line does no
// harm. Repeated EANs collapse, so line counts need a check of their own.
QSet<QString> eansOfLines(const QStringList &lines)
{
    QSet<QString> eans;
    for (qsizetype i = 1; i < lines.size(); ++i)
        eans.insert(lines.at(i).section(QLatin1Char(';'), 0, 0));
    return eans;
}

// Points a controller at the fixture's database and client.
void attachToDb(OV_ImportExportController &c, const ExportDb::Db &db)
{
    // A controller needs both values before it can answer for an assortment: the connection gives
    // it its table objects, and the client id decides whose pool it recognises, as
    // poolIsRecognised() shows with a second client.
    c.setDbConnection(db.connection);
    c.setClientId(db.clientId);
}

// Signals of a controller in the order they came.
struct SignalLog
{
    QStringList entries;
    // The lambdas keep this log's address, so the log must neither move nor go away while the
    // controller can still emit. Direct connections append each entry inside the emitting call,
    // which keeps the order between the three signals; queued ones would leave the log empty until
    // an event loop ran.
    void attach(OV_ImportExportController &c)
    {
        QObject::connect(&c, &OV_ImportExportController::setDialogText, &c,
                         [this](const QString &t) { entries << QStringLiteral("text:") + t; }, Qt::DirectConnection);
        QObject::connect(&c, &OV_ImportExportController::setMaximum, &c,
                         [this](int n) { entries << QStringLiteral("max:%1").arg(n); }, Qt::DirectConnection);
        QObject::connect(&c, &OV_ImportExportController::setValue, &c,
                         [this](int n) { entries << QStringLiteral("value:%1").arg(n); }, Qt::DirectConnection);
    }
};

} // namespace

class TestCsvExportDb : public QObject
{
    Q_OBJECT
    ExportDb::Db db;
    // Holds the text of a failed set-up. Since init() looks at it before each test function and
    // data row, initTestCase() can simply return early on an error.
    QString problem;
    QTemporaryDir dir;
    OV_ImportExportController controller;
    // EANs whose stored mark differs from the generated one. They are kept by EAN rather than by
    // id because setDeleted() changes the rows of every assortment that carry the EAN, so one
    // entry covers the pool article and its copies.
    QSet<QString> deletedEans;
    QSet<QString> nullEans;
    // The generated articles by id, needed to get from an assortment article to its base article
    // through baseArticleId.
    QHash<QUuid, Article> byId;

    // The mark as the database now holds it: the two sets override what the generator chose. An
    // article in nullEans counts as not deleted even if its generated flag was true, because its
    // stored value has been replaced by NULL.
    bool isDeleted(const Article &a) const
    {
        if (deletedEans.contains(a.ean))
            return true;
        if (nullEans.contains(a.ean))
            return false;
        return a.deleted;
    }

    // The articles the filters should give, from the generated data.
    QSet<QUuid> expected(bool pool, int type, int packaging) const
    {
        // This is the reference the loaded rows are measured against, so it works from the
        // generated data alone and asks neither the controller nor the database.
        const QList<Article> own = pool ? db.data.pool : db.data.assortment;
        QSet<QUuid> ids;
        for (const Article &a : own) {
            const bool byPackaging = packaging == 2000 || packaging == 3000;
            // The packaging filters look at the base article of an assortment article, not at the
            // article itself. For a pool article, and for the other packaging values, the article
            // is tested directly.
            const Article tested = byPackaging && !pool ? byId.value(a.baseArticleId) : a;
            bool take = true;
            if (!byPackaging) {
                const bool deleted = isDeleted(a);
                // With packaging 1000 the type decides: 100 takes every article, 200 the deleted
                // ones, other types those not deleted. With another value such as 5000 the type
                // has no say, so type 200 with packaging 5000 still gives the articles that are
                // not deleted.
                take = packaging != 1000 ? !deleted : type == 100 ? true : type == 200 ? deleted : !deleted;
            } else {
                // Packaging 2000 takes articles without an outer EAN and 3000 those with one. The
                // deleted mark narrows this only for types 200 and 300, and it is the tested
                // article's mark: for an assortment, that of the base. Types 100 and 400 therefore
                // let deleted ones through here.
                take = packaging == 2000 ? tested.outerEan.isEmpty() : !tested.outerEan.isEmpty();
                if (type == 200)
                    take = take && isDeleted(tested);
                else if (type == 300)
                    take = take && !isDeleted(tested);
                // An unknown base id makes byId.value() return a default Article, whose empty
                // outer EAN would pass for packaging 2000. The null id gives such an article away
                // and keeps it out.
                if (!pool && tested.id.isNull())
                    take = false;
            }
            if (take)
                ids.insert(a.id);
        }
        return ids;
    }

private Q_SLOTS:
    void initTestCase()
    {
        ArticleGenerator::Profile profile;
        // The shares have to leave articles with and without packages, and base articles inside
        // and outside the assortment, or several filter combinations would select nothing;
        // filterFixtureIsNotTrivial() checks the cases that matter most.
        profile.poolArticles = 40;
        profile.packagePercent = 25;
        profile.variantPercent = 10;
        profile.assortmentPercent = 60;
        problem = db.setUp(QStringLiteral("csvexp"), profile);
        if (!problem.isEmpty())
            return;
        // Filled before the marks are changed below, so the copies carry the generated flag. Read
        // the current mark through isDeleted(), never from Article::deleted directly.
        for (const Article &a : db.data.all())
            byId.insert(a.id, a);
        // A deleted base product, a deleted package and an unset mark.
        deletedEans << db.data.pool.at(2).ean << db.data.pool.at(db.data.packages.first()).ean;
        // Pool places 2 and 5 are fixed, so the profile must generate at least six pool articles,
        // and packages must not be empty for the place taken from it.
        nullEans << db.data.pool.at(5).ean;
        // Errors are appended rather than assigned, so a later successful update cannot wipe out
        // the text of an earlier failure.
        for (const QString &ean : std::as_const(deletedEans))
            problem += db.setDeleted(ean, 1);
        // A QVariant built from a type alone is null but still typed, so the update stores NULL
        // instead of 0. The filters must treat such a row as not deleted, a case a comparison with
        // 0 in SQL would miss.
        for (const QString &ean : std::as_const(nullEans))
            problem += db.setDeleted(ean, QVariant(QMetaType(QMetaType::Int)));
        attachToDb(controller, db);
    }
    void init() { IV_REQUIRE_NO_PROBLEM(problem); }
    void cleanupTestCase() { db.tearDown(); }

    // A pool id counts only together with its owner: an ordinary assortment, an id that does not
    // exist, and the right id asked for by another client must each be refused.
    void poolIsRecognised()
    {
        QVERIFY(controller.isPoolAssortment(db.data.poolAssortmentId));
        QVERIFY(!controller.isPoolAssortment(db.data.assortmentId));
        QVERIFY(!controller.isPoolAssortment(QUuid::createUuid()));
        OV_ImportExportController otherClient;
        otherClient.setDbConnection(db.connection);
        otherClient.setClientId(QUuid::createUuid());
        QVERIFY(!otherClient.isPoolAssortment(db.data.poolAssortmentId));
    }

    // A second setDbConnection() call with the same connection must leave the controller usable.
    // hasTableObjects() is false before the first call and true after it, and the closing query
    // goes through the tables to show that they still work.
    void setDbConnectionTwiceKeepsTheTables()
    {
        OV_ImportExportController c;
        QVERIFY(!c.hasTableObjects());
        c.setDbConnection(db.connection);
        c.setClientId(db.clientId);
        QVERIFY(c.hasTableObjects());
        c.setDbConnection(db.connection);
        c.setClientId(db.clientId);
        QVERIFY(c.isPoolAssortment(db.data.poolAssortmentId));
    }

    void filters_data()
    {
        QTest::addColumn<bool>("pool");
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("packaging");
        // Two assortments, four types and four packaging values give 32 rows. Type 400 and
        // packaging 5000 are there for the branches of expected() that no specific value selects.
        for (bool pool : {true, false}) {
            const char *where = pool ? "pool" : "assortment";
            for (int type : {100, 200, 300, 400}) {
                for (int packaging : {1000, 2000, 3000, 5000})
                    QTest::addRow("%s type %d packaging %d", where, type, packaging) << pool << type << packaging;
            }
        }
    }
    void filters()
    {
        QFETCH(bool, pool);
        QFETCH(int, type);
        QFETCH(int, packaging);
        const QUuid assortment = pool ? db.data.poolAssortmentId : db.data.assortmentId;
        QString error;
        const QList<Orvelo_Artikel> loaded = controller.loadExportArticles(assortment, pool, type, packaging, error);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        // Comparing id sets leaves the order of the rows open, since the filters promise none
        // here. The size check after it catches what a set hides: an article that a join returned
        // twice.
        QCOMPARE(idsOf(loaded), expected(pool, type, packaging));
        QCOMPARE(idsOf(loaded).size(), loaded.size());
    }

    // The filters see something in each case that matters.
    void filterFixtureIsNotTrivial()
    {
        // If the generator's profile changes, these lines show that the comparison in filters()
        // has lost its meaning: two empty sets would be equal however wrong the filter was.
        QVERIFY(!expected(true, 100, 3000).isEmpty());
        QVERIFY(expected(true, 100, 3000) != expected(true, 100, 1000));
        QVERIFY(!expected(true, 200, 1000).isEmpty());
        // Needs an assortment article whose base is deleted and has no outer EAN, which is what
        // marking a pool article by its EAN is meant to provide.
        QVERIFY(!expected(false, 200, 2000).isEmpty());
        // The article with the NULL mark must be among those not deleted, or no row of filters()
        // would cover NULL.
        QVERIFY(expected(true, 300, 1000).contains(db.data.pool.at(5).id));
    }

    void exportWritesMainAndMediaFiles_data()
    {
        QTest::addColumn<bool>("pool");
        QTest::newRow("pool") << true;
        QTest::newRow("assortment") << false;
    }
    void exportWritesMainAndMediaFiles()
    {
        QFETCH(bool, pool);
        const QString target = dir.filePath(pool ? "pool.csv" : "sortiment.csv");
        SignalLog log;
        OV_ImportExportController c;
        attachToDb(c, db);
        log.attach(c);
        // The three plain fields belong in the main file and the media field in a file of its own,
        // so one mapping of four columns yields two files. The EAN is repeated as the first column
        // of the media file to tie its lines to the articles.
        const QList<ORVMapEntry> entries =
            mapping({kEan, kName, QStringLiteral("article,MARKENNAME"), QStringLiteral("article,Medien,QUELLE")});
        QVERIFY2(c.exportCsv(target, entries, pool ? db.data.poolAssortmentId : db.data.assortmentId,
                             QStringLiteral("utf-8"), 100, 1000),
                 qPrintable(c.lastMessage()));
        const QList<Article> own = pool ? db.data.pool : db.data.assortment;
        QSet<QString> eans;
        for (const Article &a : own)
            eans.insert(a.ean);
        const QStringList main = fileLines(target);
        // One line per article plus the heading. With the EAN comparison after it, this rules out
        // both a missing article and one written twice.
        QCOMPARE(main.size(), own.size() + 1);
        QCOMPARE(main.first(), QStringLiteral("article,EAN;article,ARTIKELNAME;article,MARKENNAME"));
        QCOMPARE(eansOfLines(main), eans);
        // Names hold quotes and separators: read back through the CSV reader.
        QHash<QString, QStringList> rows;
        // Splitting lines at semicolons would break on a quoted name such as "a;b", so the values
        // are taken from a real CSV parse. The rows are kept by EAN because the file's order is
        // not part of the check.
        OV_CsvReader reader;
        QVERIFY(reader.scanImport(QString::fromUtf8(fileBytes(target)), QStringLiteral(";"), true,
                                  [&rows](QStringList &row, int) {
                                      rows.insert(row.value(0), row);
                                      return true;
                                  }));
        // The writer trims a value and reduces each run of blanks to one, hence simplified() on
        // the generated name. The brand name with umlauts shows that the file really is UTF-8.
        for (const Article &a : own)
            QCOMPARE(rows.value(a.ean), (QStringList{a.ean, a.name.simplified(), QStringLiteral("Würth-Ähnlich")}));
        const QStringList media = fileLines(OV_ImportExportController::detailFileName(target, QStringLiteral("Medien")));
        QCOMPARE(media.first(), QStringLiteral("article,EAN;article,Medien,QUELLE"));
        QCOMPARE(eansOfLines(media), eans);
        // The generated media path contains the article's EAN, so a line that joined one article's
        // EAN with another's media would be noticed here. The count from 1 passes over the
        // heading.
        for (qsizetype i = 1; i < media.size(); ++i) {
            const QString ean = media.at(i).section(QLatin1Char(';'), 0, 0);
            QCOMPARE(media.at(i).section(QLatin1Char(';'), 1), QStringLiteral("media/%1.jpg").arg(ean));
        }
        // Only the step texts are compared, since the maximum and value signals between them
        // depend on the number of articles. The texts must match letter for letter and in this
        // order.
        const QStringList texts = log.entries.filter(QRegularExpression(QStringLiteral("^text:")));
        QCOMPARE(texts, (QStringList{QStringLiteral("text:Laoding articles..."), QStringLiteral("text:Loading article details..."),
                                     QStringLiteral("text:Exporting main CSV file..."),
                                     QStringLiteral("text:Exporting separate CSV files...")}));
    }

    // The export reads only the detail lists its columns reach: with the
    // prices' table out of reach, a media export of the pool and of an
    // assortment (with its base articles) still writes every media line.
    void readsOnlyTheListsOfItsColumns_data()
    {
        QTest::addColumn<bool>("pool");
        QTest::newRow("pool") << true;
        QTest::newRow("assortment") << false;
    }
    void readsOnlyTheListsOfItsColumns()
    {
        QFETCH(bool, pool);
        // Each list is named once, in the order in which the mapping first reaches it: two media
        // columns give one "Medien", and a column deep inside the classification counts for its
        // outermost list.
        QCOMPARE(OV_ImportExportController::mappedDetailDefs(
                     mapping({kEan, QStringLiteral("article,Medien,QUELLE"), QStringLiteral("article,Medien,DOKUMENTART"),
                              QStringLiteral("article,Classification,ClassifiAttribs,AttributeId")})),
                 (QStringList{QStringLiteral("Medien"), QStringLiteral("Classification")}));
        // With the table renamed, a select on Prices must fail, so an export that succeeds cannot
        // have read it. This is stricter than counting queries and works the same on each back
        // end.
        QSqlQuery query(db.connection.database());
        QVERIFY2(query.exec(QStringLiteral("ALTER TABLE Prices RENAME TO Prices_away")), qPrintable(query.lastError().text()));
        // Created only after the rename has succeeded, so it never tries to undo one that did not
        // happen. It also runs when a failing QVERIFY2 returns early; otherwise the later tests
        // would find no Prices table.
        const auto restore = qScopeGuard([this] {
            QSqlQuery back(db.connection.database());
            back.exec(QStringLiteral("ALTER TABLE Prices_away RENAME TO Prices"));
        });
        const QString target = dir.filePath(pool ? "ohne-preise-pool.csv" : "ohne-preise.csv");
        OV_ImportExportController c;
        attachToDb(c, db);
        QVERIFY2(c.exportCsv(target, mapping({kEan, QStringLiteral("article,Medien,QUELLE")}),
                             pool ? db.data.poolAssortmentId : db.data.assortmentId, QStringLiteral("UTF8"), 100, 1000),
                 qPrintable(c.lastMessage()));
        const QList<Article> own = pool ? db.data.pool : db.data.assortment;
        QSet<QString> eans;
        for (const Article &a : own)
            eans.insert(a.ean);
        const QStringList media = fileLines(OV_ImportExportController::detailFileName(target, QStringLiteral("Medien")));
        QCOMPARE(eansOfLines(media), eans);
        for (qsizetype i = 1; i < media.size(); ++i)
            QCOMPARE(media.at(i).section(QLatin1Char(';'), 1),
                     QStringLiteral("media/%1.jpg").arg(media.at(i).section(QLatin1Char(';'), 0, 0)));
    }

    // On the connection's own thread the export reads through that
    // connection, elsewhere through a clone of its own: the same files
    // either way, no clone left behind, the caller's connection still open.
    void exportOnOwnAndOtherThread_data()
    {
        QTest::addColumn<bool>("pool");
        QTest::newRow("pool") << true;
        QTest::newRow("assortment") << false;
    }
    void exportOnOwnAndOtherThread()
    {
        QFETCH(bool, pool);
        const QUuid assortment = pool ? db.data.poolAssortmentId : db.data.assortmentId;
        const QList<ORVMapEntry> entries =
            mapping({kEan, kName, QStringLiteral("article,UMVERPACKUNGEAN"), QStringLiteral("article,Medien,QUELLE")});
        // Qt keeps its connections in one list for the whole process, so comparing the names
        // before and after reveals a clone that was not removed, whichever thread made it.
        const QStringList namesBefore = QSqlDatabase::connectionNames();
        // The controller is created inside the lambda and so belongs to the thread that runs it.
        // The message is copied out before the controller goes away at the end of the call.
        const auto exportTo = [&](const QString &target, QString *message) {
            OV_ImportExportController c;
            attachToDb(c, db);
            const bool ok = c.exportCsv(target, entries, assortment, QStringLiteral("UTF8"), 100, 1000);
            *message = c.lastMessage();
            return ok;
        };
        const QString here = dir.filePath(QStringLiteral("own-thread.csv"));
        const QString there = dir.filePath(QStringLiteral("other-thread.csv"));
        QString message;
        QVERIFY2(exportTo(here, &message), qPrintable(message));
        QCOMPARE(QSqlDatabase::connectionNames(), namesBefore);
        QVERIFY(db.connection.isOpen());

        bool otherOk = false;
        QString otherMessage;
        // Joining at once means the two threads never use the connection at the same time, and the
        // results written through the captured references can be read without a lock.
        std::thread([&] { otherOk = exportTo(there, &otherMessage); }).join();
        QVERIFY2(otherOk, qPrintable(otherMessage));
        QCOMPARE(QSqlDatabase::connectionNames(), namesBefore);
        QVERIFY(db.connection.isOpen());

        // Without this, two files holding nothing but a heading would pass as equal.
        QVERIFY(fileLines(here).size() > 1);
        // Comparing bytes also requires the same order of lines on both threads, not only the same
        // set of articles.
        QCOMPARE(fileBytes(here), fileBytes(there));
        QCOMPARE(fileBytes(OV_ImportExportController::detailFileName(here, QStringLiteral("Medien"))),
                 fileBytes(OV_ImportExportController::detailFileName(there, QStringLiteral("Medien"))));
        // The caller's connection still reads.
        QSqlQuery query(db.connection.database());
        // An open flag alone could outlast a broken connection, so a real select is run on the
        // thread that owns it.
        QVERIFY(query.exec(QStringLiteral("SELECT COUNT(*) FROM Article")) && query.next());
        QVERIFY(query.value(0).toInt() > 0);
    }

    // The export reads only the columns a plain mapping names (of the pool
    // with detail columns, those and the lists' links): its files are the
    // ones whole rows give, for every filter.
    void exportFileMatchesWholeRows_data()
    {
        QTest::addColumn<bool>("pool");
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("packaging");
        QTest::addColumn<QStringList>("paths");
        // These four columns all lie on the article itself and reach no list, so an export of them
        // ends before the comparison of detail files.
        const QStringList plain{kEan, kName, QStringLiteral("article,MARKENNAME"),
                                QStringLiteral("article,UMVERPACKUNGEAN")};
        for (bool pool : {true, false}) {
            for (int type : {100, 200, 300}) {
                for (int packaging : {1000, 3000, 5000})
                    QTest::addRow("%s type %d packaging %d", pool ? "pool" : "assortment", type, packaging)
                        << pool << type << packaging << plain;
            }
        }
        // These rows are about column handling, so the pool with type 100 and packaging 1000 is
        // enough: a name that occurs twice must fill both columns, and the order Name, EAN, Name
        // must survive a select that may read each field just once.
        QTest::newRow("field named twice") << true << 100 << 1000 << QStringList{kName, kEan, kName};
        // A field no definition knows must not make the export fail; its column has to come out as
        // whole rows would give it.
        QTest::newRow("no such field") << true << 100 << 1000 << QStringList{kEan, QStringLiteral("article,KEIN_FELD")};
        QTest::newRow("unsafe field name") << true << 100 << 1000
                                           << QStringList{kEan, QStringLiteral("article,EAN\" FROM x; --")};
        QTest::newRow("with a detail column") << true << 100 << 1000
                                              << QStringList{kEan, kName, QStringLiteral("article,Medien,QUELLE")};
        // The price lines still need their articles although the EAN is not mapped, so the reduced
        // select must fetch the key and the link by itself.
        QTest::newRow("prices, the key not mapped") << true << 100 << 1000
                                                    << QStringList{kName, QStringLiteral("article,VK_PREIS,PREIS"),
                                                                   QStringLiteral("article,VK_PREIS,WAEHRUNG")};
        QTest::newRow("media and prices of active articles")
            << true << 300 << 1000
            << QStringList{kEan, kName, QStringLiteral("article,Medien,QUELLE"), QStringLiteral("article,Medien,DOKUMENTART"),
                           QStringLiteral("article,VK_PREIS,PREIS")};
    }
    void exportFileMatchesWholeRows()
    {
        QFETCH(bool, pool);
        QFETCH(int, type);
        QFETCH(int, packaging);
        QFETCH(QStringList, paths);
        const QUuid assortment = pool ? db.data.poolAssortmentId : db.data.assortmentId;
        const QList<ORVMapEntry> entries = mapping(paths);
        const QString target = dir.filePath(QStringLiteral("columns.csv"));
        const QString whole = dir.filePath(QStringLiteral("whole.csv"));
        // Both names are used again by each data row. Removing them first means that a file found
        // later was written by this row and is not left over from the one before.
        QFile::remove(target);
        QFile::remove(whole);
        OV_ImportExportController c;
        attachToDb(c, db);
        if (!c.exportCsv(target, entries, assortment, QStringLiteral("UTF8"), type, packaging)) {
            // Only an empty selection may fail, and then says so.
            QVERIFY(expected(pool, type, packaging).isEmpty());
            QCOMPARE(c.lastMessage(), QStringLiteral("no articles to export"));
            return;
        }
        QString error;
        // The same filters are applied again, this time loading whole rows, to get the reference
        // that the reduced read is compared with.
        const QList<Orvelo_Artikel> rows = c.loadExportArticles(assortment, pool, type, packaging, error);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        QVERIFY(!rows.isEmpty());
        if (!pool) {
            // Assortment articles are read whole with their base: compare
            // only the lines (the file's own test covers the values).
            QCOMPARE(fileLines(target).size(), rows.size() + 1);
            return;
        }
        // Writes the reference with the same writer, entries and encoding as the export. The two
        // files can then differ only in how the articles were read.
        QVERIFY2(c.writeMainCsv(whole, rows, entries, QStringLiteral("UTF8")), qPrintable(c.lastMessage()));
        const QByteArray bytes = fileBytes(target);
        // Two line ends mean a heading and at least one article, so equality below is not that of
        // two empty results.
        QVERIFY(bytes.count('\n') > 1);
        QCOMPARE(bytes, fileBytes(whole));
        // The detail files: those of the whole rows with all their lists.
        const QStringList tables = OV_ImportExportController::mappedDetailDefs(entries);
        if (tables.isEmpty())
            return;
        // A copy, because loading the lists changes the articles. The object for loading it gets
        // the same connection as the controller.
        QList<Orvelo_Artikel> withLists = rows;
        Orvelo_Artikel_Db_Object articles;
        articles.setConnection(db.connection);
        QVERIFY2(articles.loadDynamicArticleData(withLists), qPrintable(articles.lastError()));
        QVERIFY2(c.writeSeparateCsvFiles(whole, withLists, entries, QStringLiteral("UTF8")), qPrintable(c.lastMessage()));
        for (const QString &table : tables) {
            const QByteArray detail = fileBytes(OV_ImportExportController::detailFileName(target, table));
            // A detail file with only its heading would compare equal without having tested
            // anything; the table name in the message tells which list was empty.
            QVERIFY2(detail.count('\n') > 1, qPrintable(table));
            QCOMPARE(detail, fileBytes(OV_ImportExportController::detailFileName(whole, table)));
        }
    }

    void classificationFromTheDatabase()
    {
        // Stored out of their order: the file follows "Sequence", whatever
        // order the rows come back in.
        const Article &a = db.data.pool.at(1);
        // The three arrays run side by side: place k holds an attribute, its value and its
        // sequence. AAA111 gets 3, AAB222 gets 1 and AAC333 gets 2, so the file must list AAB222,
        // AAC333, AAA111. The values bring in an umlaut, a comma and a character outside Latin-1.
        const QStringList attributes{QStringLiteral("AAA111"), QStringLiteral("AAB222"), QStringLiteral("AAC333")};
        const QStringList values{QStringLiteral("grün"), QStringLiteral("12,5 mm"), QStringLiteral("是")};
        // The classification stays in the database after this test, so the functions that follow
        // run with one classified pool article.
        const QString error = db.classify(a.id, QStringLiteral("ECLASS-13.0"), QStringLiteral("27141104"), attributes,
                                          values, {3, 1, 2});
        QVERIFY2(error.isEmpty(), qPrintable(error));
        const QString target = dir.filePath("cls.csv");
        QVERIFY2(controller.exportCsv(target,
                                      mapping({kEan, QStringLiteral("article,Classification,ClassifiAttribs,ClassAttribValues,Value")}),
                                      db.data.poolAssortmentId, QString(), 100, 1000),
                 qPrintable(controller.lastMessage()));
        // Apart from the EAN, which is the key, the mapping has only a detail column, so there is
        // nothing for a main file and none may appear.
        QVERIFY(!QFile::exists(target));
        // The file is named after the innermost list on the path, ClassAttribValues, not after
        // Classification where the path enters.
        const QStringList lines =
            fileLines(OV_ImportExportController::detailFileName(target, QStringLiteral("ClassAttribValues")));
        // The pattern is anchored at the line's start and ends with the separator, so it finds
        // exactly this EAN in the first column, not a longer number or the same digits elsewhere.
        const QStringList mine = lines.filter(QRegularExpression(QLatin1Char('^') + a.ean + QLatin1Char(';')));
        QCOMPARE(mine.size(), 3);
        // Gives the places in the arrays in the order of their sequence: 1 belongs to place 1, 2
        // to place 2 and 3 to place 0. For i = 0 the line must therefore carry "12,5 mm" and
        // AAB222. System, group and attribute follow the value although they were not mapped.
        const QList<int> bySequence{1, 2, 0};
        for (int i = 0; i < 3; ++i) {
            const int k = bySequence.at(i);
            QCOMPARE(mine.at(i), QStringList({a.ean, values.at(k), QStringLiteral("ECLASS-13.0"), QStringLiteral("27141104"),
                                              attributes.at(k)})
                                     .join(QLatin1Char(';')));
        }
        // Every other article has one line with its EAN only.
        QCOMPARE(lines.size(), 1 + 3 + db.data.pool.size() - 1);
    }

    // Article texts are group entries: one line per language with its code
    // and the text.
    void textsPerLanguage()
    {
        const QString target = dir.filePath("texts.csv");
        // The EAN is deliberately mapped second. The heading checked below shows that the key
        // still comes first in a detail file, followed by the other columns in their mapped order.
        QVERIFY2(controller.exportCsv(target,
                                      mapping({QStringLiteral("article,ArtikelTextGroup,SPRACHE"), kEan,
                                               QStringLiteral("article,ArtikelTextGroup,TEXT1")}),
                                      db.data.poolAssortmentId, QString(), 100, 1000),
                 qPrintable(controller.lastMessage()));
        const QString file = OV_ImportExportController::detailFileName(target, QStringLiteral("ArtikelTextGroup"));
        QList<QStringList> rows;
        OV_CsvReader reader;
        QVERIFY(reader.scanImport(QString::fromUtf8(fileBytes(file)), QStringLiteral(";"), true,
                                  [&rows](QStringList &row, int) {
                                      rows.append(row);
                                      return true;
                                  }));
        QCOMPARE(rows.first(), (QStringList{kEan, QStringLiteral("article,ArtikelTextGroup,SPRACHE"),
                                            QStringLiteral("article,ArtikelTextGroup,TEXT1")}));
        QSet<QString> got;
        // Each row is joined into one string so that language and text are compared as a pair;
        // separate sets would not notice German and English texts that had been swapped. The
        // heading at place 0 is left out.
        for (qsizetype i = 1; i < rows.size(); ++i)
            got.insert(rows.at(i).join(QLatin1Char('|')));
        QSet<QString> expected;
        for (const Article &a : db.data.pool) {
            expected.insert(QStringList{a.ean, QStringLiteral("DE"), a.text.simplified()}.join(QLatin1Char('|')));
            expected.insert(QStringList{a.ean, QStringLiteral("EN"), QStringLiteral("Item %1 ✓").arg(a.number)}.join(QLatin1Char('|')));
        }
        QCOMPARE(got, expected);
        // The set comparison would miss a line written twice. Two languages for each of the 40 or
        // more articles and one heading give the exact number.
        QCOMPARE(rows.size(), 1 + 2 * db.data.pool.size());
    }

    // An assortment id that does not exist selects nothing. The export then returns false without
    // a message, and it must do so before the target is opened for writing, or the old content
    // would be lost.
    void exportWithoutArticlesFailsQuietly()
    {
        const QString target = dir.filePath("none.csv");
        QFile file(target);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("kept");
        file.close();
        QVERIFY(!controller.exportCsv(target, mapping({kEan, kName}), QUuid::createUuid(), QStringLiteral("UTF8"), 100, 1000));
        QVERIFY(controller.lastMessage().isEmpty());
        QCOMPARE(fileBytes(target), QByteArray("kept"));
    }

    // A cancel while the details load ends the export with its message and
    // writes nothing: the batches of an assortment, the pool's whole load
    // and the pool's lists read row by row.
    void cancelWhileLoadingDetailsWritesNothing_data()
    {
        QTest::addColumn<bool>("pool");
        QTest::addColumn<QString>("detailColumn");
        QTest::addColumn<QString>("table");
        QTest::newRow("assortment batches") << false << "article,Medien,QUELLE" << "Medien";
        QTest::newRow("pool whole load") << true << "article,Classification,ClassifiAttribs,AttributeId"
                                         << "ClassifiAttribs";
        QTest::newRow("pool lists by rows") << true << "article,VK_PREIS,PREIS" << "VK_PREIS";
    }
    void cancelWhileLoadingDetailsWritesNothing()
    {
        QFETCH(bool, pool);
        QFETCH(QString, detailColumn);
        QFETCH(QString, table);
        // A folder for this data row alone, so the list of its files can be compared exactly and
        // shows leftovers under any name.
        QTemporaryDir here;
        const QString target = here.filePath(QStringLiteral("cancelled.csv"));
        {
            QFile file(target);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("kept\r\n");
        }
        OV_ImportExportController c;
        attachToDb(c, db);
        SignalLog log;
        log.attach(c);
        // The direct connection calls cancel() inside the exporting call, right when the detail
        // step is announced, so the moment does not depend on timing. The handler would cancel at
        // each such text, which is why the connection is kept and cut before the second export.
        const auto cancelOnce = connect(
            &c, &OV_ImportExportController::setDialogText, this,
            [&c](const QString &text) {
                if (text == QLatin1String("Loading article details..."))
                    c.cancel();
            },
            Qt::DirectConnection);
        QVERIFY(!c.exportCsv(target, mapping({kEan, kName, detailColumn}),
                             pool ? db.data.poolAssortmentId : db.data.assortmentId, QStringLiteral("UTF8"), 100, 1000));
        QCOMPARE(c.lastMessage(), QStringLiteral("CSV export cancelled"));
        QCOMPARE(fileBytes(target), QByteArray("kept\r\n"));
        // Only the file prepared above may be there: no detail file, and no temporary file of a
        // writer that was started and given up.
        QCOMPARE(QDir(here.path()).entryList(QDir::Files), QStringList{QStringLiteral("cancelled.csv")});
        QVERIFY(!QFile::exists(OV_ImportExportController::detailFileName(target, table)));
        // The log shows that the export stopped before the writing step began, not that it wrote
        // something and then tidied up.
        QVERIFY(!log.entries.contains(QStringLiteral("text:Exporting main CSV file...")));
        // The next export of the same controller runs to its end.
        disconnect(cancelOnce);
        // A cancel must not stick to the controller. This export announces the detail step as
        // well, even without a detail column, as threeBatches() relies on, so the handler had to
        // be disconnected first.
        QVERIFY2(c.exportCsv(target, mapping({kEan, kName}), db.data.poolAssortmentId, QStringLiteral("UTF8"), 100, 1000),
                 qPrintable(c.lastMessage()));
        QCOMPARE(fileLines(target).size(), db.data.pool.size() + 1);
    }

    void runner_data()
    {
        QTest::addColumn<bool>("nullAssortment");
        QTest::addColumn<QString>("encoding");
        QTest::addColumn<QStringList>("messages");
        QTest::newRow("success") << false << "UTF8"
                                 << QStringList{QStringLiteral("info:CSVs exported successfully")};
        QTest::newRow("null assortment") << true << "UTF8"
                                         << QStringList{QStringLiteral("critical:CSVs couldnt been exported")};
        // An unknown encoding yields two messages in this order: the reason, naming the encoding,
        // then the general failure. A null assortment yields only the general one.
        QTest::newRow("unknown encoding") << false << "UTF-7"
                                          << QStringList{QStringLiteral("critical:Unknown encoding UTF-7"),
                                                         QStringLiteral("critical:CSVs couldnt been exported")};
    }
    void runner()
    {
        QFETCH(bool, nullAssortment);
        QFETCH(QString, encoding);
        QFETCH(QStringList, messages);
        const QString target = dir.filePath("runner.csv");
        QFile::remove(target);
        // The job works on the member controller from a pool thread, so this thread must leave the
        // controller alone until waitForDone() has returned.
        auto *job = new OV_Thread_ImportExportController(&controller);
        QStringList got;
        // The job emits on the pool thread while the receiver lives on this one, so the calls are
        // queued. They run only when events are processed here, which also means that "got" is
        // never touched by two threads.
        connect(job, &OV_Thread_ImportExportController::messageInformation, this,
                [&got](const QString &, const QString &text) { got << QStringLiteral("info:") + text; });
        connect(job, &OV_Thread_ImportExportController::messageCritical, this,
                [&got](const QString &, const QString &text) { got << QStringLiteral("critical:") + text; });
        QSignalSpy finished(job, &OV_Thread_ImportExportController::finished);
        QSignalSpy progress(job, &OV_Thread_ImportExportController::setDialogText);
        job->setJob(target, mapping({kEan, kName}), nullAssortment ? QUuid() : db.data.poolAssortmentId, encoding,
                    100, 1000);
        QThreadPool::globalInstance()->start(job);
        // The waiting loop processes events, which a plain waitForDone() would not do. The thirty
        // seconds are an upper limit; the test goes on as soon as the signal has arrived.
        QTRY_VERIFY_WITH_TIMEOUT(!finished.isEmpty(), 30000);
        QThreadPool::globalInstance()->waitForDone();
        // The job being done does not mean its queued messages have been delivered, so the
        // comparison is repeated while events are handled. It checks the full list, and thus the
        // order and the absence of extra messages.
        QTRY_COMPARE(got, messages);
        // The target was removed at the start, so its existence must agree with the first message:
        // there after "info:", missing after "critical:".
        QCOMPARE(QFile::exists(target), messages.first().startsWith(QLatin1String("info:")));
        // Relayed progress arrived on this thread before the end.
        QCOMPARE(progress.isEmpty(), nullAssortment || encoding == QLatin1String("UTF-7"));
        // Deleting here is right only as long as the runnable is not set to delete itself, since
        // the thread pool would otherwise already have freed it. Waiting for the pool first makes
        // sure run() has left the object.
        delete job;
    }
};

IV_TEST_CLASS(TestCsvExportDb)

// 2,500 articles load in three batches of at most 1,000.
class TestCsvExportBatches : public QObject
{
    Q_OBJECT
    ExportDb::Db db;
    QString problem;
    QTemporaryDir dir;

private Q_SLOTS:
    void initTestCase()
    {
        ArticleGenerator::Profile profile;
        // With no packages, variants or spare parts added, the pool has exactly 2,500 articles, a
        // number the tests below rely on. Batches of 1,000 then hold 1,000, 1,000 and 500
        // articles, so the last one is only partly filled.
        profile.poolArticles = 2500;
        profile.packagePercent = 0;
        profile.variantPercent = 0;
        profile.sparePartPercent = 0;
        profile.assortmentPercent = 0;
        profile.details = false;
        problem = db.setUp(QStringLiteral("csvbatch"), profile);
    }
    void init() { IV_REQUIRE_NO_PROBLEM(problem); }
    void cleanupTestCase() { db.tearDown(); }

    void threeBatches()
    {
        OV_ImportExportController c;
        attachToDb(c, db);
        SignalLog log;
        log.attach(c);
        const QString target = dir.filePath("batches.csv");
        QVERIFY2(c.exportCsv(target, mapping({kEan, kName}), db.data.poolAssortmentId, QStringLiteral("UTF8"), 100, 1000),
                 qPrintable(c.lastMessage()));
        QCOMPARE(fileLines(target).size(), 2501);
        // The two step texts enclose the signals of the detail step. Cutting the log there keeps
        // the values of the reading and writing steps from being taken for batch numbers.
        const qsizetype from = log.entries.indexOf(QStringLiteral("text:Loading article details..."));
        const qsizetype to = log.entries.indexOf(QStringLiteral("text:Exporting main CSV file..."));
        QVERIFY(from >= 0 && to > from);
        const QStringList step = log.entries.mid(from + 1, to - from - 1);
        QCOMPARE(step.first(), QStringLiteral("max:2500"));
        // The batch numbers 1, 2, 3 in order, the table's own progress between.
        qsizetype at = 0;
        for (int batch = 1; batch <= 3; ++batch) {
            // Each search starts where the previous number was found, so 2 must come after 1 and 3
            // after 2. Other values in between are passed over, and a missing number gives -1 and
            // fails.
            at = step.indexOf(QStringLiteral("value:%1").arg(batch), at);
            QVERIFY2(at >= 0, qPrintable(step.join(QLatin1Char(' '))));
        }
    }

    // Prices of all 2,500 pool articles read through one join on the pool
    // are those read by key lists (two selects of at most 1,600 articles):
    // each price in its own type's list, an article's prices in their order,
    // with the same values and types, also when the list is not in the
    // order the rows come in.
    void assortmentPricesByOneJoin_data()
    {
        QTest::addColumn<bool>("reversed");
        QTest::newRow("read order") << false;
        QTest::newRow("reversed") << true;
    }
    void assortmentPricesByOneJoin()
    {
        QFETCH(bool, reversed);
        QSqlQuery query(db.connection.database());
        // Empties the whole table, also after an early return, so the next data row starts without
        // prices. It is created before the first insert and after the query it uses, which
        // therefore outlives it.
        const auto cleanUp = qScopeGuard([&query] { query.exec(QStringLiteral("DELETE FROM Prices")); });
        // Sales prices for all, a second one and a purchase price for some.
        for (const char *sql :
             {"INSERT INTO Prices (ArticleId, Sequence, PriceType, PREIS, WAEHRUNG) SELECT Id, 1, 1, 9.5, 'EUR' "
              "FROM Article",
              "INSERT INTO Prices (ArticleId, Sequence, PriceType, PREIS, WAEHRUNG) SELECT Id, 2, 1, 7.25, 'CHF' "
              "FROM Article WHERE EAN LIKE '%3'",
              "INSERT INTO Prices (ArticleId, Sequence, PriceType, PREIS, WAEHRUNG) SELECT Id, 1, 2, 4.5, 'EUR' "
              "FROM Article WHERE EAN LIKE '%7'"})
            QVERIFY2(query.exec(QString::fromLatin1(sql)), qPrintable(query.lastError().text()));
        Orvelo_Artikel_Db_Object articles;
        articles.setConnection(db.connection);
        QList<Orvelo_Artikel> byKeys;
        QVERIFY2(articles.selectAssortmentArticles(byKeys, db.data.poolAssortmentId), qPrintable(articles.lastError()));
        QCOMPARE(byKeys.size(), 2500);
        // Reversing the articles makes sure that prices are matched by key: code that walked rows
        // and articles in step would pass for "read order" alone.
        if (reversed)
            std::reverse(byKeys.begin(), byKeys.end());
        // Copied after the reversal and before any list is loaded, so both ways start from the
        // same articles in the same order.
        QList<Orvelo_Artikel> byJoin = byKeys;
        const QStringList lists{QStringLiteral("VK_PREIS")};
        // The signal stands for one select on the price table. Key lists of at most 1,600 split
        // 2,500 articles into 1,600 and 900, so two signals are expected; the join must manage
        // with one. The spy is cleared between the two loads.
        QSignalSpy selects(articles.tableObjectForDataDef(QStringLiteral("VK_PREIS")),
                           &Orvelo_DB_BaseObject::itemsToProcess);
        QVERIFY2(articles.loadDynamicArticleData(byKeys, lists), qPrintable(articles.lastError()));
        QCOMPARE(selects.count(), 2);
        selects.clear();
        QVERIFY2(articles.loadDynamicAssortmentData(byJoin, db.data.poolAssortmentId, lists),
                 qPrintable(articles.lastError()));
        QCOMPARE(selects.count(), 1);
        // Each list's definition and each price's values with their types.
        const auto pricesOf = [](const Orvelo_Artikel &article) {
            QStringList texts;
            for (auto list = article.dynamicLists().cbegin(); list != article.dynamicLists().cend(); ++list) {
                for (const OrveloItem &price : list.value()) {
                    QStringList parts{QString::number(list.key()), price.dataDefName()};
                    for (auto it = price.values().cbegin(); it != price.values().cend(); ++it)
                        parts << QStringLiteral("%1 %2 %3")
                                     .arg(it.key())
                                     .arg(QString::fromLatin1(it.value().typeName()), it.value().toString());
                    texts.append(parts.join(QLatin1Char('|')));
                }
            }
            return texts;
        };
        QSet<QString> definitions;
        int prices = 0;
        for (qsizetype i = 0; i < byKeys.size(); ++i) {
            QCOMPARE(byJoin.at(i).id(), byKeys.at(i).id());
            const QStringList expected = pricesOf(byKeys.at(i));
            QCOMPARE(pricesOf(byJoin.at(i)), expected);
            prices += int(expected.size());
            // The definition's name is the second part of each text, at index 1 after the list's
            // key.
            for (const QString &text : expected)
                definitions.insert(text.section(QLatin1Char('|'), 1, 1));
        }
        // Every stored price, more than one per article.
        QVERIFY2(query.exec(QStringLiteral("SELECT COUNT(*) FROM Prices")) && query.next(),
                 qPrintable(query.lastError().text()));
        // Compares with the table itself, so prices that both ways of loading had dropped would
        // still be missed in the sum.
        QCOMPARE(prices, query.value(0).toInt());
        QVERIFY(prices > 2500);
        // Only VK_PREIS was asked for, yet the purchase prices come too, under their own
        // definition, because both kinds are read from the one Prices table.
        QCOMPARE(definitions, (QSet<QString>{QStringLiteral("VK_PREIS"), QStringLiteral("EK_PREIS")}));
    }

    // Prices of the pool: sales prices for most (none for EANs ending in
    // 5), a second one for EANs ending in 3, purchase prices for 7 and a
    // price type no definition names for 1 (its rows go to the reading
    // definition's list, the purchase prices). The rows are removed by the
    // returned guard.
    static bool insertPoolPrices(QSqlQuery &query)
    {
        // The patterns test the last digit, so an article gets at most two prices. An EAN ending
        // in 3 has 9.5 EUR and 7.25 CHF, one ending in 7 has sales 9.5 and purchase 4.5 EUR, one
        // ending in 1 has 9.5 EUR and the 1.75 USD of type 9.
        for (const char *sql :
             {"INSERT INTO Prices (ArticleId, Sequence, PriceType, PREIS, WAEHRUNG) SELECT Id, 1, 1, 9.5, 'EUR' "
              "FROM Article WHERE EAN NOT LIKE '%5'",
              "INSERT INTO Prices (ArticleId, Sequence, PriceType, PREIS, WAEHRUNG) SELECT Id, 2, 1, 7.25, 'CHF' "
              "FROM Article WHERE EAN LIKE '%3'",
              "INSERT INTO Prices (ArticleId, Sequence, PriceType, PREIS, WAEHRUNG) SELECT Id, 1, 2, 4.5, 'EUR' "
              "FROM Article WHERE EAN LIKE '%7'",
              "INSERT INTO Prices (ArticleId, Sequence, PriceType, PREIS, WAEHRUNG) SELECT Id, 3, 9, 1.75, 'USD' "
              "FROM Article WHERE EAN LIKE '%1'"}) {
            // A failure can leave the rows of earlier statements behind. The callers therefore set
            // up their clean-up before calling this function.
            if (!query.exec(QString::fromLatin1(sql))) {
                qWarning("%s", qPrintable(query.lastError().text()));
                return false;
            }
        }
        return true;
    }

    // The pool's price files, their lists read row by row, are the bytes the
    // articles with their loaded lists give: each price in its own type's
    // file, an article's prices in their order, a line without prices for
    // an article that has none, a field the list does not have as the
    // loaded rows read it.
    void poolPriceFilesReadByRows_data()
    {
        QTest::addColumn<QStringList>("paths");
        const QString price = QStringLiteral("article,VK_PREIS,PREIS");
        QTest::newRow("sales prices") << QStringList{kEan, kName, price, QStringLiteral("article,VK_PREIS,WAEHRUNG")};
        QTest::newRow("two price lists") << QStringList{kEan, price, QStringLiteral("article,EK_PREIS,PREIS"),
                                                        QStringLiteral("article,EK_PREIS,WAEHRUNG")};
        QTest::newRow("key not mapped") << QStringList{kName, price};
        // The unknown field is placed before the price, so a column wrongly left out would shift
        // the price and show up in the bytes.
        QTest::newRow("field not in the list") << QStringList{kEan, QStringLiteral("article,VK_PREIS,KEIN_FELD"), price};
    }
    void poolPriceFilesReadByRows()
    {
        QFETCH(QStringList, paths);
        QSqlQuery query(db.connection.database());
        const auto cleanUp = qScopeGuard([&query] { query.exec(QStringLiteral("DELETE FROM Prices")); });
        QVERIFY(insertPoolPrices(query));
        const QList<ORVMapEntry> entries = mapping(paths);
        const QStringList lists = OV_ImportExportController::mappedDetailDefs(entries);
        const QUuid pool = db.data.poolAssortmentId;
        Orvelo_Artikel_Db_Object articles;
        articles.setConnection(db.connection);
        // The fixture is one the lists are read row by row for.
        for (const QString &list : lists)
            QVERIFY2(articles.assortmentListLinkField(pool, lists, list) != 0, qPrintable(list));

        const QString target = dir.filePath(QStringLiteral("byrows.csv"));
        const QString whole = dir.filePath(QStringLiteral("loaded.csv"));
        OV_ImportExportController c;
        attachToDb(c, db);
        QVERIFY2(c.exportCsv(target, entries, pool, QStringLiteral("UTF8"), 100, 1000), qPrintable(c.lastMessage()));
        QString error;
        QList<Orvelo_Artikel> rows = c.loadExportArticles(pool, true, 100, 1000, error);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        QCOMPARE(rows.size(), 2500);
        // Builds the reference in the other way: whole articles with their lists in memory,
        // written by the two writer functions that the row-by-row export does without.
        QVERIFY2(articles.loadDynamicAssortmentData(rows, pool, lists), qPrintable(articles.lastError()));
        QVERIFY2(c.writeMainCsv(whole, rows, entries, QStringLiteral("UTF8")), qPrintable(c.lastMessage()));
        QVERIFY2(c.writeSeparateCsvFiles(whole, rows, entries, QStringLiteral("UTF8")), qPrintable(c.lastMessage()));
        QCOMPARE(fileBytes(target), fileBytes(whole));
        for (const QString &list : lists) {
            const QByteArray bytes = fileBytes(OV_ImportExportController::detailFileName(target, list));
            // Far more lines than a heading, so the byte comparison covers a real file for each
            // mapped list.
            QVERIFY2(bytes.count('\n') > 250, qPrintable(list));
            QCOMPARE(bytes, fileBytes(OV_ImportExportController::detailFileName(whole, list)));
        }
    }

    // A list read row by row gives each row to the article it links, with
    // the values asked for as the loaded list has them, in the list's order,
    // also when the articles are not in the order the rows come in; rows of
    // other types and of articles not given are passed over.
    void listRowsFindTheirArticles_data()
    {
        QTest::addColumn<bool>("reversed");
        QTest::addColumn<int>("dropped");
        QTest::newRow("read order") << false << 0;
        QTest::newRow("reversed") << true << 0;
        QTest::newRow("reversed, a tenth not given") << true << 10;
    }
    void listRowsFindTheirArticles()
    {
        QFETCH(bool, reversed);
        QFETCH(int, dropped);
        QSqlQuery query(db.connection.database());
        const auto cleanUp = qScopeGuard([&query] { query.exec(QStringLiteral("DELETE FROM Prices")); });
        QVERIFY(insertPoolPrices(query));
        const QUuid pool = db.data.poolAssortmentId;
        const QStringList lists{QStringLiteral("VK_PREIS")};
        Orvelo_Artikel_Db_Object articles;
        articles.setConnection(db.connection);
        QList<Orvelo_Artikel> loaded;
        QVERIFY2(articles.selectAssortmentArticles(loaded, pool), qPrintable(articles.lastError()));
        if (reversed)
            std::reverse(loaded.begin(), loaded.end());
        // The predicate counts its calls to pick about one article in ten. The condition keeps the
        // remainder from being taken with 0. The rows of the removed articles stay in the table,
        // so the read meets links that belong to no given article.
        if (dropped > 0)
            loaded.removeIf([&, i = 0](const Orvelo_Artikel &) mutable { return i++ % dropped == 0; });
        QVERIFY2(articles.loadDynamicAssortmentData(loaded, pool, lists), qPrintable(articles.lastError()));
        const int link = articles.assortmentListLinkField(pool, lists, lists.first());
        QVERIFY(link != 0);
        QList<QUuid> ids;
        // The ids follow the order of the loaded articles, because the position handed to the
        // callback is an index into this list and is compared with the article at the same place.
        for (const Orvelo_Artikel &article : std::as_const(loaded))
            ids.append(article.value(link).toUuid());
        const OV_DataDef prices = OV_DataObjectManager::instance()->dataDef(lists.first());
        // The order of the field ids matters: the callback reads place 0 as the price and place 1
        // as the currency.
        const QList<int> fields{prices.fieldIdsByName().value(QStringLiteral("PREIS")),
                                prices.fieldIdsByName().value(QStringLiteral("WAEHRUNG"))};
        // Sized in advance with one empty entry per article, since the callback indexes straight
        // into it. An article without prices keeps its empty list, which must equal the empty list
        // loaded for it.
        QList<QStringList> visited(loaded.size());
        QVERIFY2(articles.visitAssortmentList(ids, pool, lists, lists.first(), fields,
                                              [&](qsizetype at, const OrveloItem &row) {
                                                  visited[at].append(row.value(fields.at(0)).toString() + QLatin1Char(' ')
                                                                     + row.value(fields.at(1)).toString());
                                              }),
                 qPrintable(articles.lastError()));
        int rows = 0;
        for (qsizetype i = 0; i < loaded.size(); ++i) {
            QStringList expected;
            for (const OrveloItem &price : loaded.at(i).list(lists.first()))
                expected.append(price.value(QStringLiteral("PREIS")).toString() + QLatin1Char(' ')
                                + price.value(QStringLiteral("WAEHRUNG")).toString());
            QCOMPARE(visited.at(i), expected);
            rows += int(expected.size());
        }
        // Sales prices of most articles, two for some.
        QVERIFY(rows > loaded.size() * 8 / 10);
    }

    // The articles' links must be distinct uuids: an id twice or a null one
    // reads nothing and says so.
    void listLinksMustBeDistinct_data()
    {
        QTest::addColumn<bool>("nullId");
        QTest::newRow("an id twice") << false;
        QTest::newRow("a null id") << true;
    }
    void listLinksMustBeDistinct()
    {
        QFETCH(bool, nullId);
        const QUuid pool = db.data.poolAssortmentId;
        const QStringList lists{QStringLiteral("VK_PREIS")};
        Orvelo_Artikel_Db_Object articles;
        articles.setConnection(db.connection);
        QList<Orvelo_Artikel> loaded;
        QVERIFY2(articles.selectAssortmentArticles(loaded, pool), qPrintable(articles.lastError()));
        const int link = articles.assortmentListLinkField(pool, lists, lists.first());
        QVERIFY(link != 0);
        QList<QUuid> ids;
        for (const Orvelo_Artikel &article : std::as_const(loaded))
            ids.append(article.value(link).toUuid());
        // Makes sure that places 2 and 7, used next, exist.
        QVERIFY(ids.size() > 10);
        // One bad entry among otherwise good ones: either place 7 repeats the id at place 2, or it
        // becomes null. Both must be refused with the same message.
        ids[7] = nullId ? QUuid() : ids.at(2);
        int visited = 0;
        QVERIFY(!articles.visitAssortmentList(ids, pool, lists, lists.first(), {},
                                              [&visited](qsizetype, const OrveloItem &) { ++visited; }));
        QVERIFY2(articles.lastError().contains(QStringLiteral("not distinct")), qPrintable(articles.lastError()));
        // The links have to be checked before the first row is handed out, or a caller might
        // already have written part of its output when the call fails.
        QCOMPARE(visited, 0);
    }

    // A failed read of a list leaves every file as it was and says why,
    // as a failed load of the articles' details does.
    void poolPriceReadFailureWritesNothing()
    {
        QSqlQuery query(db.connection.database());
        QVERIFY2(query.exec(QStringLiteral("ALTER TABLE Prices RENAME TO Prices_away")), qPrintable(query.lastError().text()));
        // Puts the table back however the function ends; the tests after this one share the same
        // database.
        const auto restore = qScopeGuard([&query] { query.exec(QStringLiteral("ALTER TABLE Prices_away RENAME TO Prices")); });
        const QString target = dir.filePath(QStringLiteral("prices-kept.csv"));
        {
            QFile file(target);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("kept\r\n");
        }
        const QString prices = OV_ImportExportController::detailFileName(target, QStringLiteral("VK_PREIS"));
        // Removed beforehand, so that its absence at the end says something about this export.
        QFile::remove(prices);
        OV_ImportExportController c;
        attachToDb(c, db);
        QVERIFY(!c.exportCsv(target, mapping({kEan, kName, QStringLiteral("article,VK_PREIS,PREIS")}),
                             db.data.poolAssortmentId, QStringLiteral("UTF8"), 100, 1000));
        // The message has a fixed beginning and then the database's own text, which differs
        // between back ends. Only the beginning and the table's name are therefore checked.
        QVERIFY2(c.lastMessage().startsWith(QStringLiteral("Can not load article details, error ")), qPrintable(c.lastMessage()));
        QVERIFY2(c.lastMessage().contains(QStringLiteral("Prices")), qPrintable(c.lastMessage()));
        QCOMPARE(fileBytes(target), QByteArray("kept\r\n"));
        QVERIFY(!QFile::exists(prices));
    }

    // A stored name with separator, quotes, a blank run and umlauts comes out
    // of a pool export in the file's encoding, the same bytes as the file of
    // the loaded articles.
    void poolNameBytes_data()
    {
        QTest::addColumn<QString>("encoding");
        QTest::addColumn<QByteArray>("nameField");
        // The stored name loses its trailing blank, and its two blanks become one. The semicolon
        // forces quotes around the field, and quotes inside it are doubled. The euro sign takes
        // three bytes in UTF-8 and is 0x80 in CP1252; Latin-1 has no such character, so a question
        // mark stands in for it.
        QTest::newRow("utf8") << "UTF8" << QByteArray("\"M\xC3\xBCller; \"\"S\xC3\xB6hne\"\" \xE2\x82\xAC 5\"");
        QTest::newRow("cp1252") << "ANSI(CP1252)" << QByteArray("\"M\xFCller; \"\"S\xF6hne\"\" \x80 5\"");
        QTest::newRow("latin1") << "ISO8859-1" << QByteArray("\"M\xFCller; \"\"S\xF6hne\"\" ? 5\"");
    }
    void poolNameBytes()
    {
        QFETCH(QString, encoding);
        QFETCH(QByteArray, nameField);
        const Article &a = db.data.pool.at(7);
        const QString stored = QStringLiteral("Müller; \"Söhne\"  € 5 ");
        const QString error = BackendFixture::exec(db.connection.database(),
                                                   QStringLiteral("UPDATE Article SET ARTIKELNAME = ? WHERE EAN = ?"),
                                                   {stored, a.ean});
        QVERIFY2(error.isEmpty(), qPrintable(error));
        OV_ImportExportController c;
        attachToDb(c, db);
        const QList<ORVMapEntry> entries = mapping({kEan, kName});
        // The data tag goes into the file name, so each encoding writes a file of its own.
        const QString target = dir.filePath(QStringLiteral("names-%1.csv").arg(QTest::currentDataTag()));
        QVERIFY2(c.exportCsv(target, entries, db.data.poolAssortmentId, encoding, 100, 1000), qPrintable(c.lastMessage()));
        const QList<QByteArray> lines = fileBytes(target).split('\n');
        // The lines end in a carriage return and a line feed. Splitting at the line feed leaves
        // the return at the end of each line, so it belongs to the expected bytes.
        const QByteArray expected = a.ean.toLatin1() + ';' + nameField + '\r';
        // The name was set by EAN and the pool holds that EAN once, so exactly one line must
        // match. Counting whole lines also proves that nothing precedes the EAN or follows the
        // name.
        QCOMPARE(std::count(lines.cbegin(), lines.cend(), expected), qsizetype(1));
        QString loadError;
        const QList<Orvelo_Artikel> rows = c.loadExportArticles(db.data.poolAssortmentId, true, 100, 1000, loadError);
        QVERIFY2(loadError.isEmpty(), qPrintable(loadError));
        const QString whole = dir.filePath(QStringLiteral("names-whole-%1.csv").arg(QTest::currentDataTag()));
        QVERIFY2(c.writeMainCsv(whole, rows, entries, encoding), qPrintable(c.lastMessage()));
        QCOMPARE(fileBytes(target), fileBytes(whole));
    }

    // A pool export that reads no rows or cannot open its file fails and
    // leaves what is there; no half-written file takes the target's place.
    void poolExportFailuresKeepTheTarget_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<bool>("missingFolder");
        QTest::addColumn<bool>("messageExpected");
        // Relies on the generated pool having no deleted articles, so type 200 selects nothing.
        // That failure carries no message, while a target that cannot be opened is named in one.
        QTest::newRow("no deleted articles") << 200 << false << false;
        QTest::newRow("folder missing") << 100 << true << true;
    }
    void poolExportFailuresKeepTheTarget()
    {
        QFETCH(int, type);
        QFETCH(bool, missingFolder);
        QFETCH(bool, messageExpected);
        const QString target = missingFolder ? dir.filePath("absent/pool.csv") : dir.filePath("pool-kept.csv");
        if (!missingFolder) {
            QFile file(target);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("kept;\xC3\xA4\r\n");
        }
        OV_ImportExportController c;
        attachToDb(c, db);
        SignalLog log;
        log.attach(c);
        QVERIFY(!c.exportCsv(target, mapping({kEan, kName}), db.data.poolAssortmentId, QStringLiteral("UTF8"), type, 1000));
        QCOMPARE(c.lastMessage(), messageExpected ? QStringLiteral("can not open file %1!").arg(target) : QString());
        // Without rows nothing is reported as exported.
        QCOMPARE(log.entries.contains(QStringLiteral("text:Exporting main CSV file...")), missingFolder);
        if (missingFolder)
            QVERIFY(!QFile::exists(target));
        else
            QCOMPARE(fileBytes(target), QByteArray("kept;\xC3\xA4\r\n"));
        // No temporary file is left beside it.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files).filter(QStringLiteral("pool-kept.csv.")), QStringList());
    }
};

IV_TEST_CLASS(TestCsvExportBatches)
#include "tst_csv_export_db.moc"
