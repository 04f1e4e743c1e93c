/*
 * Checks that code-list entries keep their texts when written to JSON and read back, and that
 * their display text follows the code and description. Qt Test calls the data function first and
 * then runs the test once per row. The row's entry is written as a one-element list, read into a
 * second list and compared there. The last step switches from JSON to copies of one entry, which
 * share their data.
 */
#include "TestMain.h"

#include "import/OV_CodeListEntry.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

// Code-list entries with real-world texts through their JSON form.
class TestCodeListEntryTexts : public QObject
{
    Q_OBJECT

private slots:
    void entries_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("iso2");
        QTest::addColumn<QString>("description");
        QTest::addColumn<int>("sequence");
        QTest::addColumn<QString>("display");

        QTest::newRow("german") << "STK" << "DE" << "St\u00fcck" << 0 << "STK - St\u00fcck";
        QTest::newRow("sorbian") << "HSB" << "" << "Hornjoserb\u0161\u0107ina" << 1 << "HSB - Hornjoserb\u0161\u0107ina";
        QTest::newRow("frisian") << "FY" << "NL" << "Frysk \u00e2" << 2 << "FY - Frysk \u00e2";
        QTest::newRow("emoji code") << "\U0001F98A" << "" << "Fuchs" << 3 << "\U0001F98A - Fuchs";
        // The display text is code, " - " and description joined with no trimming or escaping, so
        // "A - B" and " - " give "A - B -  - ".
        QTest::newRow("separator inside texts") << "A - B" << "" << " - " << 4 << "A - B -  - ";
        QTest::newRow("control characters") << "C\u0001" << "" << "tab\there" << 5 << "C\u0001 - tab\there";
        // With both texts empty the joining " - " still appears, and the sequence of -1 has to
        // survive the JSON form as well.
        QTest::newRow("empty") << "" << "" << "" << -1 << " - ";
    }
    void entries()
    {
        QFETCH(QString, code);
        QFETCH(QString, iso2);
        QFETCH(QString, description);
        QFETCH(int, sequence);
        QFETCH(QString, display);

        OV_CodeListEntry entry(code, description, sequence);
        entry.setIso2(iso2);
        QCOMPARE(entry.displayText(), display);

        // Goes through real JSON bytes, so escaping of control characters and encoding of
        // non-Latin texts take part in the comparison.
        const QByteArray text = QJsonDocument(OV_CodeListEntry::listToJson({entry})).toJson();
        QList<OV_CodeListEntry> back;
        OV_CodeListEntry::listFromJson(QJsonDocument::fromJson(text).array(), back);
        QCOMPARE(back.size(), 1);
        QCOMPARE(back.at(0).code(), code);
        QCOMPARE(back.at(0).iso2(), iso2);
        QCOMPARE(back.at(0).description(), description);
        QCOMPARE(back.at(0).sequence(), sequence);
        QCOMPARE(back.at(0).displayText(), display);
        // An entry read from JSON has data of its own; otherwise the change made to the original
        // below would reach it too.
        QVERIFY(!back.at(0).sharesDataWith(entry));

        // A change through one copy shows in the display text of all.
        const OV_CodeListEntry copy = entry;
        entry.setDescription(description + QStringLiteral("!"));
        QCOMPARE(copy.displayText(), display + QStringLiteral("!"));
    }
};

IV_TEST_CLASS(TestCodeListEntryTexts)
#include "tst_codelistentry.moc"
