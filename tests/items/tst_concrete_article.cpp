/*
 * Checks the article item against a data model that is rebuilt around each test. Two sets of field
 * ids run through the tests: the built-in field table, where EAN is 366, and the linked
 * definition, where EAN is 10316; values are stored under the linked ids. Inheritance tests pair a
 * packaging, which is an article with a base article id, with a base article offered through a
 * BaseArticles object that must stay alive during the reads. Reading may fall back to that base
 * article, while writing and plain value access stay with the article itself. Many tests are
 * driven by a _data function whose rows spell out one case each.
 */
#include "TestMain.h"

#include "core/items/OV_GroupMap.h"
#include "tst_concrete_fixture.h"

#include "core/datadef/OV_SqlField.h"
#include "core/items/OV_GroupItem.h"
#include "core/items/OV_UiParameter.h"
#include "core/items/Orvelo_Artikel.h"
#include "core/items/Orvelo_Text.h"

#include <QBuffer>
#include <QDateTime>
#include <QTest>
#include <QUuid>

// The article item: field table, identifying fields, inheritance of outer
// packagings, group entries for reading and writing, merge, change log and
// the preparation for an export.
class TestConcreteArticle : public QObject
{
    Q_OBJECT

    static int col(const char *name) { return ConcreteFixture::id("article", QLatin1String(name)); }
    // These numbers select a detail list of an article. They are looked up on each call because
    // the definitions are registered anew for every test.
    static int textGroupNo() { return ConcreteFixture::no("CtTextGroup"); }
    static int rowsNo() { return ConcreteFixture::no("CtRows"); }

    // The EAN and id are the identity that merge, change log and package resolution work with;
    // everything else stays unset so that a test sees only what it adds.
    static Orvelo_Artikel article(const QUuid &id, const QString &ean)
    {
        Orvelo_Artikel a;
        a.setId(id);
        a.setEan(ean);
        return a;
    }

    static OV_UiParameter parameter(const QVariant &value)
    {
        OV_UiParameter p;
        p.setValue(value);
        return p;
    }

    // A missing entry gives the marker text and an existing entry without the value gives an empty
    // string, so the two cases cannot be confused in a comparison.
    static QString text(OrveloItem *group, const char *column)
    {
        return group ? group->value(ConcreteFixture::id("CtTextGroup", QLatin1String(column))).toString()
                     : QStringLiteral("<none>");
    }

    // Reduces rows to their Kind texts in list order, so a test can compare content and order in
    // one step. Row states are not visible here and need their own check.
    static QStringList kinds(const QList<OrveloItem> &rows)
    {
        QStringList result;
        for (const OrveloItem &row : rows)
            result.append(row.value(ConcreteFixture::id("CtRows", "Kind")).toString());
        return result;
    }

    // A base article with two rows, brand and name, and text groups "fr" and 234.
    static Orvelo_Artikel baseArticle(const QUuid &id)
    {
        Orvelo_Artikel base = article(id, QStringLiteral("4000000000001"));
        base.setValue(col("MARKENNAME"), QStringLiteral("BaseBrand"));
        base.setValue(col("ARTIKELNAME"), QStringLiteral("BaseName"));
        base.addToList(rowsNo(), ConcreteFixture::row(QStringLiteral("b1")));
        base.addToList(rowsNo(), ConcreteFixture::row(QStringLiteral("b2")));
        base.addToList(textGroupNo(), ConcreteFixture::textGroup(QStringLiteral("fr"), {{"MARKETINGTEXT", "Base fr"}}));
        // The key is stored as a number here, while the other group uses text. The itemForRead row
        // with the link "234" relies on this difference.
        base.addToList(textGroupNo(), ConcreteFixture::textGroup(234, {{"MARKETINGTEXT", "Base 234"}}));
        return base;
    }

private Q_SLOTS:
    // QtTest calls init and cleanup around every test function and, for data-driven ones, around
    // every row, so no row sees definitions changed by another.
    void init() { ConcreteFixture::setUp(); }
    void cleanup() { ConcreteFixture::tearDown(); }

    void fieldTable()
    {
        QHash<QString, int> ids = Orvelo_Artikel::articleFieldIds();
        // The count of 124 holds only while the two document fields are absent. They are added
        // further down to a table that outlives a single article, so the check is skipped if they
        // are already there.
        if (!ids.contains(QStringLiteral("GRUNDPREISMENGE")))
            QCOMPARE(ids.size(), 124);
        QCOMPARE(ids.value("EAN"), 366);
        QCOMPARE(ids.value("Id"), 356);
        // In this table 10316 belongs to DeleteDate, while the linked article definition uses the
        // same number for EAN. An id therefore means nothing without knowing which of the two
        // tables it came from.
        QCOMPARE(ids.value("DeleteDate"), 10316);
        QCOMPARE(ids.value("PRODUCTOWNEREMAIL"), 515);
        QCOMPARE(Orvelo_Artikel::articleFieldNames().value(366), QStringLiteral("EAN"));
        QCOMPARE(Orvelo_Artikel::articleFieldNames().value(10309), QStringLiteral("ArticleState"));

        // The shipped document's article fields: only the two new names are
        // added, with their positions as ids.
        QList<OV_SqlField> fields;
        for (const char *name : {"NONPUBLIC", "GRUNDFUELLMENGE", "MEHRWEG", "URA", "GLOBALERARTIKEL",
                                 "HANDELSWARE", "BESITZT_SERIENNUMMER", "GROSSEINHEIT", "GRUNDPREISMENGE",
                                 "STAMMARTIKEL", "ARTIKELEINHEIT", "SUBMARKE", "GRUNDFUELLMENGENEINHEIT",
                                 "GRUNDPREISEINHEIT", "VERFUEGBARKEITBEGINN", "VERFUEGBARKEITENDE",
                                 "SAISONVERFUEGBARBEGINN", "SAISONVERFUEGBARENDE", "URA_BETRAG"})
            fields.append(OV_SqlField(QLatin1String(name), QMetaType::QString, false));
        // Positions count from 0: GRUNDPREISMENGE is the ninth name and gets 8, GRUNDPREISEINHEIT
        // the fourteenth and gets 13. GRUNDFUELLMENGE stands at position 1 but is already known
        // and keeps 444. Two additions take the size from 124 to 126.
        Orvelo_Artikel::addDocumentArticleFields(fields);
        ids = Orvelo_Artikel::articleFieldIds();
        QCOMPARE(ids.size(), 126);
        QCOMPARE(ids.value("GRUNDPREISMENGE"), 8);
        QCOMPARE(ids.value("GRUNDPREISEINHEIT"), 13);
        QCOMPARE(ids.value("GRUNDFUELLMENGE"), 444);
        QCOMPARE(Orvelo_Artikel::articleFieldNames().value(8), QStringLiteral("GRUNDPREISMENGE"));

        // A second connect changes no id and adds nothing.
        Orvelo_Artikel::registerArticleFields();
        QCOMPARE(Orvelo_Artikel::articleFieldIds(), ids);

        // The article hands out the table itself, not the definition's ids.
        const Orvelo_Artikel a;
        QCOMPARE(a.fieldIdsByName(), ids);
        QStringList names = a.fieldNames();
        QStringList expected = ids.keys();
        // Both lists come from hash-based lookups without a fixed order, so they are sorted before
        // the comparison.
        names.sort();
        expected.sort();
        QCOMPARE(names, expected);
    }

    void resolvedFieldIds()
    {
        // These are the ids of the linked definition, not of the built-in table, which has 366 for
        // EAN and 356 for Id.
        QCOMPARE(Orvelo_Artikel::eanFieldId(), 10316);
        QCOMPARE(Orvelo_Artikel::lastChangedFieldId(), 10312);
        QCOMPARE(Orvelo_Artikel::idFieldId(), 10306);
        QCOMPARE(Orvelo_Artikel::baseArticleIdFieldId(), 10308);
        QCOMPARE(Orvelo_Artikel::assortmentIdFieldId(), 10307);

        // Without "BaseArticleId" its id stays 0; the accessor reads by name.
        OV_DataDef partial;
        // Works on a copy of the name table, so removing the name leaves the registered article
        // definition complete.
        QHash<QString, int> ids = ConcreteFixture::def("article").fieldIdsByName();
        ids.remove(QStringLiteral("BaseArticleId"));
        partial.setFieldIdsByName(ids);
        // Replaces the resolved ids for the whole class, not for one article. A name missing from
        // the given definition ends up as 0, while the names still present resolve as before.
        Orvelo_Artikel::initFieldIds(partial);
        QCOMPARE(Orvelo_Artikel::baseArticleIdFieldId(), 0);
        QCOMPARE(Orvelo_Artikel::eanFieldId(), 10316);
        // This article is bound to the registered definition, which still knows the field. The
        // setter therefore stores under 10308 and the accessor finds the value, even though the
        // resolved id is 0.
        Orvelo_Artikel a;
        const QUuid base = QUuid::createUuid();
        a.setBaseArticleId(base);
        QCOMPARE(a.value(10308).toUuid(), base);
        QCOMPARE(a.baseArticleId(), base);
        QVERIFY(!a.isBaseArticle());
    }

    // The accessors that read a field by name follow each article's
    // definition, read in turn: one holding the fields under other ids, one
    // without them (null), and one whose name table changed since.
    void namedAccessorsFollowTheDefinition()
    {
        const QUuid linkedBase = QUuid::createUuid();
        const QUuid movedBase = QUuid::createUuid();
        // The blanks at both ends are deliberate: the accessor has to return the stored text as it
        // is, without trimming.
        const QString outer = QStringLiteral(" 4000000000017 ");
        OV_DataDef moved;
        moved.setFieldIdsByName({{QStringLiteral("BaseArticleId"), 20001}, {QStringLiteral("UMVERPACKUNGEAN"), 20002}});
        OV_DataDef bare;
        bare.setFieldIdsByName({{QStringLiteral("EAN"), 10316}});
        // Each article holds a value under every id any of them uses.
        const auto article = [&](const OV_DataDef *def) {
            Orvelo_Artikel a;
            // Without a definition the article keeps the registered one it was constructed with.
            if (def)
                a.setDataDef(*def);
            // Writes by number, so the definition plays no part in where a value lands. All three
            // articles hold the same data and differ only in which id their definition gives for a
            // name.
            a.setValue(10308, linkedBase);
            a.setValue(20001, movedBase);
            a.setValue(20002, outer);
            return a;
        };
        const Orvelo_Artikel linkedArticle = article(nullptr);
        const Orvelo_Artikel movedArticle = article(&moved);
        const Orvelo_Artikel bareArticle = article(&bare);
        // The order switches between definitions and comes back to earlier ones. An id remembered
        // from the previous article would return the wrong value: after movedArticle, 20001 would
        // still be used for linkedArticle and give movedBase in place of linkedBase.
        const struct
        {
            const Orvelo_Artikel *article;
            QUuid base;
            QString outer;
        } reads[] = {{&linkedArticle, linkedBase, QString()}, {&movedArticle, movedBase, outer},
                     {&bareArticle, QUuid(), QString()},      {&movedArticle, movedBase, outer},
                     {&linkedArticle, linkedBase, QString()}};
        for (const auto &read : reads) {
            QCOMPARE(read.article->baseArticleId(), read.base);
            QCOMPARE(read.article->outerPackageEan(), read.outer);
        }
        // The article was bound before this change and still follows it, because it shares the
        // definition's state. BaseArticleId now leads to 10308, and the outer packaging name is
        // gone, so that accessor returns an empty string although a value still sits under 20002.
        moved.setFieldIdsByName({{QStringLiteral("BaseArticleId"), 10308}});
        QCOMPARE(movedArticle.baseArticleId(), linkedBase);
        QCOMPARE(movedArticle.outerPackageEan(), QString());
    }

    // Every by-name operation of an article resolves through its definition
    // (linked column ids), not through the built-in field table.
    void byNameOperationsUseDefinition_data()
    {
        // The ids are the linked ones. For EAN the built-in table would give 366, so an operation
        // that resolved through it would leave 10316 untouched and fail the row.
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("columnId");
        QTest::newRow("EAN") << "EAN" << 10316;
        QTest::newRow("BaseArticleId") << "BaseArticleId" << 10308;
        QTest::newRow("AssortmentId") << "AssortmentId" << 10307;
    }
    void byNameOperationsUseDefinition()
    {
        QFETCH(QString, name);
        QFETCH(int, columnId);
        Orvelo_Artikel a;
        QCOMPARE(a.fieldId(name), columnId);
        // changeValue differs from a plain write in that it keeps the earlier value, which the
        // check on originalValues below relies on. That record is keyed by the linked column id
        // too.
        QVERIFY(a.changeValue(name, QStringLiteral("x1")));
        QCOMPARE(a.value(columnId).toString(), QStringLiteral("x1"));
        QCOMPARE(a.value(name).toString(), QStringLiteral("x1"));
        QVERIFY(a.originalValues().contains(columnId));
        QVERIFY(a.setValueShared(name, QStringLiteral("x2")));
        QCOMPARE(a.value(columnId).toString(), QStringLiteral("x2"));
        // Asks for the value by definition name and field name together; naming the article's own
        // definition leads to the same column.
        QCOMPARE(a.valueOf(a.dataDefName(), name).toString(), QStringLiteral("x2"));
        // An unknown name gives -1, which cannot be mistaken for a column id.
        QCOMPARE(a.fieldId(QStringLiteral("NoSuchField")), -1);
    }

    void accessorsUseTheirColumns()
    {
        Orvelo_Artikel a;
        const QDateTime created(QDate(2021, 3, 4), QTime(5, 6, 7));
        const QDateTime changed(QDate(2022, 1, 2), QTime(3, 4, 5));
        a.setEan(QStringLiteral("4012345678901"));
        a.setCreateDate(created);
        a.setLastChanged(changed);
        // Reads by number what the setters wrote, which ties each setter to its column; the
        // accessors are checked separately, so a setter and getter that agree on a wrong column
        // would still fail.
        QCOMPARE(a.value(10316).toString(), QStringLiteral("4012345678901"));
        QCOMPARE(a.value(10315).toDateTime(), created);
        QCOMPARE(a.value(10312).toDateTime(), changed);
        QCOMPARE(a.createDate(), created);
        QCOMPARE(a.lastChanged(), changed);
        // No base article id was set, and that alone makes this a base article.
        QVERIFY(a.isBaseArticle());

        // Articles travel in variants and queued signals under their name.
        QVERIFY(QMetaType::fromName("Orvelo_Artikel").isValid());
        // A round trip through QVariant has to keep the article type and its values, not just the
        // base item.
        const QVariant carried = QVariant::fromValue(a);
        QCOMPARE(carried.value<Orvelo_Artikel>().ean(), QStringLiteral("4012345678901"));
    }

    void uuidForms_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<QUuid>("expected");
        const QUuid u = QUuid::createUuid();
        // Three fields with five stored forms each make 15 rows. A QUuid, its 16 raw bytes and its
        // text form must all read back as the same id.
        for (const char *field : {"Id", "AssortmentId", "BaseArticleId"}) {
            QTest::addRow("%s as QUuid", field) << QString::fromLatin1(field) << QVariant(u) << u;
            QTest::addRow("%s as 16 bytes", field) << QString::fromLatin1(field) << QVariant(u.toRfc4122()) << u;
            QTest::addRow("%s as text", field) << QString::fromLatin1(field) << QVariant(u.toString()) << u;
            // One byte short of a UUID. The accessor must give the null id here and not one built
            // from incomplete data.
            QTest::addRow("%s as 15 bytes", field) << QString::fromLatin1(field)
                                                   << QVariant(u.toRfc4122().left(15)) << QUuid();
            QTest::addRow("%s absent", field) << QString::fromLatin1(field) << QVariant() << QUuid();
        }
    }
    void uuidForms()
    {
        QFETCH(QString, field);
        QFETCH(QVariant, stored);
        QFETCH(QUuid, expected);
        Orvelo_Artikel a;
        // Stores through the plain setter by id, because setId and its siblings take a QUuid and
        // could not put bytes or text into the field.
        a.setValue(ConcreteFixture::id("article", field), stored);
        // The last branch takes whatever is left, so a further field in the data table needs its
        // own branch or it would be read as BaseArticleId.
        const QUuid read = field == QLatin1String("Id")             ? a.id()
                           : field == QLatin1String("AssortmentId") ? a.assortmentId()
                                                                    : a.baseArticleId();
        QCOMPARE(read, expected);
    }

    void effectiveValue_data()
    {
        QTest::addColumn<QString>("baseForm");
        QTest::addColumn<QVariant>("own");
        QTest::addColumn<bool>("source");
        QTest::addColumn<QVariant>("expected");
        QTest::addColumn<bool>("expectedOwn");
        const QVariant none;
        const QVariant base(QStringLiteral("BaseBrand"));
        QTest::newRow("packaging inherits") << "uuid" << none << true << base << false;
        QTest::newRow("packaging, base id as bytes") << "bytes" << none << true << base << false;
        QTest::newRow("packaging, own value") << "uuid" << QVariant(QStringLiteral("Own")) << true
                                              << QVariant(QStringLiteral("Own")) << true;
        // The variant is valid but holds a null string. It counts as no value of its own and
        // inherits, unlike the empty, non-null string in the next row, which is kept as the
        // packaging's own value.
        QTest::newRow("packaging, typed null inherits") << "uuid" << QVariant(QString()) << true << base << false;
        QTest::newRow("packaging, empty text is its own") << "uuid" << QVariant(QStringLiteral("")) << true
                                                          << QVariant(QStringLiteral("")) << true;
        QTest::newRow("base article") << "none" << none << true << none << false;
        // The flag does not promise a value: without a source of base articles the packaging
        // reports the missing value as its own. With a source that lacks the base article, as in
        // the row after it, the flag is false.
        QTest::newRow("no article cache") << "uuid" << none << false << none << true;
        QTest::newRow("base not found") << "unknown" << none << true << none << false;
    }
    void effectiveValue()
    {
        QFETCH(QString, baseForm);
        QFETCH(QVariant, own);
        QFETCH(bool, source);
        QFETCH(QVariant, expected);
        QFETCH(bool, expectedOwn);

        const QUuid baseId = QUuid::createUuid();
        // Created only for rows that ask for a source. The pointer lives at function scope because
        // the object has to exist until effectiveValue has been called.
        std::unique_ptr<BaseArticles> bases;
        if (source) {
            bases = std::make_unique<BaseArticles>();
            bases->add(baseArticle(baseId));
        }
        Orvelo_Artikel pack = article(QUuid::createUuid(), QStringLiteral("4000000000002"));
        // The form "none" matches no branch, so the id stays unset and the article counts as a
        // base article.
        if (baseForm == QLatin1String("uuid"))
            pack.setBaseArticleId(baseId);
        else if (baseForm == QLatin1String("bytes"))
            pack.setValue(col("BaseArticleId"), baseId.toRfc4122());
        else if (baseForm == QLatin1String("unknown"))
            pack.setBaseArticleId(QUuid::createUuid());
        // Rows without an own value pass an invalid variant here, which has to behave like a field
        // that was never set.
        pack.setValue(col("MARKENNAME"), own);

        // Starts with the opposite of the expected result, so a call that leaves the flag
        // unwritten fails the comparison.
        bool packageOwn = !expectedOwn;
        const QVariant result = pack.effectiveValue(col("MARKENNAME"), &packageOwn);
        // Validity is compared on its own because an invalid variant and an empty text both turn
        // into an empty string.
        QCOMPARE(result.isValid(), expected.isValid());
        QCOMPARE(result.toString(), expected.toString());
        QCOMPARE(packageOwn, expectedOwn);
        // Plain reading never inherits.
        QVERIFY(!pack.value(col("ARTIKELNAME")).isValid());
    }

    void listInheritance_data()
    {
        QTest::addColumn<bool>("packaging");
        QTest::addColumn<QString>("ownList");
        QTest::addColumn<bool>("source");
        QTest::addColumn<QStringList>("expected");
        QTest::addColumn<bool>("expectedOwn");
        const QStringList base{"b1", "b2"};
        // A list that was never set inherits, while a list set to empty is the packaging's own
        // statement that it has no rows. Code that drops empty lists would turn the second case
        // into the first.
        QTest::newRow("missing list inherits") << true << "missing" << true << base << false;
        QTest::newRow("empty own list is kept") << true << "empty" << true << QStringList() << true;
        QTest::newRow("own list") << true << "own" << true << QStringList{"own"} << true;
        QTest::newRow("no article cache") << true << "missing" << false << QStringList() << true;
        // The base article has no list and reports false, as there is nothing to inherit from and
        // nothing is marked as a packaging's own.
        QTest::newRow("base article") << false << "missing" << true << QStringList() << false;
    }
    void listInheritance()
    {
        QFETCH(bool, packaging);
        QFETCH(QString, ownList);
        QFETCH(bool, source);
        QFETCH(QStringList, expected);
        QFETCH(bool, expectedOwn);

        const QUuid baseId = QUuid::createUuid();
        std::unique_ptr<BaseArticles> bases;
        if (source) {
            bases = std::make_unique<BaseArticles>();
            bases->add(baseArticle(baseId));
        }
        Orvelo_Artikel pack = article(QUuid::createUuid(), QStringLiteral("4000000000002"));
        if (packaging)
            pack.setBaseArticleId(baseId);
        // Any other word, "missing" in the data, leaves the list untouched. Setting an empty list
        // is a different state from setting none.
        if (ownList == QLatin1String("empty"))
            pack.setList(rowsNo(), {});
        else if (ownList == QLatin1String("own"))
            pack.addToList(rowsNo(), ConcreteFixture::row(QStringLiteral("own")));

        // Preset to the wrong answer, so the flag must really be written by the call below.
        bool packageOwn = !expectedOwn;
        QCOMPARE(kinds(pack.list(rowsNo(), &packageOwn)), expected);
        QCOMPARE(packageOwn, expectedOwn);
        // Only the reading with the packaging flag inherits.
        if (ownList == QLatin1String("missing"))
            QVERIFY(pack.list(rowsNo()).isEmpty());
    }

    void itemForRead_data()
    {
        QTest::addColumn<QVariant>("link");
        QTest::addColumn<QString>("expected");
        QTest::newRow("own entry first") << QVariant("de") << "Eigen de";
        QTest::newRow("base entry") << QVariant("fr") << "Base fr";
        // The link arrives as text and the base group holds the number 234, so the lookup must
        // match across the two types.
        QTest::newRow("number against text") << QVariant("234") << "Base 234";
        QTest::newRow("no entry") << QVariant("it") << "<none>";
    }
    void itemForRead()
    {
        QFETCH(QVariant, link);
        QFETCH(QString, expected);
        BaseArticles bases;
        const QUuid baseId = QUuid::createUuid();
        Orvelo_Artikel base = baseArticle(baseId);
        // Gives the base article a "de" group as well. Without it the first row could not show
        // that the packaging's own entry wins over an inherited one.
        base.addToList(textGroupNo(), ConcreteFixture::textGroup("de", {{"MARKETINGTEXT", "Base de"}}));
        bases.add(base);
        Orvelo_Artikel pack = article(QUuid::createUuid(), QStringLiteral("4000000000002"));
        pack.setBaseArticleId(baseId);
        pack.addToList(textGroupNo(), ConcreteFixture::textGroup("de", {{"MARKETINGTEXT", "Eigen de"}}));

        const OV_UiParameter p = parameter(link);
        QCOMPARE(text(pack.itemForRead(textGroupNo(), &p), "MARKETINGTEXT"), expected);
        // Asked for its own definition number, the article returns itself; the link value does not
        // matter then.
        QCOMPARE(pack.itemForRead(pack.dataDefNo(), &p), static_cast<OrveloItem *>(&pack));
    }

    void itemForReadWithoutParameterFlagsOwnEntries()
    {
        BaseArticles bases;
        const QUuid baseId = QUuid::createUuid();
        bases.add(baseArticle(baseId));
        Orvelo_Artikel pack = article(QUuid::createUuid(), QStringLiteral("4000000000002"));
        pack.setBaseArticleId(baseId);
        pack.addToList(textGroupNo(), ConcreteFixture::textGroup("de", {{"MARKETINGTEXT", "Eigen"}}));
        // value(0) gives a null pointer for an empty list, so the check that follows stops the
        // test before the pointer is used.
        OV_GroupItem *own = pack.groupList(textGroupNo()).value(0);
        QVERIFY(own);
        // Starts as true so that the false expected below proves the entry was not yet flagged.
        bool packageOwn = true;
        own->effectiveValue(ConcreteFixture::id("CtTextGroup", "MARKETINGTEXT"), &packageOwn);
        QVERIFY(!packageOwn);

        // The result is null, but the call has an effect: it marks the packaging's own entries,
        // and their effectiveValue reports them as own from then on.
        QCOMPARE(pack.itemForRead(textGroupNo(), nullptr), static_cast<OrveloItem *>(nullptr));
        // The entry is fetched again so that the test does not depend on the earlier pointer
        // surviving the call.
        own = pack.groupList(textGroupNo()).value(0);
        // The flag is false at this point, so true can only come from this call.
        own->effectiveValue(ConcreteFixture::id("CtTextGroup", "MARKETINGTEXT"), &packageOwn);
        QVERIFY(packageOwn);
    }

    void itemForReadOfBaseArticleStaysOwn()
    {
        BaseArticles bases;
        Orvelo_Artikel a = article(QUuid::createUuid(), QStringLiteral("4000000000003"));
        a.addToList(textGroupNo(), ConcreteFixture::textGroup("de", {{"MARKETINGTEXT", "Eigen"}}));
        const OV_UiParameter fr = parameter("fr");
        QCOMPARE(a.itemForRead(textGroupNo(), &fr), static_cast<OrveloItem *>(nullptr));
        // A base article has nowhere to inherit from, so a missing entry must not even cause a
        // lookup.
        QCOMPARE(bases.lookups(), 0);
        // Entries of an article that is no packaging are not flagged.
        a.itemForRead(textGroupNo(), nullptr);
        // KURZTEXT was not set in this group. The preset true has to be overwritten with false,
        // since flagging applies to packagings only.
        bool packageOwn = true;
        a.groupList(textGroupNo()).value(0)->effectiveValue(ConcreteFixture::id("CtTextGroup", "KURZTEXT"),
                                                            &packageOwn);
        QVERIFY(!packageOwn);
    }

    void itemForWrite_data()
    {
        QTest::addColumn<QVariant>("link");
        QTest::addColumn<bool>("withParameter");
        QTest::addColumn<QString>("expectedText");
        QTest::addColumn<QVariant>("expectedLink");
        QTest::addColumn<int>("expectedGroups");
        // The packaging starts with one group, "de". A match returns that entry and leaves the
        // count at 1, while the other rows append an entry and end at 2.
        QTest::newRow("existing entry") << QVariant("de") << true << "Eigen de" << QVariant("de") << 1;
        QTest::newRow("new entry with link value") << QVariant("en") << true << "" << QVariant("en") << 2;
        QTest::newRow("base entry is not consulted") << QVariant("fr") << true << "" << QVariant("fr") << 2;
        // Without a parameter there is no link value to search for, so a new entry is made even
        // though one exists, and its language field stays unset.
        QTest::newRow("no parameter makes a new entry") << QVariant() << false << "" << QVariant() << 2;
    }
    void itemForWrite()
    {
        QFETCH(QVariant, link);
        QFETCH(bool, withParameter);
        QFETCH(QString, expectedText);
        QFETCH(QVariant, expectedLink);
        QFETCH(int, expectedGroups);
        BaseArticles bases;
        const QUuid baseId = QUuid::createUuid();
        bases.add(baseArticle(baseId));
        Orvelo_Artikel pack = article(QUuid::createUuid(), QStringLiteral("4000000000002"));
        pack.setBaseArticleId(baseId);
        pack.addToList(textGroupNo(), ConcreteFixture::textGroup("de", {{"MARKETINGTEXT", "Eigen de"}}));

        const OV_UiParameter p = parameter(link);
        // The returned pointer refers to an entry held by the article, so what the caller writes
        // through it becomes part of the packaging.
        OrveloItem *entry = pack.itemForWrite(textGroupNo(), withParameter ? &p : nullptr);
        QVERIFY(entry);
        // The article itself is the fallback when no entry can be made, so it has to be ruled out
        // here.
        QVERIFY(entry != static_cast<OrveloItem *>(&pack));
        QCOMPARE(text(entry, "MARKETINGTEXT"), expectedText);
        // A new entry must already carry the link value. Otherwise the next call with the same
        // parameter would not find it and would add another one.
        QCOMPARE(entry->value(ConcreteFixture::id("CtTextGroup", "SPRACHE")), expectedLink);
        QCOMPARE(pack.groupList(textGroupNo()).size(), expectedGroups);
        // Writing never asks for the base article. Returning one of its entries would let an edit
        // of the packaging change the base article.
        QCOMPARE(bases.lookups(), 0);
    }

    void itemForWriteEndsAtTheArticle()
    {
        Orvelo_Artikel a;
        const OV_UiParameter p = parameter("de");
        QCOMPARE(a.itemForWrite(a.dataDefNo(), &p), static_cast<OrveloItem *>(&a));
        // A number the object manager cannot create an item for.
        QCOMPARE(a.itemForWrite(987654, &p), static_cast<OrveloItem *>(&a));
        // Neither call may leave an empty list or group behind, since an empty own list would stop
        // a packaging from inheriting.
        QVERIFY(a.dynamicLists().isEmpty());
        QVERIFY(a.groups().isEmpty());
    }

    void mergeMarksDeleted_data()
    {
        QTest::addColumn<QVariant>("sourceDeleted");
        QTest::addColumn<bool>("targetDeleted");
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("expectedChanged");
        QTest::addColumn<bool>("expectedDeleted");
        QTest::newRow("source deleted") << QVariant(true) << false << 0 << true << true;
        QTest::newRow("source deleted, replacing mode") << QVariant(true) << false << 4 << true << true;
        // The mark is already set, so the merge reports no change while the article stays deleted.
        QTest::newRow("already deleted") << QVariant(true) << true << 0 << false << true;
        QTest::newRow("source without mark") << QVariant() << false << 0 << false << false;
        // A false mark is still a value. Written over a missing one it counts as a change,
        // although toBool gives false before and after; a source without the mark changes nothing.
        QTest::newRow("source mark false") << QVariant(false) << false << 0 << true << false;
    }
    void mergeMarksDeleted()
    {
        QFETCH(QVariant, sourceDeleted);
        QFETCH(bool, targetDeleted);
        QFETCH(int, mode);
        QFETCH(bool, expectedChanged);
        QFETCH(bool, expectedDeleted);
        const QUuid id = QUuid::createUuid();
        // Target and source agree in id and EAN, so the deletion mark alone decides whether the
        // merge reports a change.
        Orvelo_Artikel target = article(id, QStringLiteral("4000000000004"));
        if (targetDeleted)
            target.setValue(Orvelo_Artikel::ColumnDeleted, true);
        Orvelo_Artikel source = article(id, QStringLiteral("4000000000004"));
        source.setValue(Orvelo_Artikel::ColumnDeleted, sourceDeleted);

        // Passed in empty and expected back empty: the merge must not record lists in the caller's
        // set.
        QSet<int> lists;
        QCOMPARE(target.mergeFrom(source, mode, lists, false), expectedChanged);
        QCOMPARE(target.value(Orvelo_Artikel::ColumnDeleted).toBool(), expectedDeleted);
        QVERIFY(lists.isEmpty());
    }

    void mergeEmptyListSetMergesDetailLists()
    {
        const QUuid id = QUuid::createUuid();
        Orvelo_Artikel target = article(id, QStringLiteral("4000000000005"));
        target.addToList(rowsNo(), ConcreteFixture::row(QStringLiteral("a")));
        Orvelo_Artikel source = article(id, QStringLiteral("4000000000005"));
        source.addToList(rowsNo(), ConcreteFixture::row(QStringLiteral("b")));

        // An empty set does not mean that no list is merged; the rows below are merged all the
        // same.
        QSet<int> lists;
        QVERIFY(target.mergeFrom(source, OrveloItem::OptionReplaceDetails, lists, false));
        QVERIFY(lists.isEmpty());
        const QList<OrveloItem> rows = target.list(rowsNo());
        // The replaced row is not dropped. It stays in front with the remove state, and the source
        // row follows as new, so the removal can still be carried out later. Counting rows
        // therefore needs a look at their states.
        QCOMPARE(kinds(rows), (QStringList{"a", "b"}));
        QCOMPARE(rows.at(0).state(), int(OrveloItem::StateRemove));
        QCOMPARE(rows.at(1).state(), int(OrveloItem::StateNew));
    }

    void mergeReplacingModesClearFirst_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("takeEmpty");
        QTest::addColumn<QVariant>("expectedBrand");
        QTest::addColumn<int>("expectedRowState");
        const QVariant kept(QStringLiteral("Alt"));
        QTest::newRow("replace existing, take empty") << 4 << true << QVariant() << 32;
        // Without taking empty values the brand survives, but the row still changes state: the
        // flag governs fields and not detail rows.
        QTest::newRow("replace existing") << 4 << false << kept << 32;
        QTest::newRow("replace by kind and system") << 6 << true << QVariant() << 32;
        QTest::newRow("replace by kind") << 7 << true << QVariant() << 32;
        // Mode 5 touches neither the brand nor this row, although empty values may be taken. The
        // source brings no rows, so there is no kind to replace.
        QTest::newRow("replace details by kind") << 5 << true << kept << 0;
        QTest::newRow("update") << 0 << true << kept << 0;
    }
    void mergeReplacingModesClearFirst()
    {
        QFETCH(int, mode);
        QFETCH(bool, takeEmpty);
        QFETCH(QVariant, expectedBrand);
        QFETCH(int, expectedRowState);
        const QUuid id = QUuid::createUuid();
        Orvelo_Artikel target = article(id, QStringLiteral("4000000000006"));
        target.setValue(col("MARKENNAME"), QStringLiteral("Alt"));
        target.addToList(rowsNo(), ConcreteFixture::row(QStringLiteral("x")));
        // Forgets the record of the setup writes, so the merge starts from an article without
        // pending changes.
        target.clearOriginalValues();
        // Carries only id and EAN. Whatever the target loses comes from the clearing step and not
        // from a source value.
        const Orvelo_Artikel source = article(id, QStringLiteral("4000000000006"));

        QSet<int> lists;
        target.mergeFrom(source, mode, lists, takeEmpty);
        // Compares whole variants, so a cleared brand must be invalid and not merely an empty
        // text.
        QCOMPARE(target.value(col("MARKENNAME")), expectedBrand);
        QCOMPARE(target.list(rowsNo()).value(0).state(), expectedRowState);
        // Protected article fields survive the clearing.
        QCOMPARE(target.id(), id);
        QCOMPARE(target.ean(), QStringLiteral("4000000000006"));
    }

    void changeLogLinesStartWithEanAndId_data()
    {
        QTest::addColumn<QString>("prefix");
        QTest::addColumn<QString>("articleStart");
        QTest::addColumn<QString>("rowStart");
        // The %1 is filled in later with the article id, because the id is created in the test and
        // not in the data rows.
        const QString ids = QStringLiteral("4012345678901|%1|");
        // An empty prefix adds no separator, so the line begins directly with the EAN. With
        // "Import" the same line begins with "Import|" before the EAN.
        QTest::newRow("empty prefix") << "" << ids + "|article|new|" << ids + "|CtRows|parentNew|";
        QTest::newRow("prefix") << "Import" << "Import|" + ids + "|article|new|"
                                << "Import|" + ids + "|CtRows|parentNew|";
    }
    void changeLogLinesStartWithEanAndId()
    {
        QFETCH(QString, prefix);
        QFETCH(QString, articleStart);
        QFETCH(QString, rowStart);
        const QUuid id = QUuid::createUuid();
        // The log writes the id without braces, so the expected text has to be built in the same
        // form.
        const QString idText = id.toString(QUuid::WithoutBraces);
        Orvelo_Artikel a = article(id, QStringLiteral("4012345678901"));
        a.setValue(col("MARKENNAME"), QStringLiteral("M"));
        a.addToList(rowsNo(), ConcreteFixture::row(QStringLiteral("r")));
        // The new state decides the wording: the article's lines say "new" and the lines of its
        // rows say "parentNew".
        a.setNew(true);

        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        a.writeChangeLog(prefix, &buffer, false);
        // Lines end in CR LF, so the split leaves an empty part after the last one, which is
        // skipped.
        const QStringList lines = QString::fromUtf8(buffer.data()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
        // Without this check an empty log would pass the loop without a single comparison.
        QVERIFY(!lines.isEmpty());
        int articleLines = 0;
        int rowLines = 0;
        for (const QString &line : lines) {
            if (line.startsWith(articleStart.arg(idText)))
                ++articleLines;
            else if (line.startsWith(rowStart.arg(idText)))
                ++rowLines;
            else
                QFAIL(qPrintable(QStringLiteral("unexpected line: ") + line));
        }
        // The parts after the start are field, old value and new value. A field without an old
        // value shows "-", so the full line reads 4012345678901, the id, article, new, MARKENNAME,
        // - and M, separated by bars.
        QVERIFY(lines.contains(articleStart.arg(idText) + QStringLiteral("MARKENNAME|-|M")));
        QVERIFY(articleLines > 0);
        QVERIFY(rowLines > 0);
    }

    void resolveOriginAndPackages_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("keepOrigin");
        QTest::addColumn<bool>("origin");
        QTest::addColumn<bool>("baseKnown");
        QTest::addColumn<QString>("expectedOriginEan");
        QTest::addColumn<QString>("expectedName");
        const QString ean = QStringLiteral("4000000000007");
        QTest::newRow("mode 1 leaves the list") << 1 << false << true << true << "" << "";
        // In mode 2 an article with an origin assortment gets its own EAN, 4000000000007, as the
        // origin EAN and inherits no name. Keeping the origin turns this off, and the article is
        // resolved like any other packaging.
        QTest::newRow("origin article gets its EAN") << 2 << false << true << true << ean << "";
        QTest::newRow("origin kept, packaging resolved") << 2 << true << true << true << "" << "BaseName";
        QTest::newRow("packaging resolved") << 2 << false << false << true << "" << "BaseName";
        // A base article missing from the given hash is no failure: the call still returns true
        // and the packaging keeps just its own values.
        QTest::newRow("base not given") << 2 << false << false << false << "" << "";
        // In mode 3 the origin assortment plays no part, so the packaging takes BaseName although
        // an origin is set.
        QTest::newRow("origin only in mode 2") << 3 << false << true << true << "" << "BaseName";
    }
    void resolveOriginAndPackages()
    {
        QFETCH(int, mode);
        QFETCH(bool, keepOrigin);
        QFETCH(bool, origin);
        QFETCH(bool, baseKnown);
        QFETCH(QString, expectedOriginEan);
        QFETCH(QString, expectedName);
        const QUuid baseId = QUuid::createUuid();
        const QUuid packId = QUuid::createUuid();
        const Orvelo_Artikel base = baseArticle(baseId);
        Orvelo_Artikel pack = article(packId, QStringLiteral("4000000000007"));
        pack.setBaseArticleId(baseId);
        // The base article has BaseBrand in this field. A value of the packaging's own must
        // survive the resolution, while the unset ARTIKELNAME is open to be filled.
        pack.setValue(col("MARKENNAME"), QStringLiteral("Own"));
        if (origin)
            pack.setValue(col("URSPRUNGSSORTIMENT"), QStringLiteral("ORIGIN"));
        // The base articles are handed over directly, so no BaseArticles object is needed in this
        // test.
        QHash<QUuid, Orvelo_Artikel> bases;
        if (baseKnown)
            bases.insert(baseId, base);

        // The list is changed in place, so the results are read from it and not from pack, which
        // keeps its earlier state.
        QList<Orvelo_Artikel> articles{pack};
        QVERIFY(Orvelo_Artikel::resolveOriginAndPackages(articles, bases, mode, keepOrigin));
        QCOMPARE(articles.size(), 1);
        const Orvelo_Artikel &out = articles.first();
        // Taking values from the base article must not carry its id over.
        QCOMPARE(out.id(), packId);
        QCOMPARE(out.value(col("URSPRUNGSARTIKEL_EAN")).toString(), expectedOriginEan);
        QCOMPARE(out.value(col("ARTIKELNAME")).toString(), expectedName);
        QCOMPARE(out.value(col("MARKENNAME")).toString(), QStringLiteral("Own"));
        // The base article itself is not changed.
        QCOMPARE(base.id(), baseId);
        QCOMPARE(base.value(col("MARKENNAME")).toString(), QStringLiteral("BaseBrand"));
    }

    void setIdReachesDetailEntries()
    {
        Orvelo_Artikel a;
        a.addToList(rowsNo(), ConcreteFixture::row(QStringLiteral("r")));
        const QUuid id = QUuid::createUuid();
        // The row was added before the article had this id, so setId has to pass the new id on to
        // the entries. Otherwise ArticleId would not match their article.
        a.setId(id);
        QCOMPARE(a.list(rowsNo()).value(0).value(ConcreteFixture::id("CtRows", "ArticleId")).toUuid(), id);

        // The shared write reaches every copy, the ordinary one only its own.
        const Orvelo_Artikel copy = a;
        const QUuid shared = QUuid::createUuid();
        // Copies share their data until one of them is written to. This write goes into the shared
        // data, so copy sees it; the ordinary setId that follows first separates the article, and
        // copy keeps the shared id.
        a.setIdShared(shared);
        QCOMPARE(copy.id(), shared);
        a.setId(QUuid::createUuid());
        QCOMPARE(copy.id(), shared);
    }

    void itemHelpers()
    {
        // setStringValue writes the base item's store, not the override.
        Orvelo_Text t;
        QVERIFY(OrveloItem::setStringValue(t, Orvelo_Text::FieldText, QStringLiteral("base")));
        // Orvelo_Text keeps its text apart from the base item's values. The value written above
        // shows up in values() while text() stays empty, so the two stores must not be treated as
        // one.
        QCOMPARE(t.values().value(Orvelo_Text::FieldText).toString(), QStringLiteral("base"));
        QCOMPARE(t.text(), QString());

        // mergeFromItem runs the article's own merge.
        const QUuid id = QUuid::createUuid();
        Orvelo_Artikel target = article(id, QStringLiteral("4000000000008"));
        Orvelo_Artikel source = article(id, QStringLiteral("4000000000008"));
        source.setValue(Orvelo_Artikel::ColumnDeleted, true);
        // The call goes through a base reference on purpose. The deletion mark arrives only if the
        // helper reaches the article's own merge and not just that of the base item.
        OrveloItem &asItem = target;
        QVERIFY(OrveloItem::mergeFromItem(asItem, source, 0, false));
        QVERIFY(target.value(Orvelo_Artikel::ColumnDeleted).toBool());
    }
};

// The test class uses Q_OBJECT inside a source file, so the moc output is included after it;
// without that include its meta-object code would be missing.
IV_TEST_CLASS(TestConcreteArticle)
#include "tst_concrete_article.moc"
