/*
 * Checks how source texts become typed field values, from single conversions up to whole articles
 * filled from a row of cells. The model is loaded once in initTestCase, and the article definition
 * kept there serves the tests after it. Many tests pick their fields by type and length through
 * fieldOf or anyFieldOf instead of fixed names, so they follow the loaded model. Conversion tests
 * call convertValue directly, while fill tests build entries with leaf, hand them over with row,
 * columns and EAN, and then look at three results: the values stored in the item, the error list
 * and the skip flag. The length tests near the end also watch the limit that an entry remembers
 * between calls.
 */
#include "TestMain.h"

#include "ArticleGenerator.h"

#include "core/datadef/OV_DataDef.h"
#include "core/datadef/OV_DataObjectManager.h"
#include "profiles/OV_MapEntryFiller.h"
#include "profiles/OV_MappingDefinition.h"
#include "xml/Orveloxml_TagMap.h"

#include <QDate>
#include <QDateTime>
#include <QTime>
#include <QTest>

#include <algorithm>
#include <memory>

// Source texts converted to the types of the article's fields, the
// two-digit-year step, the length check and the fill of article items.
class TestValueConversion : public QObject
{
    Q_OBJECT

    OV_DataDef article;

    // A field name together with the definition it was found in. Both are needed, since anyFieldOf
    // may leave the article and convertValue looks the name up in the definition it is given. An
    // empty name means that nothing was found.
    struct Field
    {
        OV_DataDef def;
        QString name;
    };

    // The first field (by name) of that type, with or without lookup list,
    // of the given definition.
    static QString fieldIn(const OV_DataDef &def, int type, bool listed, int minLength)
    {
        // The first match is returned, so the order of the names decides which field a test gets.
        // Sorting makes that choice the same in each run.
        QStringList names = def.fieldIdsByName().keys();
        std::sort(names.begin(), names.end());
        for (const QString &name : names) {
            if (def.fieldType(name) != type || def.hasMapping(name) != listed)
                continue;
            // A minLength of 0 switches the length filter off. Otherwise the length must lie
            // between minLength and 200: with 10, lengths 9 and 201 are passed over, 10 and 200
            // are taken. The upper bound keeps the texts that tests build from the length short.
            if (minLength > 0 && (def.fieldLength(name) < minLength || def.fieldLength(name) > 200))
                continue;
            return name;
        }
        // No match gives a null string, which callers must test with isEmpty before they use the
        // name.
        return QString();
    }

    // Reads the article member, so it finds fields only after initTestCase has filled that member.
    QString fieldOf(int type, bool listed, int minLength = 0) const { return fieldIn(article, type, listed, minLength); }

    // Such a field of the article, else of the first definition (by name)
    // that has one.
    static Field anyFieldOf(int type, bool listed)
    {
        // Works on the manager's definitions and not on the article member, which lets it be
        // static, but the model must be loaded by then.
        const QHash<QString, OV_DataDef> defs = OV_DataObjectManager::instance()->dataDefs();
        QStringList names = defs.keys();
        std::sort(names.begin(), names.end());
        // Puts the article before the sorted names. If it is also among them it is searched twice,
        // which changes nothing, as the second search ends like the first.
        names.prepend(QStringLiteral("article"));
        for (const QString &name : names) {
            const QString field = fieldIn(defs.value(name), type, listed, 0);
            if (!field.isEmpty())
                return {defs.value(name), field};
        }
        // A Field with an empty name, the sign for callers that no definition has such a field.
        return {};
    }

    // Builds an entry without children. The column is an index into the row, counted from 0, and
    // -1 is used in these tests for entries that take a constant. The columnId is the key into the
    // columns hash; left null, the entry has no column definition and so no format or flags.
    static ORVMapEntry leaf(const QString &field, int column, const QUuid &columnId = QUuid())
    {
        ORVMapEntry entry;
        entry.setDataDefinition(field);
        entry.setColumn(column);
        entry.setImportColumnId(columnId);
        return entry;
    }

private slots:
    void initTestCase()
    {
        // loadModel reports by text, and an empty one means success; comparing it instead of
        // testing it prints the reason on failure. It has to run before the definition is fetched.
        // Qt Test runs none of the test functions when initTestCase fails.
        QCOMPARE(ArticleGenerator::loadModel(), QString());
        article = OV_DataObjectManager::instance()->dataDef(QStringLiteral("article"));
        // A definition without fields would make each later search come back empty, so that case
        // is stopped here.
        QVERIFY(!article.fieldIdsByName().isEmpty());
    }

    // In the rows that succeed, expected carries both value and type. In the rows that fail it is
    // an invalid QVariant that is not looked at, and message is a part of the error text.
    void convert_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("format");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QVariant>("expected");
        QTest::addColumn<QString>("message");

        // Stands for "no format given" as well as for "no message expected".
        const QString none;
        QTest::newRow("bool j") << int(QMetaType::Bool) << "j" << none << true << QVariant(true) << none;
        QTest::newRow("bool TRUE") << int(QMetaType::Bool) << "TRUE" << none << true << QVariant(true) << none;
        QTest::newRow("bool 0") << int(QMetaType::Bool) << "0" << none << true << QVariant(false) << none;
        QTest::newRow("bool n") << int(QMetaType::Bool) << "n" << none << true << QVariant(false) << none;
        // Single letters such as j and n are read, whole words such as ja are not.
        QTest::newRow("bool ja") << int(QMetaType::Bool) << "ja" << none << false << QVariant()
                                 << "con not convert ja to bool";
        // convertValue does not trim: the blank before the 1 is enough for a refusal. Cells that
        // come through fillItem are trimmed, as fillArticle shows.
        QTest::newRow("bool blank 1") << int(QMetaType::Bool) << " 1" << none << false << QVariant()
                                      << "con not convert  1 to bool";
        QTest::newRow("bool umlaut") << int(QMetaType::Bool) << "\u00fc" << none << false << QVariant()
                                     << "con not convert \u00fc to bool";
        QTest::newRow("int") << int(QMetaType::Int) << "42" << none << true << QVariant(42) << none;
        QTest::newRow("int negative") << int(QMetaType::Int) << "-7" << none << true << QVariant(-7) << none;
        // With "." as format the point groups digits, so "1.234" is 1234. The next row gives the
        // same text without a format, and it is refused instead of being cut or rounded.
        QTest::newRow("int grouped") << int(QMetaType::Int) << "1.234" << "." << true << QVariant(1234) << none;
        QTest::newRow("int grouped, no format") << int(QMetaType::Int) << "1.234" << none << false << QVariant()
                                                << "can not convert 1.234 to integer";
        QTest::newRow("int emoji") << int(QMetaType::Int) << "\U0001F600" << none << false << QVariant()
                                   << "can not convert \U0001F600 to integer";
        QTest::newRow("double comma") << int(QMetaType::Double) << "1,5" << "," << true << QVariant(1.5) << none;
        // The format "," makes the comma the decimal sign and the point a group sign: "1.234,5"
        // gives 1234.5.
        QTest::newRow("double german grouped") << int(QMetaType::Double) << "1.234,5" << "," << true
                                               << QVariant(1234.5) << none;
        QTest::newRow("double point") << int(QMetaType::Double) << "1.5" << none << true << QVariant(1.5) << none;
        QTest::newRow("double price") << int(QMetaType::Double) << "3.99" << none << true << QVariant(3.99) << none;
        QTest::newRow("double text") << int(QMetaType::Double) << "drei" << none << false << QVariant()
                                     << "con not convert drei to double";
        // The message names the format string that reads a decimal comma.
        QTest::newRow("double comma, point format")
            << int(QMetaType::Double) << "12,50" << "." << false << QVariant()
            << "con not convert 12,50 to double , format string : \".\" (set the column's Format String to \",\" "
               "to read a decimal comma)";
        // Without a format, dates are read as dd.MM.yyyy. The ISO text in the next row therefore
        // fails, and its message names that default.
        QTest::newRow("date default format") << int(QMetaType::QDate) << "31.12.2020" << none << true
                                             << QVariant(QDate(2020, 12, 31)) << none;
        QTest::newRow("date iso fails") << int(QMetaType::QDate) << "2020-12-31" << none << false << QVariant()
                                        << "Date 2020-12-31 is not valid !, date format string: dd.MM.yyyy  ";
        // Qt reads a yy year as 19yy, which would give 1921. The expected 2021 comes from the step
        // that widens text and format to "21.03.2021" and "dd.MM.yyyy" before parsing.
        QTest::newRow("date two-digit year") << int(QMetaType::QDate) << "21.03.21" << "dd.MM.yy" << true
                                             << QVariant(QDate(2021, 3, 21)) << none;
        // The text has six characters against eight in the format, so the year is not widened. The
        // message accordingly still names dd.MM.yy.
        QTest::newRow("date two-digit too short") << int(QMetaType::QDate) << "1.3.21" << "dd.MM.yy" << false
                                                  << QVariant()
                                                  << "Date 1.3.21 is not valid !, date format string: dd.MM.yy  ";
        QTest::newRow("date-time") << int(QMetaType::QDateTime) << "24.12.2023" << none << true
                                   << QVariant(QDateTime(QDate(2023, 12, 24), QTime(0, 0))) << none;
        QTest::newRow("date-time with format") << int(QMetaType::QDateTime) << "2023-12-24 18:30" << "yyyy-MM-dd hh:mm"
                                               << true << QVariant(QDateTime(QDate(2023, 12, 24), QTime(18, 30))) << none;
        // Date-time fields do not get the two-digit-year step, so Qt's own rule holds and 23
        // becomes 1923, not 2023.
        QTest::newRow("date-time no two-digit step") << int(QMetaType::QDateTime) << "24.12.23 18:30" << "dd.MM.yy hh:mm"
                                                     << true << QVariant(QDateTime(QDate(1923, 12, 24), QTime(18, 30)))
                                                     << none;
        QTest::newRow("date-time bad") << int(QMetaType::QDateTime) << "Heiligabend" << none << false << QVariant()
                                       << "Date Heiligabend is not valid !, date format string: dd.MM.yyyy  ";
        // The form is right but the day does not exist; such a text is refused, not moved on to
        // March.
        QTest::newRow("date 31 February") << int(QMetaType::QDate) << "31.02.2021" << none << false << QVariant()
                                          << "Date 31.02.2021 is not valid !";
        QTest::newRow("string umlauts") << int(QMetaType::QString) << "M\u00fcller \U0001F98A" << none << true
                                        << QVariant(QStringLiteral("M\u00fcller \U0001F98A")) << none;
        QTest::newRow("string CJK") << int(QMetaType::QString) << "\u54c1\u756a" << none << true
                                    << QVariant(QStringLiteral("\u54c1\u756a")) << none;
    }
    // The result is checked against a field from anyFieldOf, since the article need not have a
    // field of each tested type.
    void convert()
    {
        QFETCH(int, type);
        QFETCH(QString, source);
        QFETCH(QString, format);
        QFETCH(bool, ok);
        QFETCH(QVariant, expected);
        QFETCH(QString, message);
        const Field found = anyFieldOf(type, false);
        const QString &field = found.name;
        QVERIFY2(!field.isEmpty(), "no definition has a field of the type");

        // The definition must be the one the field was found in, otherwise the name could be
        // unknown there and the text would come back unconverted.
        const OV_Result<QVariant> result = OV_MapEntryFiller::convertValue(found.def, field, source, format);
        QCOMPARE(result.ok(), ok);
        if (ok) {
            // Types are compared before values because QVariant compares numbers across types: an
            // int 42 equals a double 42.0, and a wrong type would pass unnoticed.
            QCOMPARE(result->metaType().id(), expected.metaType().id());
            QCOMPARE(result.value(), expected);
        } else {
            // Each refusal has to start with the definition's id and the field's name, so that a
            // user can find the place in the mapping.
            const QString text = result.errorMessage();
            QVERIFY2(text.startsWith(QStringLiteral("Object : %1 - %2  error :").arg(found.def.dataDefId(), field)),
                     qPrintable(text));
            QVERIFY2(text.contains(message), qPrintable(text));
        }
    }

    // Texts in and near the default form "dd.MM.yyyy" read as Qt's parser
    // reads them with that format: the same date (or date-time at local
    // midnight), or refused.
    void defaultDateFormatAsQt_data()
    {
        QTest::addColumn<QString>("source");
        // The texts cover leap days, days and months that do not exist, the years 0, 1 and 9999,
        // one-digit parts, years of two and five digits, other separators, letters among the
        // digits, signs, blanks at either end and non-ASCII digits. The table does not say which
        // are valid, since the test asks Qt for that.
        for (const char *text : {"31.12.2020", "03.04.2021", "12.11.1999", "01.01.0001", "29.02.2024", "29.02.2023", "31.04.2021", "00.01.2021",
                                 "15.13.2021", "15.00.2021", "01.01.0000", "01.01.9999", "1.02.2021", "01.2.2021",
                                 "01.02.21", "01.02.02021", "01-02-2021", "0a.02.2021", "01.02.2O21", " 1.02.2021",
                                 "+1.02.2021", "01.02.-021", "١٢.02.2021", "01.02.2021 "})
            QTest::newRow(text) << QString::fromUtf8(text);
    }
    void defaultDateFormatAsQt()
    {
        QFETCH(QString, source);
        const QString format = QStringLiteral("dd.MM.yyyy");
        // Both types go through the same texts, as each of them uses the default format.
        for (const int type : {int(QMetaType::QDate), int(QMetaType::QDateTime)}) {
            const Field found = anyFieldOf(type, false);
            QVERIFY2(!found.name.isEmpty(), "no definition has a field of the type");
            // Qt's parser is the yardstick. For date-times the format has no time part, so a valid
            // text gives midnight.
            const QVariant expected = type == int(QMetaType::QDate) ? QVariant(QDate::fromString(source, format))
                                                                    : QVariant(QDateTime::fromString(source, format));
            const bool valid = type == int(QMetaType::QDate) ? expected.toDate().isValid()
                                                             : expected.toDateTime().isValid();
            // Without a format the default one reads, and the same with it.
            for (const QString &given : {QString(), format}) {
                const OV_Result<QVariant> converted = OV_MapEntryFiller::convertValue(found.def, found.name, source, given);
                QCOMPARE(converted.ok(), valid);
                // For a refused text there is no value to compare; that both sides refuse it is
                // the whole check.
                if (!valid)
                    continue;
                const QVariant &result = converted.value();
                QCOMPARE(result.metaType().id(), type);
                QCOMPARE(result, expected);
                // QDateTime compares moments, so a UTC value could equal a local one on a machine
                // whose zone is UTC. The time spec is compared separately to tell them apart.
                if (type == int(QMetaType::QDateTime))
                    QCOMPARE(result.toDateTime().timeSpec(), expected.toDateTime().timeSpec());
            }
        }
    }

    // An empty text is the null value of the field's type, also for lists.
    void emptyGivesTypedNull_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<bool>("listed");
        QTest::newRow("int") << int(QMetaType::Int) << false;
        QTest::newRow("double") << int(QMetaType::Double) << false;
        QTest::newRow("date") << int(QMetaType::QDate) << false;
        QTest::newRow("string") << int(QMetaType::QString) << false;
    }
    void emptyGivesTypedNull()
    {
        QFETCH(int, type);
        QFETCH(bool, listed);
        const Field found = anyFieldOf(type, listed);
        QVERIFY2(!found.name.isEmpty(), "no definition has a field of the type");
        // Both the text and the format are null here, so the outcome depends on the field's type
        // alone.
        const OV_Result<QVariant> result = OV_MapEntryFiller::convertValue(found.def, found.name, QString(), QString());
        QVERIFY(result);
        // A typed null still knows its type, while a plain QVariant() has none. Both count as
        // null, so the isNull check below would not tell them apart without this line.
        QCOMPARE(result->metaType().id(), type);
        QVERIFY(result->isNull());
    }

    void overlongText()
    {
        // At least 5 characters and at most 200, by the filter in fieldIn, so the limit is a real
        // one and the generated text stays small.
        const QString field = fieldOf(QMetaType::QString, false, 5);
        QVERIFY2(!field.isEmpty(), "the article has no text field with a length");
        const int length = article.fieldLength(field);
        // Two characters over the limit. Each is one QChar but two bytes in UTF-8: for a length of
        // 35, the 35 characters that pass further down take 70 bytes, so a check by bytes would
        // refuse them.
        const QString text = QString(length + 2, QChar(0x00e4));
        const OV_Result<QVariant> refused = OV_MapEntryFiller::convertValue(article, field, text, QString());
        QVERIFY(!refused);
        // The message carries the limit and the whole refused text, not a shortened one.
        QVERIFY2(refused.errorMessage().contains(
                     QStringLiteral("maxiumum of %1 characters exceeded ! string:  %2 is to long").arg(length).arg(text)),
                 qPrintable(refused.errorMessage()));
        // Exactly the length passes; characters count, not bytes.
        const OV_Result<QVariant> fits = OV_MapEntryFiller::convertValue(article, field, text.left(length), QString());
        QVERIFY(fits);
        QCOMPARE(fits->toString(), text.left(length));
    }

    void fieldTheDefinitionLacksTakesTheText()
    {
        // With no field there is no type to convert to and no length to check. The text passes
        // unchanged, even with a control character in it, and the call succeeds.
        const OV_Result<QVariant> result = OV_MapEntryFiller::convertValue(article, QStringLiteral("NoSuchField\u00c4"),
                                                                           QStringLiteral("x\u0001y"), QString());
        QVERIFY(result);
        QCOMPARE(result.value(), QVariant(QStringLiteral("x\u0001y")));
    }

    void twoDigitYears_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("format");
        QTest::addColumn<QString>("expectedValue");
        QTest::addColumn<QString>("expectedFormat");
        // The year is widened at the place where yy stands in the format, and value and format
        // grow together; if just one of them did, the text would no longer match its format.
        QTest::newRow("dd.MM.yy") << "15.03.21" << "dd.MM.yy" << "15.03.2021" << "dd.MM.yyyy";
        QTest::newRow("yy first") << "21-03-15" << "yy-MM-dd" << "2021-03-15" << "yyyy-MM-dd";
        // Text and format differ in length, six against eight characters, so positions in the
        // format do not hold for the text and both stay as they are.
        QTest::newRow("too short") << "1.3.21" << "dd.MM.yy" << "1.3.21" << "dd.MM.yy";
        QTest::newRow("four digits") << "15.03.2021" << "dd.MM.yyyy" << "15.03.2021" << "dd.MM.yyyy";
        QTest::newRow("no year") << "15.03" << "dd.MM" << "15.03" << "dd.MM";
        // A run of three y is no two-digit year and is left alone, like the four of the row above
        // it.
        QTest::newRow("three y") << "15.03.021" << "dd.MM.yyy" << "15.03.021" << "dd.MM.yyy";
    }
    void twoDigitYears()
    {
        QFETCH(QString, value);
        QFETCH(QString, format);
        QFETCH(QString, expectedValue);
        QFETCH(QString, expectedFormat);
        // expandTwoDigitYear changes value and used in place. Starting used as a copy of the
        // format means that a row without a change must give the format back.
        QString used = format;
        OV_MapEntryFiller::expandTwoDigitYear(value, format, used);
        QCOMPARE(value, expectedValue);
        QCOMPARE(used, expectedFormat);
    }

    // One row into an article: a cell, the EAN of the caller, a constant,
    // an empty cell with and without "ignoreEmptyFields", a bad number.
    void fillArticle()
    {
        // The text stored below has seven characters, "Grüße", a blank and an emoji, so a limit of
        // at least 10 keeps the length check out of this test.
        const QString textField = fieldOf(QMetaType::QString, false, 10);
        const QString intField = fieldOf(QMetaType::Int, false);
        const QString doubleField = fieldOf(QMetaType::Double, false);
        const QString dateField = fieldOf(QMetaType::QDateTime, false);
        QVERIFY(!textField.isEmpty() && !intField.isEmpty() && !doubleField.isEmpty() && !dateField.isEmpty());
        // The EAN field gets the caller's EAN instead of its cell. If the text field were that
        // field, the two entries would overwrite each other.
        QVERIFY(textField != QLatin1String("EAN"));

        // Entries refer to these definitions by id. The format and the two flags reach fillItem
        // through the hash built from them below.
        OV_ImportColumnDef priceColumn;
        priceColumn.setPosition(2);
        priceColumn.setFormat(QStringLiteral(","));
        OV_ImportColumnDef emptyKept;
        emptyKept.setPosition(3);
        // In this test the flag makes an empty cell overwrite the field with null; without it an
        // empty cell leaves the field untouched.
        emptyKept.setIgnoreEmptyFields(true);
        OV_ImportColumnDef emptySkips;
        emptySkips.setPosition(4);
        // This flag does not touch the value. It makes an empty cell set skip, by which the caller
        // learns that the row is to be left out.
        emptySkips.setIgnoreRowIfEmpty(true);
        const QHash<QUuid, OV_ImportColumnDef> columns{
            {priceColumn.id(), priceColumn}, {emptyKept.id(), emptyKept}, {emptySkips.id(), emptySkips}};

        // The item belongs to the test, so the returned pointer goes straight into a unique_ptr.
        std::unique_ptr<OrveloItem> item(OV_DataObjectManager::instance()->createItem(QStringLiteral("article")));
        QVERIFY(item);
        // Starts from no stored values, so that what values() contains afterwards was put there by
        // the entries.
        item->removeAllValues();
        // Cell 0 differs from the caller's EAN on purpose, cell 1 has blanks around the text,
        // cells 3 and 4 are empty, and cell 5 is no number.
        const QStringList row{QStringLiteral("9999999999999"), QStringLiteral("  Gr\u00fc\u00dfe \U0001F98A  "),
                              QStringLiteral("1.234,5"), QString(), QString(), QStringLiteral("zw\u00f6lf")};
        const QString ean = QStringLiteral("4006381333931");
        QList<OV_ImportError> errors;
        bool skip = false;

        // Column -1 points to no cell; the value comes from setConstValue and takes the same
        // conversion. Read as dd.MM.yyyy, "01.02.2024" is the first of February.
        ORVMapEntry constant = leaf(dateField, -1);
        constant.setConstValue(QStringLiteral("01.02.2024"));
        const QList<ORVMapEntry> entries{leaf(QStringLiteral("EAN"), 0),
                                         leaf(textField, 1),
                                         leaf(doubleField, 2, priceColumn.id()),
                                         constant,
                                         leaf(intField, 3, emptyKept.id())};
        // The calls share one item, one error list and one skip flag, so the checks below cover
        // all five entries together.
        for (const ORVMapEntry &entry : entries)
            OV_MapEntryFiller::fillItem(entry, *item, columns, row, ean, errors, skip);
        // The description may be evaluated even when the check passes, and first() must not be
        // called on an empty list, hence the second isEmpty.
        QVERIFY2(errors.isEmpty(), errors.isEmpty() ? "" : qPrintable(errors.first().message()));
        QCOMPARE(skip, false);
        // Cell 0 holds 9999999999999, yet the EAN handed in by the caller is stored.
        QCOMPARE(item->value(QStringLiteral("EAN")).toString(), ean);
        QCOMPARE(item->value(textField).toString(), QStringLiteral("Gr\u00fc\u00dfe \U0001F98A"));
        QCOMPARE(item->value(doubleField).toDouble(), 1234.5);
        QCOMPARE(item->value(dateField).toDateTime(), QDateTime(QDate(2024, 2, 1), QTime(0, 0)));
        // Explicitly emptied: stored, as a null int.
        QVERIFY(item->values().contains(item->fieldId(intField)));
        // A missing key would also give a null QVariant, so the contains check above is what
        // proves that the null was stored.
        QVERIFY(item->values().value(item->fieldId(intField)).isNull());

        // An empty cell without "ignoreEmptyFields": nothing stored, skip set.
        OV_MapEntryFiller::fillItem(leaf(textField, 4, emptySkips.id()), *item, columns, row, ean, errors, skip);
        // The empty cell sets skip but does not clear the field, which keeps the text from the
        // first pass.
        QCOMPARE(skip, true);
        QCOMPARE(item->value(textField).toString(), QStringLiteral("Gr\u00fc\u00dfe \U0001F98A"));

        // A bad number: one error of type 7 with the EAN, the field unset.
        std::unique_ptr<OrveloItem> second(OV_DataObjectManager::instance()->createItem(QStringLiteral("article")));
        // A fresh item without values is used because the first one already holds a null for
        // intField, which would hide whether the bad number stored something.
        second->removeAllValues();
        OV_MapEntryFiller::fillItem(leaf(intField, 5), *second, columns, row, ean, errors, skip);
        QCOMPARE(errors.size(), 1);
        // A text that does not convert is reported and does not stop the fill; the caller gets the
        // EAN and the offending text with it.
        QCOMPARE(errors.first().errorType(), 7);
        QCOMPARE(errors.first().ean(), ean);
        QVERIFY(errors.first().message().contains(QStringLiteral("zw\u00f6lf")));
        QVERIFY(!second->values().contains(second->fieldId(intField)));

        // A column past the end of the row counts as empty.
        skip = false;
        // The row has six cells and column 40 is asked for. It is treated like an empty cell, so
        // the column's flag sets skip, which was put back to false just before.
        OV_MapEntryFiller::fillItem(leaf(textField, 40, emptySkips.id()), *second, columns, row, ean, errors, skip);
        QCOMPARE(skip, true);
        // Still the one error of the bad number: a missing cell is not reported as an error.
        QCOMPARE(errors.size(), 1);
    }

    // One plan fills row after row as the entries one by one do: the same
    // values, errors and skip, also for an item whose definition is not
    // the one the plan was made for (its fields are looked up anew).
    void planFillsLikeEntries_data()
    {
        QTest::addColumn<bool>("planForArticle");
        QTest::newRow("plan for the article") << true;
        QTest::newRow("plan for another definition") << false;
    }
    // The same entries fill two items, one through fillItem and one through a Plan built once for
    // all rows. With planForArticle false the plan is made for an empty definition while the items
    // remain articles, so fields it could not resolve beforehand have to be found from the item.
    void planFillsLikeEntries()
    {
        QFETCH(bool, planForArticle);
        const QString textField = fieldOf(QMetaType::QString, false, 10);
        const QString intField = fieldOf(QMetaType::Int, false);
        const QString doubleField = fieldOf(QMetaType::Double, false);
        QVERIFY(!textField.isEmpty() && !intField.isEmpty() && !doubleField.isEmpty());

        // Three different columns, so that a plan which mixed up formats or flags between its
        // entries would give other results than fillItem.
        OV_ImportColumnDef commaColumn;
        commaColumn.setPosition(2);
        commaColumn.setFormat(QStringLiteral(","));
        OV_ImportColumnDef emptyKept;
        emptyKept.setPosition(3);
        emptyKept.setIgnoreEmptyFields(true);
        OV_ImportColumnDef emptySkips;
        emptySkips.setPosition(1);
        emptySkips.setIgnoreRowIfEmpty(true);
        const QHash<QUuid, OV_ImportColumnDef> columns{
            {commaColumn.id(), commaColumn}, {emptyKept.id(), emptyKept}, {emptySkips.id(), emptySkips}};
        // Two entries write intField, first from cell 3 and then from cell 4, so the order of the
        // entries shows in the result. In the first row the empty cell 3 stores null and cell 4
        // then replaces it with 12.
        const QList<ORVMapEntry> entries{leaf(QStringLiteral("EAN"), 0), leaf(textField, 1, emptySkips.id()),
                                         leaf(doubleField, 2, commaColumn.id()), leaf(intField, 3, emptyKept.id()),
                                         leaf(intField, 4)};
        // A definition other than the article's: none of its fields.
        const OV_MapEntryFiller::Plan plan(entries, columns, planForArticle ? article : OV_DataDef());
        // The first row converts without errors, the second has an empty cell that sets skip and
        // two bad numbers, and the third ends after two cells.
        const QList<QStringList> rows{
            {QStringLiteral("1"), QStringLiteral(" Gr\u00fc\u00dfe "), QStringLiteral("1.234,5"), QString(),
             QStringLiteral("12")},
            {QStringLiteral("2"), QString(), QStringLiteral("x,5"), QStringLiteral("7"), QStringLiteral("zw\u00f6lf")},
            {QStringLiteral("3"), QStringLiteral("\U0001F98A")}};
        const QString ean = QStringLiteral("4006381333931");
        OV_DataObjectManager *manager = OV_DataObjectManager::instance();
        for (const QStringList &row : rows) {
            std::unique_ptr<OrveloItem> byEntries(manager->createItem(QStringLiteral("article")));
            std::unique_ptr<OrveloItem> byPlan(manager->createItem(QStringLiteral("article")));
            QVERIFY(byEntries && byPlan);
            // Both items start without values, so the key lists compared below hold just what the
            // two ways of filling stored.
            byEntries->removeAllValues();
            byPlan->removeAllValues();
            QList<OV_ImportError> entryErrors;
            QList<OV_ImportError> planErrors;
            bool entrySkip = false;
            bool planSkip = false;
            for (const ORVMapEntry &entry : entries)
                OV_MapEntryFiller::fillItem(entry, *byEntries, columns, row, ean, entryErrors, entrySkip);
            // The plan already holds entries and columns, so just row, EAN and the two outputs are
            // passed. It is used again for the next row and must carry nothing over from this one.
            OV_MapEntryFiller::fill(plan, *byPlan, row, ean, planErrors, planSkip);

            QCOMPARE(planSkip, entrySkip);
            // Comparing the keys first catches a null stored on one side and nothing on the other,
            // which a comparison by value could miss.
            QCOMPARE(byPlan->values().keys(), byEntries->values().keys());
            for (int id : byEntries->values().keys())
                QCOMPARE(byPlan->values().value(id), byEntries->values().value(id));
            QCOMPARE(planErrors.size(), entryErrors.size());
            // A failed QCOMPARE leaves the test function, so at this point both lists have the
            // same size and planErrors.at(i) is in range.
            for (qsizetype i = 0; i < entryErrors.size(); ++i) {
                QCOMPARE(planErrors.at(i).message(), entryErrors.at(i).message());
                QCOMPARE(planErrors.at(i).errorType(), entryErrors.at(i).errorType());
                QCOMPARE(planErrors.at(i).columnNumber(), entryErrors.at(i).columnNumber());
                QCOMPARE(planErrors.at(i).fieldName(), entryErrors.at(i).fieldName());
            }
            // What the rows hold, so that equal sides are not equally wrong.
            if (row.first() == QLatin1String("1")) {
                // The caller's EAN, not the "1" of the cell.
                QCOMPARE(byPlan->value(QStringLiteral("EAN")).toString(), ean);
                QCOMPARE(byPlan->value(textField).toString(), QStringLiteral("Gr\u00fc\u00dfe"));
                QCOMPARE(byPlan->value(doubleField).toDouble(), 1234.5);
                QCOMPARE(byPlan->value(intField).toInt(), 12);
                QVERIFY(planErrors.isEmpty());
                QVERIFY(!planSkip);
            } else if (row.first() == QLatin1String("2")) {
                // Cell 1 is empty and sets skip, yet the entries after it are still worked on:
                // "x,5" and "zwölf" both give an error, in the order of the entries.
                QVERIFY(planSkip);
                QCOMPARE(planErrors.size(), 2);
                QCOMPARE(planErrors.at(1).fieldName(), intField);
                // The entry has column 4 and the error says 5: errors count columns from 1,
                // entries from 0.
                QCOMPARE(planErrors.at(1).columnNumber(), 5);
                QVERIFY(planErrors.at(1).message().contains(QStringLiteral("zw\u00f6lf")));
            } else {
                QCOMPARE(byPlan->value(textField).toString(), QStringLiteral("\U0001F98A"));
                QVERIFY(byPlan->values().contains(byPlan->fieldId(intField)));
                // The row has no cells 3 and 4. The entry for cell 3 stores null by its flag, and
                // the one for cell 4 has no column definition and leaves that null in place.
                QVERIFY(byPlan->values().value(byPlan->fieldId(intField)).isNull());
            }
        }
    }

    // An entry whose import column is not among the columns reads its cell
    // with no format, constraint or replace list, also right after an entry
    // whose column has a format.
    void columnNotInTheMapping_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("cell");
        QTest::addColumn<QVariant>("expected"); // invalid: nothing stored
        QTest::addColumn<QString>("error");     // after the "Object : ..." prefix
        const QVariant none;
        // Blanks and the tab at the ends go, the blank inside stays. The control character is no
        // white space, so trimming stops there and it is kept.
        QTest::newRow("text trimmed") << int(QMetaType::QString) << QStringLiteral(" \t\u54c1\u756a \U0001F98A\u0001 ")
                                      << QVariant(QStringLiteral("\u54c1\u756a \U0001F98A\u0001")) << QString();
        QTest::newRow("empty text") << int(QMetaType::QString) << QStringLiteral("   ") << none << QString();
        QTest::newRow("point decimal") << int(QMetaType::Double) << QStringLiteral("1234.5") << QVariant(1234.5)
                                       << QString();
        // With the "," format of the entry filled before, this text would give 1234.5. The
        // expected error with an empty format string shows that the format was not carried over.
        QTest::newRow("comma decimal needs the format")
            << int(QMetaType::Double) << QStringLiteral("1.234,5") << none
            << QStringLiteral("con not convert 1.234,5 to double , format string : \"\" (set the column's Format "
                              "String to \",\" to read a decimal comma)");
        QTest::newRow("int") << int(QMetaType::Int) << QStringLiteral("-42") << QVariant(-42) << QString();
        QTest::newRow("int with text") << int(QMetaType::Int) << QStringLiteral("zw\u00f6lf") << none
                                       << QStringLiteral("can not convert zw\u00f6lf to integer");
    }
    void columnNotInTheMapping()
    {
        QFETCH(int, type);
        QFETCH(QString, cell);
        QFETCH(QVariant, expected);
        QFETCH(QString, error);
        const QString field = fieldOf(type, false, type == QMetaType::QString ? 10 : 0);
        const QString doubleField = fieldOf(QMetaType::Double, false);
        QVERIFY(!field.isEmpty() && !doubleField.isEmpty());

        // The one column the hash knows. It has a format and the skip flag, two settings that
        // would show if they were applied to the tested entry: the comma text would convert, and
        // the empty cell would set skip.
        OV_ImportColumnDef commaColumn;
        commaColumn.setPosition(0);
        commaColumn.setFormat(QStringLiteral(","));
        commaColumn.setIgnoreRowIfEmpty(true);
        const QHash<QUuid, OV_ImportColumnDef> columns{{commaColumn.id(), commaColumn}};
        const QStringList row{QStringLiteral("7,5"), cell};
        const QString ean = QStringLiteral("4006381333931");

        std::unique_ptr<OrveloItem> item(OV_DataObjectManager::instance()->createItem(QStringLiteral("article")));
        item->removeAllValues();
        QList<OV_ImportError> errors;
        bool skip = false;
        // Runs first so that an entry with a format comes right before the tested one; 7.5 proves
        // that its format was in use.
        OV_MapEntryFiller::fillItem(leaf(doubleField, 0, commaColumn.id()), *item, columns, row, ean, errors, skip);
        QCOMPARE(item->value(doubleField).toDouble(), 7.5);
        QVERIFY(errors.isEmpty());

        // For the double rows, field and doubleField are the same field. Without clearing, the 7.5
        // from above would still be there when the test expects nothing stored.
        item->removeAllValues();
        // A null id and a random one are both absent from the hash, and both must behave alike.
        for (const QUuid &id : {QUuid(), QUuid::createUuid()}) {
            OV_MapEntryFiller::fillItem(leaf(field, 1, id), *item, columns, row, ean, errors, skip);
            QCOMPARE(skip, false);
            const int fieldId = item->fieldId(field);
            if (expected.isValid()) {
                QCOMPARE(item->values().value(fieldId), expected);
            } else {
                // The key must be missing altogether; a stored null would mean an explicitly
                // emptied field.
                QVERIFY(!item->values().contains(fieldId));
            }
            if (error.isEmpty()) {
                QVERIFY(errors.isEmpty());
            } else {
                QCOMPARE(errors.size(), 1);
                QCOMPARE(errors.first().errorType(), 7);
                QCOMPARE(errors.first().ean(), ean);
                // The whole message is compared, so a format string other than the empty one would
                // be noticed.
                QCOMPARE(errors.first().message(),
                         QStringLiteral("Object : article - %1  error :").arg(field) + error);
                // Makes room for the second id, which must again report exactly one error.
                errors.clear();
            }
        }
    }

    void constantWithoutValueDoesNothing()
    {
        const QString dateField = fieldOf(QMetaType::QDateTime, false);
        QVERIFY(!dateField.isEmpty());
        std::unique_ptr<OrveloItem> item(OV_DataObjectManager::instance()->createItem(QStringLiteral("article")));
        item->removeAllValues();
        QList<OV_ImportError> errors;
        bool skip = false;
        // The entry has column -1 and no constant set, and the row does hold a cell. Neither a
        // value nor an error may come of it.
        OV_MapEntryFiller::fillItem(leaf(dateField, -1), *item, {}, {QStringLiteral("x")}, QStringLiteral("1"), errors,
                                    skip);
        QVERIFY(errors.isEmpty());
        QVERIFY(item->values().isEmpty());
        // A constant that does not convert is an error, not a value.
        ORVMapEntry bad = leaf(dateField, -1);
        // Given a constant, the same kind of entry is converted by the date rules, and "morgen"
        // fails them.
        bad.setConstValue(QStringLiteral("morgen"));
        OV_MapEntryFiller::fillItem(bad, *item, {}, {QStringLiteral("x")}, QStringLiteral("1"), errors, skip);
        QCOMPARE(errors.size(), 1);
        QVERIFY(errors.first().message().contains(QStringLiteral("Date morgen is not valid")));
        QVERIFY(item->values().isEmpty());
    }

    void nodeOfUnknownDefinition()
    {
        std::unique_ptr<OrveloItem> item(OV_DataObjectManager::instance()->createItem(QStringLiteral("article")));
        // An entry with children is a node: its definition names the kind of object to create, and
        // its children fill that object.
        ORVMapEntry node;
        node.setDataDefinition(QStringLiteral("KeineDefinition\u00c4"));
        node.addChild(leaf(QStringLiteral("X"), 0));
        QList<OV_ImportError> errors;
        bool skip = false;
        OV_MapEntryFiller::fillItem(node, *item, {}, {QStringLiteral("x")}, QStringLiteral("123"), errors, skip);
        // One error for the node and none for its child, which has no object it could be filled
        // into.
        QCOMPARE(errors.size(), 1);
        QCOMPARE(errors.first().errorType(), 5);
        QCOMPARE(errors.first().message(), QStringLiteral("Object for DataDefId: KeineDefinition\u00c4 not created !"));
    }

    // A media node makes one media row; its document type comes from the
    // source's suffix when the row has none.
    void mediaNode_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("typeCell");
        QTest::addColumn<int>("rows");
        QTest::addColumn<QString>("documentType");
        // A type taken from the suffix is written in capitals, also for a mixed-case suffix such
        // as "Png". A type given in the cell stays as written, here "tif", and a name without a
        // suffix leaves the type empty.
        QTest::newRow("suffix") << "img/a.jpg" << "" << 1 << "JPG";
        QTest::newRow("umlaut name") << "Bilder/Gr\u00fc\u00dfe.Png" << "" << 1 << "PNG";
        QTest::newRow("own type kept") << "img/a.jpg" << "tif" << 1 << "tif";
        QTest::newRow("no suffix") << "img/README" << "" << 1 << "";
        QTest::newRow("empty row") << "" << "" << 0 << "";
    }
    void mediaNode()
    {
        QFETCH(QString, source);
        QFETCH(QString, typeCell);
        QFETCH(int, rows);
        QFETCH(QString, documentType);
        std::unique_ptr<OrveloItem> item(OV_DataObjectManager::instance()->createItem(QStringLiteral("article")));
        QVERIFY(item);
        // The children are named by fields of the Medien definition, not of the article, and read
        // cells 0 and 1 of the two-cell row.
        ORVMapEntry media;
        media.setDataDefinition(QStringLiteral("Medien"));
        media.addChild(leaf(QStringLiteral("QUELLE"), 0));
        media.addChild(leaf(QStringLiteral("DOKUMENTTYP"), 1));
        QList<OV_ImportError> errors;
        bool skip = false;
        // The second of slack allows for a stored time without milliseconds: 12:00:05.000 for a
        // row made at 12:00:05.700 is still later than 12:00:04.700.
        const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
        OV_MapEntryFiller::fillItem(media, *item, {}, {source, typeCell}, QStringLiteral("4006381333931"), errors, skip);
        QVERIFY2(errors.isEmpty(), errors.isEmpty() ? "" : qPrintable(errors.first().message()));
        // Media rows are kept in the article as a list under the number of their definition, so
        // the name is turned into that number first.
        const QList<OrveloItem> list = item->list(OV_DataObjectManager::instance()->dataDefNo(QStringLiteral("Medien")));
        QCOMPARE(list.size(), rows);
        // When both cells are empty no media row is made, and first() below must not be called on
        // an empty list.
        if (rows == 0)
            return;
        QCOMPARE(list.first().value(360).toString(), source);
        QCOMPARE(list.first().value(369).toString(), documentType);
        // No entry supplies this field; filling the node sets it.
        QVERIFY(list.first().value(QStringLiteral("Changed")).toDateTime() >= before);
    }

    // The source columns of key and alternate-key fields, by definition:
    // media rows are keyed by type and kind, their alternate key is the source.
    void keyColumns()
    {
        const OV_DataDef media = OV_DataObjectManager::instance()->dataDef(QStringLiteral("Medien"));
        QVERIFY(media.isKeyField(QStringLiteral("DOKUMENTTYP")));
        // Each leaf has its own column number, so the sets below show which leaf they came from.
        ORVMapEntry node;
        node.setDataDefinition(QStringLiteral("Medien"));
        node.addChild(leaf(QStringLiteral("QUELLE"), 3));
        node.addChild(leaf(QStringLiteral("DOKUMENTTYP"), 4));
        // A constant has no source column, so its -1 must not turn up among the key columns.
        node.addChild(leaf(QStringLiteral("DOKUMENTART"), -1));
        const QString plain = fieldOf(QMetaType::QString, false, 10);
        OV_MappingDefinition def;
        def.setMappingEntries({node, leaf(plain, 7)});
        const QHash<QString, QSet<int>> keys = def.keyColumnsByDataDef();
        // The result is grouped by definition. Column 4 alone belongs to the key here; column 3
        // appears under the alternate key further down.
        QCOMPARE(keys.value(QStringLiteral("Medien")), QSet<int>{4});
        const QHash<QString, QSet<int>> alternate = def.alternateKeyColumnsByDataDef();
        QCOMPARE(alternate.value(QStringLiteral("Medien")), QSet<int>{3});
        // A plain article field is no key.
        for (const QSet<int> &columns : keys)
            QVERIFY(!columns.contains(7));
    }

    // TEXT2 (35 characters) by the one rule on every path: the source
    // conversion, the mapped-field check and the exchange tag map.
    void lengthCountsCharacters_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("fits");
        // Leaves exactly one place below the limit of 35. An emoji takes two QChars but counts as
        // one character, so 34 letters and an emoji fit although QString::size() is 36.
        const QString letters34 = QString(34, QLatin1Char('x'));
        QTest::newRow("emoji as the 35th character") << letters34 + QStringLiteral("😀") << true;
        QTest::newRow("emoji as the 36th character") << letters34 + QStringLiteral("y😀") << false;
        // "Café " written with a combining accent has six code points, and 29 more make 35. The
        // accent counts by itself, so the limit is on code points and not on what a reader sees as
        // one letter.
        QTest::newRow("combining marks, 35 code points")
            << QStringLiteral("Cafe\u0301 ") + QString(29, QChar(0x00e9)) << true;
        QTest::newRow("combining marks, 36 code points")
            << QStringLiteral("Cafe\u0301 ") + QString(30, QChar(0x00e9)) << false;
        QTest::newRow("Sorbian and Frisian, 35") << QStringLiteral("Łužica – Fryslân – Ærø – Šćěř 🇩🇪 ok") << true;
        // Each flag consists of two code points, so 18 of them count as 36, one too many, though
        // they look like 18 characters.
        QTest::newRow("flags, 36 code points") << QStringLiteral("🇩🇪").repeated(18) << false;
    }
    void lengthCountsCharacters()
    {
        QFETCH(QString, text);
        QFETCH(bool, fits);
        const QString field = QStringLiteral("TEXT2");
        // The texts are measured for a limit of 35; should the model have another one, this line
        // says so instead of the rows below failing.
        QCOMPARE(article.fieldLength(field), 35);
        QCOMPARE(OV_MapEntryFiller::convertValue(article, field, text, QString()).ok(), fits);
        QList<OV_ImportError> errors;
        // Takes the value as a QVariant and the field from the entry, unlike the conversion, which
        // gets the definition and the field by name.
        QCOMPARE(OV_MapEntryFiller::checkFieldLength(leaf(field, 0), QVariant(text), errors), fits);
        QVariant tagged;
        // Here the field is given by its id, and the converted value comes back through tagged;
        // just the verdict matters to this test.
        QCOMPARE(Orveloxml_TagMap::toFieldValue(text, article.fieldIdsByName().value(field), tagged, article), fits);
    }

    void lengthCheckIsLookedUpOnce()
    {
        const QString field = fieldOf(QMetaType::QString, false, 5);
        const int length = article.fieldLength(field);
        ORVMapEntry entry = leaf(field, 0);
        // -2 marks a length that has not been looked up yet, which differs from 0, the result for
        // a field without a known limit.
        QCOMPARE(entry.maxLength(), -2);
        QList<OV_ImportError> errors;
        QVERIFY(OV_MapEntryFiller::checkFieldLength(entry, QVariant(QString(length, QLatin1Char('a'))), errors));
        // The first check has written the limit into the entry, and later checks can take it from
        // there.
        QCOMPARE(entry.maxLength(), length);
        QVERIFY(!OV_MapEntryFiller::checkFieldLength(entry, QVariant(QString(length + 1, QLatin1Char('a'))), errors));
        QCOMPARE(errors.size(), 1);
        // Too long at this point has an error type of its own, not the 7 of a failed conversion.
        QCOMPARE(errors.first().errorType(), 364);
        QCOMPARE(errors.first().message(),
                 QStringLiteral("Field %1 of article exceeded the max. length of %2 chars").arg(field).arg(length));
        // Other types pass.
        QVERIFY(OV_MapEntryFiller::checkFieldLength(entry, QVariant(123456789), errors));
        // Numbers are not measured by their digits, so the list still holds the one error from the
        // text.
        QCOMPARE(errors.size(), 1);
    }

    // Lengths looked up when a mapping is loaded: every leaf, also below a
    // node, gets its field's length (a field of a detail definition by that
    // definition); a length already known stays; filling then only reads
    // the entries, so that threads may share them.
    void lengthsPrimedOnLoad()
    {
        const QString field = fieldOf(QMetaType::QString, false, 5);
        const int length = article.fieldLength(field);
        // The limit of a child's field comes from the definition named by its node, so the
        // expected value is asked for under Medien, not under the article.
        const int mediaSource = OV_DataObjectManager::instance()->fieldLength(QStringLiteral("Medien"),
                                                                               QStringLiteral("QUELLE"));
        QVERIFY(mediaSource > 0);
        ORVMapEntry media;
        media.setDataDefinition(QStringLiteral("Medien"));
        ORVMapEntry source = leaf(QStringLiteral("QUELLE"), 1);
        media.addChild(source);
        ORVMapEntry plain = leaf(field, 0);
        ORVMapEntry known = leaf(field, 2);
        // 3 is below the field's real length, which is at least 5, so a new lookup would be
        // visible as a changed number.
        known.setMaxLength(3);
        ORVMapEntry unknown = leaf(QStringLiteral("KEIN_FELD_ÄÖÜ"), 3);
        // The list and the node were given copies of the entries, while the checks below read the
        // original variables. They see the new lengths, so an entry and its copies share this
        // state.
        OV_MapEntryFiller::primeFieldLengths({plain, media, known, unknown});
        QCOMPARE(plain.maxLength(), length);
        QCOMPARE(source.maxLength(), mediaSource);
        QCOMPARE(known.maxLength(), 3);
        // A field the article does not have gets 0, so it counts as looked up and is not searched
        // for again.
        QCOMPARE(unknown.maxLength(), 0);
        // A node has no length itself and keeps the mark for "not looked up"; just its children
        // are filled in.
        QCOMPARE(media.maxLength(), -2);
        // The primed length decides; checking writes nothing.
        QList<OV_ImportError> errors;
        // Three characters pass and four do not, although the field itself would take at least
        // five: the length held by the entry is the one that counts.
        QVERIFY(OV_MapEntryFiller::checkFieldLength(known, QVariant(QStringLiteral("Ölf")), errors));
        QVERIFY(!OV_MapEntryFiller::checkFieldLength(known, QVariant(QStringLiteral("Ölfi")), errors));
        QCOMPARE(errors.size(), 1);
        QCOMPARE(known.maxLength(), 3);
        // Three characters repeated 200 times make 600, and they pass because a length of 0 means
        // no limit.
        QVERIFY(OV_MapEntryFiller::checkFieldLength(unknown, QVariant(QStringLiteral("😀 刀").repeated(200)), errors));
        QCOMPARE(errors.size(), 1);
    }
};

IV_TEST_CLASS(TestValueConversion)
#include "tst_valueconversion.moc"
