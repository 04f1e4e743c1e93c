/*
 * Runs one set of checks over six record classes that hold plain texts, such as risk and safety
 * phrases. Each data row names a kind, one of its elements and the end id; makeTextRecord builds
 * the record, and the test goes through the OrveloItem interface. A second test uses two of the
 * classes directly to check copying, assignment and the table from id to element name.
 */
#include "TestMain.h"

#include "xml/Orvelo_GEFAEHRLICHKEITSANGABEN.h"
#include "xml/Orvelo_GefahrgutAngabePricat.h"
#include "xml/Orvelo_HandhabungsVorschriften.h"
#include "xml/Orvelo_SONDERVORSCHRIFTENFELD.h"
#include "xml/Orvelo_Ssaetze.h"
#include "xml/RSAETZE.h"

#include <QTest>

#include <memory>

namespace {

std::unique_ptr<OrveloItem> makeTextRecord(const QString &kind)
{
    if (kind == QLatin1String("HANDHABUNGSVORSCHRIFTEN"))
        return std::make_unique<Orvelo_HandhabungsVorschriften>();
    if (kind == QLatin1String("GEFAHRGUTANGABENPRICAT"))
        return std::make_unique<Orvelo_GefahrgutAngabePricat>();
    if (kind == QLatin1String("RSAETZE"))
        return std::make_unique<RSAETZE>();
    if (kind == QLatin1String("SSAETZE"))
        return std::make_unique<Orvelo_Ssaetze>();
    if (kind == QLatin1String("SONDERVORSCHRIFTENFELD"))
        return std::make_unique<Orvelo_SONDERVORSCHRIFTENFELD>();
    return std::make_unique<Orvelo_GEFAEHRLICHKEITSANGABEN>();
}

} // namespace

class TestRecordsTexts : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void texts_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("endId");
        QTest::newRow("handling") << "HANDHABUNGSVORSCHRIFTEN" << "HANDHABUNGSVORSCHRIFT" << 1;
        QTest::newRow("indication") << "GEFAHRGUTANGABENPRICAT" << "GEFAHRGUTANGABEPRICAT" << 1;
        QTest::newRow("risk phrase") << "RSAETZE" << "RSATZ" << 1;
        QTest::newRow("safety phrase") << "SSAETZE" << "SSATZ" << 1;
        QTest::newRow("special provision") << "SONDERVORSCHRIFTENFELD" << "SONDERVORSCHRIFTEN" << 1;
        // With ids counting from 0, the end id is also the number of fields: 2 here, for this name
        // and "Mode" in the same record. A field added to a class means raising endId in its rows.
        QTest::newRow("hazard") << "GEFAEHRLICHKEITSANGABEN" << "GEFAEHRLICHKEITSMERKMALE" << 2;
        QTest::newRow("hazard mode") << "GEFAEHRLICHKEITSANGABEN" << "Mode" << 2;
    }
    // Absent reads invalid, empty reads empty, the first text stays, the end
    // id and unknown names read as false and refuse writes.
    void texts()
    {
        QFETCH(QString, kind);
        QFETCH(QString, name);
        QFETCH(int, endId);
        const auto record = makeTextRecord(kind);
        QCOMPARE(record->fieldNames().size(), endId);
        QVERIFY(record->fieldNames().contains(name));
        QVERIFY(!record->value(name).isValid());

        // Built before the write below, so it would show a value that leaked from one record into
        // another of the same class.
        const auto other = makeTextRecord(kind);
        QVERIFY(record->setValue(name, QString("")));
        QCOMPARE(record->value(name), QVariant(QString("")));
        QVERIFY(!other->value(name).isValid());

        // A third record, because the first one already holds the empty text and the test of "AIP"
        // against "AVI" has to start from an unset field.
        const auto fresh = makeTextRecord(kind);
        QVERIFY(fresh->setValue(name, QStringLiteral("AIP")));
        QVERIFY(fresh->setValue(name, QStringLiteral("AVI")));
        QCOMPARE(fresh->value(name), QVariant(QStringLiteral("AIP")));

        QCOMPARE(fresh->value(endId), QVariant(false));
        QVERIFY(!fresh->setValue(endId, QStringLiteral("x")));
        // Names are matched with their case: even "mode" is not taken for "Mode".
        QCOMPARE(fresh->value(name.toLower()), QVariant(false));
        QVERIFY(!fresh->setValue(name.toLower(), QStringLiteral("x")));
    }

    void copiesAreIndependent()
    {
        RSAETZE a;
        QVERIFY(a.setValue(RSAETZE::RSatz, QStringLiteral("R10")));
        RSAETZE b(a);
        // Another class is written between the copy and the checks, so a text held in common by
        // both classes would turn up as "S2" in b.
        Orvelo_Ssaetze c;
        QVERIFY(c.setValue(Orvelo_Ssaetze::SSatz, QStringLiteral("S2")));
        QCOMPARE(b.value(RSAETZE::RSatz), QVariant(QStringLiteral("R10")));
        RSAETZE d;
        d = a;
        // A new record stays unset even though a, b and d hold a text by now.
        QVERIFY(!RSAETZE().value(RSAETZE::RSatz).isValid());
        QCOMPARE(d.value(RSAETZE::RSatz), QVariant(QStringLiteral("R10")));
        QCOMPARE(RSAETZE::idTable().value(RSAETZE::RSatz), QStringLiteral("RSATZ"));
        QCOMPARE(Orvelo_Ssaetze::idTable().value(Orvelo_Ssaetze::SSatz), QStringLiteral("SSATZ"));
    }
};

IV_TEST_CLASS(TestRecordsTexts)
#include "tst_records_texts.moc"
