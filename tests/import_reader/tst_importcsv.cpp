/*
 * Runs known texts and byte sequences through OV_CsvReader and OV_ImportManager and compares the
 * rows, error texts, signals and codecs that come back. Most tests are pairs: a _data slot fills a
 * table and Qt Test calls the slot of the same name once per table row. Text goes straight into
 * the scanner, while byte input is first written to a fresh file in a shared temporary directory
 * and read from there. The chunked tests read one file again at each chunk size and demand the
 * same result, so rows must not depend on where a read ends. Apart from the directory and the file
 * counter, tests share no state and build their own reader.
 */
#include "TestMain.h"

#include "core/OV_CsvReader.h"
#include "import/OV_ImportManager.h"

#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QMultiHash>
#include <QSignalSpy>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>
#include <QTextCodec>

using Rows = QList<QStringList>;

namespace {

// Collects what the scanner hands over, so a test can compare whole tables. Rows delivered before
// a failed scan are still returned; whether the scan succeeded goes to closed, and quoteLine is
// passed on to the scanner as given, null included.
Rows scanImportRows(const QString &text, const QString &separator, bool quoted, bool *closed = nullptr,
                    int *quoteLine = nullptr)
{
    Rows rows;
    OV_CsvReader reader;
    // The handler must return true to be given the next row; false would end the scan early. The
    // row arrives by non-const reference and is copied here, so the collected list does not depend
    // on what happens to it afterwards.
    const bool ok = reader.scanImport(text, separator, quoted, [&](QStringList &row, int) {
        rows << row;
        return true;
    }, quoteLine);
    if (closed)
        *closed = ok;
    return rows;
}

// Reduces the recorded emissions to the first argument of each, in the order they were emitted, so
// a list of expected error texts can be compared in one step. The signal must have at least one
// argument, as at(0) does no bounds handling of its own.
QStringList firstCsvArgs(const QSignalSpy &spy)
{
    QStringList texts;
    for (const QList<QVariant> &args : spy)
        texts << args.at(0).toString();
    return texts;
}

} // namespace

class TestImportCsv : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // Counted up before use, so the first file is src1.csv. A new number per call keeps one table
    // row from reading or overwriting the bytes of another.
    int m_files = 0;

    // Stops the whole run with qFatal on a failed or short write, because the QVERIFY macros
    // return without a value and cannot be used in a function that returns a path. The local QFile
    // is closed and flushed when the function returns, so the caller can open the path at once.
    // The files are removed together with m_dir.
    QString writeFile(const QByteArray &bytes)
    {
        const QString path = m_dir.filePath(QStringLiteral("src%1.csv").arg(++m_files));
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            qFatal("cannot write %s", qPrintable(path));
        return path;
    }

private slots:
    // Qt Test calls this slot once before the other tests. If it fails, the remaining tests are
    // not run, so writeFile does not have to check the directory itself.
    void initTestCase() { QVERIFY(m_dir.isValid()); }

    // Quoted fields hold separators, doubled quotes and line breaks; fields
    // are trimmed outside the quotes.
    void tokenize_data()
    {
        // Each row gives the input, the separator as a user would type it, the quoted flag and the
        // complete expected table. An additional, missing or differently split row therefore fails
        // the comparison.
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("separator");
        QTest::addColumn<bool>("quoted");
        QTest::addColumn<Rows>("rows");

        const QString semi = QStringLiteral(";");
        QTest::newRow("plain crlf") << QStringLiteral("a;b;c\r\nd;e;f\r\n") << semi << true
                                    << Rows{{"a", "b", "c"}, {"d", "e", "f"}};
        // The raw text is "a;b";"c""d". The separator inside the first pair of quotes does not
        // split, and the doubled quote in the second field becomes one, giving a;b and c"d.
        QTest::newRow("separator and doubled quote in quotes")
            << QStringLiteral("\"a;b\";\"c\"\"d\"\r\n") << semi << true << Rows{{"a;b", "c\"d"}};
        QTest::newRow("quoted first field after an unquoted line")
            << QStringLiteral("x;y\r\n\"a;b\";c\r\n") << semi << true << Rows{{"x", "y"}, {"a;b", "c"}};
        QTest::newRow("line break in quotes")
            << QStringLiteral("\"line1\nline2\";x\nnext;y\n") << semi << true
            << Rows{{"line1\nline2", "x"}, {"next", "y"}};
        // Line breaks inside quotes are data and are not normalised: both the carriage return and
        // the line feed must come back.
        QTest::newRow("crlf in quotes kept")
            << QStringLiteral("\"a\r\nb\";c\r\n") << semi << true << Rows{{"a\r\nb", "c"}};
        QTest::newRow("multi-character separator")
            << QStringLiteral("a||b||\"c||d\"\n") << QStringLiteral("||") << true
            << Rows{{"a", "b", "c||d"}};
        // A separator of several characters splits only on a full match. In a|b||c the single bar
        // stays in the first field, which gives a|b and c.
        QTest::newRow("half a long separator is text")
            << QStringLiteral("a|b||c\n") << QStringLiteral("||") << false << Rows{{"a|b", "c"}};
        QTest::newRow("non-ascii separator") << QStringLiteral("a\u00a6\"b\u00a6c\"\u00a6d\n") << QStringLiteral("\u00a6")
                                             << true << Rows{{"a", "b\u00a6c", "d"}};
        // This emoji lies outside the basic plane and is a surrogate pair in a QString. A
        // separator that looks like one character is thus two QChars long, and code that compares
        // a single QChar would not find it.
        QTest::newRow("emoji separator") << QStringLiteral("a\U0001F98Ab\n") << QStringLiteral("\U0001F98A") << false
                                         << Rows{{"a", "b"}};
        // The separator here is two characters, a backslash and a t, while the text holds a real
        // tab. The scanner has to translate the typed form before it searches; the next row asks
        // the same for an escaped bar.
        QTest::newRow("backslash t is tab") << QStringLiteral("a\tb\n") << QStringLiteral("\\t") << false
                                           << Rows{{"a", "b"}};
        QTest::newRow("backslash bar is bar") << QStringLiteral("a|b\n") << QStringLiteral("\\|") << false
                                             << Rows{{"a", "b"}};
        QTest::newRow("fields trimmed") << QStringLiteral("  a ; b \n") << semi << false << Rows{{"a", "b"}};
        QTest::newRow("blanks inside quotes kept")
            << QStringLiteral(" \" a \" ;b\n") << semi << true << Rows{{" a ", "b"}};
        // With the flag off, a quote has no meaning and the separator between the quotes splits.
        // The text "a;b";c becomes three fields, of which the first two each keep one quote.
        QTest::newRow("without quoted flag quotes are text")
            << QStringLiteral("\"a;b\";c\n") << semi << false << Rows{{"\"a", "b\"", "c"}};
        // A quote opens a quoted field only at the field's start. Here it follows a 5, so it stays
        // as text and the separator behind it still splits.
        QTest::newRow("quote inside an unquoted field")
            << QStringLiteral("5\" screen;x\n") << semi << true << Rows{{"5\" screen", "x"}};
        QTest::newRow("empty quoted field") << QStringLiteral("\"\";x\n") << semi << true
                                           << Rows{{"", "x"}};
        // Characters between the closing quote and the next separator are not dropped or reported
        // but appended to the field: "ab"cd gives abcd.
        QTest::newRow("text after the closing quote")
            << QStringLiteral("\"ab\"cd;e\n") << semi << true << Rows{{"abcd", "e"}};
        // The end of the text finishes the last row just as a line end would, so a closing quote
        // as the very last character must not count as unclosed.
        QTest::newRow("quoted field at the end of the text")
            << QStringLiteral("a;\"x\"") << semi << true << Rows{{"a", "x"}};
        // At the end of the text a trailing separator adds no field: a;b; gives two fields. In the
        // next row the same separator stands before a line end and does add an empty third field.
        // Both results are fixed here, so a change to the end-of-text handling must keep them
        // apart.
        QTest::newRow("trailing separator at the end of the text")
            << QStringLiteral("a;b;") << semi << true << Rows{{"a", "b"}};
        QTest::newRow("trailing separator before a line end")
            << QStringLiteral("a;b;\n") << semi << true << Rows{{"a", "b", ""}};
        // The second line feed is swallowed together with the first, so the blank line between a
        // and b yields no row, not even one with an empty field.
        QTest::newRow("lf blank line taken with the line end")
            << QStringLiteral("a\n\nb\n") << semi << true << Rows{{"a"}, {"b"}};
        QTest::newRow("sorbian, frisian and emoji")
            << QStringLiteral("\"\u0141u\u017eica \U0001F98A\";Fr\u00e2ske Fryslan;\u017ar\u011bdni\u0107a\n")
            << semi << true
            << Rows{{"\u0141u\u017eica \U0001F98A", "Fr\u00e2ske Fryslan", "\u017ar\u011bdni\u0107a"}};
        QTest::newRow("control characters stay inside a field")
            << QStringLiteral("a\u0001b;\"c\u0007\";d\n") << semi << true << Rows{{"a\u0001b", "c\u0007", "d"}};
    }
    void tokenize()
    {
        QFETCH(QString, text);
        QFETCH(QString, separator);
        QFETCH(bool, quoted);
        QFETCH(Rows, rows);
        // Starts with the value the test does not expect, as does its counterpart in
        // unclosedQuote, so the check passes only on what the scan reported.
        bool closed = false;
        QCOMPARE(scanImportRows(text, separator, quoted, &closed), rows);
        QVERIFY(closed);
    }

    // An unclosed quote is an error naming the line where it opened.
    void unclosedQuote_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("line");
        QTest::newRow("first line") << QStringLiteral("\"abc") << 1;
        QTest::newRow("second line lf") << QStringLiteral("a;b\n\"open;c\nd\n") << 2;
        QTest::newRow("third line crlf") << QStringLiteral("a\r\nb\r\nc;\"d\"\"\r\n") << 3;
        QTest::newRow("after a closed multi-line field")
            << QStringLiteral("\"x\ny\";1\r\n\"z;2\r\n") << 3;
        QTest::newRow("lone cr ends a line") << QStringLiteral("a\rb\r\"c") << 3;
    }
    void unclosedQuote()
    {
        QFETCH(QString, text);
        QFETCH(int, line);
        bool closed = true;
        int quoteLine = 0;
        scanImportRows(text, QStringLiteral(";"), true, &closed, &quoteLine);
        QVERIFY(!closed);
        QCOMPARE(quoteLine, line);

        // The same text now goes through a file and the import reader. The failure must arrive
        // there in three ways: as the false return, as error id and text with the line number, and
        // as exactly one s_error signal.
        OV_ImportManager reader;
        QSignalSpy errors(&reader, &OV_ImportManager::s_error);
        Rows rows;
        OV_ImportReadOptions options;
        options.separator = QStringLiteral(";");
        // Set explicitly because a key column of -1 makes the read fail with another error, as
        // openFailures shows, before the quote could matter.
        options.keyColumn = 0;
        options.quoted = true;
        QVERIFY(!reader.readQuotedCsvFile(writeFile(text.toUtf8()), rows, nullptr, nullptr, options));
        QCOMPARE(reader.errorId(), int(OV_CsvReader::ErrorUnclosedQuote));
        QVERIFY2(reader.errorText().contains(QStringLiteral("line %1").arg(line)),
                 qPrintable(reader.errorText()));
        QCOMPARE(errors.count(), 1);
    }

    // Key column, first row, rows to ignore and empty keys of the import
    // reader.
    void rowFilter_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("keyColumn");
        QTest::addColumn<int>("firstRow");
        QTest::addColumn<QList<int>>("ignore");
        QTest::addColumn<Rows>("rows");
        QTest::addColumn<QList<int>>("emptyKeys");
        QTest::addColumn<QStringList>("errors");

        const QByteArray three("a;b;c\r\nd;e;f\r\n");
        QTest::newRow("all rows") << three << 0 << 0 << QList<int>{} << Rows{{"a", "b", "c"}, {"d", "e", "f"}}
                                  << QList<int>{} << QStringList{};
        // Key columns are counted from 0 in the options but from 1 in the message, so 3 is
        // reported as column 4. Each row too short for the key gives its own message, and the read
        // as a whole still succeeds with no rows.
        QTest::newRow("key column beyond each row")
            << three << 3 << 0 << QList<int>{} << Rows{} << QList<int>{}
            << QStringList{"csv import key column 4 out of range at row 1",
                           "csv import key column 4 out of range at row 2"};
        // firstRow is an index from 0, so 1 skips exactly the header record.
        QTest::newRow("header skipped by first row")
            << QByteArray("EAN;Name\n4006381333931;Stift\n") << 0 << 1 << QList<int>{}
            << Rows{{"4006381333931", "Stift"}} << QList<int>{} << QStringList{};
        QTest::newRow("rows to ignore") << QByteArray("1;a\n2;b\n3;c\n") << 0 << 0 << QList<int>{1}
                                        << Rows{{"1", "a"}, {"3", "c"}} << QList<int>{} << QStringList{};
        // An empty key is no error: the row is left out and its index, counted from 0, is put into
        // the list of empty keys. An unquoted empty field and a quoted empty one are treated
        // alike, hence indexes 1 and 2.
        QTest::newRow("empty key") << QByteArray("1;a\n;b\n\"\";c\n") << 0 << 0 << QList<int>{}
                                   << Rows{{"1", "a"}} << QList<int>{1, 2} << QStringList{};
        // The key sits in the third field, which the second record does not have. Only that record
        // is dropped and reported, as row 2 counted from 1; the records around it are kept.
        QTest::newRow("short row reported, others kept")
            << QByteArray("1;a;x\n2\n3;c;z\n") << 2 << 0 << QList<int>{} << Rows{{"1", "a", "x"}, {"3", "c", "z"}}
            << QList<int>{} << QStringList{"csv import key column 3 out of range at row 2"};
        // The first record spans two lines. Index 1 in the rows to ignore therefore means 2;x,
        // which stands on the third line of the file.
        QTest::newRow("row numbers count records, not lines")
            << QByteArray("\"a\nb\";1\n2;x\n3;y\n") << 0 << 0 << QList<int>{1}
            << Rows{{"a\nb", "1"}, {"3", "y"}} << QList<int>{} << QStringList{};
    }
    void rowFilter()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(int, keyColumn);
        QFETCH(int, firstRow);
        QFETCH(QList<int>, ignore);
        QFETCH(Rows, rows);
        QFETCH(QList<int>, emptyKeys);
        QFETCH(QStringList, errors);

        OV_ImportManager reader;
        QSignalSpy spy(&reader, &OV_ImportManager::s_error);
        OV_ImportReadOptions options;
        options.separator = QStringLiteral(";");
        options.keyColumn = keyColumn;
        options.firstRow = firstRow;
        // Built from an iterator range, since the table holds a list while the option takes a set.
        options.rowsToIgnore = QSet<int>(ignore.cbegin(), ignore.cend());
        options.quoted = true;
        Rows result;
        QList<int> emptyKeyRows;
        // The return value tells whether the file could be read to its end, not whether every row
        // was accepted. Rejected rows show up only in the signal texts and the list of empty keys
        // compared below.
        QVERIFY(reader.readQuotedCsvFile(writeFile(bytes), result, nullptr, &emptyKeyRows, options));
        QCOMPARE(result, rows);
        QCOMPARE(emptyKeyRows, emptyKeys);
        QCOMPARE(firstCsvArgs(spy), errors);
    }

    // The entry's code page decodes the bytes; a byte-order mark decides
    // over it; no code page means UTF-8.
    void codePage_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("codePage");
        QTest::addColumn<QString>("first");

        QTest::newRow("windows-1252 euro and umlaut")
            << QByteArray("\x80 M\xfcller;1\n") << QStringLiteral("Windows-1252") << QStringLiteral("\u20ac M\u00fcller");
        // The e after the sharp s is written as \x65 because a hex escape takes in all hex digits
        // that follow: \xdfe would be read as one oversized value instead of a byte and a letter.
        QTest::newRow("windows-1252 quotes and dash")
            << QByteArray("\x93Gr\xf6\xdf\x65\x94 \x96 x;1\n") << QStringLiteral("windows-1252")
            << QStringLiteral("\u201cGr\u00f6\u00dfe\u201d \u2013 x");
        QTest::newRow("iso-8859-1") << QByteArray("Fr\xe2ske;1\n") << QStringLiteral("ISO-8859-1")
                                    << QStringLiteral("Fr\u00e2ske");
        QTest::newRow("utf-8") << QByteArray("\xc5\x81u\xc5\xbeica \xf0\x9f\xa6\x8a;1\n") << QStringLiteral("UTF-8")
                               << QStringLiteral("\u0141u\u017eica \U0001F98A");
        QTest::newRow("no code page is utf-8") << QByteArray("\xc3\xa4;1\n") << QString() << QStringLiteral("\u00e4");
        QTest::newRow("utf-8 bom over windows-1252")
            << QByteArray("\xef\xbb\xbf\xc3\xa4;1\n") << QStringLiteral("Windows-1252") << QStringLiteral("\u00e4");
        // Writes the low byte of each unit before the high one, to match the FF FE mark in front.
        // U+0141 becomes the bytes 41 01, independent of the byte order of the machine.
        QByteArray utf16("\xff\xfe", 2);
        for (QChar c : QStringLiteral("\u0141x;1\n"))
            utf16.append(char(c.unicode() & 0xff)).append(char(c.unicode() >> 8));
        QTest::newRow("utf-16le bom") << utf16 << QStringLiteral("ISO-8859-1") << QStringLiteral("\u0141x");
        // If the mark stayed in the text, the quote would no longer be the first character of the
        // field and the separator inside it would split. A first value of a;b shows that the mark
        // was removed before scanning.
        QTest::newRow("bom not part of a quoted first field")
            << QByteArray("\xef\xbb\xbf\"a;b\";1\n") << QStringLiteral("UTF-8") << QStringLiteral("a;b");
    }
    void codePage()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, codePage);
        QFETCH(QString, first);

        QTextCodec *codec = OV_CsvReader::codecForCodePage(codePage);
        // An empty code page gives no codec, which the reader then takes as UTF-8. A named one has
        // to give a codec, so a name that Qt does not know fails here and not later as wrongly
        // decoded text.
        QCOMPARE(codec == nullptr, codePage.isEmpty());
        OV_ImportManager reader;
        OV_ImportReadOptions options;
        options.separator = QStringLiteral(";");
        options.keyColumn = 0;
        options.quoted = true;
        Rows rows;
        QVERIFY(reader.readQuotedCsvFile(writeFile(bytes), rows, codec, nullptr, options));
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows.at(0).value(0), first);
    }

    // A byte-order mark decides over the codec the caller gives, also for
    // the built-in lists' reader; the mark never reaches the first key.
    void bomOverGivenCodec()
    {
        OV_ImportManager reader;
        QMultiHash<QString, QStringList> rows;
        QTextCodec *latin1 = QTextCodec::codecForName("ISO-8859-1");
        QTextCodec *codec = latin1;
        // The codec goes in by address, so the reader could replace it. Here the mark makes it
        // decode C3 A4 as one letter, yet the caller's ISO-8859-1 pointer must be unchanged
        // afterwards. Compare fixedLengthFile, where a null pointer is filled in.
        QVERIFY(reader.readCsvFile(writeFile("\xef\xbb\xbf\xc3\xa4;1\r\n"), QStringLiteral(";"), rows, 0, &codec));
        QCOMPARE(rows.keys(), QStringList{QStringLiteral("\u00e4")});
        QCOMPARE(codec, latin1);
    }

    // Covers the two refusals that come before any row is read: a key column that is not set, id
    // 4, and a file that does not exist, id 1. One reader serves both, so the second failure must
    // also replace the id and text of the first. The row list has to stay empty.
    void openFailures()
    {
        OV_ImportManager reader;
        OV_ImportReadOptions options;
        options.separator = QStringLiteral(";");
        Rows rows;
        options.keyColumn = -1;
        QVERIFY(!reader.readQuotedCsvFile(writeFile("a\n"), rows, nullptr, nullptr, options));
        QCOMPARE(reader.errorId(), 4);
        QVERIFY(reader.errorText().startsWith(QStringLiteral("csv import key column not set")));
        options.keyColumn = 0;
        const QString missing = m_dir.filePath(QStringLiteral("missing.csv"));
        QVERIFY(!reader.readQuotedCsvFile(missing, rows, nullptr, nullptr, options));
        QCOMPARE(reader.errorId(), 1);
        QCOMPARE(reader.errorText(), QStringLiteral("csv file \" %1 \" not found !").arg(missing));
        QVERIFY(rows.isEmpty());
    }

    // The file read in chunks gives the rows of the whole text, wherever
    // a chunk ends: every chunk size from one byte to the whole file.
    void chunkedRead_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("codePage");
        QTest::addColumn<QString>("separator");
        QTest::addColumn<bool>("quoted");
        QTest::addColumn<Rows>("expected");
        const QString semi = QStringLiteral(";");
        QTest::newRow("quoted line break") << QByteArray("1;\"Zeile eins\r\nZeile zwei\";x\r\n2;y\r\n") << QString()
                                           << semi << true << Rows{{"1", "Zeile eins\r\nZeile zwei", "x"}, {"2", "y"}};
        // The last field is four quotes in a row: an opening one, a doubled one and a closing one,
        // so its value is a single quote. With small chunks the read can end between two quotes,
        // when it is still undecided whether the first closes the field.
        QTest::newRow("doubled quotes and separator in quotes")
            << QByteArray("1;\"sag \"\"hi\"\"; bitte\";x\n2;\"\"\"\"\n") << QString() << semi << true
            << Rows{{"1", "sag \"hi\"; bitte", "x"}, {"2", "\""}};
        // The second field joins characters of two, four and three bytes. Chunks of one to three
        // bytes cut through them, so undecoded bytes have to be carried over into the next chunk.
        QTest::newRow("multi-byte utf-8") << QByteArray("1;\xc3\xa4\xf0\x9f\xa6\x8a\xe6\x97\xa5;z\n2;\xc3\x9f\n")
                                          << QStringLiteral("UTF-8") << semi << false
                                          << Rows{{"1", QStringLiteral("\u00e4\U0001F98A\u65e5"), "z"},
                                                  {"2", QStringLiteral("\u00df")}};
        // Chunks can end after the first or second character of the separator, and the last field
        // is closed by the end of the file alone.
        QTest::newRow("long separator, last line without line end")
            << QByteArray("1<|>a<|>b\n2<|>c<|>\"d<|>e\"") << QString() << QStringLiteral("<|>") << true
            << Rows{{"1", "a", "b"}, {"2", "c", "d<|>e"}};
        QTest::newRow("multi-byte separator") << QByteArray("1\xc2\xa6\xc3\xa4\xc2\xa6x\n") << QStringLiteral("UTF-8")
                                              << QStringLiteral("\u00a6") << false
                                              << Rows{{"1", QStringLiteral("\u00e4"), "x"}};
        QTest::newRow("utf-8 bom") << QByteArray("\xef\xbb\xbf\"1\";a\n") << QStringLiteral("Windows-1252") << semi
                                   << true << Rows{{"1", "a"}};
        QTest::newRow("crlf, lf and cr") << QByteArray("1;a\r\n2;b\n3;c\r4;d") << QString() << semi << false
                                         << Rows{{"1", "a"}, {"2", "b"}, {"3", "c"}, {"4", "d"}};
        // Mixed runs of CR and LF between records must add no rows of their own, also when a chunk
        // ends in the middle of such a run.
        QTest::newRow("lf cr lf is one line end") << QByteArray("1;a\n\r\n2;b\r\r\n3;c") << QString() << semi
                                                  << false << Rows{{"1", "a"}, {"2", "b"}, {"3", "c"}};
        QTest::newRow("empty lines and empty keys") << QByteArray("\n1;a\n\n\r\n;leer\n2;b\n\n") << QString() << semi
                                                    << true << Rows{{"1", "a"}, {"2", "b"}};
        QTest::newRow("windows-1252") << QByteArray("1;\x80 \xe4\x96\n2;\x9f\n") << QStringLiteral("Windows-1252")
                                      << semi << false
                                      << Rows{{"1", QStringLiteral("\u20ac \u00e4\u2013")}, {"2", QStringLiteral("\u0178")}};
        QByteArray utf16("\xff\xfe");
        const QString utf16Text = QStringLiteral("1;\u0141\U0001F98A\r\n2;\u00e4");
        // size() counts UTF-16 units of two bytes each, hence the factor. The emoji takes two
        // units, so small chunks can split a unit as well as a surrogate pair.
        utf16.append(reinterpret_cast<const char *>(utf16Text.utf16()), utf16Text.size() * 2);
        QTest::newRow("utf-16le bom") << utf16 << QStringLiteral("ISO-8859-1") << semi << false
                                      << Rows{{"1", QStringLiteral("\u0141\U0001F98A")}, {"2", QStringLiteral("\u00e4")}};
        // The length is given because the constructor would otherwise stop at the zero byte. An
        // octal escape takes at most three digits, so \000 is the zero and the 3 after it is text:
        // 4 bytes for the first line, 3 for 2;b, the zero, and 4 for the rest make 12. What
        // follows the zero is not read.
        QTest::newRow("text ends at a nul") << QByteArray("1;a\n2;b\0003;c\n", 12) << QString() << semi << false
                                            << Rows{{"1", "a"}, {"2", "b"}};
        // The file ends after the first byte of a two-byte character. The incomplete rest must
        // come out as one replacement character and not be lost when the last chunk is done.
        QTest::newRow("utf-8 cut off at the end") << QByteArray("1;a\xc3") << QString() << semi << false
                                                  << Rows{{"1", QStringLiteral("a\ufffd")}};
        QTest::newRow("control characters and blanks")
            << QByteArray("1;\" a\x01\tb \" ;\x7f\n") << QString() << semi << true << Rows{{"1", " a\x01\tb ", "\x7f"}};
    }
    void chunkedRead()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, codePage);
        QFETCH(QString, separator);
        QFETCH(bool, quoted);
        QFETCH(Rows, expected);
        QTextCodec *codec = OV_CsvReader::codecForCodePage(codePage);

        // The whole text decoded at once and scanned.
        QString text = OV_CsvReader::decode(bytes, codec, QTextCodec::codecForName("UTF-8"));
        // Cuts the text at the first zero character by hand, so the in-memory scan covers the same
        // part that the file reader delivers.
        if (text.indexOf(QChar(u'\0')) >= 0)
            text.truncate(text.indexOf(QChar(u'\0')));
        Rows whole;
        for (const QStringList &row : scanImportRows(text, separator, quoted)) {
            // The plain scan knows no key column and also returns rows whose first field is empty.
            // The file reader drops these, so they are dropped here too before both results are
            // held against the same table.
            if (!row.first().isEmpty())
                whole << row;
        }
        QCOMPARE(whole, expected);

        const QString path = writeFile(bytes);
        QList<int> wholeEmptyKeys;
        // Runs to one byte more than the file holds. The last two sizes cover a chunk that ends
        // exactly with the file and one that is larger than the file.
        for (int chunk = 1; chunk <= bytes.size() + 1; ++chunk) {
            OV_CsvReader reader;
            OV_CsvReader::CsvOptions options;
            options.separator = separator;
            options.quoted = quoted;
            options.chunkBytes = chunk;
            Rows rows;
            QList<int> places;
            QList<int> emptyKeys;
            // emptyKeys collects the dropped rows, while the handler sees just the accepted ones
            // together with their place.
            QVERIFY(reader.readQuotedCsvRows(path, codec, &emptyKeys, options, [&](QStringList &row, int place) {
                rows << row;
                places << place;
                return true;
            }));
            QVERIFY2(rows == expected, qPrintable(QStringLiteral("chunk %1").arg(chunk)));
            // Places number the delivered rows without gaps. In the row with empty keys, ;leer
            // stands between 1;a and 2;b, and yet 2;b must have place 1.
            for (int i = 0; i < places.size(); ++i)
                QCOMPARE(places.at(i), i);
            // The table has no column for empty keys. The one-byte read sets the reference, and
            // all larger chunks must report the same rows.
            if (chunk == 1)
                wholeEmptyKeys = emptyKeys;
            QCOMPARE(emptyKeys, wholeEmptyKeys);
        }
    }

    // An unclosed quote names its line whatever the chunks; a handler that
    // says stop ends the read early.
    void chunkedUnclosedQuote_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("line");
        QTest::newRow("after a multi-line field") << QByteArray("1;\"a\nb\"\n2;c\r\n3;\"offen\n4;d\n") << 4;
        QTest::newRow("after lf cr lf") << QByteArray("1;a\n\r\n2;\"x") << 3;
        QTest::newRow("first line") << QByteArray("\"\xc3\xa4") << 1;
    }
    void chunkedUnclosedQuote()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(int, line);
        const QString path = writeFile(bytes);
        for (int chunk = 1; chunk <= bytes.size() + 1; ++chunk) {
            OV_CsvReader reader;
            OV_CsvReader::CsvOptions options;
            options.separator = QStringLiteral(";");
            options.quoted = true;
            options.chunkBytes = chunk;
            // The handler always asks for more and there is no list for empty keys, so the false
            // return can come only from the quote left open at the end of the file.
            QVERIFY(!reader.readQuotedCsvRows(path, nullptr, nullptr, options, [](QStringList &, int) { return true; }));
            QCOMPARE(reader.errorId(), int(OV_CsvReader::ErrorUnclosedQuote));
            QVERIFY2(reader.errorText().endsWith(QStringLiteral("line %1 is not closed").arg(line)),
                     qPrintable(reader.errorText()));
        }
    }
    void chunkedStop()
    {
        const QString path = writeFile("1;a\n2;b\n3;c\n4;d\n");
        // The file has 16 bytes, four lines of four, so 17 is the size beyond the whole file. With
        // large chunks all rows are in memory at once, and the reader must still stop handing them
        // out.
        for (int chunk = 1; chunk <= 17; ++chunk) {
            OV_CsvReader reader;
            OV_CsvReader::CsvOptions options;
            options.separator = QStringLiteral(";");
            options.chunkBytes = chunk;
            QStringList keys;
            // Returns false on the second row. That row has already been delivered, no third one
            // may follow, and the read still returns true: a stop asked for by the handler is not
            // an error.
            QVERIFY(reader.readQuotedCsvRows(path, nullptr, nullptr, options, [&](QStringList &row, int) {
                keys << row.first();
                return keys.size() < 2;
            }));
            QCOMPARE(keys, QStringList({"1", "2"}));
        }
    }

    // Each column takes exactly its width.
    void fixedLength_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QList<int>>("widths");
        QTest::addColumn<Rows>("rows");

        QTest::newRow("ABCDE widths 3 and 2") << QStringLiteral("ABCDE") << QList<int>{3, 2} << Rows{{"ABC", "DE"}};
        QTest::newRow("width 1 first") << QStringLiteral("ABC") << QList<int>{1, 2} << Rows{{"A", "BC"}};
        // A column takes what is left of the line, here AB for width 3. Columns after the end of
        // the line become empty fields, so a row has as many fields as there are widths.
        QTest::newRow("short line") << QStringLiteral("AB") << QList<int>{3, 2} << Rows{{"AB", ""}};
        QTest::newRow("crlf lines, no row after the last line end")
            << QStringLiteral("ABCDE\r\nFGHIJ\r\n") << QList<int>{3, 2} << Rows{{"ABC", "DE"}, {"FGH", "IJ"}};
        // The cut is made on the raw text and the blanks are tidied afterwards. The first six
        // characters hold A and B with blanks around them and become "A B"; the last four hold C.
        // Tidying first would shift the columns.
        QTest::newRow("fields simplified") << QStringLiteral(" A  B   C ") << QList<int>{6, 4}
                                           << Rows{{"A B", "C"}};
        // Unlike in the CSV scan, an empty line does count here and gives a row of empty fields.
        QTest::newRow("empty line gives empty fields") << QStringLiteral("AB\n\nCD\n") << QList<int>{1, 1}
                                                       << Rows{{"A", "B"}, {"", ""}, {"C", "D"}};
        // A width of -1 yields an empty field and does not move the position, so the next column
        // starts at the same character and takes AB. The C lies past the last column.
        QTest::newRow("unset width takes nothing") << QStringLiteral("ABC") << QList<int>{-1, 2}
                                                   << Rows{{"", "AB"}};
        // Widths count whole characters, not QChars. The emoji needs two QChars but fills a column
        // of width 1; otherwise the columns after it would start too early.
        QTest::newRow("emoji counts as one character")
            << QStringLiteral("\U0001F98Aab\u0141c") << QList<int>{1, 2, 2}
            << Rows{{"\U0001F98A", "ab", "\u0141c"}};
    }
    void fixedLength()
    {
        QFETCH(QString, text);
        QFETCH(QList<int>, widths);
        QFETCH(Rows, rows);
        QCOMPARE(OV_CsvReader::splitFixedLength(text, widths), rows);
    }

    // The same rows from a UTF-8 file read in chunks of any size, with a
    // first row and a row to ignore counted over all lines.
    void fixedLengthChunked_data() { fixedLength_data(); }
    void fixedLengthChunked()
    {
        QFETCH(QString, text);
        QFETCH(QList<int>, widths);
        QFETCH(Rows, rows);
        // The mark is put in front so that a reader given no codec has to find UTF-8 by itself. It
        // must not count towards the first column's width.
        const QByteArray bytes = "\xef\xbb\xbf" + text.toUtf8();
        const QString path = writeFile(bytes);
        // The filter below ignores the last line by its index, so the last expected row goes as
        // well. For ABCDE alone that leaves nothing to deliver, and the read must still succeed.
        Rows expected = rows;
        if (!expected.isEmpty())
            expected.removeAt(expected.size() - 1);
        for (int chunk = 1; chunk <= bytes.size() + 1; ++chunk) {
            OV_CsvReader reader;
            // Null on purpose: the reader has to fill in the codec it decided on, which is checked
            // after the read. It is reset for each chunk size, so no pass can use the result of
            // the one before.
            QTextCodec *codec = nullptr;
            Rows read;
            QList<int> places;
            const OV_CsvReader::RowFilter filter{0, 0, {int(rows.size()) - 1}};
            QVERIFY(reader.readFixedLengthRows(path, widths, 0, &codec, filter, chunk, [&](QStringList &row, int place) {
                read << row;
                places << place;
                return true;
            }));
            QVERIFY2(read == expected, qPrintable(QStringLiteral("chunk %1").arg(chunk)));
            for (int i = 0; i < places.size(); ++i)
                QCOMPARE(places.at(i), i);
            QVERIFY(codec);
            QCOMPARE(codec->name(), QByteArray("UTF-8"));
        }
    }

    // Takes the widths from column definitions and reads through the import reader, first with a
    // given codec, then with none, then with a key column that is not set.
    void fixedLengthFile()
    {
        OV_ImportManager reader;
        OV_ImportReadOptions options;
        QList<OV_ImportColumnDef> columns;
        for (int width : {13, 10, 6}) {
            OV_ImportColumnDef column;
            column.setFixedLength(width);
            columns << column;
        }
        options.fixedLengths = OV_ImportReadOptions::fixedLengthsOf(columns);
        QCOMPARE(options.fixedLengths, (QList<int>{13, 10, 6}));
        QTextCodec *codec = OV_CsvReader::codecForCodePage(QStringLiteral("Windows-1252"));
        Rows rows;
        const QByteArray bytes("EAN          NAME      PRICE \r\n"
                               "4006381333931M\xfcller    3.99  \r\n"
                               "4006381333932skip      1     \r\n"
                               "4006381333933\x80uro      12    \r\n");
        // The header goes because of the first row 1. The ignored index 2 is counted from 0 over
        // all lines of the file, header included, so it hits the line with "skip" and not the one
        // after it.
        QVERIFY(reader.readFixedLengthFile(writeFile(bytes), options, rows, 0, &codec, 1, QSet<int>{2}));
        QCOMPARE(rows, (Rows{{"4006381333931", "M\u00fcller", "3.99"}, {"4006381333933", "\u20acuro", "12"}}));

        // Without a codec the reader stores the one it chose, here UTF-8 from the mark. The line
        // has just two characters, both within the first width of 13, so the other two fields are
        // empty.
        QTextCodec *none = nullptr;
        rows.clear();
        QVERIFY(reader.readFixedLengthFile(writeFile("\xef\xbb\xbf\xc3\xa4x\n"), options, rows, 0, &none));
        QVERIFY(none);
        QCOMPARE(none->name(), QByteArray("UTF-8"));
        QCOMPARE(rows, (Rows{{"\u00e4x", "", ""}}));

        // A key column of -1 is refused with the same id 4 as in the CSV read.
        QVERIFY(!reader.readFixedLengthFile(writeFile("x\n"), options, rows, -1, &codec));
        QCOMPARE(reader.errorId(), 4);
    }

    // The first non-empty line names the columns; further lines give samples.
    void csvHeader_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("sampleLines");
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<Rows>("samples");

        // Blank lines are skipped before the header and between the rows, and names are trimmed.
        // The second row has no third field and the last has a fourth that no column takes. The
        // limit for samples is a number of lines, with -1 for all of them and 0 for none.
        const QByteArray file("\r\n EAN ;Name;Preis\r\n\r\n1;a;2\r\n3;b\r\n5;c;6;7\r\n");
        QTest::newRow("one sample") << file << 1 << QStringList{"EAN", "Name", "Preis"}
                                    << Rows{{"1"}, {"a"}, {"2"}};
        // Samples are listed per column, not per row. The short row 3;b adds nothing to Preis, not
        // even an empty entry, so its samples are 2 and 6 and an index into them is not a row
        // number.
        QTest::newRow("all samples") << file << -1 << QStringList{"EAN", "Name", "Preis"}
                                     << Rows{{"1", "3", "5"}, {"a", "b", "c"}, {"2", "6"}};
        QTest::newRow("no samples") << file << 0 << QStringList{"EAN", "Name", "Preis"} << Rows{{}, {}, {}};
        // Read as a pattern, the bar would mean alternatives and match everywhere. Taken literally
        // it gives two columns, and the dots stay part of the values.
        QTest::newRow("regex characters in a separator are text")
            << QByteArray("a.b|c\n1.2|3\n") << -1 << QStringList{"a.b", "c"} << Rows{{"1.2"}, {"3"}};
    }
    void csvHeader()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(int, sampleLines);
        QFETCH(QStringList, names);
        QFETCH(Rows, samples);

        // The table has no separator column; a bar anywhere in the bytes selects the bar. A new
        // table row separated by semicolons must therefore not contain one.
        const QString separator = bytes.contains('|') ? QStringLiteral("|") : QStringLiteral(";");
        OV_ImportManager reader;
        QList<OV_ImportColumnDef> columns;
        QTextCodec *codec = nullptr;
        QVERIFY(reader.readCsvHeader(writeFile(bytes), separator, columns, sampleLines, &codec));
        QCOMPARE(columns.size(), names.size());
        // Collects the ids to show that each column gets its own: a duplicate would make the set
        // smaller than the column list. The null id is ruled out separately, since a single column
        // with a null id would pass the size check.
        QSet<QUuid> ids;
        for (int i = 0; i < columns.size(); ++i) {
            QCOMPARE(columns.at(i).name(), names.at(i));
            QCOMPARE(columns.at(i).position(), i);
            QCOMPARE(columns.at(i).sampleEntries(), samples.at(i));
            ids.insert(columns.at(i).id());
        }
        QCOMPARE(ids.size(), columns.size());
        QVERIFY(!ids.contains(QUuid()));
    }

    // The preview splits as the import reads (quoted mode of the options)
    // and decodes by the codec given, else a byte-order mark, else UTF-8
    // when the head of the file is valid UTF-8, else Windows-1252.
    void csvPreview_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("quoted");
        QTest::addColumn<QString>("codePage");
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<Rows>("samples");

        QTest::newRow("quoted separator and line break stay in their field")
            << QByteArray("\"EAN\";Name\r\n1;\"a;\r\nb\";x\r\n2;\"c\"\"d\"\r\n") << true << "" << QStringList{"EAN", "Name"}
            << Rows{{"1", "2"}, {"a;\r\nb", "c\"d"}};
        // Without quoted mode the data line splits into three fields, 1, "a and b", while the
        // header has two names. The third field is left out of the samples.
        QTest::newRow("unquoted: quotes are text")
            << QByteArray("\"EAN\";Name\n1;\"a;b\"\n") << false << "" << QStringList{"\"EAN\"", "Name"}
            << Rows{{"1"}, {"\"a"}};
        QTest::newRow("utf-8 without mark")
            << QByteArray("EAN;Name\n1;M\xc3\xbcller\n") << false << "" << QStringList{"EAN", "Name"}
            << Rows{{"1"}, {"Müller"}};
        // The byte FC cannot occur in valid UTF-8, so the head fails that test and Windows-1252 is
        // used, which also turns 80 into the euro sign.
        QTest::newRow("windows-1252 without mark")
            << QByteArray("EAN;Name\n1;M\xfcller \x80\n") << false << "" << QStringList{"EAN", "Name"}
            << Rows{{"1"}, {"Müller €"}};
        // The literal is split after \xfe because the E would be taken in as a hex digit, and
        // before the 1 because \0 followed by 1 would be read as one octal escape. The length, 2
        // bytes for the mark and 8 for each line, is needed because of the zero bytes.
        QTest::newRow("utf-16 mark")
            << QByteArray("\xff\xfe" "E\0;\0N\0\n\0" "1\0;\0\xfc\0\n\0", 18) << false << "" << QStringList{"E", "N"}
            << Rows{{"1"}, {"ü"}};
        // The bytes are valid UTF-8, but a given codec is not questioned: C3 and BC each become a
        // character of their own.
        QTest::newRow("the code page given wins")
            << QByteArray("EAN;Name\n1;M\xc3\xbcller\n") << false << "ISO-8859-1" << QStringList{"EAN", "Name"}
            << Rows{{"1"}, {"M\u00c3\u00bcller"}};
        // The preview still succeeds here, unlike the import, which refuses a file with an open
        // quote. The row with the open quote and everything it swallows are left out.
        QTest::newRow("an unclosed quote keeps the rows before it")
            << QByteArray("EAN;Name\n1;a\n2;\"b\n3;c\n") << true << "" << QStringList{"EAN", "Name"}
            << Rows{{"1"}, {"a"}};
    }
    void csvPreview()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, quoted);
        QFETCH(QString, codePage);
        QFETCH(QStringList, names);
        QFETCH(Rows, samples);
        OV_ImportManager reader;
        OV_ImportReadOptions options;
        options.separator = QStringLiteral(";");
        options.quoted = quoted;
        QList<OV_ImportColumnDef> columns;
        QVERIFY(reader.readCsvPreview(writeFile(bytes), options, columns, 10,
                                      OV_CsvReader::codecForCodePage(codePage)));
        QStringList shownNames;
        Rows shownSamples;
        for (const OV_ImportColumnDef &column : columns) {
            shownNames << column.name();
            shownSamples << column.sampleEntries();
        }
        QCOMPARE(shownNames, names);
        QCOMPARE(shownSamples, samples);
    }

    // The codec is decided by the head of the file: valid UTF-8 in its
    // first DetectBytes reads as UTF-8 even when a later byte is not; a
    // missing file is no preview.
    void csvPreviewCodecFromTheHead()
    {
        QByteArray bytes("EAN;Name\n1;M\xc3\xbcller\n");
        // As many blanks as the reader examines push the byte FC out of the part that decides the
        // codec. The blanks form a line of their own, which adds no sample to the second column.
        bytes += QByteArray(OV_CsvReader::DetectBytes, ' ');
        bytes += "\n2;\xfc\n";
        OV_ImportManager reader;
        OV_ImportReadOptions options;
        options.separator = QStringLiteral(";");
        QList<OV_ImportColumnDef> columns;
        QVERIFY(reader.readCsvPreview(writeFile(bytes), options, columns, 10, nullptr));
        // The late byte is not valid in the UTF-8 already chosen. It becomes one replacement
        // character and does not change how the earlier rows were decoded.
        QCOMPARE(columns.value(1).sampleEntries(), (QStringList{"Müller", QString(QChar::ReplacementCharacter)}));
        columns.clear();
        QVERIFY(!reader.readCsvPreview(QStringLiteral("/nonexistent/a.csv"), options, columns, 10, nullptr));
        QVERIFY(columns.isEmpty());
    }

    // Progress: the size once, then a few positions, the last the size.
    // Text past the last column of a fixed-length line is not imported:
    // a warning names the file, the line and the text; blanks there are
    // none.
    void fixedLengthPastLastColumn()
    {
        // The widths 13, 11 and 6 cover 30 characters. In the first line "Rest" begins right after
        // them; in the second just two blanks are left over, which must not give a warning.
        const QString path = writeFile("4006381333931Schraube   1,20  Rest\r\n4006381333932Mutter     0,10    \r\n");
        OV_ImportManager reader;
        QList<OV_ImportError> issues;
        // Reader and test live in the same thread, so the slot runs during the read and the list
        // is complete when the read returns.
        connect(&reader, &OV_ImportManager::rowIssue, this, [&](const OV_ImportError &issue) { issues << issue; });
        OV_ImportReadOptions options;
        options.fixedLengths = {13, 11, 6};
        Rows rows;
        QTextCodec *codec = QTextCodec::codecForName("UTF-8");
        QVERIFY(reader.readFixedLengthRows(path, options, 0, &codec, 0, {}, [&](QStringList &row, int) {
            rows << row;
            return true;
        }));
        QCOMPARE(rows, (Rows{{"4006381333931", "Schraube", "1,20"}, {"4006381333932", "Mutter", "0,10"}}));
        QCOMPARE(issues.size(), 1);
        QCOMPARE(issues.first().errorType(), OV_ImportManager::RowWarningType);
        // Lines and columns of an issue are counted from 1. The text lies behind the third column
        // and is therefore reported for column 4, which the definition does not have.
        QCOMPARE(issues.first().lineNumber(), 1);
        QCOMPARE(issues.first().columnNumber(), 4);
        QCOMPARE(issues.first().message(), QStringLiteral("Warning: %1, line 1: the text \"Rest\" past the last "
                                                          "column is not imported")
                                               .arg(QFileInfo(path).fileName()));
    }

    // Rows that do not fit the file's columns, and bytes the entry's code
    // page cannot decode, are named by file, line and column: a value past
    // the header's last column refuses its row (a stray separator shifts the
    // fields), past the mapping's columns (no header) it is a warning, a
    // short row is a warning that names the missing columns.
    void rowIssues_data()
    {
        // An expected issue is written as E or W for error or warning, then line, column and the
        // start of the message, joined by bars. The keys list the rows that are still delivered,
        // which shows whether an issue cost the file a row.
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("firstRow");
        QTest::addColumn<QStringList>("columnNames");
        QTest::addColumn<QByteArray>("codePage");
        QTest::addColumn<QStringList>("keys");
        QTest::addColumn<QStringList>("issues");

        const QByteArray header = "EAN;Bezeichnung;Text1;Preis\r\n";
        const QStringList none;
        // The separator inside the text makes five fields where the header has four. The row is
        // refused, because its later values would land in the wrong columns, and the correct row
        // after it is still read.
        QTest::newRow("stray separator in an unquoted text")
            << header + "4000000100447;Schraube; verzinkt;Text1;1,20\r\n4000000100454;Mutter;M6;0,10\r\n" << 1 << none
            << QByteArray() << QStringList{"4000000100454"}
            << QStringList{"E|2|5|the row has 5 fields, the header 4"};
        // The fifth field is empty, so no value is lost: the row is kept and nothing is reported.
        QTest::newRow("separator at the line's end loses nothing")
            << header + "4000000100447;Schraube;Text1;1,20;\r\n" << 1 << none << QByteArray()
            << QStringList{"4000000100447"} << QStringList();
        // With no header in the file, the column names come from the options. The value X is
        // beyond them, but the row itself goes through with a warning.
        QTest::newRow("extra value without a header")
            << QByteArray("4000000100447;Schraube;Text1;1,20;X\n") << 0
            << QStringList{"EAN", "Bezeichnung", "Text1", "Preis"} << QByteArray() << QStringList{"4000000100447"}
            << QStringList{"W|1|5|the value \"X\" lies beyond the 4 columns"};
        // The column named in the issue is the first missing one: two fields are present, so it is
        // 3.
        QTest::newRow("short row names the missing columns")
            << header + "4000000100447;Schraube\r\n" << 1 << none << QByteArray() << QStringList{"4000000100447"}
            << QStringList{"W|2|3|the row has 2 of 4 fields; missing: Text1, Preis"};
        // Both the second and the third field hold a byte that UTF-8 cannot decode, yet one
        // warning is expected, at the first of them. The literals are split after \xdf so that the
        // e is not read as a further hex digit.
        QTest::newRow("Windows-1252 bytes read as UTF-8")
            << header + "4000000100447;Stra\xdf" "e;M\xfc" "ller;1,20\r\n4000000100454;Mutter;M6;0,10\r\n" << 1 << none
            << QByteArray("UTF-8") << QStringList{"4000000100447", "4000000100454"}
            << QStringList{"W|2|2|bytes not valid in the file's encoding"};
        QTest::newRow("Windows-1252 bytes on the fourth line")
            << header + "4000000100447;Mutter;M6;0,10\r\n4000000100454;Mutter;M8;0,12\r\n"
                        "4000000100461;Gr\xf6\xdf" "e 8;M8;0,12\r\n" << 1 << none << QByteArray("UTF-8")
            << QStringList{"4000000100447", "4000000100454", "4000000100461"}
            << QStringList{"W|4|2|bytes not valid in the file's encoding, read as \"Gr\ufffd\ufffde 8\""};
        QTest::newRow("Windows-1252 bytes read as Windows-1252")
            << header + "4000000100447;Stra\xdf" "e;M\xfc" "ller;1,20\r\n" << 1 << none << QByteArray("Windows-1252")
            << QStringList{"4000000100447"} << QStringList();
        // UTF-8 read through a single-byte code page: one warning, at the
        // first field that shows it; the rows go through as read.
        QTest::newRow("UTF-8 bytes read as Windows-1252")
            << header + "4000000100447;Mutter;M6;0,10\r\n4000000100454;Schraube;Gr\xc3\xb6\xc3\x9f" "e 8;1,20\r\n"
                        "4000000100461;Stra\xc3\x9f" "e;M8;0,12\r\n" << 1 << none << QByteArray("Windows-1252")
            << QStringList{"4000000100447", "4000000100454", "4000000100461"}
            << QStringList{QStringLiteral("W|3|3|the file looks like UTF-8 read as windows-1252: \"Gr\u00c3\u00b6\u00c3"
                                          "\u0178e 8\" would be \"Gr\u00f6\u00dfe 8\"; set the entry's code page to "
                                          "\"UTF-8\"")};
        QTest::newRow("UTF-8 bytes read as ISO-8859-1")
            << header + "4000000100447;M\xc3\xbc" "ller;M6;0,10\r\n" << 1 << none << QByteArray("ISO-8859-1")
            << QStringList{"4000000100447"}
            << QStringList{QStringLiteral("W|2|2|the file looks like UTF-8 read as ISO-8859-1: \"M\u00c3\u00bcller\" "
                                          "would be \"M\u00fcller\"")};
        QTest::newRow("UTF-8 bytes read as UTF-8")
            << header + "4000000100447;M\xc3\xbc" "ller;M6;0,10\r\n" << 1 << none << QByteArray("UTF-8")
            << QStringList{"4000000100447"} << QStringList();
        // The mark overrides the code page of the entry, so the text is decoded correctly and
        // there is nothing to warn about.
        QTest::newRow("UTF-8 with a byte-order mark in a Windows-1252 entry")
            << "\xef\xbb\xbf" + header + "4000000100447;M\xc3\xbc" "ller;M6;0,10\r\n" << 1 << none
            << QByteArray("Windows-1252") << QStringList{"4000000100447"} << QStringList();
    }

    void rowIssues()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(int, firstRow);
        QFETCH(QStringList, columnNames);
        QFETCH(QByteArray, codePage);
        QFETCH(QStringList, keys);
        QFETCH(QStringList, issues);
        const QString path = writeFile(bytes);
        OV_ImportManager reader;
        QStringList found;
        connect(&reader, &OV_ImportManager::rowIssue, this, [&](const OV_ImportError &issue) {
            // A failed check in this lambda leaves only the lambda, not the test. The failure is
            // recorded all the same, and as the issue is then not added to found, the comparison
            // of the counts fails too.
            QVERIFY2(issue.message().contains(QFileInfo(path).fileName()), qPrintable(issue.message()));
            // The prefix decides both the expected type and where the text begins. Cut at ": ", a
            // warning has the prefix and the place in front of its text, an error just the place,
            // hence sections 2 and 1. Later colons stay, since the section runs to the end of the
            // message.
            const bool warning = issue.message().startsWith(QLatin1String("Warning: "));
            QCOMPARE(issue.errorType(), warning ? OV_ImportManager::RowWarningType : OV_ImportManager::RowIssueType);
            // The message's part after the place, to compare.
            const QString text = issue.message().section(QStringLiteral(": "), warning ? 2 : 1);
            // The message text goes in last, because a later arg() call would also replace a place
            // marker that happened to occur inside it.
            found << QStringLiteral("%1|%2|%3|%4")
                         .arg(warning ? "W" : "E")
                         .arg(issue.lineNumber())
                         .arg(issue.columnNumber())
                         .arg(text);
        });
        OV_ImportReadOptions options;
        options.separator = QStringLiteral(";");
        options.keyColumn = 0;
        options.firstRow = firstRow;
        options.checkFieldCounts = true;
        options.columnNames = columnNames;
        // Read whole, then in chunks of 7 bytes and of one: the same rows,
        // the same issues on the same lines.
        QStringList wholeRows;
        QStringList wholeIssues;
        // The order matters: the pass with the default chunk size comes first and stores the rows
        // and issues that the passes with 7 bytes and with one are compared to.
        for (int chunkBytes : {OV_CsvReader::DefaultChunkBytes, 7, 1}) {
            // The connected lambda adds to the same list in all three passes, so it has to be
            // emptied before each read.
            found.clear();
            QStringList read;
            QStringList rows;
            QVERIFY(reader.readQuotedCsvRows(path, OV_CsvReader::codecForCodePage(QString::fromLatin1(codePage)),
                                             nullptr, options, [&](QStringList &row, int) {
                read << row.first();
                rows << row.join(QLatin1Char('|'));
                return true;
            }, chunkBytes));
            QCOMPARE(read, keys);
            // Checked before the loop, which indexes found by the expected issues and would run
            // past its end if one were missing. It also catches issues that nobody expected.
            QCOMPARE(found.size(), issues.size());
            for (int i = 0; i < issues.size(); ++i)
                QVERIFY2(found.at(i).startsWith(issues.at(i)), qPrintable(found.at(i)));
            if (chunkBytes == OV_CsvReader::DefaultChunkBytes) {
                wholeRows = rows;
                wholeIssues = found;
            }
            QCOMPARE(rows, wholeRows);
            QCOMPARE(found, wholeIssues);
        }
    }

    // Checks that progress is reported sparsely and ends at the full size, so a progress bar fills
    // up without one signal per row.
    void progress()
    {
        QByteArray bytes;
        // Each line has 43 bytes, so the file has 21500. That is enough rows to tell a few reports
        // per file from one per row.
        for (int i = 0; i < 500; ++i)
            bytes += "4006381333931;\"Name; with separator\";3.99\r\n";
        OV_ImportManager reader;
        QSignalSpy total(&reader, &OV_ImportManager::kbytesToRead);
        QSignalSpy read(&reader, &OV_ImportManager::kbytesRead);
        OV_ImportReadOptions options;
        options.separator = QStringLiteral(";");
        options.keyColumn = 0;
        options.quoted = true;
        Rows rows;
        QVERIFY(reader.readQuotedCsvFile(writeFile(bytes), rows, nullptr, nullptr, options));
        QCOMPARE(rows.size(), 500);
        QCOMPARE(total.count(), 1);
        // The total is compared with the plain byte count, 21500, so the signal carries bytes
        // whatever its name says. The last position below uses the same unit.
        QCOMPARE(total.at(0).at(0).toInt(), bytes.size());
        // At least two positions show that there is a report before the final one. The upper limit
        // of 8 fails if reports are sent per row, which would be 500.
        QVERIFY(read.count() >= 2 && read.count() <= 8);
        QCOMPARE(read.last().at(0).toInt(), bytes.size());
    }
};

// The class with Q_OBJECT is defined in a source file, so the moc output for it is included here.
// Without that include its meta-object, through which Qt Test finds the slots, would have no
// definition when linking.
IV_TEST_CLASS(TestImportCsv)
#include "tst_importcsv.moc"
