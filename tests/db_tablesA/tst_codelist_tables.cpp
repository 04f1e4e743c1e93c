// The code-list tables on the run's back end: mappings by group, list and
// id, their deletes, and the keys between lists, groups and group types.

#include "TablesFixture.h"
#include "TestMain.h"

#include "db/tables/OV_CodeListMappingGroup_Db_Object.h"
#include "db/tables/OV_CodeListMapping_Db_Object.h"
#include "db/tables/OV_CodeList_Db_Object.h"

#include <QSet>
#include <QTest>
#include <QUuid>

using Lists = OV_CodeList_Db_Object;
using MappingGroups = OV_CodeListMappingGroup_Db_Object;
using Mappings = OV_CodeListMapping_Db_Object;

// One set of table objects serves all the tests. init() empties the tables before each test and
// data row, and the tests then call store() for the same starting rows. The ids are drawn once per
// object, so storing them again works only because of that clearing.
class TestCodeListTables : public QObject
{
    Q_OBJECT
    TablesFixture tables;
    // Kept from initTestCase() so that init() can report a failed set-up for each test, before a
    // table is touched.
    QString problem;
    Lists lists;
    MappingGroups mappingGroups;
    Mappings mappings;

    // Two groups (g1, g2), two lists (l1, l2) and three mappings: g1-l1,
    // g1-l2, g2-l1.
    QUuid g1 = QUuid::createUuid(), g2 = QUuid::createUuid();
    QUuid l1 = QUuid::createUuid(), l2 = QUuid::createUuid();
    QUuid m11 = QUuid::createUuid(), m12 = QUuid::createUuid(), m21 = QUuid::createUuid();

    // Builds an item from pairs of field number and value. Fields not named stay unset, which
    // suits both full rows for inserts and the single-field rows that deleteRecords() takes as its
    // criteria.
    static OrveloItem row(const QList<std::pair<int, QVariant>> &values)
    {
        OrveloItem item;
        for (const auto &value : values)
            item.setValue(value.first, value.second);
        return item;
    }
    // Only the id, group and list vary between mappings. The two flags have opposite values so
    // that selectMappings() would notice if they were swapped on the way through the database.
    OrveloItem mapping(const QUuid &id, const QUuid &group, const QUuid &list)
    {
        return row({{Mappings::FieldId, id},
                    {Mappings::FieldGroupId, group},
                    {Mappings::FieldCodeListId, list},
                    {Mappings::FieldDataDefId, QStringLiteral("Article")},
                    {Mappings::FieldFieldName, QStringLiteral("Colour")},
                    {Mappings::FieldFreeContent, true},
                    {Mappings::FieldShowRadioButtons, false}});
    }
    // Parents go in before children: group type 1, then lists and groups, then the mappings that
    // join them. Another order would run into the foreign keys that keys() tests.
    void store()
    {
        QVERIFY(tables.addReference(QStringLiteral("GroupTypes"), 1));
        // The lists differ in type, 20 and 10, and only l1 carries JSON, so listsAndGroups() can
        // tell which one it read.
        QVERIFY2(lists.insert({row({{Lists::FieldId, l1}, {Lists::FieldName, QStringLiteral("colours")},
                                    {Lists::FieldListType, 20}, {Lists::FieldJson, QByteArray("{\"codeList\":[]}")}}),
                               row({{Lists::FieldId, l2}, {Lists::FieldName, QStringLiteral("sizes")},
                                    {Lists::FieldListType, 10}})}),
                 qPrintable(lists.lastError()));
        QVERIFY2(mappingGroups.insert({row({{MappingGroups::FieldId, g1}, {MappingGroups::FieldGroupTypeId, 1}}),
                                       row({{MappingGroups::FieldId, g2}, {MappingGroups::FieldGroupTypeId, 1}})}),
                 qPrintable(mappingGroups.lastError()));
        QVERIFY2(mappings.insert({mapping(m11, g1, l1), mapping(m12, g1, l2), mapping(m21, g2, l1)}),
                 qPrintable(mappings.lastError()));
    }
    // Returned as a set so that comparisons don't depend on the order in which a back end delivers
    // the rows.
    static QSet<QUuid> ids(const QList<OrveloItem> &items)
    {
        QSet<QUuid> result;
        for (const OrveloItem &item : items)
            result.insert(item.value(356).toUuid());
        return result;
    }

private Q_SLOTS:
    void initTestCase()
    {
        // Creation order matters: mappings refer to both lists and groups, so they come last here
        // and are emptied first by clear().
        problem = tables.setUp(QStringLiteral("tablesA_codelist"), {&lists, &mappingGroups, &mappings});
    }
    void init()
    {
        IV_REQUIRE_TABLES(problem);
        tables.clear();
    }
    void cleanupTestCase() { tables.tearDown(); }

    void selectMappings_data()
    {
        // Rows name groups, lists and mappings as text; selectMappings() turns the names into ids.
        // The number in a row's title is its where definition.
        QTest::addColumn<int>("whereDefId");
        QTest::addColumn<QString>("by");
        QTest::addColumn<QStringList>("expected");
        // -1 is passed as a plain number and selects by group: g1 holds m11 and m12, while m21
        // belongs to g2.
        QTest::newRow("-1 group") << -1 << QStringLiteral("g1") << QStringList{QStringLiteral("m11"), QStringLiteral("m12")};
        QTest::newRow("1 list") << int(Mappings::WhereByCodeList) << QStringLiteral("l1")
                                << QStringList{QStringLiteral("m11"), QStringLiteral("m21")};
        // The definition used for deleting by list also works in a select. Only m12 uses l2, so
        // one row is expected.
        QTest::newRow("2 list") << int(Mappings::WhereDeleteByCodeList) << QStringLiteral("l2") << QStringList{QStringLiteral("m12")};
        QTest::newRow("3 id") << int(Mappings::WhereById) << QStringLiteral("m21") << QStringList{QStringLiteral("m21")};
        QTest::newRow("4 group") << int(Mappings::WhereByGroup) << QStringLiteral("g2") << QStringList{QStringLiteral("m21")};
        QTest::newRow("5 id") << int(Mappings::WhereKey) << QStringLiteral("m12") << QStringList{QStringLiteral("m12")};
    }
    void selectMappings()
    {
        QFETCH(int, whereDefId);
        QFETCH(QString, by);
        QFETCH(QStringList, expected);
        store();
        // A name missing here would give a null id from value(), so every name used in the data
        // rows needs an entry.
        const QHash<QString, QUuid> named{{QStringLiteral("g1"), g1}, {QStringLiteral("g2"), g2},
                                          {QStringLiteral("l1"), l1}, {QStringLiteral("l2"), l2},
                                          {QStringLiteral("m11"), m11}, {QStringLiteral("m12"), m12},
                                          {QStringLiteral("m21"), m21}};
        QSet<QUuid> wanted;
        for (const QString &name : expected)
            wanted.insert(named.value(name));
        const QList<OrveloItem> rows = mappings.select({named.value(by)}, whereDefId);
        // Checked before the rows, so that a failed statement shows its error text and not just a
        // set that differs.
        QVERIFY2(mappings.lastError().isEmpty(), qPrintable(mappings.lastError()));
        QCOMPARE(ids(rows), wanted);
        for (const OrveloItem &read : rows) {
            QCOMPARE(read.value(Mappings::FieldFreeContent).toBool(), true);
            QCOMPARE(read.value(Mappings::FieldShowRadioButtons).toBool(), false);
        }
    }

    // Deletes by where definition, and the cascades from lists and groups.
    void deletes_data()
    {
        QTest::addColumn<QString>("what");
        QTest::addColumn<int>("mappingsLeft");
        // store() leaves three mappings. m11 and m21 use l1, so deleting by that list leaves only
        // m12.
        QTest::newRow("2: mappings of list l1") << QStringLiteral("mappings of l1") << 1;
        QTest::newRow("3: one mapping") << QStringLiteral("mapping m12") << 2;
        QTest::newRow("4: mappings of group g1") << QStringLiteral("mappings of g1") << 1;
        QTest::newRow("list l1 (cascade)") << QStringLiteral("list l1") << 1;
        QTest::newRow("group g1 (cascade)") << QStringLiteral("group g1") << 1;
        // Only m12 refers to l2, so the cascade takes one of three and two remain.
        QTest::newRow("list by 2 (cascade)") << QStringLiteral("list l2 by 2") << 2;
        // The cascade runs over two levels: group type 1 takes g1 and g2 with it, and these take
        // all three mappings.
        QTest::newRow("group type (cascade)") << QStringLiteral("group type") << 0;
    }
    void deletes()
    {
        QFETCH(QString, what);
        QFETCH(int, mappingsLeft);
        store();
        bool ok = false;
        // The texts must match those in deletes_data() exactly. Whatever matches no branch falls
        // through to the last one, which empties GroupTypes, so a new kind of delete needs its own
        // branch before it.
        if (what == QLatin1String("mappings of l1"))
            ok = mappings.deleteRecords(row({{Mappings::FieldCodeListId, l1}}), Mappings::WhereDeleteByCodeList);
        else if (what == QLatin1String("mapping m12"))
            ok = mappings.deleteRecords(row({{Mappings::FieldId, m12}}), Mappings::WhereById);
        else if (what == QLatin1String("mappings of g1"))
            ok = mappings.deleteRecords(row({{Mappings::FieldGroupId, g1}}), Mappings::WhereByGroup);
        else if (what == QLatin1String("list l1"))
            ok = lists.deleteRecords(row({{Lists::FieldId, l1}}));
        else if (what == QLatin1String("list l2 by 2"))
            ok = lists.deleteRecords(row({{Lists::FieldId, l2}}), Lists::WhereDeleteById);
        else if (what == QLatin1String("group g1"))
            ok = mappingGroups.deleteRecords(row({{MappingGroups::FieldId, g1}}));
        else
            ok = tables.exec(QStringLiteral("DELETE FROM ") + tables.quote(QStringLiteral("GroupTypes"))).isEmpty();
        QVERIFY(ok);
        // Counted by a separate statement on the table, so the result covers rows removed by a
        // cascade as well as those deleted directly.
        QCOMPARE(tables.count(QStringLiteral("CodeListMappings")), mappingsLeft);
    }

    // Mappings need their group and list; groups need their group type; an
    // Id that mappings point to cannot change.
    void keys()
    {
        store();
        // A fresh group id with the stored list l1, then the stored group g1 with a fresh list id:
        // each insert breaks exactly one key, so each refusal can be traced to it.
        QVERIFY(!mappings.insertItem(mapping(QUuid::createUuid(), QUuid::createUuid(), l1)));
        QVERIFY(!mappings.insertItem(mapping(QUuid::createUuid(), g1, QUuid::createUuid())));
        // Only group type 1 was stored, so 99 refers to nothing.
        QVERIFY(!mappingGroups.insertItem(row({{MappingGroups::FieldId, QUuid::createUuid()},
                                               {MappingGroups::FieldGroupTypeId, 99}})));
        // Written as a raw statement so that the database itself has to refuse the new Id. The
        // bound ids go through uuid() to get the form this dialect stores, or the WHERE might
        // match no row and raise no error.
        const QString error = tables.exec(QStringLiteral("UPDATE ") + tables.quote(QStringLiteral("CodeList"))
                                              + QStringLiteral(" SET ") + tables.quote(QStringLiteral("Id"))
                                              + QStringLiteral(" = ? WHERE ") + tables.quote(QStringLiteral("Id"))
                                              + QStringLiteral(" = ?"),
                                          {tables.uuid(QUuid::createUuid()), tables.uuid(l1)});
        // An error is the wanted outcome here: m11 and m21 still point to l1.
        QVERIFY(!error.isEmpty());
        // Still the three mappings from store(): the refused inserts added none and the refused
        // update removed none.
        QCOMPARE(tables.count(QStringLiteral("CodeListMappings")), 3);
    }

    // Lists by id (0) and name (1); a group type left out defaults to 0.
    void listsAndGroups()
    {
        store();
        // Type 20 and the JSON belong to l1 alone, so these values also show that the right list
        // was read.
        const QList<OrveloItem> byId = lists.select({l1}, Lists::WhereById);
        QCOMPARE(byId.size(), 1);
        QCOMPARE(byId.first().value(Lists::FieldListType).toInt(), 20);
        QCOMPARE(byId.first().value(Lists::FieldJson).toByteArray(), QByteArray("{\"codeList\":[]}"));
        QCOMPARE(ids(lists.select({QStringLiteral("sizes")}, Lists::WhereByName)), QSet<QUuid>{l2});
        QCOMPARE(ids(mappingGroups.select({g2}, MappingGroups::WhereById)), QSet<QUuid>{g2});

        // store() adds only group type 1. The default 0 has to exist as a parent row too, or the
        // insert below would break the foreign key.
        QVERIFY(tables.addReference(QStringLiteral("GroupTypes"), 0));
        const QUuid bare = QUuid::createUuid();
        // Names Id alone, so GroupTypeId is filled in by the column default in the database and
        // not by a value from the table object.
        const QString error =
            tables.insertColumns(QStringLiteral("CodeListMappingGroups"), {QStringLiteral("Id")}, {tables.uuid(bare)});
        QVERIFY2(error.isEmpty(), qPrintable(error));
        const QList<OrveloItem> rows = mappingGroups.select({bare}, MappingGroups::WhereById);
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows.first().value(MappingGroups::FieldGroupTypeId).toInt(), 0);
    }
};

IV_TEST_CLASS(TestCodeListTables)
#include "tst_codelist_tables.moc"
