// The data state of articles: each bit from a table of article cases, worked
// out article by article and in one batch, both saved with a history row.

#include "DataStateDb.h"
#include "TestMain.h"
#include "datastate/OV_DataStateArticle.h"
#include "datastate/OV_DataStateRules.h"
#include "datastate/OV_DataStatusCheck.h"
#include "db/OV_TransactionScope.h"
#include "db/dialect/OV_SqlDialect.h"
#include "db/dialect/OV_SqlDriver.h"
#include "db/tables/Orvelo_Artikel_Db_Object.h"

#include <QMultiHash>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QSqlError>
#include <QSqlQuery>
#include <QTest>

#include <optional>

namespace {

// The properties test looks a classification up by the exact system name, so this spelling has to
// agree with the class that init() enters and with the tokens of the test rows. build() also
// compares with this constant, not with the version of the current row, when it picks the
// classification that carries the values.
const QString mainVersion = QStringLiteral("ECLASS 11.1");
// The system in which the class id test wants a qualifying row besides the main version. When the
// main version is this same system, one row serves for both, as two of the statusBits rows show.
const QString baseSystem = QStringLiteral("eClass 6.2");
// The code has eight digits and no "00" in it, so it passes the position rule of the class id
// test. init() enters it for mainVersion with its mandatory properties; a code without an entry,
// such as 27020202, has none and passes the properties test without values.
const QString drillClass = QStringLiteral("27010101");
// p1 and p2 are the two properties that init() marks as mandatory for drillClass. A value for one
// of them alone does not give bit 2. They stand before ownValues because constants of one source
// file are initialised from top to bottom and ownValues is put together from them.
const QString p1 = QStringLiteral("0173-1#02-AAA001");
const QString p2 = QStringLiteral("0173-1#02-AAA002");
// Rows of an article of its own that give every bit (15).
const QStringList ownClassifications {QStringLiteral("own|eClass 6.2|27010101"), QStringLiteral("own|ECLASS 11.1|27010101")};
// Both mandatory properties have a value and the optional third has none, which is enough for bit
// 2. The tokens need a main-version classification of the same owner in the same build() call,
// since the values are hung on it.
const QStringList ownValues {QStringLiteral("own|") + p1 + QStringLiteral("|10 mm"), QStringLiteral("own|") + p2 + QStringLiteral("|Stahl")};
// "all" makes build() write the four text types 386, 390, 388 and 389 in German, which together
// give bit 4.
const QStringList ownTexts {QStringLiteral("own|de|all")};
// The KMZ medium comes first and so gets sequence 1, the medium to which the free text below is
// attached. A KMZ as PNG together with an HLO as SVG meets the image half of bit 8; the other half
// is a German free text.
const QStringList ownImages {QStringLiteral("own|KMZ|PNG"), QStringLiteral("own|HLO|SVG")};
// Without this row the images above give nothing: the row "images without free text" expects 0.
// The usage goes to the first KMZ medium, so it belongs together with ownImages.
const QStringList ownFreeText {QStringLiteral("own|de|Vorderansicht – 正面")};

} // namespace

// Qt Test calls the private slots, and for a slot with a partner named with _data it runs the slot
// once for each row of the partner. build() and the other helpers stand in plain private sections
// so that they are not taken for tests. Tests write their articles through db, run the calculation
// by ids, over loaded articles or over an assortment, and then read the state and the history back
// from the database. init() empties the data before each row, so exact history counts can be
// expected.
class TestDataState : public QObject
{
    Q_OBJECT

    DataStateDb db;
    // The assortment in which build() puts its articles. init() makes a new one before each test
    // row, so an id kept from an earlier row would point to nothing.
    QUuid pool;

    // The current statusBits row's article, built, with the row's version
    // and expected state.
    struct FetchedCase
    {
        // The case's own article, not its base article: build() returns "own", and the expected
        // state is that of this article alone.
        QUuid id;
        // The main version handed to the calculation. It is null in the row "no main version" and
        // differs from mainVersion in the two rows that use eClass 6.2 as main version.
        QString version;
        // The sum of the bits that must be set: 1 class ids, 2 properties, 4 German media texts, 8
        // media data. A row with texts and media alone expects 4 + 8 = 12.
        int expected = 0;
    };
    // Reads the current data row through QFETCH, so it can be called only while a test runs whose
    // data function has declared these columns by the same names and types. That is why the
    // assortment tests fill their rows with statusBits_data(). The braces at the end fill the
    // struct in the order of its fields.
    FetchedCase buildFetchedCase()
    {
        QFETCH(QString, version);
        QFETCH(bool, withBase);
        QFETCH(bool, ownOuter);
        QFETCH(bool, baseOuter);
        QFETCH(QStringList, classifications);
        QFETCH(QStringList, values);
        QFETCH(QStringList, texts);
        QFETCH(QStringList, media);
        QFETCH(QStringList, usages);
        QFETCH(int, expected);
        return {build(withBase, ownOuter, baseOuter, classifications, values, texts, media, usages), version, expected};
    }

    // Builds one case. Tokens start with the owner, "own" or "base":
    // classifications "own|<system>|<GroupId>"; values "own|<code>|<value>"
    // (on the owner's first main-version classification); texts
    // "own|de|all" or "own|<lang>|<type>|<text>"; media
    // "own|<kind>|<type>[|<source>]"; usages "own|<lang>|<free text>" (on the
    // owner's first KMZ medium).
    QUuid build(bool withBase, bool ownOuter, bool baseOuter, const QStringList &classifications,
                const QStringList &values, const QStringList &texts, const QStringList &media,
                const QStringList &usages)
    {
        // Stays null without a base article, and the article below is then added without one. A
        // token that starts with "base" needs withBase, or its rows would be given the null id as
        // owner.
        QUuid base;
        if (withBase)
            base = db.addArticle(pool, QStringLiteral("4006381333931"), QUuid(),
                                 baseOuter ? QStringLiteral("4006381333948") : QString());
        // The base article has to be written first, because its id goes into this row. The EAN
        // used here is also the one that the message tests expect in the signals, so a change here
        // has to be made there too.
        const QUuid own = db.addArticle(pool, QStringLiteral("4006381333955"), base,
                                        ownOuter ? QStringLiteral("4006381333962") : QString());
        // Every token that is not exactly "base" counts as the article's own, so a misspelt owner
        // is not noticed.
        const auto owner = [&](const QString &token) { return token == QLatin1String("base") ? base : own; };
        // Holds the classification to which the values of an owner are attached. It is filled
        // while the classifications are written, so these have to be written before the values.
        QHash<QUuid, QUuid> mainClassification;
        for (const QString &row : classifications) {
            // split() keeps empty parts. "own|ECLASS 11.1|" therefore gives three parts with an
            // empty GroupId, which batchMessages needs for its class without a code; fewer
            // separators would read past the end of the list.
            const QStringList p = row.split(QLatin1Char('|'));
            const QUuid id = db.addClassification(owner(p[0]), p[1], p[2]);
            // The first main-version row of an owner wins and later ones are ignored here. With
            // "own|eClass 6.2|27010101" and "own|ECLASS 11.1|27010101" the second row is the one
            // that gets the values.
            if (p[1] == mainVersion && !mainClassification.contains(owner(p[0])))
                mainClassification.insert(owner(p[0]), id);
        }
        for (const QString &row : values) {
            const QStringList p = row.split(QLatin1Char('|'));
            // value() gives a null id for an owner without a main-version classification, so test
            // rows with values also carry such a classification for the same owner. The last part
            // may be empty, as in the token of p2 that ends with the separator; it is written as
            // an empty value.
            db.addValue(mainClassification.value(owner(p[0])), p[1], p[2]);
        }
        for (const QString &row : texts) {
            const QStringList p = row.split(QLatin1Char('|'));
            // Language codes other than "de" are taken as English, which is what the rows for
            // texts and free texts that must not count rely on.
            const int language = p[1] == QLatin1String("de") ? db.germanId : db.englishId;
            if (p[2] == QLatin1String("all")) {
                // The four types are written as separate rows, since bit 4 needs each of them
                // filled. Umlauts, an emoji and a tab in the texts must not keep a text from
                // counting as filled.
                db.addText(owner(p[0]), language, 20, 386, QStringLiteral("Akku-Bohrschrauber"));
                db.addText(owner(p[0]), language, 20, 390, QStringLiteral("Kurz: 18 V, 2 Gänge"));
                db.addText(owner(p[0]), language, 20, 388, QStringLiteral("Lang: für Holz & Metall 🔧"));
                db.addText(owner(p[0]), language, 20, 389, QStringLiteral("Getrennt:\tÜbersicht"));
            } else {
                // Writes a single type, so that a case can leave one out or leave it empty.
                // "own|de|389|" splits into four parts with an empty last one and gives an empty
                // text, not a missing row.
                db.addText(owner(p[0]), language, 20, p[2].toInt(), p[3]);
            }
        }
        // Sequence numbers run per owner: the first medium of an article gets 1, because the entry
        // starts at 0 and is raised before use. A base article and its package can both have a
        // medium 1.
        QHash<QUuid, int> sequence;
        QHash<QUuid, int> firstKmz;
        for (const QString &row : media) {
            const QStringList p = row.split(QLatin1Char('|'));
            const QUuid id = owner(p[0]);
            const int seq = ++sequence[id];
            // Three parts give a medium with a default source, four parts set the source.
            // "own|HLO|SVG|" has an empty fourth part and so gives a medium without source, while
            // "own|HLO|SVG" gets the default path.
            db.addMedium(id, seq, p[1], p[2], p.size() > 3 ? p[3] : QStringLiteral("bilder/äöü 图片.png"));
            // Remembers the sequence, not a medium id, since a usage names its medium by article
            // and sequence. Later KMZ media of the owner do not change the entry, so with KMZ JPG
            // and KMZ EPS the free text goes to the JPG.
            if (p[1] == QLatin1String("KMZ") && !firstKmz.contains(id))
                firstKmz.insert(id, seq);
        }
        for (const QString &row : usages) {
            const QStringList p = row.split(QLatin1Char('|'));
            const QUuid id = owner(p[0]);
            // An owner without a KMZ medium gets the usage on sequence 1. The lookup goes by the
            // owner of the usage: "own|de|..." is attached to the article's own medium even if the
            // other image lies on the base article.
            db.addUsage(id, firstKmz.value(id, 1), p[1] == QLatin1String("de") ? db.germanId : db.englishId, p[2]);
        }
        return own;
    }

    // Reads the article afresh from the database, so it carries the state and times stored at this
    // moment. If nothing is found the result is a default article, and the comparison with the
    // expected state is left to notice it.
    Orvelo_Artikel load(const QUuid &id)
    {
        Orvelo_Artikel_Db_Object table;
        table.setConnection(db.connection);
        QList<Orvelo_Artikel> rows;
        table.selectByIds({id}, rows, false);
        return rows.value(0);
    }

    // Returns the raw value because NULL and 0 mean different things: NULL is an article without a
    // stored state, 0 one that was calculated and passed no test. toInt() turns both into 0, so
    // tests that must tell them apart ask isNull() as well.
    QVariant storedState(const QUuid &id)
    {
        return db.scalar(QStringLiteral("SELECT PFLEGESTATUS FROM %1 WHERE Id = ?").arg(db.sqlTable(QStringLiteral("Article"))),
                         {id});
    }

    // Counts the history rows of one article. As init() has emptied the data, the number equals
    // the saves since the test row began, which makes it the proof of whether a run wrote the
    // article or left it alone.
    int historyRows(const QUuid &id)
    {
        return db.count(QStringLiteral("Articlehistory"), QStringLiteral("Id = ?"), {id});
    }

    // Column "column" of every row of the table by the row's Id (one query;
    // a second row of an Id is kept too).
    QMultiHash<QUuid, QVariant> columnById(const QString &table, const QString &column)
    {
        // A multi hash, so that a doubled history row shows in size() and count() where a plain
        // hash would overwrite it.
        QMultiHash<QUuid, QVariant> values;
        QSqlQuery q(db.connection.database());
        const auto &d = db.fixture.dialect();
        // A query that fails gives a warning and an empty result, and the size comparison in the
        // calling test then fails. The column names are quoted by the dialect because the same
        // test runs on several back ends.
        if (!q.exec(QStringLiteral("SELECT %1, %2 FROM %3").arg(d.quote(QStringLiteral("Id")), d.quote(column), db.sqlTable(table))))
            qWarning("columnById %s: %s", qPrintable(table), qPrintable(q.lastError().text()));
        // The Id goes through variantToUuid, so that it can be compared with the ids the test
        // created, in whatever form the driver returns it.
        while (q.next())
            values.insert(OV_SqlDialect::variantToUuid(q.value(0)), q.value(1));
        return values;
    }

private Q_SLOTS:
    // Runs once before the first test; the tables it sets up serve the whole class. A test that
    // alters a table therefore has to put it back itself, as the two tests that rename a column
    // do.
    void initTestCase() { IV_REQUIRE_NO_PROBLEM(db.setUp(QStringLiteral("datastate"))); }
    void cleanupTestCase() { db.tearDown(); }

    void init()
    {
        // Runs before every data row, not just before every test function. The order matters: the
        // data is emptied first, then the assortment and the class that the cases refer to are
        // written again.
        db.clear();
        pool = db.addAssortment(db.clientId, QStringLiteral("POOL"));
        // The flag marks a property as mandatory. AAA003 is optional, so values for AAA001 and
        // AAA002 suffice for bit 2. The class is entered for mainVersion alone; drillClass under
        // eClass 6.2 has no entry and so no mandatory property.
        db.addClass(mainVersion, drillClass, {{QStringLiteral("0173-1#02-AAA001"), true},
                                              {QStringLiteral("0173-1#02-AAA002"), true},
                                              {QStringLiteral("0173-1#02-AAA003"), false}});
        // The helpers of db collect their errors instead of returning them, so the list is checked
        // after each block of writes. Otherwise a failed insert would show later as a wrong state.
        QVERIFY2(db.errors.isEmpty(), qPrintable(db.errors.join(QLatin1Char('\n'))));
    }

    // The rows serve three tests: statusBits and both assortment runs. A new row is thus also
    // checked for an assortment run and has to hold beside foreign articles in a second
    // assortment. The column order has to follow the order of the values in the rows, and the
    // names those in buildFetchedCase().
    void statusBits_data()
    {
        QTest::addColumn<QString>("version");
        QTest::addColumn<bool>("withBase");
        QTest::addColumn<bool>("ownOuter");
        QTest::addColumn<bool>("baseOuter");
        QTest::addColumn<QStringList>("classifications");
        QTest::addColumn<QStringList>("values");
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<QStringList>("media");
        QTest::addColumn<QStringList>("usages");
        QTest::addColumn<int>("expected");

        const QStringList &bothSystems = ownClassifications;
        const QStringList &valued = ownValues;
        const QStringList &texts = ownTexts;
        const QStringList &images = ownImages;
        const QStringList &freeText = ownFreeText;
        const QStringList none;

        // The two outer cases: without a single row no bit is set, and with the rows of the four
        // constants all are, 1 + 2 + 4 + 8 = 15. The rows that follow take away or vary one
        // condition at a time.
        QTest::newRow("nothing") << mainVersion << false << false << false << none << none << none << none << none << 0;
        QTest::newRow("everything") << mainVersion << false << false << false << bothSystems << valued << texts
                                    << images << freeText << 15;
        // Class id (bit 1) needs a qualifying row in eClass 6.2 and in the
        // main version; the properties test (bit 2) passes only with every
        // mandatory property valued.
        QTest::newRow("class ids, properties missing")
            << mainVersion << false << false << false << bothSystems << none << none << none << none << 1;
        // Without the eClass 6.2 row bit 1 is missing, but the properties test looks at the main
        // version alone and still gives 2. The two tests do not depend on each other.
        QTest::newRow("only the main version row")
            << mainVersion << false << false << false << QStringList {QStringLiteral("own|ECLASS 11.1|27010101")} << valued
            << none << none << none << 2;
        // The class id test compares the system as the server does; the
        // classification row for the properties is looked up by exact name.
        QTest::newRow("main version eClass 6.2 in other case needs one row")
            << QStringLiteral("ECLASS 6.2") << false << false << false
            << QStringList {QStringLiteral("own|eClass 6.2|27010101")} << none << none << none << none << 1;
        // The exact name is found here, which adds bit 2 to bit 1. No values are needed, because
        // the class has no dictionary entry under eClass 6.2 and so no mandatory property: 1 + 2 =
        // 3. In the row before, the other spelling is not found and 1 remains.
        QTest::newRow("main version eClass 6.2 as written")
            << QStringLiteral("eClass 6.2") << false << false << false
            << QStringList {QStringLiteral("own|eClass 6.2|27010101")} << none << none << none << none << 3;
        // Positions count from 1, and the first "00" in the code decides. In 27000101 it starts at
        // 3, the start of a pair of digits, and the row fails. Starts at 5 and 7 fail in the same
        // way; a start at 1 or at an even position passes.
        QTest::newRow("00 at position 3 does not qualify")
            << mainVersion << false << false << false
            << QStringList {QStringLiteral("own|eClass 6.2|27000101"), QStringLiteral("own|ECLASS 11.1|27010101")} << valued
            << none << none << none << 2;
        QTest::newRow("00 at position 5 does not qualify")
            << mainVersion << false << false << false
            << QStringList {QStringLiteral("own|eClass 6.2|27010001"), QStringLiteral("own|ECLASS 11.1|27010101")} << valued
            << none << none << none << 2;
        // In 00270101 the first "00" starts at 1. This is the one odd position that does not rule
        // a code out, so the rule cannot be shortened to "no pair of digits is 00".
        QTest::newRow("00 at position 1 qualifies")
            << mainVersion << false << false << false
            << QStringList {QStringLiteral("own|eClass 6.2|00270101"), QStringLiteral("own|ECLASS 11.1|27010101")} << valued
            << none << none << none << 3;
        // In 27100101 the two zeros belong to different pairs, 10 and 01. A search for "00" finds
        // them at position 4, and this must not disqualify the code.
        QTest::newRow("00 at position 4 qualifies")
            << mainVersion << false << false << false
            << QStringList {QStringLiteral("own|eClass 6.2|27100101"), QStringLiteral("own|ECLASS 11.1|27010101")} << valued
            << none << none << none << 3;
        QTest::newRow("00 at position 6 qualifies")
            << mainVersion << false << false << false
            << QStringList {QStringLiteral("own|eClass 6.2|27101001"), QStringLiteral("own|ECLASS 11.1|27010101")} << valued
            << none << none << none << 3;
        // The position rule holds for the main version's row as well, so bit 1 is missing. Bit 2
        // is still given without a value: 27001010 has no dictionary entry and therefore no
        // mandatory property.
        QTest::newRow("00 at position 3 in the main version does not qualify")
            << mainVersion << false << false << false
            << QStringList {QStringLiteral("own|eClass 6.2|27010101"), QStringLiteral("own|ECLASS 11.1|27001010")} << none
            << none << none << none << 2;
        QTest::newRow("00 at position 7 does not qualify")
            << mainVersion << false << false << false
            << QStringList {QStringLiteral("own|eClass 6.2|27010100"), QStringLiteral("own|ECLASS 11.1|27010101")} << valued
            << none << none << none << 2;
        // 20010000 has "00" at 2 and again at 5. Just the first find counts, so the code
        // qualifies, although a "00" at 5 alone would rule it out.
        QTest::newRow("first 00 at position 2 qualifies despite a later one at 5")
            << mainVersion << false << false << false
            << QStringList {QStringLiteral("own|eClass 6.2|20010000"), QStringLiteral("own|ECLASS 11.1|27010101")} << valued
            << none << none << none << 3;
        // A code has to be exactly eight characters long. This row is one short and the next one
        // has one too many; neither code contains "00", so the length alone decides.
        QTest::newRow("seven characters never qualify")
            << mainVersion << false << false << false
            << QStringList {QStringLiteral("own|eClass 6.2|2701010"), QStringLiteral("own|ECLASS 11.1|27010101")} << valued
            << none << none << none << 2;
        QTest::newRow("nine characters never qualify")
            << mainVersion << false << false << false
            << QStringList {QStringLiteral("own|eClass 6.2|270101011"), QStringLiteral("own|ECLASS 11.1|27010101")}
            << valued << none << none << none << 2;
        // The two rows needed for bit 1 may lie on different articles. The values belong to the
        // article's own main-version classification, so bit 2 comes from there and the result is
        // 3.
        QTest::newRow("class id rows split between article and base article")
            << mainVersion << true << false << false
            << QStringList {QStringLiteral("base|eClass 6.2|27010101"), QStringLiteral("own|ECLASS 11.1|27010101")}
            << valued << none << none << none << 3;
        // A row exists for each mandatory code, but the one for p2 has an empty value. Counting
        // rows would find two of two; the value has to be looked at too, so bit 2 is not given.
        QTest::newRow("an empty mandatory value is not found")
            << mainVersion << false << false << false << bothSystems
            << QStringList {QStringLiteral("own|") + p1 + QStringLiteral("|10 mm"), QStringLiteral("own|") + p2 + QStringLiteral("|")}
            << none << none << none << 1;
        // Two filled rows face two mandatory properties, yet both are for p1. The comparison has
        // to go by distinct codes, one of two here, and not by the number of rows.
        QTest::newRow("a mandatory code valued twice counts once")
            << mainVersion << false << false << false << bothSystems
            << QStringList {QStringLiteral("own|") + p1 + QStringLiteral("|10 mm"), QStringLiteral("own|") + p1 + QStringLiteral("|12 mm")}
            << none << none << none << 1;
        // The class code is unknown in the main version, so there is nothing mandatory to miss and
        // bit 2 is given without a value. Bit 1 needs no dictionary entry either: 1 + 2 = 3.
        QTest::newRow("a class without dictionary entry has no mandatory property")
            << mainVersion << false << false << false
            << QStringList {QStringLiteral("own|eClass 6.2|27010101"), QStringLiteral("own|ECLASS 11.1|27020202")} << none
            << none << none << none << 3;
        // The article itself has no classification, so both rows and both values are taken from
        // its base article. The values hang on the base article's classification and count
        // together with it.
        QTest::newRow("properties from the base article's classification")
            << mainVersion << true << false << false
            << QStringList {QStringLiteral("base|eClass 6.2|27010101"), QStringLiteral("base|ECLASS 11.1|27010101")}
            << QStringList {QStringLiteral("base|") + p1 + QStringLiteral("|10 mm"), QStringLiteral("base|") + p2 + QStringLiteral("|Stahl")}
            << none << none << none << 3;
        // German media texts (bit 4): all four types, German, not empty.
        QTest::newRow("German media texts") << mainVersion << false << false << false << none << none << texts << none
                                            << none << 4;
        QTest::newRow("English media texts do not count")
            << mainVersion << false << false << false << none << none << QStringList {QStringLiteral("own|en|all")} << none
            << none << 0;
        // Type 389 has no row at all. The next case has the row with an empty text; a missing and
        // an empty text both cost the whole bit, there is no partial result.
        QTest::newRow("three of four text types")
            << mainVersion << false << false << false << none << none
            << QStringList {QStringLiteral("own|de|386|Titel"), QStringLiteral("own|de|390|Kurz"), QStringLiteral("own|de|388|Lang")}
            << none << none << 0;
        QTest::newRow("one empty text")
            << mainVersion << false << false << false << none << none
            << QStringList {QStringLiteral("own|de|386|Titel"), QStringLiteral("own|de|390|Kurz"), QStringLiteral("own|de|388|Lang"),
                            QStringLiteral("own|de|389|")}
            << none << none << 0;
        QTest::newRow("texts of the base article") << mainVersion << true << false << false << none << none
                                                   << QStringList {QStringLiteral("base|de|all")} << none << none << 4;
        // Media data (bit 8): images by the rule and a German free text.
        QTest::newRow("KMZ PNG and HLO SVG with free text")
            << mainVersion << false << false << false << none << none << none << images << freeText << 8;
        QTest::newRow("images without free text") << mainVersion << false << false << false << none << none << none
                                                  << images << none << 0;
        QTest::newRow("KMZ PNG alone") << mainVersion << false << false << false << none << none << none
                                       << QStringList {QStringLiteral("own|KMZ|PNG")} << freeText << 0;
        // JPG counts for the KMZ picture only with an EPS beside it, while PNG does without. The
        // HLO as PNG would do for the second picture, so the missing EPS is what gives 0.
        QTest::newRow("KMZ JPG without EPS")
            << mainVersion << false << false << false << none << none << none
            << QStringList {QStringLiteral("own|KMZ|JPG"), QStringLiteral("own|HLO|PNG")} << freeText << 0;
        // The rule for JPG applies to the second picture in the same way: the KMZ pair is complete
        // here, the MLO has its JPG but no EPS. The next case adds that EPS and gets 8. Both also
        // show that MLO can take the place of HLO.
        QTest::newRow("KMZ JPG and EPS with MLO JPG only")
            << mainVersion << false << false << false << none << none << none
            << QStringList {QStringLiteral("own|KMZ|JPG"), QStringLiteral("own|KMZ|EPS"), QStringLiteral("own|MLO|JPG")} << freeText
            << 0;
        QTest::newRow("KMZ JPG and EPS with MLO JPG and EPS")
            << mainVersion << false << false << false << none << none << none
            << QStringList {QStringLiteral("own|KMZ|JPG"), QStringLiteral("own|KMZ|EPS"), QStringLiteral("own|MLO|JPG"),
                            QStringLiteral("own|MLO|EPS")}
            << freeText << 8;
        // The trailing separator gives the SVG an empty source. The medium's row exists, but it is
        // no picture for the rule, so the KMZ is left alone and the bit is not given.
        QTest::newRow("a medium without source does not count")
            << mainVersion << false << false << false << none << none << none
            << QStringList {QStringLiteral("own|KMZ|PNG"), QStringLiteral("own|HLO|SVG|")} << freeText << 0;
        // The picture rule is applied to the media of both articles together: the KMZ comes from
        // the article, the MLO from its base. The free text lies on the article's own KMZ.
        QTest::newRow("images partly on the base article")
            << mainVersion << true << false << false << none << none << none
            << QStringList {QStringLiteral("own|KMZ|PNG"), QStringLiteral("base|MLO|SVG")} << freeText << 8;
        QTest::newRow("English free text does not count")
            << mainVersion << false << false << false << none << none << none << images
            << QStringList {QStringLiteral("own|en|Front view")} << 0;
        // A package (UMVERPACKUNGEAN set) gets its bits from its base article only.
        QTest::newRow("package's own rows do not count")
            << mainVersion << false << true << false << bothSystems << valued << texts << images << freeText << 0;
        QTest::newRow("package takes the base article's rows")
            << mainVersion << true << true << false
            << QStringList {QStringLiteral("base|eClass 6.2|27010101"), QStringLiteral("base|ECLASS 11.1|27010101")}
            << QStringList {QStringLiteral("base|") + p1 + QStringLiteral("|10 mm"), QStringLiteral("base|") + p2 + QStringLiteral("|Stahl")}
            << QStringList {QStringLiteral("base|de|all")} << QStringList {QStringLiteral("base|KMZ|PNG"), QStringLiteral("base|HLO|PNG")}
            << QStringList {QStringLiteral("base|de|Seitenansicht")} << 15;
        // The base article has texts and media that would give 4 + 8 = 12 without its own outer
        // EAN. With it they do not count, and the rows of a package count neither for itself nor
        // for an article based on it.
        QTest::newRow("base article that is a package itself gives nothing")
            << mainVersion << true << true << true << QStringList {QStringLiteral("base|eClass 6.2|27010101")} << none
            << QStringList {QStringLiteral("base|de|all")} << QStringList {QStringLiteral("base|KMZ|PNG"), QStringLiteral("base|HLO|PNG")}
            << QStringList {QStringLiteral("base|de|Seitenansicht")} << 0;
        // With no main version the class id test and the properties test cannot be done and their
        // bits stay off, although the rows for both are there. The two other tests go on, which
        // gives 12 and not an error.
        QTest::newRow("no main version: only texts and media")
            << QString() << false << false << false << bothSystems << valued << texts << images << freeText << 12;
    }

    void statusBits()
    {
        const FetchedCase row = buildFetchedCase();
        QVERIFY2(db.errors.isEmpty(), qPrintable(db.errors.join(QLatin1Char('\n'))));
        // A failing QCOMPARE inside checkState() leaves that helper and not this function, so the
        // call stands last and nothing runs on after a failure.
        checkState(row.id, row.version, row.expected);
    }

    // An outer EAN of blanks only is no outer packaging, on every server
    // (MariaDB ignores trailing spaces in comparisons, SQLite does not, and
    // none ignores a tab): the article's own rows count. A real EAN with
    // blanks around it still makes a package.
    void outerEanOfBlanksOnly_data()
    {
        QTest::addColumn<QVariant>("outerEan");
        QTest::addColumn<bool>("package");
        // A typed null, so the update sets the column to NULL. The row after it uses an empty
        // string that is not null, which is a different stored value on many servers; both must
        // mean that there is no outer packaging.
        QTest::newRow("NULL") << QVariant(QMetaType(QMetaType::QString)) << false;
        QTest::newRow("empty") << QVariant(QString(QLatin1String(""))) << false;
        QTest::newRow("one space") << QVariant(QStringLiteral(" ")) << false;
        QTest::newRow("spaces") << QVariant(QStringLiteral("   ")) << false;
        QTest::newRow("tab") << QVariant(QStringLiteral("\t")) << false;
        QTest::newRow("spaces and tabs") << QVariant(QStringLiteral(" \t \t")) << false;
        // The blanks may be cut off for the test of emptiness, but what is left between them still
        // counts: this article is a package.
        QTest::newRow("EAN within blanks") << QVariant(QStringLiteral(" 4006381333962 ")) << true;
        QTest::newRow("EAN") << QVariant(QStringLiteral("4006381333962")) << true;
    }

    void outerEanOfBlanksOnly()
    {
        QFETCH(QVariant, outerEan);
        QFETCH(bool, package);
        // Built without an outer EAN and with the rows for all bits. The value of the data row is
        // then written by a direct update, so that NULL, blanks and tabs reach the column as
        // given.
        const QUuid id = build(false, false, false, ownClassifications, ownValues, ownTexts, ownImages, ownFreeText);
        QVERIFY2(db.errors.isEmpty(), qPrintable(db.errors.join(QLatin1Char('\n'))));
        const QString error = BackendFixture::exec(
            db.connection.database(),
            QStringLiteral("UPDATE %1 SET UMVERPACKUNGEAN = ? WHERE Id = ?").arg(db.sqlTable(QStringLiteral("Article"))),
            db.sqlValues({outerEan, id}));
        QVERIFY2(error.isEmpty(), qPrintable(error));
        // There is no base article. If the value counts as an outer EAN the article is a package
        // with nothing to take over, 0; otherwise its own rows give 15. No case can pass by
        // accident, as the two results share no bit.
        checkState(id, mainVersion, package ? 0 : 15);
    }

    // The assortment run gives each case the state the run by ids gives,
    // when it reads the detail tables through (its assortment holds most
    // of the articles) and when it reads them by the assortment's ids (the
    // other assortment holds more). The other assortment's articles pass
    // every test; their rows count for none of the case's articles.
    void assortmentRunReadingTables_data() { statusBits_data(); }
    // One foreign article stands against the one or two articles of the pool, the second being the
    // base article of some cases.
    void assortmentRunReadingTables() { checkAssortmentRun(1); }
    void assortmentRunByIds_data() { statusBits_data(); }
    // Three foreign articles stand against one or two in the pool, so the pool holds one of four
    // or two of five and is the smaller part.
    void assortmentRunByIds() { checkAssortmentRun(3); }

private:
    // The case of the current statusBits row in the pool, others articles
    // of every bit in another assortment; the assortment run over the
    // case's articles gives the case's article the expected state, as the
    // run by ids does.
    void checkAssortmentRun(int others)
    {
        // The case goes into the pool first, the foreign articles follow in their own assortment.
        // The names bind in the order of the struct's fields, so a field added between them would
        // shift the values.
        const auto [id, version, expected] = buildFetchedCase();
        const QUuid shop = db.addAssortment(db.clientId, QStringLiteral("4012345000017"));
        for (int i = 0; i < others; ++i) {
            // The number is padded to two digits: 0 gives 4012345000100, so the EANs differ
            // between the foreign articles and keep thirteen digits.
            const QUuid other = db.addArticle(shop, QStringLiteral("40123450001%1").arg(i, 2, 10, QLatin1Char('0')));
            // One row a system (on a server the case of its name does not count).
            const QUuid base = db.addClassification(other, baseSystem, drillClass);
            // If the main version is eClass 6.2 in either spelling, a second classification would
            // be a second row of the same system. The row already written then carries the values.
            const QUuid main = version.compare(baseSystem, Qt::CaseInsensitive) == 0
                                   ? base
                                   : db.addClassification(other, version, drillClass);
            db.addValue(main, p1, QStringLiteral("12 mm"));
            db.addValue(main, p2, QStringLiteral("Messing"));
            // The types come from the rules class and not from a list here, so the foreign
            // articles keep a text for each type the test asks for.
            for (int type : OV_DataStateRules::mediaTextTypes())
                db.addText(other, db.germanId, 20, type, QStringLiteral("Text %1").arg(type));
            db.addMedium(other, 1, QStringLiteral("KMZ"), QStringLiteral("PNG"));
            db.addMedium(other, 2, QStringLiteral("HLO"), QStringLiteral("SVG"));
            db.addUsage(other, 1, db.germanId, QStringLiteral("Seitenansicht"));
        }
        QVERIFY2(db.errors.isEmpty(), qPrintable(db.errors.join(QLatin1Char('\n'))));

        // First the run by ids, whose result must already be the expected one. A difference found
        // further down then lies in the assortment run and not in the case.
        QHash<QUuid, int> byIds;
        const OV_Result<> calculated = OV_DataStatusCheck::calculateArticleIds(db.connection, version, {id}, &byIds);
        QVERIFY2(calculated.ok(), qPrintable(calculated.errorMessage()));
        // The default -2 is no state: real ones run from 0 to 15, and a failed calculation gives
        // -1. An article missing from the result thus fails even where 0 is expected.
        QCOMPARE(byIds.value(id, -2), expected);
        QVERIFY(BackendFixture::exec(db.connection.database(),
                                     QStringLiteral("UPDATE %1 SET PFLEGESTATUS = NULL").arg(db.sqlTable(QStringLiteral("Article"))))
                    .isEmpty());

        // The states were set back to NULL just before, so the value read at the end has to come
        // from this run and not from the one by ids.
        OV_DataStatusCheck check;
        check.setDbConnection(db.connection);
        check.setEClassMainVersion(version);
        check.setAssortmentId(pool);
        // Loaded after the reset, so the object does not carry the earlier state. Just the case's
        // article is listed, even when its base article lies in the pool too.
        check.setArticleList({load(id)});
        // A spy records from its construction on, so it has to exist before the run starts.
        QSignalSpy result(&check, &OV_DataStatusCheck::result);
        const OV_Result<> ran = check.runAssortment();
        QVERIFY2(ran, qPrintable(ran.errorMessage()));
        QCOMPARE(result.size(), 1);
        QCOMPARE(storedState(id).toInt(), expected);
        const QList<QVariant> &passed = result.first();
        // The result signal has one container per test, in the order of the bits. The article's
        // presence in each is put together again to a state: found in the first and the third it
        // gives 1 | 4 = 5. The first container is a hash from article to its class codes, the
        // others are lists of ids.
        const int reported = (passed.at(0).value<QHash<QUuid, QList<QString>>>().contains(id) ? 1 : 0)
                             | (passed.at(1).value<QList<QUuid>>().contains(id) ? 2 : 0)
                             | (passed.at(2).value<QList<QUuid>>().contains(id) ? 4 : 0)
                             | (passed.at(3).value<QList<QUuid>>().contains(id) ? 8 : 0);
        QCOMPARE(reported, expected);
    }

    // The article's state worked out alone and in a batch: both give
    // expected and store it with a history row.
    void checkState(const QUuid &id, const QString &version, int expected)
    {
        // Article by article.
        OV_DataStatusCheck single;
        single.setDbConnection(db.connection);
        single.setEClassMainVersion(version);
        QSignalSpy finished(&single, &OV_DataStatusCheck::finished);
        // This path takes loaded articles and reports through the finished signal, whose first
        // argument holds the states by article id. It has to be sent once for the whole list.
        single.checkArticles({load(id)});
        QCOMPARE(finished.size(), 1);
        using States = QHash<QUuid, int>;
        QCOMPARE(finished.first().first().value<States>().value(id, -2), expected);
        QCOMPARE(storedState(id).toInt(), expected);
        // The count starts from 0, because init() emptied the history, so 1 means that the
        // calculation saved the article once.
        QCOMPARE(historyRows(id), 1);

        // The batch calculation gives the same state.
        QVERIFY(BackendFixture::exec(db.connection.database(),
                                     QStringLiteral("UPDATE %1 SET PFLEGESTATUS = NULL").arg(db.sqlTable(QStringLiteral("Article"))))
                    .isEmpty());
        // The update before this sets the state back to NULL. An article whose state has not
        // changed is not saved again, so without the reset the batch could skip the write and the
        // second history row expected below would be missing.
        QHash<QUuid, int> states;
        const OV_Result<> calculated = OV_DataStatusCheck::calculateArticleIds(db.connection, version, {id}, &states);
        QVERIFY2(calculated.ok(), qPrintable(calculated.errorMessage()));
        QCOMPARE(states.value(id, -2), expected);
        QCOMPARE(storedState(id).toInt(), expected);
        // Besides the state the calculation time has to be stored. Later runs compare it with the
        // article's last change to decide whether a save can be skipped.
        QVERIFY(!db.scalar(QStringLiteral("SELECT LastDataStatusCalc FROM %1 WHERE Id = ?")
                               .arg(db.sqlTable(QStringLiteral("Article"))),
                           {id})
                     .isNull());
        // One row from the single calculation and one from the batch.
        QCOMPARE(historyRows(id), 2);
    }

private slots:

    // Chunks of the batch calculation: articles beyond the first chunk get
    // their own states, not their neighbours'. Inside a transaction of the
    // caller the rows it wrote and has not committed count in every chunk
    // (a chunk read over another connection would not see them).
    void batchAcrossChunks_data()
    {
        QTest::addColumn<bool>("inCallersTransaction");
        QTest::newRow("committed rows") << false;
        QTest::newRow("rows of the caller's open transaction") << true;
    }

    void batchAcrossChunks()
    {
        QFETCH(bool, inCallersTransaction);
        QList<QUuid> ids;
        QSet<QUuid> withTexts;
        // One full chunk and a second one of 37 articles, whatever the chunk size is set to. Both
        // the border between chunks and a chunk that is not full are covered.
        const int n = OV_DataStatusCheck::chunkSize + 37;
        QList<DataStateDb::Values> articles;
        QList<DataStateDb::Values> texts;
        for (int i = 0; i < n; ++i) {
            const QUuid id = QUuid::createUuid();
            articles.append(DataStateDb::articleValues(id, pool, QStringLiteral("40063813%1").arg(i, 5, 10, QLatin1Char('0'))));
            ids.append(id);
            // Every third article, beginning with the second, gets the four texts. Neighbours thus
            // have different states, and results shifted by one place would not go unnoticed: the
            // expected states run 0, 4, 0, 0, 4, 0.
            if (i % 3 == 1) {
                texts.append(DataStateDb::textValues(id, db.germanId, 20, 386, QStringLiteral("Titel %1").arg(i)));
                texts.append(DataStateDb::textValues(id, db.germanId, 20, 390, QStringLiteral("Kurz")));
                texts.append(DataStateDb::textValues(id, db.germanId, 20, 388, QStringLiteral("Lang")));
                texts.append(DataStateDb::textValues(id, db.germanId, 20, 389, QStringLiteral("Getrennt")));
                withTexts.insert(id);
            }
        }
        // Many rows to a statement, in one transaction: a statement and a
        // commit a row took minutes over ODBC.
        OV_TransactionScope scope(db.connection);
        db.insertMany(QStringLiteral("Article"), articles);
        db.insertMany(QStringLiteral("Texts"), texts);
        // Ending the scope here commits the rows before the calculation. In the other case the
        // scope stays open, and the calculation has to work inside it and on the same connection.
        if (!inCallersTransaction)
            QVERIFY2(scope.end(), qPrintable(scope.lastError()));
        QVERIFY2(db.errors.isEmpty(), qPrintable(db.errors.join(QLatin1Char('\n'))));
        // The run leaves SQLite's checkpoint setting of the connection as
        // it found it.
        const bool sqlite = db.connection.dialectKind() == OV_SqlDialect::Sqlite;
        const auto checkpointPages = [&] {
            return db.scalar(QStringLiteral("PRAGMA wal_autocheckpoint"), {}).toInt();
        };
        const int pagesBefore = sqlite ? checkpointPages() : 0;
        QHash<QUuid, int> states;
        const OV_Result<> calculated = OV_DataStatusCheck::calculateArticleIds(db.connection, mainVersion, ids, &states);
        QVERIFY2(calculated.ok(), qPrintable(calculated.errorMessage()));
        if (sqlite)
            QCOMPARE(checkpointPages(), pagesBefore);
        // Commits the rows and the states in the case with the caller's transaction. In the other
        // case the scope has been ended above, and this second end() must report success as well.
        QVERIFY2(scope.end(), qPrintable(scope.lastError()));
        QCOMPARE(states.size(), n);
        // The stored states and the history in one query each.
        const QMultiHash<QUuid, QVariant> stored = columnById(QStringLiteral("Article"), QStringLiteral("PFLEGESTATUS"));
        const QMultiHash<QUuid, QVariant> history = columnById(QStringLiteral("Articlehistory"), QStringLiteral("ChangeId"));
        // The table holds the articles of this test and no others, so the size also shows that no
        // article was lost or doubled.
        QCOMPARE(stored.size(), n);
        QSet<QString> changes;
        for (const QUuid &id : std::as_const(ids)) {
            const int expected = withTexts.contains(id) ? 4 : 0;
            QCOMPARE(states.value(id), expected);
            QCOMPARE(stored.value(id).toInt(), expected);
            // One history row per article, and one change per chunk however
            // the chunk's statements are cut.
            QCOMPARE(history.count(id), 1);
            // The id of the change is turned into hex text, so that the set counts the distinct
            // ones.
            changes.insert(history.value(id).toByteArray().toHex());
        }
        QCOMPARE(history.size(), n);
        // A division rounded up gives the number of chunks. With a chunk size of 100 there would
        // be 137 articles and (137 + 99) / 100 = 2 changes. More would mean that a chunk was split
        // into several changes, fewer that chunks share one.
        QCOMPARE(changes.size(), (n + OV_DataStatusCheck::chunkSize - 1) / OV_DataStatusCheck::chunkSize);
    }

    // Base articles and their packages in one batch, over more ids than one
    // statement takes (on every server): a package without data of
    // its own gets its base article's bits wherever in the batch the base
    // article lies, adds its own texts unless it has an outer packaging, and
    // a base article with an outer packaging gives nothing. Through the
    // entry point by ids and through the list of loaded articles (in the
    // reverse of the order they were written).
    void basesAndPackagesInOneBatch_data()
    {
        QTest::addColumn<QString>("entry");
        // The names steer the branches of the test below: "ids" takes the static function, the
        // other two work on loaded articles, and "loaded" differs from "assortment" in the method
        // called.
        QTest::newRow("by ids") << "ids";
        QTest::newRow("loaded articles, reversed") << "loaded";
        QTest::newRow("assortment run, reversed") << "assortment";
    }

    void basesAndPackagesInOneBatch()
    {
        QFETCH(QString, entry);
        const QString p1 = QStringLiteral("0173-1#02-AAA001");
        const QString p2 = QStringLiteral("0173-1#02-AAA002");
        // Gives bit 4 to the article it is called for, or to the packages based on it. Line breaks
        // aside, the content does not matter as long as no text is empty.
        const auto addTexts = [&](const QUuid &id) {
            db.addText(id, db.germanId, 20, 386, QStringLiteral("Schraube M8 ⚙"));
            db.addText(id, db.germanId, 20, 390, QStringLiteral("Kurz: verzinkt"));
            db.addText(id, db.germanId, 20, 388, QStringLiteral("Lang: für Außen & Innen"));
            db.addText(id, db.germanId, 20, 389, QStringLiteral("螺丝\tgetrennt"));
        };
        const auto addImages = [&](const QUuid &id) {
            db.addMedium(id, 1, QStringLiteral("KMZ"), QStringLiteral("PNG"), QStringLiteral("bilder/schraube ü.png"));
            db.addMedium(id, 2, QStringLiteral("HLO"), QStringLiteral("PNG"));
            db.addUsage(id, 1, db.germanId, QStringLiteral("Ansicht von oben"));
        };
        // Gives bits 1 and 2: a qualifying row in both systems, and a value for both mandatory
        // properties on the main version's row. The values have to hang on that second
        // classification, so its id is kept.
        const auto addClasses = [&](const QUuid &id) {
            db.addClassification(id, baseSystem, drillClass);
            const QUuid main = db.addClassification(id, mainVersion, drillClass);
            db.addValue(main, p1, QStringLiteral("8 mm"));
            db.addValue(main, p2, QStringLiteral("Stahl"));
        };
        // Base kinds: texts (4), images (8), classes (3), everything (15),
        // everything with an outer packaging (0).
        const int kinds[] = {4, 8, 3, 15, 0};
        // Together with the packages this makes 1030 ids, above the 1000 that the check before the
        // run asks for.
        const int bases = 130;
        const int packages = 900;
        QList<QUuid> ids;
        QHash<QUuid, int> expected;
        QList<QUuid> baseIds;
        // The rows in one transaction, not a commit each.
        QVERIFY(db.connection.database().transaction());
        for (int j = 0; j < bases; ++j) {
            const int kind = j % 5;
            const QUuid id = db.addArticle(pool, QStringLiteral("40063811%1").arg(j, 5, 10, QLatin1Char('0')), QUuid(),
                                           kind == 4 ? QStringLiteral("4006381199999") : QString());
            // The three conditions turn the kind into data: 0 gets texts, 1 images, 2 classes, and
            // 3 and 4 get everything. They have to agree with the states in kinds.
            if (kind == 0 || kind >= 3)
                addTexts(id);
            if (kind == 1 || kind >= 3)
                addImages(id);
            if (kind >= 2)
                addClasses(id);
            baseIds.append(id);
            ids.append(id);
            expected.insert(id, kinds[kind]);
        }
        for (int i = 0; i < packages; ++i) {
            // 7 and 130 have no common divisor, so the step visits every base article before one
            // repeats, and 900 packages give each of them six or seven. A package and its base
            // article lie far apart in the list for many of them.
            const int base = (i * 7) % bases;
            const bool outer = i % 3 == 0;
            const bool ownTexts = i % 4 == 0;
            const QUuid id = db.addArticle(pool, QStringLiteral("40063812%1").arg(i, 5, 10, QLatin1Char('0')),
                                           baseIds.at(base), outer ? QStringLiteral("4006381288888") : QString());
            if (ownTexts)
                addTexts(id);
            ids.append(id);
            // Own texts add bit 4 unless the package has an outer EAN. Package 8 is based on
            // article 56 of kind 1 and has texts: 8 | 4 = 12. Package 36 is based on article 122
            // of kind 2 and has texts too, but 36 is divisible by 3, so it has an outer EAN and
            // stays at 3.
            expected.insert(id, kinds[base % 5] | (ownTexts && !outer ? 4 : 0));
        }
        // Committed before the calculation, unlike in batchAcrossChunks, so a read over another
        // connection would find the rows as well.
        QVERIFY(db.connection.database().commit());
        QVERIFY2(db.errors.isEmpty(), qPrintable(db.errors.join(QLatin1Char('\n'))));
        QVERIFY(ids.size() > 1000);

        QHash<QUuid, int> states;
        if (entry != QLatin1String("ids")) {
            Orvelo_Artikel_Db_Object table;
            table.setConnection(db.connection);
            QList<Orvelo_Artikel> articles;
            QVERIFY2(table.selectByIds(ids, articles, false), qPrintable(table.lastError()));
            // Turns the list round, so that packages come before the base articles they depend on
            // if the select kept the order of the ids. The result must not depend on a base
            // article having been worked out first.
            std::reverse(articles.begin(), articles.end());
            OV_DataStatusCheck check;
            check.setDbConnection(db.connection);
            check.setEClassMainVersion(mainVersion);
            if (entry == QLatin1String("loaded")) {
                // The method takes the loaded articles and also sets the new state in them, which
                // the loop after it checks. A caller can go on with its objects without loading
                // them again.
                states = check.calculate(articles);
                for (const Orvelo_Artikel &article : std::as_const(articles))
                    QCOMPARE(article.value(OV_DataStateRules::articleStateFieldId).toInt(), expected.value(article.id()));
            } else {
                // The run reports the ids that passed each test.
                check.setAssortmentId(pool);
                check.setArticleList(articles);
                QSignalSpy result(&check, &OV_DataStatusCheck::result);
                const OV_Result<> ran = check.runAssortment();
                QVERIFY2(ran, qPrintable(ran.errorMessage()));
                QCOMPARE(result.size(), 1);
                // Works out from the expected states which ids a test must report. Both sides are
                // sorted before they are compared, since the order within the signal is not part
                // of what is checked.
                const auto passed = [&](int bit) {
                    QList<QUuid> found;
                    for (const QUuid &id : std::as_const(ids)) {
                        if (expected.value(id) & bit)
                            found.append(id);
                    }
                    std::sort(found.begin(), found.end());
                    return found;
                };
                const auto sorted = [](QList<QUuid> list) {
                    std::sort(list.begin(), list.end());
                    return list;
                };
                const auto classIds = result.first().at(0).value<QHash<QUuid, QList<QString>>>();
                QCOMPARE(sorted(classIds.keys()), passed(OV_DataStateRules::ClassIdBit));
                // The code lies on two classifications of the article or its base, one for each
                // system. It must be reported once, so the list has a single entry.
                for (const QList<QString> &groups : classIds)
                    QCOMPARE(groups, QList<QString> {drillClass});
                QCOMPARE(sorted(result.first().at(1).value<QList<QUuid>>()), passed(OV_DataStateRules::PropertiesBit));
                QCOMPARE(sorted(result.first().at(2).value<QList<QUuid>>()), passed(OV_DataStateRules::MediaTextsBit));
                QCOMPARE(sorted(result.first().at(3).value<QList<QUuid>>()), passed(OV_DataStateRules::MediaDataBit));
                // The assortment run hands out no states, so they are read from the database to
                // fill the hash that the common checks below expect.
                for (const QUuid &id : std::as_const(ids))
                    states.insert(id, storedState(id).toInt());
            }
        } else {
            const OV_Result<> calculated
                = OV_DataStatusCheck::calculateArticleIds(db.connection, mainVersion, ids, &states);
            QVERIFY2(calculated.ok(), qPrintable(calculated.errorMessage()));
        }
        QCOMPARE(states.size(), ids.size());
        for (const QUuid &id : std::as_const(ids)) {
            QCOMPARE(states.value(id, -2), expected.value(id));
            QCOMPARE(storedState(id).toInt(), expected.value(id));
            // One save per article on each of the three ways, although a base article is read for
            // several packages besides its own calculation.
            QCOMPARE(historyRows(id), 1);
        }
    }

    // The import step: every article of the assortment, with the main
    // version from the settings of the assortment's client. Inside a
    // transaction of the caller its rows count (a read over another
    // connection would not see them).
    void importStep_data()
    {
        QTest::addColumn<QByteArray>("settings");
        QTest::addColumn<bool>("inCallersTransaction");
        QTest::addColumn<int>("expected");
        // The plain form has the version as a direct member of the settings. The rows further down
        // use the form with a list of key and value pairs; both must lead to the same version.
        const QByteArray mainVersionSet(R"({"eClassMainVersion":"ECLASS 11.1","CalcDataStatus":true})");
        QTest::newRow("main version set") << mainVersionSet << false << 15;
        QTest::newRow("main version set, rows of the caller's open transaction") << mainVersionSet << true << 15;
        QTest::newRow("as the client settings dialog writes it")
            << QByteArray(R"({"eClassSettings":[{"key":"mainVersion","value":"ECLASS 11.1"}]})") << false << 15;
        // An empty version counts like a missing one: the class tests are left out and 4 + 8 = 12
        // remains. It is not an error.
        QTest::newRow("dialog's form, empty version")
            << QByteArray(R"({"eClassSettings":[{"key":"mainVersion","value":""}]})") << false << 12;
        QTest::newRow("no main version") << QByteArray("{}") << false << 12;
    }

    void importStep()
    {
        QFETCH(QByteArray, settings);
        QFETCH(bool, inCallersTransaction);
        QFETCH(int, expected);
        QVERIFY(BackendFixture::exec(db.connection.database(),
                                     QStringLiteral("UPDATE %1 SET clientSettings = ? WHERE Id = ?").arg(db.sqlTable(QStringLiteral("Clients"))),
                                     {db.sqlValue(settings), db.sqlValue(db.clientId)})
                    .isEmpty());
        // Optional, because the scope must outlive the block that opens it. Opened before the
        // articles are built, it leaves their rows uncommitted while the import step runs; the
        // settings above were written before it.
        std::optional<OV_TransactionScope> scope;
        if (inCallersTransaction)
            scope.emplace(db.connection);
        const QString p1 = QStringLiteral("0173-1#02-AAA001");
        const QString p2 = QStringLiteral("0173-1#02-AAA002");
        const QUuid complete = build(false, false, false,
                                     {QStringLiteral("own|eClass 6.2|27010101"), QStringLiteral("own|ECLASS 11.1|27010101")},
                                     {QStringLiteral("own|") + p1 + QStringLiteral("|1"), QStringLiteral("own|") + p2 + QStringLiteral("|2")},
                                     {QStringLiteral("own|de|all")}, {QStringLiteral("own|KMZ|PNG"), QStringLiteral("own|HLO|PNG")},
                                     {QStringLiteral("own|de|Ansicht")});
        // An article without data. It must end with a stored 0, as the step covers every article
        // of the assortment and not just those with something to find.
        const QUuid bare = db.addArticle(pool, QStringLiteral("4006381333979"));
        // Lies in another assortment of the same client. Its state has to remain NULL, which shows
        // that the step is limited by assortment and not by client.
        const QUuid elsewhere = db.addArticle(db.addAssortment(db.clientId, QStringLiteral("4012345000017")),
                                              QStringLiteral("4006381333986"));
        QVERIFY2(db.errors.isEmpty(), qPrintable(db.errors.join(QLatin1Char('\n'))));
        const OV_Result<QString> version = OV_DataStatusCheck::clientMainVersion(db.connection, pool);
        QVERIFY2(version.ok(), qPrintable(version.errorMessage()));
        // 15 is expected exactly where a version can be read from the settings, so the expected
        // state also tells whether the version must be empty.
        QCOMPARE(version->isEmpty(), expected != 15);
        const OV_Result<> calculated = OV_DataStatusCheck::calculateForImport(db.connection, pool);
        QVERIFY2(calculated.ok(), qPrintable(calculated.errorMessage()));
        // The transaction is ended before the states are read back. The calculation must have left
        // it open and usable, or end() would report an error.
        if (scope)
            QVERIFY2(scope->end(), qPrintable(scope->lastError()));
        QCOMPARE(storedState(complete).toInt(), expected);
        QCOMPARE(storedState(bare).toInt(), 0);
        // toInt() gives 0 for NULL too, so this line is what shows that the article was
        // calculated.
        QVERIFY(!storedState(bare).isNull());
        QVERIFY(storedState(elsewhere).isNull());
    }

    // A second run over articles whose data did not change saves none of
    // them; a change after the calculation, a missing calculation time or a
    // new state saves the article again.
    // Settings that cannot be read are an error, not a client without a
    // main version: the import step fails with it and saves no state.
    void unreadableMainVersion_data()
    {
        QTest::addColumn<bool>("byClient");
        QTest::newRow("the assortment's client") << false;
        QTest::newRow("the client given") << true;
    }

    void unreadableMainVersion()
    {
        QFETCH(bool, byClient);
        const QUuid id = build(false, false, false, ownClassifications, ownValues, ownTexts, ownImages, ownFreeText);
        QVERIFY2(db.errors.isEmpty(), qPrintable(db.errors.join(QLatin1Char('\n'))));
        // Returns the error text of the statement, empty when it worked. Renaming the column makes
        // every read of it fail while its content is kept, so it can be undone by the same
        // statement with the names exchanged.
        const auto rename = [&](const QString &from, const QString &to) {
            const auto &d = db.fixture.dialect();
            return BackendFixture::exec(db.connection.database(),
                                        QStringLiteral("ALTER TABLE %1 RENAME COLUMN %2 TO %3")
                                            .arg(db.sqlTable(QStringLiteral("Clients")), d.quote(from), d.quote(to)));
        };
        const QString renamed = rename(QStringLiteral("clientSettings"), QStringLiteral("clientSettings_gone"));
        QVERIFY2(renamed.isEmpty(), qPrintable(renamed));
        // The tables are shared by all tests of the class, and a failing QVERIFY leaves the
        // function at once. The guard gives the column its name back on that way too. It is
        // created after the rename has succeeded, so it does not try to undo something that did
        // not happen.
        auto restore = qScopeGuard([&] {
            const QString back = rename(QStringLiteral("clientSettings_gone"), QStringLiteral("clientSettings"));
            if (!back.isEmpty())
                qWarning("restoring Clients.clientSettings: %s", qPrintable(back));
        });

        // The version can be asked for by assortment or, with a null assortment, directly by
        // client. Both ways read the same column and both must report the failure.
        const OV_Result<QString> version = byClient
                                               ? OV_DataStatusCheck::clientMainVersion(db.connection, QUuid(), db.clientId)
                                               : OV_DataStatusCheck::clientMainVersion(db.connection, pool);
        // An empty version and an unreadable one must stay apart: the first is a valid result and
        // leads to 12 in importStep, the second has to stop the calculation.
        QVERIFY(!version);
        QVERIFY(!version.errorMessage().isEmpty());
        const OV_Result<> calculated = OV_DataStatusCheck::calculateForImport(db.connection, pool);
        QVERIFY(!calculated);
        // The step passes the message on unchanged, so it is compared with that of a direct call
        // and not with fixed words, which differ between the database drivers.
        QCOMPARE(calculated.errorMessage(), OV_DataStatusCheck::clientMainVersion(db.connection, pool).errorMessage());
        // The article would get 15, or 12 without a main version. NULL and an empty history show
        // that the step stopped before it saved anything.
        QVERIFY(storedState(id).isNull());
        QCOMPARE(historyRows(id), 0);
    }

    void unchangedArticlesAreNotSaved_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("change");
        QTest::addColumn<bool>("saved");
        QTest::addColumn<int>("expected");
        // The four changes are run through both entry points, since each has to decide by itself
        // whether an article is saved. In "images" the new pictures add 8 to the 4 of the texts.
        for (const char *entry : {"ids", "assortment"}) {
            const QByteArray e(entry);
            QTest::newRow(QByteArray(e + ", nothing changed").constData()) << QString::fromLatin1(entry) << "none" << false << 4;
            QTest::newRow(QByteArray(e + ", article changed after the calculation").constData())
                << QString::fromLatin1(entry) << "touched" << true << 4;
            QTest::newRow(QByteArray(e + ", no calculation time").constData()) << QString::fromLatin1(entry) << "uncalculated" << true << 4;
            QTest::newRow(QByteArray(e + ", new state").constData()) << QString::fromLatin1(entry) << "images" << true << 12;
        }
    }

    void unchangedArticlesAreNotSaved()
    {
        QFETCH(QString, entry);
        QFETCH(QString, change);
        QFETCH(bool, saved);
        QFETCH(int, expected);
        const QUuid id = build(false, false, false, {}, {}, {QStringLiteral("own|de|all")}, {}, {});
        // A second article whose data stays the same in every row. Its state is 0, so it also
        // shows that a stored 0 counts as calculated and is not saved again.
        const QUuid other = build(false, false, false, {}, {}, {}, {}, {});
        QVERIFY2(db.errors.isEmpty(), qPrintable(db.errors.join(QLatin1Char('\n'))));
        const QString article = db.sqlTable(QStringLiteral("Article"));
        // Runs the entry point of the data row once. The static function by ids does not touch the
        // object "check", so the count it delivers has a meaning for the assortment run alone and
        // is compared there only.
        const auto run = [&](qsizetype *savedCount) {
            OV_DataStatusCheck check;
            check.setDbConnection(db.connection);
            check.setEClassMainVersion(mainVersion);
            QHash<QUuid, int> states;
            if (entry == QLatin1String("ids")) {
                const OV_Result<> calculated
                    = OV_DataStatusCheck::calculateArticleIds(db.connection, mainVersion, {id, other}, &states);
                if (!calculated)
                    qWarning("calculateArticleIds: %s", qPrintable(calculated.errorMessage()));
            } else {
                check.setAssortmentId(pool);
                // Both articles are loaded at each call. The second run must see the state and the
                // times that the first one stored, and the change made in between.
                check.setArticleList({load(id), load(other)});
                check.checkAssortment();
            }
            *savedCount = check.savedCount();
        };
        qsizetype count = 0;
        run(&count);
        QCOMPARE(storedState(id).toInt(), 4);
        QCOMPARE(historyRows(id), 1);
        const QString calculatedSql = QStringLiteral("SELECT LastDataStatusCalc FROM %1 WHERE Id = ?").arg(article);
        // Drivers can deliver the time in different forms; readValue() brings it to a date and
        // time that can be compared.
        const QDateTime first = OV_SqlDriver::readValue(db.scalar(calculatedSql, {id}), QMetaType::QDateTime).toDateTime();
        QVERIFY(first.isValid());

        // The change is set a day after the calculation time, so the precision of the column does
        // not matter. State and data are the same as before; the newer change alone makes the
        // article be saved.
        if (change == QLatin1String("touched")) {
            QVERIFY(BackendFixture::exec(db.connection.database(),
                                         QStringLiteral("UPDATE %1 SET LastChanged = ? WHERE Id = ?").arg(article),
                                         db.sqlValues({first.addDays(1), id}))
                        .isEmpty());
        } else if (change == QLatin1String("uncalculated")) {
            // The state stays at 4 and just the time is removed. Without a time the run cannot
            // tell whether the state is up to date, so the article is saved and gets a new one.
            QVERIFY(BackendFixture::exec(db.connection.database(),
                                         QStringLiteral("UPDATE %1 SET LastDataStatusCalc = NULL WHERE Id = ?").arg(article),
                                         db.sqlValues({id}))
                        .isEmpty());
        } else if (change == QLatin1String("images")) {
            db.addMedium(id, 1, QStringLiteral("KMZ"), QStringLiteral("PNG"));
            db.addMedium(id, 2, QStringLiteral("HLO"), QStringLiteral("PNG"));
            db.addUsage(id, 1, db.germanId, QStringLiteral("Ansicht"));
            QVERIFY2(db.errors.isEmpty(), qPrintable(db.errors.join(QLatin1Char('\n'))));
        }
        // Times apart from the first run's on every back end.
        QTest::qWait(1100);
        run(&count);
        // Of the two listed articles at most the changed one may be saved: a count of 2 would mean
        // that the unchanged one was written too.
        if (entry == QLatin1String("assortment"))
            QCOMPARE(count, saved ? 1 : 0);
        QCOMPARE(storedState(id).toInt(), expected);
        QCOMPARE(historyRows(id), saved ? 2 : 1);
        QCOMPARE(historyRows(other), 1);
        const QDateTime second = OV_SqlDriver::readValue(db.scalar(calculatedSql, {id}), QMetaType::QDateTime).toDateTime();
        QVERIFY(second.isValid());
        // A saved article gets a new calculation time. One that is skipped keeps the old one, as
        // even the time is not written for it.
        QCOMPARE(second > first, saved);
    }

    // A statement of the run that cannot be run (a column it reads is gone)
    // fails the run: reported, and no state saved, not even the bits of the
    // other tests.
    void failingStatementSavesNothing_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("column");
        // The columns are read for the texts, the media data, the values of the properties and the
        // dictionary of mandatory properties. One of them is missing in each row, so the failure
        // comes up in a different test while the others could still be worked out.
        const QList<std::pair<const char *, const char *>> columns {{"Texts", "TextGroupId"},
                                                                    {"MedienVerwendung", "FREITEXT"},
                                                                    {"ClassificationAttributes", "AttributeId"},
                                                                    {"sys_class_class_x_property", "Mandatory"}};
        for (const char *entry : {"ids", "assortment"}) {
            for (const auto &[table, column] : columns)
                QTest::newRow(QByteArray(QByteArray(entry) + ", " + table + "." + column).constData())
                    << QString::fromLatin1(entry) << QString::fromLatin1(table) << QString::fromLatin1(column);
        }
    }

    void failingStatementSavesNothing()
    {
        QFETCH(QString, entry);
        QFETCH(QString, table);
        QFETCH(QString, column);
        const QString p1 = QStringLiteral("0173-1#02-AAA001");
        const QString p2 = QStringLiteral("0173-1#02-AAA002");
        // The article has data for all four bits, so a run that kept the bits of the tests that
        // worked would have something to save.
        const QUuid id = build(false, false, false,
                               {QStringLiteral("own|eClass 6.2|27010101"), QStringLiteral("own|ECLASS 11.1|27010101")},
                               {QStringLiteral("own|") + p1 + QStringLiteral("|1"), QStringLiteral("own|") + p2 + QStringLiteral("|2")},
                               {QStringLiteral("own|de|all")}, {QStringLiteral("own|KMZ|PNG"), QStringLiteral("own|HLO|PNG")},
                               {QStringLiteral("own|de|Ansicht")});
        QVERIFY2(db.errors.isEmpty(), qPrintable(db.errors.join(QLatin1Char('\n'))));
        const QString article = db.sqlTable(QStringLiteral("Article"));
        // A state set in advance, so that a run that clears the state is noticed as well as one
        // that writes a new one.
        QVERIFY(BackendFixture::exec(db.connection.database(), QStringLiteral("UPDATE %1 SET PFLEGESTATUS = 7").arg(article))
                    .isEmpty());
        const auto &d = db.fixture.dialect();
        const auto rename = [&](const QString &from, const QString &to) {
            return BackendFixture::exec(db.connection.database(),
                                        QStringLiteral("ALTER TABLE %1 RENAME COLUMN %2 TO %3")
                                            .arg(db.sqlTable(table), d.quote(from), d.quote(to)));
        };
        const QString gone = column + QStringLiteral("_gone");
        const QString renamed = rename(column, gone);
        QVERIFY2(renamed.isEmpty(), qPrintable(renamed));
        // Gives the column its name back even when a check below fails and leaves the function
        // early. The tables are not set up again between tests, so later rows would otherwise fail
        // for a reason of their own.
        auto restore = qScopeGuard([&] {
            const QString back = rename(gone, column);
            if (!back.isEmpty())
                qWarning("restoring %s.%s: %s", qPrintable(table), qPrintable(column), qPrintable(back));
        });

        OV_DataStatusCheck check;
        check.setDbConnection(db.connection);
        check.setEClassMainVersion(mainVersion);
        QSignalSpy errors(&check, &OV_DataStatusCheck::articleDataStatusErrorMsg);
        QSignalSpy successes(&check, &OV_DataStatusCheck::articleDataStatusSuccessMsg);
        if (entry == QLatin1String("ids")) {
            QHash<QUuid, int> states;
            const OV_Result<> calculated = OV_DataStatusCheck::calculateArticleIds(db.connection, mainVersion, {id}, &states);
            QVERIFY(!calculated);
            QVERIFY(!calculated.errorMessage().isEmpty());
            // The article is in the result with -1, not missing from it. A caller can thus tell an
            // article whose calculation failed from one that was not asked for.
            QCOMPARE(states.value(id, -2), -1);
        } else {
            QSignalSpy done(&check, &OV_DataStatusCheck::done);
            check.setAssortmentId(pool);
            check.setArticleList({load(id)});
            const OV_Result<> ran = check.runAssortment();
            // done is sent after a failed run too, so whoever waits for the end of the run is not
            // left waiting.
            QCOMPARE(done.size(), 1);
            QVERIFY(!ran);
            QVERIFY(!ran.errorMessage().isEmpty());
            QVERIFY(!errors.isEmpty());
            // The second argument of the message is the article's EAN, here the one build() gives.
            // The error can therefore be traced to an article, although a statement covers many at
            // once.
            QCOMPARE(errors.last().at(1).toString(), QStringLiteral("4006381333955"));
            QCOMPARE(check.savedCount(), 0);
        }
        QCOMPARE(successes.size(), 0);
        QCOMPARE(storedState(id).toInt(), 7);
        // The history is needed beside the state: without the media data bit the article would get
        // 15 - 8 = 7, the same number as the one set in advance, and a save of it would show here
        // alone.
        QCOMPARE(historyRows(id), 0);
    }

    // The run over a whole assortment reads the assortment's rows at once
    // and the rows of base articles outside it by their ids: a shop
    // article based on a pool article gets the base's bits, a shop article
    // with its own texts its own. A listed article outside the assortment
    // (the pool base itself) is read by its id and gets its own state.
    void assortmentRunTakesBasesOutsideIt_data()
    {
        QTest::addColumn<bool>("baseListed");
        QTest::newRow("shop articles only") << false;
        QTest::newRow("the pool base listed too") << true;
    }

    void assortmentRunTakesBasesOutsideIt()
    {
        QFETCH(bool, baseListed);
        const QString p1 = QStringLiteral("0173-1#02-AAA001");
        const QString p2 = QStringLiteral("0173-1#02-AAA002");
        // build() puts this article into the pool, which is not the assortment of the run. It has
        // the data for all four bits.
        const QUuid base = build(false, false, false,
                                 {QStringLiteral("own|eClass 6.2|27010101"), QStringLiteral("own|ECLASS 11.1|27010101")},
                                 {QStringLiteral("own|") + p1 + QStringLiteral("|1"), QStringLiteral("own|") + p2 + QStringLiteral("|2")},
                                 {QStringLiteral("own|de|all")}, {QStringLiteral("own|KMZ|PNG"), QStringLiteral("own|HLO|PNG")},
                                 {QStringLiteral("own|de|Ansicht")});
        const QUuid shop = db.addAssortment(db.clientId, QStringLiteral("4012345000017"));
        // Has no rows of its own, so its 15 can come from nowhere but the base article in the
        // pool. It has the same EAN as that article; the ids keep the two apart.
        const QUuid based = db.addArticle(shop, QStringLiteral("4006381333955"), base);
        const QUuid ownTexts = db.addArticle(shop, QStringLiteral("4006381333979"));
        db.addText(ownTexts, db.germanId, 20, 386, QStringLiteral("Titel"));
        db.addText(ownTexts, db.germanId, 20, 390, QStringLiteral("Kurz"));
        db.addText(ownTexts, db.germanId, 20, 388, QStringLiteral("Lang"));
        db.addText(ownTexts, db.germanId, 20, 389, QStringLiteral("Getrennt"));
        QVERIFY2(db.errors.isEmpty(), qPrintable(db.errors.join(QLatin1Char('\n'))));
        OV_DataStatusCheck check;
        check.setDbConnection(db.connection);
        check.setEClassMainVersion(mainVersion);
        check.setAssortmentId(shop);
        // The list decides which articles are saved. The base article's rows are read in both
        // cases, but it gets a state of its own only when it is listed.
        QList<Orvelo_Artikel> listed {load(based), load(ownTexts)};
        if (baseListed)
            listed.prepend(load(base));
        check.setArticleList(listed);
        const OV_Result<> ran = check.runAssortment();
        QVERIFY2(ran, qPrintable(ran.errorMessage()));
        // Two or three saves, one for each listed article, as none of them had a state before.
        QCOMPARE(check.savedCount(), listed.size());
        QCOMPARE(storedState(based).toInt(), 15);
        QCOMPARE(storedState(ownTexts).toInt(), 4);
        if (baseListed)
            QCOMPARE(storedState(base).toInt(), 15);
        else
            QVERIFY(storedState(base).isNull());
    }

    // The assortment run ends with done also when it has nothing to do.
    void assortmentRunWithoutWork_data()
    {
        QTest::addColumn<bool>("withAssortment");
        QTest::addColumn<bool>("withArticles");
        QTest::addColumn<QStringList>("texts");
        // The list names the progress texts in the order in which they must come. A run that stops
        // early still has to send its closing text.
        QTest::newRow("null assortment")
            << false << true
            << QStringList {QStringLiteral("Start Assortment DataState check..."), QStringLiteral("Assortment ID is null."),
                            QStringLiteral("End DataState check")};
        QTest::newRow("empty article list")
            << true << false
            << QStringList {QStringLiteral("Start Assortment DataState check..."), QStringLiteral("Article list is empty"),
                            QStringLiteral("End DataState check")};
    }

    void assortmentRunWithoutWork()
    {
        QFETCH(bool, withAssortment);
        QFETCH(bool, withArticles);
        QFETCH(QStringList, texts);
        // The article has German texts and would get 4, so the NULL at the end shows that no
        // calculation took place.
        const QUuid id = build(false, false, false, {}, {}, {QStringLiteral("own|de|all")}, {}, {});
        OV_DataStatusCheck check;
        check.setDbConnection(db.connection);
        check.setEClassMainVersion(mainVersion);
        if (withAssortment)
            check.setAssortmentId(pool);
        // When the row has no articles the setter is not called at all, so the check object keeps
        // the list it was created with.
        if (withArticles)
            check.setArticleList({load(id)});
        QSignalSpy started(&check, &OV_DataStatusCheck::started);
        QSignalSpy progress(&check, &OV_DataStatusCheck::progressTextChanged);
        QSignalSpy result(&check, &OV_DataStatusCheck::result);
        QSignalSpy done(&check, &OV_DataStatusCheck::done);
        check.checkAssortment();
        QCOMPARE(started.size(), 1);
        QStringList seen;
        for (const QList<QVariant> &p : std::as_const(progress))
            seen.append(p.first().toString());
        QCOMPARE(seen, texts);
        // No result is sent, as no test was done. Receivers have to take done, and not result, as
        // the sign that the run is over.
        QCOMPARE(result.size(), 0);
        QCOMPARE(done.size(), 1);
        QVERIFY(storedState(id).isNull());
    }

    // The messages: errors with their method, then the success of the save.
    void messages()
    {
        // An article without a single row. Together with the main version, which is not set on the
        // tester, it makes the class id test and the properties test impossible.
        const QUuid id = build(false, false, false, {}, {}, {}, {}, {});
        OV_DataStateArticle tester;
        tester.setDbConnection(db.connection);
        QSignalSpy errors(&tester, &OV_DataStateArticle::articleDataStatusErrorMsg);
        QSignalSpy successes(&tester, &OV_DataStateArticle::articleDataStatusSuccessMsg);
        Orvelo_Artikel article = load(id);
        // Tests that cannot be done count as not passed, so the call gives 0 and still saves. The
        // article is changed by the call, which is why it is held in a variable.
        QCOMPARE(tester.calculateDataStatus(article), 0);
        QStringList methods;
        for (const QList<QVariant> &e : std::as_const(errors)) {
            methods.append(e.at(2).toString());
            QCOMPARE(e.at(1).toString(), QStringLiteral("4006381333955"));
            // The message begins with its time. The first 16 characters are date, hours and
            // minutes; what follows them is not checked.
            QVERIFY(QDateTime::fromString(e.at(0).toString().left(16), QStringLiteral("yyyy-MM-dd hh:mm")).isValid());
        }
        // Two messages in the order of the tests. The tests for texts and media find nothing
        // either but send no error, since they could be done.
        QCOMPARE(methods, (QStringList {QStringLiteral("OV_DataStateArticle::geteClassTestDB"),
                                        QStringLiteral("OV_DataStateArticle::geteClassMainVersionPropertiesTest")}));
        QCOMPARE(successes.size(), 1);
        QCOMPARE(successes.first().at(3).toString(),
                 QStringLiteral("DataStatus of article 4006381333955 successfully saved in DB."));
        const auto tested = tester.testedClassifications();
        // The article is entered among the tested ones even though it has no classification.
        QVERIFY(tested.contains(id));
    }

    // The batch reports what the single tests report: a test that cannot
    // be done, with the article's EAN, then the saved state of each article.
    void batchMessages_data()
    {
        QTest::addColumn<QString>("version");
        QTest::addColumn<QStringList>("classifications");
        QTest::addColumn<QStringList>("expected"); // method|message
        // k1 and k2 are the first halves of the expected entries. The test joins method and
        // message with the same separator, so one list checks both and the order as well.
        const QString k1 = QStringLiteral("OV_DataStateArticle::geteClassTestDB|");
        const QString k2 = QStringLiteral("OV_DataStateArticle::geteClassMainVersionPropertiesTest|");
        QTest::newRow("no main version")
            << QString() << QStringList {QStringLiteral("own|eClass 6.2|27010101")}
            << QStringList {k1 + QStringLiteral("eClass test (k1) can't be done because eClass main version is not set."),
                            k2 + QStringLiteral("eClass test (K2) can't be done because eClass main version is not found.")};
        // The class id test fails here too, for want of a main-version row, but it could be
        // carried out and so sends nothing. Only the properties test, which needs that row,
        // reports that it cannot be done.
        QTest::newRow("no classification of the main version")
            << mainVersion << QStringList {QStringLiteral("own|eClass 6.2|27010101")}
            << QStringList {k2 + QStringLiteral("eClass test (k2) can't be done because eClass main version Id not found.")};
        // The token ends with the separator, so the classification exists with an empty GroupId.
        // The message differs from the one for a missing classification.
        QTest::newRow("main version without a class code")
            << mainVersion << QStringList {QStringLiteral("own|ECLASS 11.1|")}
            << QStringList {k2
                            + QStringLiteral(
                                "eClass test (k2) can't be done because eClass main version GroupId is not found.")};
        // Done does not mean passed: neither mandatory property has a value and eClass 6.2 is
        // missing, so no bit is set. Both tests could be carried out, so there is no message.
        QTest::newRow("every test done") << mainVersion << QStringList {QStringLiteral("own|ECLASS 11.1|27010101")}
                                         << QStringList();
    }

    void batchMessages()
    {
        QFETCH(QString, version);
        QFETCH(QStringList, classifications);
        QFETCH(QStringList, expected);
        const QUuid id = build(false, false, false, classifications, {}, {}, {}, {});
        QVERIFY2(db.errors.isEmpty(), qPrintable(db.errors.join(QLatin1Char('\n'))));
        QList<Orvelo_Artikel> articles {load(id)};
        OV_DataStatusCheck check;
        check.setDbConnection(db.connection);
        check.setEClassMainVersion(version);
        QSignalSpy errors(&check, &OV_DataStatusCheck::articleDataStatusErrorMsg);
        QSignalSpy successes(&check, &OV_DataStatusCheck::articleDataStatusSuccessMsg);
        // At least 0 rules out both the -1 of a failed calculation and the -2 of an article that
        // is missing from the result. A test that cannot be done is reported but does not make the
        // calculation fail.
        QVERIFY(check.calculate(articles).value(id, -2) >= 0);
        QStringList seen;
        for (const QList<QVariant> &e : std::as_const(errors)) {
            // Arguments 2 and 3 are the method and the message; 0 and 1, the time and the EAN, are
            // checked on their own below.
            seen << e.at(2).toString() + QLatin1Char('|') + e.at(3).toString();
            QCOMPARE(e.at(1).toString(), QStringLiteral("4006381333955"));
            QVERIFY(QDateTime::fromString(e.at(0).toString().left(16), QStringLiteral("yyyy-MM-dd hh:mm")).isValid());
        }
        QCOMPARE(seen, expected);
        QCOMPARE(successes.size(), 1);
        QCOMPARE(successes.first().at(2).toString(), QStringLiteral("updateArticleStateDB(...)"));
        QCOMPARE(successes.first().at(3).toString(),
                 QStringLiteral("DataStatus of article 4006381333955 successfully saved in DB."));
    }

    // Reset by EAN: within the given assortment; a null assortment means all.
    void resetByEan_data()
    {
        QTest::addColumn<bool>("inFirst");
        QTest::addColumn<QString>("ean");
        // One entry for each article in the order in which the test creates them: the EAN in the
        // pool, the same EAN in the second assortment, another EAN in the pool.
        QTest::addColumn<QList<bool>>("reset");
        QTest::newRow("first assortment only") << true << QStringLiteral("4006381333931") << QList<bool> {true, false, false};
        QTest::newRow("every assortment") << false << QStringLiteral("4006381333931") << QList<bool> {true, true, false};
        QTest::newRow("unknown EAN") << false << QStringLiteral("0000000000000") << QList<bool> {false, false, false};
    }

    void resetByEan()
    {
        QFETCH(bool, inFirst);
        QFETCH(QString, ean);
        QFETCH(QList<bool>, reset);
        const QUuid second = db.addAssortment(db.clientId, QStringLiteral("4012345000017"));
        // The order has to match the reset column of the data rows, since both are walked with one
        // index.
        const QList<QUuid> ids {db.addArticle(pool, QStringLiteral("4006381333931")),
                                db.addArticle(second, QStringLiteral("4006381333931")),
                                db.addArticle(pool, QStringLiteral("4006381333948"))};
        QVERIFY(BackendFixture::exec(db.connection.database(),
                                     QStringLiteral("UPDATE %1 SET PFLEGESTATUS = 7").arg(db.sqlTable(QStringLiteral("Article"))))
                    .isEmpty());
        OV_DataStateArticle tester;
        tester.setDbConnection(db.connection);
        tester.resetArticleStatesByEan(ean, inFirst ? pool : QUuid());
        for (int i = 0; i < ids.size(); ++i) {
            // A reset sets the state to NULL and not to 0, so the article counts as not
            // calculated. It also writes a history row, while articles that are not met keep their
            // 7 and get none.
            QCOMPARE(storedState(ids[i]).isNull(), reset[i]);
            QCOMPARE(historyRows(ids[i]), reset[i] ? 1 : 0);
            if (!reset[i])
                QCOMPARE(storedState(ids[i]).toInt(), 7);
        }
    }
};

// The class is declared in a source file and has Q_OBJECT, so the moc output is included after it;
// without that include its meta-object, and with it the list of test slots, would be missing at
// link time.
IV_TEST_CLASS(TestDataState)
#include "tst_data_state.moc"
