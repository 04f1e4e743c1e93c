// Exchange XML benchmark: N articles with typical sub-records (texts, a
// medium, purchase and sales prices, a classification, dimensions) written
// through the exchange writer in chunks of 1000, as the export feeds it, and
// read back through the exchange reader. Each side runs next to a raw
// baseline over the same elements and values: a plain QXmlStreamWriter pass
// and a plain QXmlStreamReader pass that stores every text.
//
// Each side runs three passes (BENCH_PASSES for more), the sides alternating
// which goes first; input is made outside both timers, times are summed in
// nanoseconds, and every written file and every read is checked for N
// articles. Prints per side the median time and rate with their spread
// (min-max) and the process's CPU time, one "ratio" line per pair of sides
// (median and spread, of the wall and of the CPU times), the
// writer's buffer high-water mark, the growth of the peak resident set
// during the first exchange write and the heap each reader's results hold.
//
//   bench_xml [N]      N from the argument, else BENCH_N, else 100000
//
// BENCH_XML_OUT=<file> keeps a copy of the written document (to compare the
// output of two builds byte for byte).

#include "BenchStats.h"

#include "startup/Initialize.h"
#include "core/datadef/OV_DataObjectManager.h"
#include "core/items/Orvelo_Artikel.h"
#include "xml/Orveloxml_StreamReader.h"
#include "xml/Orveloxml_StreamWriter.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QStringList>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <cstdio>

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace {

constexpr int chunkSize = 1000;

const char *const templateArticle = R"(<ARTIKEL mode="new">
<EAN>4006381333931</EAN><ARTIKELNUMMERGH>GH-1001</ARTIKELNUMMERGH><ARTIKELBASIS>J</ARTIKELBASIS>
<ZOLLTARIFNUMMER>82054000</ZOLLTARIFNUMMER><ARTIKELNUMMERHST>HST-4711</ARTIKELNUMMERHST>
<VERPACKUNGSART>KT</VERPACKUNGSART><PALETTENEINHEITEN>480</PALETTENEINHEITEN>
<TEXT1>Schraubendreher Schlitz 5,5 mm</TEXT1><TEXT2>mit Zweikomponentengriff</TEXT2>
<MARKENNAME>Werkprofi</MARKENNAME><ARTIKELNAME>Schraubendreher Schlitz 5,5 x 100 mm</ARTIKELNAME>
<HERSTELLER>Werkprofi GmbH</HERSTELLER><BESTELLMENGEMIN>1.00</BESTELLMENGEMIN>
<URSPRUNGSLAND>DE</URSPRUNGSLAND><STATUS>AKTIV</STATUS><VERKAUFSDATUM>01032024</VERKAUFSDATUM>
<MASSE><MASSANGABE>LAE</MASSANGABE><MASSWERT>210.000</MASSWERT><MASSEINHEIT>MMT</MASSEINHEIT></MASSE>
<MEDIEN><DOKUMENTART>BILD</DOKUMENTART><QUELLE>4006381333931_1.jpg</QUELLE><DOKUMENTTYP>JPG</DOKUMENTTYP>
<REIHENFOLGE>1</REIHENFOLGE></MEDIEN>
<ARTIKELTEXTE><LOCALE>en-GB</LOCALE><SPRACHE>EN</SPRACHE><TEXT1>Slotted screwdriver 5.5 mm</TEXT1>
<ARTIKELNAME>Slotted screwdriver 5.5 x 100 mm</ARTIKELNAME></ARTIKELTEXTE>
<KLASSIFIKATION><SYSTEM>ECLASS-13.0</SYSTEM><GRUPPENID>21040701</GRUPPENID>
<MERKMALE typ="sachmerkmal"><ID>0173-1#02-AAB492#007</ID><MERKMALSWERTE><LOCALE>de-DE</LOCALE>
<SPRACHE>DE</SPRACHE><WERT>5,5 mm</WERT></MERKMALSWERTE></MERKMALE></KLASSIFIKATION>
<EK_PREIS><LAND>DE</LAND><GUELTIGKEITSBEGINN>01012024</GUELTIGKEITSBEGINN><WAEHRUNG>EUR</WAEHRUNG>
<PREIS>3.50</PREIS></EK_PREIS>
<VK_PREIS><LAND>DE</LAND><GUELTIGKEITSBEGINN>01012024</GUELTIGKEITSBEGINN><WAEHRUNG>EUR</WAEHRUNG>
<PREIS>6.99</PREIS></VK_PREIS>
</ARTIKEL>)";

struct Event
{
    QXmlStreamReader::TokenType type;
    QString name;
    QXmlStreamAttributes attributes;
    QString text;
    bool ean = false; // the text is the article's EAN
};

long peakRssKb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').first().toLong();
    }
    return 0;
}

// Bytes of heap in use (0 where the C library cannot tell).
qint64 heapInUse()
{
#ifdef __GLIBC__
    const struct mallinfo2 info = mallinfo2();
    return qint64(info.uordblks + info.hblkhd);
#else
    return 0;
#endif
}

// Each timed pass starts from the same heap: memory freed by the pass
// before goes back to the system, so no pass runs on pages another one
// already touched.
void releaseFreedMemory()
{
#ifdef __GLIBC__
    malloc_trim(0);
#endif
}

QString ean(int i)
{
    return QStringLiteral("40%1").arg(i, 11, 10, QLatin1Char('0'));
}

// The events of one written article, to replay in the raw writer.
QList<Event> eventsOf(const QByteArray &element, const QString &modelEan)
{
    QList<Event> events;
    QXmlStreamReader xml(element);
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement())
            events.append({xml.tokenType(), xml.name().toString(), xml.attributes(), QString()});
        else if (xml.isEndElement())
            events.append({xml.tokenType(), QString(), {}, QString()});
        else if (xml.isCharacters() && !xml.isWhitespace())
            events.append({xml.tokenType(), QString(), {}, xml.text().toString(), xml.text() == modelEan});
    }
    return events;
}

// Closing article tags in a file, read in blocks; -1 when it cannot be read.
qint64 articlesInFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    static const QByteArray tag("</ARTIKEL>");
    qint64 count = 0;
    QByteArray carry;
    while (!file.atEnd()) {
        const QByteArray block = carry + file.read(1 << 20);
        for (qsizetype at = block.indexOf(tag); at >= 0; at = block.indexOf(tag, at + tag.size()))
            ++count;
        carry = block.right(tag.size() - 1);
    }
    return count;
}

// False (and why on stderr) when a written file does not hold n articles.
bool checkWritten(const char *what, const QString &path, int n)
{
    const qint64 found = articlesInFile(path);
    if (found == n)
        return true;
    std::fprintf(stderr, "%s: %lld articles in the file, expected %d\n", what, static_cast<long long>(found), n);
    return false;
}

struct WriteInput
{
    Orvelo_Artikel model;
    Orvelo_Header header;
    QList<Event> events;
    int n = 0;
};

// The exchange writer, chunk by chunk as the export feeds it. Only the
// writer's calls are timed: the chunks stand for articles the export has
// loaded. The raw writer's EANs are made outside its timer alike.
bool writeExchange(const WriteInput &in, const QString &path, Bench::Side &side, qint64 *highWater)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    releaseFreedMemory();
    Bench::Laps laps;
    {
        Orveloxml_StreamWriter writer;
        laps.start();
        writer.setBufferedDevice(&file);
        writer.setAutoFormatting(false);
        writer.writeStart(in.header);
        laps.stop();
        for (int start = 0; start < in.n; start += chunkSize) {
            QList<Orvelo_Artikel> chunk;
            for (int i = start; i < qMin(in.n, start + chunkSize); ++i) {
                Orvelo_Artikel a = in.model;
                a.setEan(ean(i));
                a.setState(OrveloItem::StateNew);
                chunk.append(a);
            }
            laps.start();
            writer.writeArticles(chunk, {}, true);
            laps.stop();
        }
        laps.start();
        writer.writeEnd();
        file.flush();
        laps.stop();
        *highWater = writer.bufferHighWater();
        if (writer.hasError()) {
            std::fprintf(stderr, "%s\n", qPrintable(writer.errorText()));
            return false;
        }
    }
    file.close();
    side.add(laps);
    return checkWritten("exchange writer", path, in.n);
}

// A plain QXmlStreamWriter over the same elements and values.
bool writeRaw(const WriteInput &in, const QString &path, Bench::Side &side)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    releaseFreedMemory();
    Bench::Laps laps;
    {
        laps.start();
        QXmlStreamWriter raw(&file);
        raw.writeStartDocument();
        raw.writeStartElement(QStringLiteral("ORVELOXML"));
        laps.stop();
        for (int start = 0; start < in.n; start += chunkSize) {
            QStringList codes;
            for (int i = start; i < qMin(in.n, start + chunkSize); ++i)
                codes.append(ean(i));
            laps.start();
            for (const QString &code : std::as_const(codes)) {
                for (const Event &e : in.events) {
                    if (e.type == QXmlStreamReader::StartElement) {
                        raw.writeStartElement(e.name);
                        raw.writeAttributes(e.attributes);
                    } else if (e.type == QXmlStreamReader::EndElement) {
                        raw.writeEndElement();
                    } else {
                        raw.writeCharacters(e.ean ? code : e.text);
                    }
                }
            }
            laps.stop();
        }
        laps.start();
        raw.writeEndDocument();
        file.flush();
        laps.stop();
    }
    file.close();
    side.add(laps);
    return checkWritten("raw writer", path, in.n);
}

bool checkRead(const char *what, int read, int n)
{
    if (read == n)
        return true;
    std::fprintf(stderr, "%s: read %d articles of %d\n", what, read, n);
    return false;
}

bool readExchange(const QString &path, int n, Bench::Side &side, qint64 *held)
{
    releaseFreedMemory();
    const qint64 before = heapInUse();
    Bench::Stopwatch watch;
    int articles = 0;
    {
        QFile in(path);
        in.open(QIODevice::ReadOnly);
        Orveloxml_StreamReader reader;
        if (!reader.read(&in) || !reader.errors().isEmpty()) {
            std::fprintf(stderr, "read failed: %s\n", qPrintable(reader.errorText()));
            return false;
        }
        articles = int(reader.articleList.size());
        *held = heapInUse() - before;
    }
    side.add(watch);
    return checkRead("exchange reader", articles, n);
}

// A plain QXmlStreamReader that stores every text of every article.
bool readRaw(const QString &path, int n, Bench::Side &side, qint64 *held)
{
    releaseFreedMemory();
    const qint64 before = heapInUse();
    Bench::Stopwatch watch;
    int articles = 0;
    {
        QFile in(path);
        in.open(QIODevice::ReadOnly);
        QXmlStreamReader raw(&in);
        QList<QList<QPair<QString, QString>>> stored;
        QString element;
        while (!raw.atEnd()) {
            raw.readNext();
            if (raw.isStartElement()) {
                element = raw.name().toString();
                if (element == QLatin1String("ARTIKEL"))
                    stored.append(QList<QPair<QString, QString>>());
                else if (!stored.isEmpty())
                    for (const QXmlStreamAttribute &a : raw.attributes())
                        stored.last().append({a.name().toString(), a.value().toString()});
            } else if (raw.isCharacters() && !raw.isWhitespace() && !stored.isEmpty()) {
                stored.last().append({element, raw.text().toString()});
            }
        }
        if (raw.hasError()) {
            std::fprintf(stderr, "raw read failed: %s\n", qPrintable(raw.errorString()));
            return false;
        }
        articles = int(stored.size());
        *held = heapInUse() - before;
    }
    side.add(watch);
    return checkRead("raw reader", articles, n);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    Itemvault::initialize();
    int n = argc > 1 ? QByteArray(argv[1]).toInt() : qEnvironmentVariableIntValue("BENCH_N");
    if (n <= 0)
        n = 100000;

    QTemporaryDir folder;
    OV_DataObjectManager *m = OV_DataObjectManager::instance();
    m->setProgramFolder(folder.path());
    Orvelo_Artikel::registerArticleFields();
    if (!m->load()) {
        std::fprintf(stderr, "data definitions not loaded: %s\n", qPrintable(m->lastError()));
        return 1;
    }

    Orveloxml_StreamReader templateReader;
    templateReader.readArticles(templateArticle);
    if (templateReader.articleList.size() != 1 || !templateReader.errors().isEmpty()) {
        std::fprintf(stderr, "template article not read\n");
        return 1;
    }
    WriteInput input;
    input.model = templateReader.articleList.first();
    input.header.setKatalogName(QStringLiteral("Benchmark"));
    input.n = n;

    // The raw writer replays the events of one article as the exchange
    // writer writes it.
    QByteArray one;
    {
        QBuffer buffer(&one);
        buffer.open(QIODevice::WriteOnly);
        Orveloxml_StreamWriter writer;
        writer.setDevice(&buffer);
        QList<Orvelo_Artikel> single{input.model};
        single.first().setState(OrveloItem::StateNew);
        writer.setAutoFormatting(false);
        writer.writeStart(input.header);
        writer.writeArticles(single, {}, true);
        writer.writeEnd();
    }
    const int from = one.indexOf("<ARTIKEL");
    input.events = eventsOf(one.mid(from, one.indexOf("</ARTIKEL>") + 10 - from), input.model.ean());

    const QString path = folder.filePath(QStringLiteral("bench.xml"));
    const QString rawPath = folder.filePath(QStringLiteral("raw.xml"));
    const int passes = Bench::passes();
    Bench::Side written;
    Bench::Side writtenRaw;
    written.rowsPerPass = writtenRaw.rowsPerPass = n;
    qint64 highWater = 0;
    long rssGrowth = 0;
    for (int pass = 0; pass < passes; ++pass) {
        // Pass 0 writes through the exchange writer first: its peak RSS growth
        // is the one reported.
        const bool ok = Bench::alternate(
            pass,
            [&] {
                const long before = peakRssKb();
                const bool done = writeExchange(input, path, written, &highWater);
                if (pass == 0)
                    rssGrowth = peakRssKb() - before;
                return done;
            },
            [&] { return writeRaw(input, rawPath, writtenRaw); });
        if (!ok)
            return 1;
    }
    const qint64 bytes = QFileInfo(path).size();
    const qint64 rawBytes = QFileInfo(rawPath).size();
    const QString keep = qEnvironmentVariable("BENCH_XML_OUT");
    if (!keep.isEmpty()) {
        QFile::remove(keep);
        QFile::copy(path, keep);
    }

    // Both readers read the exchange writer's document.
    Bench::Side read;
    Bench::Side readRawSide;
    read.rowsPerPass = readRawSide.rowsPerPass = n;
    qint64 held = 0;
    qint64 heldRaw = 0;
    for (int pass = 0; pass < passes; ++pass) {
        if (!Bench::alternate(
                pass, [&] { return readExchange(path, n, read, &held); },
                [&] { return readRaw(path, n, readRawSide, &heldRaw); }))
            return 1;
    }

    const auto mbPerSecond = [](qint64 size, const Bench::Side &side) {
        const double ms = side.ms().median;
        return ms > 0 ? size / 1048576.0 / (ms / 1000.0) : 0.0;
    };
    std::printf("articles: %d; exchange document %.1f MB, raw document %.1f MB\n", n, bytes / 1048576.0,
                rawBytes / 1048576.0);
    Bench::printSide("write (exchange writer)", "articles", written);
    Bench::printSide("write (raw baseline)", "articles", writtenRaw);
    std::printf("write median MB/s: exchange %.1f, raw %.1f\n", mbPerSecond(bytes, written),
                mbPerSecond(rawBytes, writtenRaw));
    Bench::printRatio("write", written, writtenRaw);
    std::printf("writer buffer high-water: %lld bytes; peak RSS growth while writing: %ld kB\n",
                static_cast<long long>(highWater), rssGrowth);
    Bench::printSide("read (exchange reader)", "articles", read);
    Bench::printSide("read (raw baseline)", "articles", readRawSide);
    std::printf("read median MB/s: exchange %.1f, raw %.1f\n", mbPerSecond(bytes, read), mbPerSecond(bytes, readRawSide));
    Bench::printRatio("read", read, readRawSide);
    std::printf("heap held by the read results (last pass): exchange %.1f MB, raw %.1f MB\n", held / 1048576.0,
                heldRaw / 1048576.0);
    return 0;
}
