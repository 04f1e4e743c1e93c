// Exchange XML benchmark: N articles with typical sub-records (texts, a
// medium, purchase and sales prices, a classification, dimensions) written
// through the exchange writer in chunks of 1000, as the export feeds it, and
// read back through the exchange reader. Each side runs next to a raw
// baseline over the same elements and values: a plain QXmlStreamWriter pass
// and a plain QXmlStreamReader pass that stores every text. Prints MB/s,
// articles/s and one "ratio" line per side, and the writer's buffer
// high-water mark and the growth of the peak resident set.
//
//   bench_xml [N]      N from the argument, else BENCH_N, else 10000
//
// BENCH_XML_OUT=<file> keeps a copy of the written document (to compare the
// output of two builds byte for byte).

#include "startup/Initialize.h"
#include "core/datadef/OV_DataObjectManager.h"
#include "core/items/Orvelo_Artikel.h"
#include "xml/Orveloxml_StreamReader.h"
#include "xml/Orveloxml_StreamWriter.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QList>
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
QList<Event> eventsOf(const QByteArray &element)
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
            events.append({xml.tokenType(), QString(), {}, xml.text().toString()});
    }
    return events;
}

void report(const char *what, qint64 bytes, int articles, qint64 ms, double *rate)
{
    const double seconds = qMax<qint64>(ms, 1) / 1000.0;
    *rate = articles / seconds;
    std::printf("%-28s %8.1f MB/s %10.0f articles/s (%lld ms, %.1f MB)\n", what, bytes / 1048576.0 / seconds,
                *rate, static_cast<long long>(ms), bytes / 1048576.0);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    Itemvault::initialize();
    int n = argc > 1 ? QByteArray(argv[1]).toInt() : qEnvironmentVariableIntValue("BENCH_N");
    if (n <= 0)
        n = 10000;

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
    const Orvelo_Artikel model = templateReader.articleList.first();
    Orvelo_Header header;
    header.setKatalogName(QStringLiteral("Benchmark"));

    // ---- writer
    const QString path = folder.filePath(QStringLiteral("bench.xml"));
    releaseFreedMemory();
    const long rssBefore = peakRssKb();
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    // Only the writer's calls are timed: the chunks stand for articles the
    // export has loaded, and making them is not the writer's work.
    QElapsedTimer timer;
    qint64 writeNs = 0;
    qint64 highWater = 0;
    {
        Orveloxml_StreamWriter writer;
        timer.start();
        writer.setBufferedDevice(&file);
        writer.setAutoFormatting(false);
        writer.writeStart(header);
        writeNs += timer.nsecsElapsed();
        for (int start = 0; start < n; start += chunkSize) {
            QList<Orvelo_Artikel> chunk;
            for (int i = start; i < qMin(n, start + chunkSize); ++i) {
                Orvelo_Artikel a = model;
                a.setEan(ean(i));
                a.setState(OrveloItem::StateNew);
                chunk.append(a);
            }
            timer.restart();
            writer.writeArticles(chunk, {}, true);
            writeNs += timer.nsecsElapsed();
        }
        timer.restart();
        writer.writeEnd();
        highWater = writer.bufferHighWater();
        if (writer.hasError()) {
            std::fprintf(stderr, "%s\n", qPrintable(writer.errorText()));
            return 1;
        }
        file.flush();
        writeNs += timer.nsecsElapsed();
    }
    const qint64 writeMs = writeNs / 1000000;
    file.close();
    const long rssAfterWrite = peakRssKb();
    const qint64 bytes = QFileInfo(path).size();
    const QString keep = qEnvironmentVariable("BENCH_XML_OUT");
    if (!keep.isEmpty()) {
        QFile::remove(keep);
        QFile::copy(path, keep);
    }

    // ---- raw writer over the same elements and values
    QByteArray one;
    {
        QBuffer buffer(&one);
        buffer.open(QIODevice::WriteOnly);
        Orveloxml_StreamWriter writer;
        writer.setDevice(&buffer);
        QList<Orvelo_Artikel> single{model};
        single.first().setState(OrveloItem::StateNew);
        writer.setAutoFormatting(false);
        writer.writeStart(header);
        writer.writeArticles(single, {}, true);
        writer.writeEnd();
    }
    const int from = one.indexOf("<ARTIKEL");
    const QList<Event> events = eventsOf(one.mid(from, one.indexOf("</ARTIKEL>") + 10 - from));
    const QString modelEan = model.ean();
    const QString rawPath = folder.filePath(QStringLiteral("raw.xml"));
    QFile rawFile(rawPath);
    rawFile.open(QIODevice::WriteOnly);
    releaseFreedMemory();
    timer.restart();
    {
        QXmlStreamWriter raw(&rawFile);
        raw.writeStartDocument();
        raw.writeStartElement(QStringLiteral("ORVELOXML"));
        for (int i = 0; i < n; ++i) {
            const QString code = ean(i);
            for (const Event &e : events) {
                if (e.type == QXmlStreamReader::StartElement) {
                    raw.writeStartElement(e.name);
                    raw.writeAttributes(e.attributes);
                } else if (e.type == QXmlStreamReader::EndElement) {
                    raw.writeEndElement();
                } else {
                    raw.writeCharacters(e.text == modelEan ? code : e.text);
                }
            }
        }
        raw.writeEndDocument();
    }
    const qint64 rawWriteMs = timer.elapsed();
    rawFile.close();

    double writeRate = 0;
    double rawWriteRate = 0;
    std::printf("articles: %d\n", n);
    report("write (exchange writer)", bytes, n, writeMs, &writeRate);
    report("write (raw baseline)", QFileInfo(rawPath).size(), n, rawWriteMs, &rawWriteRate);
    std::printf("ratio write: %.2f\n", writeRate / rawWriteRate);
    std::printf("writer buffer high-water: %lld bytes; peak RSS growth while writing: %ld kB\n",
                static_cast<long long>(highWater), rssAfterWrite - rssBefore);

    // ---- reader
    releaseFreedMemory();
    timer.restart();
    int readArticles = 0;
    {
        QFile in(path);
        in.open(QIODevice::ReadOnly);
        Orveloxml_StreamReader reader;
        if (!reader.read(&in) || !reader.errors().isEmpty()) {
            std::fprintf(stderr, "read failed: %s\n", qPrintable(reader.errorText()));
            return 1;
        }
        readArticles = int(reader.articleList.size());
    }
    const qint64 readMs = timer.elapsed();

    // ---- raw reader storing every text of every article
    releaseFreedMemory();
    timer.restart();
    int rawArticles = 0;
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
        rawArticles = int(stored.size());
    }
    const qint64 rawReadMs = timer.elapsed();
    if (readArticles != n || rawArticles != n) {
        std::fprintf(stderr, "read %d and %d articles of %d\n", readArticles, rawArticles, n);
        return 1;
    }
    double readRate = 0;
    double rawReadRate = 0;
    report("read (exchange reader)", bytes, n, readMs, &readRate);
    report("read (raw baseline)", bytes, n, rawReadMs, &rawReadRate);
    std::printf("ratio read: %.2f\n", readRate / rawReadRate);
    return 0;
}
