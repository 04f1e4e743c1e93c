// The value rows of migrated attributes: read per attribute from the
// database and copied, every row, for a target attribute.

#include "DataStateDb.h"
#include "TestMain.h"
#include "core/datadef/OV_DataObjectManager.h"
#include "db/OV_DynamicDbObject.h"
#include "db/dialect/OV_SqlDialect.h"
#include "eclassmigration/OV_eClassMigration_Values.h"

#include <QTest>

#include <memory>

// Tests reading and copying of value rows against one database connection shared by the test
// functions. Qt Test runs initTestCase() once, then init() before each test function, so each
// starts on cleared data while the connection and valuesTable live on until cleanupTestCase().
class TestValueCopy : public QObject
{
    Q_OBJECT

    DataStateDb db;
    // Owned here and only lent to each OV_eClassMigration_Values as a raw pointer, so it has to
    // outlive those local objects.
    std::unique_ptr<OV_DynamicDbObject> valuesTable;

    // Returns the new id so that addValue() can attach value rows to it through InternalAttrId.
    QUuid addAttribute(const QUuid &classificationId, const QString &code)
    {
        const QUuid id = QUuid::createUuid();
        db.insert(QStringLiteral("ClassificationAttributes"), {{QStringLiteral("Id"), id},
                                                               {QStringLiteral("InternalClassId"), classificationId},
                                                               {QStringLiteral("AttributeId"), code}});
        return id;
    }
    void addValue(const QUuid &attributeId, const QString &language, int sequence, const QString &value)
    {
        db.insert(QStringLiteral("AttributesValues"), {{QStringLiteral("Id"), QUuid::createUuid()},
                                                       {QStringLiteral("InternalAttrId"), attributeId},
                                                       {QStringLiteral("Language"), language},
                                                       {QStringLiteral("Sequence"), sequence},
                                                       {QStringLiteral("Value"), value}});
    }
    // Builds an attribute row in memory with nothing but its Id, which is enough for
    // readValuesByAttribute() to find the values. It is not read back from the database.
    static OrveloItem attributeRow(const QUuid &id)
    {
        OrveloItem row(QStringLiteral("ClassifiAttribs"));
        row.setValue(QStringLiteral("Id"), QVariant(id));
        return row;
    }
    // Compares fields as text, so a sequence held as a number and one held as a string are equal
    // when they print the same.
    static QString text(const OrveloItem &row, const char *field)
    {
        return row.value(QString::fromLatin1(field)).toString();
    }

private Q_SLOTS:
    void initTestCase()
    {
        IV_REQUIRE_NO_PROBLEM(db.setUp(QStringLiteral("eattrvalues")));
        // createDbObject() is asked by table name, and the cast yields null if the object is of
        // another type; the check below then ends the set-up before the pointer is used.
        valuesTable.reset(qobject_cast<OV_DynamicDbObject *>(
            OV_DataObjectManager::instance()->createDbObject(QStringLiteral("AttributesValues"))));
        QVERIFY(valuesTable);
        valuesTable->setConnection(db.connection);
    }
    void cleanupTestCase()
    {
        // The table object works on db.connection, so it is released before tearDown() ends the
        // database.
        valuesTable.reset();
        db.tearDown();
    }
    void init() { db.clear(); }

    void readsValuesPerAttribute()
    {
        // Each id returned here is the parent of the next row: assortment, article,
        // classification, then the two attributes.
        const QUuid pool = db.addAssortment(db.clientId, QStringLiteral("POOL"));
        const QUuid article = db.addArticle(pool, QStringLiteral("4006381333931"));
        const QUuid classification = db.addClassification(article, QStringLiteral("eClass 10.1"), QStringLiteral("99-01-01-01"));
        const QUuid withValues = addAttribute(classification, QStringLiteral("ZZA001"));
        const QUuid withoutValues = addAttribute(classification, QStringLiteral("ZZA002"));
        addValue(withValues, QStringLiteral("de"), 1, QStringLiteral("rot"));
        addValue(withValues, QStringLiteral("en"), 1, QStringLiteral("red"));
        // An empty value is still a row of its own and must come back with the others, not be
        // dropped.
        addValue(withValues, QStringLiteral("de"), 2, QString());
        // Failed inserts are gathered in db.errors, so one check here covers the set-up and keeps
        // a bad fixture from looking like a reading error.
        QVERIFY2(db.errors.isEmpty(), qPrintable(db.errors.join(QLatin1Char('\n'))));

        OV_eClassMigration_Values values(valuesTable.get());
        const OV_Result<QHash<QUuid, QList<OrveloItem>>> byAttribute
            = values.readValuesByAttribute({attributeRow(withValues), attributeRow(withoutValues)});
        // The result is tested before it is dereferenced, and a failed read shows its own message.
        QVERIFY2(byAttribute, qPrintable(byAttribute.errorMessage()));
        // An attribute without values gets no key at all, rather than a key with an empty list.
        // Callers looking it up with value() receive an empty list either way.
        QCOMPARE(byAttribute->keys(), QList<QUuid>{withValues});
        QStringList texts = values.valueTexts(byAttribute->value(withValues));
        // Sorted because the test does not depend on the order in which rows are read; the empty
        // text comes first, then "red" and "rot".
        texts.sort();
        QCOMPARE(texts, (QStringList{QString(), QStringLiteral("red"), QStringLiteral("rot")}));
        // Asking for no attributes gives an empty table.
        QVERIFY(values.valuesByAttribute({}).isEmpty());
    }

    // Every source row, with its language, sequence and value, becomes a
    // new row of the target attribute.
    void copiesEveryRow()
    {
        OV_eClassMigration_Values values(valuesTable.get());
        // A random id with no attribute row behind it will do, as the copying is checked on rows
        // held in memory and the test inserts nothing.
        const QUuid source = QUuid::createUuid();
        // The rows differ in language, one has another sequence and one an empty value, so a copy
        // that mixed up or skipped rows would show.
        const QList<OrveloItem> sources{values.newValueRow(source, QStringLiteral("de"), QStringLiteral("1"), QStringLiteral("rot")),
                                        values.newValueRow(source, QStringLiteral("en"), QStringLiteral("1"), QStringLiteral("red")),
                                        values.newValueRow(source, QStringLiteral("fr"), QStringLiteral("2"), QString())};
        const QUuid target = QUuid::createUuid();
        const QList<OrveloItem> copies = values.copyValueRows(target, sources);
        QCOMPARE(copies.size(), sources.size());
        QSet<QUuid> ids;
        // Copies are compared with the sources by position, so their order has to be kept too.
        for (int i = 0; i < copies.size(); ++i) {
            const OrveloItem &copy = copies.at(i);
            QCOMPARE(OV_SqlDialect::variantToUuid(copy.value(QStringLiteral("InternalAttrId"))), target);
            for (const char *field : {"Language", "Sequence", "Value"})
                QCOMPARE(text(copy, field), text(sources.at(i), field));
            QCOMPARE(text(copy, "MigrationStatus"), QStringLiteral("0"));
            // The state has to say new, with an Id unlike that of the source, so that a copy
            // stands for a further row and not for a change to the source row.
            QCOMPARE(copy.state(), int(OrveloItem::StateNew));
            const QUuid id = OV_SqlDialect::variantToUuid(copy.value(QStringLiteral("Id")));
            QVERIFY(!id.isNull());
            QVERIFY(id != OV_SqlDialect::variantToUuid(sources.at(i).value(QStringLiteral("Id"))));
            ids.insert(id);
        }
        // The set drops duplicates: three copies must leave three ids, which rules out one id
        // being reused for several rows.
        QCOMPARE(ids.size(), copies.size());
    }

    void clearEmptiesTheRelationTables()
    {
        OV_eClassMigration_Values values(valuesTable.get());
        // Both tables are filled by hand, without a database read, so that clear() has something
        // to remove from each.
        values.admissibleValueIds.append(QVariant(QUuid::createUuid()));
        values.constrainedValues.insert(QUuid::createUuid(), {QVariant(QUuid::createUuid())});
        values.clear();
        QVERIFY(values.admissibleValueIds.isEmpty());
        QVERIFY(values.constrainedValues.isEmpty());
    }
};

IV_TEST_CLASS(TestValueCopy)
#include "tst_value_copy.moc"
