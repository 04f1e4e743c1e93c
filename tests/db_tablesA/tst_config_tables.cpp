// The configuration tables and the saved views on the run's back end: keys,
// the checksum-only select and the cascade from groups to items.

#include "TablesFixture.h"
#include "TestMain.h"

#include "core/QtCompat.h"
#include "db/tables/OV_ConfigGroup_Db_Object.h"
#include "db/tables/OV_ConfigItem_Db_Object.h"
#include "db/tables/OV_UserDefinedViews_Db_Object.h"

#include <QCryptographicHash>
#include <QTest>
#include <QUuid>

// Three table objects share one fixture, and init() empties their tables before each test. The
// tests build their groups and items in memory with group() and item() and insert just the rows
// they need.
class TestConfigTables : public QObject
{
    Q_OBJECT
    TablesFixture tables;
    QString problem;
    OV_ConfigGroup_Db_Object groups;
    OV_ConfigItem_Db_Object items;
    OV_UserDefinedViews_Db_Object views;

    // Nothing is stored yet. Each call draws a new id, so two groups of the same name can collide
    // only by that name.
    OV_ConfigGroup group(const QString &name)
    {
        OV_ConfigGroup g;
        g.setValue(OV_ConfigGroup::FieldId, QUuid::createUuid());
        g.setValue(OV_ConfigGroup::FieldName, name);
        return g;
    }
    // Takes the group id from owner without looking at the database, so an item can be built for a
    // group that was never inserted. The checksum is the SHA-256 of data, which keeps both columns
    // consistent.
    OV_ConfigItem item(const OV_ConfigGroup &owner, const QString &name, const QString &type, const QByteArray &data)
    {
        OV_ConfigItem i;
        i.setValue(OV_ConfigItem::FieldId, QUuid::createUuid());
        i.setValue(OV_ConfigItem::FieldGroupId, owner.value(OV_ConfigGroup::FieldId));
        i.setValue(OV_ConfigItem::FieldName, name);
        i.setValue(OV_ConfigItem::FieldType, type);
        i.setValue(OV_ConfigItem::FieldChecksum, QCryptographicHash::hash(data, QCryptographicHash::Sha256));
        i.setValue(OV_ConfigItem::FieldConfigData, data);
        return i;
    }

private Q_SLOTS:
    // Groups come before items because items refer to them; clear() then empties the items first.
    void initTestCase() { problem = tables.setUp(QStringLiteral("tablesA_config"), {&groups, &items, &views}); }
    void init()
    {
        IV_REQUIRE_TABLES(problem);
        tables.clear();
    }
    void cleanupTestCase() { tables.tearDown(); }

    // A (key, kind) pair once per group; other kinds and other groups may
    // repeat the key; group names are unique.
    void keys()
    {
        const OV_ConfigGroup program = group(QStringLiteral("OrvItemvault"));
        const OV_ConfigGroup other = group(QStringLiteral("other"));
        QVERIFY2(groups.insert({program, other}), qPrintable(groups.lastError()));
        // The id is new, so the repeated name is what gets this group refused.
        QVERIFY(!groups.insertItem(group(QStringLiteral("OrvItemvault"))));
        // These three differ in group or kind: program with "dataconfig", program with "db", other
        // with "dataconfig". All share the key "datatypes" and all are accepted.
        QVERIFY(items.insertItem(item(program, QStringLiteral("datatypes"), QStringLiteral("dataconfig"), "a")));
        QVERIFY(items.insertItem(item(program, QStringLiteral("datatypes"), QStringLiteral("db"), "b")));
        QVERIFY(items.insertItem(item(other, QStringLiteral("datatypes"), QStringLiteral("dataconfig"), "c")));
        // Repeats group, key and kind of the first item. Its own id and other data don't help,
        // since uniqueness rests on those three columns.
        QVERIFY(!items.insertItem(item(program, QStringLiteral("datatypes"), QStringLiteral("dataconfig"), "d")));
        // The group exists only in memory, so the item's group id matches no row and the foreign
        // key refuses it.
        QVERIFY(!items.insertItem(item(group(QStringLiteral("unsaved")), QStringLiteral("x"), QStringLiteral("y"), "e")));
        // -1: the key in every group and kind.
        QCOMPARE(items.select({QStringLiteral("datatypes")}).size(), 3);
    }

    // Where definition 1 reads one value; 0 only its checksum.
    void oneValue()
    {
        const OV_ConfigGroup program = group(QStringLiteral("OrvItemvault"));
        QVERIFY(groups.insertItem(program));
        const QByteArray data("{\"DataTypes\":[]}");
        QVERIFY(items.insertItem(item(program, QStringLiteral("datatypes"), QStringLiteral("dataconfig"), data)));
        // The values are bound in the order group id, name, kind; both where definitions used
        // below take the same three.
        const QVariantList key{program.value(OV_ConfigGroup::FieldId), QStringLiteral("datatypes"),
                               QStringLiteral("dataconfig")};
        const QList<OV_ConfigItem> whole = items.select(key, OV_ConfigItem_Db_Object::WhereDocument);
        QCOMPARE(whole.size(), 1);
        QCOMPARE(whole.first().value(OV_ConfigItem::FieldConfigData).toByteArray(), data);
        const QList<OV_ConfigItem> checksum = items.select(key, OV_ConfigItem_Db_Object::WhereChecksum);
        QCOMPARE(checksum.size(), 1);
        // 32 bytes is the length of a SHA-256 digest. The empty data and name checked next show
        // that the other columns were not fetched.
        QCOMPARE(checksum.first().value(OV_ConfigItem::FieldChecksum).toByteArray().size(), 32);
        QVERIFY(checksum.first().value(OV_ConfigItem::FieldConfigData).toByteArray().isEmpty());
        QVERIFY(checksum.first().value(OV_ConfigItem::FieldName).toString().isEmpty());
        // A key that isn't there gives an empty list, not an item with empty fields.
        QVERIFY(items.select({key.at(0), QStringLiteral("never"), QStringLiteral("db")},
                             OV_ConfigItem_Db_Object::WhereDocument)
                    .isEmpty());
    }

    void groupDeleteCascades()
    {
        const OV_ConfigGroup program = group(QStringLiteral("OrvItemvault"));
        QVERIFY(groups.insertItem(program));
        // Two items of the same kind need different names within one group. Both must be gone
        // after the delete, so the count expected below is 0.
        QVERIFY(items.insert({item(program, QStringLiteral("a"), QStringLiteral("t"), "1"),
                              item(program, QStringLiteral("b"), QStringLiteral("t"), "2")}));
        QVERIFY2(groups.deleteRecords(program), qPrintable(groups.lastError()));
        QCOMPARE(tables.count(QStringLiteral("ConfigItems")), 0);
    }

    // View names are unique; the layout travels as JSON text.
    void savedViews()
    {
        const QByteArray layout("{\"dataDefId\":\"article\",\"childs\":[{\"dataDefId\":\"EAN\"}]}");
        OV_ViewDefinition view;
        view.setValue(OV_UserDefinedViews_Db_Object::FieldName, QStringLiteral("prices"));
        view.setValue(OV_UserDefinedViews_Db_Object::FieldDescription, layout);
        QVERIFY2(views.insertItem(view), qPrintable(views.lastError()));
        OV_ViewDefinition same = view;
        // The copy gets an id of its own, so the refusal must come from the repeated name and not
        // from the primary key.
        same.setValue(OV_UserDefinedViews_Db_Object::FieldId, QUuid::createUuid());
        QVERIFY(!views.insertItem(same));
        // No values and no where definition: this reads all the views. One row shows that the
        // refused copy left nothing behind.
        const QList<OV_ViewDefinition> rows = views.select({});
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows.first().id(), view.id());
        // The column names come from the entries under "childs", here the single "EAN"; the outer
        // "article" is not among them.
        QCOMPARE(rows.first().columnNames(), QStringList{QStringLiteral("EAN")});
        // Compared with what view itself returns and not with layout, so the check is about the
        // trip through the database alone.
        QCOMPARE(rows.first().value(OV_UserDefinedViews_Db_Object::FieldDescription).toByteArray(),
                 view.value(OV_UserDefinedViews_Db_Object::FieldDescription).toByteArray());
    }
};

IV_TEST_CLASS(TestConfigTables)
#include "tst_config_tables.moc"
