/*
 * Checks the dangerous goods record: nine value fields that convert by kind and keep their first
 * value, and one list of special provisions. The list is filled with appendSondervorschrift and
 * read through children(), while value() and setValue() refuse it. The pointers from children()
 * allow writing, so the last test makes sure such writes stay within one copy.
 */
#include "TestMain.h"

#include "xml/GefahrgutAngabeInfos.h"
#include "xml/Orvelo_SONDERVORSCHRIFTENFELD.h"

#include <QTest>

namespace {

Orvelo_SONDERVORSCHRIFTENFELD provision(const QString &code)
{
    Orvelo_SONDERVORSCHRIFTENFELD p;
    p.setValue(QStringLiteral("SONDERVORSCHRIFTEN"), code);
    return p;
}

// Names the list in each accessor. value() and setValue() treat it as unknown, while children()
// and fieldNames() know it.
const QString kProvisions = QStringLiteral("SONDERVORSCHRIFTENFELD");

} // namespace

class TestRecordsDangerousGoods : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void fields_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("id");
        QTest::addColumn<QVariant>("first");
        QTest::addColumn<QVariant>("second");
        QTest::addColumn<QVariant>("expected");
        QTest::newRow("ags digits") << "AGSAUTO" << 0 << QVariant("42") << QVariant("7") << QVariant(42);
        // A text without a number is stored as 0, and that 0 counts as the first value, so the
        // later "7" is ignored.
        QTest::newRow("ags no number") << "AGSAUTO" << 0 << QVariant("x") << QVariant("7") << QVariant(0);
        QTest::newRow("marking") << "GEFAHRGUTKENNZEICHNUNG" << 1 << QVariant("ADR") << QVariant("RID") << QVariant("ADR");
        // Text fields turn numbers into text: the int 1203 is read back as "1203".
        QTest::newRow("substance") << "STOFFNUMMER" << 2 << QVariant(1203) << QVariant("1") << QVariant("1203");
        // An empty text is a value too and keeps "B" out.
        QTest::newRow("technical name") << "TECHNISCHER_NAME" << 3 << QVariant("") << QVariant("B") << QVariant("");
        QTest::newRow("hazard number") << "GEFAHRNUMMER" << 4 << QVariant("2.1") << QVariant("3") << QVariant("2.1");
        QTest::newRow("packing group") << "VERPACKUNGSGRUPPE" << 5 << QVariant("II") << QVariant("I") << QVariant("II");
        QTest::newRow("classification code") << "GEFAHRGUTZIFFER" << 6 << QVariant("33") << QVariant("1") << QVariant("33");
        QTest::newRow("explosive decimal") << "EXPLOSIONSMENGE" << 7 << QVariant("1.25") << QVariant("9") << QVariant(1.25);
        // Only a point separates decimals. "1,25" does not convert and gives 0.0, neither 1.25 nor
        // 1.
        QTest::newRow("explosive comma") << "EXPLOSIONSMENGE" << 7 << QVariant("1,25") << QVariant("9") << QVariant(0.0);
        // The dash is built from its code point, so the test does not depend on the encoding of
        // the source file.
        QTest::newRow("tunnel en dash") << "TUNNELBESCHRAENKUNG" << 8 << QVariant(QString(QChar(0x2013)))
                                        << QVariant("B") << QVariant(QString(QChar(0x2013)));
    }
    // Each field converts by its kind and keeps the first value written.
    void fields()
    {
        QFETCH(QString, name);
        QFETCH(int, id);
        QFETCH(QVariant, first);
        QFETCH(QVariant, second);
        QFETCH(QVariant, expected);
        GefahrgutAngabeInfos infos;
        QVERIFY(!infos.value(id).isValid());
        QVERIFY(infos.setValue(name, first));
        // The second write goes by id after the first went by name, and it reports success
        // although the first value stays.
        QVERIFY(infos.setValue(id, second));
        const QVariant read = infos.value(name);
        // QVariant compares numbers across types, so an int 42 would equal a double 42.0. The type
        // therefore needs a check of its own.
        QCOMPARE(read.metaType(), expected.metaType());
        QCOMPARE(read, expected);
        QCOMPARE(GefahrgutAngabeInfos::idTable().value(id), name);
        QVERIFY(!GefahrgutAngabeInfos().value(id).isValid());
    }

    void providesListOnlyThroughChildren()
    {
        GefahrgutAngabeInfos infos;
        // Id 9 reads false like the ids 10 and -1 outside the range, so value() gives no hint that
        // a list exists there.
        QCOMPARE(infos.value(9), QVariant(false));
        QCOMPARE(infos.value(kProvisions), QVariant(false));
        QVERIFY(!infos.setValue(9, QStringLiteral("x")));
        QVERIFY(!infos.setValue(kProvisions, QStringLiteral("x")));
        QVERIFY(infos.children(kProvisions).isEmpty());
        for (int id : {10, -1}) {
            QVERIFY(!infos.setValue(id, 1));
            QCOMPARE(infos.value(id), QVariant(false));
        }
        QCOMPARE(infos.value(QStringLiteral("agsauto")), QVariant(false));
        // Ten names are the nine value fields, ids 0 to 8, plus the list.
        QCOMPARE(infos.fieldNames().size(), 10);
        QVERIFY(infos.fieldNames().contains(kProvisions));
    }

    void childrenInListOrder()
    {
        GefahrgutAngabeInfos infos;
        infos.appendSondervorschrift(provision(QStringLiteral("274")));
        infos.appendSondervorschrift(provision(QStringLiteral("640")));
        const QList<OrveloItem *> provisions = infos.children(kProvisions);
        QCOMPARE(provisions.size(), 2);
        QCOMPARE(provisions.at(0)->value(0), QVariant(QStringLiteral("274")));
        QCOMPARE(provisions.at(1)->value(0), QVariant(QStringLiteral("640")));
        // The name of a value field gives an empty list, and so does the list name in lower case.
        QVERIFY(infos.children(QStringLiteral("AGSAUTO")).isEmpty());
        QVERIFY(infos.children(QStringLiteral("sondervorschriftenfeld")).isEmpty());
    }

    // A write through a child pointer of one copy reaches no other copy.
    void copiesAreIndependent()
    {
        GefahrgutAngabeInfos first;
        QVERIFY(first.setValue(QStringLiteral("STOFFNUMMER"), QStringLiteral("1203")));
        // The provision is appended without a code, so a code showing up in first later could only
        // come from the copy.
        first.appendSondervorschrift(Orvelo_SONDERVORSCHRIFTENFELD());
        GefahrgutAngabeInfos copy(first);

        OrveloItem *copyChild = copy.children(kProvisions).value(0);
        QVERIFY(copyChild);
        QVERIFY(copyChild->setValue(0, QStringLiteral("363")));
        OrveloItem *firstChild = first.children(kProvisions).value(0);
        QVERIFY(firstChild);
        QVERIFY(!firstChild->value(0).isValid());
        // Writing on both sides gives each its own code, 664 in first and 363 in the copy,
        // although both fields keep the first value. Shared data would have refused the second
        // write.
        QVERIFY(firstChild->setValue(0, QStringLiteral("664")));
        QCOMPARE(copy.children(kProvisions).value(0)->value(0), QVariant(QStringLiteral("363")));
        QVERIFY(!Orvelo_SONDERVORSCHRIFTENFELD().value(0).isValid());

        GefahrgutAngabeInfos assigned;
        // Kept apart from the declaration so that the assignment operator runs and not the copy
        // constructor.
        assigned = copy;
        QVERIFY(assigned.setValue(QStringLiteral("TECHNISCHER_NAME"), QStringLiteral("Benzin")));
        QVERIFY(!copy.value(QStringLiteral("TECHNISCHER_NAME")).isValid());
        QCOMPARE(assigned.value(QStringLiteral("STOFFNUMMER")), QVariant(QStringLiteral("1203")));
    }
};

// The moc output follows because the Q_OBJECT class is declared in this source file.
IV_TEST_CLASS(TestRecordsDangerousGoods)
#include "tst_records_dangerousgoods.moc"
