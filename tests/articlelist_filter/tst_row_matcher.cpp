// The free-text matcher: whole values, case-sensitive, the plain forms and
// the wildcard forms agree.

#include "TestMain.h"

#include "articlelist/OV_ArticleRowMatcher.h"

#include <QTest>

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
};

IV_TEST_CLASS(TestRowMatcher)
#include "tst_row_matcher.moc"
