// The short declaration forms of the table classes: key and index names,
// column pairs, actions, "=" update keys and ORDER BY lists.

#include "TestMain.h"

#include "core/datadef/OV_ForeignKeyAction.h"
#include "core/datadef/OV_ForeignKeyDef.h"
#include "core/datadef/OV_IndexDef.h"
#include "core/datadef/OV_OrderEntry.h"
#include "core/datadef/OV_TableDef.h"
#include "core/datadef/OV_WhereElement.h"
#include "db/tables/OV_TableDeclaration.h"

#include <QTest>

namespace {
// The name has to be set before any declaration call, because the suffix forms build key and index
// names from it: "Items" with "_GroupId_fk_1" must give "Items_GroupId_fk_1".
OV_TableDef tableNamed(const QString &name)
{
    OV_TableDef def;
    def.setTableName(name);
    return def;
}

// Walks the columns in the order of key.fields(), so entry i is the partner of column i. Comparing
// this list with the expected one therefore checks the pairing and not just the set of referenced
// names.
QStringList referencedColumns(const OV_ForeignKeyDef &key)
{
    QStringList result;
    for (const QString &field : key.fields())
        result.append(key.referenceField(field));
    return result;
}
} // namespace

// Each test fills a fresh table definition through the declaration helpers and reads it back
// through the definition's own getters, so no database is needed and no state passes between
// tests.
class TestTableDeclaration : public QObject
{
    Q_OBJECT

private slots:
    void foreignKeys_data()
    {
        // Selects the helper that foreignKeys() calls: 0 and 1 are addForeignKey without and with
        // a referenced column, 2 is addCascadeKey, and any other value is addNamedForeignKey.
        QTest::addColumn<int>("form");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QStringList>("columns");
        QTest::addColumn<QStringList>("referenced");
        QTest::addColumn<int>("onDelete");
        QTest::addColumn<int>("onUpdate");

        const int cascade = OV_ForeignKeyAction::Cascade;
        const int restrict = OV_ForeignKeyAction::Restrict;
        // This form passes no referenced column, so the expected "Id" is the helper's default. The
        // two actions differ, which would reveal a swap of onDelete and onUpdate.
        QTest::newRow("suffix, Id referenced")
            << 0 << "Items_GroupId_fk_1" << QStringList{"GroupId"} << QStringList{"Id"} << cascade << restrict;
        QTest::newRow("suffix, other column referenced")
            << 1 << "Items_TypeId_fk_2" << QStringList{"TypeId"} << QStringList{"Key"} << restrict << restrict;
        QTest::newRow("cascade")
            << 2 << "Items_OwnerId_fk_3" << QStringList{"OwnerId"} << QStringList{"Id"} << cascade << cascade;
        // Two of the three pairs have different names on both sides (Seq to Sequence, Kind to
        // PriceType), so a shifted pairing fails. The actions are not passed in this form either;
        // cascade for both is its default.
        QTest::newRow("full name, column pairs in order")
            << 3 << "Items_pair_fk" << QStringList{"ArticleId", "Seq", "Kind"}
            << QStringList{"ArticleId", "Sequence", "PriceType"} << cascade << cascade;
    }
    void foreignKeys()
    {
        QFETCH(int, form);
        QFETCH(QString, name);
        QFETCH(QStringList, columns);
        QFETCH(QStringList, referenced);
        QFETCH(int, onDelete);
        QFETCH(int, onUpdate);

        OV_TableDef def = tableNamed(QStringLiteral("Items"));
        const QString referenceTable = QStringLiteral("Parents");
        switch (form) {
        case 0:
            // The suffix is a literal here and has to match the row's expected name after "Items";
            // a new row for this form with another name needs its own suffix.
            OV_TableDeclaration::addForeignKey(def, columns.first(), referenceTable, QStringLiteral("_GroupId_fk_1"),
                                               onDelete, onUpdate);
            break;
        case 1:
            OV_TableDeclaration::addForeignKey(def, columns.first(), referenceTable, QStringLiteral("_TypeId_fk_2"),
                                               onDelete, onUpdate, referenced.first());
            break;
        case 2:
            OV_TableDeclaration::addCascadeKey(def, columns.first(), referenceTable, QStringLiteral("_OwnerId_fk_3"));
            break;
        default:
            OV_TableDeclaration::addNamedForeignKey(def, name, columns, referenceTable, referenced);
        }

        // A failed QCOMPARE returns from the test function, so first() below is not reached with
        // an empty list.
        QCOMPARE(def.foreignKeys().size(), 1);
        const OV_ForeignKeyDef key = def.foreignKeys().first();
        QCOMPARE(key.name, name);
        QCOMPARE(key.fields(), columns);
        QCOMPARE(referencedColumns(key), referenced);
        QCOMPARE(key.referenceTable(), referenceTable);
        QCOMPARE(key.onDelete(), onDelete);
        QCOMPARE(key.onUpdate(), onUpdate);
    }

    void indexes()
    {
        OV_TableDef def = tableNamed(QStringLiteral("Items"));
        const QStringList columns{QStringLiteral("SystemId"), QStringLiteral("Code")};
        OV_TableDeclaration::addIndex(def, QStringLiteral("_idx_12"), columns, true);
        // mid(1) drops "SystemId" and leaves "Code". The name is taken as it stands, without the
        // table name in front, unlike the suffix form above.
        OV_TableDeclaration::addNamedIndex(def, QStringLiteral("items_code_idx"), columns.mid(1), false);

        const QList<OV_IndexDef> list = def.indexList();
        QCOMPARE(list.size(), 2);
        QCOMPARE(list.at(0).name(), QStringLiteral("Items_idx_12"));
        QCOMPARE(list.at(0).fieldNames(), columns);
        QVERIFY(list.at(0).isUnique());
        QCOMPARE(list.at(1).name(), QStringLiteral("items_code_idx"));
        QCOMPARE(list.at(1).fieldNames(), columns.mid(1));
        QVERIFY(!list.at(1).isUnique());
    }

    void equalUpdateKey()
    {
        OV_TableDef def = tableNamed(QStringLiteral("Items"));
        const QStringList key{QStringLiteral("ArticleId"), QStringLiteral("Seq")};
        // With -1 the columns land in the list that updateWhere() returns without an argument; the
        // select list must stay empty.
        OV_TableDeclaration::addEqualUpdateWhere(def, -1, key);

        QStringList columns;
        for (const OV_WhereElement &element : def.updateWhere()) {
            QCOMPARE(element.filterOperator, int(OV_WhereElement::Equal));
            columns.append(element.column());
        }
        QCOMPARE(columns, key);
        QVERIFY(def.selectWhere().isEmpty());
    }

    void order()
    {
        OV_TableDef def = tableNamed(QStringLiteral("Items"));
        // The number decides where the order goes: -1 fills orderBy(), while 2 becomes the key in
        // orderByPerWhere(). The two calls with 2 must leave one map entry with one column, not a
        // list of two.
        OV_TableDeclaration::setOrder(def, -1, QStringLiteral("Sequence"), true);
        OV_TableDeclaration::setOrder(def, 2, QStringLiteral("Start"), false);
        OV_TableDeclaration::setOrder(def, 2, QStringLiteral("End"), false);

        QCOMPARE(def.orderBy(), QList<OV_OrderEntry>{OV_OrderEntry(QStringLiteral("Sequence"), true)});
        QCOMPARE(def.orderByPerWhere().size(), 1);
        // A second order for the same where definition replaces the first.
        QCOMPARE(def.orderByPerWhere().value(2), QList<OV_OrderEntry>{OV_OrderEntry(QStringLiteral("End"), false)});
    }
};

IV_TEST_CLASS(TestTableDeclaration)
#include "tst_tabledeclaration.moc"
