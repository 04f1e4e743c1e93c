// The media table: its definition, the media of an assortment's articles and
// of their base articles, the media changed since their last publication to
// a channel, and media rows written and found by EAN and assortment.

#include "TablesFixture.h"
#include "TestMain.h"

#include "core/items/Orvelo_Medien.h"
#include "db/tables/OV_ArticlePublishState_Db_Object.h"
#include "db/tables/Orvelo_Medien_DB_Object.h"

#include <QDateTime>
#include <QTest>

namespace {

// Field ids for setValue and value. They must agree with the ids in the table's definition:
// insertFieldIds(4), checked in definitionIsBuiltOnce, names 358, 359 and 360 again.
enum MediaField {
    MediaArticle = 356,
    MediaSequence = 358,
    MediaKind = 359,
    MediaSource = 360,
    MediaChanged = 367,
    MediaGs1File = 383,
    MediaMainImage = 380
};

// The hour is fixed at noon UTC, so two calls with the same d give equal timestamps. The case
// "published on the change" rests on that. d must be a day of May, or the date is invalid.
QDateTime day(int d)
{
    return QDateTime(QDate(2024, 5, d), QTime(12, 0), Qt::UTC);
}

// A publish state of the article: channel "C" or "D", assortment "X" or "Y",
// media publish day (0: none).
struct State
{
    char channel;
    char assortment;
    int publishDay;
};

} // namespace

// Lets a QVariant hold the list, which addColumn and QFETCH need. The macro specialises a Qt
// template, so it stands after State and outside the unnamed namespace.
Q_DECLARE_METATYPE(QList<State>)

class TestMediaTable : public QObject
{
    Q_OBJECT
    TablesFixture t;
    // The result of setUp, kept because init hands it to the macro before each test touches the
    // tables.
    QString problem;
    // Short test names to the random ids of the current test. Emptied by init and filled again by
    // fillArticles.
    QHash<QString, QUuid> ids;

    Orvelo_Medien_DB_Object &media() { return *Orvelo_Medien_DB_Object::instance(); }
    // A name not yet in ids gives a null QUuid without any error, so register a name before a row
    // refers to it.
    QUuid id(const char *name) { return ids.value(QString::fromLatin1(name)); }

    // Registers the new id first, then looks up the assortment and the base, which must both be in
    // ids already. The EAN follows from the name: "A2" gets "EAN-A2". The QVERIFY2 leaves only
    // this helper; the calling test runs on, marked as failed.
    void addArticle(const char *name, const char *assortment, const char *base = nullptr)
    {
        ids.insert(QString::fromLatin1(name), QUuid::createUuid());
        QList<std::pair<int, QVariant>> values {
            {Stub::ArticleId, id(name)},
            {Stub::ArticleAssortmentId, id(assortment)},
            {Stub::ArticleEan, QString(QStringLiteral("EAN-") + QLatin1String(name))}};
        // Without a base the column is left out of the insert altogether instead of being written
        // as a null id.
        if (base)
            values.append({Stub::ArticleBaseArticleId, id(base)});
        const QString error = t.insert(QStringLiteral("Article"), values);
        QVERIFY2(error.isEmpty(), qPrintable(error));
    }
    // The default day 5 is the pivot of the publication tests: a state of day 4 lies before the
    // change, one of day 6 after it. The kind follows the sequence, so sequence 2 gives "B_2".
    void addMedia(const char *article, int sequence, int changedDay = 5)
    {
        Orvelo_Medien row;
        row.setValue(MediaArticle, id(article));
        row.setValue(MediaSequence, sequence);
        row.setValue(MediaKind, QStringLiteral("B_%1").arg(sequence));
        row.setValue(MediaChanged, day(changedDay));
        QVERIFY2(media().insertItem(row), qPrintable(media().lastError()));
    }
    // Any channel letter but 'C' is taken as D, and any assortment letter but 'X' as Y. The ids
    // "C", "D", "X" and "Y" must exist, so fillArticles has to run first.
    void addState(const char *article, const State &state)
    {
        OrveloItem row;
        row.setValue(10306, id(article));
        row.setValue(10307, state.channel == 'C' ? id("C") : id("D"));
        row.setValue(10308, state.assortment == 'X' ? id("X") : id("Y"));
        // Day 0 leaves the media publish date unset, which gives a state that exists but has no
        // date.
        if (state.publishDay > 0)
            row.setValue(10312, day(state.publishDay));
        auto *states = OV_ArticlePublishState_Db_Object::instance();
        QVERIFY2(states->insertItem(row), qPrintable(states->lastError()));
    }
    // Assortments X and Y, channels C and D. In X: A1 (media 1 and 2), A2
    // (no media), A3 (no media, base article B). In Y: B (media 1 and 2),
    // A4 (media 1).
    void fillArticles()
    {
        // The channels C and D get an id but no row of their own; X and Y also get a row in
        // Assortments below.
        for (const char *name : {"X", "Y", "C", "D"})
            ids.insert(QString::fromLatin1(name), QUuid::createUuid());
        for (const char *name : {"X", "Y"})
            QVERIFY(t.insert(QStringLiteral("Assortments"), {{Stub::AssortmentId, id(name)}}).isEmpty());
        // B comes before A3, because addArticle looks up the base id by name and would get a null
        // id for a base added later.
        addArticle("B", "Y");
        addArticle("A1", "X");
        addArticle("A2", "X");
        addArticle("A3", "X", "B");
        addArticle("A4", "Y");
        addMedia("A1", 1);
        addMedia("A1", 2);
        addMedia("B", 1);
        addMedia("B", 2);
        addMedia("A4", 1);
    }
    static QStringList rowsText(const QList<Orvelo_Medien> &rows, const QHash<QString, QUuid> &names,
                                int joinedArticle)
    {
        QStringList text;
        for (const Orvelo_Medien &row : rows) {
            const QString mediaOf = names.key(row.value(MediaArticle).toUuid(), QStringLiteral("-"));
            const QString article = names.key(row.value(joinedArticle).toUuid(), QStringLiteral("?"));
            text.append(mediaOf + QLatin1Char('/') + row.value(MediaSequence).toString() + QLatin1Char('@')
                        + article);
        }
        text.sort();
        return text;
    }

private Q_SLOTS:
    void initTestCase() { problem = t.setUp(QStringLiteral("tablesB_media")); }
    void init()
    {
        IV_REQUIRE_NO_PROBLEM(problem);
        t.clear();
        ids.clear();
    }
    void cleanupTestCase() { t.tearDown(); }

    void definitionIsBuiltOnce()
    {
        Orvelo_Medien_DB_Object another;
        const OV_TableDef def = media().tableDef();
        // A second object must share the definition's data with the instance, not merely hold an
        // equal copy.
        QVERIFY(def.sharesDataWith(another.tableDef()));
        QCOMPARE(def.fields().size(), 21);
        QCOMPARE(def.fields().first().name(), QStringLiteral("ArticleId"));
        QCOMPARE(def.fields().last().name(), QStringLiteral("Downloaded"));
        QCOMPARE(def.primaryKey().size(), 2);
        QCOMPARE(def.indexList().size(), 1);
        QCOMPARE(def.foreignKeys().size(), 1);
        QCOMPARE(def.foreignKeys().first().name, QStringLiteral("Medien_ArticleId_fk_a1"));
        // Id 356, the article, is not in this list: with statement 4 the caller supplies an EAN
        // and an assortment instead, as insertAndFindByEan does. The order counts as well, since
        // the lists are compared element by element.
        QCOMPARE(media().insertFieldIds(4), (QList<int> {389, 390, 358, 359, 360, 361, 370, 371}));
        // Eight ids above, so eight placeholders; a field added to the statement changes both
        // checks.
        QCOMPARE(media().insertSql(4).count(QLatin1Char('?')), 8);
    }

    void mediaOfTheAssortmentsArticles()
    {
        fillArticles();
        // Columns of the joined article have field ids too, found by their qualified name.
        const int articleAssortment = media().tableDef().fieldId(QStringLiteral("Article.AssortmentId"));
        QVERIFY(articleAssortment > 0);
        const QList<Orvelo_Medien> rows = media().select({id("X")}, 5);
        QVERIFY2(media().lastError().isEmpty(), qPrintable(media().lastError()));
        // Articles without media come once with empty media columns.
        QCOMPARE(rows.size(), 4);
        int empty = 0;
        for (const Orvelo_Medien &row : rows) {
            QCOMPARE(row.value(articleAssortment).toUuid(), id("X"));
            // A null article id in the media columns marks a row whose article has no media.
            if (row.value(MediaArticle).toUuid().isNull())
                ++empty;
        }
        QCOMPARE(empty, 2);
    }

    void mediaOfTheBaseArticles()
    {
        fillArticles();
        const int eanId = media().tableDef().fieldId(QStringLiteral("Article.EAN"));
        // A3 is the one article in X with a base, and B has two media, hence two rows. Each
        // carries B's id in the media columns but A3's EAN in the joined ones.
        const QList<Orvelo_Medien> rows = media().select({id("X")}, 7);
        QCOMPARE(rows.size(), 2);
        for (const Orvelo_Medien &row : rows) {
            QCOMPARE(row.value(MediaArticle).toUuid(), id("B"));
            QCOMPARE(row.value(eanId).toString(), QStringLiteral("EAN-A3"));
        }
    }

    void changedSinceLastPublication_data()
    {
        QTest::addColumn<QList<State>>("states");
        QTest::addColumn<int>("expected");
        // Media 1 of A1 changed on day 5; the call asks for channel C in X.
        QTest::newRow("no state at all") << QList<State> {} << 1;
        // A media row drops out only if a state for channel C and assortment X is dated after its
        // change: 6 > 5.
        QTest::newRow("published after the change") << QList<State> {{'C', 'X', 6}} << 0;
        QTest::newRow("published before the change") << QList<State> {{'C', 'X', 4}} << 1;
        // Equal dates still count as changed, so day 5 against day 5 expects the row.
        QTest::newRow("published on the change") << QList<State> {{'C', 'X', 5}} << 1;
        QTest::newRow("state without media date") << QList<State> {{'C', 'X', 0}} << 1;
        QTest::newRow("only another channel, published") << QList<State> {{'D', 'X', 6}} << 1;
        QTest::newRow("only another channel, unpublished") << QList<State> {{'D', 'X', 0}} << 1;
        // The undated state of channel D must not bring the row back once channel C has published
        // it.
        QTest::newRow("channel published, other channel not")
            << QList<State> {{'C', 'X', 6}, {'D', 'X', 0}} << 0;
        QTest::newRow("both channels unpublished") << QList<State> {{'C', 'X', 0}, {'D', 'X', 0}} << 1;
        // Two states fit the article here, yet the media row is expected once, not once per state.
        QTest::newRow("both channels before the change") << QList<State> {{'C', 'X', 4}, {'D', 'X', 4}} << 1;
        QTest::newRow("only another assortment") << QList<State> {{'C', 'Y', 6}} << 1;
        QTest::newRow("two assortments") << QList<State> {{'C', 'X', 4}, {'C', 'Y', 6}} << 1;
    }
    void changedSinceLastPublication()
    {
        QFETCH(QList<State>, states);
        QFETCH(int, expected);
        fillArticles();
        for (const State &state : states)
            addState("A1", state);
        // The assortment first, then the channel.
        const QList<Orvelo_Medien> rows = media().select({id("X"), id("C")}, 8);
        QVERIFY2(media().lastError().isEmpty(), qPrintable(media().lastError()));
        // Rows are counted rather than just looked for, so a row doubled by a join with several
        // states fails the test.
        int mediaOne = 0;
        for (const Orvelo_Medien &row : rows) {
            QVERIFY(row.value(MediaArticle).toUuid() == id("A1"));
            if (row.value(MediaSequence).toInt() == 1)
                ++mediaOne;
        }
        QCOMPARE(mediaOne, expected);
        // Media 2 of A1 changed on the same day and shares the states.
        QCOMPARE(rows.size(), 2 * expected);
    }

    void baseMediaChangedSinceLastPublication_data()
    {
        QTest::addColumn<QList<State>>("states");
        QTest::addColumn<int>("expected");
        // Both media of B changed on day 5 and share its states, so the expected count is either 2
        // or 0.
        QTest::newRow("no state") << QList<State> {} << 2;
        // The state belongs to the base article B but names X, the assortment of the derived
        // article A3. The last case shows that a state under B's own assortment Y does not count.
        QTest::newRow("published in X after the change") << QList<State> {{'C', 'X', 6}} << 0;
        QTest::newRow("published for another channel") << QList<State> {{'D', 'X', 6}} << 2;
        QTest::newRow("published in the base's own assortment") << QList<State> {{'C', 'Y', 6}} << 2;
    }
    void baseMediaChangedSinceLastPublication()
    {
        QFETCH(QList<State>, states);
        QFETCH(int, expected);
        fillArticles();
        for (const State &state : states)
            addState("B", state);
        // B itself lies in Y; it is reached from X through A3.
        const QList<Orvelo_Medien> rows = media().select({id("X"), id("C")}, 9);
        QVERIFY2(media().lastError().isEmpty(), qPrintable(media().lastError()));
        QCOMPARE(rows.size(), expected);
        for (const Orvelo_Medien &row : rows)
            QCOMPARE(row.value(MediaArticle).toUuid(), id("B"));
    }

    void insertAndFindByEan()
    {
        fillArticles();
        QList<Orvelo_Medien> rows;
        for (int sequence : {7, 8}) {
            // The article id stays unset on purpose: the insert has to find it from the EAN and
            // assortment given once for all rows.
            Orvelo_Medien row;
            row.setValue(MediaSequence, sequence);
            row.setValue(MediaSource, QStringLiteral("http://example.org/%1.jpg").arg(sequence));
            rows.append(row);
        }
        const Orvelo_DB_BaseObject::KeyMap article {
            {Orvelo_Medien_DB_Object::FieldEan, QStringLiteral("EAN-A2")},
            {Orvelo_Medien_DB_Object::FieldAssortmentId, id("X")}};
        QVERIFY2(media().insertMulti(rows, 4, article), qPrintable(media().lastError()));
        QCOMPARE(t.count(media(), QStringLiteral("ArticleId = ?"), {t.uuid(id("A2"))}), 2);
        // The same EAN in another assortment is another article.
        QCOMPARE(media().select({QStringLiteral("EAN-A2"), id("X")}, 3).size(), 2);
        QCOMPARE(media().select({QStringLiteral("EAN-A2"), id("Y")}, 3).size(), 0);
        QCOMPARE(media().select({QStringLiteral("EAN-A1"), id("X")}, 3).size(), 2);
    }

    void plainWhereDefinitions()
    {
        fillArticles();
        // The only row of this test with a GS1 file and the main image flag; fillArticles leaves
        // both unset. That is why definitions 11 and 12 find one row each.
        Orvelo_Medien gs1;
        gs1.setValue(MediaArticle, id("A2"));
        gs1.setValue(MediaSequence, 1);
        gs1.setValue(MediaKind, QStringLiteral("B_1"));
        gs1.setValue(MediaGs1File, QStringLiteral("gs1.jpg"));
        gs1.setValue(MediaMainImage, true);
        QVERIFY(media().insertItem(gs1));
        QCOMPARE(media().select({id("A1")}, 1).size(), 2);
        QCOMPARE(media().select({id("A1"), QStringLiteral("B_2")}, 6).size(), 1);
        // Sequence 1 of A1, B and A4 plus the row added above make four of kind "B_1".
        QCOMPARE(media().select({QStringLiteral("B_1")}, 10).size(), 4);
        QCOMPARE(media().select({}, 11).size(), 1);
        QCOMPARE(media().select({true}, 12).size(), 1);
    }

    void deletingAnArticleDeletesItsMedia()
    {
        fillArticles();
        OrveloItem key;
        key.setValue(Stub::ArticleId, id("B"));
        // A3 names B as its base article only through a plain column.
        QVERIFY2(t.stub(QStringLiteral("Article"))->deleteRecords(key),
                 qPrintable(t.stub(QStringLiteral("Article"))->lastError()));
        // fillArticles writes five media rows, two of them for B, so three remain.
        QCOMPARE(t.count(media()), 3);
        QCOMPARE(t.count(media(), QStringLiteral("ArticleId = ?"), {t.uuid(id("B"))}), 0);
    }
};

IV_TEST_CLASS(TestMediaTable)
#include "tst_media_table.moc"
