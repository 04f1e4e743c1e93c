// Export by profile of a generated pool of N articles (texts, a price and a
// medium each, attributes for some) against a raw baseline in the same run: the same rows read
// by plain forward-only queries and written by one plain QXmlStreamWriter
// pass with the same elements.
//
//   bench_export [N]   N from the argument, else BENCH_N, else 100000.
//
// Runs on SQLite, and on MariaDB when IV_MARIADB_HOST is set. Per back end
// it prints the export time, the baseline time, "ratio" (baseline time /
// export time; target >= 0.5), the bytes each pass wrote and the peak
// resident memory of each pass (resident set size sampled during the pass,
// its growth over the pass's start, and the growth of its anonymous part:
// the database's mapped and cached file pages count in the resident set
// but not there). BENCH_KEEP names a folder both files are copied to.

#include "ArticleGenerator.h"
#include "BenchSupport.h"

#include "core/shell/OV_PathSettings.h"
#include "db/ORV_Db_Controller.h"
#include "db/dialect/OV_ConnectionText.h"
#include "db/dialect/OV_SqlDialect.h"
#include "db/dialect/OV_SqlDriver.h"
#include "db/OV_SqlValue.h"
#include "db/tables/Orvelo_Assortment_Db_Object.h"
#include "export/OV_AssortmentPublisher.h"
#include "startup/Initialize.h"
#include "xml/Xsd_Info.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QXmlStreamWriter>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <thread>
#include <time.h>

namespace {

// The resident set size now, in MiB (Linux): all of it, or its anonymous
// part alone (heap and stacks, without the mapped and cached file pages
// of the database).
double residentMiB(bool anonymousOnly = false)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray key = anonymousOnly ? QByteArrayLiteral("RssAnon:") : QByteArrayLiteral("VmRSS:");
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith(key))
            return line.mid(key.size()).trimmed().split(' ').value(0).toDouble() / 1024.0;
    }
    return -1;
}

// Samples the resident set size (and its anonymous part) every 5 ms while
// it lives; the highest samples and the sizes at its start.
class PeakSampler
{
public:
    PeakSampler() : m_start(residentMiB()), m_anonStart(residentMiB(true)), m_peak(m_start), m_anonPeak(m_anonStart)
    {
        m_thread = std::thread([this] {
            while (!m_stop.load()) {
                const double now = residentMiB();
                if (now > m_peak.load())
                    m_peak.store(now);
                const double anon = residentMiB(true);
                if (anon > m_anonPeak.load())
                    m_anonPeak.store(anon);
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            }
        });
    }
    ~PeakSampler() { stop(); }
    void stop()
    {
        if (m_thread.joinable()) {
            m_stop.store(true);
            m_thread.join();
        }
    }
    double start() const { return m_start; }
    double peak() const { return m_peak.load(); }
    // Growth of the anonymous part over the start.
    double anonymousGrowth() const { return m_anonPeak.load() - m_anonStart; }

private:
    double m_start;
    double m_anonStart;
    std::atomic<double> m_peak;
    std::atomic<double> m_anonPeak;
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};

// CPU time of the process in ms (every thread: the export reads pages on
// threads of its own; the memory sampler counts in both passes): less
// disturbed than the wall clock on a busy machine (waits for the disk do
// not count).
double processCpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return t.tv_sec * 1000.0 + t.tv_nsec / 1.0e6;
}

QString exec(Orvelo_DB_Connection &connection, const QString &sql, const QVariantList &values)
{
    QSqlQuery query(connection.database());
    query.prepare(sql);
    for (const QVariant &v : values)
        query.addBindValue(v);
    return query.exec() ? QString() : query.lastError().text();
}

struct Detail
{
    QList<QStringList> texts;
    QList<QStringList> prices;
    QList<QStringList> media;
    QList<QStringList> attributes;
};

// Reads the articles and their texts, prices, media and attributes
// forward-only and writes them as ARTIKEL elements with the export's child
// elements; the number of articles written.
int baseline(Orvelo_DB_Connection &connection, const OV_SqlDialect &d, const QUuid &assortmentId, const QString &path)
{
    const QVariant assortment = d.uuidValue(assortmentId);
    const auto forward = [&](const QString &sql, const std::function<void(QSqlQuery &)> &row) {
        QSqlQuery query(connection.database());
        query.setForwardOnly(true);
        query.prepare(sql);
        query.addBindValue(assortment);
        if (!query.exec()) {
            std::fprintf(stderr, "baseline: %s\n", qPrintable(query.lastError().text()));
            return;
        }
        while (query.next())
            row(query);
    };
    const QString article = d.quote(QStringLiteral("Article"));
    const QString join = QStringLiteral(" d JOIN %1 a ON a.%2 = d.%3 WHERE a.%4 = ?")
                             .arg(article, d.quote(QStringLiteral("Id")), d.quote(QStringLiteral("ArticleId")),
                                  d.quote(QStringLiteral("AssortmentId")));
    QHash<QByteArray, Detail> details;
    const auto key = [](const QVariant &v) { return v.toByteArray(); };
    forward(QStringLiteral("SELECT d.ArticleId, d.LanguageId, d.TextTypeId, d.Text FROM Texts") + join, [&](QSqlQuery &q) {
        details[key(q.value(0))].texts.append({q.value(1).toString(), q.value(2).toString(), q.value(3).toString()});
    });
    forward(QStringLiteral("SELECT d.ArticleId, d.PriceType, d.LAND, d.WAEHRUNG, d.PREIS, d.GUELTIGKEITSBEGINN, d.PREISBASIS FROM Prices")
                + join,
            [&](QSqlQuery &q) {
                details[key(q.value(0))].prices.append({q.value(1).toString(), q.value(2).toString(), q.value(3).toString(),
                                                        q.value(4).toString(), q.value(5).toString(), q.value(6).toString()});
            });
    forward(QStringLiteral("SELECT d.ArticleId, d.DOKUMENTART, d.QUELLE, d.Filename FROM Medien") + join, [&](QSqlQuery &q) {
        details[key(q.value(0))].media.append({q.value(1).toString(), q.value(2).toString(), q.value(3).toString()});
    });
    // The article attributes the export writes as EIGENSCHAFTEN.
    forward(QStringLiteral("SELECT d.ArticleId, d.Type, d.String1, d.String2 FROM ArticleAttributes") + join, [&](QSqlQuery &q) {
        details[key(q.value(0))].attributes.append({q.value(1).toString(), q.value(2).toString(), q.value(3).toString()});
    });

    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return 0;
    // The elements the export writes for these rows, in its order and with
    // its indentation (one tab per level).
    QXmlStreamWriter xml(&file);
    xml.setAutoFormatting(true);
    xml.setAutoFormattingIndent(-1);
    xml.writeStartDocument();
    xml.writeStartElement(QStringLiteral("ORVELOXML"));
    xml.writeStartElement(QStringLiteral("KOPF"));
    xml.writeTextElement(QStringLiteral("KATALOG_NAME"), QStringLiteral("baseline"));
    xml.writeEndElement();
    int written = 0;
    forward(QStringLiteral("SELECT Id, EAN, ARTIKELNUMMERHST, TEXT1, MARKENNAME, ARTIKELNAME, STATUS, UMVERPACKUNGEAN, "
                           "UMVERPACKUNGANZAHL, UMVERPACKUNGEINHEIT, Deleted, LastChanged FROM %1 WHERE AssortmentId = ?")
                .arg(article),
            [&](QSqlQuery &q) {
                xml.writeStartElement(QStringLiteral("ARTIKEL"));
                xml.writeAttribute(QStringLiteral("mode"), q.value(10).toBool() ? QStringLiteral("delete")
                                                                                 : QStringLiteral("update"));
                static const char *const names[] = {"EAN", "ARTIKELNUMMERHST", "TEXT1", "MARKENNAME", "ARTIKELNAME",
                                                    "STATUS", "UMVERPACKUNGEAN", "UMVERPACKUNGANZAHL", "UMVERPACKUNGEINHEIT"};
                for (int i = 0; i < 9; ++i) {
                    const QString v = q.value(i + 1).toString();
                    if (!v.isEmpty())
                        xml.writeTextElement(QString::fromLatin1(names[i]), v);
                }
                const Detail detail = details.value(key(q.value(0)));
                for (const QStringList &m : detail.media) {
                    xml.writeStartElement(QStringLiteral("MEDIEN"));
                    xml.writeTextElement(QStringLiteral("DOKUMENTART"), m.at(0));
                    // The file name of the source, as the export writes it.
                    xml.writeTextElement(QStringLiteral("QUELLE"), m.at(1).section(QLatin1Char('/'), -1));
                    xml.writeEndElement();
                }
                for (const QStringList &t : detail.texts) {
                    xml.writeStartElement(QStringLiteral("ARTIKELTEXTE"));
                    xml.writeTextElement(QStringLiteral("SPRACHE"), t.at(0));
                    xml.writeTextElement(QStringLiteral("TEXT1"), t.at(2));
                    xml.writeEndElement();
                }
                for (const QStringList &p : detail.prices) {
                    xml.writeStartElement(QStringLiteral("VK_PREIS"));
                    xml.writeTextElement(QStringLiteral("LAND"), p.at(1));
                    xml.writeTextElement(QStringLiteral("GUELTIGKEITSBEGINN"), p.at(4));
                    xml.writeTextElement(QStringLiteral("WAEHRUNG"), p.at(2));
                    xml.writeTextElement(QStringLiteral("PREIS"), p.at(3));
                    xml.writeTextElement(QStringLiteral("PREISBASIS"), p.at(5));
                    xml.writeEndElement();
                }
                for (const QStringList &a : detail.attributes) {
                    xml.writeStartElement(QStringLiteral("EIGENSCHAFTEN"));
                    xml.writeTextElement(QStringLiteral("MERKMAL"), a.at(1));
                    xml.writeTextElement(QStringLiteral("MERKMALSWERT"), a.at(2));
                    xml.writeEndElement();
                }
                xml.writeEndElement();
                ++written;
            });
    xml.writeEndElement();
    xml.writeEndDocument();
    return written;
}

bool bench(const QString &labelText, const OV_ConnectionText &text, int n)
{
    const QByteArray labelBytes = labelText.toLatin1();
    const char *label = labelBytes.constData();
    // The data model first: the schema holds its declared tables.
    QString error = ArticleGenerator::loadModel();
    if (!error.isEmpty()) {
        std::fprintf(stderr, "%s: %s\n", label, qPrintable(error));
        return false;
    }
    ORV_Db_Controller controller;
    if (!benchOpenDatabase(controller, QString::fromLatin1(label), text))
        return false;
    Orvelo_DB_Connection connection = controller.connection();
    const OV_SqlDialect &d = OV_SqlDialect::dialect(connection.dialectKind());
    ArticleGenerator::Profile profile;
    profile.poolArticles = n;
    profile.assortmentPercent = 0;
    profile.clientId = controller.clientId();
    Orvelo_Assortment_Db_Object assortments;
    assortments.setConnection(connection);
    profile.poolAssortmentId = assortments.poolAssortmentId(profile.clientId);
    const ArticleGenerator::Dataset data = ArticleGenerator::generate(profile);
    QElapsedTimer timer;
    timer.start();
    error = ArticleGenerator::write(connection, data);
    if (!error.isEmpty()) {
        std::fprintf(stderr, "%s: generate: %s\n", label, qPrintable(error));
        return false;
    }
    std::printf("%s: %d articles generated in %lld ms\n", label, n, timer.elapsed());

    const QUuid supplierId = QUuid::createUuid();
    const QUuid channelId = QUuid::createUuid();
    error = exec(connection, QStringLiteral("INSERT INTO %1 (%2, %3) VALUES (?, ?)")
                                 .arg(d.quote(QStringLiteral("Supplier")), d.quote(QStringLiteral("Id")), d.quote(QStringLiteral("Firstname"))),
                 {d.uuidValue(supplierId), QStringLiteral("Bench")});
    if (error.isEmpty())
        error = exec(connection, QStringLiteral("INSERT INTO %1 (%2, %3, %4) VALUES (?, ?, ?)")
                                     .arg(d.quote(QStringLiteral("PublishingChannels")), d.quote(QStringLiteral("Id")),
                                          d.quote(QStringLiteral("Name")), d.quote(QStringLiteral("Active"))),
                     {d.uuidValue(channelId), QStringLiteral("bench"), true});
    if (error.isEmpty())
        error = exec(connection, QStringLiteral("UPDATE %1 SET %2 = ? WHERE %3 = ?")
                                     .arg(d.quote(QStringLiteral("Assortments")), d.quote(QStringLiteral("InternalSupplierId")),
                                          d.quote(QStringLiteral("Id"))),
                     {d.uuidValue(supplierId), d.uuidValue(data.poolAssortmentId)});
    if (!error.isEmpty()) {
        std::fprintf(stderr, "%s: setup: %s\n", label, qPrintable(error));
        return false;
    }

    QTemporaryDir dir;
    const QString exportFolder = dir.filePath(QStringLiteral("export"));
    OV_PathSettings::instance()->setValue(OV_PathSettings::IvuExport, exportFolder);
    OV_PathSettings::instance()->setValue(OV_PathSettings::IvuCookie, dir.filePath(QStringLiteral("cookie")));

    OV_PublishSettings job;
    job.channelId = channelId;
    job.assortmentId = data.poolAssortmentId;
    job.articleExport = true;
    job.exportDeletedArticles = true;
    OV_AssortmentPublisher publisher;
    publisher.setConnection(connection);
    publisher.setXsdInfo(Xsd_Info::current());
    publisher.setClientId(controller.clientId());
    int errors = 0;
    QObject::connect(&publisher, &OV_AssortmentPublisher::jobError, [&errors](const QUuid &, const OV_Error &e) {
        if (++errors <= 5)
            std::fprintf(stderr, "export error: %s\n", qPrintable(e.message()));
    });
    // The time of each phase, by its label's first line without numbers
    // (the export goes through its phases once per batch), summed up in
    // order of first appearance.
    QStringList phaseNames;
    QHash<QString, qint64> phaseMs;
    QString phase;
    QElapsedTimer phaseTimer;
    static const QRegularExpression digits(QStringLiteral("\\d+ "));
    const auto closePhase = [&]() {
        if (phase.isEmpty())
            return;
        if (!phaseMs.contains(phase))
            phaseNames.append(phase);
        phaseMs[phase] += phaseTimer.elapsed();
    };
    QObject::connect(&publisher, &OV_AssortmentPublisher::sendLabelText, [&](const QString &label) {
        const QString name = label.section(QLatin1Char('\n'), 0, 0).remove(digits);
        if (name == phase)
            return;
        closePhase();
        phase = name;
        phaseTimer.restart();
    });
    PeakSampler exportMemory;
    const double exportCpuStart = processCpuMs();
    timer.restart();
    phaseTimer.start();
    const bool ok = publisher.runAndPublish(job);
    closePhase();
    QStringList phases;
    for (const QString &name : std::as_const(phaseNames))
        phases.append(QStringLiteral("%1 %2 ms").arg(name).arg(phaseMs.value(name)));
    const qint64 exportMs = qMax<qint64>(1, timer.elapsed());
    const double exportCpuMs = processCpuMs() - exportCpuStart;
    exportMemory.stop();
    if (!ok) {
        std::fprintf(stderr, "%s: export failed: %s\n", label, qPrintable(publisher.lastError()));
        return false;
    }
    const qint64 exportBytes = QFileInfo(job.outputFile).size();

    PeakSampler baseMemory;
    const double baseCpuStart = processCpuMs();
    timer.restart();
    const int written = baseline(connection, d, data.poolAssortmentId, dir.filePath(QStringLiteral("baseline.xml")));
    const qint64 baseMs = qMax<qint64>(1, timer.elapsed());
    const double baseCpuMs = processCpuMs() - baseCpuStart;
    baseMemory.stop();
    const qint64 baseBytes = QFileInfo(dir.filePath(QStringLiteral("baseline.xml"))).size();
    // BENCH_KEEP: a folder the two files are copied to, for a look at them.
    const QString keep = qEnvironmentVariable("BENCH_KEEP");
    if (!keep.isEmpty()) {
        QDir().mkpath(keep);
        QFile::remove(keep + QStringLiteral("/%1-export.xml").arg(labelText));
        QFile::remove(keep + QStringLiteral("/%1-baseline.xml").arg(labelText));
        QFile::copy(job.outputFile, keep + QStringLiteral("/%1-export.xml").arg(labelText));
        QFile::copy(dir.filePath(QStringLiteral("baseline.xml")), keep + QStringLiteral("/%1-baseline.xml").arg(labelText));
    }

    std::printf("%s: export N=%d: %d articles, %lld bytes, %lld ms (%.0f articles/s), peak RSS %.1f MiB (+%.1f MiB over its start, +%.1f MiB anonymous)\n", label, n,
                job.articleCount, exportBytes, exportMs, job.articleCount * 1000.0 / exportMs, exportMemory.peak(),
                exportMemory.peak() - exportMemory.start(), exportMemory.anonymousGrowth());
    std::printf("%s: baseline N=%d: %d articles, %lld bytes, %lld ms (%.0f articles/s), peak RSS %.1f MiB (+%.1f MiB over its start, +%.1f MiB anonymous)\n", label, n, written,
                baseBytes, baseMs, written * 1000.0 / baseMs, baseMemory.peak(), baseMemory.peak() - baseMemory.start(),
                baseMemory.anonymousGrowth());
    std::printf("%s: export phases: %s\n", label, qPrintable(phases.join(QStringLiteral("; "))));
    std::printf("%s: cpu time: export %.0f ms, baseline %.0f ms (cpu ratio %.2f)\n", label, exportCpuMs, baseCpuMs,
                baseCpuMs / qMax(1.0, exportCpuMs));
    std::printf("%s: ratio %.2f (target >= 0.5)\n", label, double(baseMs) / double(exportMs));
    std::fflush(stdout);
    return written == job.articleCount && errors == 0;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    Itemvault::initialize();
    const int n = benchRowCount(app.arguments(), 100000);
    if (n <= 0) {
        std::fprintf(stderr, "usage: bench_export [articles]\n");
        return 2;
    }
    const bool ok = benchOnEachBackend(QStringLiteral("bench_export"), [n](const QString &label, const OV_ConnectionText &text) {
        return bench(label, text, n);
    });
    return ok ? 0 : 1;
}
