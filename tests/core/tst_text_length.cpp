// The one length rule: characters are code points, not UTF-16 units.

#include "TestMain.h"

#include "core/OV_TextLength.h"

#include <QTest>

class TestTextLength : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void characterCount_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("characters");
        QTest::newRow("empty") << QString() << 0;
        QTest::newRow("latin") << QStringLiteral("Müller") << 6;
        // Four UTF-16 units but three characters: the emoji is a surrogate pair, so size() would
        // give 4.
        QTest::newRow("emoji outside the BMP") << QStringLiteral("ab😀") << 3;
        // Drawn as one flag, yet counted as two: the rule counts code points and not what a reader
        // sees as one sign. In UTF-16 units it would be 4.
        QTest::newRow("flag: two regional indicators") << QStringLiteral("🇩🇪") << 2;
        QTest::newRow("combining acute counts apart") << QStringLiteral("e\u0301") << 2;
        QTest::newRow("Sorbian") << QStringLiteral("Łužica") << 6;
        QTest::newRow("Devanagari with vowel sign") << QStringLiteral("हिंदी") << 5;
        QTest::newRow("lone high surrogate") << QString(QChar(0xd83d)) << 1;
        // Two surrogates in the wrong order do not form a pair, so each counts by itself.
        QTest::newRow("low before high") << (QString(QChar(0xde00)) + QChar(0xd83d)) << 2;
        QTest::newRow("control characters") << QStringLiteral("a\u0007\tb") << 4;
    }
    void characterCount()
    {
        QFETCH(QString, text);
        QFETCH(int, characters);
        QCOMPARE(OV_TextLength::characterCount(text), qsizetype(characters));
        // Cross-check against Qt's own conversion, which yields one entry per code point and also
        // one for an unpaired surrogate.
        QCOMPARE(OV_TextLength::characterCount(text), text.toUcs4().size());
    }

    void exceeds_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("maxLength");
        QTest::addColumn<bool>("exceeds");
        const QString letters34 = QString(34, QLatin1Char('x'));
        // 34 letters and one emoji are 35 characters but 36 UTF-16 units; a check on size() would
        // wrongly report this text as too long.
        QTest::newRow("35 characters ending in an emoji") << letters34 + QStringLiteral("😀") << 35 << false;
        QTest::newRow("36 characters") << letters34 + QStringLiteral("y😀") << 35 << true;
        // A maximum of 0 or less means no limit here, so even 500 characters do not exceed it.
        QTest::newRow("no maximum") << QString(500, QLatin1Char('x')) << 0 << false;
        QTest::newRow("negative maximum") << QStringLiteral("x") << -2 << false;
        QTest::newRow("exactly the maximum") << QStringLiteral("ab") << 2 << false;
        // Drawn as two letters, but four code points: 4 > 3.
        QTest::newRow("combining marks count") << QStringLiteral("e\u0301e\u0301") << 3 << true;
    }
    void exceeds()
    {
        QFETCH(QString, text);
        QFETCH(int, maxLength);
        QFETCH(bool, exceeds);
        QCOMPARE(OV_TextLength::exceeds(text, maxLength), exceeds);
    }

    void leftCharacters_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("maxLength");
        QTest::addColumn<QString>("left");
        const QString letters = QString(4, QLatin1Char('x'));
        QTest::newRow("shorter than the maximum") << QStringLiteral("ab") << 5 << QStringLiteral("ab");
        // Five characters are six units here. Cutting after five units would leave half of the
        // surrogate pair at the end.
        QTest::newRow("emoji kept whole at the end") << letters + QStringLiteral("😀y") << 5 << letters + QStringLiteral("😀");
        // The letter y is the fifth character, so the emoji goes completely and no half of it
        // remains.
        QTest::newRow("emoji cut off whole") << letters + QStringLiteral("y😀") << 5 << letters + QStringLiteral("y");
        QTest::newRow("emojis only") << QStringLiteral("😀😁😂") << 2 << QStringLiteral("😀😁");
        QTest::newRow("lone high surrogate counts one") << (QString(QChar(0xd83d)) + QStringLiteral("ab")) << 2
                                                        << (QString(QChar(0xd83d)) + QStringLiteral("a"));
        // Unlike in exceeds(), a maximum of 0 is taken literally here and leaves nothing.
        QTest::newRow("zero") << QStringLiteral("abc") << 0 << QString();
    }
    void leftCharacters()
    {
        QFETCH(QString, text);
        QFETCH(int, maxLength);
        QFETCH(QString, left);
        const QString result = OV_TextLength::leftCharacters(text, maxLength);
        QCOMPARE(result, left);
        // Holds whatever the row expects: the cut text never counts more characters than allowed.
        // qMax keeps the bound at 0 for a negative maximum, since a count cannot be lower.
        QVERIFY(OV_TextLength::characterCount(result) <= qMax(0, maxLength));
    }
};

IV_TEST_CLASS(TestTextLength)
#include "tst_text_length.moc"
