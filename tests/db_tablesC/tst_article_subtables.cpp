// The records that hang off an article: texts (by id and by EAN and
// assortment, and the replacement of one set of texts), further EANs,
// dimensions, the assortment links, the per-type reference table and the
// classification values' joins.

#include "TablesCFixture.h"
#include "TestMain.h"

#include "core/datadef/OV_TableDefRegistry.h"
#include "core/items/Orvelo_Text.h"
#include "db/tables/OV_ArticleXAssortment_Db_Object.h"
#include "db/tables/OV_ClassificationAttributesValues_Db_Object.h"
#include "db/tables/OV_Dimension_Db_Object.h"
#include "db/tables/OV_EanList_Db_Object.h"
#include "db/tables/OV_Text_Db_Object.h"
#include "db/tables/Orvelo_ArticleDataRefTable_Db_Object.h"

#include <QMetaType>
#include <QTest>

#include <algorithm>
#include <memory>

using namespace TablesC;

namespace {

// Keys that initTestCase writes to the lookup tables. german and longText are both 1, so passing
// language and type in the wrong order to text() would go unnoticed for that pair.
constexpr int group = 10;
constexpr int german = 1;
constexpr int english = 2;
constexpr int longText = 1;
constexpr int shortText = 2;

// Builds a text in group 10. The item carries an article id but no EAN or assortment; textsByEan
// passes those separately.
Orvelo_Text text(const QUuid &article, int language, int type, const QString &body)
{
    Orvelo_Text item;
    item.setArticleId(article);
    item.setLanguageId(language);
    item.setTextGroupId(group);
    item.setTextTypeId(type);
    item.setText(body);
    return item;
}

// The selects ask for no row order, so the bodies are sorted before comparing. Expected lists in
// the tests have to be in sorted order too.
QStringList bodies(const QList<Orvelo_Text> &rows)
{
    QStringList result;
    for (const Orvelo_Text &row : rows)
        result.append(row.text());
    result.sort();
    return result;
}

// Field 0 is the article, 10308 the EAN type and 10309 the code. Field 10310 is left unset here;
// the default of its column is tested with a raw INSERT.
OrveloItem ean(const QUuid &article, int type, const QString &code)
{
    OrveloItem item;
    item.setValue(0, article);
    item.setValue(10308, type);
    item.setValue(10309, code);
    return item;
}

} // namespace

// The database and the lookup rows are made once and shared, while init empties the article
// tables, so a test must add the articles and records it needs.
class TestArticleSubtables : public QObject
{
    Q_OBJECT
    Db db;
    // Holds the first setup error. Once it is set the remaining setup steps are skipped, and init
    // checks it before each test.
    QString problem;
    OV_Text_Db_Object texts;
    OV_EanList_Db_Object eans;
    OV_Dimension_Db_Object dimensions;
    OV_ArticleXAssortment_Db_Object assortments;
    // A pointer, because the object may only be constructed after setUp has declared the article
    // table, which is later than the other members.
    std::unique_ptr<Orvelo_ArticleDataRefTable_Db_Object> refs;
    const QUuid assortment = QUuid::createUuid();

    // Works without a column name because the lookup tables have a single column, called Id in
    // LanguageList and Key in the others.
    QString lookup(const QString &table, int key)
    {
        return db.exec(QStringLiteral("INSERT INTO ") + db.table(table) + QStringLiteral(" VALUES (?)"), {key});
    }
    QList<Orvelo_Text> textsOf(const QUuid &article) { return texts.select({article}); }

private Q_SLOTS:
    void initTestCase()
    {
        problem = db.setUp(QStringLiteral("sub"));
        // Made after the stand-in article table is declared: its value
        // columns come from the article columns.
        refs = std::make_unique<Orvelo_ArticleDataRefTable_Db_Object>();
        // The casts give the braced list one element type; without them the compiler cannot deduce
        // it from pointers to different classes. All five tables refer to articles, so they come
        // after setUp has made the Article table.
        for (Orvelo_DB_BaseObject *table : {static_cast<Orvelo_DB_BaseObject *>(&texts),
                                            static_cast<Orvelo_DB_BaseObject *>(&eans),
                                            static_cast<Orvelo_DB_BaseObject *>(&dimensions),
                                            static_cast<Orvelo_DB_BaseObject *>(&assortments),
                                            static_cast<Orvelo_DB_BaseObject *>(refs.get())}) {
            if (problem.isEmpty())
                problem = db.create(*table);
        }
        // One row for each key that the tests use. These rows are written once and init leaves
        // them alone, so a test must not remove them.
        for (const auto &[table, key] : QList<std::pair<QString, int>>{{QStringLiteral("LanguageList"), german},
                                                                        {QStringLiteral("LanguageList"), english},
                                                                        {QStringLiteral("TextGroups"), group},
                                                                        {QStringLiteral("TextTypes"), longText},
                                                                        {QStringLiteral("TextTypes"), shortText},
                                                                        {QStringLiteral("EANTypes"), 1},
                                                                        {QStringLiteral("EANTypes"), 2}}) {
            if (problem.isEmpty())
                problem = lookup(table, key);
        }
    }
    // QtTest calls this before each test function and again before each data row, so rows of a
    // data-driven test do not see one another's records.
    void init()
    {
        TABLESC_REQUIRE(problem);
        // Tables that refer to an article are emptied before Article itself, so the result does
        // not hang on the cascades that are under test elsewhere.
        for (const char *table : {"Texts", "EANList", "Dimensions", "ArticleXAssortment", "ArticleRef", "Article"})
            db.clear(QLatin1String(table));
    }
    void cleanupTestCase() { db.tearDown(); }

    void textWhereDefinitions_data()
    {
        // The number of the condition passed to select. The values in "extra" are bound after the
        // article id, in the order in which the condition uses them.
        QTest::addColumn<int>("where");
        QTest::addColumn<QVariantList>("extra");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("-1: all texts of the article") << -1 << QVariantList{}
                                                      << QStringList{"de long", "de short", "en long"};
        // The cast is needed because the column was added as int, and QtTest insists that the data
        // has exactly the type of its column.
        QTest::newRow("1: group and type") << int(OV_Text_Db_Object::WhereGroupType) << QVariantList{group, longText}
                                           << QStringList{"de long", "en long"};
        QTest::newRow("2: group and language") << int(OV_Text_Db_Object::WhereGroupLanguage)
                                               << QVariantList{group, german} << QStringList{"de long", "de short"};
        // Binds the article, then 10, 2 and 1. Of the article's three texts only the English long
        // one fits.
        QTest::newRow("3: group, language and type") << int(OV_Text_Db_Object::WhereGroupLanguageType)
                                                     << QVariantList{group, english, longText}
                                                     << QStringList{"en long"};
    }
    void textWhereDefinitions()
    {
        QFETCH(int, where);
        QFETCH(QVariantList, extra);
        QFETCH(QStringList, expected);
        const QUuid a = db.addArticle(QStringLiteral("4000000000011"), assortment);
        // The second article has a text with the same language, group and type as "de long". If a
        // condition dropped the article id, "other" would turn up in the result.
        const QUuid other = db.addArticle(QStringLiteral("4000000000028"), assortment);
        QVERIFY2(texts.insert({text(a, german, longText, "de long"), text(a, german, shortText, "de short"),
                               text(a, english, longText, "en long"), text(other, german, longText, "other")}),
                 qPrintable(texts.lastError()));
        // The article id always comes first. For group and language the bound list is the article,
        // 10 and 1, which gives "de long" and "de short".
        QCOMPARE(bodies(texts.select(QVariantList{a} + extra, where)), expected);
    }

    // Insert (4) and select (5) by EAN and assortment: the subselect binds
    // the EAN (400) before the assortment (401).
    void textsByEan()
    {
        // Both articles have the same EAN and differ only in their assortment, so the EAN alone
        // cannot tell which one is meant.
        const QUuid a = db.addArticle(QStringLiteral("4000000000035"), assortment);
        const QUuid otherAssortment = QUuid::createUuid();
        const QUuid b = db.addArticle(QStringLiteral("4000000000035"), otherAssortment);
        const QString sql = texts.insertSql(OV_Text_Db_Object::WhereInsertByEan);
        // Two placeholders find the article in the subselect and four carry the fields of the text
        // itself. The list of field ids has to follow the placeholders in the statement, or values
        // would be bound to the wrong columns.
        QCOMPARE(sql.count(QLatin1Char('?')), 6);
        QCOMPARE(texts.insertFieldIds(OV_Text_Db_Object::WhereInsertByEan), (QList<int>{400, 401, 358, 359, 360, 361}));

        // Values for fields 400 and 401, which the text item does not carry. They point to article
        // b, the one in the other assortment.
        const Orvelo_DB_BaseObject::KeyMap byEan{{OV_Text_Db_Object::FieldEan, QStringLiteral("4000000000035")},
                                                 {OV_Text_Db_Object::FieldAssortmentId, otherAssortment}};
        // The item's article id is null on purpose: the statement has to find the article through
        // the key map.
        QVERIFY2(texts.insert({text(QUuid(), german, longText, "by ean")}, OV_Text_Db_Object::WhereInsertByEan, byEan),
                 qPrintable(texts.lastError()));
        // Article a shares the EAN, so a text here would mean that the assortment was ignored.
        QVERIFY(textsOf(a).isEmpty());
        QCOMPARE(bodies(textsOf(b)), QStringList{"by ean"});

        // After EAN and assortment this condition takes the group (359) before the language (358),
        // while the insert lists 358 first. The values in the select below follow this order.
        QCOMPARE(texts.tableDef().bindFieldIds(OV_Text_Db_Object::WhereByEanGroupLanguage),
                 (QList<int>{400, 401, 359, 358}));
        QCOMPARE(bodies(texts.select({QStringLiteral("4000000000035"), otherAssortment, group, german},
                                     OV_Text_Db_Object::WhereByEanGroupLanguage)),
                 QStringList{"by ean"});
        // The same EAN with the first assortment leads to article a, which has no texts.
        QVERIFY(texts.select({QStringLiteral("4000000000035"), assortment, group, german},
                             OV_Text_Db_Object::WhereByEanGroupLanguage)
                    .isEmpty());
    }

    void replaceTexts_data()
    {
        QTest::addColumn<QStringList>("replacement");
        QTest::addColumn<bool>("result");
        // The bodies of all the article's texts after the call, sorted, and not just those of the
        // replaced set.
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("one text replaces the old one") << QStringList{"new"} << true
                                                      << QStringList{"de short", "new", "untouched en"};
        // An empty list is a valid replacement: the old set is deleted, nothing is inserted and
        // the call still returns true.
        QTest::newRow("empty list deletes the old one") << QStringList{} << true
                                                       << QStringList{"de short", "untouched en"};
        // Both rows get the same key: the second insert fails, and the old
        // text must survive the failed replacement.
        QTest::newRow("failed insert keeps the old text") << QStringList{"first", "second"} << false
                                                         << QStringList{"de long", "de short", "untouched en"};
    }
    void replaceTexts()
    {
        QFETCH(QStringList, replacement);
        QFETCH(bool, result);
        QFETCH(QStringList, expected);
        const QUuid a = db.addArticle(QStringLiteral("4000000000042"), assortment);
        // Only "de long" belongs to the set that is replaced. The other two differ from it in type
        // or in language and have to survive in every case.
        QVERIFY(texts.insert({text(a, german, longText, "de long"), text(a, german, shortText, "de short"),
                              text(a, english, longText, "untouched en")}));
        QList<Orvelo_Text> newTexts;
        // Key fields of the given texts are overridden by the call's.
        for (const QString &body : replacement)
            newTexts.append(text(QUuid::createUuid(), english, shortText, body));
        // The new items were built with a random article, English and the short type, so they show
        // up under article a only if the call sets the key fields. With "first" and "second" both
        // rows end up as article a, language 1, group 10, type 1. The second one collides, and the
        // result has to be as before the call: "de long" is back and "first" is gone.
        QCOMPARE(texts.replaceTexts(newTexts, a, german, group, longText), result);
        QCOMPARE(bodies(textsOf(a)), expected);
    }

    // A language of -1 has to be refused before anything is deleted, which the last check shows by
    // finding the old text.
    void replaceTextsRefusesUnknownLanguage()
    {
        const QUuid a = db.addArticle(QStringLiteral("4000000000059"), assortment);
        QVERIFY(texts.insert({text(a, german, longText, "kept")}));
        QVERIFY(!texts.replaceTexts({text(a, german, longText, "new")}, a, -1, group, longText));
        // The start of the message is compared letter by letter, its spelling and spaces included,
        // so a change to the wording in the table class has to be made here as well. What follows
        // the prefix is left open.
        QVERIFY2(texts.lastError().startsWith(QStringLiteral("Unkown languge code  : -1 ")),
                 qPrintable(texts.lastError()));
        QCOMPARE(bodies(textsOf(a)), QStringList{"kept"});
    }

    void eanListWhereDefinitionsAndKeys()
    {
        const QUuid a = db.addArticle(QStringLiteral("4000000000066"), assortment);
        const QUuid b = db.addArticle(QStringLiteral("4000000000073"), assortment);
        // Code 111 is stored for both articles, and article a has two codes of type 1. The key
        // therefore has to allow one code on several articles and several codes of one type on an
        // article.
        QVERIFY2(eans.insert({ean(a, 1, "111"), ean(a, 1, "112"), ean(a, 2, "211"), ean(b, 1, "111")}),
                 qPrintable(eans.lastError()));
        QCOMPARE(eans.select({a, 1}).size(), 2);
        // Anzahl left out of an INSERT takes its default.
        QCOMPARE(db.exec(QStringLiteral("INSERT INTO ") + db.table(QStringLiteral("EANList")) + QStringLiteral(" (")
                             + db.dialect().quote(QStringLiteral("ArticleId")) + QLatin1Char(',')
                             + db.dialect().quote(QStringLiteral("EANType")) + QLatin1Char(',')
                             + db.dialect().quote(QStringLiteral("EAN")) + QStringLiteral(") VALUES (?,2,'212')"),
                         {db.uuid(a)}),
                 QString());
        // Searching by code alone goes across articles: 111 is found once for a and once for b.
        QCOMPARE(eans.select({QStringLiteral("111")}, OV_EanList_Db_Object::WhereEan).size(), 2);
        const QList<OrveloItem> typeTwo = eans.select({QStringLiteral("212")}, OV_EanList_Db_Object::WhereEan);
        QCOMPARE(typeTwo.size(), 1);
        // The raw INSERT did not name this column, so the -1 read back is the default from the
        // table definition.
        QCOMPARE(typeTwo.first().value(10310).toInt(), -1);
        QCOMPARE(typeTwo.first().value(0).toUuid(), a);

        // An EAN type in use cannot be deleted; the article takes its EANs along.
        QVERIFY(!db.exec(QStringLiteral("DELETE FROM ") + db.table(QStringLiteral("EANTypes")) + QStringLiteral(" WHERE ")
                         + db.dialect().quote(QStringLiteral("Key")) + QStringLiteral(" = 2"))
                     .isEmpty());
        QCOMPARE(db.deleteArticle(a), QString());
        // Five rows were stored, four inserted through the object and one by raw SQL. Four of them
        // belong to article a, which leaves the one of article b.
        QCOMPARE(db.count(QStringLiteral("EANList")), 1);
    }

    void dimensionsByArticleAndKey()
    {
        const QUuid a = db.addArticle(QStringLiteral("4000000000080"), assortment);
        // Field ids count per table: 358 is the numeric value here but the language in the text
        // table. 356 is the article, 357 the code of the dimension and 359 the unit.
        OrveloItem height;
        height.setValue(356, a);
        height.setValue(357, QStringLiteral("H"));
        height.setValue(358, 12.5);
        height.setValue(359, QStringLiteral("CM"));
        OrveloItem width = height;
        width.setValue(357, QStringLiteral("B"));
        QVERIFY2(dimensions.insert({height, width}), qPrintable(dimensions.lastError()));
        QCOMPARE(dimensions.select({a}, OV_Dimension_Db_Object::WhereArticle).size(), 2);
        // Article and code stay the same, so the update finds the stored "B" row and changes its
        // value from 12.5 to 3.0.
        width.setValue(358, 3.0);
        QVERIFY(dimensions.update({width}));
        QList<double> values;
        for (const OrveloItem &row : dimensions.select({a}))
            values.append(row.value(358).toDouble());
        std::sort(values.begin(), values.end());
        // The 12.5 of the "H" row is still there, so the update touched one row and not both rows
        // of the article.
        QCOMPARE(values, (QList<double>{3.0, 12.5}));
    }

    // Puts one row for the article into each of the five tables created in initTestCase, deletes
    // the article and expects the foreign keys to remove them all.
    void deletingAnArticleDeletesItsRecords()
    {
        const QUuid a = db.addArticle(QStringLiteral("4000000000097"), assortment);
        QVERIFY(texts.insert({text(a, german, longText, "t")}));
        QVERIFY(eans.insert({ean(a, 1, "1")}));
        OrveloItem dimension;
        dimension.setValue(356, a);
        dimension.setValue(357, QStringLiteral("H"));
        QVERIFY(dimensions.insert({dimension}));
        OrveloItem link;
        link.setValue(10306, a);
        link.setValue(10307, assortment);
        link.setValue(10308, 1);
        QVERIFY2(assortments.insert({link}), qPrintable(assortments.lastError()));
        // No rows pass through the reference table object.
        QCOMPARE(db.exec(QStringLiteral("INSERT INTO ") + db.table(QStringLiteral("ArticleRef")) + QStringLiteral(" (")
                             + db.dialect().quote(QStringLiteral("ArticleId")) + QLatin1Char(',')
                             + db.dialect().quote(QStringLiteral("Key")) + QStringLiteral(") VALUES (?, 'K')"),
                         {db.uuid(a)}),
                 QString());

        QCOMPARE(db.deleteArticle(a), QString());
        // The table name doubles as the failure message, so a failed run shows which table kept
        // its row.
        for (const char *table : {"Texts", "EANList", "Dimensions", "ArticleXAssortment", "ArticleRef"})
            QVERIFY2(db.count(QLatin1String(table)) == 0, table);
    }

    void referenceValueColumns_data()
    {
        QTest::addColumn<QList<OV_SqlField>>("articleColumns");
        QTest::addColumn<QStringList>("expected"); // name:length
        // Builds an article column with a given length; -1 is used below for types to which a
        // length does not apply.
        auto column = [](const QString &name, int type, int length) {
            OV_SqlField field(name, type);
            field.setLength(length);
            return field;
        };
        // Two text columns of length 40 become one. The compared text holds the type name and the
        // length, so it does not show whether A or B was kept.
        QTest::newRow("first of a type kept at equal length")
            << QList<OV_SqlField>{column("A", QMetaType::QString, 40), column("B", QMetaType::QString, 40)}
            << QStringList{"QString:40"};
        // 300 replaces the 10 held so far, and the later 20 is shorter and changes nothing, so the
        // result has to hold the longest text of the article.
        QTest::newRow("a longer column replaces the held one")
            << QList<OV_SqlField>{column("A", QMetaType::QString, 10), column("B", QMetaType::QString, 300),
                                  column("C", QMetaType::QString, 20)}
            << QStringList{"QString:300"};
        // The expected names are in code order, which puts the capitals of QDateTime and QUuid
        // before bool, double and int.
        QTest::newRow("one column per type, named after it")
            << QList<OV_SqlField>{column("Id", QMetaType::QUuid, -1), column("N", QMetaType::Int, -1),
                                  column("F", QMetaType::Bool, -1), column("P", QMetaType::Double, -1),
                                  column("D", QMetaType::QDateTime, -1)}
            << QStringList{"QDateTime:-1", "QUuid:-1", "bool:-1", "double:-1", "int:-1"};
    }
    void referenceValueColumns()
    {
        QFETCH(QList<OV_SqlField>, articleColumns);
        QFETCH(QStringList, expected);
        QStringList got;
        // valueColumns is static and works on the given list alone, so no database table is
        // involved in this check.
        for (const OV_SqlField &field : Orvelo_ArticleDataRefTable_Db_Object::valueColumns(articleColumns))
            got.append(field.name() + QLatin1Char(':') + QString::number(field.length()));
        got.sort();
        QCOMPARE(got, expected);
    }

    void referenceTableFromArticleColumns()
    {
        QCOMPARE(refs->tableName(), QStringLiteral("ArticleRef"));
        QStringList names;
        for (const OV_SqlField &field : refs->tableDef().fields())
            names.append(field.name());
        // Two uuid columns and one text column shrink to one column per type. The key columns are
        // not part of fields(), so they do not appear in this list.
        names.sort();
        // Stand-in article: Id and AssortmentId (uuid), EAN (text).
        QCOMPARE(names, (QStringList{"QString", "QUuid"}));
        // The key is made of two fields, the article and a key text, so an article can have
        // several reference rows.
        QCOMPARE(refs->tableDef().primaryKeyFieldIds(), (QList<int>{10306, 10307}));
    }

    void classificationValuesJoins()
    {
        // Compares generated SQL only; the object gets no connection and no statement is run. It
        // has no table name until configure hands it a definition.
        OV_ClassificationAttributesValues_Db_Object values;
        QVERIFY(values.tableName().isEmpty());
        OV_TableDef declared;
        declared.setTableName(QStringLiteral("AttributesValues"));
        declared.addPrimaryKeyField(QStringLiteral("Id"), 10307, QMetaType::QUuid);
        // The ids run on from the key's 10307: InternalAttrId 10308, Language 10309, Sequence
        // 10310, Value 10311, MigrationStatus 10312. The check of valueFieldId below rests on
        // Value being fourth in this list.
        int id = 10308;
        for (const char *column : {"InternalAttrId", "Language", "Sequence", "Value", "MigrationStatus"})
            declared.addField(QLatin1String(column), id++, QMetaType::QString, 50);
        values.configure(declared);

        QCOMPARE(values.tableName(), QStringLiteral("AttributesValues"));
        QCOMPARE(OV_ClassificationAttributesValues_Db_Object::valueFieldId, 10311);
        // Columns that come from joined tables have ids above the base, which keeps them apart
        // from the table's own ids such as 10311.
        for (int fieldId : {OV_ClassificationAttributesValues_Db_Object::articleIdFieldId,
                            OV_ClassificationAttributesValues_Db_Object::attributeIdFieldId,
                            OV_ClassificationAttributesValues_Db_Object::groupIdFieldId})
            QVERIFY(fieldId > OV_TableDef::joinFieldIdBase);
        QString sql = values.selectSql(1);
        // Back ends quote names with different characters. Removing both kinds lets one expected
        // text serve for each of them.
        sql.remove(QLatin1Char('`')).remove(QLatin1Char('"'));
        const qsizetype attributeJoin = sql.indexOf(QStringLiteral(
            "LEFT JOIN ClassificationAttributes ON AttributesValues.InternalAttrId = ClassificationAttributes.Id"));
        const qsizetype classJoin = sql.indexOf(QStringLiteral(
            "LEFT JOIN Classification ON ClassificationAttributes.InternalClassId = Classification.Id"));
        // indexOf gives -1 for a missing text, so the first comparison also proves that the join
        // exists. The attribute join has to come first because the class join refers to
        // ClassificationAttributes.
        QVERIFY2(attributeJoin > 0 && classJoin > attributeJoin, qPrintable(sql));
        QVERIFY2(sql.contains(QStringLiteral("WHERE Classification.System=? AND Classification.ArticleId=? AND "
                                             "AttributesValues.Language=?")),
                 qPrintable(sql));
        // System and ArticleId of the classification, then the language.
        QCOMPARE(sql.count(QLatin1Char('?')), 3);
        QCOMPARE(values.selectSql(0).count(QLatin1Char('?')), 2);
    }
};

// The moc file is included below because the Q_OBJECT class is declared in this .cpp and not in a
// header.
IV_TEST_CLASS(TestArticleSubtables)
#include "tst_article_subtables.moc"
