// Export by profile of a generated pool of N articles (texts, a price and a
// medium each, attributes for some) against a raw baseline in the same run: the same rows read
// by plain forward-only queries and written by one plain QXmlStreamWriter
// pass with the same elements.
//
//   bench_export [N]   N from the argument, else BENCH_N, else 100000.
//
// Runs on SQLite, and on MariaDB when IV_MARIADB_HOST is set. The articles
// are written before any timer starts; then both sides take turns
// (Bench::alternate, BENCH_PASSES passes, at least three), each export pass
// to a publishing channel of its own (a first publication each time). Per
// back end it prints the median and spread of each side's wall and CPU time,
// "ratio" (baseline time / export time; target >= 0.5) with its CPU ratio,
// the bytes each side wrote, and per side the memory of its passes (peak
// resident set size, its growth over the pass's start, and the growth of its
// anonymous part: the database's mapped and cached file pages count in the
// resident set but not there). BENCH_KEEP names a folder the last pass's
// files are copied to.

#include "ArticleGenerator.h"
#include "BenchMemory.h"
#include "BenchStats.h"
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
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QXmlStreamWriter>

#include <cstdio>
#include <functional>

namespace {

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

// A publishing channel of its own for one export pass: its first
// publication, as in every other pass.
QUuid addChannel(Orvelo_DB_Connection &connection, const OV_SqlDialect &d, int pass, QString &error)
{
    const QUuid channelId = QUuid::createUuid();
    error = exec(connection, QStringLiteral("INSERT INTO %1 (%2, %3, %4) VALUES (?, ?, ?)")
                                 .arg(d.quote(QStringLiteral("PublishingChannels")), d.quote(QStringLiteral("Id")),
                                      d.quote(QStringLiteral("Name")), d.quote(QStringLiteral("Active"))),
                 {d.uuidValue(channelId), QStringLiteral("bench %1").arg(pass), true});
    return channelId;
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
    QUuid assortmentId;
    {
        const ArticleGenerator::Dataset data = ArticleGenerator::generate(profile);
        QElapsedTimer timer;
        timer.start();
        error = ArticleGenerator::write(connection, data);
        if (!error.isEmpty()) {
            std::fprintf(stderr, "%s: generate: %s\n", label, qPrintable(error));
            return false;
        }
        assortmentId = data.poolAssortmentId;
        std::printf("%s: %d articles generated in %lld ms\n", label, n, timer.elapsed());
    }

    const QUuid supplierId = QUuid::createUuid();
    error = exec(connection, QStringLiteral("INSERT INTO %1 (%2, %3) VALUES (?, ?)")
                                 .arg(d.quote(QStringLiteral("Supplier")), d.quote(QStringLiteral("Id")), d.quote(QStringLiteral("Firstname"))),
                 {d.uuidValue(supplierId), QStringLiteral("Bench")});
    if (error.isEmpty())
        error = exec(connection, QStringLiteral("UPDATE %1 SET %2 = ? WHERE %3 = ?")
                                     .arg(d.quote(QStringLiteral("Assortments")), d.quote(QStringLiteral("InternalSupplierId")),
                                          d.quote(QStringLiteral("Id"))),
                     {d.uuidValue(supplierId), d.uuidValue(assortmentId)});
    if (!error.isEmpty()) {
        std::fprintf(stderr, "%s: setup: %s\n", label, qPrintable(error));
        return false;
    }

    QTemporaryDir dir;
    const QString exportFolder = dir.filePath(QStringLiteral("export"));
    OV_PathSettings::instance()->setValue(OV_PathSettings::IvuExport, exportFolder);
    OV_PathSettings::instance()->setValue(OV_PathSettings::IvuCookie, dir.filePath(QStringLiteral("cookie")));
    const QString basePath = dir.filePath(QStringLiteral("baseline.xml"));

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
    // (the export goes through its phases once per batch), summed up over
    // the export passes in order of first appearance.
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
        phase.clear();
    };
    QObject::connect(&publisher, &OV_AssortmentPublisher::sendLabelText, [&](const QString &label) {
        const QString name = label.section(QLatin1Char('\n'), 0, 0).remove(digits);
        if (name == phase)
            return;
        closePhase();
        phase = name;
        phaseTimer.restart();
    });

    Bench::Side own;
    Bench::Side raw;
    Bench::MemorySide ownMemory;
    Bench::MemorySide rawMemory;
    qint64 exportBytes = 0;
    qint64 baseBytes = 0;
    int exported = 0;
    int written = 0;
    QString lastExport;
    for (int pass = 0; pass < Bench::passes(); ++pass) {
        // Outside both timers: the pass's channel, the file of the pass
        // before out of the way, the freed heap given back.
        const QUuid channelId = addChannel(connection, d, pass, error);
        if (!error.isEmpty()) {
            std::fprintf(stderr, "%s: setup: %s\n", label, qPrintable(error));
            return false;
        }
        if (!lastExport.isEmpty())
            QFile::remove(lastExport);
        OV_PublishSettings job;
        job.channelId = channelId;
        job.assortmentId = assortmentId;
        job.articleExport = true;
        job.exportDeletedArticles = true;
        const auto runExport = [&]() {
            Bench::releaseFreedHeap();
            Bench::PeakSampler memory;
            const Bench::Stopwatch watch;
            phaseTimer.start();
            const OV_Result<> published = publisher.runAndPublish(job);
            closePhase();
            own.add(watch);
            ownMemory.add(memory);
            if (!published) {
                std::fprintf(stderr, "%s: export failed: %s\n", label, qPrintable(published.errorMessage()));
                return false;
            }
            lastExport = job.outputFile;
            exportBytes = QFileInfo(job.outputFile).size();
            exported = job.articleCount;
            return true;
        };
        const auto runBaseline = [&]() {
            Bench::releaseFreedHeap();
            Bench::PeakSampler memory;
            const Bench::Stopwatch watch;
            written = baseline(connection, d, assortmentId, basePath);
            raw.add(watch);
            rawMemory.add(memory);
            baseBytes = QFileInfo(basePath).size();
            return written == n;
        };
        if (!Bench::alternate(pass, runExport, runBaseline))
            return false;
    }
    own.rowsPerPass = exported;
    raw.rowsPerPass = written;
    // BENCH_KEEP: a folder the two files are copied to, for a look at them.
    const QString keep = qEnvironmentVariable("BENCH_KEEP");
    if (!keep.isEmpty()) {
        QDir().mkpath(keep);
        QFile::remove(keep + QStringLiteral("/%1-export.xml").arg(labelText));
        QFile::remove(keep + QStringLiteral("/%1-baseline.xml").arg(labelText));
        QFile::copy(lastExport, keep + QStringLiteral("/%1-export.xml").arg(labelText));
        QFile::copy(basePath, keep + QStringLiteral("/%1-baseline.xml").arg(labelText));
    }

    QStringList phases;
    for (const QString &name : std::as_const(phaseNames))
        phases.append(QStringLiteral("%1 %2 ms").arg(name).arg(phaseMs.value(name) / qMax<qsizetype>(1, own.ns.size())));
    Bench::printSide(labelText + QStringLiteral(" export N=%1 (%2 bytes)").arg(n).arg(exportBytes), "articles", own);
    Bench::printSide(labelText + QStringLiteral(" baseline N=%1 (%2 bytes)").arg(n).arg(baseBytes), "articles", raw);
    Bench::printMemory(labelText + QStringLiteral(" export"), n, ownMemory);
    Bench::printMemory(labelText + QStringLiteral(" baseline"), n, rawMemory);
    std::printf("%s: export phases per pass: %s\n", label, qPrintable(phases.join(QStringLiteral("; "))));
    Bench::printRatio(labelText + QStringLiteral(" export (target >= 0.5)"), own, raw);
    std::fflush(stdout);
    return written == exported && errors == 0;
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
