// The free-text matcher: whole values, case-sensitive, the plain forms and
// the wildcard forms agree.

#include "TestMain.h"

#include "articlelist/OV_ArticleRowMatcher.h"

#include "core/items/OrveloItem.h"

#include <QDate>
#include <QTest>
#include <QUuid>

class TestRowMatcher : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void matches_data()
    {
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("expected");
        QTest::newRow("exact") << "abc" << "abc" << true;
        QTest::newRow("exact, longer text") << "abc" << "abcd" << false;
        QTest::newRow("exact, case") << "abc" << "ABC" << false;
        QTest::newRow("contains") << "*M8*" << "Schraube M8/20" << true;
        QTest::newRow("contains, case") << "*m8*" << "Schraube M8/20" << false;
        QTest::newRow("contains, empty text") << "*x*" << "" << false;
        QTest::newRow("prefix") << "Sch*" << "Schraube" << true;
        QTest::newRow("prefix, not at start") << "chr*" << "Schraube" << false;
        QTest::newRow("suffix across slash") << "*/20" << "M8/20" << true;
        QTest::newRow("star alone, empty text") << "*" << "" << true;
        QTest::newRow("two stars") << "**" << "anything" << true;
        QTest::newRow("star inside, across slash") << "M*20" << "M8/20" << true;
        QTest::newRow("star inside, no match") << "M*21" << "M8/20" << false;
        QTest::newRow("question mark, slash") << "M8?20" << "M8/20" << true;
        QTest::newRow("question mark, emoji") << "Mutter ?" << "Mutter 🔩" << true;
        QTest::newRow("question mark, two chars") << "Mutter ?" << "Mutter ab" << false;
        QTest::newRow("set") << "[AB]C" << "BC" << true;
        QTest::newRow("negated set") << "[!AB]C" << "BC" << false;
        QTest::newRow("regex characters are plain") << "*a.c*" << "xabcx" << false;
        QTest::newRow("regex characters, wildcard form") << "?a.c*" << "xa.cx" << true;
        QTest::newRow("umlaut") << "*ä*" << "Mutter ä" << true;
        QTest::newRow("control character") << "*\t*" << "a\tb" << true;
    }
    void matches()
    {
        QFETCH(QString, pattern);
        QFETCH(QString, text);
        QFETCH(bool, expected);
        OV_ArticleRowMatcher matcher;
        matcher.setPattern(pattern);
        QCOMPARE(matcher.matches(text), expected);
    }

    // Values of other types match by their text.
    void otherTypes_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<bool>("expected");
        const QUuid id(QStringLiteral("{12345678-aaaa-4bbb-8ccc-0123456789ab}"));
        QTest::newRow("number") << QVariant(1234) << "*23*" << true;
        QTest::newRow("number, letters") << QVariant(1234) << "*a*" << false;
        QTest::newRow("negative number") << QVariant(-5) << "-5" << true;
        QTest::newRow("double") << QVariant(2.5) << "*.5" << true;
        QTest::newRow("bool true") << QVariant(true) << "*ru*" << true;
        QTest::newRow("bool false") << QVariant(false) << "*ru*" << false;
        QTest::newRow("bool false, own text") << QVariant(false) << "fal*" << true;
        QTest::newRow("uuid part") << QVariant(id) << "*aaaa-4bbb*" << true;
        QTest::newRow("uuid with brace") << QVariant(id) << "{1234*" << true;
        QTest::newRow("uuid, capitals") << QVariant(id) << "*AAAA*" << false;
        QTest::newRow("uuid, wildcard form") << QVariant(id) << "*aa?a*" << true;
        QTest::newRow("missing value, star") << QVariant() << "*" << true;
        QTest::newRow("missing value, text") << QVariant() << "*x*" << false;
        QTest::newRow("date") << QVariant(QDate(2026, 12, 17)) << "2026-12*" << true;
    }
    void otherTypes()
    {
        QFETCH(QVariant, value);
        QFETCH(QString, pattern);
        QFETCH(bool, expected);
        OrveloItem row;
        if (value.isValid())
            row.setValue(7, value);
        OV_ArticleRowMatcher matcher;
        matcher.setPattern(pattern);
        QCOMPARE(matcher.matchesAnyField(row, {7}), expected);
    }
};

IV_TEST_CLASS(TestRowMatcher)
#include "tst_row_matcher.moc"
