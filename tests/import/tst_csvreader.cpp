/*
 * Checks OV_ImportManager::readCsvFile against small files written on the fly and against the CSV
 * lists built in as Qt resources. Most tests are data driven: Qt Test runs the slot with the _data
 * suffix first, then the slot of the same name once per data row, where QFETCH picks up the
 * columns. Results come back through several channels at once, namely the return value, the hash,
 * the list of empty-key rows, the codec pointer and the signals, so the tests compare them side by
 * side. A new reader is built for each data row, which keeps its last error and its signals from
 * reaching the next one. The temporary folder and its file counter are the state the tests share.
 */
#include "TestMain.h"

#include "import/OV_ImportManager.h"

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QMultiHash>
#include <QSet>
#include <QSignalSpy>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>
#include <QTextCodec>
#include <QVariant>

#include <algorithm>

using Rows = QList<QStringList>;

namespace {

// Every row of the hash, sorted.
Rows sortedRows(const QMultiHash<QString, QStringList> &rows)
{
    // The hash iterates in no defined order, so rows are sorted before a comparison. Duplicates
    // stay in the list, so a row stored twice has to be expected twice.
    Rows all(rows.cbegin(), rows.cend());
    std::sort(all.begin(), all.end());
    return all;
}

// True when every row sits under the text of its key column.
bool filedByKey(const QMultiHash<QString, QStringList> &rows, int keyColumn)
{
    for (auto it = rows.cbegin(); it != rows.cend(); ++it) {
        // value(keyColumn) gives an empty string when the row is too short, so such a row passes
        // here just when it is filed under an empty key.
        if (it.value().value(keyColumn) != it.key())
            return false;
    }
    return true;
}

// Takes the list by value because it sorts its own copy. Expected rows can therefore be written in
// file order and still match sortedRows().
Rows sorted(Rows rows)
{
    std::sort(rows.begin(), rows.end());
    return rows;
}

// Collects the first argument of each recorded s_error signal, the message, in the order of
// emission. The second argument, the error id, is checked separately by the tests.
QStringList errorTexts(const QSignalSpy &spy)
{
    QStringList texts;
    for (const QList<QVariant> &args : spy)
        texts << args.at(0).toString();
    return texts;
}

// Same idea for signals whose first argument is a number, here the size and progress signals.
QList<int> intArgs(const QSignalSpy &spy)
{
    QList<int> values;
    for (const QList<QVariant> &args : spy)
        values << args.at(0).toInt();
    return values;
}

} // namespace

// Qt Test finds the private slots through the meta-object. Since Q_OBJECT stands in a .cpp file,
// the generated .moc has to be included at the end, or the class does not link.
class TestCsvReader : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // Goes up before each use, so files are named src1.csv, src2.csv and so on, and no test reads
    // what another one wrote.
    int m_fileCount = 0;

    // Writes the bytes unchanged and returns the full path. There is no text mode, so line ends
    // and byte-order marks arrive exactly as the test spells them.
    QString writeFile(const QByteArray &bytes)
    {
        const QString path = m_dir.filePath(QStringLiteral("src%1.csv").arg(++m_fileCount));
        QFile f(path);
        // A short write counts as a failure too. qFatal ends the whole program, because a helper
        // that returns a value cannot use QVERIFY, which returns without one.
        if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
            qFatal("cannot write %s", qPrintable(path));
        // The QFile is destroyed on return, which flushes and closes it, so the caller can read
        // the complete file at once.
        return path;
    }

private Q_SLOTS:
    // Qt Test calls this slot before the others and skips them when it fails, so a folder that
    // could not be created shows up here instead of as odd read errors.
    void initTestCase() { QVERIFY(m_dir.isValid()); }

    // Splitting, line ends, keys, first row and rows to ignore.
    void scan_data()
    {
        // Type and name of each column must match the QFETCH lines in scan(). Values are streamed
        // in this same order. Plain string literals are stored as QString, which is why byte input
        // is wrapped in QByteArray.
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("separator");
        QTest::addColumn<int>("keyColumn");
        QTest::addColumn<int>("firstRow");
        QTest::addColumn<QList<int>>("ignore");
        QTest::addColumn<Rows>("rows");
        // Row numbers in this column and in "ignore" count from 0 at the top of the file, while
        // the error texts count rows and columns from 1.
        QTest::addColumn<QList<int>>("emptyKeys");
        QTest::addColumn<QStringList>("errors");

        // Named empties give operator<< a type to deduce; a bare pair of braces has none and would
        // not compile.
        const QList<int> none;
        const QStringList noErrors;
        const QString semi = QStringLiteral(";");

        QTest::newRow("crlf") << QByteArray("a;b;c\r\nd;e;f\r\n") << semi << 0 << 0 << none
                              << Rows{{"a", "b", "c"}, {"d", "e", "f"}} << none << noErrors;
        QTest::newRow("lf") << QByteArray("a;b\nc;d\n") << semi << 0 << 0 << none
                            << Rows{{"a", "b"}, {"c", "d"}} << none << noErrors;
        QTest::newRow("cr") << QByteArray("a;b\rc;d\r") << semi << 0 << 0 << none
                            << Rows{{"a", "b"}, {"c", "d"}} << none << noErrors;
        // A lone CR directly after CR LF is swallowed with it, so no empty row appears between the
        // two rows. After a plain LF, as in the next case, the CR does end a row, and row 1 is
        // reported as having an empty key.
        QTest::newRow("cr after crlf taken") << QByteArray("a;b\r\n\rc;d\r\n") << semi << 0 << 0 << none
                                             << Rows{{"a", "b"}, {"c", "d"}} << none << noErrors;
        QTest::newRow("cr after lf is a line end") << QByteArray("a;b\n\rc;d") << semi << 0 << 0 << none
                                                   << Rows{{"a", "b"}, {"c", "d"}} << QList<int>{1}
                                                   << noErrors;
        QTest::newRow("no final line end") << QByteArray("a;b\r\nc;d") << semi << 0 << 0 << none
                                           << Rows{{"a", "b"}, {"c", "d"}} << none << noErrors;
        // The same trailing separator has two outcomes. Before a line end it opens a third, empty
        // field, giving a, b and an empty string; at the end of the text it adds nothing, giving c
        // and d.
        QTest::newRow("separator before line end vs. at end of text")
            << QByteArray("a;b;\r\nc;d;") << semi << 0 << 0 << none
            << Rows{{"a", "b", ""}, {"c", "d"}} << none << noErrors;
        // An empty line is treated according to its line end. LF LF yields no row at all, whereas
        // CR LF CR LF and CR CR yield a row with an empty key, which is left out of the result and
        // listed by number.
        QTest::newRow("lf empty line swallowed") << QByteArray("a;b\n\nc;d\n") << semi << 0 << 0 << none
                                                 << Rows{{"a", "b"}, {"c", "d"}} << none << noErrors;
        QTest::newRow("crlf empty line is an empty-key row")
            << QByteArray("a;b\r\n\r\nc;d\r\n") << semi << 0 << 0 << none
            << Rows{{"a", "b"}, {"c", "d"}} << QList<int>{1} << noErrors;
        QTest::newRow("cr empty line is an empty-key row")
            << QByteArray("a\r\rb\r") << semi << 0 << 0 << none
            << Rows{{"a"}, {"b"}} << QList<int>{1} << noErrors;
        QTest::newRow("fields not trimmed") << QByteArray(" a ; b \r\n") << semi << 1 << 0 << none
                                            << Rows{{" a ", " b "}} << none << noErrors;
        QTest::newRow("empty fields") << QByteArray(";;x\r\n;y;z\r\n") << semi << 2 << 0 << none
                                      << Rows{{"", "", "x"}, {"", "y", "z"}} << none << noErrors;
        // Rows 1 and 3 have nothing before the first separator. They are missing from the hash but
        // do not count as errors, and the last one is found although no line end follows it.
        QTest::newRow("empty key") << QByteArray("k;1\r\n;2\r\nm;3\r\n;4") << semi << 0 << 0 << none
                                   << Rows{{"k", "1"}, {"m", "3"}} << QList<int>{1, 3} << noErrors;
        // White space after the last line end makes neither a row nor an empty-key entry. Once a
        // separator has been seen, as in the next case, the blanks are kept as a field.
        QTest::newRow("blank tail of file dropped") << QByteArray("a;b\r\n  \t") << semi << 0 << 0 << none
                                                    << Rows{{"a", "b"}} << none << noErrors;
        QTest::newRow("blank last field kept") << QByteArray("a;b\r\nc;  ") << semi << 0 << 0 << none
                                               << Rows{{"a", "b"}, {"c", "  "}} << none << noErrors;
        // Quotes do not protect a separator: the text splits inside them into three fields, and
        // the quote characters stay in the data.
        QTest::newRow("quotes are text") << QByteArray("\"a;b\";c\r\n") << semi << 0 << 0 << none
                                         << Rows{{"\"a", "b\"", "c"}} << none << noErrors;
        // The explicit length 14 is needed, as QByteArray would otherwise stop at the NUL itself
        // and the reader would not see the bytes behind it.
        QTest::newRow("NUL ends the text") << QByteArray("a;b\r\nc;d\0e;f\r\n", 14) << semi << 0 << 0
                                           << none << Rows{{"a", "b"}, {"c", "d"}} << none << noErrors;
        QTest::newRow("empty file") << QByteArray() << semi << 0 << 0 << none << Rows{} << none
                                    << noErrors;
        QTest::newRow("tab") << QByteArray("a\tb;c\r\n") << QStringLiteral("\t") << 1 << 0 << none
                             << Rows{{"a", "b;c"}} << none << noErrors;
        // The separator here is two characters, a backslash and a t, and stands for a real tab.
        // The same two characters inside the data are no separator, so the second field keeps
        // them.
        QTest::newRow("escaped tab") << QByteArray("a\tb\\tc\r\n") << QStringLiteral("\\t") << 0 << 0
                                     << none << Rows{{"a", "b\\tc"}} << none << noErrors;
        // The backslash in the separator merely escapes the pipe. In the data a pipe splits even
        // after a backslash, which stays at the end of the second field.
        QTest::newRow("escaped pipe") << QByteArray("a|b\\|c\r\n") << QStringLiteral("\\|") << 0 << 0
                                      << none << Rows{{"a", "b\\", "c"}} << none << noErrors;
        QTest::newRow("plain pipe") << QByteArray("a|b\r\n") << QStringLiteral("|") << 0 << 0 << none
                                    << Rows{{"a", "b"}} << none << noErrors;
        // The separator matches as a whole: a single colon stays inside "b:c" and at the end of
        // "d:".
        QTest::newRow("long separator") << QByteArray("a::b:c::\r\nd:") << QStringLiteral("::") << 0 << 0
                                        << none << Rows{{"a", "b:c", ""}, {"d:"}} << none << noErrors;
        // With an empty separator a line is not split, so the whole line is both the one field and
        // the key.
        QTest::newRow("empty separator") << QByteArray("a;b\r\nc\r\n") << QString() << 0 << 0 << none
                                         << Rows{{"a;b"}, {"c"}} << none << noErrors;
        QTest::newRow("first row") << QByteArray("Id;Name\r\n1;x\r\n2;y\r\n") << semi << 0 << 1 << none
                                   << Rows{{"1", "x"}, {"2", "y"}} << none << noErrors;
        QTest::newRow("rows to ignore") << QByteArray("Id;Name\r\n1;x\r\n2;y\r\n3;z") << semi << 0 << 0
                                        << QList<int>{1, 3} << Rows{{"Id", "Name"}, {"2", "y"}} << none
                                        << noErrors;
        // Row 0 falls to the first-row limit and row 1 to the ignore set, so their empty keys are
        // not listed. It also shows that ignored rows are counted from the top of the file:
        // counted from the first row, number 1 would be "2;y", which is kept.
        QTest::newRow("skipped empty key not reported")
            << QByteArray(";h\r\n;x\r\n2;y\r\n") << semi << 0 << 1 << QList<int>{1}
            << Rows{{"2", "y"}} << none << noErrors;
        // Column index 3 asks for a fourth field in rows of three, hence "column 4" in the text.
        // Each such row is reported and dropped, yet the read as a whole still succeeds.
        QTest::newRow("key column out of range")
            << QByteArray("a;b;c\r\nd;e;f\r\n") << semi << 3 << 0 << none << Rows{} << none
            << QStringList{"csv import key column 4 out of range at row 1",
                           "csv import key column 4 out of range at row 2"};
        QTest::newRow("short row dropped, reading goes on")
            << QByteArray("a;b\r\nc\r\nd;e") << semi << 1 << 0 << none << Rows{{"a", "b"}, {"d", "e"}}
            << none << QStringList{"csv import key column 2 out of range at row 2"};
        // The heading has one field and is skipped by firstRow, but it is still reported as too
        // short. Skipping a heading therefore does not silence this message.
        QTest::newRow("range checked before first row")
            << QByteArray("h\r\nb;c\r\n") << semi << 1 << 1 << none << Rows{{"b", "c"}} << none
            << QStringList{"csv import key column 2 out of range at row 1"};
        // Rows with equal keys are all kept, even two identical ones. A reader that replaced
        // earlier values, or a plain set of rows, would lose one here.
        QTest::newRow("same key kept twice")
            << QByteArray("k;1\r\nk;2\r\nj;3\r\nk;2\r\n") << semi << 0 << 0 << none
            << Rows{{"j", "3"}, {"k", "1"}, {"k", "2"}, {"k", "2"}} << none << noErrors;
    }
    void scan()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, separator);
        QFETCH(int, keyColumn);
        QFETCH(int, firstRow);
        QFETCH(QList<int>, ignore);
        QFETCH(Rows, rows);
        QFETCH(QList<int>, emptyKeys);
        QFETCH(QStringList, errors);

        const QString path = writeFile(bytes);
        OV_ImportManager reader;
        QSignalSpy errorSpy(&reader, &OV_ImportManager::s_error);
        QMultiHash<QString, QStringList> result;
        QList<int> emptyKeyRows;
        // With a codec given, nothing is detected in these cases. The object belongs to Qt and
        // must not be deleted.
        QTextCodec *codec = QTextCodec::codecForName("UTF-8");

        // The read has to return true in all scan cases, including those that expect error
        // messages: a row without the key column does not fail the file.
        QVERIFY(reader.readCsvFile(path, separator, result, keyColumn, &codec, &emptyKeyRows, firstRow,
                                   QSet<int>(ignore.cbegin(), ignore.cend())));
        QVERIFY(filedByKey(result, keyColumn));
        QCOMPARE(sortedRows(result), sorted(rows));
        QCOMPARE(emptyKeyRows, emptyKeys);
        QCOMPARE(errorTexts(errorSpy), errors);
        // The second signal argument is the error id. Rows that are too short carry 4, the same id
        // openFailures() expects for a key column that is not set.
        for (const QList<QVariant> &args : errorSpy)
            QCOMPARE(args.at(1).toInt(), 4);
    }

    // Failures before any row is read: nothing is returned or announced.
    void openFailures_data()
    {
        QTest::addColumn<QString>("source");  // "file", "missing" or "folder"
        QTest::addColumn<int>("keyColumn");
        QTest::addColumn<int>("id");
        QTest::addColumn<QString>("message"); // %1 = file name

        QTest::newRow("key column not set") << "file" << -1 << 4
                                            << "csv import key column not set , file : %1";
        // The file is missing and the column is unset at the same time. Expecting id 4 instead of
        // 1 fixes the order of the two checks.
        QTest::newRow("key column checked first") << "missing" << -1 << 4
                                                  << "csv import key column not set , file : %1";
        QTest::newRow("missing file") << "missing" << 0 << 1 << "csv file \" %1 \" not found !";
        // A folder exists, so it passes the test for a missing file, but it cannot be opened for
        // reading. The message is then the bare path.
        QTest::newRow("cannot open") << "folder" << 0 << 2 << "%1";
    }
    void openFailures()
    {
        QFETCH(QString, source);
        QFETCH(int, keyColumn);
        QFETCH(int, id);
        QFETCH(QString, message);

        // A real file is written in each case, so with the source "file" the unset key column is
        // the one thing that can fail.
        QString path = writeFile("a;b\r\n");
        if (source == QLatin1String("missing"))
            path = m_dir.filePath(QStringLiteral("nothing-here.csv"));
        else if (source == QLatin1String("folder"))
            path = m_dir.path();

        OV_ImportManager reader;
        QSignalSpy errorSpy(&reader, &OV_ImportManager::s_error);
        QSignalSpy sizeSpy(&reader, &OV_ImportManager::kbytesToRead);
        QMultiHash<QString, QStringList> result;
        QTextCodec *codec = nullptr;

        QVERIFY(!reader.readCsvFile(path, QStringLiteral(";"), result, keyColumn, &codec));
        QVERIFY(result.isEmpty());
        // A failed read must leave the caller's codec null, otherwise the next file would be
        // decoded with a codec that no file had supplied.
        QVERIFY(!codec);
        QCOMPARE(sizeSpy.count(), 0);
        QCOMPARE(errorSpy.count(), 1);
        QCOMPARE(errorSpy.at(0).at(0).toString(), message.arg(path));
        QCOMPARE(errorSpy.at(0).at(1).toInt(), id);
        // The last error can also be asked from the reader itself and must agree with what the
        // signal carried.
        QCOMPARE(reader.errorText(), message.arg(path));
        QCOMPARE(reader.errorId(), id);
    }

    // A null codec is taken from the byte-order mark and handed back.
    void codecDetection_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QByteArray>("codecName");

        const QString zurich = QStringLiteral("Z\u00fcrich");
        QTest::newRow("utf-8 bom") << QByteArray("\xef\xbb\xbfZ\xc3\xbcrich;1\r\n") << zurich
                                   << QByteArray("UTF-8");
        // Builds UTF-16 by hand, low byte first, to match the FF FE mark. For example U+00FC
        // becomes FC 00 and the semicolon becomes 3B 00.
        QByteArray utf16("\xff\xfe", 2);
        for (QChar c : QStringLiteral("Z\u00fcrich;1\r\n"))
            utf16.append(char(c.unicode() & 0xff)).append(char(c.unicode() >> 8));
        QTest::newRow("utf-16le bom") << utf16 << zurich << QByteArray("UTF-16LE");
        QTest::newRow("no bom is latin-1") << QByteArray("Z\xfcrich;1\r\n") << zurich
                                           << QByteArray("ISO-8859-1");
        // Without a mark the bytes are not examined for UTF-8. C3 BC is read as two Latin-1
        // characters, U+00C3 and U+00BC, instead of one U+00FC.
        QTest::newRow("utf-8 without bom is latin-1")
            << QByteArray("Z\xc3\xbcrich;1\r\n") << QStringLiteral("Z\u00c3\u00bcrich")
            << QByteArray("ISO-8859-1");
    }
    void codecDetection()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, key);
        QFETCH(QByteArray, codecName);

        OV_ImportManager reader;
        QMultiHash<QString, QStringList> result;
        QTextCodec *codec = nullptr;
        QVERIFY(reader.readCsvFile(writeFile(bytes), QStringLiteral(";"), result, 0, &codec));
        // The key must equal the plain city name, which also proves that the byte-order mark is
        // not left at the front of the first field.
        QCOMPARE(result.keys(), QStringList{key});
        QCOMPARE(result.value(key), (QStringList{key, QStringLiteral("1")}));
        QVERIFY(codec);
        QCOMPARE(codec->name(), codecName);
    }

    // Follows one codec variable through several reads, since callers can use it to decode a
    // series of files alike. The hash is cleared between reads so that keys() shows the latest
    // file alone.
    void codecCarriedOver()
    {
        OV_ImportManager reader;
        QMultiHash<QString, QStringList> result;
        QTextCodec *codec = nullptr;
        // The literal is split after the mark because a hex escape takes in as many hex digits as
        // follow, and the letter a is one.
        QVERIFY(reader.readCsvFile(writeFile("\xef\xbb\xbf" "a;1\r\n"), QStringLiteral(";"), result, 0,
                                   &codec));
        QVERIFY(codec);
        QTextCodec *const detected = codec;

        // The next file has no BOM; the stored codec still decodes it as UTF-8.
        result.clear();
        QVERIFY(reader.readCsvFile(writeFile("\xc3\xa4;2\r\n"), QStringLiteral(";"), result, 0, &codec));
        QCOMPARE(codec, detected);
        // C3 A4 read as UTF-8 is the single character U+00E4. A fresh detection would have fallen
        // back to Latin-1 and produced two characters.
        QCOMPARE(result.keys(), QStringList{QStringLiteral("\u00e4")});

        // A given codec is used as it is, BOM or not.
        QTextCodec *latin1 = QTextCodec::codecForName("ISO-8859-1");
        codec = latin1;
        result.clear();
        QVERIFY(reader.readCsvFile(writeFile("\xc3\xa4;3\r\n"), QStringLiteral(";"), result, 0, &codec));
        QCOMPARE(codec, latin1);
        QCOMPARE(result.keys(), QStringList{QStringLiteral("\u00c3\u00a4")});

        // Without a codec variable the codec is detected all the same.
        result.clear();
        QVERIFY(reader.readCsvFile(writeFile("\xef\xbb\xbf\xc3\xa4;4\r\n"), QStringLiteral(";"), result, 0,
                                   nullptr));
        QCOMPARE(result.keys(), QStringList{QStringLiteral("\u00e4")});
    }

    // The size is announced once; progress comes a few times per file, not
    // per row, and ends with the size.
    void progress_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QByteArray ascii;
        // Gives 2290 bytes in 200 rows, so a report per row would be far above the limit checked
        // in progress().
        for (int i = 0; i < 200; ++i)
            ascii += "k" + QByteArray::number(i) + ";value\r\n";
        QTest::newRow("many short rows") << ascii;
        // One row without a line end: reports must still come in between, so they cannot hang on
        // finished rows.
        QTest::newRow("one long row") << QByteArray(4000, 'x');
        // Each row has 9 bytes but 6 characters, 900 against 600 in total. Progress counted in
        // characters would not arrive at the file size.
        QTest::newRow("multibyte text") << QByteArray("\xc3\xa4\xc3\xb6;\xc3\xbc\r\n").repeated(100);
    }
    void progress()
    {
        QFETCH(QByteArray, bytes);
        OV_ImportManager reader;
        QSignalSpy sizeSpy(&reader, &OV_ImportManager::kbytesToRead);
        QSignalSpy readSpy(&reader, &OV_ImportManager::kbytesRead);
        QMultiHash<QString, QStringList> result;
        QTextCodec *codec = QTextCodec::codecForName("UTF-8");
        QVERIFY(reader.readCsvFile(writeFile(bytes), QStringLiteral(";"), result, 0, &codec));

        // In spite of the signal names, the expected values are bytes, not kilobytes.
        QCOMPARE(intArgs(sizeSpy), QList<int>{int(bytes.size())});
        const QList<int> reads = intArgs(readSpy);
        // This check comes before reads.last(), which needs a list that is not empty.
        QVERIFY2(reads.size() >= 3 && reads.size() <= 6, qPrintable(QString::number(reads.size())));
        QCOMPARE(reads.last(), int(bytes.size()));
        // Equal neighbours are accepted; a step backwards is not.
        QVERIFY(std::is_sorted(reads.cbegin(), reads.cend()));
    }

    // The lists built into the program, read as their loaders read them.
    void builtinRows_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QStringList>("row");

        const QString lang = QStringLiteral(":/files/Old_LanguageList.csv");
        // The heading is read like any other row because no first row is passed, so it can be
        // looked up by its first field. NULL in the rows below is plain text.
        QTest::newRow("language header")
            << lang << "Id"
            << QStringList{"Id", "Active", "ISO", "ORVCode", "CountryName", "LanguageName",
                           "NativeCountryName", "NativeLanguageName"};
        QTest::newRow("language C") << lang << "1"
                                    << QStringList{"1", "0", "C", "NULL", "Default", "C", "NULL", "NULL"};
        QTest::newRow("language en")
            << lang << "77"
            << QStringList{"77", "1", "en", "EN", "United States", "English", "United States",
                           "American English"};
        // The last literal is split so that the letter a after the escape is not read as a further
        // hex digit.
        QTest::newRow("language fr") << lang << "184"
                                     << QStringList{"184", "1", "fr", "FR", "France", "French", "France",
                                                    QString::fromUtf8("fran\xc3\xa7" "ais")};
        QTest::newRow("language de")
            << lang << "234"
            << QStringList{"234", "1", "de", "DE", "Germany", "German", "Deutschland", "Deutsch"};
        QTest::newRow("language pt-MO, quoted value")
            << lang << "413"
            << QStringList{"413", "0", "pt-MO", "NULL", "Macao", "Portuguese", "\"Macau, RAE da China\"",
                           QString::fromUtf8("portugu\xc3\xaas")};

        const QString country = QStringLiteral(":/files/countryiso.csv");
        // This file starts with a byte-order mark and is read here with a given codec. Finding the
        // key "Code" shows that the mark is removed in that case as well.
        QTest::newRow("country header") << country << "Code" << QStringList{"Code", "Beschreibung", "ID"};
        QTest::newRow("DE") << country << "DE" << QStringList{"DE", "Deutschland", "157"};
        QTest::newRow("AT") << country << "AT"
                            << QStringList{"AT", QString::fromUtf8("\xc3\x96sterreich"), "97"};
        QTest::newRow("CH") << country << "CH" << QStringList{"CH", "Schweiz", "30"};
        QTest::newRow("EU") << country << "EU"
                            << QStringList{"EU", QString::fromUtf8("Europ\xc3\xa4ische Union (EAN-Code)"),
                                           "201"};
        QTest::newRow("GLOBAL") << country << "GLOBAL" << QStringList{"GLOBAL", "Global", "243"};
        QTest::newRow("HWO") << country << "HWO" << QStringList{"HWO", "Whole World", "244"};
        QTest::newRow("STD") << country << "STD" << QStringList{"STD", "Standard", "253"};
        QTest::newRow("ROW") << country << "ROW" << QStringList{"ROW", "Rest of World", "262"};
        QTest::newRow("XK") << country << "XK" << QStringList{"XK", "Kosovo", "254"};

        const QString types = QStringLiteral(":/files/sysclass_texttypes.csv");
        QTest::newRow("text type header") << types << "Id" << QStringList{"Id", "Type"};
        QTest::newRow("100") << types << "100" << QStringList{"100", "long"};
        QTest::newRow("101") << types << "101" << QStringList{"101", "title"};
        QTest::newRow("102") << types << "102" << QStringList{"102", "short"};
        QTest::newRow("103, last line without line end") << types << "103" << QStringList{"103", "longsep"};
    }
    void builtinRows()
    {
        QFETCH(QString, file);
        QFETCH(QString, key);
        QFETCH(QStringList, row);

        OV_ImportManager reader;
        QMultiHash<QString, QStringList> result;
        QTextCodec *codec = QTextCodec::codecForName("UTF-8");
        QVERIFY2(reader.readCsvFile(file, QStringLiteral(";"), result, 0, &codec),
                 qPrintable(reader.errorText()));
        // values() returns all rows under the key, so this fails on a duplicate as well as on a
        // wrong field.
        QCOMPARE(result.values(key), Rows{row});
    }

    // Shape of each built-in list: row count, field count, unique keys, ids.
    void builtinShape_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<bool>("detectCodec");
        QTest::addColumn<int>("rowCount");   // header included
        QTest::addColumn<int>("fieldCount");
        QTest::addColumn<int>("idColumn");
        QTest::addColumn<QList<int>>("ids");
        QTest::addColumn<QString>("headerKey");

        QList<int> languageIds;
        for (int i = 1; i <= 552; ++i)
            languageIds << i;
        QList<int> countryIds;
        // Id 64 is not used in the list. That leaves 261 ids, and with the heading 262 rows, which
        // equals the highest id by coincidence.
        for (int i = 1; i <= 262; ++i) {
            if (i != 64)
                countryIds << i;
        }
        // The codec is given because this file holds UTF-8 text without a byte-order mark;
        // detection would take it for Latin-1.
        QTest::newRow("languages") << ":/files/Old_LanguageList.csv" << false << 553 << 8 << 0
                                   << languageIds << "Id";
        QTest::newRow("countries, codec from BOM") << ":/files/countryiso.csv" << true << 262 << 3 << 2
                                                   << countryIds << "Code";
        QTest::newRow("countries, UTF-8") << ":/files/countryiso.csv" << false << 262 << 3 << 2
                                          << countryIds << "Code";
        QTest::newRow("text types") << ":/files/sysclass_texttypes.csv" << true << 5 << 2 << 0
                                    << QList<int>{100, 101, 102, 103} << "Id";
    }
    void builtinShape()
    {
        QFETCH(QString, file);
        QFETCH(bool, detectCodec);
        QFETCH(int, rowCount);
        QFETCH(int, fieldCount);
        QFETCH(int, idColumn);
        QFETCH(QList<int>, ids);
        QFETCH(QString, headerKey);

        OV_ImportManager reader;
        QSignalSpy errorSpy(&reader, &OV_ImportManager::s_error);
        QMultiHash<QString, QStringList> result;
        QList<int> emptyKeys;
        QTextCodec *codec = detectCodec ? nullptr : QTextCodec::codecForName("UTF-8");
        QVERIFY(reader.readCsvFile(file, QStringLiteral(";"), result, 0, &codec, &emptyKeys));
        QCOMPARE(errorSpy.count(), 0);
        QVERIFY(emptyKeys.isEmpty());
        QCOMPARE(result.size(), rowCount);
        // size() counts each stored row and uniqueKeys() each key once, so both matching rowCount
        // means that no key occurs twice.
        QCOMPARE(result.uniqueKeys().size(), rowCount);
        QVERIFY(result.contains(headerKey));
        QVERIFY(filedByKey(result, 0));

        QList<int> found;
        for (const QStringList &row : std::as_const(result)) {
            QCOMPARE(row.size(), fieldCount);
            for (const QString &field : row)
                QVERIFY2(!field.isEmpty() && field.trimmed() == field, qPrintable(row.join(u'|')));
            bool isNumber = false;
            // The heading has text in the id column, fails the conversion and is left out, so
            // "found" holds data rows alone.
            const int id = row.at(idColumn).toInt(&isNumber);
            if (isNumber)
                found << id;
        }
        std::sort(found.begin(), found.end());
        // Comparing sorted lists instead of sets reveals a repeated id as well as a missing or an
        // extra one.
        QCOMPARE(found, ids);
        // The text types are detected too, but have no byte-order mark, so the UTF-8 check applies
        // to the country file alone.
        if (detectCodec && file.contains(QLatin1String("country")))
            QCOMPARE(codec->name(), QByteArray("UTF-8"));
    }

    // Byte form of the shipped files: CR LF only, BOM and last line end as
    // each list has them.
    void builtinBytes_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<bool>("bom");
        QTest::addColumn<bool>("lastLineEnd");
        QTest::newRow("languages") << ":/files/Old_LanguageList.csv" << false << true;
        QTest::newRow("countries") << ":/files/countryiso.csv" << true << true;
        QTest::newRow("text types") << ":/files/sysclass_texttypes.csv" << false << false;
    }
    void builtinBytes()
    {
        QFETCH(QString, file);
        QFETCH(bool, bom);
        QFETCH(bool, lastLineEnd);
        QFile f(file);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray bytes = f.readAll();
        QCOMPARE(bytes.startsWith("\xef\xbb\xbf"), bom);
        QCOMPARE(bytes.endsWith("\r\n"), lastLineEnd);
        // Each CR and each LF must belong to a CR LF pair. "a\r\nb\n" would fail on the next line,
        // with two LF against one pair.
        QCOMPARE(bytes.count('\r'), bytes.count("\r\n"));
        QCOMPARE(bytes.count('\n'), bytes.count("\r\n"));
    }

    // Only en, fr and de are marked active; every ISO tag appears once.
    void builtinLanguageColumns()
    {
        OV_ImportManager reader;
        QMultiHash<QString, QStringList> result;
        QTextCodec *codec = QTextCodec::codecForName("UTF-8");
        QVERIFY(reader.readCsvFile(QStringLiteral(":/files/Old_LanguageList.csv"), QStringLiteral(";"),
                                   result, 0, &codec));
        QSet<QString> active;
        QSet<QString> tags;
        for (const QStringList &row : std::as_const(result)) {
            // The heading would fail the 0 or 1 check below, as its second field is the word
            // "Active".
            if (row.at(0) == QLatin1String("Id"))
                continue;
            QVERIFY2(row.at(2).size() <= 10, qPrintable(row.at(2)));
            // Has to run before the insert that follows, otherwise each tag would find itself.
            QVERIFY2(!tags.contains(row.at(2)), qPrintable(row.at(2)));
            tags.insert(row.at(2));
            if (row.at(1) == QLatin1String("1"))
                active.insert(row.at(2));
            else
                QCOMPARE(row.at(1), QStringLiteral("0"));
        }
        // Sets are compared, so the order in which the hash returned the rows does not matter.
        QCOMPARE(active, (QSet<QString>{"en", "fr", "de"}));
    }
};

IV_TEST_CLASS(TestCsvReader)
#include "tst_csvreader.moc"
