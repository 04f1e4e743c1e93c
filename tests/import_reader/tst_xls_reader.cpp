// .xls workbooks through the import: damaged compound files are refused
// before freexl sees them, a reader process that crashes, hangs, runs out of
// its limits or writes nonsense gives a clear error naming the file, and the
// test process goes on reading valid workbooks. The reader's output format
// is read back strictly.

#include "CompoundFileBuilder.h"
#include "TestMain.h"

#include "import/OV_ImportManager.h"
#include "import/excel/OV_CompoundFileCheck.h"
#include "import/excel/OV_ExcelSheet.h"
#include "import/excel/OV_XlsBook.h"
#include "import/excel/OV_XlsCellStream.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

#include <cmath>
#include <sys/resource.h>

using Rows = QList<QStringList>;

namespace {

// Gives an empty array when the file cannot be opened, so callers cannot tell a missing file from
// an empty one.
QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A short write counts as failure. Empty bytes succeed (0 written, 0 expected) and still create
// the file, which the "empty file" row relies on.
bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

QByteArray fixture(const char *name)
{
    return readFile(QStringLiteral(IV_TEST_DATA_DIR "/") + QLatin1String(name));
}

// Compound files store numbers little-endian whatever the host. There is no range check: at + 4
// must lie within b.
quint32 get32(const QByteArray &b, qsizetype at)
{
    return qFromLittleEndian<quint32>(b.constData() + at);
}

// data() detaches a shared array first, so a patch reaches only the caller's copy.
void put16(QByteArray &b, qsizetype at, quint16 v)
{
    qToLittleEndian(v, b.data() + at);
}

void put32(QByteArray &b, qsizetype at, quint32 v)
{
    qToLittleEndian(v, b.data() + at);
}

// Offsets in a version 3 compound file (512-byte sectors).
qsizetype sectorAt(quint32 sector)
{
    // The header fills the first 512 bytes, so sector 0 starts at 512 and sector 2 at 1536.
    // Widening before the + 1 keeps a sector number of 0xFFFFFFFF from wrapping to 0.
    return (qsizetype(sector) + 1) * 512;
}

// Header field 0x30 names the first directory sector. Entries take 128 bytes, so one sector holds
// four; the chain is not followed, which limits index to 0 to 3.
qsizetype entryAt(const QByteArray &file, int index)
{
    return sectorAt(get32(file, 0x30)) + index * 128;
}

// Header field 0x4C names the first allocation table sector. With 4 bytes per entry it covers
// sectors 0 to 127, and only those can be addressed here.
qsizetype fatEntryAt(const QByteArray &file, quint32 sector)
{
    return sectorAt(get32(file, 0x4C)) + 4 * sector;
}

// articles.xls: the root is entry 0, the workbook stream entry 1, in
// sectors of its own.
constexpr int kWorkbook = 1;

// Loads the fixture anew for each call, so damage from one row never carries into the next. The
// callback can still read intact offsets from the file before it patches them.
QByteArray articlesWith(const std::function<void(QByteArray &)> &change)
{
    QByteArray file = fixture("articles.xls");
    change(file);
    return file;
}

// One line per cell, so that a failed comparison shows the cell that differs. 17 significant
// digits tell any two different doubles apart. The text goes in last, since a later arg() would
// replace a "%1" inside it.
QStringList sheetTexts(const OV_ExcelSheet &sheet)
{
    QStringList texts;
    sheet.forEachCell([&](int row, int col, const OV_ExcelSheet::Cell &cell) {
        texts << QStringLiteral("%1,%2 t%3 k%4 f%5 %6 %7")
                     .arg(row)
                     .arg(col)
                     .arg(int(cell.type))
                     .arg(int(cell.kind))
                     .arg(int(cell.formula))
                     .arg(cell.number, 0, 'g', 17)
                     .arg(cell.text);
    });
    return texts;
}

} // namespace

// Some slots run the whole import with its reader process, others call the structure check or the
// stream decoder directly. The environment variables and the reader limits belong to the whole
// test process, so a slot that changes them depends on cleanup() to put them back. m_dir is shared
// by all slots, hence the file names made from row tags.
class TestXlsReader : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // Read when the object is constructed, before a slot can change the limits; cleanup() restores
    // this copy.
    const OV_XlsBook::ReaderLimits m_defaults = OV_XlsBook::readerLimits();

    QString path(const QString &name) const { return m_dir.filePath(name); }

    // The committed workbook reads as before: the process goes on.
    void expectValidRead()
    {
        // A failed check in this helper returns from the helper only; the calling slot goes on but
        // is recorded as failed. The same holds for expectUnreadable().
        OV_ImportManager reader;
        const QString file = QStringLiteral(IV_TEST_DATA_DIR "/articles.xls");
        QCOMPARE(reader.excelSheetNames(file), (QStringList{"Artikel", "Leer", "Preise \u00c4"}));
        Rows rows;
        // Sheet 2 counts from zero, so this is the third name of the list above.
        QVERIFY2(reader.readExcelFile(file, 2, rows, 0, nullptr, nullptr, 1), qPrintable(reader.errorText()));
        QCOMPARE(rows, (Rows{{"1234567"}}));
    }

    // The import's error for file: id 1, a text that names the file and the
    // reason.
    void expectUnreadable(const QString &file, const QString &reason)
    {
        // Tries three ways into the same file, because rows, header and sheet names are separate
        // calls and each must refuse it without handing out partial data.
        OV_ImportManager reader;
        Rows rows;
        QVERIFY(!reader.readExcelFile(file, 0, rows, 0, nullptr, nullptr));
        QCOMPARE(reader.errorId(), 1);
        // The reason follows inside the parenthesis, so it is matched separately with contains().
        const QString prefix = QStringLiteral("cannot read the workbook %1 (").arg(file);
        QVERIFY2(reader.errorText().startsWith(prefix), qPrintable(reader.errorText()));
        QVERIFY2(reader.errorText().contains(reason), qPrintable(reader.errorText()));
        QVERIFY(rows.isEmpty());
        QList<OV_ImportColumnDef> columns;
        QVERIFY(!reader.readExcelHeader(file, 0, 0, columns, nullptr));
        QVERIFY(reader.errorText().startsWith(prefix));
        QVERIFY(reader.excelSheetNames(file).isEmpty());
    }

    // Sets the environment that a reader started later inherits. The dynamic linker reads
    // LD_PRELOAD when a process starts, so the running test is not affected. Call it before
    // load(), and clear it before a normal read is expected.
    static void preload(const QByteArray &mode, const QString &file = QString())
    {
        qputenv("LD_PRELOAD", IV_XLS_SHIM);
        qputenv("IV_XLS_SHIM", mode);
        qputenv("IV_XLS_SHIM_FILE", QFile::encodeName(file));
    }

private slots:
    // A failure here makes Qt Test skip the other slots, so a missing reader gives one clear
    // message instead of a failure in every row.
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        QVERIFY2(!OV_XlsBook::readerPath().isEmpty(), "OrvItemvaultXlsReader beside the test");
    }

    // Qt Test calls this after every slot and every data row, also when a check returned early, so
    // a failed row leaves no preload or tight limit behind. readerStops() calls it by hand as
    // well.
    void cleanup()
    {
        qunsetenv("LD_PRELOAD");
        qunsetenv("IV_XLS_SHIM");
        qunsetenv("IV_XLS_SHIM_FILE");
        OV_XlsBook::setReaderLimits(m_defaults);
    }

    // Damaged compound files, refused by the structure check; the first one
    // is the fuzz find (two directory bytes) that read out of bounds inside
    // freexl.
    void damagedFile_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("reason");
        // Offset 0x40 of a directory entry holds the name's length in bytes. The name field itself
        // has only 64, so 65535 points far past it.
        QTest::newRow("name length of the workbook entry") << articlesWith([](QByteArray &f) {
            put16(f, entryAt(f, kWorkbook) + 0x40, 0xFFFF);
        }) << QStringLiteral("damaged file: directory entry 1 has a name of 65535 bytes");
        // Names are UTF-16, two bytes a character, so an odd length cannot be right.
        QTest::newRow("odd name length") << articlesWith([](QByteArray &f) { put16(f, entryAt(f, kWorkbook) + 0x40, 17); })
                                         << QStringLiteral("has a name of 17 bytes");
        // 8 bytes cover four characters, and the fourth is a letter, not the zero that must end
        // the name.
        QTest::newRow("unterminated name") << articlesWith([](QByteArray &f) { put16(f, entryAt(f, kWorkbook) + 0x40, 8); })
                                           << QStringLiteral("directory entry 1 has an unterminated name");
        // 3000 bytes keep the header and four whole sectors (512 + 4 * 512 = 2560), so the header
        // is readable but points to a table beyond the end.
        QTest::newRow("truncated") << fixture("articles.xls").left(3000) << QStringLiteral("an allocation table sector lies outside the file");
        QTest::newRow("header cut off") << fixture("articles.xls").left(300) << QStringLiteral("header is cut off");
        // The stream's sectors lie in a row. Linking the fourth back to the second gives start,
        // +1, +2, +3, +1 and so on, which a walk without loop detection would never leave.
        QTest::newRow("chain loop") << articlesWith([](QByteArray &f) {
            const quint32 start = get32(f, entryAt(f, kWorkbook) + 0x74);
            put32(f, fatEntryAt(f, start + 3), start + 1);
        }) << QStringLiteral("the sector chain of entry 1 runs in a loop");
        // Links the first directory sector to the workbook's first sector, so two chains claim the
        // same sector although neither leaves the file.
        QTest::newRow("directory chain into the workbook") << articlesWith([](QByteArray &f) {
            put32(f, fatEntryAt(f, get32(f, 0x30)), get32(f, entryAt(f, kWorkbook) + 0x74));
        }) << QStringLiteral("runs into another stream");
        // Offset 0x78 is the stream size. 0x7FFFFFF0 is 2147483632, still positive as a signed
        // 32-bit number, so a sign test alone would not catch it.
        QTest::newRow("huge claimed size") << articlesWith([](QByteArray &f) {
            put32(f, entryAt(f, kWorkbook) + 0x78, 0x7FFFFFF0);
        }) << QStringLiteral("claims 2147483632 bytes");
        // Eight sectors of 512 bytes give the 4096. 5000 stays above the 4096-byte limit for small
        // streams, so the entry is still looked up in ordinary sectors.
        QTest::newRow("size beyond its sectors") << articlesWith([](QByteArray &f) {
            put32(f, entryAt(f, kWorkbook) + 0x78, 5000);
        }) << QStringLiteral("claims 5000 bytes, its sectors hold 4096");
        // Offset 0x74 is the first sector of the stream; sector 70000 would start at byte
        // 35840512.
        QTest::newRow("start sector outside") << articlesWith([](QByteArray &f) {
            put32(f, entryAt(f, kWorkbook) + 0x74, 70000);
        }) << QStringLiteral("the sector chain of entry 1 leaves the file");
        QTest::newRow("allocation table outside") << articlesWith([](QByteArray &f) { put32(f, 0x4C, 500); })
                                                  << QStringLiteral("allocation table sector");
        // 0x48 is the right sibling and 0x44, used in the next row, the left one. An entry that is
        // its own sibling would keep a tree walk going forever.
        QTest::newRow("sibling loop") << articlesWith([](QByteArray &f) { put32(f, entryAt(f, kWorkbook) + 0x48, kWorkbook); })
                                      << QStringLiteral("the directory tree reaches entry 1 twice");
        // The directory has entries 0 to 3, so a link to 9 points past its end.
        QTest::newRow("sibling out of range") << articlesWith([](QByteArray &f) { put32(f, entryAt(f, kWorkbook) + 0x44, 9); })
                                              << QStringLiteral("directory entry 1 links to entry 9 of 4");
        // Changes only the first letter of the name. The structure stays valid, so the file is
        // refused for what it lacks, not for damage.
        QTest::newRow("no workbook stream") << articlesWith([](QByteArray &f) { f[entryAt(f, kWorkbook)] = 'X'; })
                                            << QStringLiteral("no Workbook or Book stream");
        // 0x1E holds the sector size as a power of two. Version 3 requires 9, that is 512 bytes;
        // 10 would mean 1024.
        QTest::newRow("sector size") << articlesWith([](QByteArray &f) { put16(f, 0x1E, 10); })
                                     << QStringLiteral("version 3 with a sector size of 2^10 bytes");
        // "PK" starts a ZIP container, as an .xlsx file does, so this is what a misnamed workbook
        // looks like.
        QTest::newRow("not a compound file") << QByteArray("PK\x03\x04 not a workbook") << QStringLiteral("no OLE2 signature");
        QTest::newRow("empty file") << QByteArray() << QStringLiteral("no OLE2 signature");
    }
    void damagedFile()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, reason);
        // The row's tag names the file, so rows do not overwrite each other in the shared
        // directory.
        const QString file = path(QString::fromLatin1(QTest::currentDataTag()).replace(QLatin1Char(' '), QLatin1Char('-'))
                                  + QStringLiteral(".xls"));
        QVERIFY(writeFile(file, bytes));
        // Checks the bytes directly first, then the same bytes through the import, which must pass
        // the reason on in its own error text.
        QVERIFY(!OV_CompoundFileCheck::check(bytes).ok());
        expectUnreadable(file, reason);
        expectValidRead();
    }

    // Valid layouts the committed fixtures do not have: small streams in the
    // mini stream beside the workbook, 4096-byte sectors, more than 109
    // allocation table sectors (the DIFAT chain).
    void validLayouts_data()
    {
        QTest::addColumn<int>("sectorShift");
        QTest::addColumn<int>("fatSectors");
        // The shift is the power of two of the sector size: 9 gives 512 bytes, 12 gives 4096.
        QTest::newRow("mini streams") << 9 << 0;
        QTest::newRow("4096-byte sectors") << 12 << 0;
        // The header lists 109 allocation table sectors. A 512-byte DIFAT sector lists 127 more
        // plus a link to the next, so 240 needs two of them (109 + 127 = 236) and the link gets
        // used.
        QTest::newRow("DIFAT chain") << 9 << 240;
    }
    void validLayouts()
    {
        QFETCH(int, sectorShift);
        QFETCH(int, fatSectors);
        const QByteArray supplier = fixture("supplier.xls");
        // Longer than the fixture's 4096 bytes: freexl takes a stream of
        // exactly 4096 bytes for one in the mini stream when there is one.
        QByteArray workbook = CompoundFileBuilder::stream(supplier, QStringLiteral("Workbook"));
        // Guards the premise of the padding: 4096 + 512 gives 4608 bytes, which is over the limit.
        // If the fixture changed size, this would say so before the import fails for a less
        // obvious reason.
        QCOMPARE(workbook.size(), 4096);
        workbook.append(QByteArray(512, '\0'));
        // Streams below 4096 bytes go into the mini stream in 64-byte sectors: the 200 bytes take
        // four, the 300 bytes five. The workbook stays in ordinary sectors.
        const QByteArray file = CompoundFileBuilder::build(
            {{QStringLiteral("\x05SummaryInformation"), QByteArray(200, 's')},
             {QStringLiteral("Workbook"), workbook},
             {QStringLiteral("\x05DocumentSummaryInformation"), QByteArray(300, 'd')}},
            sectorShift, fatSectors);
        // Comparing the message, not just ok(), prints the reason when a valid layout is refused.
        QCOMPARE(OV_CompoundFileCheck::check(file).errorMessage(), QString());
        // Reads the stream back with the builder first, so that a wrong layout is not mistaken for
        // a fault of the import.
        QCOMPARE(CompoundFileBuilder::stream(file, QStringLiteral("Workbook")), workbook);

        // The import reads it as the fixture.
        const QString name = path(QStringLiteral("layout-%1.xls").arg(QTest::currentDataTag()).replace(QLatin1Char(' '), QLatin1Char('-')));
        QVERIFY(writeFile(name, file));
        OV_ImportManager reader;
        Rows rows;
        Rows expected;
        QVERIFY2(reader.readExcelFile(name, 0, rows, 0, nullptr, nullptr), qPrintable(reader.errorText()));
        QVERIFY(reader.readExcelFile(QStringLiteral(IV_TEST_DATA_DIR "/supplier.xls"), 0, expected, 0, nullptr, nullptr));
        // Without a fixed count, two results that are both empty would also compare equal.
        QCOMPARE(rows.size(), 3);
        QCOMPARE(rows, expected);
    }

    // Damage in the parts only the built layouts have.
    void damagedLayouts_data()
    {
        QTest::addColumn<int>("fatSectors");
        // Selects the case in the switch of damagedLayouts(); cases 3 and 4 need the DIFAT chain
        // and therefore 240 allocation table sectors.
        QTest::addColumn<int>("change");
        QTest::addColumn<QString>("reason");
        QTest::newRow("mini chain loop") << 0 << 0 << QStringLiteral("runs in a loop");
        QTest::newRow("mini table count") << 0 << 1 << QStringLiteral("a mini table of 1 sectors where the header says 2");
        QTest::newRow("small stream past the mini stream") << 0 << 2 << QStringLiteral("the sector chain of entry 1 leaves the file");
        QTest::newRow("DIFAT loop") << 240 << 3 << QStringLiteral("the DIFAT chain leaves the file, loops or ends early");
        QTest::newRow("DIFAT count") << 240 << 4 << QStringLiteral("the DIFAT chain leaves the file, loops or ends early");
    }
    void damagedLayouts()
    {
        QFETCH(int, fatSectors);
        QFETCH(int, change);
        QFETCH(QString, reason);
        QByteArray file = CompoundFileBuilder::build({{QStringLiteral("\x05SummaryInformation"), QByteArray(200, 's')},
                                                      {QStringLiteral("Workbook"), QByteArray(4096, 'w')}},
                                                     9, fatSectors);
        // The undamaged layout has to pass, otherwise the refusal below would not prove that the
        // change caused it.
        QCOMPARE(OV_CompoundFileCheck::check(file).errorMessage(), QString());
        // Header field 0x3C names the first sector of the mini table, which links the 64-byte
        // sectors.
        const qsizetype miniFat = sectorAt(get32(file, 0x3C));
        switch (change) {
        case 0: // the small stream's second mini sector back to its first
            put32(file, miniFat + 4, 0);
            break;
        case 1:
            // 0x40 is the header's count of mini table sectors; the file really has one.
            put32(file, 0x40, 2);
            break;
        case 2:
            // Entry 1 is the small stream here, not the workbook as in articles.xls. Its 200 bytes
            // need four mini sectors, so number 100, at byte 6400 of the mini stream, does not
            // exist.
            put32(file, entryAt(file, 1) + 0x74, 100);
            break;
        case 3: // the DIFAT sector names itself as the next
            // 0x44 names the first DIFAT sector. Its 127 table entries fill 508 bytes, and the
            // last four hold the link to the next sector.
            put32(file, sectorAt(get32(file, 0x44)) + 508, get32(file, 0x44));
            break;
        case 4:
            // 0x48 is the number of DIFAT sectors: the header now claims none while 0x44 still
            // names a chain.
            put32(file, 0x48, 0);
            break;
        }
        const OV_Result<> checked = OV_CompoundFileCheck::check(file);
        QVERIFY(!checked.ok());
        QVERIFY2(checked.errorMessage().contains(reason), qPrintable(checked.errorMessage()));
    }

    // The reader process fails: each way gives the file's error and the
    // test process goes on.
    void readerStops_data()
    {
        QTest::addColumn<QByteArray>("mode");
        QTest::addColumn<QByteArray>("output");
        // In this and the next two columns 0 keeps the default limit. The output column matters to
        // the rows with mode "output".
        QTest::addColumn<int>("memoryMb");
        QTest::addColumn<int>("cpuSeconds");
        QTest::addColumn<int>("wallSeconds");
        QTest::addColumn<QString>("reason");
        const QByteArray none;
        QTest::newRow("crash") << QByteArray("crash") << none << 0 << 0 << 0 << QStringLiteral("the reader crashed (signal 11)");
        // Signal 9 is also how a process ends at its hard CPU limit, so the message has to tell
        // the two cases apart by the CPU time used.
        QTest::newRow("killed") << QByteArray("kill") << none << 0 << 0 << 0
                                << QStringLiteral("the reader was killed (signal 9) before its CPU time limit");
        // The 60 s of wall-clock time leave the CPU limit of 1 s to strike first.
        QTest::newRow("CPU limit") << QByteArray("spin") << none << 0 << 1 << 60
                                   << QStringLiteral("the reader was stopped after 1 s of CPU time");
        // A sleeping process uses no CPU time, so only the wall-clock limit can end it.
        QTest::newRow("wall-clock limit") << QByteArray("sleep") << none << 0 << 0 << 1
                                          << QStringLiteral("the reader took longer than 1 s");
        // Signal 6 is SIGABRT, which ends a C++ process when an exception such as std::bad_alloc
        // is not caught.
        QTest::newRow("memory limit") << QByteArray("allocate") << none << 256 << 0 << 0
                                      << QStringLiteral("the reader crashed (signal 6)");
        QTest::newRow("exit code") << QByteArray("exit3") << none << 0 << 0 << 0 << QStringLiteral("the reader ended with code 3");
        QTest::newRow("no output") << QByteArray("output") << none << 0 << 0 << 0
                                   << QStringLiteral("the reader's output is malformed: no output");
        QTest::newRow("foreign output") << QByteArray("output") << QByteArray("hello") << 0 << 0 << 0
                                        << QStringLiteral("the reader's output is malformed: no output mark");
        // Valid up to the start of the first sheet, but without the end record; a reader that dies
        // while writing must not pass for a short workbook.
        QTest::newRow("cut output") << QByteArray("output") << QByteArray(OV_XlsCellStream::mark() + OV_XlsCellStream::begin({"A"}) + "S")
                                    << 0 << 0 << 0 << QStringLiteral("malformed: cut off before its end");
        // The count reads as 4294967295 names with none following, so it has to be refused before
        // memory is set aside for it. The explicit length of 5 covers "B" and four bytes.
        QTest::newRow("sheet count") << QByteArray("output") << QByteArray(OV_XlsCellStream::mark() + QByteArray("B\xff\xff\xff\xff", 5))
                                     << 0 << 0 << 0 << QStringLiteral("malformed: a damaged sheet list");
    }
    void readerStops()
    {
        QFETCH(QByteArray, mode);
        QFETCH(QByteArray, output);
        QFETCH(int, memoryMb);
        QFETCH(int, cpuSeconds);
        QFETCH(int, wallSeconds);
        QFETCH(QString, reason);
        OV_XlsBook::ReaderLimits limits = m_defaults;
        if (memoryMb)
            limits.memoryBytes = qint64(memoryMb) * 1024 * 1024;
        if (cpuSeconds)
            limits.cpuSeconds = cpuSeconds;
        if (wallSeconds)
            limits.wallSeconds = wallSeconds;
        OV_XlsBook::setReaderLimits(limits);
        const QString out = path(QStringLiteral("output-%1").arg(QTest::currentDataTag()));
        QVERIFY(writeFile(out, output));
        const QString file = path(QStringLiteral("stops.xls"));
        // copy() does not overwrite, so the first row creates the file and later rows find it
        // there.
        QVERIFY(QFile::copy(QStringLiteral(IV_TEST_DATA_DIR "/articles.xls"), file) || QFile::exists(file));
        // Comes last before the load, once the output file it names has been written.
        preload(mode, out);
        QElapsedTimer timer;
        timer.start();
        OV_XlsBook book;
        QVERIFY(!book.load(file));
        QVERIFY2(book.errorMessage().startsWith(QStringLiteral("cannot read the workbook %1 (").arg(file)),
                 qPrintable(book.errorMessage()));
        QVERIFY2(book.errorMessage().contains(reason), qPrintable(book.errorMessage()));
        QVERIFY(book.sheetNames().isEmpty());
        // Only the 1 s row is timed. The wide margin allows for a slow machine but still shows
        // that the load did not wait for the sleeper.
        if (wallSeconds == 1)
            QVERIFY(timer.elapsed() < 30000);
        // Qt Test would call this only after the row, but the read below already needs a reader
        // without the preload and with the normal limits.
        cleanup();
        expectValidRead();
    }

    // The reader runs under the limits set, without core files; the
    // workbook reads through it.
    void readerLimits()
    {
        // Values unlike each other, so a mix-up of the fields would show.
        OV_XlsBook::setReaderLimits({qint64(700) * 1024 * 1024, 7, 50});
        const QString out = path(QStringLiteral("limits.txt"));
        preload("limits", out);
        OV_XlsBook book;
        QVERIFY2(book.load(QStringLiteral(IV_TEST_DATA_DIR "/articles.xls")), qPrintable(book.errorMessage()));
        QCOMPARE(book.sheetNames(), (QStringList{"Artikel", "Leer", "Preise \u00c4"}));
        // 700 MB is 734003200 bytes, followed by the CPU seconds and a core file size of 0. The 50
        // s of wall-clock time do not appear among these values.
        QCOMPARE(readFile(out), QByteArray(QByteArray::number(qint64(700) * 1024 * 1024) + " 7 0"));
    }

    // What the reader writes reads back as the same cells; every cut of it
    // and every damage below is refused.
    void cellStreamRoundTrip()
    {
        OV_ExcelSheet sheet;
        // The defaults describe a plain number without a formula, so the calls below spell out
        // only what differs.
        const auto cell = [](OV_ExcelSheet::CellType type, double number, const QString &text,
                             OV_ExcelSheet::NumberKind kind = OV_ExcelSheet::PlainNumber, bool formula = false) {
            OV_ExcelSheet::Cell c;
            c.type = type;
            c.number = number;
            c.text = text;
            c.kind = kind;
            c.formula = formula;
            return c;
        };
        QVERIFY(sheet.setCell(0, 0, cell(OV_ExcelSheet::CellString, 0, QStringLiteral("Łużica 🦊"))));
        // Too large for 32 bits; together with -0.1 below, which has no exact binary form, it
        // shows that numbers keep their full double value.
        QVERIFY(sheet.setCell(0, 3, cell(OV_ExcelSheet::CellNumber, 4006381333931.0, QString())));
        QVERIFY(sheet.setCell(2, 1, cell(OV_ExcelSheet::CellNumber, 46380, QStringLiteral("24.12.2026"), OV_ExcelSheet::DateNumber)));
        QVERIFY(sheet.setCell(2, 2, cell(OV_ExcelSheet::CellBoolean, 1, QString(), OV_ExcelSheet::PlainNumber, true)));
        // 255 is the last column of an .xls sheet, while row 70000 below lies beyond the 65536
        // rows of that format.
        QVERIFY(sheet.setCell(3, 255, cell(OV_ExcelSheet::CellError, 0, QStringLiteral("#DIV/0!"), OV_ExcelSheet::PlainNumber, true)));
        QVERIFY(sheet.setCell(70000, 2, cell(OV_ExcelSheet::CellNumber, -0.1, QString(), OV_ExcelSheet::PlainNumber, true)));
        QByteArray stream = QByteArray(OV_XlsCellStream::mark() + OV_XlsCellStream::begin({QStringLiteral("Artikel"), QString()}));
        // The writer hands over the sheet in parts, and the callback returns true each time to
        // accept them. The order is fixed: mark, sheet list, one sheet per name, end.
        QVERIFY(OV_XlsCellStream::sheet(sheet, [&](const QByteArray &part) {
            stream += part;
            return true;
        }));
        // An empty sheet must still be written, or the stream would hold one sheet for two names.
        QVERIFY(OV_XlsCellStream::sheet(OV_ExcelSheet(), [&](const QByteArray &part) {
            stream += part;
            return true;
        }));
        stream += OV_XlsCellStream::end();

        const OV_Result<OV_XlsCellStream::Book> decoded = OV_XlsCellStream::decode(stream);
        QVERIFY2(decoded.ok(), qPrintable(decoded.errorMessage()));
        const OV_XlsCellStream::Book &book = *decoded;
        QCOMPARE(book.sheetNames, (QStringList{"Artikel", ""}));
        QCOMPARE(book.sheets.size(), 2);
        QCOMPARE(sheetTexts(book.sheets.at(0)), sheetTexts(sheet));
        // Guards against both sides having lost the same cells, which the comparison above would
        // not notice.
        QCOMPARE(sheetTexts(book.sheets.at(0)).size(), 6);
        // The end is one past the last used row and column: 70000 + 1 and 255 + 1. In the empty
        // sheet below, first and last row therefore coincide.
        QCOMPARE(book.sheets.at(0).lastRow(), 70001);
        QCOMPARE(book.sheets.at(0).lastCol(), 256);
        QCOMPARE(book.sheets.at(1).lastRow(), book.sheets.at(1).firstRow());

        // Tries every prefix from 0 bytes to one byte short. Even a stream lacking only its last
        // byte must fail, and the length that wrongly passes is printed.
        for (qsizetype n = 0; n < stream.size(); ++n)
            QVERIFY2(!OV_XlsCellStream::decode(stream.left(n)).ok(), qPrintable(QString::number(n)));
    }

    void cellStreamDamage_data()
    {
        QTest::addColumn<QByteArray>("records");
        QTest::addColumn<QString>("problem");
        // A cell record is "C", 4 bytes row, 4 bytes column, then type, kind and formula flag in a
        // byte each, 8 bytes number, 4 bytes text length and the text. The explicit lengths are
        // needed because a literal with zero bytes would otherwise end at the first one.
        const QByteArray cellHead = QByteArray("C\0\0\0\0\0\0\0\0", 9);
        const QByteArray number(8, '\0');
        const QByteArray noText(4, '\0');
        // Ends right after a sheet has been opened, so a row can append a cell, a second sheet or
        // the end.
        const QByteArray oneSheet = QByteArray(OV_XlsCellStream::begin({QStringLiteral("A")}) + "S");
        QTest::newRow("unknown record") << QByteArray(oneSheet + "Q") << QStringLiteral("an unknown record");
        QTest::newRow("cell type 0") << QByteArray(oneSheet + cellHead + QByteArray("\0\0\0", 3) + number + noText + "Z")
                                     << QStringLiteral("a cell of unknown type");
        QTest::newRow("cell type 5") << QByteArray(oneSheet + cellHead + QByteArray("\5\0\0", 3) + number + noText + "Z")
                                     << QStringLiteral("a cell of unknown type");
        QTest::newRow("number kind 4") << QByteArray(oneSheet + cellHead + QByteArray("\1\4\0", 3) + number + noText + "Z")
                                       << QStringLiteral("a cell of unknown type");
        // The flag takes a whole byte, so a value other than 0 and 1 has to be refused instead of
        // being read as true.
        QTest::newRow("formula flag 2") << QByteArray(oneSheet + cellHead + QByteArray("\1\0\2", 3) + number + noText + "Z")
                                        << QStringLiteral("a cell of unknown type");
        // The row number is little-endian: the bytes 0, 0, 0, 1 give 2^24 = 16777216.
        QTest::newRow("row out of range") << QByteArray(oneSheet + QByteArray("C\0\0\0\x01\0\0\0\0", 9) + QByteArray("\1\0\0", 3)
                                                 + number + noText + "Z")
                                          << QStringLiteral("a cell at row 16777216, column 0");
        // 0xC3 opens a two-byte sequence, but 0x28 is no continuation byte. The length of 2 is
        // correct, so only the encoding is wrong.
        QTest::newRow("text not UTF-8") << QByteArray(oneSheet + cellHead + QByteArray("\2\0\0", 3) + number
                                               + QByteArray("\2\0\0\0\xC3\x28", 6) + "Z")
                                        << QStringLiteral("a cut or damaged cell");
        // The length bytes read 0x00100001, which is 1048577 or 2^20 + 1.
        QTest::newRow("text over the limit") << QByteArray(oneSheet + cellHead + QByteArray("\2\0\0", 3) + number
                                                    + QByteArray("\x01\x00\x10\x00", 4) + "Z")
                                             << QStringLiteral("a cut or damaged cell");
        QTest::newRow("cell before a sheet") << QByteArray(OV_XlsCellStream::begin({QStringLiteral("A")}) + cellHead)
                                             << QStringLiteral("a cell before the first sheet");
        QTest::newRow("more sheets than names") << QByteArray(oneSheet + "SZ") << QStringLiteral("more sheets than names");
        // One sheet for two names, closed by a proper end record: the counts are compared even
        // when the stream is complete.
        QTest::newRow("fewer sheets than names") << QByteArray(OV_XlsCellStream::begin({QStringLiteral("A"), QStringLiteral("B")}) + "SZ")
                                                 << QStringLiteral("1 sheets of 2");
        QTest::newRow("bytes after the end") << QByteArray(oneSheet + "ZZ") << QStringLiteral("bytes after its end");
        QTest::newRow("no sheet list") << QByteArray(QByteArray("SZ")) << QStringLiteral("no sheet list at its start");
        QTest::newRow("second sheet list") << QByteArray(oneSheet + OV_XlsCellStream::begin({})) << QStringLiteral("no sheet list at its start");
        // A failure record has to be the last thing in the stream, so even an end record after it
        // is refused.
        QTest::newRow("failure then more") << QByteArray(OV_XlsCellStream::failure(QStringLiteral("x")) + "Z")
                                           << QStringLiteral("a damaged failure record");
    }
    void cellStreamDamage()
    {
        QFETCH(QByteArray, records);
        QFETCH(QString, problem);
        const OV_Result<OV_XlsCellStream::Book> decoded
            = OV_XlsCellStream::decode(QByteArray(OV_XlsCellStream::mark() + records));
        QVERIFY(!decoded.ok());
        // decode() gives the bare problem, so the whole text is compared; the "malformed" wording
        // that readerStops() expects is not part of it.
        QCOMPARE(decoded.errorMessage(), problem);
    }

    // The reader's own failure after its sheet list: the whole book fails
    // with its text.
    void cellStreamFailure()
    {
        const QByteArray stream(OV_XlsCellStream::mark() + OV_XlsCellStream::begin({QStringLiteral("A")}) + "S"
                                + OV_XlsCellStream::failure(QStringLiteral("worksheet 0 has too many cells")));
        const OV_Result<OV_XlsCellStream::Book> decoded = OV_XlsCellStream::decode(stream);
        // A reported failure is a well-formed stream, so decode() succeeds and the text is in the
        // book's failure field. A caller that looks at ok() alone would take this for an empty
        // workbook.
        QVERIFY2(decoded.ok(), qPrintable(decoded.errorMessage()));
        const OV_XlsCellStream::Book &book = *decoded;
        QCOMPARE(book.failure, QStringLiteral("worksheet 0 has too many cells"));
        // The name and the sheet that came before the failure are dropped, so no half-read book is
        // handed on.
        QVERIFY(book.sheetNames.isEmpty() && book.sheets.isEmpty());
    }
};

IV_TEST_CLASS(TestXlsReader)
#include "tst_xls_reader.moc"
