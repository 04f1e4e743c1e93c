// The CSV line convention of the exports: bytes of single lines in every
// encoding, and the row trees flattened into lines.

#include "TestMain.h"

#include "core/OV_CsvReader.h"
#include "csvexport/OV_CsvWriter.h"

#include <QBuffer>
#include <QTest>

namespace {

// Runs the writer against an in-memory buffer, so the test sees the exact bytes, line end
// included. The result comes back through ok only if a pointer is given. The bytes are returned in
// either case, which lets a caller check that a refused line left nothing behind.
QByteArray lineBytes(const QStringList &values, const QString &encoding, bool *ok = nullptr)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    const bool written = writeCsvLine(&buffer, values, encoding);
    if (ok)
        *ok = written;
    return buffer.data();
}

// Builds a record from pairs of zero-based column and text. Columns may leave gaps: {0, "4001"}
// with {5, "beyond"} is a valid record.
OV_CsvRow cellRow(const QList<std::pair<int, QString>> &cells)
{
    OV_CsvRow row;
    for (const auto &[column, text] : cells)
        row.addCell(column, text, QString());
    return row;
}

// Splits at the line feed alone, so each piece keeps its carriage return and expected values must
// end in "\r".
QList<QByteArray> linesOf(const QByteArray &bytes)
{
    QList<QByteArray> lines = bytes.split('\n');
    // Bytes that end in a line feed give an empty last piece: "x\r\n" splits into "x\r" and "".
    // Dropping it keeps the list size equal to the number of lines.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

} // namespace

// Qt Test runs the private slots as tests and pairs a slot with the one of the same name plus
// "_data", calling it once for each row. Renaming one of a pair without the other breaks the link.
class TestCsvLines : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void lineBytes_data()
    {
        QTest::addColumn<QStringList>("values");
        QTest::addColumn<QString>("encoding");
        QTest::addColumn<QByteArray>("expected");
        // This letter tells the encodings apart: it is the single byte E4 in CP1252 and Latin-1,
        // but the two bytes C3 A4 in UTF-8.
        const QString ae = QStringLiteral("ä");
        // Quotes go only around the field that contains the separator. The empty third field shows
        // as nothing between the last separator and the line end.
        QTest::newRow("separator quoted") << QStringList{"a", "b;c", ""} << "UTF8" << QByteArray("a;\"b;c\";\r\n");
        QTest::newRow("quote doubled and quoted")
            << QStringList{"say \"hi\"", "x"} << "UTF8" << QByteArray("\"say \"\"hi\"\"\";x\r\n");
        // Inner quotes are doubled before the outer pair is added, so a value ending in a quote
        // closes with three of them.
        QTest::newRow("quote and separator")
            << QStringList{"5\" ; 6\""} << "UTF8" << QByteArray("\"5\"\" ; 6\"\"\"\r\n");
        // Line breaks inside a value fold into a blank along with the white space around them, so
        // one value cannot spread over two lines.
        QTest::newRow("white space simplified")
            << QStringList{"  Zeile 1 \r\n\tZeile 2  "} << "UTF8" << QByteArray("Zeile 1 Zeile 2\r\n");
        QTest::newRow("double blank inside") << QStringList{"a  b", "x"} << "UTF8" << QByteArray("a b;x\r\n");
        QTest::newRow("single tab inside") << QStringList{"a\tb"} << "UTF8" << QByteArray("a b\r\n");
        QTest::newRow("leading blank") << QStringList{" a"} << "UTF8" << QByteArray("a\r\n");
        QTest::newRow("trailing blank") << QStringList{"a b "} << "UTF8" << QByteArray("a b\r\n");
        // A value of blanks shrinks to an empty field, but its separator stays and "z" remains in
        // the second column.
        QTest::newRow("only blanks") << QStringList{"   ", "z"} << "UTF8" << QByteArray(";z\r\n");
        // U+00A0 counts as white space here, as it does for QString::simplified(). Kept as it is,
        // it would appear as the bytes C2 A0.
        QTest::newRow("no-break space becomes a blank")
            << QStringList{QStringLiteral("5\u00A0kg")} << "UTF8" << QByteArray("5 kg\r\n");
        QTest::newRow("single blanks kept, umlaut last")
            << QStringList{QStringLiteral("Maß und Öl ä")} << "UTF8" << QByteArray("Ma\xC3\x9F und \xC3\x96l \xC3\xA4\r\n");
        // Control characters that are not white space pass through unchanged and do not cause
        // quoting.
        QTest::newRow("ASCII edge and control character")
            << QStringList{QStringLiteral("\x7F\x01~")} << "UTF8" << QByteArray("\x7F\x01~\r\n");
        QTest::newRow("cp1252 double blank") << QStringList{QStringLiteral("ä  ö")} << "ANSI(CP1252)"
                                             << QByteArray("\xE4 \xF6\r\n");
        // Without values there is still a line end. With values, separators stand only between
        // fields, so three empty fields give two of them.
        QTest::newRow("empty vector") << QStringList{} << "UTF8" << QByteArray("\r\n");
        QTest::newRow("only empty fields") << QStringList{"", "", ""} << "UTF8" << QByteArray(";;\r\n");
        QTest::newRow("cp1252 a-umlaut") << QStringList{ae} << "ANSI(CP1252)" << QByteArray("\xE4\r\n");
        // The euro sign separates CP1252 from Latin-1: it is byte 80 in the first and has no place
        // in the second.
        QTest::newRow("cp1252 euro") << QStringList{QStringLiteral("5 €")} << "ANSI(CP1252)"
                                     << QByteArray("5 \x80\r\n");
        QTest::newRow("utf8 a-umlaut") << QStringList{ae} << "UTF8" << QByteArray("\xC3\xA4\r\n");
        QTest::newRow("empty name is utf8") << QStringList{ae} << "" << QByteArray("\xC3\xA4\r\n");
        // Encoding names match regardless of case, and the rows below add accepted spellings with
        // and without hyphens.
        QTest::newRow("utf-8 lower case") << QStringList{ae} << "utf-8" << QByteArray("\xC3\xA4\r\n");
        QTest::newRow("cp1252 lower case") << QStringList{ae} << "ansi(cp1252)" << QByteArray("\xE4\r\n");
        QTest::newRow("windows-1252") << QStringList{ae} << "Windows-1252" << QByteArray("\xE4\r\n");
        QTest::newRow("latin1 a-umlaut") << QStringList{ae} << "ISO8859-1" << QByteArray("\xE4\r\n");
        QTest::newRow("iso-8859-1 spelled with hyphens") << QStringList{ae} << "iso-8859-1" << QByteArray("\xE4\r\n");
        // A character the encoding lacks becomes one question mark. The line still counts as
        // written, since the test also requires ok to be true for this row.
        QTest::newRow("latin1 has no CJK") << QStringList{QStringLiteral("中")} << "ISO8859-1" << QByteArray("?\r\n");
        QTest::newRow("utf8 emoji and CJK") << QStringList{QStringLiteral("🙂中")} << "UTF8"
                                            << QByteArray("\xF0\x9F\x99\x82\xE4\xB8\xAD\r\n");
        // Characters of every UTF-8 length at their edges, white space and
        // separators next to them, and halves of surrogate pairs.
        QTest::newRow("utf8 length edges")
            << QStringList{QString(QChar(0x7E)) + QChar(0x80) + QChar(0x7FF) + QChar(0x800) + QChar(0xFFFD)} << "UTF8"
            << QByteArray("~\xC2\x80\xDF\xBF\xE0\xA0\x80\xEF\xBF\xBD\r\n");
        // This space takes three bytes in UTF-8, so it is folded by its character value and not by
        // looking for an ASCII blank.
        QTest::newRow("ideographic space folded") << QStringList{QStringLiteral("ä\u3000ö")} << "UTF8"
                                                  << QByteArray("\xC3\xA4 \xC3\xB6\r\n");
        QTest::newRow("line separator folded") << QStringList{QStringLiteral("中\u2028文")} << "UTF8"
                                               << QByteArray("\xE4\xB8\xAD \xE6\x96\x87\r\n");
        // Trimming and folding must leave the neighbouring multi-byte characters whole, at the
        // start, at the end and in the middle of a value.
        QTest::newRow("blanks around an umlaut")
            << QStringList{QStringLiteral(" ä"), QStringLiteral("ä "), QStringLiteral("ä  ö"), QStringLiteral("🙂 ")} << "UTF8"
            << QByteArray("\xC3\xA4;\xC3\xA4;\xC3\xA4 \xC3\xB6;\xF0\x9F\x99\x82\r\n");
        QTest::newRow("umlaut with quote and separator")
            << QStringList{QStringLiteral("\"Öl\""), QStringLiteral("ä;ö")} << "UTF8"
            << QByteArray("\"\"\"\xC3\x96l\"\"\";\"\xC3\xA4;\xC3\xB6\"\r\n");
        // A high half alone, a low half after a letter, and a high half before a letter each give
        // one question mark. In the last value the "A" must survive and not be taken for the
        // missing second half.
        QTest::newRow("lone surrogate halves")
            << QStringList{QString(QChar(0xD83D)), QStringLiteral("a") + QChar(0xDE42), QString(QChar(0xD83D)) + QChar(0x41)}
            << "UTF8" << QByteArray("?;a?;?A\r\n");
        QTest::newRow("cp1252 plain ASCII") << QStringList{QStringLiteral("A-1 b_2"), QStringLiteral("x")} << "ANSI(CP1252)"
                                            << QByteArray("A-1 b_2;x\r\n");
    }
    void lineBytes()
    {
        QFETCH(QStringList, values);
        QFETCH(QString, encoding);
        QFETCH(QByteArray, expected);
        // Starts at the opposite of the expected result, so the check below fails if the flag is
        // not set.
        bool ok = false;
        // The leading :: is needed because the slot of the same name hides the free helper inside
        // the class.
        QCOMPARE(::lineBytes(values, encoding, &ok), expected);
        QVERIFY(ok);
    }

    void unknownEncodingIsAnError_data()
    {
        QTest::addColumn<QString>("encoding");
        QTest::newRow("utf-16") << "UTF-16";
        QTest::newRow("ebcdic") << "EBCDIC";
        // Guards against matching by prefix: "UTF88" begins with an accepted name but must be
        // refused.
        QTest::newRow("typo") << "UTF88";
        QTest::newRow("cp437") << "CP437";
    }
    void unknownEncodingIsAnError()
    {
        QFETCH(QString, encoding);
        bool ok = true;
        // Nothing may reach the device, not even the harmless first value, so the encoding has to
        // be settled before any output.
        QCOMPARE(::lineBytes({"a", "b;c"}, encoding, &ok), QByteArray());
        QVERIFY(!ok);
        QVERIFY(OV_CsvWriter::canonicalEncoding(encoding).isEmpty());
    }

    // A line with every kind of awkward value reads back through the
    // project's CSV reader as the simplified values.
    void linesReadBack()
    {
        // These values are already in simplified form, which is why they can be compared directly
        // with what the reader returns. The last one consists of separators only and would fall
        // apart into empty fields without its quotes.
        const QStringList values{QStringLiteral("Müller; \"Sohn\""), QStringLiteral("plain"),
                                 QStringLiteral("a\"b"), QStringLiteral("🙂 中文"), QString(),
                                 QStringLiteral(";;")};
        const QByteArray bytes = ::lineBytes(values, QStringLiteral("UTF8"));
        QList<QStringList> rows;
        OV_CsvReader reader;
        QVERIFY(reader.scanImport(QString::fromUtf8(bytes), QStringLiteral(";"), true,
                                  [&rows](QStringList &row, int) {
                                      rows.append(row);
                                      return true;
                                  }));
        // Exactly one row means that the closing line end does not start a second, empty one.
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows.first(), values);
    }

    void mainRows_data()
    {
        QTest::addColumn<int>("columnCount");
        QTest::addColumn<int>("subRows");
        QTest::addColumn<QByteArray>("expected");
        // A record without sub-rows still gives a line of its own cells, filled up to the column
        // count: two cells and a count of 3 leave one empty field.
        QTest::newRow("no sub-rows") << 3 << 0 << QByteArray("4001;Schraube;\r\n");
        // Each sub-row gets its own line, and the cells of the parent are repeated on all of them.
        QTest::newRow("two sub-rows") << 3 << 2 << QByteArray("4001;Schraube;p0\r\n4001;Schraube;p1\r\n");
        // The column count is a minimum width here. Column 2 lies outside a count of 2, yet "p0"
        // is written and the line grows to three fields. The merged writer cuts instead, see
        // mergedRowsCutToColumnCount().
        QTest::newRow("cell beyond the column count") << 2 << 1 << QByteArray("4001;Schraube;p0\r\n");
    }
    void mainRows()
    {
        QFETCH(int, columnCount);
        QFETCH(int, subRows);
        QFETCH(QByteArray, expected);
        OV_CsvRow row = cellRow({{0, "4001"}, {1, "Schraube"}});
        for (int i = 0; i < subRows; ++i)
            row.addSubRow(QStringLiteral("PREIS"), cellRow({{2, QStringLiteral("p%1").arg(i)}}));
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        QVERIFY(writeCsvRows(row, &buffer, columnCount, QStringLiteral("UTF8")));
        QCOMPARE(buffer.data(), expected);
    }

    void emptyRecordGivesEmptyFields_data()
    {
        QTest::addColumn<bool>("merged");
        QTest::newRow("main") << false;
        QTest::newRow("detail") << true;
    }
    void emptyRecordGivesEmptyFields()
    {
        QFETCH(bool, merged);
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        // A record with neither cells nor sub-rows must still produce one line from both writers:
        // four empty fields, hence three separators.
        const OV_CsvRow row;
        QVERIFY(merged ? writeCsvRowsMerged(row, &buffer, 4, QStringLiteral("UTF8"))
                       : writeCsvRows(row, &buffer, 4, QStringLiteral("UTF8")));
        QCOMPARE(buffer.data(), QByteArray(";;;\r\n"));
    }

    // Three records under one name and two under a second (entered last):
    // five partial lines merged into two, first non-empty value per field.
    void mergedRows()
    {
        OV_CsvRow row = cellRow({{0, "4001"}});
        for (const char *text : {"a0", "a1", "a2"})
            row.addSubRow(QStringLiteral("A"), cellRow({{1, QLatin1String(text)}}));
        for (const char *text : {"b0", "b1"})
            row.addSubRow(QStringLiteral("B"), cellRow({{2, QLatin1String(text)}}));
        // Flattening alone gives one partial line for each sub-row, in the order a0, a1, a2, b0,
        // b1. Those positions decide the merge below.
        QCOMPARE(flattenCsvRow(row, 3).size(), 5);
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        // Partial line i lands in line i % 2. Since a0 already fills its field, a2 finds it taken
        // and appears in neither line, while b1 goes into the field still empty.
        QVERIFY(writeCsvRowsMerged(row, &buffer, 3, QStringLiteral("UTF8")));
        // Line 0 takes partial lines 0, 2, 4 (a0, a2, b1), line 1 takes 1, 3.
        QCOMPARE(linesOf(buffer.data()),
                 (QList<QByteArray>{"4001;a0;b1\r", "4001;a1;b0\r"}));
    }

    void mergedRowsCutToColumnCount()
    {
        // With a count of 2 only columns 0 and 1 are written: the cell in column 5 is dropped and
        // the unset column 1 stays as an empty field.
        OV_CsvRow row = cellRow({{0, "4001"}, {5, "beyond"}});
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        QVERIFY(writeCsvRowsMerged(row, &buffer, 2, QStringLiteral("UTF8")));
        QCOMPARE(buffer.data(), QByteArray("4001;\r\n"));
    }

    // Both writers share one buffer, so the single check at the end covers the two refused calls
    // together.
    void rowsWithUnknownEncodingWriteNothing()
    {
        OV_CsvRow row = cellRow({{0, "4001"}});
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        QVERIFY(!writeCsvRows(row, &buffer, 1, QStringLiteral("KOI8")));
        QVERIFY(!writeCsvRowsMerged(row, &buffer, 1, QStringLiteral("KOI8")));
        QVERIFY(buffer.data().isEmpty());
    }

    void rowRecordIsSharedUntilWritten()
    {
        OV_CsvRow a = cellRow({{0, "x"}});
        // The copy may share its data with the original until the first change. Adding a cell and
        // setting a name on b must therefore detach it, or a would show both changes.
        OV_CsvRow b = a;
        b.addCell(1, QStringLiteral("y"), QString());
        b.setName(QStringLiteral("article"));
        QCOMPARE(a.cells().size(), 1);
        QCOMPARE(b.cells().size(), 2);
        QVERIFY(a.name().isEmpty());
    }
};

IV_TEST_CLASS(TestCsvLines)
#include "tst_csv_lines.moc"
