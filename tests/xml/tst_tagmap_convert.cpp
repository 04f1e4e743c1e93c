/*
 * Checks the conversions of Orveloxml_TagMap with tables of cases: toFieldValue turns an element's
 * text into a typed value, toElementText turns a value into text, and the date format lookups are
 * tested by context and field. plainDef supplies a small definition whose fields cover the types,
 * length limits and lookup lists. On success toFieldValue leaves the value in its result argument,
 * on failure the message, so one expected column serves both. A flag kept per thread tells a text
 * that was too long from other failures.
 */
#include "TestMain.h"
#include "TagMapFixture.h"

#include "xml/Orveloxml_TagMap.h"

#include <QDate>
#include <QDateTime>
#include <QTest>
#include <QThread>
#include <QTime>
#include <QUuid>

#include <cstring>

using TagMapFixture::Column;

namespace {

// The values serve as field ids in plainDef and run from 1 to 19, so the 99 in the row for an
// unknown field matches none of them.
enum Id { B = 1, I, U, L, UL, D, S40, S0, SN, DT, MAP, MB, MI, MS, SPRACHE, MD, MT, MDT, SHORT };

// Each entry gives name, id, type, maximum length and lookup list. The type numbers agree with the
// ids of QMetaType, such as 1 for bool, 6 for double and 14 for QDate. A length of 0 or -1 sets no
// limit. No date format belongs to the definitions built here, which is why their date fields
// refuse every text but an empty one.
OV_DataDef plainDef(const QString &dataDefId)
{
    const QString list = QStringLiteral("tagmap_codes");
    // The fields below refer to their list by name only, so the entries have to be added under
    // that same name.
    OV_MappingList codes = OV_MappingList::forName(list);
    // The keys 0 and 1 let the list serve a bool field as N and J. The keys 7 and 8 keep EN and GB
    // apart, so a test can see whether GB was taken as EN.
    codes.addEntry(0, QStringLiteral("N"));
    codes.addEntry(1, QStringLiteral("J"));
    codes.addEntry(7, QStringLiteral("EN"));
    codes.addEntry(8, QStringLiteral("GB"));
    return TagMapFixture::makeDef(dataDefId, {
        {"B", B, 1, -1, {}}, {"I", I, 2, -1, {}}, {"U", U, 3, -1, {}}, {"L", L, 4, -1, {}},
        {"UL", UL, 5, -1, {}}, {"D", D, 6, -1, {}}, {"S40", S40, 10, 40, {}}, {"S0", S0, 10, 0, {}},
        {"SN", SN, 10, -1, {}}, {"DT", DT, 14, -1, {}}, {"MAP", MAP, 8, -1, {}},
        {"MB", MB, 1, -1, list}, {"MI", MI, 2, -1, list}, {"MS", MS, 10, 3, list},
        {"SPRACHE", SPRACHE, 30, -1, list}, {"MD", MD, 6, -1, list}, {"MT", MT, 15, -1, list},
        {"MDT", MDT, 14, -1, list}, {"SHORT", SHORT, 10, 2, {}}});
}

} // namespace

class TestTagMapConvert : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // The tests on article dates look up real field ids, so the definitions must be there first.
    // If loading fails, Qt Test does not run the test functions.
    void initTestCase()
    {
        QVERIFY(TagMapFixture::loadBuiltinDefinitions());
    }

    // ---- reading element texts ----

    void toFieldValue_data()
    {
        QTest::addColumn<QString>("dataDefId");
        QTest::addColumn<int>("fieldId");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QVariant>("expected"); // the value, or the message on failure

        const QString g = QStringLiteral("gizmo");
        // An empty text succeeds with an invalid QVariant before type, list or date format matter.
        // The two rows below show this for a date field without a format and for a field whose
        // list has no empty entry.
        QTest::newRow("empty bool") << g << int(B) << "" << true << QVariant();
        QTest::newRow("empty date") << g << int(DT) << "" << true << QVariant();
        QTest::newRow("empty with list") << g << int(MI) << "" << true << QVariant();
        // A field the definition does not know is no error: its text is kept as a string.
        QTest::newRow("unknown field keeps text") << g << 99 << "abc" << true << QVariant(QStringLiteral("abc"));
        QTest::newRow("bool j") << g << int(B) << "j" << true << QVariant(true);
        QTest::newRow("bool true") << g << int(B) << "true" << true << QVariant(true);
        QTest::newRow("bool 1") << g << int(B) << "1" << true << QVariant(true);
        // Case does not matter for the bool words, as j and FALSE show, but only a fixed set is
        // taken and yes is not in it.
        QTest::newRow("bool n") << g << int(B) << "n" << true << QVariant(false);
        QTest::newRow("bool FALSE") << g << int(B) << "FALSE" << true << QVariant(false);
        QTest::newRow("bool 0") << g << int(B) << "0" << true << QVariant(false);
        QTest::newRow("bool yes") << g << int(B) << "yes" << false << QVariant("Can not convert \"yes\" to bool");
        QTest::newRow("int") << g << int(I) << "-42" << true << QVariant(-42);
        QTest::newRow("int bad") << g << int(I) << "4x" << false << QVariant("Can not convert \"4x\" to integer");
        // The number is well formed but above 2147483647, the largest int. The same text is fine
        // for the unsigned field below, which reaches 4294967295.
        QTest::newRow("int too big") << g << int(I) << "3000000000" << false
                                     << QVariant("Can not convert \"3000000000\" to integer");
        QTest::newRow("uint") << g << int(U) << "3000000000" << true << QVariant(3000000000u);
        QTest::newRow("uint negative") << g << int(U) << "-1" << false
                                       << QVariant("Can not convert \"-1\" to unsigned integer");
        QTest::newRow("longlong") << g << int(L) << "-9000000000" << true << QVariant(qlonglong(-9000000000LL));
        QTest::newRow("longlong bad") << g << int(L) << "1.5" << false
                                      << QVariant("Can not convert \"1.5\" to longlong");
        // This lies above the largest signed 64-bit number, about 9.2e18, so it shows that the
        // text is not read as signed on the way.
        QTest::newRow("ulonglong") << g << int(UL) << "18000000000000000000" << true
                                   << QVariant(qulonglong(18000000000000000000ULL));
        QTest::newRow("ulonglong bad") << g << int(UL) << "x" << false << QVariant("Can not convert \"x\" to ulonglong");
        QTest::newRow("double point") << g << int(D) << "12.5" << true << QVariant(12.5);
        // Only the point counts as decimal separator, whatever is usual in the language of the
        // document.
        QTest::newRow("double comma") << g << int(D) << "12,5" << false << QVariant("Can not convert \"12,5\" to double");
        QTest::newRow("string at limit") << g << int(S40) << QString(40, 'a') << true << QVariant(QString(40, 'a'));
        // The limit is inclusive: 40 characters pass and 41 fail. The message is compared exactly,
        // including the two blanks before the quoted text.
        QTest::newRow("string over limit")
            << g << int(S40) << QString(41, 'a') << false
            << QVariant(QStringLiteral("Maximum of \"40\" characters exceeded! String  \"%1\" is too long").arg(QString(41, 'a')));
        QTest::newRow("string length 0 unlimited") << g << int(S0) << QString(300, 'b') << true << QVariant(QString(300, 'b'));
        QTest::newRow("string length -1 unlimited") << g << int(SN) << QString(300, 'c') << true << QVariant(QString(300, 'c'));
        // The text would be a valid date in the article definition; here it is refused because no
        // format is known for this field.
        QTest::newRow("date without format") << g << int(DT) << "31122024" << false
                                             << QVariant("Can not convert \"31122024\" to type \"Date\"! Field: \"DT\", dataDefId: \"gizmo\"");
        QTest::newRow("map") << g << int(MAP) << "x" << false
                             << QVariant("Can not convert \"x\" to type \"Map\"! Field: \"MAP\", dataDefId: \"gizmo\"");
        // Lookup lists.
        QTest::newRow("list bool J") << g << int(MB) << "J" << true << QVariant(true);
        // The list gives key 0 for N, and the key is then converted to the field's type, which
        // makes it false.
        QTest::newRow("list bool N") << g << int(MB) << "N" << true << QVariant(false);
        QTest::newRow("list bool unknown") << g << int(MB) << "X" << false
                                           << QVariant("Value \"X\" not found in mapping list \"tagmap_codes\"");
        QTest::newRow("list int") << g << int(MI) << "EN" << true << QVariant(7);
        QTest::newRow("list int GB stays GB") << g << int(MI) << "GB" << true << QVariant(8);
        QTest::newRow("list int unknown") << g << int(MI) << "FR" << false
                                          << QVariant("Value \"FR\" not found in mapping list \"tagmap_codes\"");
        // In this definition GB is replaced by EN before the lookup, so the key is 7 and not the 8
        // that GB has in the list. Only upper case is replaced: gb stays as it is and, as the list
        // is searched with regard to case, is not found.
        QTest::newRow("keyword GB is EN") << "KeyWord" << int(MI) << "GB" << true << QVariant(7);
        QTest::newRow("keyword gb stays gb") << "KeyWord" << int(MI) << "gb" << false
                                             << QVariant("Value \"gb\" not found in mapping list \"tagmap_codes\"");
        // The text is also longer than the field's limit of 3, but the message names the list, so
        // the lookup comes before any check of the length.
        QTest::newRow("list string not in texts") << g << int(MS) << "ABCDEF" << false
                                                  << QVariant("Value \"ABCDEF\" not found in mapping list \"tagmap_codes\"");
        // A field named SPRACHE takes GB as EN in any definition, and here lower case works too,
        // unlike the KeyWord rows above.
        QTest::newRow("list SPRACHE gb is EN") << g << int(SPRACHE) << "gb" << true << QVariant(7);
        QTest::newRow("list SPRACHE GB is EN") << g << int(SPRACHE) << "GB" << true << QVariant(7);
        QTest::newRow("list other type unknown") << g << int(SPRACHE) << "XX" << false
                                                 << QVariant("Value \"XX\" not found in mapping list \"tagmap_codes\"");
        // For double, time and date fields the list plays no part: the number is read directly,
        // the time field keeps its text, and the date field fails for want of a format.
        QTest::newRow("list double ignores list") << g << int(MD) << "2.25" << true << QVariant(2.25);
        QTest::newRow("list time keeps text") << g << int(MT) << "zz" << true << QVariant(QStringLiteral("zz"));
        QTest::newRow("list date without format") << g << int(MDT) << "01012020" << false
                                                  << QVariant("Can not convert \"01012020\" to type \"Date\"! Field: \"MDT\", dataDefId: \"gizmo\"");
    }
    void toFieldValue()
    {
        QFETCH(QString, dataDefId);
        QFETCH(int, fieldId);
        QFETCH(QString, text);
        QFETCH(bool, ok);
        QFETCH(QVariant, expected);
        const OV_DataDef def = plainDef(dataDefId);
        // The result starts with a value so that the rows for empty texts prove it is replaced by
        // an invalid QVariant and not just left alone.
        QVariant result(QStringLiteral("caller's value"));
        QCOMPARE(Orveloxml_TagMap::toFieldValue(text, fieldId, result, def), ok);
        // The types are compared first because QVariant treats equal numbers of different types as
        // equal: an int 7 would pass for a longlong 7.
        QCOMPARE(result.metaType(), expected.metaType());
        QCOMPARE(result, expected);
    }

    // A double field reads every text to the double QString::toDouble makes
    // of it (bit for bit), or fails where it fails.
    void doublesAsQtReadsThem_data()
    {
        // The texts include a number one above 2 to the power of 53, which a double can only
        // round, a value beyond the largest double, negative zeros, and forms with a sign, blanks
        // or an exponent, where a hand-written reader easily departs from Qt.
        QTest::addColumn<QString>("text");
        for (const char *text : {"0.1", "3.50", "-12.25", "-0", "-0.0", "007.25", "0.30000000000000004",
                                 "9007199254740993", "123456789012345678901234567890.5", "12.", ".5", "1e3",
                                 "+1.5", " 2.5", "2.5 ", "-", "1.5.2", "1-2", "0x10", "1.7976931348623159e308"})
            QTest::newRow(text) << QString::fromLatin1(text);
    }
    void doublesAsQtReadsThem()
    {
        QFETCH(QString, text);
        bool qtOk = false;
        const double qt = text.toDouble(&qtOk);
        QVariant result;
        QCOMPARE(Orveloxml_TagMap::toFieldValue(text, int(D), result, plainDef(QStringLiteral("gizmo"))), qtOk);
        // On failure the result holds a message and Qt's value means nothing, so there is no
        // number to compare.
        if (!qtOk)
            return;
        QCOMPARE(result.metaType(), QMetaType::fromType<double>());
        const double read = result.toDouble();
        // Comparing the bytes tells -0 from 0 and notices a last digit rounded differently.
        // QCOMPARE on doubles would let both pass.
        QCOMPARE(std::memcmp(&read, &qt, sizeof read), 0);
    }

    void lengthExceededIsSetOnlyForTooLongTexts()
    {
        const OV_DataDef def = plainDef(QStringLiteral("gizmo"));
        QVariant result;
        // The flag is cleared first, since an earlier conversion in this thread may have left it
        // set.
        Orveloxml_TagMap::setLengthExceeded(false);
        QVERIFY(!Orveloxml_TagMap::toFieldValue(QStringLiteral("12,5"), D, result, def));
        QVERIFY(!Orveloxml_TagMap::lengthExceeded());
        // The field allows 2 characters and the text has 3. The failed number above left the flag
        // alone, so it is this text that sets it.
        QVERIFY(!Orveloxml_TagMap::toFieldValue(QStringLiteral("abc"), SHORT, result, def));
        QVERIFY(Orveloxml_TagMap::lengthExceeded());

        // Another thread has its own flag.
        bool seenElsewhere = true;
        // The variable starts as true, so the check below can only succeed if the thread really
        // ran and found its own flag unset.
        QThread *other = QThread::create([&seenElsewhere] { seenElsewhere = Orveloxml_TagMap::lengthExceeded(); });
        other->start();
        // Waiting makes the result available to this thread and lets the thread object be deleted,
        // which must not happen while it runs.
        other->wait();
        delete other;
        QVERIFY(!seenElsewhere);
        // Clears the flag again so that it does not carry over into tests that run later in this
        // thread.
        Orveloxml_TagMap::setLengthExceeded(false);
    }

    // Article dates carry "ddMMyyyy"; the format is found by definition and field id.
    void articleDates_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QVariant>("expected");
        QTest::newRow("date") << "VERKAUFSDATUM" << 14 << "31122024" << true << QVariant(QDate(2024, 12, 31));
        // With a format known, a text that does not match it gets its own message, different from
        // the one for a date field without a format.
        QTest::newRow("iso date refused")
            << "VERKAUFSDATUM" << 14 << "2024-12-31" << false
            << QVariant("Date \"2024-12-31\" is invalid! Field: \"VERKAUFSDATUM\", dataDefId: \"article\"");
        // The text has the right shape of eight digits, so this shows that the day itself is
        // checked as well.
        QTest::newRow("day 32 refused") << "VERKAUFSDATUM" << 14 << "32012024" << false
                                        << QVariant("Date \"32012024\" is invalid! Field: \"VERKAUFSDATUM\", dataDefId: \"article\"");
        // The same format serves date-time fields; the time becomes midnight.
        QTest::newRow("date time") << "VERFUEGBARKEITBEGINN" << 16 << "01022023" << true
                                   << QVariant(QDateTime(QDate(2023, 2, 1), QTime(0, 0)));
        // The text read above as a date is a date-time here.
        QTest::newRow("date text as date time") << "VERFUEGBARKEITBEGINN" << 16 << "31122024" << true
                                                << QVariant(QDateTime(QDate(2024, 12, 31), QTime(0, 0)));
    }
    void articleDates()
    {
        QFETCH(QString, field);
        QFETCH(int, type);
        QFETCH(QString, text);
        QFETCH(bool, ok);
        QFETCH(QVariant, expected);
        const int id = TagMapFixture::articleFieldId(field);
        QVERIFY(id >= 0);
        QCOMPARE(Orveloxml_TagMap::dateFormat(QStringLiteral("article"), id), QStringLiteral("ddMMyyyy"));
        // The definition is built with one field only, but under the real definition and field
        // ids, since the format is looked up by these two and not stored with the field.
        const OV_DataDef def = TagMapFixture::makeDef(QStringLiteral("article"), {{field, id, type, -1, {}}});
        // A second conversion of the same text gives the same answer.
        for (int pass = 0; pass < 2; ++pass) {
            // Each pass starts with an empty result, so the second cannot succeed on what the
            // first left behind.
            QVariant result;
            QCOMPARE(Orveloxml_TagMap::toFieldValue(text, id, result, def), ok);
            QCOMPARE(result, expected);
        }
    }

    void dateFormatLookups_data()
    {
        QTest::addColumn<QString>("context");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("format");
        // Writing looks formats up by context name, and both the definition id and the element
        // name are accepted for articles. The price contexts have formats of their own. In the
        // last row the field is one that has a format elsewhere, but not in this context, so the
        // answer is empty.
        QTest::newRow("article") << "article" << "AUSLAUFDATUM" << "ddMMyyyy";
        QTest::newRow("ARTIKEL") << "ARTIKEL" << "SAISONVERFUEGBARENDE" << "ddMMyyyy";
        QTest::newRow("purchase price") << "EK_PREIS" << "GUELTIGKEITSBEGINN" << "ddMMyyyy";
        QTest::newRow("shelf price element") << "VK_M_US_PREIS" << "GUELTIGKEITSBEGINN" << "ddMMyyyy";
        QTest::newRow("other field") << "ARTIKEL" << "EAN" << "";
        QTest::newRow("other context") << "MEDIEN" << "GUELTIGKEITSBEGINN" << "";
    }
    void dateFormatLookups()
    {
        QFETCH(QString, context);
        QFETCH(QString, field);
        QFETCH(QString, format);
        QCOMPARE(Orveloxml_TagMap::dateFormatForWriting(context, field), format);
    }

    void dateFormatById()
    {
        QCOMPARE(Orveloxml_TagMap::dateFormat(QStringLiteral("article"), TagMapFixture::articleFieldId("EAN")), QString());
        // Unlike the lookup for writing, this one knows the definition id only, so the element
        // name finds nothing. An unknown name gives an empty string and no error.
        QCOMPARE(Orveloxml_TagMap::dateFormat(QStringLiteral("ARTIKEL"), TagMapFixture::articleFieldId("VERKAUFSDATUM")),
                 QString());
        QCOMPARE(Orveloxml_TagMap::dateFormat(QStringLiteral("nothing"), 1), QString());
    }

    // ---- writing element texts ----

    void toElementText_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("schemaType");
        QTest::addColumn<QString>("context");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("text");
        // J and N are written for certain fields of ARTIKEL or when the schema type asks for them.
        // The same field name in another context gives true or false.
        QTest::newRow("JN field true") << QVariant(true) << 1 << "" << "ARTIKEL" << "KORREKTUR" << "J";
        QTest::newRow("JN field false") << QVariant(false) << 1 << "" << "ARTIKEL" << "MEHRWEG" << "N";
        QTest::newRow("JN schema type") << QVariant(true) << 1 << "JANEINType" << "MEDIEN" << "X" << "J";
        QTest::newRow("plain bool true") << QVariant(true) << 1 << "xs:boolean" << "ARTIKEL" << "NONPUBLIC" << "true";
        QTest::newRow("plain bool false") << QVariant(false) << 1 << "" << "MEDIEN" << "X" << "false";
        QTest::newRow("JN field elsewhere") << QVariant(true) << 1 << "" << "MEDIEN" << "KORREKTUR" << "true";
        // Two decimals are the rule for doubles, with rounding: 2.345678 becomes 2.35. Measures
        // and filling quantities get three.
        QTest::newRow("double two decimals") << QVariant(1.5) << 6 << "" << "ARTIKEL" << "URA_BETRAG" << "1.50";
        QTest::newRow("double rounds") << QVariant(2.345678) << 6 << "" << "ARTIKEL" << "URA_BETRAG" << "2.35";
        QTest::newRow("MASSWERT three") << QVariant(1.5) << 6 << "" << "MASSE" << "MASSWERT" << "1.500";
        QTest::newRow("FUELLMENGE three") << QVariant(0.25) << 6 << "" << "ARTIKEL" << "FUELLMENGE" << "0.250";
        // The value is an int here; the type argument decides how it is written, hence 10.000.
        QTest::newRow("GRUNDFUELLMENGE three") << QVariant(10) << 6 << "" << "ARTIKEL" << "GRUNDFUELLMENGE" << "10.000";
        // Prices: up to four decimals, at least two.
        QTest::newRow("price four places") << QVariant(12.3456) << 6 << "" << "VK_PREIS" << "PREIS" << "12.3456";
        // The price is rounded to four places first, then zeros at the end are dropped down to two
        // places: 3.14159 gives 3.1416, and 12.5 goes from 12.5000 to 12.50.
        QTest::newRow("price rounds at four") << QVariant(3.14159) << 6 << "" << "VK_PREIS" << "PREIS" << "3.1416";
        QTest::newRow("price three places") << QVariant(12.345) << 6 << "" << "EK_PREIS" << "PREIS" << "12.345";
        QTest::newRow("price one place") << QVariant(12.5) << 6 << "" << "VK_M_US_PREIS" << "PREIS" << "12.50";
        QTest::newRow("price whole") << QVariant(12) << 6 << "" << "VK_PREIS" << "PREIS" << "12.00";
        QTest::newRow("price small") << QVariant(0.0001) << 6 << "" << "VK_PREIS" << "PREIS" << "0.0001";
        // Rounded to four places nothing is left of the value, and the zeros shrink to 0.00.
        QTest::newRow("price below four places") << QVariant(0.00004) << 6 << "" << "VK_PREIS" << "PREIS" << "0.00";
        QTest::newRow("price negative") << QVariant(-1.2345) << 6 << "" << "VK_PREIS" << "PREIS" << "-1.2345";
        QTest::newRow("price large") << QVariant(300000.5) << 6 << "" << "VK_PREIS" << "PREIS" << "300000.50";
        // The extra places need both a price context and the field PREIS, as this row and the next
        // one show.
        QTest::newRow("PREIS elsewhere two") << QVariant(3.14159) << 6 << "" << "ARTIKEL" << "PREIS" << "3.14";
        QTest::newRow("price step amount two") << QVariant(3.14159) << 6 << "" << "PREISSTAFFEL" << "MONETAER" << "3.14";
        QTest::newRow("date formatted") << QVariant(QDate(2024, 3, 7)) << 14 << "" << "ARTIKEL" << "VERKAUFSDATUM" << "07032024";
        QTest::newRow("datetime formatted drops time") << QVariant(QDateTime(QDate(2024, 3, 7), QTime(13, 5))) << 16 << ""
                                                       << "ARTIKEL" << "VERFUEGBARKEITBEGINN" << "07032024";
        QTest::newRow("price date") << QVariant(QDate(2025, 1, 2)) << 14 << "" << "EK_PREIS" << "GUELTIGKEITSBEGINN" << "02012025";
        QTest::newRow("date first four-digit year") << QVariant(QDate(1000, 1, 1)) << 14 << "" << "ARTIKEL" << "VERKAUFSDATUM" << "01011000";
        QTest::newRow("date last four-digit year") << QVariant(QDate(9999, 12, 31)) << 14 << "" << "ARTIKEL" << "VERKAUFSDATUM" << "31129999";
        // Outside the years 1000 to 9999 the text no longer has a plain four-digit year, so the
        // expected text is taken from QDate itself. The two rows above mark the edges of that
        // range.
        QTest::newRow("date three-digit year") << QVariant(QDate(999, 5, 6)) << 14 << "" << "ARTIKEL" << "VERKAUFSDATUM"
                                               << QDate(999, 5, 6).toString(QStringLiteral("ddMMyyyy"));
        QTest::newRow("date five-digit year") << QVariant(QDate(10000, 5, 6)) << 14 << "" << "ARTIKEL" << "VERKAUFSDATUM"
                                              << QDate(10000, 5, 6).toString(QStringLiteral("ddMMyyyy"));
        // An invalid date or date-time gives an empty text, which toFieldValue reads back as no
        // value.
        QTest::newRow("invalid date") << QVariant(QDate()) << 14 << "" << "ARTIKEL" << "VERKAUFSDATUM" << "";
        QTest::newRow("invalid datetime") << QVariant(QDateTime()) << 16 << "" << "ARTIKEL" << "VERFUEGBARKEITBEGINN" << "";
        QTest::newRow("date without format is iso") << QVariant(QDate(2024, 3, 7)) << 14 << "" << "MEDIEN" << "X" << "2024-03-07";
        QTest::newRow("int") << QVariant(12) << 2 << "" << "ARTIKEL" << "LIEFERTAGE" << "12";
        QTest::newRow("text") << QVariant(QStringLiteral("Müsli")) << 10 << "" << "ARTIKEL" << "ARTIKELNAME" << "Müsli";
    }
    void toElementText()
    {
        QFETCH(QVariant, value);
        QFETCH(int, type);
        QFETCH(QString, schemaType);
        QFETCH(QString, context);
        QFETCH(QString, field);
        QFETCH(QString, text);
        QCOMPARE(Orveloxml_TagMap::toElementText(value, type, schemaType, context, field), text);
    }

    // Written texts read back to the same value.
    void roundTrip_data()
    {
        QTest::addColumn<int>("fieldId");
        QTest::addColumn<int>("type");
        QTest::addColumn<QVariant>("value");
        // The bool is written as J, because the test passes ARTIKEL and KORREKTUR for every row,
        // and it is read by a field without a list. It comes back because the plain bool reader
        // takes J as well as true.
        QTest::newRow("bool") << int(B) << 1 << QVariant(true);
        // Two decimals hold this value exactly, so writing loses nothing.
        QTest::newRow("double") << int(D) << 6 << QVariant(-7.25);
        QTest::newRow("int") << int(I) << 2 << QVariant(-3);
    }
    void roundTrip()
    {
        QFETCH(int, fieldId);
        QFETCH(int, type);
        QFETCH(QVariant, value);
        const OV_DataDef def = plainDef(QStringLiteral("gizmo"));
        const QString text = Orveloxml_TagMap::toElementText(value, type, QString(), QStringLiteral("ARTIKEL"),
                                                             QStringLiteral("KORREKTUR"));
        QVariant back;
        QVERIFY(Orveloxml_TagMap::toFieldValue(text, fieldId, back, def));
        QCOMPARE(back, value);
    }
};

// The moc include that follows is needed because the Q_OBJECT class is defined in this source.
IV_TEST_CLASS(TestTagMapConvert)
#include "tst_tagmap_convert.moc"
