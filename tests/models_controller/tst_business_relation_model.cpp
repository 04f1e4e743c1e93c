/*
 * Feeds JSON replies through businessRelationsFromJson and checks the result twice: on the plain
 * list of relations and through the eight-column table model that shows such a list. Qt Test runs
 * the private slots in declaration order, and a slot ending in _data fills the rows for the slot
 * of the same name. The numbers given to delivery option names are shared by the whole process, so
 * the slot that expects 0 and 1 must stay ahead of every slot that parses options.
 */
#include "TestMain.h"

#include "models/ORV_BusinessRelationModel.h"

#include <QAbstractItemModelTester>
#include <QJsonArray>
#include <QJsonDocument>
#include <QObject>
#include <QTest>

namespace {

// A literal that does not parse gives an empty array here, so a typo in a test's JSON shows up as
// missing relations and not as a parse error.
QJsonArray parseArray(const char *json)
{
    return QJsonDocument::fromJson(QByteArray(json)).array();
}

// The cast relies on the enum running without gaps from 0 to TextCount - 1. The texts come out in
// enum order, which the expected lists must follow.
QStringList supplierTexts(const ORV_BusinessRelation &relation)
{
    QStringList texts;
    for (int i = 0; i < ORV_RelationSupplier::TextCount; ++i)
        texts << relation.supplier().text(ORV_RelationSupplier::Text(i));
    return texts;
}

} // namespace

class BusinessRelationModelTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // First in the class: each class runs in a process of its own.
    void firstOptionNameGetsZero()
    {
        QList<ORV_BusinessRelation> relations;
        businessRelationsFromJson(parseArray(R"([{"deliveryOptions":{"b":true,"a":["x"]}}])"), relations);
        // Keys in the object's (sorted) order: "a" is seen first.
        QCOMPARE(ORV_DeliveryOptions::runningNumberOf(QStringLiteral("a")), 0);
        // Flags and lists draw from one counter: "b" is a flag and "a" a list, yet they get 1 and
        // 0 and not 0 each.
        QCOMPARE(ORV_DeliveryOptions::runningNumberOf(QStringLiteral("b")), 1);
        // Asking again for a known name returns its number and does not hand out a new one.
        QCOMPARE(ORV_DeliveryOptions::runningNumberOf(QStringLiteral("a")), 0);
    }

    void readsSupplierTexts_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QList<QStringList>>("expected");
        // A relation without a supplier still answers all eight texts, each one empty.
        const QStringList empty(8, QString());
        QTest::newRow("empty array") << QByteArray("[]") << QList<QStringList>{};
        QTest::newRow("no supplier") << QByteArray("[{}]") << QList<QStringList>{empty};
        // Elements that are no objects are not skipped: 42 and "x" give two blank relations, so
        // list positions keep matching array positions.
        QTest::newRow("element no object") << QByteArray("[42, \"x\"]") << QList<QStringList>{empty, empty};
        QTest::newRow("all eight, in order")
            << QByteArray(R"([{"supplier":{"gln":"4012345000009","supplierId":"S-1","customerNumber":"K7",
                 "label":"Lbl","name":"Müller & Söhne","name2":"日本支社","name3":"🚚 Logistik","hasInventory":"true"}}])")
            << QList<QStringList>{{"4012345000009", "S-1", "K7", "Lbl", "Müller & Söhne", "日本支社",
                                   "🚚 Logistik", "true"}};
        // Only JSON strings are taken, with no conversion: 4711, true and null all end as empty
        // text. "gln" comes last in the object but first in the result, since the place follows
        // the enum and not the JSON.
        QTest::newRow("number and bool give empty text")
            << QByteArray(R"([{"supplier":{"customerNumber":4711,"hasInventory":true,"name":null,"gln":"A"}}])")
            << QList<QStringList>{{"A", "", "", "", "", "", "", ""}};
        QTest::newRow("three in array order")
            << QByteArray(R"([{"supplier":{"gln":"1"}},{"supplier":{"gln":"2"}},{"supplier":{"gln":"3"}}])")
            << QList<QStringList>{{"1", "", "", "", "", "", "", ""},
                                  {"2", "", "", "", "", "", "", ""},
                                  {"3", "", "", "", "", "", "", ""}};
    }
    void readsSupplierTexts()
    {
        QFETCH(QByteArray, json);
        QFETCH(QList<QStringList>, expected);
        QList<ORV_BusinessRelation> relations;
        businessRelationsFromJson(QJsonDocument::fromJson(json).array(), relations);
        // The sizes must agree before the loop, which walks relations and would otherwise run past
        // the end of expected.
        QCOMPARE(relations.size(), expected.size());
        for (int i = 0; i < relations.size(); ++i)
            QCOMPARE(supplierTexts(relations.at(i)), expected.at(i));
    }

    void appendsWithoutClearing()
    {
        // Two default relations are already in the list, so the parsed one has to land at index 2.
        QList<ORV_BusinessRelation> relations(2);
        businessRelationsFromJson(parseArray(R"([{"supplier":{"gln":"x"}}])"), relations);
        QCOMPARE(relations.size(), 3);
        QCOMPARE(relations.at(2).supplier().text(ORV_RelationSupplier::Gln), QStringLiteral("x"));
    }

    void deliveryOptionsPerRelation()
    {
        QList<ORV_BusinessRelation> relations;
        businessRelationsFromJson(parseArray(R"([
            {"deliveryOptions":{"zzExpress":true,"zzDays":["Mo","Di",3],"zzEmpty":[],"zzText":"no"}},
            {"deliveryOptions":{"zzExpress":false,"zzPallet":true}}])"),
                                  relations);
        QCOMPARE(relations.size(), 2);
        // The numbers are looked up and not written down, because they depend on what the process
        // has parsed before: "a" and "b" may already hold 0 and 1.
        const int express = ORV_DeliveryOptions::runningNumberOf(QStringLiteral("zzExpress"));
        const int days = ORV_DeliveryOptions::runningNumberOf(QStringLiteral("zzDays"));
        const int pallet = ORV_DeliveryOptions::runningNumberOf(QStringLiteral("zzPallet"));
        QCOMPARE(ORV_DeliveryOptions::optionName(express), QStringLiteral("zzExpress"));

        const ORV_DeliveryOptions first = relations.at(0).deliveryOptions();
        // Whole hashes are compared, so the empty array and the text "no" are shown to leave no
        // flag behind.
        QCOMPARE(first.flagOptions(), (QHash<int, bool>{{express, true}}));
        // The 3 is no string but keeps its place as an empty text, so the list still has three
        // elements. "zzEmpty" gets no entry at all.
        QCOMPARE(first.listOptions(), (QHash<int, QStringList>{{days, {"Mo", "Di", ""}}}));
        const ORV_DeliveryOptions second = relations.at(1).deliveryOptions();
        // A false flag is stored and not dropped, which keeps "switched off" apart from "not
        // mentioned".
        QCOMPARE(second.flagOptions(), (QHash<int, bool>{{express, false}, {pallet, true}}));
        QVERIFY(second.listOptions().isEmpty());

        // A name keeps its id in later replies; a new name gets the next id.
        businessRelationsFromJson(parseArray(R"([{"deliveryOptions":{"zzExpress":true,"zzNew":true}}])"),
                                  relations);
        QCOMPARE(ORV_DeliveryOptions::runningNumberOf(QStringLiteral("zzExpress")), express);
        const int fresh = ORV_DeliveryOptions::runningNumberOf(QStringLiteral("zzNew"));
        // Only "greater than the three known numbers" is checked, which leaves open whether
        // "zzEmpty" and "zzText" took numbers as well.
        QVERIFY(fresh > qMax(express, qMax(days, pallet)));
    }

    void modelShape()
    {
        ORV_BusinessRelationModel model;
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        QCOMPARE(model.rowCount(), 0);
        QCOMPARE(model.columnCount(), 8);
        // On an empty model index(0, 0) is invalid, and data() must answer that with an invalid
        // QVariant.
        QVERIFY(!model.data(model.index(0, 0)).isValid());

        businessRelationsFromJson(parseArray(R"([{"supplier":{"gln":"G1","name":"N1","hasInventory":"yes"}},
                                                 {"supplier":{"gln":"G2","name3":"N3"}}])"),
                                  model.relations);
        // Positions outside the rows are pulled to the nearest end. With G1 and G2 present, 5
        // appends two blank rows and -3 puts one in front, giving blank, G1, G2, blank, blank;
        // that is why G1 is read at row 1 below.
        QVERIFY(model.insertRows(5, 2));
        QCOMPARE(model.rowCount(), 4);
        QVERIFY(model.insertRows(-3, 1));
        QCOMPARE(model.rowCount(), 5);
        QCOMPARE(model.data(model.index(1, 0)).toString(), QStringLiteral("G1"));
        QCOMPARE(model.data(model.index(1, 4)).toString(), QStringLiteral("N1"));
        // Qt::UserRole is 256, so +107 is role 363, the last of the eight text roles. Such a role
        // picks the text by itself and ignores the column: column 0 answers hasInventory here, and
        // column 7 answers name3 on the next line.
        QCOMPARE(model.data(model.index(1, 0), Qt::UserRole + 107).toString(), QStringLiteral("yes"));
        QCOMPARE(model.data(model.index(2, 7), Qt::UserRole + 106).toString(), QStringLiteral("N3"));
        QCOMPARE(model.data(model.index(0, 0)).toString(), QString());
        // Only the display role and roles 356 to 363 are expected to carry data; 364 is the first
        // one past the range.
        QVERIFY(!model.data(model.index(1, 0), Qt::EditRole).isValid());
        QVERIFY(!model.data(model.index(1, 0), Qt::ToolTipRole).isValid());
        QVERIFY(!model.data(model.index(1, 0), Qt::UserRole + 108).isValid());
        QVERIFY(!model.parent(model.index(1, 1)).isValid());
        QCOMPARE(model.rowCount(model.index(1, 1)), 0);
    }

    void headers_data()
    {
        QTest::addColumn<int>("section");
        QTest::addColumn<int>("orientation");
        QTest::addColumn<QVariant>("expected");
        const QStringList names{"GLN", "SupplierId", "CustomerNumber", "Label", "Name", "Name2", "Name3",
                                "HasInventory"};
        for (int i = 0; i < names.size(); ++i)
            QTest::addRow("column %d", i) << i << int(Qt::Horizontal) << QVariant(names.at(i));
        // QAbstractItemModel numbers its headers from 1, so section 8, one past the last name,
        // gives 9 and vertical section 0 gives 1.
        QTest::newRow("section 8: base class") << 8 << int(Qt::Horizontal) << QVariant(9);
        QTest::newRow("vertical: base class") << 0 << int(Qt::Vertical) << QVariant(1);
    }
    void headers()
    {
        QFETCH(int, section);
        QFETCH(int, orientation);
        QFETCH(QVariant, expected);
        ORV_BusinessRelationModel model;
        model.insertRows(0, 10);
        // Both sides are compared as text because the expected values mix strings and integers.
        QCOMPARE(model.headerData(section, Qt::Orientation(orientation)).toString(), expected.toString());
    }

    void roleNamesAreTheEight()
    {
        ORV_BusinessRelationModel model;
        const QHash<int, QByteArray> names = model.roleNames();
        QCOMPARE(names.size(), 8);
        // The role is Qt::UserRole (256) plus 100 plus the position of the text: 356 for the
        // first, 358 for the third, 363 for the eighth.
        QCOMPARE(names.value(356), QByteArray("sl_gln"));
        QCOMPARE(names.value(358), QByteArray("sl_customerNumber"));
        QCOMPARE(names.value(363), QByteArray("sl_hasInventory"));
        // The eight names replace Qt's default role names and are not added to them.
        QVERIFY(!names.contains(Qt::DisplayRole));
    }
};

IV_TEST_CLASS(BusinessRelationModelTest)
#include "tst_business_relation_model.moc"
