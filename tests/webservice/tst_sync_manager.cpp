// The assortment synchronisation against the loopback server on every back
// end: a changed article updates its stored row, the next run asks for the
// changes since the last one, a failed article request does not stall the
// run (the article stays pending and the next run fetches it), GTINs that
// could change the request path are refused, and a stop request ends a run.
// Also the code-list download with its import through the code-list update.

#include "BackendFixture.h"
#include "LoopbackServer.h"
#include "TestMain.h"
#include "WebDatabase.h"
#include "WebTestSupport.h"

#include "classsystem/OV_Codelist_Update.h"
#include "core/datadef/OV_DataObjectManager.h"
#include "core/items/OV_AssortmentSync.h"
#include "core/items/Orvelo_Artikel.h"
#include "core/items/Orvelo_Assortment.h"
#include "core/items/Orvelo_Client.h"
#include "core/OV_PathHelper.h"
#include "core/items/Orvelo_Medien.h"
#include "core/items/OV_GroupItem.h"
#include "core/items/OV_GroupMap.h"
#include "core/shell/OV_PathSettings.h"
#include "db/ORV_Db_Controller.h"
#include "db/tables/OV_AssortmentSync_Db_Object.h"
#include "db/tables/OV_AssortmentSync_Items_Db_Object.h"
#include "db/tables/OV_CodeList_Db_Object.h"
#include "db/tables/Orvelo_Artikel_Db_Object.h"
#include "db/tables/Orvelo_Assortment_Db_Object.h"
#include "db/tables/Orvelo_Client_Db_Object.h"
#include "publishing/ORVConnect.h"
#include "publishing/OV_Codelist_Download_Execute.h"
#include "publishing/OV_Codelist_Downloader.h"
#include "publishing/Orvelo_Sync_Manager.h"
#include "xml/Orveloxml_StreamReader.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace WebTest;

namespace {

using S = OV_AssortmentSync;
// Field ids of the item rows as items() reads them through OrveloItem::value(). They have to match
// the numbering in the item table's definition; with other ids the helper would read other columns
// without any error.
enum ItemField { ItemEan = 2, ItemDone = 3 };

// The text goes into the XML unescaped, unlike in articleWithDetails(), so callers pass texts
// without markup characters such as & or <. Both values are given to one arg() call, which fills
// the markers in a single pass and leaves a %1 inside a text alone.
QByteArray articleXml(const QString &ean, const QString &text)
{
    return (QStringLiteral("<ARTIKEL mode=\"update\"><EAN>%1</EAN><TEXT1>%2</TEXT1></ARTIKEL>").arg(ean, text)).toUtf8();
}

// An empty list gives an object with an empty changedGTINs array, which is the answer for "nothing
// changed"; the key is present either way.
QByteArray changes(const QStringList &gtins)
{
    return QJsonDocument(QJsonObject{{QStringLiteral("changedGTINs"), QJsonArray::fromStringList(gtins)}}).toJson();
}

// The detail lists of an article answer: texts by language code, sales
// prices by country, media by source.
struct Details
{
    // Pairs of language code and text. The test tables fill Details by position, so the order
    // texts, prices, media has to stay as it is; texts and prices share one type, and swapping
    // them would still compile.
    QList<std::pair<QString, QString>> texts;
    // Pairs of country code and price. The price stays a string such as "6.99", so that it reaches
    // the XML exactly as written.
    QList<std::pair<QString, QString>> prices;
    QStringList media;
};

// An empty list in details leaves out its elements altogether, so the answer then says nothing
// about that kind of detail. Texts and media sources are escaped here, which lets the tables use
// any characters in them.
QByteArray articleWithDetails(const QString &ean, const QString &text, const Details &details)
{
    QString xml = QStringLiteral("<ARTIKEL mode=\"update\"><EAN>%1</EAN><TEXT1>%2</TEXT1>").arg(ean, text.toHtmlEscaped());
    // Counted up before use, so the first medium gets 1. In the "fewer rows" case b.jpg is number
    // 2 in the first answer and number 1 in the second.
    int sequence = 0;
    // The two arg() calls are chained, so the second one also looks at the inserted source. A
    // source must therefore not contain a percent sign followed by a digit.
    for (const QString &source : details.media)
        xml += QStringLiteral("<MEDIEN><DOKUMENTART>BILD</DOKUMENTART><QUELLE>%1</QUELLE><REIHENFOLGE>%2</REIHENFOLGE></MEDIEN>")
                   .arg(source.toHtmlEscaped())
                   .arg(++sequence);
    for (const auto &[language, value] : details.texts)
        xml += QStringLiteral("<ARTIKELTEXTE><SPRACHE>%1</SPRACHE><TEXT1>%2</TEXT1></ARTIKELTEXTE>")
                   .arg(language, value.toHtmlEscaped());
    // Start date, tax, currency, unit and lower limit are the same for every price. Two answers
    // can therefore differ in their prices by country and amount only, and a difference in the
    // rows points to one of these two.
    for (const auto &[country, price] : details.prices)
        xml += QStringLiteral("<VK_PREIS><LAND>%1</LAND><GUELTIGKEITSBEGINN>01012024</GUELTIGKEITSBEGINN>"
                              "<UMSATZSTEUER>19.00</UMSATZSTEUER><WAEHRUNG>EUR</WAEHRUNG><PREIS>%2</PREIS>"
                              "<PREISBASIS>1</PREISBASIS><MASSEINHEIT>PCE</MASSEINHEIT><UNTERGRENZE>1.00</UNTERGRENZE>"
                              "</VK_PREIS>")
                   .arg(country, price);
    return (xml + QStringLiteral("</ARTIKEL>")).toUtf8();
}

// Definition name -> the sorted rows of an article's detail lists and group
// entries, each row as its values without keys, ids and times.
QMap<QString, QStringList> detailRows(const Orvelo_Artikel &article)
{
    // Values that differ between a stored row and the same row freshly read from an answer. Left
    // in, they would make every comparison of detailRows() with answerRows() fail although the
    // content is equal.
    static const QSet<QString> skipped{QStringLiteral("ArticleId"), QStringLiteral("Id"), QStringLiteral("Changed"),
                                       QStringLiteral("Sequence")};
    // Turns one row into a line like "A=1;B=2". The names come from a QHash, whose order is not
    // fixed, so the parts are sorted before joining. Invalid, null and empty values are left out,
    // which makes an empty column equal to a value the answer never mentioned.
    const auto text = [](const OrveloItem &row) {
        QStringList values;
        const QHash<int, QString> names = row.fieldNamesById();
        for (auto it = names.cbegin(); it != names.cend(); ++it) {
            const QString &name = it.value();
            const QVariant value = row.value(it.key());
            if (!skipped.contains(name) && value.isValid() && !value.isNull() && !value.toString().isEmpty())
                values << name + QLatin1Char('=') + value.toString();
        }
        values.sort();
        return values.join(QLatin1Char(';'));
    };
    // Keyed by the definition name of each row and not by the key of the list holding it. The
    // entry is created when the first row is added, so an empty list leaves no key and equals a
    // list that does not exist.
    QMap<QString, QStringList> rows;
    const OV_ListMap &lists = article.dynamicLists();
    for (auto it = lists.cbegin(); it != lists.cend(); ++it) {
        for (const OrveloItem &row : it.value())
            rows[row.dataDefName()] << text(row);
    }
    // Group entries go into the same map as the list rows, so callers need not know whether a kind
    // of detail is kept as a list or in a group.
    for (const OV_GroupItem &group : article.groups()) {
        for (const OrveloItem &entry : group.items())
            rows[entry.dataDefName()] << text(entry);
    }
    // Rows come in database order on one side and in answer order on the other; sorting makes them
    // comparable. Duplicates are kept, so a row stored twice shows up as a difference.
    for (QStringList &list : rows)
        list.sort();
    return rows;
}

// The detail rows the exchange reader makes of an answer.
QMap<QString, QStringList> answerRows(const QByteArray &answer)
{
    // The expected rows come from the reader and are not written by hand, so number and date
    // formats need no second definition here. If the answer does not hold exactly one article the
    // result is an empty map, so a caller has to make sure that its expectation is not empty.
    Orveloxml_StreamReader reader;
    reader.schema = Xsd_Info::current();
    reader.readArticles(answer);
    return reader.articleList.size() == 1 ? detailRows(reader.articleList.first()) : QMap<QString, QStringList>();
}

} // namespace

// The data-driven tests keep Details in a column, and QTest handles column values through the
// meta-type system. The macro has to stand at global scope, hence outside the unnamed namespace
// above.
Q_DECLARE_METATYPE(Details)

class TestSyncManager : public QObject
{
    Q_OBJECT
    BackendFixture fixture;
    // Filled by openDatabase() in initTestCase() and deleted by cleanupTestCase(). It is still
    // null when the database could not be set up, which is why the code checks it before use.
    ORV_Db_Controller *controller = nullptr;
    LoopbackServer server;
    QTemporaryDir home;
    // The HOME value found at the start; cleanupTestCase() puts it back so that the class behind
    // this one in the same process sees the original environment.
    QByteArray oldHome;
    QUuid clientId;
    QUuid assortmentId;
    // The GLN stored with the assortment and also used in the expected request paths. Both have to
    // be the same value, otherwise the routes set up here would not match the requests of a run.
    const QString gln = QStringLiteral("4012345000009");

    // The GTIN is inserted as it is, without encoding: "4006381333931" gives
    // /service/v2/articles/4012345000009/4006381333931/orveloxml.
    QString articlePath(const QString &gtin) const
    {
        return QStringLiteral("/service/v2/articles/") + gln + QLatin1Char('/') + gtin + QStringLiteral("/orveloxml");
    }
    // "0" stands for a first run that has no earlier record; later runs use the end of the last
    // record in milliseconds since the epoch.
    QByteArray changesTarget(const QString &modified) const
    {
        return (QStringLiteral("/service/v2/articles/") + gln + QStringLiteral("/changes?modified=") + modified).toUtf8();
    }
    // Reads the article without its detail lists, which is enough for counting rows and checking
    // TEXT1. A failing select only prints the database's text here; it is the size check in the
    // calling test that turns it into a failure.
    QList<Orvelo_Artikel> stored(const QString &ean)
    {
        QList<Orvelo_Artikel> out;
        if (!Orvelo_Artikel_Db_Object::instance()->selectByEans({ean}, out, assortmentId, false))
            qWarning("%s", qPrintable(Orvelo_Artikel_Db_Object::instance()->lastError()));
        return out;
    }
    // The same query with the detail lists loaded. detailRows() needs this variant, as it works on
    // the lists and groups of the article object.
    QList<Orvelo_Artikel> withDetails(const QString &ean)
    {
        QList<Orvelo_Artikel> out;
        if (!Orvelo_Artikel_Db_Object::instance()->selectByEans({ean}, out, assortmentId, true))
            qWarning("%s", qPrintable(Orvelo_Artikel_Db_Object::instance()->lastError()));
        return out;
    }
    QList<OV_AssortmentSync> records() { return OV_AssortmentSync_Db_Object::instance()->select({assortmentId}, 1); }
    // EAN -> done of the run's items.
    QMap<QString, bool> items(const QUuid &run)
    {
        // A map holds one value per EAN, so a second item row for the same article would overwrite
        // the first and not be noticed. Its keys are sorted, which lets a test compare keys() with
        // a list directly.
        QMap<QString, bool> result;
        for (const OrveloItem &item : OV_AssortmentSync_Items_Db_Object::instance()->select({run}))
            result.insert(item.value(ItemEan).toString(), item.value(ItemDone).toBool());
        return result;
    }
    // The requests of a run: the customers and changes requests in their
    // order, then the article requests sorted (the pending items of a run
    // come in no particular order).
    QList<QByteArray> runTargets() const
    {
        QList<QByteArray> targets = server.targets();
        // The first two requests keep their order because that order is part of what is tested.
        // The minimum guards short runs: with one request head is 1 and the sorted range is empty,
        // where a fixed 2 would step past the end.
        const qsizetype head = qMin<qsizetype>(2, targets.size());
        std::sort(targets.begin() + head, targets.end());
        return targets;
    }
    // Counts exact matches since the last clearRequests(), so a test with two runs has to clear in
    // between if it wants the numbers of the second one.
    int requestsFor(const QString &target)
    {
        return int(server.targets().count(target.toUtf8()));
    }
    // Runs one synchronisation to its end; false when it did not end.
    bool runSync(Orvelo_Sync_Manager &manager)
    {
        // The spy has to exist before the run starts, because a run may end inside
        // getAssortments() itself. In that case the signal is already recorded and the size check
        // answers; waiting for another one would last the full 30 seconds and fail.
        QSignalSpy finished(&manager, &Orvelo_Sync_Manager::loadAssortmentfinished);
        manager.getAssortments();
        return finished.size() == 1 || finished.wait(30000);
    }
    // Sets the manager up without its timer (the false), so a run starts only when a test asks for
    // it. The manager gets just the address of the client, hence each test declares the client
    // first: locals are destroyed in reverse order, and the client outlives the manager.
    void prepare(Orvelo_Sync_Manager &manager, ORVConnect &client)
    {
        QVERIFY(manager.init(QStringLiteral(":/files/OrveloSchema.xsd"), false));
        manager.setWebClient(&client);
        manager.setConnection(controller->connection());
        manager.setClientId(clientId);
    }
    // Returns the error text of the statement, empty when it went through; tests compare it with
    // QString(). The statement runs on the same connection that the manager is given.
    QString exec(const QString &sql)
    {
        return BackendFixture::exec(controller->connection().database(), sql);
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(home.isValid());
        oldHome = qgetenv("HOME");
        // Set before the database is opened and before any manager exists, so that paths derived
        // from HOME during the tests end up in the temporary directory.
        qputenv("HOME", QFile::encodeName(home.path()));
        clientId = openDatabase(fixture, controller, QStringLiteral("websync"));
        IV_REQUIRE_BACKEND(fixture);
        QVERIFY2(!clientId.isNull(), qPrintable(controller ? controller->errorText() : fixture.problem()));
        QVERIFY(server.start());
        // Inserted once for the whole class. init() does not touch the assortment table, so every
        // test finds this row again. The AutoSync flag is what makes a run pick it up.
        Orvelo_Assortment assortment;
        assortmentId = QUuid::createUuid();
        assortment.setId(assortmentId);
        assortment.setGln(gln);
        assortment.setClientId(clientId);
        assortment.setValue(Orvelo_Assortment::FieldName, QStringLiteral("Synchronsortiment ä"));
        assortment.setValue(Orvelo_Assortment::FieldAutoSync, true);
        QVERIFY2(Orvelo_Assortment_Db_Object::instance()->insertItem(assortment),
                 qPrintable(Orvelo_Assortment_Db_Object::instance()->lastError()));
    }
    void cleanupTestCase()
    {
        // The database may never have been opened, so the controller can be null. The connection
        // is closed before the fixture is torn down, so that none is left open on a database that
        // is about to go.
        if (controller) {
            controller->closeConnection();
            delete controller;
        }
        fixture.tearDown();
        qputenv("HOME", oldHome);
    }
    void init()
    {
        QVERIFY(controller);
        const OV_SqlDialect &d = fixture.dialect();
        // Item rows refer to a run, so they are deleted before the runs. With no record left, the
        // first run of each test asks with modified=0, and the tests rely on that when they set up
        // their routes. The dialect does the quoting, as it differs between back ends.
        for (const char *table : {"AssortmentSyncItems", "AssortmentSync", "Article"})
            QCOMPARE(exec(QStringLiteral("DELETE FROM ") + d.quote(QLatin1String(table))), QString());
        server.clearRoutes();
        server.clearRequests();
        // A run starts with the customers request, so a test needs an answer for it even if it is
        // about something else. No business relations means that there is nothing to take over.
        server.route("/service/v2/customers", LoopbackResponse::json("{\"businessRelations\":[]}"));
    }

    // The first run asks for every change, stores the articles and closes
    // its record; the next run asks for the changes since that record ended,
    // and a changed article updates its row instead of adding one.
    void changedArticleUpdatesItsRow()
    {
        ORVConnect client(settingsFor(server));
        Orvelo_Sync_Manager manager;
        prepare(manager, client);
        const QString a = QStringLiteral("4006381333931");
        const QString b = QStringLiteral("4012345678901");
        server.route(changesTarget(QStringLiteral("0")), LoopbackResponse::json(changes({a, b})));
        server.route(articlePath(a).toUtf8(), LoopbackResponse::xml(articleXml(a, QStringLiteral("alt"))));
        server.route(articlePath(b).toUtf8(), LoopbackResponse::xml(articleXml(b, QStringLiteral("Zweiter 中文"))));
        QVERIFY(runSync(manager));
        // The article paths are listed in sorted order because runTargets() sorts them: 4006...
        // comes before 4012..., whichever was requested first.
        QCOMPARE(runTargets(), (QList<QByteArray>{"/service/v2/customers", changesTarget(QStringLiteral("0")),
                                                   articlePath(a).toUtf8(), articlePath(b).toUtf8()}));
        for (const LoopbackRequest &request : server.requests())
            QVERIFY(request.hasHeader("X-ORV-APIKEY"));
        // Skips the customers and the changes request, so the check covers the article requests
        // only.
        for (const LoopbackRequest &request : server.requests().mid(2))
            QCOMPARE(request.header("Accept-Type"), QByteArray("application/xml"));
        QCOMPARE(stored(a).size(), 1);
        QCOMPARE(stored(a).first().value(QStringLiteral("TEXT1")).toString(), QStringLiteral("alt"));
        QCOMPARE(stored(b).first().value(QStringLiteral("TEXT1")).toString(), QStringLiteral("Zweiter 中文"));
        QList<OV_AssortmentSync> runs = records();
        QCOMPARE(runs.size(), 1);
        QVERIFY(runs.first().value(S::FieldDone).toBool());
        const QDateTime end = runs.first().value(S::FieldEnd).toDateTime();
        QVERIFY(end.isValid());
        QCOMPARE(items(runs.first().value(S::FieldId).toUuid()), (QMap<QString, bool>{{a, true}, {b, true}}));
        // Remembered before the second run. If the article were deleted and inserted again there
        // would still be one row with the new text; only the unchanged id shows that the row was
        // updated.
        const QUuid articleId = stored(a).first().id();

        server.clearRequests();
        // The expected value is cut to whole seconds before it becomes milliseconds: an end at
        // 1700000005.678 s gives 1700000005000. Using the milliseconds of the end time directly
        // would produce a request path that does not match.
        const QString modified = QString::number(end.toSecsSinceEpoch() * 1000);
        server.route(changesTarget(modified), LoopbackResponse::json(changes({a})));
        server.route(articlePath(a).toUtf8(), LoopbackResponse::xml(articleXml(a, QStringLiteral("Grüße 🌍 neu"))));
        QVERIFY(runSync(manager));
        // Only one article is requested here, so the order is fixed and the unsorted list can be
        // compared.
        QCOMPARE(server.targets(), (QList<QByteArray>{"/service/v2/customers", changesTarget(modified),
                                                       articlePath(a).toUtf8()}));
        QVERIFY(modified.endsWith(QLatin1String("000")));
        const QList<Orvelo_Artikel> after = stored(a);
        QCOMPARE(after.size(), 1);
        QCOMPARE(after.first().id(), articleId);
        QCOMPARE(after.first().value(QStringLiteral("TEXT1")).toString(), QStringLiteral("Grüße 🌍 neu"));
        runs = records();
        // The first record was closed, so the second run writes one of its own; contrast
        // failedRequestDoesNotStall(), where the open record is continued and the count stays at
        // 1.
        QCOMPARE(runs.size(), 2);
        for (const OV_AssortmentSync &run : std::as_const(runs))
            QVERIFY(run.value(S::FieldDone).toBool());
    }

    // Each detail list an answer brings replaces the stored rows of the
    // article: changed texts, prices and media take the place of the old
    // ones, rows an answer no longer has go, and the same answer twice
    // leaves one row each.
    void detailListsReplaced_data()
    {
        QTest::addColumn<Details>("first");
        QTest::addColumn<Details>("second");
        const Details base{{{QStringLiteral("EN"), QStringLiteral("Screwdriver 5.5")}},
                           {{QStringLiteral("DE"), QStringLiteral("6.99")}},
                           {QStringLiteral("bild_1.jpg")}};
        // Touches every kind of detail at once: the English text changes and a French one is
        // added, the German price goes from 6.99 to 7.49, and one picture takes the place of
        // another.
        QTest::newRow("texts prices media changed")
            << base
            << Details{{{QStringLiteral("EN"), QStringLiteral("Screwdriver – new 🔧")},
                        {QStringLiteral("FR"), QStringLiteral("Tournevis à fente")}},
                       {{QStringLiteral("DE"), QStringLiteral("7.49")}},
                       {QStringLiteral("bild_2.jpg")}};
        QTest::newRow("same answer twice") << base << base;
        // Every list shrinks from two rows to one. The Austrian price also changes from 7.19 to
        // 7.29, so the surviving row has to be updated while the German one disappears.
        QTest::newRow("fewer rows")
            << Details{{{QStringLiteral("EN"), QStringLiteral("Screwdriver")}, {QStringLiteral("ZH"), QStringLiteral("螺丝刀")}},
                       {{QStringLiteral("DE"), QStringLiteral("6.99")}, {QStringLiteral("AT"), QStringLiteral("7.19")}},
                       {QStringLiteral("a.jpg"), QStringLiteral("b.jpg")}}
            << Details{{{QStringLiteral("ZH"), QStringLiteral("螺丝刀")}},
                       {{QStringLiteral("AT"), QStringLiteral("7.29")}},
                       {QStringLiteral("b.jpg")}};
    }
    void detailListsReplaced()
    {
        QFETCH(Details, first);
        QFETCH(Details, second);
        ORVConnect client(settingsFor(server));
        Orvelo_Sync_Manager manager;
        prepare(manager, client);
        QSignalSpy errors(&manager, &Orvelo_Sync_Manager::error);
        const QString ean = QStringLiteral("4006381333931");
        const QByteArray before = articleWithDetails(ean, QStringLiteral("alt"), first);
        const QByteArray after = articleWithDetails(ean, QStringLiteral("neu ü"), second);
        server.route(changesTarget(QStringLiteral("0")), LoopbackResponse::json(changes({ean})));
        server.route(articlePath(ean).toUtf8(), LoopbackResponse::xml(before));
        QVERIFY(runSync(manager));
        QList<Orvelo_Artikel> stored = withDetails(ean);
        QCOMPARE(stored.size(), 1);
        const QMap<QString, QStringList> expectedBefore = answerRows(before);
        // Without these three checks a problem in the reader could pass unseen: an answer it
        // cannot read gives an empty map, and that equals an article stored without any details.
        QVERIFY(expectedBefore.contains(QStringLiteral("TextEntry")));
        QVERIFY(expectedBefore.contains(QStringLiteral("VK_PREIS")));
        QVERIFY(expectedBefore.contains(QStringLiteral("Medien")));
        // A row whose values were all skipped or empty becomes an empty line, and two such lines
        // would match whatever the rows really hold. Requiring an equals sign proves that there is
        // content to compare.
        for (const QStringList &rows : expectedBefore) {
            for (const QString &row : rows)
                QVERIFY2(row.contains(QLatin1Char('=')), qPrintable(row));
        }
        QCOMPARE(detailRows(stored.first()), expectedBefore);
        const QUuid articleId = stored.first().id();

        // The first pass replaces the old rows, the second brings the identical answer again. Rows
        // that were added and not replaced would show up as doubles in the second pass at the
        // latest.
        for (int run = 0; run < 2; ++run) {
            server.clearRoutes();
            server.route("/service/v2/customers", LoopbackResponse::json("{\"businessRelations\":[]}"));
            // The modified value depends on when the previous run ended and changes with each
            // pass, so no fixed route can be given. The function tells the two kinds of request
            // apart by their path. It captures by value because the server outlives this test
            // function.
            server.setFallback([ean, after](const LoopbackRequest &request) {
                return request.target.contains("/changes") ? LoopbackResponse::json(changes({ean}))
                                                            : LoopbackResponse::xml(after);
            });
            QVERIFY(runSync(manager));
            stored = withDetails(ean);
            QCOMPARE(stored.size(), 1);
            QCOMPARE(stored.first().id(), articleId);
            QCOMPARE(stored.first().value(QStringLiteral("TEXT1")).toString(), QStringLiteral("neu ü"));
            QCOMPARE(detailRows(stored.first()), answerRows(after));
        }
        QCOMPARE(errors.size(), 0);
        for (const OV_AssortmentSync &record : records())
            QVERIFY(record.value(S::FieldDone).toBool());
    }

    // A run that cannot store an article leaves the stored article with all
    // its detail rows as they were, and the article pending; the next run
    // replaces them.
    void failedStoreKeepsOldRows_data()
    {
        QTest::addColumn<QString>("fault");
        // The words in this column choose the branch further down: "trigger" and "server" are
        // compared by name, and any other value takes the branch with the shortened answer.
        QTest::newRow("price insert refused") << QStringLiteral("trigger");
        QTest::newRow("server error") << QStringLiteral("server");
        QTest::newRow("answer cut off") << QStringLiteral("cut");
    }
    void failedStoreKeepsOldRows()
    {
        QFETCH(QString, fault);
        const QString ean = QStringLiteral("4012345678901");
        const Details old{{{QStringLiteral("EN"), QStringLiteral("Pliers ø 18")}},
                          {{QStringLiteral("DE"), QStringLiteral("12.50")}},
                          {QStringLiteral("zange.jpg")}};
        // The price of another country: inserted, not updated.
        const Details changed{{{QStringLiteral("EN"), QStringLiteral("Pliers ø 20")}, {QStringLiteral("DE"), QStringLiteral("Zange")}},
                              {{QStringLiteral("AT"), QStringLiteral("13.90")}},
                              {QStringLiteral("zange_neu.jpg")}};
        const QByteArray before = articleWithDetails(ean, QStringLiteral("Zange alt"), old);
        const QByteArray after = articleWithDetails(ean, QStringLiteral("Zange neu"), changed);
        ORVConnect client(settingsFor(server, 2000));
        Orvelo_Sync_Manager manager;
        prepare(manager, client);
        server.route(changesTarget(QStringLiteral("0")), LoopbackResponse::json(changes({ean})));
        server.route(articlePath(ean).toUtf8(), LoopbackResponse::xml(before));
        QVERIFY(runSync(manager));
        const QList<Orvelo_Artikel> first = withDetails(ean);
        QCOMPARE(first.size(), 1);
        // The state that has to survive the failure. It is compared with the answer first, so that
        // the later check cannot succeed merely because no details were stored to begin with.
        const QMap<QString, QStringList> oldRows = detailRows(first.first());
        QCOMPARE(oldRows, answerRows(before));

        server.clearRoutes();
        server.route("/service/v2/customers", LoopbackResponse::json("{\"businessRelations\":[]}"));
        // There is exactly one record at this point, so first() is the closed first run. The value
        // is built like the one in changedArticleUpdatesItsRow(), in milliseconds cut to whole
        // seconds.
        const QString changesSince = QString::number(records().first().value(S::FieldEnd).toDateTime().toSecsSinceEpoch() * 1000);
        server.route(changesTarget(changesSince), LoopbackResponse::json(changes({ean})));
        const QString trigger = QStringLiteral("ivsync_refuse_price");
        // The trigger needs the real table name, which the data definition knows. An empty name
        // would only show as a syntax error in the CREATE TRIGGER statement, so it is checked
        // first.
        const QString priceTable = OV_DataObjectManager::instance()->dataDef(QStringLiteral("VK_PREIS")).tableName();
        QVERIFY(!priceTable.isEmpty());
        const OV_SqlDialect &d = fixture.dialect();
        if (fault == QStringLiteral("trigger")) {
            server.route(articlePath(ean).toUtf8(), LoopbackResponse::xml(after));
            // SQLite refuses a row with RAISE inside the trigger body, the other back ends with
            // SIGNAL and the general user-defined SQLSTATE 45000. Both fire on INSERT only; a
            // price that is merely updated would get through, hence the Austrian price in the
            // second answer.
            const QString create =
                fixture.expectedKind() == OV_SqlDialect::Sqlite
                    ? QStringLiteral("CREATE TRIGGER %1 BEFORE INSERT ON %2 BEGIN SELECT RAISE(ABORT, 'refused'); END")
                    : QStringLiteral("CREATE TRIGGER %1 BEFORE INSERT ON %2 FOR EACH ROW SIGNAL SQLSTATE '45000' "
                                     "SET MESSAGE_TEXT = 'refused'");
            QCOMPARE(exec(create.arg(trigger, d.quote(priceTable))), QString());
        } else if (fault == QStringLiteral("server")) {
            server.route(articlePath(ean).toUtf8(), LoopbackResponse::json("{\"error\":\"Wartung\"}", 503));
        } else {
            // The first half of the bytes: the article element is opened but never closed, so the
            // answer arrives with a good status and still is not complete XML.
            server.route(articlePath(ean).toUtf8(), LoopbackResponse::xml(after.left(after.size() / 2)));
        }
        QSignalSpy errors(&manager, &Orvelo_Sync_Manager::error);
        // The result is kept and checked only after the trigger is gone. A failing QVERIFY leaves
        // the function at once, and a trigger left behind would refuse the prices of every later
        // test.
        const bool ended = runSync(manager);
        if (fault == QStringLiteral("trigger"))
            QCOMPARE(exec(QStringLiteral("DROP TRIGGER ") + trigger), QString());
        QVERIFY(ended);
        const QList<Orvelo_Artikel> kept = withDetails(ean);
        QCOMPARE(kept.size(), 1);
        QCOMPARE(kept.first().value(QStringLiteral("TEXT1")).toString(), QStringLiteral("Zange alt"));
        QCOMPARE(detailRows(kept.first()), oldRows);
        // Only the refused insert is checked for its error code, as it is the one fault that
        // arises while storing; the other two go wrong with the answer itself.
        if (fault == QStringLiteral("trigger")) {
            QVERIFY(!errors.isEmpty());
            QCOMPARE(errors.first().value(0).toInt(), int(Orvelo_Sync_Manager::ArticleStoreError));
        }
        QList<OV_AssortmentSync> runs = records();
        QCOMPARE(runs.size(), 2);
        // Picks the record that is not done without relying on the order in which records()
        // returns the two: if the first is done, the open one must be the last.
        const QUuid open = runs.first().value(S::FieldDone).toBool() ? runs.last().value(S::FieldId).toUuid()
                                                                     : runs.first().value(S::FieldId).toUuid();
        QCOMPARE(items(open), (QMap<QString, bool>{{ean, false}}));

        // Answered (and storable) now: the next run replaces the rows.
        server.route(articlePath(ean).toUtf8(), LoopbackResponse::xml(after));
        QVERIFY(runSync(manager));
        const QList<Orvelo_Artikel> replaced = withDetails(ean);
        QCOMPARE(replaced.size(), 1);
        QCOMPARE(replaced.first().value(QStringLiteral("TEXT1")).toString(), QStringLiteral("Zange neu"));
        QCOMPARE(detailRows(replaced.first()), answerRows(after));
        // Looks at the items of the same run id as before. That the entry changes from false to
        // true there shows that the later run finished the open record's work.
        QCOMPARE(items(open), (QMap<QString, bool>{{ean, true}}));
    }

    // A failed article request is tried once more; an article that still
    // fails stays pending, the run ends all the same and its record stays
    // open; the next run continues with the pending article without asking
    // for changes.
    void failedRequestDoesNotStall_data()
    {
        QTest::addColumn<int>("kind");
        QTest::newRow("server error") << 0;
        QTest::newRow("server never answers") << 1;
        QTest::newRow("answer without the article") << 2;
        QTest::newRow("connection closed without answer") << 3;
    }
    void failedRequestDoesNotStall()
    {
        QFETCH(int, kind);
        ORVConnect client(settingsFor(server, 400));
        Orvelo_Sync_Manager manager;
        prepare(manager, client);
        const QString good = QStringLiteral("4006381333931");
        const QString bad = QStringLiteral("4012345678901");
        // The failing article is named first, so a run that gave up at the first failure would be
        // likely to miss the good one.
        server.route(changesTarget(QStringLiteral("0")), LoopbackResponse::json(changes({bad, good})));
        server.route(articlePath(good).toUtf8(), LoopbackResponse::xml(articleXml(good, QStringLiteral("gut"))));
        LoopbackResponse failing;
        switch (kind) {
        case 0:
            failing = LoopbackResponse::json("{\"error\":\"Datenbank weg\"}", 500);
            break;
        case 1:
            failing = LoopbackResponse::never();
            break;
        case 2:
            // A well-formed answer with a good status that holds a different article. It must not
            // count as success for the requested GTIN, so the entry stays pending although nothing
            // went wrong in the transfer.
            failing = LoopbackResponse::xml(articleXml(good, QStringLiteral("falscher Artikel")));
            break;
        default:
            failing = LoopbackResponse::drop();
            break;
        }
        server.route(articlePath(bad).toUtf8(), failing);
        QSignalSpy log(&manager, &Orvelo_Sync_Manager::syncLogMessage);
        QVERIFY(runSync(manager));
        // Qt's HTTP layer itself sends a GET again once when the connection
        // closes before any answer.
        if (kind == 3)
            QVERIFY(requestsFor(articlePath(bad)) >= Orvelo_Sync_Manager::articleAttempts);
        else
            QCOMPARE(requestsFor(articlePath(bad)), Orvelo_Sync_Manager::articleAttempts);
        QCOMPARE(stored(good).size(), 1);
        QList<OV_AssortmentSync> runs = records();
        QCOMPARE(runs.size(), 1);
        QVERIFY(!runs.first().value(S::FieldDone).toBool());
        const QUuid run = runs.first().value(S::FieldId).toUuid();
        QCOMPARE(items(run), (QMap<QString, bool>{{bad, false}, {good, true}}));
        // The text of a log line is the first argument of the signal. One line naming the GTIN is
        // enough; its wording is left open.
        bool pendingLogged = false;
        for (const QList<QVariant> &line : std::as_const(log))
            pendingLogged = pendingLogged || line.value(0).toString().contains(bad);
        QVERIFY(pendingLogged);

        // Answered now: the next run fetches what was left.
        ORVConnect again(settingsFor(server, 400));
        // A fresh manager knows nothing of the first run, so the pending article can only come
        // from the stored record and its items.
        Orvelo_Sync_Manager next;
        prepare(next, again);
        // Needed for the loop below: the first run did send a changes request, which would
        // otherwise still be in the list.
        server.clearRequests();
        server.route(articlePath(bad).toUtf8(), LoopbackResponse::xml(articleXml(bad, QStringLiteral("endlich"))));
        QVERIFY(runSync(next));
        for (const QByteArray &target : server.targets())
            QVERIFY2(!target.contains("/changes"), target.constData());
        QCOMPARE(stored(bad).size(), 1);
        QCOMPARE(stored(bad).first().value(QStringLiteral("TEXT1")).toString(), QStringLiteral("endlich"));
        runs = records();
        // Still one record, now done: the second run closed the open one and did not add another.
        QCOMPARE(runs.size(), 1);
        QVERIFY(runs.first().value(S::FieldDone).toBool());
        QCOMPARE(items(run).value(bad), true);
    }

    // Texts from the service that are no GTIN never reach a request path;
    // an empty change list writes no record.
    void changeListsFromTheService_data()
    {
        // gtins is what the service sends, fetched is the part that may lead to a request. Only
        // the fetched ones get a route and appear in the expected list, so one request too many
        // fails the comparison.
        QTest::addColumn<QStringList>("gtins");
        QTest::addColumn<QStringList>("fetched");
        QTest::newRow("empty") << QStringList() << QStringList();
        // Each refused text breaks the form in its own way: path steps with a query, an encoded
        // slash, a letter outside ASCII and a space. The valid GTIN among them shows that the rest
        // of the list is still worked through.
        QTest::newRow("path characters refused")
            << QStringList{QStringLiteral("../../customers?x=1"), QStringLiteral("4006381333931"),
                           QStringLiteral("40063%2F81"), QStringLiteral("ä4006"), QStringLiteral("1 2")}
            << QStringList{QStringLiteral("4006381333931")};
        // 41 digits are refused although every character is valid, so the length is checked as
        // well as the characters.
        QTest::newRow("too long refused") << QStringList{QString(41, QLatin1Char('4')), QStringLiteral("4012345678901")}
                                          << QStringList{QStringLiteral("4012345678901")};
    }
    void changeListsFromTheService()
    {
        QFETCH(QStringList, gtins);
        QFETCH(QStringList, fetched);
        ORVConnect client(settingsFor(server));
        Orvelo_Sync_Manager manager;
        prepare(manager, client);
        server.route(changesTarget(QStringLiteral("0")), LoopbackResponse::json(changes(gtins)));
        for (const QString &gtin : std::as_const(fetched))
            server.route(articlePath(gtin).toUtf8(), LoopbackResponse::xml(articleXml(gtin, QStringLiteral("x"))));
        QVERIFY(runSync(manager));
        QList<QByteArray> expected{"/service/v2/customers", changesTarget(QStringLiteral("0"))};
        for (const QString &gtin : std::as_const(fetched))
            expected.append(articlePath(gtin).toUtf8());
        QCOMPARE(runTargets(), expected);
        const QList<OV_AssortmentSync> runs = records();
        QCOMPARE(runs.size(), fetched.isEmpty() ? 0 : 1);
        // The refused texts do not get an item row either. If they did, they would stay pending
        // and the run's record could never be closed.
        if (!runs.isEmpty())
            QCOMPARE(items(runs.first().value(S::FieldId).toUuid()).keys(), fetched);
    }

    // A client without AutoSync assortments: the run says so and ends after
    // the customers request.
    void nothingToSynchronise()
    {
        ORVConnect client(settingsFor(server));
        Orvelo_Sync_Manager manager;
        prepare(manager, client);
        // Replaces the client id set by prepare() with a new one that no assortment belongs to;
        // the assortment of the other tests stays in the table.
        manager.setClientId(QUuid::createUuid());
        QSignalSpy log(&manager, &Orvelo_Sync_Manager::syncLogMessage);
        QVERIFY(runSync(manager));
        QCOMPARE(server.targets(), QList<QByteArray>{"/service/v2/customers"});
        QVERIFY(!log.isEmpty());
        QCOMPARE(log.last().value(0).toString(), QStringLiteral("No Assortments to Sync ...."));
    }

    // A failed customers request is reported and the assortments are
    // synchronised all the same.
    void customersFailureContinues()
    {
        ORVConnect client(settingsFor(server));
        Orvelo_Sync_Manager manager;
        prepare(manager, client);
        server.route("/service/v2/customers", LoopbackResponse::json("{\"error\":\"gesperrt\"}", 403));
        // An empty change list keeps the rest of the run free of article requests, so the single
        // error expected below can only come from the customers request.
        server.route(changesTarget(QStringLiteral("0")), LoopbackResponse::json(changes({})));
        QSignalSpy errors(&manager, &Orvelo_Sync_Manager::error);
        QVERIFY(runSync(manager));
        QCOMPARE(errors.size(), 1);
        QCOMPARE(errors.first().value(0).toInt(), int(Orvelo_Sync_Manager::RequestError));
        QVERIFY(server.targets().contains(changesTarget(QStringLiteral("0"))));
    }

    // Started with its timer, the manager runs on each tick while no run is
    // going; a stop request ends it at the next tick and the runs stop.
    void timerRunsUntilStopped()
    {
        ORVConnect client(settingsFor(server));
        Orvelo_Sync_Manager manager;
        // Written out in place of prepare(), which turns the timer off.
        QVERIFY(manager.init(QStringLiteral(":/files/OrveloSchema.xsd"), true));
        manager.setWebClient(&client);
        manager.setConnection(controller->connection());
        manager.setClientId(clientId);
        // One route is enough for any number of ticks: an empty change list writes no record, so
        // every run asks with modified=0 again.
        server.route(changesTarget(QStringLiteral("0")), LoopbackResponse::json(changes({})));
        QSignalSpy finished(&manager, &Orvelo_Sync_Manager::loadAssortmentfinished);
        QSignalSpy running(&manager, &Orvelo_Sync_Manager::SyncRunningChanged);
        manager.startSync();
        QVERIFY(finished.wait(4 * Orvelo_Sync_Manager::timerIntervalMs));
        QCOMPARE(server.targets().first(), QByteArray("/service/v2/customers"));
        manager.requestStop();
        QTRY_VERIFY_WITH_TIMEOUT(!manager.isRunning(), 4 * Orvelo_Sync_Manager::timerIntervalMs);
        QCOMPARE(running.last().value(0).toBool(), false);
        // Counted once the manager has stopped. The wait that follows is longer than one timer
        // interval, so a timer still running would start another run and add at least a customers
        // request.
        const qsizetype requests = server.requests().size();
        QTest::qWait(Orvelo_Sync_Manager::timerIntervalMs + 500);
        QCOMPARE(server.requests().size(), requests);
    }

    // A stop request ends the run at its next step and tells the listeners.
    void stopRequestEndsTheRun()
    {
        ORVConnect client(settingsFor(server));
        Orvelo_Sync_Manager manager;
        prepare(manager, client);
        QSignalSpy running(&manager, &Orvelo_Sync_Manager::SyncRunningChanged);
        // The manager was prepared without a timer, so this only switches it to running; the run
        // itself is started by hand below. That way the stop request is certain to be in place
        // before the first step.
        manager.startSync();
        QVERIFY(manager.isRunning());
        manager.requestStop();
        QSignalSpy log(&manager, &Orvelo_Sync_Manager::syncLogMessage);
        manager.getAssortments();
        QTRY_VERIFY_WITH_TIMEOUT(!manager.isInRun(), 15000);
        QVERIFY(!manager.isRunning());
        // One change to running and one back. The stop request alone does not report anything
        // further, and a repeated signal would be counted here.
        QCOMPARE(running.size(), 2);
        QCOMPARE(running.last().value(0).toBool(), false);
        QVERIFY(!log.isEmpty());
        QCOMPARE(log.last().value(0).toString(), QStringLiteral("sync stopped..."));
        QVERIFY(!server.targets().contains(changesTarget(QStringLiteral("0"))));
    }

    // Media of synchronised articles land one after the other in the
    // template's folder below the synchronisation folder; a failed download
    // is passed over, a file with the same bytes is not written again, and
    // no article value moves a file out of the synchronisation folder.
    void mediaFiles_data()
    {
        QTest::addColumn<QString>("maker");
        QTest::addColumn<QStringList>("sources");
        QTest::addColumn<QStringList>("saved");
        QTest::addColumn<int>("downloadedLines");
        QTest::addColumn<bool>("sameBytesBefore");
        QTest::addColumn<bool>("plainFolder");
        // The source is percent-encoded in the address while the saved name is decoded:
        // bild%201.jpg becomes "bild 1.jpg".
        QTest::newRow("two files") << QStringLiteral("Müller & Söhne")
                                   << QStringList{QStringLiteral("/media/bild%201.jpg"), QStringLiteral("/media/daten.pdf")}
                                   << QStringList{QStringLiteral("bild 1.jpg"), QStringLiteral("daten.pdf")} << 2 << false
                                   << true;
        QTest::newRow("failed first goes on")
            << QStringLiteral("Größe 中") << QStringList{QStringLiteral("/media/fehlt.jpg"), QStringLiteral("/media/daten.pdf")}
            << QStringList{QStringLiteral("daten.pdf")} << 1 << false << true;
        QTest::newRow("same bytes not written again") << QStringLiteral("Alt") << QStringList{QStringLiteral("/media/daten.pdf")}
                                                      << QStringList{QStringLiteral("daten.pdf")} << 0 << true << true;
        // plainFolder is false because the maker cannot be used as a folder name as it stands. The
        // test then checks only that the file lies inside the synchronisation folder, in a folder
        // named after the EAN.
        QTest::newRow("maker with path characters")
            << QStringLiteral("../../ausbruch") << QStringList{QStringLiteral("/media/daten.pdf")}
            << QStringList{QStringLiteral("daten.pdf")} << 1 << false << false;
        // The encoded name decodes to "..", which would mean the parent folder; the file is
        // expected under the name "_".
        QTest::newRow("file name of dots") << QStringLiteral("Punkte") << QStringList{QStringLiteral("/media/%2E%2E")}
                                           << QStringList{QStringLiteral("_")} << 1 << false << true;
    }
    void mediaFiles()
    {
        QFETCH(QString, maker);
        QFETCH(QStringList, sources);
        QFETCH(QStringList, saved);
        QFETCH(int, downloadedLines);
        QFETCH(bool, sameBytesBefore);
        QFETCH(bool, plainFolder);
        QTemporaryDir base;
        QVERIFY(base.isValid());
        // The synchronisation folder lies one level below the temporary directory, so that a file
        // written beside it is found by the search further down.
        const QString syncDir = base.filePath(QStringLiteral("sync"));
        QVERIFY(QDir().mkpath(syncDir));
        // The length is given explicitly: eight bytes up to the second line feed and the four of
        // "bild" make 12. With its line ends and a byte outside ASCII, the content would not
        // survive any text conversion on the way to disk.
        const QByteArray picture("\x89PNG\r\n\x1a\nbild", 12);
        const QByteArray pdf("%PDF-1.4 Daten äöü");
        server.route("/media/bild%201.jpg", LoopbackResponse::xml(picture));
        server.route("/media/daten.pdf", LoopbackResponse::xml(pdf));
        // Whatever the dotted path becomes on its way, it is answered.
        server.setFallback([pdf](const LoopbackRequest &) { return LoopbackResponse::xml(pdf); });
        server.route("/media/fehlt.jpg", LoopbackResponse::json("{\"error\":\"Bild fehlt\"}", 404));

        const QString ean = QStringLiteral("4006381333931");
        const QString plain = syncDir + QLatin1Char('/') + maker + QLatin1Char('/') + ean;
        QDateTime before;
        if (sameBytesBefore) {
            QVERIFY(QDir().mkpath(plain));
            QFile file(plain + QStringLiteral("/daten.pdf"));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(pdf);
            // The buffered bytes have to be on disk before the time is set. Otherwise closing the
            // file would write them and move the modification time back to now.
            QVERIFY(file.flush());
            // Three days back, so that a file written again by the download is clearly told apart
            // by its time.
            before = QDateTime::currentDateTime().addDays(-3);
            QVERIFY(file.setFileTime(before, QFileDevice::FileModificationTime));
        }

        ORVConnect client(settingsFor(server));
        Orvelo_Sync_Manager manager;
        prepare(manager, client);
        manager.setSyncDir(syncDir);
        // The job is put together by hand and handed straight to the manager, so no
        // synchronisation run takes place and the server sees media requests only.
        Orvelo_Sync_Manager::MediaJob job;
        Orvelo_Artikel article;
        article.setEan(ean);
        article.setValue(QStringLiteral("HERSTELLER"), maker);
        job.articles = {article};
        for (const QString &source : std::as_const(sources)) {
            Orvelo_Medien media;
            media.setValue(int(Orvelo_Medien::FieldQuelle), server.url(source));
            job.media.append(media);
        }
        job.folderTemplate = QStringLiteral("/{HERSTELLER}/{EAN}/");
        // Maps each marker of the template to the article value that fills it. With the maker
        // "Alt" the folder becomes sync/Alt/4006381333931.
        job.placeholders = {{QStringLiteral("{HERSTELLER}"), QStringLiteral("HERSTELLER")},
                            {QStringLiteral("{EAN}"), QStringLiteral("EAN")}};
        QSignalSpy finished(&manager, &Orvelo_Sync_Manager::mediaJobFinished);
        QSignalSpy log(&manager, &Orvelo_Sync_Manager::syncLogMessage);
        QVERIFY(manager.startMediaDownload(job));
        QVERIFY(finished.wait(15000));
        QCOMPARE(manager.pendingMediaJobs(), 0);
        // One request per source: a failed download is not tried again, and a file that already
        // exists with the same bytes is still requested, since the comparison needs the content.
        QCOMPARE(int(server.requests().size()), int(sources.size()));

        QStringList written;
        QString folder;
        // Searches the whole temporary directory, hidden files included. A file one level too high
        // is found and fails the isInside() check; one that climbed further is not found at all
        // and is then missing from the list of names.
        QDirIterator it(base.path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            QVERIFY2(OV_PathHelper::isInside(syncDir, path), qPrintable(path));
            written << QFileInfo(path).fileName();
            folder = QFileInfo(path).absolutePath();
        }
        written.sort();
        QCOMPARE(written, saved);
        QCOMPARE(QFileInfo(folder).fileName(), ean);
        if (plainFolder)
            QCOMPARE(folder, QFileInfo(plain).absoluteFilePath());
        if (sameBytesBefore)
            QCOMPARE(QFileInfo(plain + QStringLiteral("/daten.pdf")).lastModified(), before);
        // Counts the messages that report a written file. For the file with the same bytes the
        // number is 0, although the download itself succeeded.
        int lines = 0;
        for (const QList<QVariant> &line : std::as_const(log)) {
            const QString text = line.value(0).toString();
            if (text.startsWith(QLatin1String("File ")) && text.endsWith(QLatin1String(" downloaded")))
                ++lines;
        }
        QCOMPARE(lines, downloadedLines);
        if (saved.contains(QStringLiteral("bild 1.jpg"))) {
            QFile file(folder + QStringLiteral("/bild 1.jpg"));
            QVERIFY(file.open(QIODevice::ReadOnly));
            QCOMPARE(file.readAll(), picture);
        }
    }
};

// Uses a database and a server of its own, apart from the synchronisation tests. Its rows build on
// each other: nothing is reset in between, and each row compares with the list names it found at
// its own start.
class TestCodelistDownloadImport : public QObject
{
    Q_OBJECT
    BackendFixture fixture;
    ORV_Db_Controller *controller = nullptr;
    LoopbackServer server;
    QTemporaryDir system;

    QStringList storedListNames()
    {
        QStringList names;
        for (const OrveloItem &list : OV_CodeList_Db_Object::instance()->select({}, -1))
            names << list.value(OV_CodeList_Db_Object::FieldName).toString();
        names.sort();
        return names;
    }
    // The smallest document worth importing: one system list with a single code and no mappings.
    // The key is new on every call, so two documents never share a list key.
    static QByteArray document(const QString &version, const QString &listName)
    {
        const QJsonObject entry{{"sequence", 1}, {"code", "rot"}, {"iso2", ""}, {"description", "Rot – 赤"}};
        const QJsonObject list{{"key", QUuid::createUuid().toString(QUuid::WithoutBraces)},
                               {"name", listName},
                               {"description", listName},
                               {"type", "system"},
                               {"codes", QJsonArray{entry}}};
        return QJsonDocument(QJsonObject{{"version", version}, {"codeLists", QJsonArray{list}}, {"mappings", QJsonArray{}}})
            .toJson();
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(system.isValid());
        openDatabase(fixture, controller, QStringLiteral("webcodes"));
        IV_REQUIRE_BACKEND(fixture);
        QVERIFY(controller && controller->connection().isOpen());
        QVERIFY(server.start());
        // Points the process-wide system path at the temporary directory, so that files created
        // below it disappear together with that directory.
        OV_PathSettings::instance()->setValue(OV_PathSettings::SystemPath, system.path());
    }
    void cleanupTestCase()
    {
        if (controller) {
            controller->closeConnection();
            delete controller;
        }
        fixture.tearDown();
    }

    // A downloaded newer file replaces the lists and is deleted after the
    // import; a failed download keeps the lists and says that nothing came.
    void downloadAndImport_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("imported");
        QTest::newRow("200") << 200 << true;
        QTest::newRow("404") << 404 << false;
        QTest::newRow("500 with a code-list body") << 500 << false;
    }
    void downloadAndImport()
    {
        QFETCH(int, status);
        QFETCH(bool, imported);
        const QStringList before = storedListNames();
        // The opened database already has code lists. With none, the rows for failed downloads
        // would compare two empty lists and prove nothing.
        QVERIFY(!before.isEmpty());
        // The status is part of the name, so each row offers a list that cannot have been there
        // before. Had the body of the 500 answer been imported, its name would show up in the
        // stored names.
        const QString name = QStringLiteral("Farben 🎨 %1").arg(status);
        // The body is the same importable document for every status, newer (999) than the update's
        // 998. Whether it is taken therefore depends on the HTTP status alone.
        server.route("/codelists.json", LoopbackResponse::json(document(QStringLiteral("999"), name), status));
        OV_Codelist_Update update;
        update.Type = QStringLiteral("codelist");
        update.Version = QStringLiteral("998");
        update.Url = server.url(QStringLiteral("/codelists.json"));
        const OV_Result<> result = OV_Codelist_Download_Execute::downloadAndImport(update);
        QCOMPARE(result.ok(), imported);
        QCOMPARE(update.outcome().ok(), imported);
        // After a successful import the new list is the only one, so the earlier lists were
        // replaced and not added to.
        QCOMPARE(storedListNames(), imported ? QStringList{name} : before);
        if (!imported)
            QVERIFY2(result.error().message().startsWith(QLatin1String("No codelist file downloaded.")),
                     qPrintable(result.error().message()));
        // Holds for both outcomes: an imported file is deleted afterwards, and a failed download
        // leaves no partial file behind, not even a hidden one.
        QCOMPARE(QDir(OV_Codelist_Downloader::downloadFolder()).entryList(QDir::Files | QDir::Hidden), QStringList());
    }
};

// Both classes carry Q_OBJECT and are defined in a source file, so the generated moc code has to
// be included here, below their definitions.
IV_TEST_CLASS(TestSyncManager)
IV_TEST_CLASS(TestCodelistDownloadImport)
#include "tst_sync_manager.moc"
