// The ECLASS dictionary: releases with their classes, properties, values and
// texts, the cascades from a release, the unique keys, and the class update
// by release and class id.

#include "TablesCFixture.h"
#include "TestMain.h"

#include "core/items/OV_EClassDef.h"
#include "core/items/OV_EClassDefAttribute.h"
#include "core/items/OV_EClassDefAttributeText.h"
#include "core/items/OV_EClassDefAttributeValue.h"
#include "core/items/OV_EClassDefAttributeValueText.h"
#include "core/items/OV_EClassDefVersion.h"
#include "db/tables/OV_EClassDefAttributeText_Db_Object.h"
#include "db/tables/OV_EClassDefAttributeValueText_Db_Object.h"
#include "db/tables/OV_EClassDefAttributeValue_Db_Object.h"
#include "db/tables/OV_EClassDefAttribute_Db_Object.h"
#include "db/tables/OV_EClassDefVersion_Db_Object.h"
#include "db/tables/OV_EClassDef_Db_Object.h"

#include <QDateTime>
#include <QTest>

using namespace TablesC;

namespace {

// Each call gives the row a new random id, so two calls with the same arguments differ in FieldId
// alone. The unique key test and the update test both rely on that: a refusal cannot come from a
// repeated row id, and the update cannot match by it.
OV_EClassDef eclassClass(const QUuid &version, const QString &idcl, const QString &irdi, const QString &name)
{
    OV_EClassDef item;
    item.setValue(OV_EClassDef::FieldId, QUuid::createUuid());
    // The release is passed on as a QUuid, while addVersion fills the release row with the 16
    // bytes of toRfc4122. Both have to reach the database as the same value, or the foreign key
    // would refuse the class.
    item.setValue(OV_EClassDef::FieldVersionIdBytes, version);
    item.setValue(OV_EClassDef::FieldClassId, idcl);
    item.setValue(OV_EClassDef::FieldIrdi, irdi);
    item.setValue(OV_EClassDef::FieldCodedName, name);
    item.setValue(OV_EClassDef::FieldLevel, 4);
    // A fixed time in whole seconds, because classUpdateByReleaseAndIdcl reads it back and
    // compares it exactly.
    item.setValue(OV_EClassDef::FieldPublicationDate, QDateTime(QDate(2020, 5, 4), QTime(10, 11, 12)));
    return item;
}

// Release, identifier and number together must be unique in the table; the row id is new on each
// call and never causes the clash.
OV_EClassDefAttribute eclassProperty(const QUuid &version, const QString &identifier, int number)
{
    OV_EClassDefAttribute item;
    item.setValue(OV_EClassDefAttribute::FieldId, QUuid::createUuid());
    item.setValue(OV_EClassDefAttribute::FieldVersionId, version);
    item.setValue(OV_EClassDefAttribute::FieldIdentifier, identifier);
    item.setValue(OV_EClassDefAttribute::FieldVersionNumber, number);
    item.setValue(OV_EClassDefAttribute::FieldIsMeasure, true);
    return item;
}

OV_EClassDefAttributeValue eclassValue(const QUuid &version, const QString &identifier, int number)
{
    OV_EClassDefAttributeValue item;
    // These numbers are field ids of this item class only. The text items further down use 358 to
    // 361 too, but with other contents: there 359 takes the id of the owning property or value,
    // not a release.
    item.setValue(358, QUuid::createUuid());
    item.setValue(359, version);
    item.setValue(360, identifier);
    item.setValue(361, number);
    return item;
}

} // namespace

// Every test starts by adding its own releases through addVersion, as classes, properties and
// values must point to an existing one. Rows are then written and read through the table objects,
// while db counts rows directly by table name.
class TestEclassTables : public QObject
{
    Q_OBJECT
    Db db;
    // Empty as long as the setup succeeded, otherwise the message of the first step that failed.
    // It is written in initTestCase and looked at before every test.
    QString problem;
    // The six table objects are borrowed from instance(), so the test never deletes them. The
    // references are bound when the test object is built, which is before db.setUp runs.
    OV_EClassDefVersion_Db_Object &versions = *OV_EClassDefVersion_Db_Object::instance();
    OV_EClassDef_Db_Object &classes = *OV_EClassDef_Db_Object::instance();
    OV_EClassDefAttribute_Db_Object &properties = *OV_EClassDefAttribute_Db_Object::instance();
    OV_EClassDefAttributeText_Db_Object &propertyTexts = *OV_EClassDefAttributeText_Db_Object::instance();
    OV_EClassDefAttributeValue_Db_Object &values = *OV_EClassDefAttributeValue_Db_Object::instance();
    OV_EClassDefAttributeValueText_Db_Object &valueTexts = *OV_EClassDefAttributeValueText_Db_Object::instance();

    // A failed insert only prints a warning, and the id is returned all the same. The failure then
    // shows up in the calling test, where the first row that refers to this release is refused.
    QUuid addVersion(const QString &name)
    {
        OV_EClassDefVersion item;
        const QUuid id = QUuid::createUuid();
        item.setValue(OV_EClassDefVersion::FieldId, id.toRfc4122());
        item.setValue(OV_EClassDefVersion::FieldVersion, name);
        if (!versions.insert({item}))
            qWarning("%s", qPrintable(versions.lastError()));
        return id;
    }

private Q_SLOTS:
    void initTestCase()
    {
        problem = db.setUp(QStringLiteral("eclass"));
        // The connection names a class-system schema; these tables stay in
        // the main database all the same.
        for (Orvelo_DB_BaseObject *table : QList<Orvelo_DB_BaseObject *>{&versions, &classes, &properties,
                                                                         &propertyTexts, &values, &valueTexts}) {
            // After a failure the remaining tables are skipped, so the first message is kept. The
            // list runs from the release table to its dependants, since a table has to exist
            // before a foreign key can refer to it.
            if (problem.isEmpty()) {
                // The generated SQL is checked before the table is created. A failed check leaves
                // initTestCase, and QtTest then runs none of the test functions.
                QVERIFY(!table->createTableSql(db.db().driverName()).contains(db.fixture.schemaName()));
                problem = db.create(*table);
            }
        }
    }
    void init()
    {
        TABLESC_REQUIRE(problem);
        // Only the release table is named here. The tests count rows over whole tables, so the
        // classes, properties, values and texts of an earlier test have to disappear with their
        // releases through the cascades.
        db.clear(QStringLiteral("EClassDefVersion"));
    }
    void cleanupTestCase() { db.tearDown(); }

    void releaseDeletesEverythingOfIt()
    {
        const QUuid release = addVersion(QStringLiteral("11.1"));
        const QUuid kept = addVersion(QStringLiteral("12.0"));
        // Both rows carry the same class id and IRDI and are still accepted, because the unique
        // key includes the release.
        QVERIFY2(classes.insert({eclassClass(release, "23110101", "0173-1#01-AAA001#001", "screw"),
                                 eclassClass(kept, "23110101", "0173-1#01-AAA001#001", "screw")}),
                 qPrintable(classes.lastError()));
        // Kept in a variable because the texts below need the id of this very row; another call
        // would create a different one.
        const OV_EClassDefAttribute prop = eclassProperty(release, QStringLiteral("AAB001"), 1);
        QVERIFY2(properties.insert({prop, eclassProperty(kept, QStringLiteral("AAB001"), 1)}), qPrintable(properties.lastError()));
        const OV_EClassDefAttributeValue val = eclassValue(release, QStringLiteral("AAC001"), 1);
        QVERIFY2(values.insert({val}), qPrintable(values.lastError()));
        // Two texts of one property in one language are allowed.
        QList<OV_EClassDefAttributeText> texts;
        for (int language : {1, 2, 2}) {
            OV_EClassDefAttributeText text;
            text.setValue(358, QUuid::createUuid());
            // A text knows its property but not the release. Deleting the release therefore
            // reaches it in two steps, first the property and then its texts.
            text.setValue(359, prop.value(OV_EClassDefAttribute::FieldId));
            text.setValue(360, language);
            text.setValue(361, QStringLiteral("Länge"));
            texts.append(text);
        }
        QVERIFY2(propertyTexts.insert(texts), qPrintable(propertyTexts.lastError()));
        OV_EClassDefAttributeValueText valueText;
        valueText.setValue(358, QUuid::createUuid());
        valueText.setValue(359, val.value(358));
        valueText.setValue(360, 1);
        QVERIFY2(valueTexts.insert({valueText}), qPrintable(valueTexts.lastError()));

        // These checks prove that the rows of the release are there before the delete; without
        // them, the zero counts at the end could also come from inserts that stored nothing.
        QCOMPARE(classes.select({release}, OV_EClassDef_Db_Object::WhereVersion).size(), 1);
        QCOMPARE(properties.select({release}, OV_EClassDefAttribute_Db_Object::WhereVersion).size(), 1);
        // The bound values follow the order of the where definition: release, identifier, number.
        QCOMPARE(values.select({release, QStringLiteral("AAC001"), 1}, OV_EClassDefAttributeValue_Db_Object::WhereVersionIdentifier)
                     .size(),
                 1);

        OV_EClassDefVersion gone;
        // The id alone is enough for the delete. It is set as a QUuid here, although the row was
        // inserted with bytes, so both forms have to match the same row.
        gone.setValue(OV_EClassDefVersion::FieldId, release);
        QVERIFY2(versions.deleteRecords(gone), qPrintable(versions.lastError()));
        // The counts cover all releases. Of two classes and two properties, the one of release
        // 12.0 remains each time; the three property texts, the value and its text all belonged to
        // 11.1 and are gone.
        QCOMPARE(db.count(QStringLiteral("EClassDef")), 1);
        QCOMPARE(db.count(QStringLiteral("EClassAttributeDef")), 1);
        QCOMPARE(db.count(QStringLiteral("EClassAttributeDefText")), 0);
        QCOMPARE(db.count(QStringLiteral("EClassAttributeValueDef")), 0);
        QCOMPARE(db.count(QStringLiteral("EClassAttributeValueDefText")), 0);
    }

    void uniqueAndForeignKeysRefuse_data()
    {
        QTest::addColumn<int>("kind");
        QTest::newRow("second class with release and IRDI") << 0;
        QTest::newRow("second property version") << 1;
        QTest::newRow("second value version") << 2;
        QTest::newRow("class of an unknown release") << 3;
    }
    void uniqueAndForeignKeysRefuse()
    {
        QFETCH(int, kind);
        const QUuid release = addVersion(QStringLiteral("13.0"));
        // Cases 0 to 2 first insert a row that must be accepted. This shows that the release
        // exists and the row is valid, so the refusal that follows can only come from the repeated
        // key.
        switch (kind) {
        case 0:
            QVERIFY(classes.insert({eclassClass(release, "1", "0173-1#01-X#001", "a")}));
            // Class id and name differ from the first row, which leaves release and IRDI as the
            // only repeated pair.
            QVERIFY(!classes.insert({eclassClass(release, "2", "0173-1#01-X#001", "b")}));
            break;
        case 1:
            QVERIFY(properties.insert({eclassProperty(release, QStringLiteral("P"), 1)}));
            QVERIFY(!properties.insert({eclassProperty(release, QStringLiteral("P"), 1)}));
            // Number 2 of the same identifier is a new version and is accepted. The insert also
            // shows that the connection still works after a refused statement.
            QVERIFY(properties.insert({eclassProperty(release, QStringLiteral("P"), 2)}));
            break;
        case 2:
            QVERIFY(values.insert({eclassValue(release, QStringLiteral("V"), 1)}));
            QVERIFY(!values.insert({eclassValue(release, QStringLiteral("V"), 1)}));
            break;
        default:
            // The release added above is left unused on purpose: the random id has no release row,
            // so the foreign key must refuse the class.
            QVERIFY(!classes.insert({eclassClass(QUuid::createUuid(), "1", "0173-1#01-Y#001", "a")}));
        }
    }

    // The key of UPDATE is release and class id, not the row id.
    void classUpdateByReleaseAndIdcl()
    {
        const QUuid release = addVersion(QStringLiteral("14.0"));
        const OV_EClassDef stored = eclassClass(release, "27000000", "0173-1#01-Z#001", "old");
        QVERIFY(classes.insert({stored, eclassClass(release, "28000000", "0173-1#01-Z#002", "other")}));
        // Same release and class id as the stored row, but with a new row id and a new name. The
        // next check makes sure the ids really differ, as the test would prove nothing about the
        // key otherwise.
        OV_EClassDef changed = eclassClass(release, "27000000", "0173-1#01-Z#001", "new");
        QVERIFY(changed.value(OV_EClassDef::FieldId) != stored.value(OV_EClassDef::FieldId));
        QVERIFY2(classes.update({changed}), qPrintable(classes.lastError()));
        // The matched row takes every column of the item, its id included.
        QVERIFY(classes.select({stored.value(OV_EClassDef::FieldId)}, OV_EClassDef_Db_Object::WhereId).isEmpty());
        const QList<OV_EClassDef> rows =
            classes.select({changed.value(OV_EClassDef::FieldId)}, OV_EClassDef_Db_Object::WhereId);
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows.first().value(OV_EClassDef::FieldCodedName).toString(), QStringLiteral("new"));
        // Still two classes, so the update replaced a row and did not add one.
        QCOMPARE(classes.select({release}, OV_EClassDef_Db_Object::WhereVersion).size(), 2);
        QCOMPARE(rows.first().value(OV_EClassDef::FieldPublicationDate).toDateTime(),
                 QDateTime(QDate(2020, 5, 4), QTime(10, 11, 12)));
        // The condition is appended as SQL text, so it brings its own WHERE and leading space, and
        // the column name is quoted by the dialect in use. It shows that class 28000000 of the
        // same release kept its name.
        QCOMPARE(db.count(QStringLiteral("EClassDef"), false,
                          QStringLiteral(" WHERE ") + db.dialect().quote(QStringLiteral("CodedName")) + QStringLiteral(" = 'other'")),
                 1);
    }
};

IV_TEST_CLASS(TestEclassTables)
#include "tst_eclass_tables.moc"
