/*
 * Tests the reading of .xlsx and .xls workbooks, through OV_ImportManager as well as directly on
 * the book, sheet and formula record code beneath it. The .xlsx input is mostly written at the
 * start of the run into a temporary directory, and expectedArticleRows() holds the texts that
 * writeArticleSheet() must come back as, so the two have to be changed together. The .xls input
 * comes from committed fixtures or is put together byte by byte by biff5Stream() and
 * compoundFile(). Sheet, row and column arguments count from 0, while the error messages count
 * from 1.
 */
#include "TestMain.h"

#include "import/OV_ImportManager.h"
#include "import/excel/OV_ExcelBook.h"
#include "import/excel/OV_ExcelSheet.h"
#include "import/excel/OV_XlsFormulaCells.h"
#include "import/excel/OV_XlsxBook.h"

#include <QDir>
#include <QFile>
#include <QList>
#include <QSignalSpy>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>

#include <xlsxwriter.h>
#include <zip.h>

#include <cstring>
#include <memory>

using Rows = QList<QStringList>;

namespace {

// The article sheet every .xlsx fixture holds, written row by row (the
// constant-memory mode needs that order).
void writeArticleSheet(lxw_workbook *book, lxw_worksheet *sheet)
{
    // Three date formats, one custom, one built in and one with a time, have to lead to the same
    // dotted date style in the expected rows, whatever order and separators the cell format asks
    // for.
    lxw_format *date = workbook_add_format(book);
    format_set_num_format(date, "dd/mm/yyyy");
    lxw_format *builtinDate = workbook_add_format(book);
    // Built-in format 14 is stored by its number without a format string, so a reader has to know
    // by itself that it means a date.
    format_set_num_format_index(builtinDate, 14);
    lxw_format *stamp = workbook_add_format(book);
    format_set_num_format(stamp, "dd.mm.yyyy hh:mm:ss");
    lxw_format *money = workbook_add_format(book);
    // The brackets, the currency sign and the locale number must not make the cell look like a
    // date; the price is expected as plain 3.99.
    format_set_num_format(money, "#,##0.00 [$\xe2\x82\xac-407]");

    const char *header[] = {"EAN", "Name", "Price", "Date", "Formula", "After", "Flag"};
    for (int c = 0; c < 7; ++c)
        worksheet_write_string(sheet, 0, lxw_col_t(c), header[c], nullptr);

    // Thirteen digits do not fit in 32 bits, and the text must not turn to exponent form either.
    worksheet_write_number(sheet, 1, 0, 4006381333931.0, nullptr);
    worksheet_write_string(sheet, 1, 1, "\xc5\x81u\xc5\xbeica \xf0\x9f\xa6\x8a", nullptr);
    worksheet_write_number(sheet, 1, 2, 3.99, money);
    lxw_datetime christmas = {2026, 12, 24, 0, 0, 0};
    worksheet_write_datetime(sheet, 1, 3, &christmas, date);
    // The library does not calculate formulas. The last argument is the result stored beside the
    // formula, and that is what the reader is expected to return.
    worksheet_write_formula_num(sheet, 1, 4, "=C2*2", nullptr, 7.98);
    worksheet_write_string(sheet, 1, 5, "after", nullptr);
    worksheet_write_boolean(sheet, 1, 6, 1, nullptr);

    // The blanks around the number are missing in the expected row: the reader trims the text.
    worksheet_write_string(sheet, 2, 0, " 4006381333932 ", nullptr);
    worksheet_write_string(sheet, 2, 1, "Fr\xc3\xa2ske & <Fryslan>", nullptr);
    worksheet_write_number(sheet, 2, 2, 12.7, nullptr);
    lxw_datetime leap = {2024, 2, 29, 0, 0, 0};
    worksheet_write_datetime(sheet, 2, 3, &leap, builtinDate);
    worksheet_write_formula_str(sheet, 2, 4, "=\"x\"", nullptr, "x");
    // Seven digits are one more than the six of a default %g conversion, which would give
    // 1.23457e+06.
    worksheet_write_number(sheet, 2, 5, 1234567, nullptr);
    worksheet_write_boolean(sheet, 2, 6, 0, nullptr);

    // Row 3 left out: a sparse sheet.
    worksheet_write_number(sheet, 4, 0, 4006381333933.0, nullptr);
    // Column 1 is skipped here, as are 4 and 6 further on. The expected row has empty texts in
    // their places, so the later values stay in their own columns and the row is as wide as the
    // header.
    worksheet_write_number(sheet, 4, 2, -0.5, nullptr);
    lxw_datetime morning = {2026, 1, 2, 3, 4, 5};
    worksheet_write_datetime(sheet, 4, 3, &morning, stamp);
    worksheet_write_number(sheet, 4, 5, 1e20, nullptr);
}

// The header is not part of the list: index 0 is sheet row 1, index 1 is row 2 and index 2 is row
// 4, because row 3 does not exist. rowFilter() picks its expected rows by these indexes.
const Rows &expectedArticleRows()
{
    static const Rows rows{
        {"4006381333931", "\u0141u\u017eica \U0001F98A", "3.99", "24.12.2026", "7.98", "after", "true"},
        {"4006381333932", "Fr\u00e2ske & <Fryslan>", "12.7", "29.02.2024", "x", "1234567", "false"},
        {"4006381333933", "", "-0.5", "02.01.2026 03:04:05", "", "1e+20", ""},
    };
    return rows;
}

// Low byte first: 0x0809 is stored as 09 08. The array must already reach past the last byte
// written, as nothing is appended here.
void putU16(QByteArray &b, qsizetype at, quint16 v)
{
    b[at] = char(v & 0xff);
    b[at + 1] = char(v >> 8);
}

void putU32(QByteArray &b, qsizetype at, quint32 v)
{
    putU16(b, at, quint16(v & 0xffff));
    putU16(b, at + 2, quint16(v >> 16));
}

// The length field counts the data without the four bytes of type and length. It has 16 bits, so
// the data must stay below 65536 bytes.
QByteArray biffRecord(quint16 type, const QByteArray &data)
{
    QByteArray r(4, '\0');
    putU16(r, 0, type);
    putU16(r, 2, quint16(data.size()));
    return r + data;
}

// A BIFF5 workbook stream (Excel 5/95, code page 1252) with one sheet: a
// text formula whose cached result holds Windows-1252 letters, and a
// number formula; padded past 4096 bytes so that it lies in regular
// sectors.
// markText: the text formula's result is marked as text (0xFFFF), as
// Excel writes it; without, its cached number is 0.0, as LibreOffice
// writes it, and the text follows in the STRING record all the same.
QByteArray biff5Stream(bool markText = true)
{
    // The start record is used twice, here for the workbook part and, with its second field
    // changed to 0x0010, for the sheet part.
    QByteArray bof(8, '\0');
    putU16(bof, 0, 0x0500);
    putU16(bof, 2, 0x0005);
    QByteArray codePage(2, '\0');
    putU16(codePage, 0, 1252);
    // Four bytes for the position of the sheet part, not known yet, and two more that stay zero;
    // the length of the name and the name follow.
    QByteArray sheet(6, '\0');
    sheet += char(5);
    sheet += QByteArray("Blatt");
    QByteArray stream = biffRecord(0x0809, bof) + biffRecord(0x0042, codePage);
    const qsizetype sheetRecord = stream.size();
    stream += biffRecord(0x0085, sheet) + biffRecord(0x000A, {});
    // The sheet part begins where the workbook part ends, so its position can be filled in only
    // now. The records before take 12 and 6 bytes, which puts the sheet record at 18; its data
    // starts at 22, and the value stored there is 38.
    putU32(stream, sheetRecord + 4, quint32(stream.size()));
    putU16(bof, 2, 0x0010);
    QByteArray text(22, '\0');
    // Row 1 and column 2, the cell biff5FormulaText() asks for with cellKey(1, 2).
    putU16(text, 0, 1);
    putU16(text, 2, 2);
    // The cached result takes the bytes 6 to 13. The mark fills the last two; without it the eight
    // zero bytes read as the number 0.0.
    if (markText)
        putU16(text, 12, 0xFFFF);
    // The literal is split after \x84 because the 5 would otherwise be taken as a further hex
    // digit. The seven bytes stand for an opening quote, 5, a space, the euro sign, a closing
    // quote, a space and a dash.
    const QByteArray letters("\x84" "5 \x80\x93 \x96", 7);
    QByteArray string(2, '\0');
    putU16(string, 0, quint16(letters.size()));
    QByteArray number(22, '\0');
    putU16(number, 0, 1);
    putU16(number, 2, 3);
    const double price = 47.88;
    memcpy(number.data() + 6, &price, sizeof price);
    // The STRING record carries no cell address, so it has to come directly after the formula it
    // belongs to.
    stream += biffRecord(0x0809, bof) + biffRecord(0x0006, text) + biffRecord(0x0207, string + letters)
              + biffRecord(0x0006, number) + biffRecord(0x000A, {});
    // The records so far must stay below 4200 bytes, or the count of padding bytes would become
    // negative.
    return stream + QByteArray(4200 - stream.size(), '\0');
}

// A compound file of 512-byte sectors: sector 0 the allocation table, 1
// the directory, the stream from 2 on.
QByteArray compoundFile(const QString &name, const QByteArray &stream)
{
    // One table sector holds 128 entries and two of them are taken, so the stream may have at most
    // 126 sectors. The 4200 bytes of biff5Stream() need 9.
    const int sector = 512;
    const int streamSectors = int((stream.size() + sector - 1) / sector);
    QByteArray header(sector, '\0');
    header.replace(0, 8, QByteArray("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8));
    putU16(header, 0x18, 0x3E);
    putU16(header, 0x1A, 3);
    putU16(header, 0x1C, 0xFFFE);
    putU16(header, 0x1E, 9);
    putU16(header, 0x20, 6);
    putU32(header, 0x2C, 1);
    putU32(header, 0x30, 1);
    putU32(header, 0x38, 4096);
    // There is no mini allocation table, and line by line the header promises streams from 4096
    // bytes on in regular sectors; a shorter stream would be looked for in a mini stream that does
    // not exist.
    putU32(header, 0x3C, 0xFFFFFFFE);
    putU32(header, 0x44, 0xFFFFFFFE);
    for (int i = 0; i < 109; ++i)
        putU32(header, 0x4C + 4 * i, i == 0 ? 0 : 0xFFFFFFFF);
    // Bytes of 0xFF make each entry read as a free sector until it is set below.
    QByteArray fat(sector, '\xff');
    putU32(fat, 0, 0xFFFFFFFD);
    putU32(fat, 4, 0xFFFFFFFE);
    // Entry 2 + i belongs to stream sector i. With 9 sectors, entry 2 points to 3, entry 9 to 10,
    // and entry 10 ends the chain.
    for (int i = 0; i < streamSectors; ++i)
        putU32(fat, 4 * (2 + i), i + 1 < streamSectors ? quint32(3 + i) : 0xFFFFFFFE);
    QByteArray directory(sector, '\0');
    const auto entry = [&](int index, const QString &entryName, char type, quint32 start, quint32 size) {
        const qsizetype at = index * 128;
        for (int i = 0; i < entryName.size(); ++i)
            putU16(directory, at + 2 * i, entryName.at(i).unicode());
        // The length is in bytes and includes the closing zero, so "Book" gives 10. The zero
        // itself is already in the cleared sector.
        putU16(directory, at + 0x40, quint16((entryName.size() + 1) * 2));
        directory[at + 0x42] = type;
        putU32(directory, at + 0x74, start);
        putU32(directory, at + 0x78, size);
    };
    entry(0, QStringLiteral("Root Entry"), 5, 0xFFFFFFFE, 0);
    entry(1, name, 2, 2, quint32(stream.size()));
    QByteArray body = stream;
    // The file has to end on a sector boundary: 4200 bytes in 9 sectors of 512 leave 408 to fill.
    body.append(QByteArray(streamSectors * sector - stream.size(), '\0'));
    return header + fat + directory + body;
}

// The first argument of s_error is the message. The result keeps the order of the signals, so a
// comparison with it also checks the order of the reports.
QStringList firstArgs(const QSignalSpy &spy)
{
    QStringList texts;
    for (const QList<QVariant> &args : spy)
        texts << args.at(0).toString();
    return texts;
}

} // namespace

// Qt Test calls the private slots in the order they are declared, after initTestCase(), and runs a
// slot once for each row its _data partner adds. The files written at the start are shared by the
// tests and must not be changed by them; withPart() works on copies for that reason. The directory
// goes away with m_dir.
class TestExcelReader : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

    QString path(const char *name) const { return m_dir.filePath(QString::fromLatin1(name)); }

    // Shared strings, or inline strings in constant-memory mode.
    bool writeArticles(const QString &file, bool constantMemory)
    {
        lxw_workbook_options options = {};
        options.constant_memory = constantMemory ? LXW_TRUE : LXW_FALSE;
        // The options hold just a pointer into this array, so it has to live until
        // workbook_close() is done. The cast is needed because the field is not const, though the
        // path is not meant to be modified.
        const QByteArray tmp = QFile::encodeName(m_dir.path());
        options.tmpdir = const_cast<char *>(tmp.constData());
        lxw_workbook *book = workbook_new_opt(QFile::encodeName(file).constData(), &options);
        if (!book)
            return false;
        writeArticleSheet(book, workbook_add_worksheet(book, "Artikel"));
        // The second sheet has a single header cell and the third has none at all; failures() and
        // header() rely on both by their indexes 1 and 2.
        lxw_worksheet *prices = workbook_add_worksheet(book, "Preise \xf0\x9f\xa6\x8a");
        worksheet_write_string(prices, 0, 0, "EAN", nullptr);
        workbook_add_worksheet(book, "\xc3\x84rger");
        // The file is written on closing, so an error in writing shows up here and not in the
        // calls before.
        return workbook_close(book) == LXW_NO_ERROR;
    }

    // A copy of an .xlsx with one part replaced by bytes, or removed for
    // no bytes.
    bool withPart(const QString &from, const QString &to, const char *part, const QByteArray &bytes)
    {
        // QFile::copy() does not overwrite, so each call needs a target name that is not in use
        // yet.
        if (!QFile::copy(from, to))
            return false;
        int error = 0;
        zip_t *zip = zip_open(QFile::encodeName(to).constData(), 0, &error);
        if (!zip)
            return false;
        // A part that is not in the archive gives a negative index. Neither branch runs then, and
        // the function returns false after closing the unchanged copy.
        const zip_int64_t index = zip_name_locate(zip, part, 0);
        bool changed = false;
        if (index >= 0 && bytes.isEmpty()) {
            changed = zip_delete(zip, zip_uint64_t(index)) == 0;
        } else if (index >= 0) {
            // The last argument 0 leaves the bytes with the caller, so they must stay alive until
            // zip_close() has read them.
            zip_source_t *source = zip_source_buffer(zip, bytes.constData(), zip_uint64_t(bytes.size()), 0);
            // A successful replace hands the source over to the archive. Only a failed one leaves
            // it here to be freed; freeing it in both cases would release it twice.
            changed = source && zip_file_replace(zip, zip_uint64_t(index), source, 0) == 0;
            if (source && !changed)
                zip_source_free(source);
        }
        // The buffer is read when the archive is written.
        const bool closed = zip_close(zip) == 0;
        // A failed zip_close() leaves the archive open, so it has to be discarded to release it.
        if (!closed)
            zip_discard(zip);
        return changed && closed;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        QVERIFY(writeArticles(path("shared.xlsx"), false));
        // The cells are the same as in shared.xlsx, only the storage of the texts differs, which
        // lets articleRows() expect one result for both.
        QVERIFY(writeArticles(path("inline.xlsx"), true));
        QFile junk(path("junk.xlsx"));
        QVERIFY(junk.open(QIODevice::WriteOnly));
        // The text begins with the signature of a zip entry but holds no archive, so a reader that
        // goes by the first bytes still has to cope with what follows.
        junk.write("PK\x03\x04 this is not a zip file at all");
        // The file is closed before it is copied, so that the buffered bytes are on disk by then.
        junk.close();
        QVERIFY(QFile::copy(path("junk.xlsx"), path("junk.xls")));
        // This file exists so that failures() gets the message about the suffix and not the one
        // about a missing file.
        QFile text(path("list.csv"));
        QVERIFY(text.open(QIODevice::WriteOnly));
        text.write("a;b\n");
    }

    // Numbers keep their value, dates read dd.MM.yyyy, formulas give their
    // cached value in their own column, sparse rows are left out.
    void articleRows_data()
    {
        QTest::addColumn<QString>("file");
        QTest::newRow("shared strings") << path("shared.xlsx");
        QTest::newRow("inline strings") << path("inline.xlsx");
    }
    void articleRows()
    {
        QFETCH(QString, file);
        OV_ImportManager reader;
        QSignalSpy errors(&reader, &OV_ImportManager::s_error);
        Rows rows;
        QList<int> emptyKeys;
        // Key column 0 and first row 1: the header is passed over. The list of empty keys is
        // handed in to show that the missing sheet row is not counted as a row with an empty key.
        QVERIFY2(reader.readExcelFile(file, 0, rows, 0, nullptr, &emptyKeys, 1), qPrintable(reader.errorText()));
        QCOMPARE(rows, expectedArticleRows());
        QVERIFY(emptyKeys.isEmpty());
        QCOMPARE(errors.count(), 0);

        // The names come in sheet order and include the empty sheet; the fox lies outside the
        // 16-bit range and takes a surrogate pair.
        QCOMPARE(reader.excelSheetNames(file),
                 (QStringList{"Artikel", "Preise \U0001F98A", "\u00c4rger"}));
    }

    // Rows counted from the sheet's first row: first row, rows to ignore,
    // empty keys and rows shorter than the key column.
    void rowFilter_data()
    {
        QTest::addColumn<int>("keyColumn");
        QTest::addColumn<int>("firstRow");
        QTest::addColumn<QList<int>>("ignore");
        // Indexes into expectedArticleRows(), with -1 for the header row.
        QTest::addColumn<QList<int>>("taken");
        QTest::addColumn<QList<int>>("emptyKeys");
        QTest::addColumn<QStringList>("errors");

        QTest::newRow("header included") << 0 << 0 << QList<int>{} << QList<int>{-1, 0, 1, 2} << QList<int>{}
                                         << QStringList{};
        // The number to ignore is a sheet row from 0, so 2 drops the second article and leaves the
        // indexes 0 and 2.
        QTest::newRow("ignore the second row") << 0 << 1 << QList<int>{2} << QList<int>{0, 2} << QList<int>{}
                                               << QStringList{};
        // Column 1 is the name, which the third article lacks. Its sheet row 4 goes into the list
        // and not into the result, and no error is reported.
        QTest::newRow("empty key goes to the list") << 1 << 1 << QList<int>{} << QList<int>{0, 1}
                                                    << QList<int>{4} << QStringList{};
        // The sheet has the columns 0 to 6, so 7 lies just outside. The messages count from 1:
        // column 8, and the rows 2, 3 and 5 for the sheet rows 1, 2 and 4. The row that does not
        // exist gives no message.
        QTest::newRow("key column beyond the rows")
            << 7 << 1 << QList<int>{} << QList<int>{} << QList<int>{}
            << QStringList{"csv import key column 8 out of range at row 2",
                           "csv import key column 8 out of range at row 3",
                           "csv import key column 8 out of range at row 5"};
    }
    void rowFilter()
    {
        QFETCH(int, keyColumn);
        QFETCH(int, firstRow);
        QFETCH(QList<int>, ignore);
        QFETCH(QList<int>, taken);
        QFETCH(QList<int>, emptyKeys);
        QFETCH(QStringList, errors);

        OV_ImportManager reader;
        QSignalSpy spy(&reader, &OV_ImportManager::s_error);
        Rows rows;
        QList<int> empty;
        // Rows that are skipped do not make the call fail; it returns true even when no row is
        // left, as with the key column out of range.
        QVERIFY(reader.readExcelFile(path("shared.xlsx"), 0, rows, keyColumn, nullptr, &empty, firstRow,
                                     QSet<int>(ignore.cbegin(), ignore.cend())));
        Rows expected;
        for (int i : taken)
            expected << (i < 0 ? QStringList{"EAN", "Name", "Price", "Date", "Formula", "After", "Flag"}
                               : expectedArticleRows().at(i));
        QCOMPARE(rows, expected);
        QCOMPARE(empty, emptyKeys);
        QCOMPARE(firstArgs(spy), errors);
    }

    void failures_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("sheet");
        QTest::addColumn<int>("keyColumn");
        // An empty message stands for a call that has to succeed; failures() derives the expected
        // return value from it.
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("id");

        QTest::newRow("key column not set") << path("shared.xlsx") << 0 << -1
                                            << QStringLiteral("Excel import key column not set , file : %1")
                                                   .arg(path("shared.xlsx"))
                                            << 4;
        QTest::newRow("empty file name") << QString() << 0 << 0 << QStringLiteral("Excel filename is empty.") << 1;
        QTest::newRow("sheet below 0") << path("shared.xlsx") << -1 << 0 << QStringLiteral("Excel sheet is not valid.")
                                       << 1;
        QTest::newRow("missing file") << path("none.xlsx") << 0 << 0
                                      << QStringLiteral("Excel file \" %1 \" not found !").arg(path("none.xlsx"))
                                      << 1;
        QTest::newRow("wrong suffix") << path("list.csv") << 0 << 0 << QStringLiteral("File has the wrong format !")
                                      << 2;
        // One header cell is enough for the sheet not to count as empty.
        QTest::newRow("sheet with only a header cell") << path("shared.xlsx") << 1 << 0 << QString() << 0;
        QTest::newRow("empty sheet") << path("shared.xlsx") << 2 << 0 << QStringLiteral("Excel file is empty.") << 1;
        // readExcelFile() gives the same message here as for an empty sheet, unlike
        // readExcelHeader(), which names the missing sheet.
        QTest::newRow("sheet past the last") << path("shared.xlsx") << 9 << 0 << QStringLiteral("Excel file is empty.")
                                             << 1;
    }
    void failures()
    {
        QFETCH(QString, file);
        QFETCH(int, sheet);
        QFETCH(int, keyColumn);
        QFETCH(QString, message);
        QFETCH(int, id);

        OV_ImportManager reader;
        Rows rows;
        const bool ok = reader.readExcelFile(file, sheet, rows, keyColumn, nullptr, nullptr);
        // The return value, the text and the number have to agree: true goes with an empty text
        // and 0, false with both set.
        QCOMPARE(ok, message.isEmpty());
        QCOMPARE(reader.errorText(), message);
        QCOMPARE(reader.errorId(), id);
    }

    // Broken workbooks fail with a message and do not crash.
    void brokenWorkbook_data()
    {
        QTest::addColumn<QString>("file");
        QTest::newRow("xlsx") << path("junk.xlsx");
        QTest::newRow("xls") << path("junk.xls");
    }
    void brokenWorkbook()
    {
        QFETCH(QString, file);
        OV_ImportManager reader;
        Rows rows;
        QVERIFY(!reader.readExcelFile(file, 0, rows, 0, nullptr, nullptr));
        QCOMPARE(reader.errorId(), 1);
        QVERIFY(!reader.errorText().isEmpty());
        // The list of names has no return value for failure, so an unreadable file shows as an
        // empty list.
        QVERIFY(reader.excelSheetNames(file).isEmpty());
    }

    // Covers the column names of a full sheet and of one with a header alone, then the two
    // arguments that are refused. Position and list index must be the same, as the columns are
    // numbered from 0 without gaps.
    void header()
    {
        OV_ImportManager reader;
        QList<OV_ImportColumnDef> columns;
        QVERIFY(reader.readExcelHeader(path("inline.xlsx"), 0, 0, columns, nullptr));
        QStringList names;
        for (int i = 0; i < columns.size(); ++i) {
            QCOMPARE(columns.at(i).position(), i);
            names << columns.at(i).name();
        }
        QCOMPARE(names, (QStringList{"EAN", "Name", "Price", "Date", "Formula", "After", "Flag"}));

        // A sheet holding only its header row still names its columns.
        columns.clear();
        QVERIFY(reader.readExcelHeader(path("shared.xlsx"), 1, 0, columns, nullptr));
        QCOMPARE(columns.size(), 1);
        QCOMPARE(columns.at(0).name(), QStringLiteral("EAN"));

        columns.clear();
        // The third argument is the header row, and -1 means there is none. The call after it has
        // a valid header row but sheet -1, and its message replaces this one.
        QVERIFY(!reader.readExcelHeader(path("shared.xlsx"), 0, -1, columns, nullptr));
        QCOMPARE(reader.errorText(), QStringLiteral("Excel without header can't be mapped."));
        QVERIFY(!reader.readExcelHeader(path("shared.xlsx"), -1, 0, columns, nullptr));
        QCOMPARE(reader.errorText(), QStringLiteral("Excel sheetindex is not valid."));
    }

    // A sheet that cannot be read gives an error naming the file and the
    // sheet, not an empty list of columns.
    void headerOfUnreadableSheet_data()
    {
        QTest::addColumn<QString>("file");
        // A copy of shared.xlsx whose first worksheet part is replaced by
        // these bytes (removed for none); else the file as it is.
        QTest::addColumn<bool>("broken");
        QTest::addColumn<QByteArray>("worksheet");
        QTest::addColumn<int>("sheet");
        QTest::addColumn<QString>("message");
        // The %1 stays open here and is filled with the file name in the test itself. What follows
        // the last colon may come from the XML parser, so only the start of the message is
        // compared.
        const QString readError = QStringLiteral("Excel file \"%1\", sheet \"Artikel\": the columns cannot be read: ");
        // Index 9 is reported as sheet 10.
        QTest::newRow("xlsx sheet past the last")
            << path("shared.xlsx") << false << QByteArray() << 9
            << QStringLiteral("Excel file \"%1\" has no sheet 10.");
        // The fixture has three sheets, so index 3 is the first one past the end.
        QTest::newRow("xls sheet past the last")
            << QStringLiteral(IV_TEST_DATA_DIR "/articles.xls") << false << QByteArray() << 3
            << QStringLiteral("Excel file \"%1\" has no sheet 4.");
        // The empty array makes withPart() remove the part, while the workbook still lists the
        // sheet under its name.
        QTest::newRow("worksheet part missing")
            << path("nopart.xlsx") << true << QByteArray() << 0
            << readError + QStringLiteral("worksheet part missing: xl/worksheets/sheet1.xml");
        // The XML breaks off inside the tag of the first cell, before any column name could be
        // read.
        QTest::newRow("worksheet cut off")
            << path("cut.xlsx") << true
            << QByteArray("<?xml version=\"1.0\"?><worksheet><sheetData><row r=\"1\"><c r=\"A1\"") << 0
            << readError + QStringLiteral("worksheet 0: ");
    }
    void headerOfUnreadableSheet()
    {
        QFETCH(QString, file);
        QFETCH(bool, broken);
        QFETCH(QByteArray, worksheet);
        QFETCH(int, sheet);
        QFETCH(QString, message);
        // The broken copy is made only now, under the name given in the data row; the other rows
        // use files that exist already.
        if (broken)
            QVERIFY(withPart(path("shared.xlsx"), file, "xl/worksheets/sheet1.xml", worksheet));
        OV_ImportManager reader;
        QList<OV_ImportColumnDef> columns;
        QVERIFY(!reader.readExcelHeader(file, sheet, 0, columns, nullptr));
        QVERIFY(columns.isEmpty());
        QCOMPARE(reader.errorId(), 1);
        QVERIFY2(reader.errorText().startsWith(message.arg(file)), qPrintable(reader.errorText()));
    }

    // The committed .xls workbook made by scripts/make-xls-fixtures.pl.
    void xlsWorkbook()
    {
        const QString file = QStringLiteral(IV_TEST_DATA_DIR "/articles.xls");
        OV_ImportManager reader;
        QCOMPARE(reader.excelSheetNames(file), (QStringList{"Artikel", "Leer", "Preise \u00c4"}));
        Rows rows;
        QVERIFY2(reader.readExcelFile(file, 0, rows, 0, nullptr, nullptr, 1), qPrintable(reader.errorText()));
        // The third row has just a key and a name, and is filled with empty texts up to the width
        // of the sheet.
        QCOMPARE(rows, (Rows{{"4006381333931", "\u0141u\u017eica M\u00fcller", "3.99", "24.12.2026"},
                             {"4006381333932", "Fr\u00e2ske", "12.7", "29.02.2024"},
                             {"4006381333933", "Gap", "", ""}}));
        // The list is emptied so that the next comparison sees the rows of the third sheet alone.
        rows.clear();
        QVERIFY(reader.readExcelFile(file, 2, rows, 0, nullptr, nullptr, 1));
        QCOMPARE(rows, (Rows{{"1234567"}}));
        QVERIFY(!reader.readExcelFile(file, 1, rows, 0, nullptr, nullptr));
        QCOMPARE(reader.errorText(), QStringLiteral("Excel file is empty."));
    }

    // A workbook written by hand: rich text with phonetic runs, a cell
    // without reference, an error cell, a string formula, an absolute part
    // name, a row gap; read from memory as from the file.
    void handmadeWorkbook()
    {
        const QString file = QStringLiteral(IV_SOURCE_DIR "/fuzz/corpus/xlsx/handmade.xlsx");
        QFile in(file);
        QVERIFY(in.open(QIODevice::ReadOnly));
        OV_XlsxBook book;
        // loadData() takes the bytes themselves, so this test needs no manager and checks the book
        // without the row filter.
        QVERIFY2(book.loadData(in.readAll()), qPrintable(book.errorMessage()));
        QCOMPARE(book.sheetNames(), (QStringList{"Artikel", "Leer"}));
        OV_ExcelSheet sheet;
        QVERIFY(book.getSheet(0, sheet));
        QCOMPARE(sheet.firstRow(), 0);
        QCOMPARE(sheet.lastRow(), 3);
        QCOMPARE(sheet.rowTexts(0), (QStringList{"EAN", "Fr\u00e2ske", "", "", "", "", ""}));
        // The missing row 1 gives an empty list and not a list of empty texts, which sets it apart
        // from a short row such as row 0.
        QVERIFY(sheet.rowTexts(1).isEmpty());
        // The error cell in column 5 has an empty text here; its content is available through
        // errorValue() below.
        QCOMPARE(sheet.rowTexts(2),
                 (QStringList{"4006381333931", "\u0141u\u017eica", "24.12.2026", "3.99", "true", "", "x"}));
        // The text 3.99 alone does not tell that the cell has a formula, so the mark is checked
        // separately.
        QVERIFY(sheet.isFormula(2, 3));
        QCOMPARE(sheet.cellType(2, 5), OV_ExcelSheet::CellError);
        QCOMPARE(sheet.errorValue(2, 5), QStringLiteral("#DIV/0!"));
        // The same sheet object is filled again, so the bounds below also show that nothing is
        // left over from the first sheet.
        QVERIFY(book.getSheet(1, sheet));
        QCOMPARE(sheet.lastRow(), sheet.firstRow());
        QVERIFY(!book.getSheet(2, sheet));

    }

    // Formulas of a workbook written by Spreadsheet::WriteExcel give their
    // cached results (number, date, text, boolean); 13-digit EANs stored as
    // numbers, a date and text beyond Latin-1 (Windows-1252 quotes, dash,
    // euro) come back as written.
    void xlsFormulas()
    {
        const QString file = QStringLiteral(IV_TEST_DATA_DIR "/formulas.xls");
        OV_ImportManager reader;
        Rows rows;
        QVERIFY2(reader.readExcelFile(file, 0, rows, 0, nullptr, nullptr, 1), qPrintable(reader.errorText()));
        // The sheet has a further row with an error cell in column 3. It is left out here, and
        // errorCellReported() checks its message.
        QCOMPARE(rows, (Rows{{"4006381333931", "Fr\u00e2ske", "\u201eA\u201c \u2013 5 \u20ac", "47.88", "true",
                              "24.12.2026"},
                             {"4012345000016", "S\u00e4ge", "B-2", "12.5", "false", "25.12.2026"}}));
        std::unique_ptr<OV_ExcelBook> book(OV_ExcelBook::create(file));
        QVERIFY(book->load(file));
        OV_ExcelSheet sheet;
        QVERIFY(book->getSheet(0, sheet));
        // A formula cell has the type of its cached result, number, text or boolean, and the mark
        // is kept beside it. The cell one row down in the same column holds a constant and must
        // not carry the mark.
        QVERIFY(sheet.isFormula(1, 3));
        QCOMPARE(sheet.cellType(1, 3), OV_ExcelSheet::CellNumber);
        QCOMPARE(sheet.cellType(1, 1), OV_ExcelSheet::CellString);
        QCOMPARE(sheet.cellType(2, 4), OV_ExcelSheet::CellBoolean);
        QVERIFY(!sheet.isFormula(2, 3));
    }

    // The records behind the formula cells, read straight from the
    // compound file; a cut or damaged file gives what it can and no more
    // sheets than it names.
    void xlsFormulaRecords_data()
    {
        // The number of bytes to keep, with -1 for the whole file. The second column is the
        // distance between flipped bytes, with 0 for none.
        QTest::addColumn<int>("cut");
        QTest::addColumn<int>("flipEvery");
        QTest::newRow("whole file") << -1 << 0;
        QTest::newRow("header only") << 512 << 0;
        QTest::newRow("cut in the directory") << 1600 << 0;
        QTest::newRow("cut in the workbook stream") << 3000 << 0;
        // The first flipped byte is number 97, or 13 in the next row, so the eight bytes of the
        // signature stay intact and the reader gets past them into the damaged parts.
        QTest::newRow("every 97th byte flipped") << -1 << 97;
        QTest::newRow("every 13th byte flipped") << -1 << 13;
    }
    void xlsFormulaRecords()
    {
        QFETCH(int, cut);
        QFETCH(int, flipEvery);
        QFile in(QStringLiteral(IV_TEST_DATA_DIR "/formulas.xls"));
        QVERIFY(in.open(QIODevice::ReadOnly));
        QByteArray bytes = in.readAll();
        if (cut >= 0)
            bytes.truncate(cut);
        // The test of flipEvery inside the condition matters: with 0 the index would never advance
        // and the loop would not end.
        for (int i = flipEvery; flipEvery > 0 && i < bytes.size(); i += flipEvery)
            bytes[i] = char(~bytes.at(i));
        const QList<OV_XlsFormulaCells::SheetCells> sheets = OV_XlsFormulaCells::read(bytes);
        // What a damaged file still yields is not fixed, so just the upper bound is checked: the
        // whole file has one sheet. Coming back at all is the other half of the test.
        if (cut >= 0 || flipEvery > 0) {
            QVERIFY(sheets.size() <= 1);
            return;
        }
        QCOMPARE(sheets.size(), 1);
        const OV_XlsFormulaCells::SheetCells &cells = sheets.first();
        using OV_XlsFormulaCells::cellKey;
        // The six cells are the ones checked below, one property each. Constant cells such as row
        // 2, column 3 are not part of the result.
        QCOMPARE(cells.size(), 6);
        QCOMPARE(cells.value(cellKey(2, 5)).kind, OV_ExcelSheet::DateNumber);
        QCOMPARE(cells.value(cellKey(1, 1)).text, QStringLiteral("Fr\u00e2ske"));
        QCOMPARE(cells.value(cellKey(1, 3)).number, 47.88);
        QCOMPARE(cells.value(cellKey(1, 4)).type, OV_ExcelSheet::CellBoolean);
        QCOMPARE(cells.value(cellKey(2, 4)).number, 0.0);
        // The result of a failed formula is kept as its error text.
        QCOMPARE(cells.value(cellKey(3, 3)).text, QStringLiteral("#DIV/0!"));
        // Zero bytes have no compound file signature, so the result is empty although the length
        // would do for a header.
        QVERIFY(OV_XlsFormulaCells::read(QByteArray(4096, '\0')).isEmpty());
    }

    // An Excel 5 workbook (BIFF5, hand-built): the cached text result is
    // decoded in the workbook's code page, whether the formula marks its
    // result as text or caches 0.0 before the text; the stream lies in
    // regular sectors.
    void biff5FormulaText_data()
    {
        QTest::addColumn<bool>("markText");
        QTest::newRow("Excel marks the text result") << true;
        QTest::newRow("LibreOffice caches 0.0") << false;
    }
    void biff5FormulaText()
    {
        QFETCH(bool, markText);
        // The stream is named Book, the name used by BIFF5 workbooks; the later format names it
        // Workbook.
        const QList<OV_XlsFormulaCells::SheetCells> sheets =
            OV_XlsFormulaCells::read(compoundFile(QStringLiteral("Book"), biff5Stream(markText)));
        QCOMPARE(sheets.size(), 1);
        const OV_XlsFormulaCells::SheetCells &cells = sheets.first();
        QCOMPARE(cells.size(), 2);
        // The type must be text in both cases. Without the mark the cached 0.0 comes first, and
        // the text record after it has to win over that number.
        QCOMPARE(cells.value(OV_XlsFormulaCells::cellKey(1, 2)).type, OV_ExcelSheet::CellString);
        // In code page 1252 the bytes 84, 80, 93 and 96 are the low quote, the euro sign, the high
        // quote and the dash; read as Latin-1 they would be control characters.
        QCOMPARE(cells.value(OV_XlsFormulaCells::cellKey(1, 2)).text, QStringLiteral("\u201e5 \u20ac\u201c \u2013"));
        QCOMPARE(cells.value(OV_XlsFormulaCells::cellKey(1, 3)).number, 47.88);
        QVERIFY(cells.value(OV_XlsFormulaCells::cellKey(1, 3)).formula);
    }

    // An error cell, a formula's or a constant, is reported with its sheet,
    // row and column (from 1) and its row is left out, in both formats.
    void errorCellReported_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("rows");
        // Row 4 and column 4 in the message are the cell (3, 3) that xlsFormulaRecords() looks up.
        QTest::newRow("xls formula") << QStringLiteral(IV_TEST_DATA_DIR "/formulas.xls")
                                     << "Excel sheet \"Formeln\" row 4 column 4: the cell holds the error #DIV/0!, "
                                        "row ignored"
                                     << 2;
        // No row is left: the header is skipped, the next row does not exist, and the one after it
        // holds the error.
        QTest::newRow("xlsx constant") << QStringLiteral(IV_SOURCE_DIR "/fuzz/corpus/xlsx/handmade.xlsx")
                                       << "Excel sheet \"Artikel\" row 3 column 6: the cell holds the error #DIV/0!, "
                                          "row ignored"
                                       << 0;
    }
    void errorCellReported()
    {
        QFETCH(QString, file);
        QFETCH(QString, message);
        QFETCH(int, rows);
        OV_ImportManager reader;
        QSignalSpy spy(&reader, &OV_ImportManager::s_error);
        Rows read;
        // An error cell costs its row but not the whole import, so the call still returns true.
        QVERIFY(reader.readExcelFile(file, 0, read, 0, nullptr, nullptr, 1));
        QCOMPARE(read.size(), rows);
        QCOMPARE(firstArgs(spy), QStringList{message});
        // The second argument of the signal is the kind of error, by which a receiver can tell
        // this case without parsing the text.
        QCOMPARE(spy.first().at(1).toInt(), int(OV_ImportManager::ErrorCellType));
    }

    void numberText_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("text");
        // 3.99 has no exact binary form, and 17 digits would show 3.9900000000000002; the text has
        // to be the short one.
        QTest::newRow("price") << 3.99 << "3.99";
        QTest::newRow("ean beyond 32 bits") << 4006381333931.0 << "4006381333931";
        QTest::newRow("seven digits") << 1234567.0 << "1234567";
        QTest::newRow("negative fraction") << -0.5 << "-0.5";
        QTest::newRow("zero") << 0.0 << "0";
        // Sixteen digits are needed for the text to read back as the same number.
        QTest::newRow("third") << 1.0 / 3.0 << "0.3333333333333333";
        // From this size on the exponent form is expected, with a sign and at least two digits, as
        // the next row shows too.
        QTest::newRow("huge") << 1e20 << "1e+20";
        QTest::newRow("tiny") << 1e-7 << "1e-07";
    }
    void numberText()
    {
        QFETCH(double, value);
        QFETCH(QString, text);
        QCOMPARE(OV_ExcelSheet::numberText(value), text);
    }

    void serialText_data()
    {
        QTest::addColumn<double>("serial");
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("date1904");
        QTest::addColumn<QString>("text");
        // Day 1 is the first of January 1900 in this system, not day 0.
        QTest::newRow("first day") << 1.0 << int(OV_ExcelSheet::DateNumber) << false << "01.01.1900";
        QTest::newRow("before the false leap day") << 59.0 << int(OV_ExcelSheet::DateNumber) << false << "28.02.1900";
        // The 1900 system counts a 29 February that the calendar does not have. The text for 60
        // can therefore not come from ordinary date arithmetic, and the days on either side of it
        // need different offsets: 59 is 28 February and 61 is 1 March.
        QTest::newRow("the false leap day") << 60.0 << int(OV_ExcelSheet::DateNumber) << false << "29.02.1900";
        QTest::newRow("after it") << 61.0 << int(OV_ExcelSheet::DateNumber) << false << "01.03.1900";
        QTest::newRow("christmas") << 46380.0 << int(OV_ExcelSheet::DateNumber) << false << "24.12.2026";
        // The 1904 system starts at 0, so the same serial must not be treated as a day before the
        // first.
        QTest::newRow("1904 system") << 0.0 << int(OV_ExcelSheet::DateNumber) << true << "01.01.1904";
        QTest::newRow("date and time") << 46024.5 << int(OV_ExcelSheet::DateTimeNumber) << false
                                       << "02.01.2026 12:00:00";
        // The rest to midnight is 0.0000001 of a day, under a hundredth of a second. Rounding to
        // full seconds gives 24:00:00, which has to carry over into the date and must not leave
        // 01.01.2026 behind.
        QTest::newRow("time rounds up to the next day") << 46023.9999999 << int(OV_ExcelSheet::DateTimeNumber)
                                                        << false << "02.01.2026 00:00:00";
        // Three quarters of a day are 18 hours; with this kind no date is written.
        QTest::newRow("time only") << 0.75 << int(OV_ExcelSheet::TimeNumber) << false << "18:00:00";
        // There is no date before the start of the system, so the value comes out as numberText()
        // would give it.
        QTest::newRow("negative is a number") << -3.0 << int(OV_ExcelSheet::DateNumber) << false << "-3";
    }
    void serialText()
    {
        QFETCH(double, serial);
        QFETCH(int, kind);
        QFETCH(bool, date1904);
        QFETCH(QString, text);
        // The kind passes through the test table as an int and is turned back into the enum here.
        QCOMPARE(OV_ExcelSheet::serialText(serial, OV_ExcelSheet::NumberKind(kind), date1904), text);
    }
};

// Q_OBJECT is used in a .cpp file here, so the moc code has to be included below, after the class
// is complete.
IV_TEST_CLASS(TestExcelReader)
#include "tst_excel.moc"
