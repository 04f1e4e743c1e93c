// The free-text matcher: whole values, case-sensitive, the plain forms and
// the wildcard forms agree.

#include "FilterTree.h"
#include "TestMain.h"

#include "articlelist/OV_ArticleRowMatcher.h"

#include "core/items/OV_ArticleListItem.h"
#include "core/items/OrveloItem.h"

#include <QDate>
#include <QtNumeric>
#include <QTest>
#include <QUuid>

// Drives the matcher with tables of patterns, stored values and expected answers. Each _data
// function fills the table for the test function of the same name, which then runs once per table
// row with a new matcher. matches hands the matcher plain text, while the other tests store values
// in a row item and ask by field id. otherTypes and fieldOrder also put the same question to the
// joined text of the fields, so both ways of asking must agree. uuidAfterUuid keeps one matcher
// for several rows, so that an answer carried over from an earlier row would show.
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
        // The attempt at index 0 fails on its third character (a instead of b), and the match
        // starts at index 1. A search that skips past the characters of a failed attempt would
        // miss it.
        QTest::newRow("contains, first character before the match") << "*aab*" << "aaab" << true;
        // The 4 is the last character of the text, so a search that jumps from one first character
        // to the next has to stop before it compares beyond the end.
        QTest::newRow("contains, first character only at the end") << "*40*" << "1234" << false;
        QTest::newRow("contains, at the very end") << "*006*" << "4000006" << true;
        QTest::newRow("contains, the whole text") << "*4006*" << "4006" << true;
        QTest::newRow("contains, longer than the text") << "*40061*" << "4006" << false;
        QTest::newRow("contains, one character") << "*6*" << "4006" << true;
        QTest::newRow("contains, emoji") << "*🔩*" << "Mutter 🔩" << true;
        // The two emoji share their first UTF-16 unit (D83D) and differ only in the second (DD27
        // against DD29), so a match on the first unit alone must not count.
        QTest::newRow("contains, half of an emoji") << "*🔧*" << "Mutter 🔩" << false;
        QTest::newRow("prefix") << "Sch*" << "Schraube" << true;
        QTest::newRow("prefix, not at start") << "chr*" << "Schraube" << false;
        // File-path style wildcards stop a star at a slash. Article texts are not paths, so the
        // star has to run across it.
        QTest::newRow("suffix across slash") << "*/20" << "M8/20" << true;
        QTest::newRow("star alone, empty text") << "*" << "" << true;
        QTest::newRow("two stars") << "**" << "anything" << true;
        QTest::newRow("star inside, across slash") << "M*20" << "M8/20" << true;
        QTest::newRow("star inside, no match") << "M*21" << "M8/20" << false;
        QTest::newRow("question mark, slash") << "M8?20" << "M8/20" << true;
        // The emoji takes two UTF-16 units in a QString but is one character for the question
        // mark. The next row is the counterpart: two letters are too many.
        QTest::newRow("question mark, emoji") << "Mutter ?" << "Mutter 🔩" << true;
        QTest::newRow("question mark, two chars") << "Mutter ?" << "Mutter ab" << false;
        QTest::newRow("set") << "[AB]C" << "BC" << true;
        QTest::newRow("negated set") << "[!AB]C" << "BC" << false;
        // The dot stands for itself. Read as a regular expression, a.c would find the abc inside
        // xabcx.
        QTest::newRow("regex characters are plain") << "*a.c*" << "xabcx" << false;
        // The question mark takes the x, the dot must still be a literal dot, and the star takes
        // the empty rest.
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
        // QUuid::toString gives lower-case digits inside braces, which is why the rows below can
        // match on the opening brace and why capitals fail.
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
        // An invalid value is not stored at all (see the check in otherTypes), so this row asks
        // for a field the item lacks. It counts as an empty text, which a lone star accepts.
        QTest::newRow("missing value, star") << QVariant() << "*" << true;
        QTest::newRow("missing value, text") << QVariant() << "*x*" << false;
        QTest::newRow("date") << QVariant(QDate(2026, 12, 17)) << "2026-12*" << true;
        QTest::newRow("infinite number, letters") << QVariant(-qInf()) << "*inf*" << false;
        QTest::newRow("infinite number, sign") << QVariant(-qInf()) << "*-*" << true;
        // The text of this number is 1e+300, so a pattern with a letter in it cannot be ruled out
        // for numbers in general.
        QTest::newRow("large number, exponent") << QVariant(1e300) << "*e+*" << true;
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
        // The texts read once answer the same.
        QCOMPARE(matcher.matchesJoined(OV_ArticleRowMatcher::joinedFields(row, {7}), row, {7}), expected);
    }

    // The fields may come in any order, repeat, or be missing from the
    // row's stored values (the base article id is answered by the row).
    void fieldOrder_data()
    {
        QTest::addColumn<QList<int>>("fieldIds");
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<bool>("expected");
        const int ean = int(OV_ArticleListItem::FieldEan);
        const int text1 = int(FilterTree::Text1);
        const int state = int(OV_ArticleListItem::FieldArticleState);
        const int base = int(OV_ArticleListItem::FieldBaseArticleId);
        // An id that fieldOrder stores no value under, so asking for it exercises the path for an
        // absent field.
        const int absent = 10999;
        QTest::newRow("ascending, last field") << QList<int>{state, ean, text1} << "*Mutter*" << true;
        QTest::newRow("descending, first field") << QList<int>{text1, ean, state} << "*Mutter*" << true;
        // Without stars the pattern must equal a whole value. The state, stored as the number 40,
        // does so; the EAN only begins with 40.
        QTest::newRow("descending, last field") << QList<int>{text1, ean, state} << "40" << true;
        QTest::newRow("back and forth") << QList<int>{text1, state, ean} << "4006*" << true;
        QTest::newRow("repeated field") << QList<int>{ean, ean, text1} << "*Mutter*" << true;
        QTest::newRow("field not searched") << QList<int>{ean, state} << "*Mutter*" << false;
        QTest::newRow("absent field, text") << QList<int>{absent, text1} << "*x*" << false;
        QTest::newRow("absent field, star") << QList<int>{absent} << "*" << true;
        QTest::newRow("base article id, not stored") << QList<int>{text1, base} << "*7777*" << true;
        QTest::newRow("base article id, after the others") << QList<int>{ean, text1, base} << "*7777*" << true;
        // With no field there is no value that could match, so even the star fails. An absent
        // field is different: it is searched, as an empty text.
        QTest::newRow("nothing searched") << QList<int>{} << "*" << false;
        // The EAN ends in 931 and the text begins with Mutter. Joined without a boundary, the two
        // would contain 931Mutter, which neither value has on its own.
        QTest::newRow("across two values") << QList<int>{ean, text1} << "*931Mutter*" << false;
        // The same boundary for the question mark: it must not match whatever stands between two
        // joined values.
        QTest::newRow("across two values, wildcard") << QList<int>{ean, text1} << "*931?Mutter*" << false;
        QTest::newRow("end of one value") << QList<int>{ean, text1} << "*3931*" << true;
    }
    void fieldOrder()
    {
        QFETCH(QList<int>, fieldIds);
        QFETCH(QString, pattern);
        QFETCH(bool, expected);
        OV_ArticleListItem row;
        row.setValue(int(OV_ArticleListItem::FieldEan), QStringLiteral("4006381333931"));
        row.setValue(int(OV_ArticleListItem::FieldArticleState), 40);
        row.setValue(int(FilterTree::Text1), QStringLiteral("Mutter 🔩 M8"));
        row.setValue(int(OV_ArticleListItem::FieldBaseArticleId),
                     QUuid(QStringLiteral("{77777777-1111-4222-8333-444455556666}")));
        OV_ArticleRowMatcher matcher;
        matcher.setPattern(pattern);
        QCOMPARE(matcher.matchesAnyField(row, fieldIds), expected);
        // A third way to the answer: asking field by field and combining with "or" has to agree
        // with the matcher's own loop over the fields. For an empty list the result stays false.
        bool any = false;
        for (const int fieldId : fieldIds)
            any = any || matcher.matchesField(row, fieldId);
        QCOMPARE(any, expected);
        QCOMPARE(matcher.matchesJoined(OV_ArticleRowMatcher::joinedFields(row, fieldIds), row, fieldIds), expected);
    }

    // One matcher over rows one after another: a UUID's result belongs to
    // that UUID and that pattern.
    void uuidAfterUuid_data()
    {
        QTest::addColumn<QString>("firstPattern");
        QTest::addColumn<QUuid>("firstId");
        QTest::addColumn<QString>("secondPattern");
        QTest::addColumn<QUuid>("secondId");
        QTest::addColumn<bool>("expected");
        const QUuid a(QStringLiteral("{aaaaaaaa-0000-4000-8000-000000000001}"));
        const QUuid b(QStringLiteral("{bbbbbbbb-0000-4000-8000-000000000002}"));
        QTest::newRow("same id again") << "*aaaa*" << a << "*aaaa*" << a << true;
        QTest::newRow("other id after a hit") << "*aaaa*" << a << "*aaaa*" << b << false;
        QTest::newRow("other id after a miss") << "*bbbb*" << a << "*bbbb*" << b << true;
        QTest::newRow("new pattern, same id") << "*aaaa*" << a << "*bbbb*" << a << false;
        QTest::newRow("new pattern, same id, now a hit") << "*bbbb*" << a << "*0001}" << a << true;
        const QUuid c(QStringLiteral("{aaaaaaaa-0000-4000-8000-000000000003}"));
        // The ids a and c are alike up to the final digit, 1 against 3. A remembered answer that
        // is looked up by only a part of the id would wrongly be a hit here.
        QTest::newRow("id differing in its last digit") << "*0001}" << a << "*0001}" << c << false;
    }
    void uuidAfterUuid()
    {
        QFETCH(QString, firstPattern);
        QFETCH(QUuid, firstId);
        QFETCH(QString, secondPattern);
        QFETCH(QUuid, secondId);
        QFETCH(bool, expected);
        OrveloItem first;
        first.setValue(7, firstId);
        OrveloItem second;
        second.setValue(7, secondId);
        OV_ArticleRowMatcher matcher;
        matcher.setPattern(firstPattern);
        // The expected answer is worked out from the id's text by the same matcher, so the table
        // needs no column for the first row.
        QCOMPARE(matcher.matchesAnyField(first, {7}), matcher.matches(firstId.toString()));
        // An unchanged pattern is not set again. The second row then meets the matcher exactly as
        // the first row left it, with any remembered answer still in place.
        if (secondPattern != firstPattern)
            matcher.setPattern(secondPattern);
        QCOMPARE(matcher.matchesAnyField(second, {7}), expected);
        // Going back to the first row, now under the second pattern, catches an answer that
        // belongs to the second id.
        QCOMPARE(matcher.matchesAnyField(first, {7}), matcher.matches(firstId.toString()));
    }
};

IV_TEST_CLASS(TestRowMatcher)
#include "tst_row_matcher.moc"
