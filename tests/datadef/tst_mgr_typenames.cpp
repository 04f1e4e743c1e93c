/*
 * Pins the mapping between type names, the stored type numbers and the QMetaType ids of the
 * running Qt. Forward and reverse lookups are each checked against fixed tables, then a round trip
 * covers the whole list of names. The stored numbers are independent of Qt's own ids, as for
 * fonts, so both directions of the conversion need checking. Unknown input gives 0, an empty name
 * or UnknownType, depending on the direction.
 */
#include "TestMain.h"

#include "core/datadef/OV_TypeNames.h"

#include <QMetaType>
#include <QSet>
#include <QTest>

// Holds no state: the slots call OV_TypeNames through static calls and can run in any order.
class TestMgrTypeNames : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void typeForName_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("type");
        QTest::newRow("Invalid") << "Invalid" << 0;
        QTest::newRow("Bool") << "Bool" << 1;
        QTest::newRow("Int") << "Int" << 2;
        QTest::newRow("LongLong") << "LongLong" << 4;
        QTest::newRow("Double") << "Double" << 6;
        QTest::newRow("String") << "String" << 10;
        QTest::newRow("ByteArray") << "ByteArray" << 12;
        QTest::newRow("Date") << "Date" << 14;
        QTest::newRow("DateTime") << "DateTime" << 16;
        QTest::newRow("RegExp") << "RegExp" << 27;
        QTest::newRow("Hash") << "Hash" << 28;
        QTest::newRow("Uuid") << "Uuid" << 30;
        QTest::newRow("ModelIndex") << "ModelIndex" << 42;
        QTest::newRow("RegularExpression") << "RegularExpression" << 44;
        QTest::newRow("PersistentModelIndex") << "PersistentModelIndex" << 50;
        // Marker names such as this one count as names too and resolve to a number.
        QTest::newRow("LastCoreType") << "LastCoreType" << 55;
        QTest::newRow("Font") << "Font" << 64;
        QTest::newRow("Icon") << "Icon" << 69;
        QTest::newRow("Image") << "Image" << 70;
        QTest::newRow("Quaternion") << "Quaternion" << 85;
        QTest::newRow("PolygonF") << "PolygonF" << 86;
        // Shares 86 with PolygonF, so two names lead to one number. The reverse lookup has to
        // settle on one of them, which is PolygonF.
        QTest::newRow("LastGuiType") << "LastGuiType" << 86;
        QTest::newRow("SizePolicy") << "SizePolicy" << 121;
        QTest::newRow("UserType") << "UserType" << 1024;
        // The match is exact: case counts, blanks are not trimmed, and Qt's class names are not
        // accepted. Each miss gives 0, the same number as "Invalid", so the result alone cannot
        // tell a miss from that name.
        QTest::newRow("lower case") << "bool" << 0;
        QTest::newRow("Qt 6 class name") << "QString" << 0;
        QTest::newRow("empty") << "" << 0;
        QTest::newRow("padded") << " Int" << 0;
    }
    void typeForName()
    {
        QFETCH(QString, name);
        QFETCH(int, type);
        QCOMPARE(OV_TypeNames::typeForName(name), type);
    }

    void nameForType_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("name");
        QTest::newRow("0") << 0 << "Invalid";
        QTest::newRow("2") << 2 << "Int";
        QTest::newRow("30") << 30 << "Uuid";
        QTest::newRow("44") << 44 << "RegularExpression";
        QTest::newRow("69") << 69 << "Icon";
        QTest::newRow("86 has one name") << 86 << "PolygonF";
        QTest::newRow("121") << 121 << "SizePolicy";
        QTest::newRow("1024") << 1024 << "UserType";
        // A number without a name gives an empty string, whether it lies in a gap, is negative or
        // is a Qt id passed by mistake.
        QTest::newRow("gap 31") << 31 << "";
        // In Qt 6 the id of QFont is not the stored number 64, so it must go through
        // typeForMetaType before a name can be looked up.
        QTest::newRow("Qt 6 QFont id") << int(QMetaType::QFont) << "";
        QTest::newRow("negative") << -1 << "";
    }
    void nameForType()
    {
        QFETCH(int, type);
        QFETCH(QString, name);
        QCOMPARE(OV_TypeNames::nameForType(type), name);
    }

    // Every name maps to a number whose name maps back to the same number.
    void namesRoundTrip()
    {
        const QList<QString> names = OV_TypeNames::names();
        // Adding or removing a name means changing both counts. The second one shows that no name
        // is listed twice.
        QCOMPARE(names.size(), 61);
        QCOMPARE(QSet<QString>(names.begin(), names.end()).size(), 61);
        QCOMPARE(names.first(), QStringLiteral("Invalid"));
        QCOMPARE(names.last(), QStringLiteral("UserType"));
        for (const QString &name : names) {
            const int type = OV_TypeNames::typeForName(name);
            // Without this check a missing name for 0 would go unnoticed, because the empty string
            // also maps to 0 below.
            QVERIFY2(!OV_TypeNames::nameForType(type).isEmpty(), qPrintable(name));
            // Numbers are compared, not names: "LastGuiType" gives 86, 86 gives "PolygonF", and
            // that gives 86 again.
            QCOMPARE(OV_TypeNames::typeForName(OV_TypeNames::nameForType(type)), type);
        }
    }

    void metaTypes_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("metaType");
        QTest::newRow("Int") << 2 << int(QMetaType::Int);
        QTest::newRow("String") << 10 << int(QMetaType::QString);
        QTest::newRow("Uuid") << 30 << int(QMetaType::QUuid);
        QTest::newRow("RegularExpression") << 44 << int(QMetaType::QRegularExpression);
        QTest::newRow("Font") << 64 << int(QMetaType::QFont);
        QTest::newRow("Icon") << 69 << int(QMetaType::QIcon);
        QTest::newRow("Color") << 67 << int(QMetaType::QColor);
        QTest::newRow("PolygonF") << 86 << int(QMetaType::QPolygonF);
        QTest::newRow("SizePolicy") << 121 << int(QMetaType::QSizePolicy);
        QTest::newRow("UserType") << 1024 << int(QMetaType::User);
        // A number can convert in both directions without having a name in the table.
        QTest::newRow("Float unnamed core") << 38 << int(QMetaType::Float);
    }
    void metaTypes()
    {
        QFETCH(int, type);
        QFETCH(int, metaType);
        QCOMPARE(OV_TypeNames::metaTypeForType(type), metaType);
        // Each row must convert back to the number it started from, so only pairs that match one
        // to one belong in the table above.
        QCOMPARE(OV_TypeNames::typeForMetaType(metaType), type);
    }

    void metaTypesWithoutCounterpart_data()
    {
        QTest::addColumn<int>("type");
        QTest::newRow("RegExp") << 27;
        // These are checked in one direction only: UnknownType stands for several numbers, so
        // there is no way back from it.
        QTest::newRow("Matrix") << 79;
        QTest::newRow("unknown") << 500;
        QTest::newRow("Invalid") << 0;
    }
    void metaTypesWithoutCounterpart()
    {
        QFETCH(int, type);
        QCOMPARE(OV_TypeNames::metaTypeForType(type), int(QMetaType::UnknownType));
    }

    void runtimeTypesAreUserType()
    {
        // Registering a type at run time gives it an id from QMetaType::User upwards. The exact
        // value depends on what was registered before, so only the lower bound is checked.
        const int id = qRegisterMetaType<QList<QMetaType>>();
        QVERIFY(id >= int(QMetaType::User));
        // The conversion loses the concrete type: this id becomes 1024, and 1024 converts back to
        // QMetaType::User, not to the id.
        QCOMPARE(OV_TypeNames::typeForMetaType(id), 1024);
        // QColorSpace is built into Qt but has no stored number, so it gives 0 and is not treated
        // as a user type.
        QCOMPARE(OV_TypeNames::typeForMetaType(int(QMetaType::QColorSpace)), 0);
    }
};

IV_TEST_CLASS(TestMgrTypeNames)
#include "tst_mgr_typenames.moc"
