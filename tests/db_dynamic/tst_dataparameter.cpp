// Data parameters and variables: their values by field id and by name, how
// copies share them, the variable model, and the parameters' round trip
// through the configuration table of the run's back end.

#include "DynamicFixture.h"
#include "TestMain.h"

#include "db/OV_ConfigManager.h"
#include "core/datadef/OV_DataObjectManager.h"
#include "core/datadef/OV_DataParameter.h"
#include "core/datadef/OV_Variable.h"
#include "models/OV_VariableModel.h"
#include "db/tables/OV_ConfigGroup_Db_Object.h"
#include "db/tables/OV_ConfigItem_Db_Object.h"

#include <QDate>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

// These tests run in memory and need no back end: each test builds its own items, so the order in
// which they run does not matter.
class TestDataParameters : public QObject
{
    Q_OBJECT

    // The five members as one text, to see what a write changed.
    static QString members(const OV_DataParameter &p)
    {
        // The mask and the expression go in through one arg() call, which fills both places in a
        // single pass, so a percent sign followed by a digit in the mask is not taken for a
        // further place marker. A parameter nothing was written to gives "|0|-1||": no key, type
        // 0, length -1, no mask, no expression.
        return QStringLiteral("%1|%2|%3|%4|%5")
            .arg(p.dataDefId())
            .arg(p.variantType())
            .arg(p.maxLength())
            .arg(p.inputMask(), p.regExp());
    }

private Q_SLOTS:
    void valuesByFieldId_data()
    {
        QTest::addColumn<int>("fieldId");
        QTest::addColumn<QVariant>("written");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<QVariant>("read");
        QTest::addColumn<QString>("membersAfter");
        QTest::newRow("key text") << 373 << QVariant("article__EAN") << true << QVariant("article__EAN")
                                  << "article__EAN|0|-1||";
        QTest::newRow("type") << 374 << QVariant(6) << true << QVariant(6) << "|6|-1||";
        // The text "14" is accepted and comes back as the int 14, so the write converts to the
        // member's type instead of keeping the variant it was given.
        QTest::newRow("length from text") << 375 << QVariant("14") << true << QVariant(14) << "|0|14||";
        QTest::newRow("input mask") << 376 << QVariant("999") << true << QVariant("999") << "|0|-1|999|";
        QTest::newRow("expression") << 377 << QVariant("^\\d+$") << true << QVariant("^\\d+$")
                                    << "|0|-1||^\\d+$";
        // A field id outside 373 to 377 is refused: setValue returns false, the read gives an
        // invalid variant, and the members keep their defaults.
        QTest::newRow("no such field") << 378 << QVariant("x") << false << QVariant() << "|0|-1||";
    }
    void valuesByFieldId()
    {
        QFETCH(int, fieldId);
        QFETCH(QVariant, written);
        QFETCH(bool, accepted);
        QFETCH(QVariant, read);
        QFETCH(QString, membersAfter);
        OV_DataParameter parameter;
        // Writing and reading go through the base class reference, the way generic code handles an
        // item whose concrete class it does not know.
        OrveloItem &item = parameter;
        QCOMPARE(item.setValue(fieldId, written), accepted);
        QCOMPARE(members(parameter), membersAfter);
        const QVariant value = item.value(fieldId);
        // The types are compared first because QVariant's equality lets unlike numeric types
        // match, so an int 14 would equal a 64-bit 14 and a changed return type would pass unseen.
        QCOMPARE(value.metaType(), read.metaType());
        QCOMPARE(value, read);
    }

    // The type reads back as the number it was set to.
    void typeRoundTrip()
    {
        OV_DataParameter parameter;
        parameter.setVariantType(10);
        OV_DataParameter other;
        // What value() returns for the type field has to be something setValue() takes, since here
        // the variant goes from one parameter to the other without a conversion in between.
        QVERIFY(other.setValue(374, parameter.value(374)));
        QCOMPARE(other.variantType(), 10);
    }

    void valuesByName()
    {
        OV_DataParameter parameter;
        QVERIFY(parameter.setValue(QStringLiteral("MaxLength"), 12));
        QVERIFY(parameter.setValue(QStringLiteral("InputMask"), QStringLiteral("AAA")));
        QCOMPARE(parameter.maxLength(), 12);
        QCOMPARE(parameter.value(QStringLiteral("InputMask")).toString(), QStringLiteral("AAA"));
        // The whole hash is compared, so a renamed, missing or additional field name fails the
        // test, as does a shifted id.
        const QHash<QString, int> expected{{"DataDefId", 373}, {"VariantType", 374}, {"MaxLength", 375},
                                           {"InputMask", 376}, {"RegExp", 377}};
        QCOMPARE(parameter.fieldIdsByName(), expected);
        // setDataDef by text names the field; it binds no definition.
        parameter.setDataDef(QStringLiteral("article__EAN"));
        QCOMPARE(parameter.dataDefId(), QStringLiteral("article__EAN"));
        // dataDefId() now returns the text, while the definition behind dataDef() still has an
        // empty id. The two are separate, and a key that is set does not mean a definition is
        // there.
        QVERIFY(parameter.dataDef().dataDefId().isEmpty());
    }

    // Every copy sees a change made through any other, setters and
    // setValue alike.
    void copiesShareWithoutCopyOnWrite()
    {
        OV_DataParameter first;
        OV_DataParameter copy(first);
        // The write goes by field id through the copy and is read by the getter of the original,
        // so both ways in must reach the same shared data.
        QVERIFY(copy.setValue(375, 40));
        QCOMPARE(first.maxLength(), 40);
        OV_DataParameter assigned;
        assigned = copy;
        // This write comes after the assignment, so it reaches the assigned parameter through
        // shared data and not because a value was copied. The chain runs over the copy: assigned
        // shares with copy, and copy with first.
        first.setDataDef(QStringLiteral("k"));
        QCOMPARE(assigned.dataDefId(), QStringLiteral("k"));
        QVERIFY(assigned.sharesDataWith(first));
    }

    void variableValues_data()
    {
        QTest::addColumn<int>("fieldId");
        QTest::addColumn<QVariant>("written");
        QTest::addColumn<QVariant>("name");
        QTest::addColumn<QVariant>("value");
        QTest::newRow("name from a number") << 357 << QVariant(12) << QVariant("12") << QVariant();
        QTest::newRow("value kept as it is") << 358 << QVariant(QDate(2024, 2, 29)) << QVariant(QString())
                                             << QVariant(QDate(2024, 2, 29));
        // Unlike a data parameter, a variable answers true for a field id it does not have, yet
        // stores nothing: the name stays an empty text and the value stays invalid. The return
        // value therefore does not tell whether the field exists.
        QTest::newRow("other field") << 359 << QVariant("x") << QVariant(QString()) << QVariant();
    }
    void variableValues()
    {
        QFETCH(int, fieldId);
        QFETCH(QVariant, written);
        QFETCH(QVariant, name);
        QFETCH(QVariant, value);
        OV_Variable variable;
        OrveloItem &item = variable;
        QVERIFY(item.setValue(fieldId, written));
        // The name is a QString variant even when nothing was written to it, whereas an unset
        // value is an invalid variant.
        QCOMPARE(item.value(357).metaType(), QMetaType::fromType<QString>());
        QCOMPARE(item.value(357), name);
        QCOMPARE(item.value(358), value);
        QVERIFY(!item.value(359).isValid());
    }

    // Variables behave as values, in contrast to data parameters: a write to the copy leaves the
    // first one's name and its unset value alone.
    void variableCopiesAreIndependent()
    {
        OV_Variable first;
        first.setValue(357, QStringLiteral("a"));
        OV_Variable copy = first;
        copy.setValue(357, QStringLiteral("b"));
        copy.setValue(358, 5);
        QCOMPARE(first.name(), QStringLiteral("a"));
        QVERIFY(!first.variableValue().isValid());
        QCOMPARE(copy.name(), QStringLiteral("b"));
    }

    void variableModel()
    {
        OV_VariableModel model;
        QCOMPARE(model.columns, (QList<int>{357, 358}));
        OV_Variable variable;
        variable.setValue(357, QStringLiteral("limit"));
        variable.setValue(358, 10);
        model.resetRows({variable});
        QCOMPARE(model.rowCount(), 1);
        QCOMPARE(model.columnCount(), 2);
        QCOMPARE(model.data(model.index(0, 0)).toString(), QStringLiteral("limit"));
        QCOMPARE(model.data(model.index(0, 1)).toInt(), 10);
        QVERIFY(model.setData(model.index(0, 1), 20));
        QCOMPARE(model.data(model.index(0, 1)).toInt(), 20);
        // The model edits a row of its own. The variable handed to resetRows keeps 10 after the
        // cell has become 20, so a caller that wants the edited value has to take it from the
        // model.
        QCOMPARE(variable.variableValue().toInt(), 10);
    }
};

// The parameters stored in and read from the configuration table.
class TestDataParametersStored : public QObject
{
    Q_OBJECT
    BackendFixture fixture;
    Orvelo_DB_Connection connection;
    // Empty when setUp went through, otherwise the reason it stopped. It is filled once in
    // initTestCase and handed to the readiness check before each test.
    QString problem;

    static OV_DataObjectManager *manager() { return OV_DataObjectManager::instance(); }
    static OV_ConfigManager *config() { return OV_ConfigManager::instance(); }
    static OV_DataParameter parameter(const QString &key, int type, int length, const QString &mask)
    {
        OV_DataParameter p;
        p.setDataDefId(key);
        p.setVariantType(type);
        p.setMaxLength(length);
        p.setInputMask(mask);
        // The expression is built from the key, so "k" gives "^[k]*$" and parameters with
        // different keys differ in this member too.
        p.setRegExp(QStringLiteral("^[%1]*$").arg(key));
        return p;
    }
    static QStringList stored()
    {
        QStringList texts;
        for (const OV_DataParameter &p : manager()->dataParameters())
            texts << QJsonDocument(OV_DataParameter::toJson(p)).toJson(QJsonDocument::Compact);
        // Sorting makes the comparison independent of the order in which the manager hands out its
        // parameters.
        texts.sort();
        return texts;
    }

    // Returns an empty text on success or the first error. The steps build on each other: the
    // tables need an open connection, and the configuration is loaded once both tables exist.
    QString setUp()
    {
        if (!fixture.setUp(QStringLiteral("dynparam")))
            return fixture.problem();
        connection = fixture.open();
        if (!connection.isOpen())
            return connection.lastError();
        // The casts give both entries one pointer type, which the braced list needs for its
        // element type to be deduced.
        for (Orvelo_DB_BaseObject *table : {static_cast<Orvelo_DB_BaseObject *>(OV_ConfigGroup_Db_Object::instance()),
                                            static_cast<Orvelo_DB_BaseObject *>(OV_ConfigItem_Db_Object::instance())}) {
            table->setConnection(connection);
            const QString error = DynamicFixture::createTable(*table, connection.database(), connection.driverName());
            if (!error.isEmpty())
                return error;
        }
        return config()->loadOnConnect(QStringLiteral("dyn-test")) ? QString() : config()->lastError();
    }

private Q_SLOTS:
    void initTestCase() { problem = setUp(); }
    void init()
    {
        IV_REQUIRE_READY(problem);
        // The manager is a single shared instance, so parameters left by one test would otherwise
        // show up in the next one's counts.
        manager()->reset();
    }
    void cleanupTestCase()
    {
        // The connection is closed before the fixture that opened it is torn down.
        connection.close();
        fixture.tearDown();
    }

    void savedParametersLoadBack()
    {
        // The values include a length of -1, a length of 0 and an empty mask, which must come back
        // as they were and not be mixed up with one another.
        manager()->setDataParameters({parameter("article__EAN", 10, 14, "9999999999999"),
                                      parameter("article__Price", 6, -1, QString()),
                                      parameter("article__Count", 2, 0, "000")});
        const QStringList before = stored();
        QVERIFY2(config()->saveDataTypes(), qPrintable(config()->lastError()));
        manager()->reset();
        // With the manager shown to be empty, whatever is found after loadDataTypes can have come
        // only from the stored configuration.
        QVERIFY(manager()->dataParameters().isEmpty());
        QVERIFY2(config()->loadDataTypes(), qPrintable(config()->lastError()));
        QCOMPARE(stored(), before);
        QCOMPARE(manager()->dataParameters().value("article__Price").variantType(), 6);
    }

    // Of two parameters with one key the later is kept; keys held before
    // and absent from the document stay.
    void laterParameterOfAKeyWins()
    {
        const QJsonArray list{OV_DataParameter::toJson(parameter("k", 10, 5, "first")),
                              OV_DataParameter::toJson(parameter("k", 10, 6, "second"))};
        const QByteArray document = QJsonDocument(QJsonObject{{"DataTypes", list}}).toJson();
        // The document is written under the entry loadDataTypes reads, past saveDataTypes, because
        // the manager looks parameters up by key and so could not supply the same key twice.
        QVERIFY(config()->writeConfigValue(QStringLiteral("datatypes"), QStringLiteral("dataconfig"), document));
        manager()->setDataParameters({parameter("held", 2, 1, QString())});
        QVERIFY2(config()->loadDataTypes(), qPrintable(config()->lastError()));
        // The two are "k", once, and "held", which exists in memory but not in the document.
        // Loading merges into what the manager holds and does not replace it.
        QCOMPARE(manager()->dataParameters().size(), 2);
        QCOMPARE(manager()->dataParameters().value("k").inputMask(), QStringLiteral("second"));
        QCOMPARE(manager()->dataParameters().value("held").maxLength(), 1);
    }
};

// The classes carry Q_OBJECT inside a .cpp file, so the moc output is included at the end, after
// their declarations.
IV_TEST_CLASS(TestDataParameters)
IV_TEST_CLASS(TestDataParametersStored)
#include "tst_dataparameter.moc"
