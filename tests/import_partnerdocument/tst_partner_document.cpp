// Partner documents: the importer refuses or reads hand-written documents
// (identification, packages, hostile input) in process, and the CSV
// worker's partner path writes the articles of the accepted ones into the
// pool in one transaction on the run's back end.
#include "ImportProfileSeed.h"
#include "ImportTables.h"
#include "ImportWorkerFixture.h"
#include "BackendFixture.h"
#include "SkipGuard.h"
#include "PartnerDocumentTest.h"
#include "TestMain.h"

#include "core/datadef/OV_DataObjectManager.h"
#include "core/datadef/OV_MappingList.h"
#include "db/dialect/OV_SqlDialect.h"
#include "db/dialect/OV_SqlDriver.h"
#include "db/OV_SqlValue.h"
#include "db/tables/Orvelo_Assortment_Db_Object.h"
#include "import/OV_ImportCSVWorker.h"
#include "import/OV_ImportPartnerRun.h"
#include "import/partner/CorvanaArticleStore.h"
#include "import/partner/CorvanaXMLImport.h"

#include <sys/resource.h>

#include <csignal>
#include "core/items/OV_GroupMap.h"
#include "core/items/Orvelo_Medien.h"
#include "db/tables/Orvelo_Medien_DB_Object.h"

#include <QAbstractItemModel>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QScopeGuard>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include <algorithm>

namespace {
namespace partnerdoc {

using PartnerDocTest::writeFile;
using PartnerDocTest::FileResult;
using PartnerDocTest::importPath;

const QString kBaseEan = QStringLiteral("4012345000016");
const QString kPackEan = QStringLiteral("4012345000023");
const QString kCaseEan = QStringLiteral("4012345000030");
const QString kOtherEan = QStringLiteral("4012345000061");

QString dataFile(const char *name)
{
    return QStringLiteral(IV_PARTNER_DATA "/") + QLatin1String(name);
}

QByteArray readData(const char *name)
{
    QFile file(dataFile(name));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

struct Package
{
    QString ean;
    QString type;
    QString height;
};

// A document of the given identifiers with its packages; element text
// given verbatim (blanks kept).
QByteArray document(const QString &ean, const QString &number, const QList<Package> &packages,
                    const QString &status = QStringLiteral("10"))
{
    QString xml = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Artikel>\n");
    xml += QStringLiteral("  <ItemEAN>%1</ItemEAN>\n  <ItemNumber>%2</ItemNumber>\n").arg(ean, number);
    xml += QStringLiteral("  <ItemStatus>%1</ItemStatus>\n").arg(status);
    xml += QStringLiteral("  <Packages>\n");
    for (const Package &p : packages)
        xml += QStringLiteral("    <Package><PackageType cvl=\"T\"><CVLValue><Key>%1</Key></CVLValue></PackageType>"
                              "<PackageEAN>%2</PackageEAN><PackageHeight>%3</PackageHeight>"
                              "<PackagesNbOfEa>6</PackagesNbOfEa></Package>\n")
                   .arg(p.type, p.ean, p.height);
    xml += QStringLiteral("  </Packages>\n</Artikel>\n");
    return xml.toUtf8();
}

QByteArray plainDocument(const QString &ean = kBaseEan, const QString &number = QStringLiteral("HS-1"))
{
    return document(ean, number, {{ean, QStringLiteral("EA"), QStringLiteral("12")}});
}

QByteArray nested(int depth)
{
    QByteArray xml = "<Item><ItemEAN>" + kBaseEan.toLatin1() + "</ItemEAN>";
    for (int i = 0; i < depth; ++i)
        xml += "<a>";
    for (int i = 0; i < depth; ++i)
        xml += "</a>";
    return xml + "</Item>";
}

QStringList eansOf(const QList<Orvelo_Artikel> &articles)
{
    QStringList eans;
    for (const Orvelo_Artikel &a : articles)
        eans.append(a.ean());
    return eans;
}

// "MASSANGABE=MASSWERT MASSEINHEIT" of the article's dimension rows.
QStringList dimensionsOf(const Orvelo_Artikel &article)
{
    QStringList rows;
    for (const OrveloItem &row : article.list(QStringLiteral("Dimension")))
        rows.append(row.value(QStringLiteral("MASSANGABE")).toString() + QLatin1Char('=')
                    + row.value(QStringLiteral("MASSWERT")).toString() + QLatin1Char(' ')
                    + row.value(QStringLiteral("MASSEINHEIT")).toString());
    rows.sort();
    return rows;
}

// "Key=Value1" of the article's key-value rows.
QStringList keyValuesOf(const Orvelo_Artikel &article)
{
    QStringList rows;
    for (const OrveloItem &row : article.list(QStringLiteral("KeyValues")))
        rows.append(row.value(QStringLiteral("Key")).toString() + QLatin1Char('=')
                    + row.value(QStringLiteral("Value1")).toString());
    rows.sort();
    return rows;
}

const QString kUrlA = QStringLiteral("https://cdn.example.org/p/a.jpg");
const QString kUrlB = QStringLiteral("https://cdn.example.org/p/b.jpg");
// A GS1 name of a stored media row (its GS1 sequence 3).
const QString kGs1Name = QStringLiteral("04012345000016_A121_s03.jpg");

// One Resource element of a document.
struct Resource
{
    int type = 1105;
    QString url = kUrlA;
    QString file = QStringLiteral("a.jpg");
    QString hash = QStringLiteral("h1");
    bool main = false;
    QString resolution; // GS1 data when set
};

QString codeElement(const char *element, const char *list, const QString &key)
{
    return QStringLiteral("<%1 cvl=\"%2\"><CVLValue><Key>%3</Key></CVLValue></%1>")
        .arg(QLatin1String(element), QLatin1String(list), key);
}

QString cdataElement(const char *element, const QString &text)
{
    return text.isEmpty() ? QString() : QStringLiteral("<%1><![CDATA[%2]]></%1>").arg(QLatin1String(element), text);
}

QString resourceXml(const Resource &r)
{
    QString xml = QStringLiteral("<Resource>") + codeElement("ResourceType", "ResourceType", QString::number(r.type))
                  + cdataElement("ResourceUrl", r.url) + cdataElement("ResourceFilename", r.file)
                  + cdataElement("ResourceHash", r.hash) + QStringLiteral("<ResourceMimeType>image/jpeg</ResourceMimeType>");
    if (r.main)
        xml += QStringLiteral("<IsMainPictureDAM>true</IsMainPictureDAM>");
    if (!r.resolution.isEmpty())
        xml += codeElement("ResourceFrontSide", "GS1FrontFace", QStringLiteral("1"))
               + codeElement("ResourceGS1HorizontalAngleIndicator", "GS1HorizontalAngleIndicator", QStringLiteral("2"))
               + codeElement("ResourceResolution", "GS1ResourceResolution", r.resolution);
    return xml + QStringLiteral("</Resource>");
}

// The document of the base EAN with one Resources element per group,
// packages as given (the plain document's by default).
QByteArray withResources(const QList<QList<Resource>> &groups, QByteArray document = plainDocument())
{
    QString xml;
    for (const QList<Resource> &group : groups) {
        xml += QStringLiteral("  <Resources>");
        for (const Resource &r : group)
            xml += resourceXml(r);
        xml += QStringLiteral("</Resources>\n");
    }
    return document.replace("  <Packages>", QByteArray(xml.toUtf8() + "  <Packages>"));
}

// One assortment level: its name and the resources of its one group.
struct Level
{
    QString name;
    QList<Resource> resources;
};

// An Assortment element per chain, each level nested in the first
// Assortment of its parent's Assortments.
QString assortmentsXml(const QList<QList<Level>> &chains)
{
    QString xml = QStringLiteral("<Assortments>");
    for (const QList<Level> &chain : chains) {
        QString inner;
        for (qsizetype i = chain.size() - 1; i >= 0; --i) {
            QString resources;
            for (const Resource &r : chain.at(i).resources)
                resources += resourceXml(r);
            inner = QStringLiteral("<Assortment><AssortmentName><![CDATA[%1]]></AssortmentName>").arg(chain.at(i).name)
                    + (resources.isEmpty() ? QString() : QStringLiteral("<Resources>") + resources + QStringLiteral("</Resources>"))
                    + (inner.isEmpty() ? QString() : QStringLiteral("<Assortments>") + inner + QStringLiteral("</Assortments>"))
                    + QStringLiteral("</Assortment>");
        }
        xml += inner;
    }
    return xml + QStringLiteral("</Assortments>\n");
}

// MediaInfos of the (video id, checksum) pairs.
QString videosXml(const QList<std::pair<QString, QString>> &videos)
{
    QString xml = QStringLiteral("<MediaInfos>");
    for (const auto &[id, hash] : videos)
        xml += QStringLiteral("<MediaInfo>") + cdataElement("MediaInfoYoutubeVideoID", id) + cdataElement("ResourceHash", hash)
               + QStringLiteral("</MediaInfo>");
    return xml + QStringLiteral("</MediaInfos>\n");
}

// The document with elements put before its packages.
QByteArray withElements(const QString &xml, QByteArray document)
{
    return document.replace("  <Packages>", QByteArray(xml.toUtf8() + "  <Packages>"));
}

// "kind|type|REIHENFOLGE|Filename|QUELLE|Downloaded|DownloadedFileName|
// CHECKSUM_API|titles" of the article's media in list order.
QStringList mediaInOrder(const Orvelo_Artikel &article)
{
    QStringList rows;
    for (const OrveloItem &media : article.list(QStringLiteral("Medien")))
        rows.append(QStringList{media.value(QStringLiteral("DOKUMENTART")).toString(),
                                media.value(QStringLiteral("DOKUMENTTYP")).toString(),
                                media.value(QStringLiteral("REIHENFOLGE")).toString(),
                                media.value(QStringLiteral("Filename")).toString(),
                                media.value(QStringLiteral("QUELLE")).toString(),
                                QString::number(int(media.value(QStringLiteral("Downloaded")).toBool())),
                                media.value(QStringLiteral("DownloadedFileName")).toString(),
                                media.value(QStringLiteral("CHECKSUM_API")).toString(),
                                QString::number(media.list(QStringLiteral("MedienVerwendung")).size())}
                        .join(QLatin1Char('|')));
    return rows;
}

// "kind|REIHENFOLGE|main|Filename|GS1FileName|Downloaded|titles" of the
// article's media, sorted.
QStringList mediaOf(const Orvelo_Artikel &article)
{
    QStringList rows;
    for (const OrveloItem &row : article.list(QStringLiteral("Medien"))) {
        const Orvelo_Medien media(row);
        rows.append(QStringList{media.value(QStringLiteral("DOKUMENTART")).toString(),
                                media.value(QStringLiteral("REIHENFOLGE")).toString(),
                                QString::number(int(media.value(QStringLiteral("KMZMainImage")).toBool())),
                                media.value(QStringLiteral("Filename")).toString(),
                                media.value(QStringLiteral("GS1FileName")).toString(),
                                QString::number(int(media.value(QStringLiteral("Downloaded")).toBool())),
                                QString::number(media.list(QStringLiteral("MedienVerwendung")).size())}
                        .join(QLatin1Char('|')));
    }
    rows.sort();
    return rows;
}

QStringList errorsOf(const QList<OV_ImportError> &errors)
{
    QStringList rows;
    for (const OV_ImportError &e : errors)
        rows.append(QString::number(e.errorType()) + QLatin1Char('|') + e.message());
    return rows;
}

// A stored media row of the pool article.
Orvelo_Medien storedMedia(const QUuid &articleId, int sequence, const QString &kind, const QString &source,
                          const QString &gs1Name = QString(), int gs1Sequence = 0)
{
    Orvelo_Medien media;
    media.setValue(QStringLiteral("ArticleId"), articleId);
    media.setValue(QStringLiteral("Sequence"), sequence);
    media.setValue(QStringLiteral("DOKUMENTART"), kind);
    media.setValue(QStringLiteral("QUELLE"), source);
    media.setValue(QStringLiteral("Filename"), QUrl(source).fileName());
    media.setValue(QStringLiteral("CHECKSUM_API"), QStringLiteral("h1"));
    media.setValue(QStringLiteral("DOKUMENTTYP"), QStringLiteral("JPG")); // as the import stores it
    media.setValue(QStringLiteral("Downloaded"), true);
    if (!gs1Name.isEmpty()) {
        media.setValue(QStringLiteral("GS1FileName"), gs1Name);
        media.setValue(QStringLiteral("GS1Sequence"), gs1Sequence);
    }
    return media;
}

// "Sequence|GS1FileName|GS1Sequence" of the queued rows.
QStringList queued(const CorvanaXMLImport::MediaQueue &queue)
{
    QStringList rows;
    for (const QList<Orvelo_Medien> &list : queue)
        for (const Orvelo_Medien &m : list)
            rows.append(QStringLiteral("%1|%2|%3").arg(m.sequence()).arg(m.value(QStringLiteral("GS1FileName")).toString())
                            .arg(m.value(QStringLiteral("GS1Sequence")).toInt()));
    return rows;
}

// Every difference between two items, to their details, groups and
// sub-items: values with their types, states, flags and definitions.
void itemDifferences(const OrveloItem &a, const OrveloItem &b, const QString &at, QStringList &found)
{
    if (a.itemType() != b.itemType() || a.state() != b.state() || a.packageOwn() != b.packageOwn()
        || a.dataDefNo() != b.dataDefNo() || a.dataDefName() != b.dataDefName())
        found.append(at + QStringLiteral(": type, state, flag or definition"));
    const QList<int> ids = a.values().keys();
    if (ids != b.values().keys())
        found.append(at + QStringLiteral(": value fields"));
    for (int id : ids) {
        const QVariant x = a.values().value(id);
        const QVariant y = b.values().value(id);
        if (x.metaType() != y.metaType() || x != y || x.isNull() != y.isNull())
            found.append(at + QStringLiteral(": field %1").arg(id));
    }
    if (a.originalValues().keys() != b.originalValues().keys())
        found.append(at + QStringLiteral(": original values"));
    const QList<int> lists = a.dynamicLists().keys();
    if (lists != b.dynamicLists().keys())
        found.append(at + QStringLiteral(": lists"));
    for (int n : lists) {
        const QList<OrveloItem> x = a.dynamicLists().value(n);
        const QList<OrveloItem> y = b.dynamicLists().value(n);
        if (x.size() != y.size()) {
            found.append(at + QStringLiteral(": list %1 size").arg(n));
            continue;
        }
        for (qsizetype i = 0; i < x.size(); ++i)
            itemDifferences(x.at(i), y.at(i), at + QStringLiteral("/%1[%2]").arg(n).arg(i), found);
    }
    if (a.items().keys() != b.items().keys())
        found.append(at + QStringLiteral(": sub-items"));
    for (int key : a.items().keys())
        itemDifferences(a.items().value(key), b.items().value(key), at + QStringLiteral("/item %1").arg(key), found);
    if (a.groups().size() != b.groups().size()) {
        found.append(at + QStringLiteral(": groups"));
        return;
    }
    auto y = b.groups().cbegin();
    for (auto x = a.groups().cbegin(); x != a.groups().cend(); ++x, ++y) {
        if (!(x.key() == y.key()))
            found.append(at + QStringLiteral(": group key"));
        itemDifferences(x.value(), y.value(), at + QStringLiteral("/group"), found);
    }
}

} // namespace partnerdoc
} // namespace

class TestPartnerDocument : public QObject
{
    Q_OBJECT

    ImportWorkerDb db;
    QString problem;
    QUuid clientId;
    QUuid poolId;
    std::unique_ptr<QTemporaryDir> dir;

    QString sourceDir() const { return dir->path() + QStringLiteral("/partner"); }
    QString logDir() const { return dir->path() + QStringLiteral("/logs"); }

    QString write(const QString &name, const QByteArray &bytes)
    {
        const QString path = sourceDir() + QLatin1Char('/') + name;
        return partnerdoc::writeFile(path, bytes) ? path : QString();
    }

    QString addAssortment(const QUuid &id, const QString &code)
    {
        Orvelo_Assortment assortment;
        assortment.setId(id);
        assortment.setGln(code);
        assortment.setClientId(clientId);
        assortment.setName(code);
        Orvelo_Assortment_Db_Object table;
        table.setConnection(db.connection);
        return table.insertAssortment(assortment) ? QString() : table.lastError();
    }

    // Runs one XML row per path with the partner import on; rows of the
    // paths in linked read into that assortment, articles are written
    // sliceSize at a time (0: the worker's default).
    std::unique_ptr<OV_ImportCSVWorker> runPartner(const QStringList &paths, int sliceSize,
                                                   const QHash<QString, QUuid> &linked)
    {
        OV_ImportWorker::setPartnerImportEnabled(true);
        auto worker = std::make_unique<OV_ImportCSVWorker>();
        worker->setDbConnection(db.connection);
        worker->setClientId(clientId);
        worker->setPoolId(poolId);
        worker->setLogFolder(logDir());
        if (sliceSize > 0)
            worker->setSliceSize(sliceSize);
        QList<OV_ImportCsvEntry> rows;
        for (const QString &path : paths) {
            OV_ImportCsvEntry row;
            row.setXmlImport(true);
            row.setFilePath(path);
            row.setFileName(QFileInfo(path).fileName());
            if (linked.contains(path)) {
                row.setAssortmentNotFromHeader(true);
                row.setAssortmentId(linked.value(path));
            }
            rows.append(row);
        }
        worker->runEntries(rows);
        return worker;
    }

    // Runs one XML row per path with the partner import on.
    std::unique_ptr<OV_ImportCSVWorker> runPartner(const QStringList &paths)
    {
        return runPartner(paths, 0, {});
    }

    QString quote(const char *name) const { return db.fixture.dialect().quote(QLatin1String(name)); }

    int poolArticles() { return db.count(QStringLiteral("Article")); }

    // "table|values" of the article of the EAN and of every row naming it
    // (its details, the history), sorted; ids and times left out, since
    // each run makes its own.
    QStringList articleRows(const QString &ean)
    {
        const auto kept = [](const QVariant &v) {
            const QString text = v.toString();
            if (v.metaType().id() == QMetaType::QDateTime || !QUuid::fromString(text).isNull()
                || (v.metaType().id() == QMetaType::QByteArray && v.toByteArray().size() == 16)
                || (text.size() == 36 && text.count(QLatin1Char('-')) == 4))
                return false;
            QString stamp = text.left(19);
            stamp.replace(QLatin1Char(' '), QLatin1Char('T'));
            return text.size() < 19 || !QDateTime::fromString(stamp, Qt::ISODate).isValid();
        };
        QStringList rows;
        // The tables a partner document writes (the driver's table list is not
        // the same on every back end).
        QStringList tables{QStringLiteral("Article"), QStringLiteral("Classification"),
                           QStringLiteral("CommunicationChannelList"), QStringLiteral("ContactAddressList"),
                           QStringLiteral("Dimensions"), QStringLiteral("KeyValues"), QStringLiteral("Medien"),
                           QStringLiteral("Texts"), QStringLiteral("TradeItemContactInformationList")};
        for (qsizetype i = 0, n = tables.size(); i < n; ++i)
            tables.append(tables.at(i) + QStringLiteral("history"));
        for (const QString &table : std::as_const(tables)) {
            const bool article = table.compare(QLatin1String("Article"), Qt::CaseInsensitive) == 0
                                 || table.compare(QLatin1String("Articlehistory"), Qt::CaseInsensitive) == 0;
            const QString column = article ? QStringLiteral("EAN") : QStringLiteral("ArticleId");
            const QString match = article ? QStringLiteral("(?)")
                                          : QStringLiteral("(SELECT %1 FROM %2 WHERE %3 = ?)")
                                                .arg(quote("Id"), quote("Article"), quote("EAN"));
            QSqlQuery q(db.connection.database());
            q.setForwardOnly(true);
            q.prepare(QStringLiteral("SELECT * FROM %1 WHERE %2 IN %3")
                          .arg(db.fixture.dialect().quote(table), db.fixture.dialect().quote(column), match));
            q.addBindValue(OV_SqlValue::toSql(ean, QMetaType::QString, db.fixture.dialect(),
                                              OV_SqlDriver(db.connection.driverName())));
            if (!q.exec()) // a table without the column
                continue;
            while (q.next()) {
                QStringList values;
                for (int c = 0; c < q.record().count(); ++c)
                    if (kept(q.value(c)))
                        values.append(q.record().fieldName(c) + QLatin1Char('=') + q.value(c).toString());
                rows.append(table + QLatin1Char('|') + values.join(QLatin1Char(',')));
            }
        }
        rows.sort();
        return rows;
    }

    // The rows of the product-data protocol the run wrote, their cells
    // trimmed and joined by "|".
    QStringList protocolLines(const OV_ImportWorker &worker)
    {
        QFile file(worker.protocolPath());
        if (!file.open(QIODevice::ReadOnly))
            return {};
        QStringList lines;
        for (const QString &line : QString::fromUtf8(file.readAll()).split(QStringLiteral("\r\n"))) {
            QStringList cells = line.split(QLatin1Char('|'));
            for (QString &cell : cells)
                cell = cell.trimmed();
            const QString joined = cells.join(QLatin1Char('|'));
            if (!joined.isEmpty())
                lines.append(joined);
        }
        if (!lines.isEmpty())
            lines.removeFirst();
        return lines;
    }

private Q_SLOTS:
    void initTestCase()
    {
        problem = db.setUp(QStringLiteral("ptdoc"));
        if (problem.isEmpty())
            problem = ImportTables::create(db);
        CorvanaXMLImport::setMappingFilePath(partnerdoc::dataFile("iv.json"));
        QCOMPARE(CorvanaXMLImport::loadMapping(), QStringList());
        OV_MappingList countries = OV_MappingList::forName(QStringLiteral("country"));
        if (countries.idOf(QStringLiteral("DE")) < 0)
            countries.addEntry(276, QStringLiteral("DE"));
    }

    void init()
    {
        IV_REQUIRE_NO_PROBLEM(problem);
        resetTables();
        dir = std::make_unique<QTemporaryDir>();
        QVERIFY(QDir().mkpath(sourceDir()));
    }

    void resetTables()
    {
        db.clear();
        clientId = QUuid::createUuid();
        poolId = QUuid::createUuid();
        QCOMPARE(db.addClient(clientId), QString());
        QCOMPARE(addAssortment(poolId, QStringLiteral("POOL")), QString());
    }

    void cleanup() { OV_ImportWorker::setPartnerImportEnabled(false); }

    void cleanupTestCase()
    {
        CorvanaXMLImport::setMappingFilePath(QString());
        CorvanaXMLImport::loadMapping();
        db.tearDown();
    }

    // Each way a document is refused, with its protocol row and error.
    void identification_data()
    {
        using partnerdoc::document;
        using partnerdoc::Package;
        const QString ean = partnerdoc::kBaseEan;
        const QString ea = QStringLiteral("EA");
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<bool>("imported");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("errorType"); // -1: no error row

        QTest::newRow("good") << partnerdoc::plainDocument() << true << 0 << QString() << -1;
        QTest::newRow("EAN in CDATA")
            << document(QStringLiteral("<![CDATA[%1]]>").arg(ean), QStringLiteral("HS-1"), {{ean, ea, QStringLiteral("1")}})
            << true << 0 << QString() << -1;
        // Whitespace-only text around a CDATA section is dropped with the DOM.
        QTest::newRow("CDATA after indentation")
            << document(QStringLiteral("\n    <![CDATA[%1]]>\n  ").arg(ean), QStringLiteral("\n    <![CDATA[HS-1]]>\n  "),
                        {{ean, ea, QStringLiteral("1")}})
            << true << 0 << QString() << -1;
        QTest::newRow("EAN behind a comment")
            << document(QStringLiteral("<!-- GTIN -->%1").arg(ean), QStringLiteral("HS-1"), {{ean, ea, QStringLiteral("1")}})
            << false << 6 << QStringLiteral("Error while processing file. Article EAN: \"\"") << -1;
        QTest::newRow("bad check digit")
            << partnerdoc::plainDocument(QStringLiteral("4012345000017")) << false << 1
            << QStringLiteral("Error while processing file. Article EAN: \"4012345000017\" is not valid. File not imported.")
            << 18;
        QTest::newRow("blanks around the EAN")
            << document(QStringLiteral(" %1").arg(ean), QStringLiteral("HS-1"), {{ean, ea, QStringLiteral("1")}}) << false
            << 1
            << QStringLiteral("Error while processing file. Article EAN: \" %1\" is not valid. File not imported.").arg(ean)
            << 18;
        QTest::newRow("no EAN") << document(QString(), QStringLiteral("HS-1"), {{ean, ea, QStringLiteral("1")}}) << false
                                << 6 << QStringLiteral("Error while processing file. Article EAN: \"\"") << -1;
        QTest::newRow("no article number")
            << document(ean, QString(), {{ean, ea, QStringLiteral("1")}}) << false << 0
            << QStringLiteral("Error while processing file. Article number is empty. File not imported.") << 0;
        QTest::newRow("value not in the validation list")
            << document(ean, QStringLiteral("HS-1"), {{ean, ea, QStringLiteral("1")}}, QStringLiteral("30")) << false << 0
            << QStringLiteral("No valid ItemStatus entry found") << 0;
        QTest::newRow("package EAN repeated")
            << document(ean, QStringLiteral("HS-1"),
                        {{ean, ea, QStringLiteral("1")},
                         {partnerdoc::kPackEan, QStringLiteral("PK"), QStringLiteral("2")},
                         {partnerdoc::kPackEan, QStringLiteral("CT"), QStringLiteral("3")}})
            << false << 2
            << QStringLiteral("Error while processing file. Package EAN: \"%1\" is duplicate. File not imported.")
                   .arg(partnerdoc::kPackEan)
            << 9;
        QTest::newRow("the item's own EAN repeated among the packages")
            << document(ean, QStringLiteral("HS-1"), {{ean, ea, QStringLiteral("1")}, {ean, QStringLiteral("XX"), QString()}})
            << true << 0 << QString() << -1;
        QTest::newRow("not well-formed") << QByteArray("<Item><ItemEAN>1</Item>") << false << 3
                                         << QStringLiteral("Error while proccessing file: Opening and ending tag "
                                                           "mismatch. in line 1 and column 23")
                                         << -1;
    }

    void identification()
    {
        QFETCH(QByteArray, content);
        QFETCH(bool, imported);
        QFETCH(int, status);
        QFETCH(QString, message);
        QFETCH(int, errorType);
        CorvanaXMLImport importer;
        const QString path = write(QStringLiteral("artikel.xml"), content);
        const partnerdoc::FileResult result = partnerdoc::importPath(importer, path);
        QCOMPARE(result.imported, imported);
        QCOMPARE(result.protocol.size(), 1);
        QCOMPARE(result.protocol.first().status(), status);
        QCOMPARE(result.protocol.first().error(), message);
        QCOMPARE(result.protocol.first().fileName(), QStringLiteral("artikel.xml"));
        QCOMPARE(result.protocol.first().imported(), imported ? QStringLiteral("Yes") : QStringLiteral("No"));
        QList<int> types;
        for (const OV_ImportError &e : result.errors)
            types.append(e.errorType());
        QCOMPARE(types, errorType < 0 ? QList<int>() : QList<int>{errorType});
        if (errorType >= 0)
            QCOMPARE(result.errors.first().message(), message);
    }

    // A run refuses a second document of the same EAN and article number;
    // the same EAN with another number is imported.
    void repeatedArticle()
    {
        CorvanaXMLImport importer;
        const QString first = write(QStringLiteral("a.xml"), partnerdoc::plainDocument());
        const QString again = write(QStringLiteral("b.xml"), partnerdoc::plainDocument());
        const QString other = write(QStringLiteral("c.xml"), partnerdoc::plainDocument(partnerdoc::kBaseEan,
                                                                                       QStringLiteral("HS-2")));
        QVERIFY(partnerdoc::importPath(importer, first).imported);
        const partnerdoc::FileResult repeated = partnerdoc::importPath(importer, again);
        QVERIFY(!repeated.imported);
        QCOMPARE(repeated.protocol.first().status(), 2);
        QCOMPARE(repeated.protocol.first().error(),
                 QStringLiteral("Error while processing file. Article EAN: \"%1\" with Manufacturer Nr: \"HS-1\" is a "
                                "duplicate.")
                     .arg(partnerdoc::kBaseEan));
        QCOMPARE(repeated.errors.first().errorType(), 9);
        QVERIFY(partnerdoc::importPath(importer, other).imported);
        QCOMPARE(importer.importedKeys(),
                 (QStringList{partnerdoc::kBaseEan + QStringLiteral("_HS-1"), partnerdoc::kBaseEan + QStringLiteral("_HS-2")}));
    }

    // Refusals of the package reader: no protocol row, its error only.
    void packageRefusals_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("ean");
        QByteArray none = partnerdoc::plainDocument();
        none.replace(none.indexOf("<Packages>"), none.indexOf("</Packages>") + 11 - none.indexOf("<Packages>"), "");
        QTest::newRow("no Packages") << none << QStringLiteral("No Packages found.") << QString();
        QTest::newRow("base package of an unknown type")
            << partnerdoc::document(partnerdoc::kBaseEan, QStringLiteral("HS-1"),
                                    {{partnerdoc::kBaseEan, QStringLiteral("XX"), QStringLiteral("1")}})
            << QStringLiteral("BasisArticle packageType not found in ") << partnerdoc::kBaseEan;
    }

    void packageRefusals()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, message);
        QFETCH(QString, ean);
        CorvanaXMLImport importer;
        const partnerdoc::FileResult result = partnerdoc::importPath(importer, write(QStringLiteral("p.xml"), content));
        QVERIFY(!result.imported);
        QVERIFY(result.protocol.isEmpty());
        QCOMPARE(result.errors.size(), 1);
        QCOMPARE(result.errors.first().errorType(), 17);
        QCOMPARE(result.errors.first().message(), message);
        QCOMPARE(result.errors.first().ean(), ean);
        QVERIFY(importer.importedKeys().isEmpty());
    }

    // The packages of a document: the base article's logistics data, one
    // article per further package of a known type with its measures, the
    // links to the next smaller level and the GS1 packaging type.
    void packagesToArticles()
    {
        CorvanaXMLImport importer;
        const QUuid assortment = QUuid::createUuid();
        importer.setAssortmentId(assortment);
        const partnerdoc::FileResult result = partnerdoc::importPath(importer, partnerdoc::dataFile("article-packages.xml"));
        QVERIFY2(result.imported, qPrintable(result.protocol.isEmpty() ? QString() : result.protocol.first().error()));
        // A unit longer than its column is refused, the measure kept.
        QCOMPARE(result.errors.size(), 1);
        QCOMPARE(result.errors.first().errorType(), 17);
        QCOMPARE(result.errors.first().fieldName(), QStringLiteral("MASSEINHEIT"));
        QCOMPARE(result.errors.first().ean(), partnerdoc::kBaseEan);
        QCOMPARE(partnerdoc::eansOf(result.articles),
                 (QStringList{partnerdoc::kBaseEan, partnerdoc::kPackEan, partnerdoc::kCaseEan}));
        const Orvelo_Artikel &base = result.articles.at(0);
        const Orvelo_Artikel &pack = result.articles.at(1);
        const Orvelo_Artikel &carton = result.articles.at(2);
        const auto text = [](const Orvelo_Artikel &a, const char *field) {
            return a.value(QLatin1String(field)).toString();
        };
        QCOMPARE(partnerdoc::dimensionsOf(base),
                 (QStringList{QStringLiteral("AAB=2.1 "), QStringLiteral("LN=31.5 CMT"), QStringLiteral("WD=9 CMT")}));
        QCOMPARE(partnerdoc::dimensionsOf(pack), QStringList{QStringLiteral("LN=33 CMT")});
        QCOMPARE(partnerdoc::dimensionsOf(carton), (QStringList{QStringLiteral("AAA=12 "), QStringLiteral("HT=40 ")}));
        QCOMPARE(text(base, "FUELLMENGE").toDouble(), 1.0);
        QCOMPARE(text(base, "VERPACKUNGSART"), QStringLiteral("NE"));
        QCOMPARE(text(base, "HERSTELLERILN"), QStringLiteral("4000001000005"));
        QCOMPARE(base.value(QStringLiteral("GRUNDPREIS")).toBool(), false);
        for (const Orvelo_Artikel &a : result.articles) {
            QCOMPARE(text(a, "TEXT1"), QStringLiteral("Schlagbohrmaschine – 750 W"));
            QCOMPARE(text(a, "HERSTELLER"), QStringLiteral("CORVANA"));
        }
        for (const Orvelo_Artikel *a : {&pack, &carton}) {
            QCOMPARE(text(*a, "UMVERPACKUNGEAN"), partnerdoc::kBaseEan);
            QCOMPARE(text(*a, "ARTIKELNUMMERHST"), QStringLiteral("HS-4711"));
            QCOMPARE(text(*a, "ZOLLTARIFNUMMER"), QStringLiteral("84671110"));
            QCOMPARE(a->assortmentId(), assortment);
            QVERIFY(!a->id().isNull());
            QCOMPARE(text(*a, "UMVERPACKUNGEINHEITSINFOS"), QStringLiteral("PCE"));
        }
        QCOMPARE(text(pack, "UMVERPACKUNGANZAHL").toDouble(), 6.0);
        QCOMPARE(text(pack, "BESTELLMENGEMIN").toDouble(), 1.0);
        QCOMPARE(text(pack, "UMVERPACKUNGEANSINFOS"), partnerdoc::kBaseEan);
        QCOMPARE(text(pack, "UMVERPACKUNGANZAHLSINFOS").toDouble(), 6.0);
        // Units by package type: a plain rule, and a rule whose condition
        // fails giving its default.
        QCOMPARE(text(base, "ARTIKELEINHEIT"), QStringLiteral("PCE"));
        QCOMPARE(text(pack, "ARTIKELEINHEIT"), QStringLiteral("PAK"));
        QCOMPARE(text(carton, "ARTIKELEINHEIT"), QStringLiteral("KRT"));
        // Display key values by package type (a second condition of the same
        // value matching, a default for all) and packaging conditions by unit.
        QCOMPARE(partnerdoc::keyValuesOf(base), QStringList{QStringLiteral("hasDisplayReadyPackaging=false")});
        QCOMPARE(partnerdoc::keyValuesOf(pack),
                 (QStringList{QStringLiteral("Verpackung=Karton"), QStringLiteral("hasDisplayReadyPackaging=false")}));
        QCOMPARE(partnerdoc::keyValuesOf(carton),
                 (QStringList{QStringLiteral("DisplayTypeCode=FLOOR"), QStringLiteral("Verpackung=Karton"),
                              QStringLiteral("hasDisplayReadyPackaging=false")}));
        // GDSN values: a value of every package that has the element, one
        // only for its package type (the partner code of the system type),
        // and flags by package type and item conditions.
        QCOMPARE(text(pack, "PALETTENEINHEITEN").toDouble(), 2.0);
        QCOMPARE(pack.value(QStringLiteral("PALETTENEINHEITENLAGEN")), QVariant());
        QCOMPARE(text(carton, "PALETTENEINHEITENLAGEN").toDouble(), 3.0);
        QCOMPARE(base.value(QStringLiteral("PALETTENEINHEITEN")), QVariant());
        const QStringList flags{QStringLiteral("ARTIKELBASIS"), QStringLiteral("KONSUMENTENEINHEIT"),
                                QStringLiteral("LIEFEREINHEIT"), QStringLiteral("FAKTURIEREINHEIT"),
                                QStringLiteral("BESTELLEINHEIT")};
        const auto flagsOf = [&flags](const Orvelo_Artikel &a) {
            QString bits;
            for (const QString &flag : flags)
                bits += a.value(flag).toBool() ? QLatin1Char('1') : QLatin1Char('0');
            return bits;
        };
        QCOMPARE(flagsOf(base), QStringLiteral("11010"));
        QCOMPARE(flagsOf(pack), QStringLiteral("01001"));
        QCOMPARE(flagsOf(carton), QStringLiteral("00101"));
        // The pallet mark only for the rule's package type, by the measure text.
        QCOMPARE(text(pack, "PALETTENKZ"), QStringLiteral("P1"));
        QCOMPARE(base.value(QStringLiteral("PALETTENKZ")), QVariant());
        QCOMPARE(carton.value(QStringLiteral("PALETTENKZ")), QVariant());
        QCOMPARE(text(carton, "BESTELLMENGEMIN").toDouble(), 2.0);
        // The UNSPSC class and the mapping file's contact on the base article only.
        const QList<OrveloItem> classes = base.list(QStringLiteral("Classification"));
        QCOMPARE(classes.size(), 1);
        QCOMPARE(classes.first().value(QStringLiteral("System")).toString(), QStringLiteral("UNSPSC"));
        QCOMPARE(classes.first().value(QStringLiteral("GroupId")).toString(), QStringLiteral("27112700"));
        const QList<OrveloItem> contacts = base.list(QStringLiteral("TradeItemContactInformationList"));
        QCOMPARE(contacts.size(), 1);
        QCOMPARE(contacts.first().value(QStringLiteral("Name")).toString(), QStringLiteral("Kundendienst Süd"));
        QCOMPARE(contacts.first().value(QStringLiteral("ORVType")).toString(), QStringLiteral("CXC"));
        const QList<OrveloItem> addresses = contacts.first().list(QStringLiteral("ContactAddressList"));
        QCOMPARE(addresses.size(), 1);
        QCOMPARE(addresses.first().value(QStringLiteral("city")).toString(), QStringLiteral("München"));
        QCOMPARE(addresses.first().value(QStringLiteral("countryCodeId")).toInt(),
                 OV_MappingList::forName(QStringLiteral("country")).idOf(QStringLiteral("DE")));
        QStringList channels;
        for (const OrveloItem &c : contacts.first().list(QStringLiteral("CommunicationChannelList")))
            channels.append(c.value(QStringLiteral("communicationChannelCode")).toString() + QLatin1Char('=')
                            + c.value(QStringLiteral("communicationValue")).toString());
        QCOMPARE(channels, (QStringList{QStringLiteral("TELEPHONE=+49 89 1234"),
                                        QStringLiteral("EMAIL=service@example.org")}));
        QVERIFY(pack.list(QStringLiteral("TradeItemContactInformationList")).isEmpty());
        QCOMPARE(text(carton, "UMVERPACKUNGEANSINFOS"), partnerdoc::kPackEan);
        QCOMPARE(text(carton, "UMVERPACKUNGANZAHLSINFOS").toDouble(), 4.0);
        // The GS1 code "bx" maps to "BOX" after the links were set from "CT".
        QCOMPARE(text(carton, "VERPACKUNGSART"), QStringLiteral("BOX"));
    }

    // A contact whose country is not in the country list is left out with
    // an error; the article is still imported.
    void contactCountry_data()
    {
        QTest::addColumn<QJsonValue>("country");
        QTest::addColumn<int>("contacts");
        QTest::addColumn<QString>("error");
        QTest::newRow("known") << QJsonValue(QStringLiteral("DE")) << 1 << QString();
        QTest::newRow("unknown") << QJsonValue(QStringLiteral("QQ")) << 0
                                 << QStringLiteral("Country code \"QQ\" of a contact is not in the country list; the "
                                                   "contact is not added.");
        QTest::newRow("a number: read as the empty text")
            << QJsonValue(276) << 0
            << QStringLiteral("Country code \"\" of a contact is not in the country list; the contact is not added.");
    }

    void contactCountry()
    {
        QFETCH(QJsonValue, country);
        QFETCH(int, contacts);
        QFETCH(QString, error);
        QJsonObject root = QJsonDocument::fromJson(partnerdoc::readData("iv.json")).object();
        QJsonArray trade = root.value(QStringLiteral("TradeItemMapping")).toArray();
        QJsonObject element = trade.first().toObject();
        QJsonObject info = element.value(QStringLiteral("tradeItemContactInformation")).toObject();
        QJsonObject address = info.value(QStringLiteral("contactAddress")).toObject();
        address.insert(QStringLiteral("countryCode"), country);
        info.insert(QStringLiteral("contactAddress"), address);
        element.insert(QStringLiteral("tradeItemContactInformation"), info);
        trade.replace(0, element);
        root.insert(QStringLiteral("TradeItemMapping"), trade);
        CorvanaXMLImport importer(std::make_shared<const CorvanaMapping>(CorvanaMapping::fromDocument(root)));
        const partnerdoc::FileResult result =
            partnerdoc::importPath(importer, write(QStringLiteral("k.xml"), partnerdoc::plainDocument()));
        QVERIFY(result.imported);
        QCOMPARE(result.articles.first().list(QStringLiteral("TradeItemContactInformationList")).size(), contacts);
        QStringList messages;
        for (const OV_ImportError &e : result.errors)
            messages.append(e.message());
        QCOMPARE(messages, error.isEmpty() ? QStringList() : QStringList{error});
    }

    // A package key the GDSN mapping lacks gives one error per package used.
    void gdsnKeyMissing()
    {
        QJsonObject root = QJsonDocument::fromJson(partnerdoc::readData("iv.json")).object();
        QJsonObject gdsn = root.value(QStringLiteral("GDSNMapping")).toObject();
        QJsonArray flags = gdsn.value(QStringLiteral("BoolEntries")).toArray();
        flags.removeLast();
        gdsn.insert(QStringLiteral("BoolEntries"), flags);
        root.insert(QStringLiteral("GDSNMapping"), gdsn);
        CorvanaXMLImport importer(std::make_shared<const CorvanaMapping>(CorvanaMapping::fromDocument(root)));
        const partnerdoc::FileResult result = partnerdoc::importPath(importer, partnerdoc::dataFile("article-packages.xml"));
        QVERIFY(result.imported);
        QStringList missing;
        for (const OV_ImportError &e : result.errors)
            if (e.errorType() == 8)
                missing.append(e.ean() + QLatin1Char(' ') + e.message());
        const QString message = QStringLiteral(" Source BESTELLEINHEIT not found in GDSNMapping");
        QCOMPARE(missing, (QStringList{partnerdoc::kBaseEan + message, partnerdoc::kPackEan + message,
                                       partnerdoc::kCaseEan + message}));
    }

    // Hostile documents are refused before a DOM is built: status 3, no
    // article, and through the worker nothing written.
    void hostile_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("reason");
        QTest::newRow("nested 65 levels") << partnerdoc::nested(64) << QStringLiteral("nested deeper than 64 levels");
        QTest::newRow("nested 100,000 levels")
            << partnerdoc::nested(100000) << QStringLiteral("nested deeper than 64 levels");
        QByteArray large = partnerdoc::plainDocument();
        large.insert(large.indexOf("</Artikel>"),
                     "<!--" + QByteArray(int(CorvanaXMLImport::defaultMaxDocumentBytes), 'x') + "-->");
        QTest::newRow("over 8 MiB") << large << QStringLiteral("larger than 8388608 bytes");
        QTest::newRow("entity expansion") << partnerdoc::readData("entity-bomb.xml") << QStringLiteral("entity");
        QByteArray invalid = partnerdoc::plainDocument();
        invalid.replace("HS-1", "HS-\xff\xfe");
        QTest::newRow("invalid UTF-8") << invalid << QStringLiteral("encoded");
        // End tags a scan of the bytes must not count.
        QByteArray hidden = partnerdoc::nested(64);
        const QByteArray closers = QByteArray("</a>").repeated(64);
        hidden.insert(hidden.indexOf("<a>"), "<![CDATA[" + closers + "]]><!--" + closers + "--><x y=\"/>\"/>");
        QTest::newRow("nested 65 levels behind end tags in text")
            << hidden << QStringLiteral("nested deeper than 64 levels");
        QTest::newRow("nested 65 levels in UTF-16")
            << QByteArray("\xFF\xFE") + QByteArray(reinterpret_cast<const char *>(QString::fromLatin1(partnerdoc::nested(64)).utf16()),
                                               partnerdoc::nested(64).size() * 2)
            << QStringLiteral("nested deeper than 64 levels");
    }

    // The quick scan of a document's bytes says "within the depth" only
    // when it surely is.
    void quickDepthScan_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<bool>("within");
        QTest::newRow("flat") << QByteArray("<?xml version=\"1.0\"?><a><b x='1'>t &gt; u</b><c/></a>") << true;
        QTest::newRow("at the depth") << QByteArray("<a><b><c></c></b></a>") << true;
        QTest::newRow("one deeper") << QByteArray("<a><b><c><d></d></c></b></a>") << false;
        QTest::newRow("empty element one deeper") << QByteArray("<a><b><c><d/></c></b></a>") << false;
        QTest::newRow("siblings at the depth") << QByteArray("<a><b><c/><c/></b><b><c></c></b></a>") << true;
        QTest::newRow("byte order mark, UTF-8 declared")
            << QByteArray("\xEF\xBB\xBF<?xml version='1.0' encoding='UTF-8'?><a/>") << true;
        QTest::newRow("end tags in CDATA")
            << QByteArray("<a><![CDATA[</a></a>]]><b><c><d/></c></b></a>") << false;
        QTest::newRow("end tags in a comment") << QByteArray("<a><!--</a></a>--><b><c><d/></c></b></a>") << false;
        QTest::newRow("empty-element mark in an attribute")
            << QByteArray("<a x=\"/>\"><b y='>'><c><d></d></c></b></a>") << false;
        QTest::newRow("document type") << QByteArray("<!DOCTYPE a [<!ENTITY e \"<b><c><d/></c></b>\">]><a>&e;</a>")
                                       << false;
        QTest::newRow("other encoding declared")
            << QByteArray("<?xml version=\"1.0\" encoding=\"UTF-7\"?><a>+ADw-b+AD4-</a>") << false;
        QTest::newRow("NUL bytes") << QByteArray("<\0a\0>\0", 6) << false;
        QTest::newRow("comment not closed") << QByteArray("<a><!-- <b>") << false;
        QTest::newRow("tag not closed") << QByteArray("<a><b x='>") << false;
    }

    void quickDepthScan()
    {
        QFETCH(QByteArray, content);
        QFETCH(bool, within);
        QCOMPARE(CorvanaXMLImport::surelyWithinDepth(content, 3), within);
    }

    void hostile()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, reason);
        const QString path = write(QStringLiteral("feindlich.xml"), content);
        {
            CorvanaXMLImport importer;
            const partnerdoc::FileResult result = partnerdoc::importPath(importer, path);
            QVERIFY(!result.imported);
            QCOMPARE(result.protocol.size(), 1);
            QCOMPARE(result.protocol.first().status(), 3);
            QVERIFY2(result.protocol.first().error().contains(reason, Qt::CaseInsensitive),
                     qPrintable(result.protocol.first().error()));
            QCOMPARE(result.articles.size(), 1);
            QVERIFY(result.articles.first().ean().isEmpty());
        }
        auto worker = runPartner({path});
        QCOMPARE(poolArticles(), 0);
        QCOMPARE(protocolLines(*worker).size(), 1);
        QVERIFY(worker->jobErrorCount() > 0);
    }

    // A local file named by an external entity is never read into the item.
    void externalEntity()
    {
        const QString secret = dir->path() + QStringLiteral("/geheim.txt");
        QVERIFY(partnerdoc::writeFile(secret, "GEHEIM-4711"));
        QByteArray content = partnerdoc::plainDocument(partnerdoc::kBaseEan, QStringLiteral("&x;"));
        content.insert(content.indexOf("<Artikel>"),
                       "<!DOCTYPE Artikel [<!ENTITY x SYSTEM \"file://" + secret.toUtf8() + "\">]>\n");
        CorvanaXMLImport importer;
        const partnerdoc::FileResult result = partnerdoc::importPath(importer, write(QStringLiteral("e.xml"), content));
        QVERIFY(!result.imported);
        for (const OV_ImportProtocol &row : result.protocol)
            QVERIFY(!row.error().contains(QStringLiteral("GEHEIM")));
        QVERIFY(!result.articles.first().value(QStringLiteral("ARTIKELNUMMERHST")).toString().contains(QStringLiteral("GEHEIM")));
    }

    // A missing file gets status 5; one that exists and does not open
    // status 6 with the open error.
    void missingAndUnreadable()
    {
        CorvanaXMLImport importer;
        const QString missing = sourceDir() + QStringLiteral("/fehlt.xml");
        partnerdoc::FileResult result = partnerdoc::importPath(importer, missing);
        QCOMPARE(result.protocol.first().status(), 5);
        QCOMPARE(result.protocol.first().error(), QStringLiteral("File \"%1\" does not exits.").arg(missing));
        // A folder exists but does not open as a file, also for root.
        const QString locked = sourceDir() + QStringLiteral("/ordner.xml");
        QVERIFY(QDir().mkpath(locked));
        result = partnerdoc::importPath(importer, locked);
        QVERIFY(!result.imported);
        QCOMPARE(result.protocol.first().status(), 6);
        QVERIFY(result.protocol.first().error().startsWith(
            QStringLiteral("Error while processing file. Could not open file. Error: \"")));
    }

    // Through the worker: the document's articles in the pool with their
    // logistics values; one protocol line per file; a second run writes
    // nothing new.
    void workerWritesPackages()
    {
        const QString path = write(QStringLiteral("artikel.xml"), partnerdoc::readData("article-packages.xml"));
        const QString refused = write(QStringLiteral("falsch.xml"), partnerdoc::plainDocument(QStringLiteral("4012345000017")));
        auto worker = runPartner({path, refused});
        QCOMPARE(poolArticles(), 3);
        const QStringList lines = protocolLines(*worker);
        QCOMPARE(lines.size(), 2);
        QVERIFY2(lines.at(0).startsWith(QStringLiteral("artikel.xml||Yes|")), qPrintable(lines.at(0)));
        QVERIFY2(lines.at(1).startsWith(QStringLiteral("falsch.xml||No|")), qPrintable(lines.at(1)));
        QList<int> types;
        for (const OV_ImportError &e : worker->runErrors())
            types.append(e.errorType());
        QCOMPARE(types, (QList<int>{17, 18})); // the unit too long, the refused file
        const QString packed = QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ? AND %4 = ?")
                                   .arg(quote("UMVERPACKUNGEAN"), quote("Article"), quote("EAN"), quote("AssortmentId"));
        QCOMPARE(db.scalar(packed, {partnerdoc::kCaseEan, db.uuid(poolId)}).toString(), partnerdoc::kBaseEan);
        const QString measure = QStringLiteral("SELECT d.%1, d.%2 FROM %3 d JOIN %4 a ON d.%5 = a.%6 WHERE a.%7 = ? "
                                               "AND d.%8 = ?")
                                    .arg(quote("MASSWERT"), quote("MASSEINHEIT"), quote("Dimensions"), quote("Article"),
                                         quote("ArticleId"), quote("Id"), quote("EAN"), quote("MASSANGABE"));
        QCOMPARE(db.scalar(measure, {partnerdoc::kBaseEan, QStringLiteral("LN")}).toDouble(), 31.5);
        QCOMPARE(db.count(QStringLiteral("Dimensions")), 6);
        QCOMPARE(db.count(QStringLiteral("KeyValues")), 6);
        const QString infos = QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?")
                                  .arg(quote("UMVERPACKUNGANZAHLSINFOS"), quote("Article"), quote("EAN"));
        QCOMPARE(db.scalar(infos, {partnerdoc::kCaseEan}).toDouble(), 4.0);

        const int history = db.count(QStringLiteral("Articlehistory"));
        const int dimensionHistory = db.count(QStringLiteral("Dimensionshistory"));
        auto again = runPartner({path});
        QCOMPARE(again->jobErrorCount(), 1);
        QCOMPARE(poolArticles(), 3);
        QCOMPARE(db.count(QStringLiteral("Dimensions")), 6);
        QCOMPARE(db.count(QStringLiteral("Articlehistory")), history);
        QCOMPARE(db.count(QStringLiteral("Dimensionshistory")), dimensionHistory);
    }

    // An EAN in two documents (the second with another number, dropped) and
    // a refused document after held ones: the first document's article is
    // written row for row as a run of it alone writes it.
    void heldArticlesWrittenAsAlone()
    {
        const QString first = write(QStringLiteral("a.xml"), partnerdoc::plainDocument());
        runPartner({first});
        const QStringList alone = articleRows(partnerdoc::kBaseEan);
        QVERIFY2(alone.size() > 2, qPrintable(alone.join(QLatin1Char('\n'))));
        resetTables();
        const QString other = write(QStringLiteral("b.xml"), partnerdoc::plainDocument(partnerdoc::kBaseEan, QStringLiteral("HS-2")));
        const QString refused = write(QStringLiteral("c.xml"), partnerdoc::plainDocument());
        const QString last = write(QStringLiteral("d.xml"), partnerdoc::plainDocument(partnerdoc::kOtherEan, QStringLiteral("HS-6")));
        auto worker = runPartner({first, other, refused, last});
        QCOMPARE(poolArticles(), 2);
        QCOMPARE(articleRows(partnerdoc::kBaseEan), alone);
        QCOMPARE(articleRows(partnerdoc::kOtherEan).size(), alone.size());
        const QStringList lines = protocolLines(*worker);
        QVERIFY2(std::any_of(lines.cbegin(), lines.cend(),
                             [](const QString &line) { return line.startsWith(QStringLiteral("c.xml||No|")); }),
                 qPrintable(lines.join(QLatin1Char('\n'))));
    }

    // A partner profile's run stamps the log entry of every file row (the
    // entries wait and are written together): its end, its new articles
    // and its errors.
    void logEntriesOfPartnerRows()
    {
        write(QStringLiteral("a-artikel.xml"), partnerdoc::readData("article-packages.xml"));
        write(QStringLiteral("b-falsch.xml"), partnerdoc::plainDocument(QStringLiteral("4012345000017")));
        write(QStringLiteral("c-anderer.xml"), partnerdoc::plainDocument(partnerdoc::kOtherEan, QStringLiteral("HS-6")));
        ImportProfileSeed::Options options;
        options.assortmentId = poolId;
        options.importPath = sourceDir();
        options.onlyMapping = QStringLiteral("xml");
        options.optional = {QStringLiteral("xml")};
        ImportProfileSeed::Seeded seeded;
        QCOMPARE(ImportProfileSeed::seed(db.connection, options, &seeded), QString());
        OV_ImportWorker::setPartnerImportEnabled(true);
        OV_ImportCSVWorker worker;
        worker.setDbConnection(db.connection);
        worker.setClientId(clientId);
        worker.setPoolId(poolId);
        worker.setLogFolder(logDir());
        QList<OV_ImportCsvEntry> rows;
        QVERIFY(worker.buildJobRows(seeded.profileId, rows));
        worker.runEntries(rows);
        QCOMPARE(poolArticles(), 4);
        const QString sql = QStringLiteral("SELECT %1, %2, %3 FROM %4 WHERE %5 IS NOT NULL ORDER BY %1")
                                .arg(quote("FileName"), quote("ChangedArticles"), quote("ErrorCount"),
                                     quote("ImportLogEntries"), quote("EndDateTime"));
        QSqlQuery q(db.connection.database());
        QVERIFY2(q.exec(sql), qPrintable(q.lastError().text()));
        QStringList stamped;
        while (q.next())
            stamped.append(QStringLiteral("%1|%2|%3").arg(q.value(0).toString()).arg(q.value(1).toInt()).arg(q.value(2).toInt()));
        QCOMPARE(stamped, (QStringList{QStringLiteral("a-artikel.xml|3|1"), QStringLiteral("b-falsch.xml|0|1"),
                                       QStringLiteral("c-anderer.xml|1|0")}));
        // Each file's whole row: its own id, the run's log, its profile
        // entry, its folder, found, started before it ended.
        const QString rowsSql =
            QStringLiteral("SELECT e.%1, r.%11, e.%3, e.%4, e.%5, e.%6, e.%7, e.%8 FROM %9 e, %10 r "
                           "WHERE e.%2 = r.%1 ORDER BY e.%5")
                .arg(quote("Id"), quote("ImportLogId"), quote("ProfileEntryId"), quote("ImportPath"),
                     quote("FileName"), quote("FileFound"), quote("StartDateTime"), quote("EndDateTime"),
                     quote("ImportLogEntries"), quote("ImportLog"), quote("ProfileId"));
        QCOMPARE(seeded.entries.size(), 1);
        QVERIFY2(q.exec(rowsSql), qPrintable(q.lastError().text()));
        // SQLite holds the ids as 16 bytes.
        const auto uuidOf = [](const QVariant &v) {
            return v.typeId() == QMetaType::QByteArray && v.toByteArray().size() == 16
                       ? QUuid::fromRfc4122(v.toByteArray())
                       : v.toUuid();
        };
        QSet<QString> ids;
        QStringList files;
        while (q.next()) {
            const QString name = q.value(4).toString();
            ids.insert(q.value(0).toString());
            files.append(name);
            QCOMPARE(uuidOf(q.value(1)), seeded.profileId);
            QCOMPARE(uuidOf(q.value(2)), seeded.entries.value(0));
            QCOMPARE(QDir(q.value(3).toString()), QDir(sourceDir()));
            QVERIFY2(q.value(5).toBool(), qPrintable(name));
            QVERIFY2(q.value(6).toDateTime().isValid(), qPrintable(name));
            QVERIFY2(q.value(6).toDateTime() <= q.value(7).toDateTime(), qPrintable(name));
        }
        QCOMPARE(files, (QStringList{QStringLiteral("a-artikel.xml"), QStringLiteral("b-falsch.xml"),
                                     QStringLiteral("c-anderer.xml")}));
        QCOMPARE(ids.size(), 3);
    }

    // The finish's keys give back each article's EAN, product number, outer
    // EAN and assortment as read: digits held as numbers keep their leading
    // zeros, longer or other texts stay as they were.
    void articleKeysReadBack_data()
    {
        QTest::addColumn<QString>("ean");
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("outer");
        QTest::newRow("digits") << QStringLiteral("4006381333931") << QStringLiteral("12345") << QString();
        QTest::newRow("leading zeros") << QStringLiteral("0000123") << QStringLiteral("007") << QStringLiteral("0");
        QTest::newRow("19 digits") << QStringLiteral("9999999999999999999") << QStringLiteral("1234567890123456789")
                                   << QStringLiteral("0000000000000000001");
        QTest::newRow("20 digits") << QStringLiteral("18446744073709551616") << QStringLiteral("99999999999999999999")
                                   << QStringLiteral("00000000000000000000");
        QTest::newRow("texts") << QStringLiteral("40-1") << QStringLiteral("HS-6") << QStringLiteral(" 4006381333931");
        QTest::newRow("other digits") << QStringLiteral("\u0661\u0662") << QStringLiteral("\uff11") << QStringLiteral("1 ");
    }

    void articleKeysReadBack()
    {
        QFETCH(QString, ean);
        QFETCH(QString, number);
        QFETCH(QString, outer);
        const QUuid first = QUuid::createUuid();
        const QUuid second = QUuid::createUuid();
        // A base article and its package, then an article of another
        // assortment whose texts come in another order.
        const auto article = [](const QString &e, const QString &n, const QString &o, const QUuid &assortment) {
            Orvelo_Artikel a;
            a.setEan(e);
            a.setValue(QStringLiteral("ARTIKELNUMMERHST"), n);
            a.setValue(QStringLiteral("UMVERPACKUNGEAN"), o);
            a.setAssortmentId(assortment);
            return a;
        };
        OV_PartnerKeys keys;
        keys.append(article(ean, number, QString(), first), 0, 0);
        keys.append(article(outer, number, ean, first), 0, 1);
        keys.append(article(number, outer, ean, second), 1, 0);
        QCOMPARE(keys.size(), 3);
        QCOMPARE(keys.ean(0), ean);
        QCOMPARE(keys.number(0), number);
        QCOMPARE(keys.outerEan(0), QString());
        QCOMPARE(keys.ean(1), outer);
        QCOMPARE(keys.number(1), number);
        QCOMPARE(keys.outerEan(1), ean);
        QCOMPARE(keys.ean(2), number);
        QCOMPARE(keys.number(2), outer);
        QCOMPARE(keys.outerEan(2), ean);
        QCOMPARE(keys.assortmentId(0), first);
        QCOMPARE(keys.assortmentId(1), first);
        QCOMPARE(keys.assortmentId(2), second);
        QCOMPARE(keys.at(1).position, 1);
        QCOMPARE(keys.at(2).document, 1);
    }

    // Keys beyond the first block wait in the keys' file and read back in
    // any order; a write the file system refuses (the file size limit,
    // from the first block or the second on) is reported once and its keys
    // and the later ones are held, still giving every key back.
    void articleKeysReadBackFromTheirFile_data()
    {
        QTest::addColumn<int>("limitBlocks");
        QTest::newRow("all written") << -1;
        QTest::newRow("first block refused") << 0;
        QTest::newRow("second block refused") << 1;
    }

    void articleKeysReadBackFromTheirFile()
    {
        QFETCH(int, limitBlocks);
        const qsizetype count = OV_PartnerKeys::blockKeys * 2 + 100;
        const QUuid first = QUuid::createUuid();
        const QUuid second = QUuid::createUuid();
        const auto eanOf = [](qsizetype i) { return QStringLiteral("%1").arg(4012340000000LL + i, 13, 10, QLatin1Char('0')); };
        const auto numberOf = [](qsizetype i) { return QStringLiteral("HS-%1").arg(i / 3); };
        OV_PartnerKeys keys;
        rlimit before {};
        QCOMPARE(getrlimit(RLIMIT_FSIZE, &before), 0);
        const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        if (limitBlocks >= 0) {
            rlimit limited = before;
            limited.rlim_cur = rlim_t(limitBlocks) * OV_PartnerKeys::blockKeys * sizeof(OV_PartnerArticleKey);
            QCOMPARE(setrlimit(RLIMIT_FSIZE, &limited), 0);
        }
        QList<qsizetype> refused;
        for (qsizetype i = 0; i < count; ++i) {
            Orvelo_Artikel a;
            a.setEan(eanOf(i));
            a.setValue(QStringLiteral("ARTIKELNUMMERHST"), numberOf(i));
            a.setValue(QStringLiteral("UMVERPACKUNGEAN"), i % 3 == 0 ? QString() : eanOf(i - i % 3));
            a.setAssortmentId(i % 2 == 0 ? first : second);
            if (!keys.append(a, int(i / 3), int(i % 3)))
                refused.append(i);
        }
        setrlimit(RLIMIT_FSIZE, &before);
        std::signal(SIGXFSZ, oldHandler);
        if (limitBlocks < 0) {
            QCOMPARE(refused, QList<qsizetype>());
            QCOMPARE(keys.writeError(), QString());
        } else {
            // The write of the refused block only, at its last key.
            QCOMPARE(refused, QList<qsizetype>{OV_PartnerKeys::blockKeys * (limitBlocks + 1) - 1});
            QVERIFY2(keys.writeError().contains(QStringLiteral("not written to the temporary file")),
                     qPrintable(keys.writeError()));
        }
        QCOMPARE(keys.size(), count);
        // Ascending, descending and jumping between the blocks.
        QList<qsizetype> order;
        for (qsizetype i = 0; i < count; ++i)
            order << i;
        for (qsizetype i = count - 1; i >= 0; --i)
            order << i;
        for (qsizetype i = 0; i < count / 2; i += 7)
            order << i << count - 1 - i << OV_PartnerKeys::blockKeys + i;
        QStringList wrong;
        for (qsizetype i : std::as_const(order)) {
            const OV_PartnerArticleKey key = keys.at(i);
            const QString expectedOuter = i % 3 == 0 ? QString() : eanOf(i - i % 3);
            if (key.document != int(i / 3) || key.position != int(i % 3) || keys.ean(i) != eanOf(i)
                || keys.number(i) != numberOf(i) || keys.outerEan(i) != expectedOuter
                || keys.assortmentId(i) != (i % 2 == 0 ? first : second))
                wrong << QStringLiteral("key %1: %2 %3 %4").arg(i).arg(keys.ean(i), keys.number(i), keys.outerEan(i));
        }
        QCOMPARE(keys.readError(), QString());
        QCOMPARE(wrong.mid(0, 5), QStringList());
    }

    // A write that fails in the finish leaves none of the run's articles
    // and counts as a run error.
    void failedFinishWritesNothing()
    {
        const QString trigger = db.fixture.dialect().kind() == OV_SqlDialect::Sqlite
                                    ? QStringLiteral("CREATE TRIGGER ptdoc_block BEFORE INSERT ON %1 "
                                                     "BEGIN SELECT RAISE(ABORT, 'blocked'); END")
                                    : QStringLiteral("CREATE TRIGGER ptdoc_block BEFORE INSERT ON %1 FOR EACH ROW "
                                                     "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'blocked'");
        QCOMPARE(db.exec(trigger.arg(quote("Dimensions"))), QString());
        const auto dropTrigger = qScopeGuard([this] { db.exec(QStringLiteral("DROP TRIGGER ptdoc_block")); });
        const QString path = write(QStringLiteral("artikel.xml"), partnerdoc::readData("article-packages.xml"));
        auto worker = runPartner({path});
        QCOMPARE(poolArticles(), 0);
        QCOMPARE(db.count(QStringLiteral("Dimensions")), 0);
        QStringList messages;
        for (const OV_ImportError &e : worker->runErrors())
            messages.append(e.message());
        QVERIFY2(messages.contains(QStringLiteral("Error while importing articles. Details in Logfile.")),
                 qPrintable(messages.join(QLatin1Char('\n'))));
    }

    // Leaders and followers of the run's documents (and the pool's stored
    // base articles) decide which article of an EAN is written.
    void leaderCases_data()
    {
        QTest::addColumn<QStringList>("stored");    // "EAN|number|L or F" written by a first run
        QTest::addColumn<QStringList>("documents"); // the same, of the run checked
        QTest::addColumn<QStringList>("pool");      // "EAN|number" of the pool afterwards
        const QString b = partnerdoc::kBaseEan;
        const QString o = partnerdoc::kOtherEan;
        QTest::newRow("leader and follower of one EAN: the follower is dropped")
            << QStringList() << QStringList{b + "|HS-1|L", b + "|HS-2|F"} << QStringList{b + "|HS-1"};
        QTest::newRow("the follower read first is dropped too")
            << QStringList() << QStringList{b + "|HS-2|F", b + "|HS-1|L"} << QStringList{b + "|HS-1"};
        QTest::newRow("followers only, new EAN: the lowest number leads")
            << QStringList() << QStringList{o + "|HS-9|L", b + "|HS-3|F", b + "|HS-2|F"}
            << QStringList{b + "|HS-2", o + "|HS-9"};
        QTest::newRow("one follower of a new EAN leads")
            << QStringList() << QStringList{o + "|HS-9|L", b + "|HS-3|F"} << QStringList{b + "|HS-3", o + "|HS-9"};
        QTest::newRow("stored base, two copies as leaders: the second is dropped")
            << QStringList{b + "|HS-1|L"} << QStringList{b + "|HS-1|L", b + "|HS-2|L"} << QStringList{b + "|HS-1"};
        QTest::newRow("stored base, two followers of other numbers: both dropped")
            << QStringList{b + "|HS-1|L"} << QStringList{o + "|HS-9|L", b + "|HS-2|F", b + "|HS-3|F"}
            << QStringList{b + "|HS-1", o + "|HS-9"};
    }

    void leaderCases()
    {
        QFETCH(QStringList, stored);
        QFETCH(QStringList, documents);
        QFETCH(QStringList, pool);
        const auto paths = [this](const QStringList &docs, const QString &prefix) {
            QStringList written;
            for (const QString &doc : docs) {
                const QStringList parts = doc.split(QLatin1Char('|'));
                QByteArray xml = partnerdoc::plainDocument(parts.at(0), parts.at(1));
                if (parts.at(2) == QLatin1String("F"))
                    xml = partnerdoc::withElements(
                        QStringLiteral("  <ItemsLeaderReference>%1</ItemsLeaderReference>\n").arg(partnerdoc::kPackEan),
                        xml);
                written.append(write(QStringLiteral("%1-%2.xml").arg(prefix).arg(written.size()), xml));
            }
            return written;
        };
        if (!stored.isEmpty()) {
            auto first = runPartner(paths(stored, QStringLiteral("stored")));
            QCOMPARE(poolArticles(), int(stored.size()));
        }
        auto worker = runPartner(paths(documents, QStringLiteral("doc")));
        QStringList found;
        const QMap<QString, QString> numbers = db.stored(poolId, QStringLiteral("ARTIKELNUMMERHST"));
        for (auto it = numbers.cbegin(); it != numbers.cend(); ++it)
            found.append(it.key() + QLatin1Char('|') + it.value());
        QCOMPARE(found, pool);
        QCOMPARE(poolArticles(), int(pool.size()));
    }

    // The pool's stored base articles against the run's leaders and
    // followers of their EAN: a leader of another number replaces the
    // stored article, a follower only when no follower of that EAN has
    // another number than the stored one; a dropped document's packages
    // are neither written nor mark stored packages undelivered; stored
    // outer packages take no part. ZOLLTARIFNUMMER names the document an
    // article came from.
    void storedPoolArticles_data()
    {
        QTest::addColumn<QStringList>("stored");    // "EAN|number|L or F[|package EAN]", a first run
        QTest::addColumn<bool>("emptyOuterText");   // the stored bases' UMVERPACKUNGEAN set to ''
        QTest::addColumn<QStringList>("documents"); // the same, of the run checked
        QTest::addColumn<QStringList>("pool");      // "EAN|number|document[|91E]" afterwards
        const QString b = partnerdoc::kBaseEan;
        const QString o = partnerdoc::kOtherEan;
        const QString p = partnerdoc::kPackEan;
        const QString c = partnerdoc::kCaseEan;
        QTest::newRow("leader of another number replaces the stored article")
            << QStringList{b + "|HS-1|L|" + p} << false << QStringList{b + "|HS-2|L|" + c}
            << QStringList{b + "|HS-2|D0", p + "|HS-1|S0|91E", c + "|HS-2|D0"};
        QTest::newRow("leader of the stored number, a follower dropped")
            << QStringList{b + "|HS-1|L"} << false << QStringList{b + "|HS-1|L", b + "|HS-3|F"}
            << QStringList{b + "|HS-1|D0"};
        QTest::newRow("leader of another number over a follower of the stored number")
            << QStringList{b + "|HS-1|L"} << false << QStringList{b + "|HS-2|L", b + "|HS-1|F"}
            << QStringList{b + "|HS-2|D0"};
        QTest::newRow("follower of the stored number is written")
            << QStringList{b + "|HS-1|L"} << false << QStringList{b + "|HS-1|F"} << QStringList{b + "|HS-1|D0"};
        QTest::newRow("follower of another number is dropped")
            << QStringList{b + "|HS-1|L"} << false << QStringList{b + "|HS-2|F"} << QStringList{b + "|HS-1|S0"};
        QTest::newRow("follower of another number is dropped with its packages")
            << QStringList{b + "|HS-1|L|" + p} << false << QStringList{b + "|HS-2|F|" + c}
            << QStringList{b + "|HS-1|S0", p + "|HS-1|S0"};
        QTest::newRow("follower of another number beside another EAN's leader is dropped")
            << QStringList{b + "|HS-1|L"} << false << QStringList{o + "|HS-9|L", b + "|HS-2|F"}
            << QStringList{b + "|HS-1|S0", o + "|HS-9|D0"};
        QTest::newRow("an empty outer package text is a stored base")
            << QStringList{b + "|HS-1|L"} << true << QStringList{b + "|HS-2|F"} << QStringList{b + "|HS-1|S0"};
        QTest::newRow("stored outer package of the EAN takes no part")
            << QStringList{o + "|HS-9|L|" + b} << false << QStringList{b + "|HS-2|F"}
            << QStringList{b + "|HS-2|D0", o + "|HS-9|S0"};
        QTest::newRow("EAN not stored, another stored: the follower leads")
            << QStringList{o + "|HS-9|L"} << false << QStringList{o + "|HS-9|L", b + "|HS-2|F"}
            << QStringList{b + "|HS-2|D1", o + "|HS-9|D0"};
    }

    void storedPoolArticles()
    {
        QFETCH(QStringList, stored);
        QFETCH(bool, emptyOuterText);
        QFETCH(QStringList, documents);
        QFETCH(QStringList, pool);
        const auto paths = [this](const QStringList &docs, const QString &prefix) {
            QStringList written;
            for (const QString &doc : docs) {
                const QStringList parts = doc.split(QLatin1Char('|'));
                QList<partnerdoc::Package> packages{{parts.at(0), QStringLiteral("EA"), QStringLiteral("12")}};
                if (parts.size() > 3)
                    packages.append({parts.at(3), QStringLiteral("PK"), QStringLiteral("12")});
                QString elements = QStringLiteral("  <ItemCommodityCode>%1%2</ItemCommodityCode>\n").arg(prefix).arg(written.size());
                if (parts.at(2) == QLatin1String("F"))
                    elements += QStringLiteral("  <ItemsLeaderReference>%1</ItemsLeaderReference>\n").arg(partnerdoc::kPackEan);
                const QByteArray xml = partnerdoc::withElements(elements, partnerdoc::document(parts.at(0), parts.at(1), packages));
                written.append(write(QStringLiteral("%1-%2.xml").arg(prefix).arg(written.size()), xml));
            }
            return written;
        };
        auto first = runPartner(paths(stored, QStringLiteral("S")));
        QVERIFY(poolArticles() >= int(stored.size()));
        if (emptyOuterText)
            QCOMPARE(db.exec(QStringLiteral("UPDATE %1 SET %2 = '' WHERE %2 IS NULL").arg(quote("Article"), quote("UMVERPACKUNGEAN"))),
                     QString());
        auto worker = runPartner(paths(documents, QStringLiteral("D")));
        const QMap<QString, QString> numbers = db.stored(poolId, QStringLiteral("ARTIKELNUMMERHST"));
        const QMap<QString, QString> origins = db.stored(poolId, QStringLiteral("ZOLLTARIFNUMMER"));
        const QMap<QString, QString> status = db.stored(poolId, QStringLiteral("STATUS"));
        QStringList found;
        for (auto it = numbers.cbegin(); it != numbers.cend(); ++it) {
            found.append(it.key() + QLatin1Char('|') + it.value() + QLatin1Char('|') + origins.value(it.key()));
            if (status.value(it.key()) == QLatin1String("91E"))
                found.last() += QStringLiteral("|91E");
        }
        QCOMPARE(found, pool);
        QCOMPARE(partnerdoc::errorsOf(worker->runErrors()), QStringList());
    }

    // A pool package that a new delivery of its base article no longer
    // lists gets the undelivered status; delivered ones keep theirs.
    void undeliveredPackageStatus()
    {
        const QString full = write(QStringLiteral("artikel.xml"), partnerdoc::readData("article-packages.xml"));
        runPartner({full});
        QCOMPARE(poolArticles(), 3);
        const QString reduced =
            write(QStringLiteral("neu.xml"),
                  partnerdoc::document(partnerdoc::kBaseEan, QStringLiteral("HS-4711"),
                                       {{partnerdoc::kBaseEan, QStringLiteral("EA"), QStringLiteral("12")},
                                        {partnerdoc::kPackEan, QStringLiteral("PK"), QStringLiteral("12")}}));
        auto worker = runPartner({reduced});
        const QMap<QString, QString> status = db.stored(poolId, QStringLiteral("STATUS"));
        QCOMPARE(status.value(partnerdoc::kCaseEan), QStringLiteral("91E"));
        QVERIFY2(status.value(partnerdoc::kPackEan) != QLatin1String("91E"), qPrintable(status.value(partnerdoc::kPackEan)));
        QVERIFY2(status.value(partnerdoc::kBaseEan) != QLatin1String("91E"), qPrintable(status.value(partnerdoc::kBaseEan)));
    }

    // A refused status write leaves nothing of the run's finish.
    void failedStatusWriteWritesNothing()
    {
        const QString full = write(QStringLiteral("artikel.xml"), partnerdoc::readData("article-packages.xml"));
        runPartner({full});
        QCOMPARE(poolArticles(), 3);
        const QString trigger =
            db.fixture.dialect().kind() == OV_SqlDialect::Sqlite
                ? QStringLiteral("CREATE TRIGGER ptdoc_status BEFORE UPDATE ON %1 WHEN NEW.%2 = '91E' "
                                 "BEGIN SELECT RAISE(ABORT, 'blocked'); END")
                : QStringLiteral("CREATE TRIGGER ptdoc_status BEFORE UPDATE ON %1 FOR EACH ROW "
                                 "IF NEW.%2 = '91E' THEN SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'blocked'; END IF");
        QCOMPARE(db.exec(trigger.arg(quote("Article"), quote("STATUS"))), QString());
        const auto dropTrigger = qScopeGuard([this] { db.exec(QStringLiteral("DROP TRIGGER ptdoc_status")); });
        const int history = db.count(QStringLiteral("Articlehistory"));
        const QMap<QString, QString> numbers = db.stored(poolId, QStringLiteral("ARTIKELNUMMERHST"));
        const QString reduced =
            write(QStringLiteral("neu.xml"),
                  partnerdoc::document(partnerdoc::kBaseEan, QStringLiteral("HS-4712"),
                                       {{partnerdoc::kBaseEan, QStringLiteral("EA"), QStringLiteral("12")},
                                        {partnerdoc::kPackEan, QStringLiteral("PK"), QStringLiteral("12")}}));
        auto worker = runPartner({reduced});
        QStringList messages;
        for (const OV_ImportError &e : worker->runErrors())
            messages.append(e.message());
        QVERIFY2(std::any_of(messages.cbegin(), messages.cend(),
                             [](const QString &m) { return m.startsWith(QLatin1String("Error while updating Packages STATUS : ")); }),
                 qPrintable(messages.join(QLatin1Char('\n'))));
        QCOMPARE(db.count(QStringLiteral("Articlehistory")), history);
        QCOMPARE(db.stored(poolId, QStringLiteral("ARTIKELNUMMERHST")), numbers);
        QVERIFY(!db.stored(poolId, QStringLiteral("STATUS")).values().contains(QStringLiteral("91E")));
    }

    // The resources of a document become media of the base article with
    // one main image per group; missing or hostile names are reported and
    // skipped.
    void resourcesToMedia_data()
    {
        using partnerdoc::Resource;
        using partnerdoc::withResources;
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QStringList>("media");
        QTest::addColumn<QStringList>("errors");
        const QString urlA = partnerdoc::kUrlA;
        const QString urlB = partnerdoc::kUrlB;
        Resource main{1105, urlA, QStringLiteral("a.jpg"), QStringLiteral("h1"), true, QStringLiteral("A")};
        QTest::newRow("one main image with GS1 name")
            << withResources({{main}})
            << QStringList{QStringLiteral("KMZ|1|1|a.jpg|04012345000016_A121_s01.jpg|0|3")} << QStringList();
        Resource lowResolution = main;
        lowResolution.resolution = QStringLiteral("B");
        QTest::newRow("resolution B named Z")
            << withResources({{lowResolution}})
            << QStringList{QStringLiteral("KMZ|1|1|a.jpg|04012345000016_Z121_s01.jpg|0|3")} << QStringList();
        QTest::newRow("1105 over 1201")
            << withResources({{Resource{1201, urlB, QStringLiteral("b.jpg"), QStringLiteral("h2"), true, {}},
                               Resource{1105, urlA, QStringLiteral("a.jpg"), QStringLiteral("h1"), true, {}}}})
            << QStringList{QStringLiteral("KMZ|1|1|a.jpg||0|3"), QStringLiteral("KMZ|3|0|b.jpg||0|3")}
            << QStringList{QStringLiteral("0|Has more than one KMZ as main image \"%1\". Will use the KMZ image \"%1\"").arg(urlA),
                           QStringLiteral("0|Has more than one KMZ as main image \"%1\". Will use the KMZ image \"%2\"").arg(urlB, urlA)};
        QTest::newRow("nothing marked: first of the lowest type, the others kept")
            << withResources({{Resource{1201, urlB, QStringLiteral("b.jpg")}, Resource{1105, urlA, QStringLiteral("a.jpg")},
                               Resource{1105, urlA, QStringLiteral("c.jpg")}}})
            << QStringList{QStringLiteral("KMZ|1|1|a.jpg||0|3"), QStringLiteral("KMZ|2|0|b.jpg||0|3"),
                           QStringLiteral("KMZ|6|0|c.jpg||0|3")}
            << QStringList{QStringLiteral("0|No main KMZ-image found. Took the SAB with the lowst number wich was \"1105\".")};
        QTest::newRow("marked KMZ and marked SAB: both added")
            << withResources({{Resource{1310, urlB, QStringLiteral("s.jpg"), QStringLiteral("h2"), true, {}}, main}})
            << QStringList{QStringLiteral("KMZ|1|1|a.jpg|04012345000016_A121_s01.jpg|0|3"), QStringLiteral("SAB||0|s.jpg||0|3")}
            << QStringList();
        QTest::newRow("one main image per group")
            << withResources({{Resource{1105, urlA, QStringLiteral("a.jpg"), QStringLiteral("h1"), true, {}}},
                              {Resource{1201, urlB, QStringLiteral("b.jpg")}}})
            << QStringList{QStringLiteral("KMZ|1|1|a.jpg||0|3"), QStringLiteral("KMZ|1|1|b.jpg||0|3")}
            << QStringList{QStringLiteral("0|No main KMZ-image found. Took the SAB with the lowst number wich was \"1201\".")};
        QTest::newRow("hostile sources and names")
            << withResources({{Resource{1105, QStringLiteral("../../etc/passwd"), QStringLiteral("a.jpg")},
                               Resource{1105, QStringLiteral("file:///etc/passwd"), QStringLiteral("a.jpg")},
                               Resource{1105, urlA, QStringLiteral("../x.jpg")},
                               Resource{1105, urlA, QStringLiteral("x.jpg"), QStringLiteral("../../h")},
                               Resource{1105, urlA, QStringLiteral("ok.jpg")}}})
            << QStringList{QStringLiteral("KMZ|1|1|ok.jpg||0|3")}
            << QStringList{QStringLiteral("14|ResourceUrl \"../../etc/passwd\" is neither a web address nor a plain relative name"),
                           QStringLiteral("14|ResourceUrl \"file:///etc/passwd\" is neither a web address nor a plain relative name"),
                           QStringLiteral("14|Filename \"../x.jpg\" is not a plain file name. URL: %1").arg(urlA),
                           QStringLiteral("14|Checksum \"../../h\" for file x.jpg is not a plain name"),
                           QStringLiteral("0|No main KMZ-image found. Took the SAB with the lowst number wich was \"1105\".")};
        Resource longExtension = main;
        longExtension.file = QStringLiteral("a.jpegxl");
        QTest::newRow("GS1 name needs a plain extension")
            << withResources({{longExtension}}) << QStringList{QStringLiteral("KMZ|1|1|a.jpegxl||0|3")}
            << QStringList{QStringLiteral("14|File a.jpegxl has no plain extension; it gets no GS1 file name")};
        QTest::newRow("missing data and skipped kinds")
            << withResources({{Resource{1105, QString(), QStringLiteral("a.jpg")}, Resource{1105, urlA, QString()},
                               Resource{1105, urlA, QStringLiteral("e.jpg"), QString()},
                               Resource{2000, urlA, QStringLiteral("u.jpg")}, Resource{1650, urlA, QStringLiteral("n.jpg")},
                               Resource{1450, urlA, QStringLiteral("g.jpg")},
                               Resource{1550, QStringLiteral("dokumente/d.pdf"), QStringLiteral("d.pdf")}}})
            << QStringList{QStringLiteral("DOK|4|0|d.pdf||0|3"), QStringLiteral("KMZ|1|1|e.jpg||0|3")}
            << QStringList{QStringLiteral("14|ResourceUrl is empty"),
                           QStringLiteral("14|Filename is empty. URL: %1").arg(urlA),
                           QStringLiteral("14|Checksum for file e.jpg is empty"),
                           QStringLiteral("0|No main KMZ-image found. Took the SAB with the lowst number wich was \"1105\".")};
    }

    void resourcesToMedia()
    {
        QFETCH(QByteArray, content);
        QFETCH(QStringList, media);
        QFETCH(QStringList, errors);
        CorvanaXMLImport importer;
        const partnerdoc::FileResult result = partnerdoc::importPath(importer, write(QStringLiteral("m.xml"), content));
        QVERIFY2(result.imported, qPrintable(partnerdoc::errorsOf(result.errors).join(QLatin1Char('\n'))));
        QCOMPARE(partnerdoc::mediaOf(result.articles.first()), media);
        QCOMPARE(partnerdoc::errorsOf(result.errors), errors);
        for (qsizetype i = 1; i < result.articles.size(); ++i)
            QVERIFY(result.articles.at(i).list(QStringLiteral("Medien")).isEmpty());
    }

    // Assortment levels and videos continue the numbering of the item's
    // resources; hostile names are reported and skipped in each reader.
    void assortmentsAndVideos_data()
    {
        using partnerdoc::Level;
        using partnerdoc::Resource;
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QStringList>("media");
        QTest::addColumn<QStringList>("errors");
        const QString urlA = partnerdoc::kUrlA;
        const QString urlB = partnerdoc::kUrlB;
        const Resource main{1105, urlA, QStringLiteral("a.jpg"), QStringLiteral("h1"), true, {}};
        const Resource hlo{1105, urlB, QStringLiteral("h.jpg"), QStringLiteral("h2")};
        const Resource mlo{1201, urlB, QStringLiteral("m.pdf"), QStringLiteral("h3")};
        const QString watch = QStringLiteral("https://www.youtube.com/watch?v=");
        QTest::newRow("four readers share the counter")
            << partnerdoc::withElements(partnerdoc::assortmentsXml({{Level{QStringLiteral("A"), {hlo}},
                                                                     Level{QStringLiteral("ABCD"), {mlo}}}})
                                            + partnerdoc::videosXml({{QStringLiteral("v1_x-Y"), QStringLiteral("vh")}}),
                                        partnerdoc::withResources({{main, Resource{1201, urlB, QStringLiteral("b.jpg")}}}))
            << QStringList{QStringLiteral("KMZ|JPG|1|a.jpg|%1|0||h1|3").arg(urlA),
                           QStringLiteral("KMZ|JPG|3|b.jpg|%1|0||h1|3").arg(urlB),
                           QStringLiteral("HLO|JPG|5|h.jpg|%1|0||h2|3").arg(urlB),
                           QStringLiteral("MLO|JPG|6|m.pdf|%1|0||h3|3").arg(urlB),
                           QStringLiteral("MOV|STR|8|v1_x-Y|%1v1_x-Y|1|vh|vh|0").arg(watch)}
            << QStringList();
        QTest::newRow("without item resources the counter starts at 2")
            << partnerdoc::withElements(partnerdoc::assortmentsXml({{Level{QStringLiteral("Z"), {hlo, hlo}}}})
                                            + partnerdoc::videosXml({{QString(), QStringLiteral("vh")},
                                                                     {QStringLiteral("v2"), QString()}}),
                                        partnerdoc::plainDocument())
            << QStringList{QStringLiteral("HLO|JPG|2|h.jpg|%1|0||h2|3").arg(urlB),
                           QStringLiteral("HLO|JPG|3|h.jpg|%1|0||h2|3").arg(urlB),
                           QStringLiteral("MOV|STR|6|v2|%1v2|1|||0").arg(watch)}
            << QStringList{QStringLiteral("14|Video ID is empty"), QStringLiteral("14|Checksum for file v2 is empty")};
        QTest::newRow("video id with query characters stays one value")
            << partnerdoc::withElements(partnerdoc::videosXml({{QStringLiteral("a&v=b#c"), QStringLiteral("vh")}}),
                                        partnerdoc::plainDocument())
            << QStringList{QStringLiteral("MOV|STR|3|a&v=b#c|%1a%26v%3Db%23c|1|vh|vh|0").arg(watch)} << QStringList();
        QTest::newRow("levels found through first children, every assortment")
            << partnerdoc::withElements(
                   partnerdoc::assortmentsXml({{Level{QStringLiteral("AB"), {hlo}}, Level{QStringLiteral("C"), {mlo}},
                                                Level{QStringLiteral("WXYZ"), {hlo}}},
                                               {Level{QStringLiteral("LONGER"), {}}},
                                               {Level{QStringLiteral("D"), {mlo}}}}),
                   partnerdoc::plainDocument())
            << QStringList{QStringLiteral("HLO|JPG|2|m.pdf|%1|0||h3|3").arg(urlB),
                           QStringLiteral("HLO|JPG|3|m.pdf|%1|0||h3|3").arg(urlB),
                           QStringLiteral("MLO|JPG|4|h.jpg|%1|0||h2|3").arg(urlB)}
            << QStringList();
        QTest::newRow("hostile names in each reader")
            << partnerdoc::withElements(
                   partnerdoc::assortmentsXml({{Level{QStringLiteral("A"),
                                                      {Resource{1105, QStringLiteral("file:///etc/passwd"), QStringLiteral("x.jpg")},
                                                       Resource{1105, urlB, QStringLiteral("../x.jpg")}}},
                                                Level{QStringLiteral("ABCD"),
                                                      {Resource{1105, QStringLiteral("/etc/passwd"), QStringLiteral("y.jpg")},
                                                       Resource{1105, urlB, QStringLiteral("y.jpg"), QStringLiteral("../h")}}}}})
                       + partnerdoc::videosXml({{QStringLiteral("../../etc/passwd"), QStringLiteral("vh")},
                                                {QStringLiteral("v3"), QStringLiteral("../../h")},
                                                {QStringLiteral("v4"), QStringLiteral("vh")}}),
                   partnerdoc::plainDocument())
            << QStringList{QStringLiteral("MOV|STR|5|v4|%1v4|1|vh|vh|0").arg(watch)}
            << QStringList{QStringLiteral("14|ResourceUrl \"file:///etc/passwd\" is neither a web address nor a plain relative name"),
                           QStringLiteral("14|Filename \"../x.jpg\" is not a plain file name. URL: %1").arg(urlB),
                           QStringLiteral("14|ResourceUrl \"/etc/passwd\" is neither a web address nor a plain relative name"),
                           QStringLiteral("14|Checksum \"../h\" for file y.jpg is not a plain name"),
                           QStringLiteral("14|Video ID \"../../etc/passwd\" is not a plain file name"),
                           QStringLiteral("14|Checksum \"../../h\" for file v3 is not a plain name")};
    }

    void assortmentsAndVideos()
    {
        QFETCH(QByteArray, content);
        QFETCH(QStringList, media);
        QFETCH(QStringList, errors);
        CorvanaXMLImport importer;
        const partnerdoc::FileResult result = partnerdoc::importPath(importer, write(QStringLiteral("av.xml"), content));
        QVERIFY2(result.imported, qPrintable(partnerdoc::errorsOf(result.errors).join(QLatin1Char('\n'))));
        QCOMPARE(partnerdoc::mediaInOrder(result.articles.first()), media);
        QCOMPARE(partnerdoc::errorsOf(result.errors), errors);
    }

    // An assortment resource takes the downloaded state of a stored media
    // of its file; a changed file queues no GS1 deletion there.
    void assortmentStoredMedia_data()
    {
        QTest::addColumn<QString>("hash");
        QTest::addColumn<QString>("downloaded");
        QTest::newRow("same checksum") << QStringLiteral("h1") << QStringLiteral("1");
        QTest::newRow("changed checksum") << QStringLiteral("h9") << QStringLiteral("0");
    }

    void assortmentStoredMedia()
    {
        QFETCH(QString, hash);
        QFETCH(QString, downloaded);
        using partnerdoc::Level;
        using partnerdoc::Resource;
        const QUuid stored = QUuid::createUuid();
        CorvanaXMLImport::StoredMediaIndex index;
        index.insert(partnerdoc::kBaseEan,
                     {stored,
                      {partnerdoc::storedMedia(stored, 1, QStringLiteral("HLO"), partnerdoc::kUrlA, partnerdoc::kGs1Name, 3),
                       partnerdoc::storedMedia(stored, 2, QStringLiteral("GS1"), partnerdoc::kGs1Name)}});
        CorvanaXMLImport importer;
        importer.setStoredMediaIndex(index);
        const QByteArray content = partnerdoc::withElements(
            partnerdoc::assortmentsXml({{Level{QStringLiteral("A"), {Resource{1105, partnerdoc::kUrlA, QStringLiteral("a.jpg"), hash}}}}}),
            partnerdoc::plainDocument());
        const partnerdoc::FileResult result = partnerdoc::importPath(importer, write(QStringLiteral("s.xml"), content));
        QVERIFY(result.imported);
        const QList<OrveloItem> media = result.articles.first().list(QStringLiteral("Medien"));
        QCOMPARE(media.size(), 1);
        QCOMPARE(QString::number(int(media.first().value(QStringLiteral("Downloaded")).toBool())), downloaded);
        QCOMPARE(partnerdoc::queued(importer.gs1MediaDeletions()), QStringList());
        QCOMPARE(partnerdoc::queued(importer.gs1MediaUpdates()), QStringList());
    }

    // Against the stored media of the pool article: the downloaded state
    // passed on for an unchanged file, GS1 rows of a changed or renamed
    // picture queued for deletion, a GS1 name cleared when the GS1 data
    // went; nothing queued for a document refused after its resources.
    void storedMediaQueues_data()
    {
        using partnerdoc::Resource;
        using partnerdoc::withResources;
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<bool>("imported");
        QTest::addColumn<QString>("downloaded");
        QTest::addColumn<QStringList>("updates");
        QTest::addColumn<QStringList>("deletions");
        const Resource same{1105, partnerdoc::kUrlA, QStringLiteral("a.jpg"), QStringLiteral("h1"), true, QStringLiteral("A")};
        QTest::newRow("unchanged") << withResources({{same}}) << true << "1" << QStringList() << QStringList();
        Resource changed = same;
        changed.hash = QStringLiteral("h2");
        QTest::newRow("file changed") << withResources({{changed}}) << true << "0" << QStringList() << QStringList{"2||0"};
        Resource renamed = same;
        renamed.resolution = QStringLiteral("c");
        QTest::newRow("GS1 name changed")
            << withResources({{renamed}}) << true << "1" << QStringList{"1|04012345000016_c121_s03.jpg|3"}
            << QStringList{"2||0"};
        Resource plain = same;
        plain.resolution.clear();
        QTest::newRow("GS1 data gone") << withResources({{plain}}) << true << "1" << QStringList{"1||0"}
                                       << QStringList{"2||0"};
        QTest::newRow("document refused after its resources")
            << withResources({{plain}}, partnerdoc::document(partnerdoc::kBaseEan, QStringLiteral("HS-1"),
                                                             {{partnerdoc::kBaseEan, QStringLiteral("XX"), QStringLiteral("1")}}))
            << false << QString() << QStringList() << QStringList();
    }

    void storedMediaQueues()
    {
        QFETCH(QByteArray, content);
        QFETCH(bool, imported);
        QFETCH(QString, downloaded);
        QFETCH(QStringList, updates);
        QFETCH(QStringList, deletions);
        const QUuid stored = QUuid::createUuid();
        CorvanaXMLImport::StoredMediaIndex index;
        index.insert(partnerdoc::kBaseEan,
                     {stored,
                      {partnerdoc::storedMedia(stored, 1, QStringLiteral("KMZ"), partnerdoc::kUrlA, partnerdoc::kGs1Name, 3),
                       partnerdoc::storedMedia(stored, 2, QStringLiteral("GS1"), partnerdoc::kGs1Name),
                       partnerdoc::storedMedia(stored, 3, QStringLiteral("GS1"), QStringLiteral("04012345000016_A121_s02.jpg"))}});
        CorvanaXMLImport importer;
        importer.setStoredMediaIndex(index);
        QCOMPARE(importer.storedArticleId(partnerdoc::kBaseEan), stored);
        const partnerdoc::FileResult result = partnerdoc::importPath(importer, write(QStringLiteral("s.xml"), content));
        QCOMPARE(result.imported, imported);
        if (imported) {
            const QList<OrveloItem> media = result.articles.first().list(QStringLiteral("Medien"));
            QCOMPARE(media.size(), 1);
            QCOMPARE(QString::number(int(media.first().value(QStringLiteral("Downloaded")).toBool())), downloaded);
        }
        QCOMPARE(partnerdoc::queued(importer.gs1MediaUpdates()), updates);
        QCOMPARE(partnerdoc::queued(importer.gs1MediaDeletions()), deletions);
        for (const CorvanaXMLImport::MediaQueue *queue : {&importer.gs1MediaUpdates(), &importer.gs1MediaDeletions()})
            for (auto it = queue->cbegin(); it != queue->cend(); ++it)
                QCOMPARE(it.key(), stored);
    }

    // A stored GS1 row of the pool article of the EAN in the pool.
    QString addGs1Row(const QUuid &pool, int sequence, const QString &name)
    {
        const QString id = QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ? AND %4 = ?")
                               .arg(quote("Id"), quote("Article"), quote("EAN"), quote("AssortmentId"));
        const QVariant article = db.scalar(id, {partnerdoc::kBaseEan, db.uuid(pool)});
        if (!article.isValid())
            return QStringLiteral("no article in the pool");
        return db.exec(QStringLiteral("INSERT INTO %1 (%2, %3, %4, %5) VALUES (?, ?, ?, ?)")
                           .arg(quote("Medien"), quote("ArticleId"), quote("Sequence"), quote("DOKUMENTART"), quote("QUELLE")),
                       {article, sequence, QStringLiteral("GS1"), name});
    }

    // The columns (by default "Sequence|DOKUMENTART|QUELLE|GS1FileName")
    // of the media of the pool's article of the EAN, by sequence.
    QStringList mediaRows(const QUuid &pool,
                          const QStringList &columns = {QStringLiteral("Sequence"), QStringLiteral("DOKUMENTART"),
                                                        QStringLiteral("QUELLE"), QStringLiteral("GS1FileName")})
    {
        QStringList selected;
        for (const QString &column : columns)
            selected.append(QStringLiteral("m.") + db.fixture.dialect().quote(column));
        QSqlQuery query(db.connection.database());
        query.prepare(QStringLiteral("SELECT %1 FROM %2 m JOIN %3 a ON m.%4 = a.%5 "
                                     "WHERE a.%6 = ? AND a.%7 = ? ORDER BY m.%8")
                          .arg(selected.join(QStringLiteral(", ")), quote("Medien"), quote("Article"), quote("ArticleId"),
                               quote("Id"), quote("EAN"), quote("AssortmentId"), quote("Sequence")));
        const QSqlDatabase database = db.connection.database();
        const OV_SqlDriver driver(database.driverName());
        const OV_SqlDialect::Kind server = OV_SqlDialect::chooseKind(database.driverName(), QString(),
                                                                     OV_SqlDialect::reportedServer(database));
        query.addBindValue(driver.bindValue(partnerdoc::kBaseEan, server));
        query.addBindValue(driver.bindValue(db.uuid(pool), server));
        QStringList rows;
        if (!query.exec())
            return {query.lastError().text()};
        while (query.next()) {
            QStringList cells;
            for (int i = 0; i < columns.size(); ++i)
                cells.append(query.value(i).toString());
            rows.append(cells.join(QLatin1Char('|')));
        }
        return rows;
    }

    // Through the worker: the media of a document in the pool with their
    // GS1 name; a later document without GS1 data clears the name and
    // deletes the GS1 rows of the client's pool article only (another
    // client's article of the same EAN keeps its rows); a re-run writes
    // nothing new.
    void workerWritesMedia()
    {
        using partnerdoc::Resource;
        const Resource gs1{1105, partnerdoc::kUrlA, QStringLiteral("a.jpg"), QStringLiteral("h1"), true, QStringLiteral("A")};
        const QString withGs1 = write(QStringLiteral("gs1.xml"), partnerdoc::withResources({{gs1}}));
        const QUuid ownClient = clientId;
        const QUuid ownPool = poolId;
        const QUuid otherClient = QUuid::createUuid();
        const QUuid otherPool = QUuid::createUuid();
        QCOMPARE(db.addClient(otherClient), QString());
        clientId = otherClient;
        QCOMPARE(addAssortment(otherPool, QStringLiteral("POOL")), QString());
        poolId = otherPool;
        auto other = runPartner({withGs1});
        clientId = ownClient;
        poolId = ownPool;
        auto own = runPartner({withGs1});
        const QString gs1Name = QStringLiteral("04012345000016_A121_s01.jpg");
        const QString mainRow = QStringLiteral("1|KMZ|%1|").arg(partnerdoc::kUrlA);
        QCOMPARE(mediaRows(ownPool), QStringList{mainRow + gs1Name});
        QCOMPARE(mediaRows(otherPool), QStringList{mainRow + gs1Name});
        QCOMPARE(addGs1Row(ownPool, 2, gs1Name), QString());
        QCOMPARE(addGs1Row(otherPool, 2, gs1Name), QString());
        const QStringList otherRows = mediaRows(otherPool);

        Resource plain = gs1;
        plain.resolution.clear();
        plain.hash = QStringLiteral("h2");
        const QString withoutGs1 = write(QStringLiteral("plain.xml"), partnerdoc::withResources({{plain}}));
        auto cleared = runPartner({withoutGs1});
        QCOMPARE(mediaRows(ownPool), QStringList{mainRow});
        QCOMPARE(mediaRows(otherPool), otherRows);
        // The cleared GS1 name leaves the media's new values as written.
        const QString checksum = QStringLiteral("SELECT m.%1 FROM %2 m JOIN %3 a ON m.%4 = a.%5 WHERE a.%6 = ? AND m.%7 = 1")
                                     .arg(quote("CHECKSUM_API"), quote("Medien"), quote("Article"), quote("ArticleId"),
                                          quote("Id"), quote("AssortmentId"), quote("Sequence"));
        QCOMPARE(db.scalar(checksum, {db.uuid(ownPool)}).toString(), QStringLiteral("h2"));

        const int media = db.count(QStringLiteral("Medien"));
        const int usages = db.count(QStringLiteral("MedienVerwendung"));
        const int history = db.count(QStringLiteral("Articlehistory"));
        auto again = runPartner({withoutGs1});
        QCOMPARE(db.count(QStringLiteral("Medien")), media);
        QCOMPARE(db.count(QStringLiteral("MedienVerwendung")), usages);
        QCOMPARE(db.count(QStringLiteral("Articlehistory")), history);
        QCOMPARE(mediaRows(ownPool), QStringList{mainRow});
    }

    // Through the worker: the media of the item's resources, its assortment
    // levels and its video in the pool in the order read, with their
    // numbers, kinds and the video's watch address.
    void workerWritesAssortmentMedia()
    {
        using partnerdoc::Level;
        using partnerdoc::Resource;
        const Resource main{1105, partnerdoc::kUrlA, QStringLiteral("a.jpg"), QStringLiteral("h1"), true, {}};
        const Resource hlo{1105, partnerdoc::kUrlB, QStringLiteral("h.jpg"), QStringLiteral("h2"), false, {}};
        const Resource mlo{1201, QStringLiteral("medien/m.pdf"), QStringLiteral("m.pdf"), QStringLiteral("h3"), false, {}};
        const QByteArray content = partnerdoc::withElements(
            partnerdoc::assortmentsXml({{Level{QStringLiteral("A"), {hlo}}, Level{QStringLiteral("ABCD"), {mlo}}}})
                + partnerdoc::videosXml({{QStringLiteral("vid42"), QStringLiteral("vh")}}),
            partnerdoc::withResources({{main}}));
        auto worker = runPartner({write(QStringLiteral("medien.xml"), content)});
        QCOMPARE(poolArticles(), 1);
        const QStringList columns{QStringLiteral("Sequence"), QStringLiteral("REIHENFOLGE"), QStringLiteral("DOKUMENTART"),
                                  QStringLiteral("DOKUMENTTYP"), QStringLiteral("QUELLE"), QStringLiteral("Filename"),
                                  QStringLiteral("DownloadedFileName")};
        QCOMPARE(mediaRows(poolId, columns),
                 (QStringList{QStringLiteral("1|1|KMZ|JPG|%1|a.jpg|").arg(partnerdoc::kUrlA),
                              QStringLiteral("2|3|HLO|JPG|%1|h.jpg|").arg(partnerdoc::kUrlB),
                              QStringLiteral("3|4|MLO|JPG|medien/m.pdf|m.pdf|"),
                              QStringLiteral("4|6|MOV|STR|https://www.youtube.com/watch?v=vid42|vid42|vh")}));
        const QString downloaded = QStringLiteral("SELECT m.%1 FROM %2 m JOIN %3 a ON m.%4 = a.%5 WHERE a.%6 = ? AND m.%7 = 4")
                                       .arg(quote("Downloaded"), quote("Medien"), quote("Article"), quote("ArticleId"),
                                            quote("Id"), quote("AssortmentId"), quote("Sequence"));
        QCOMPARE(db.scalar(downloaded, {db.uuid(poolId)}).toInt(), 1);
        // One usage row per title of each media with titles.
        QCOMPARE(db.count(QStringLiteral("MedienVerwendung")), 9);
    }

    // A media write refused in the finish leaves the database as it was
    // and names the step.
    void failedMediaWriteWritesNothing()
    {
        using partnerdoc::Resource;
        const Resource gs1{1105, partnerdoc::kUrlA, QStringLiteral("a.jpg"), QStringLiteral("h1"), true, QStringLiteral("A")};
        auto first = runPartner({write(QStringLiteral("gs1.xml"), partnerdoc::withResources({{gs1}}))});
        const QString gs1Name = QStringLiteral("04012345000016_A121_s01.jpg");
        QCOMPARE(addGs1Row(poolId, 2, gs1Name), QString());
        const QStringList before = mediaRows(poolId);
        const int history = db.count(QStringLiteral("Articlehistory"));
        QCOMPARE(BackendFixture::refuseWrites(db.connection.database(), QStringLiteral("Medien"), QStringLiteral("DELETE"), true),
                 QString());
        const auto allow = qScopeGuard([this] {
            BackendFixture::refuseWrites(db.connection.database(), QStringLiteral("Medien"), QStringLiteral("DELETE"), false);
        });
        Resource plain = gs1;
        plain.resolution.clear();
        plain.hash = QStringLiteral("h2");
        auto worker = runPartner({write(QStringLiteral("plain.xml"), partnerdoc::withResources({{plain}}))});
        QCOMPARE(mediaRows(poolId), before);
        QCOMPARE(db.count(QStringLiteral("Articlehistory")), history);
        QStringList messages;
        for (const OV_ImportError &e : worker->runErrors())
            messages.append(e.message());
        const QString step = QStringLiteral("Error while writing the media of the partner files (GS1 media deletion: ");
        QVERIFY2(std::any_of(messages.cbegin(), messages.cend(), [&step](const QString &m) { return m.startsWith(step); }),
                 qPrintable(messages.join(QLatin1Char('\n'))));
    }

    // The store gives back every article of a document as it was read:
    // values with their types, states, details and groups; records stay
    // apart, read in any order.
    void storeReadsArticlesBack_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::newRow("packages and measures") << partnerdoc::readData("article-packages.xml");
        partnerdoc::Resource gs1;
        gs1.resolution = QStringLiteral("300");
        partnerdoc::Resource other{1301, partnerdoc::kUrlB, QStringLiteral("b.jpg"), QStringLiteral("h2"), true, QString()};
        QTest::newRow("media with usages and GS1 data") << partnerdoc::withResources({{gs1, other}});
        QTest::newRow("assortment media and videos")
            << partnerdoc::withElements(partnerdoc::assortmentsXml({{{QStringLiteral("Garten"), {other}}}})
                                            + partnerdoc::videosXml({{QStringLiteral("v1"), QStringLiteral("h9")}}),
                                        partnerdoc::plainDocument());
    }

    void storeReadsArticlesBack()
    {
        QFETCH(QByteArray, content);
        CorvanaXMLImport importer;
        const partnerdoc::FileResult read = partnerdoc::importPath(importer, write(QStringLiteral("s.xml"), content));
        QVERIFY2(read.imported, qPrintable(partnerdoc::errorsOf(read.errors).join(QLatin1Char('\n'))));
        const partnerdoc::FileResult other =
            partnerdoc::importPath(importer, write(QStringLiteral("o.xml"), partnerdoc::plainDocument(partnerdoc::kOtherEan)));
        QVERIFY(other.imported);
        CorvanaArticleStore store;
        const qint64 first = store.append(read.articles);
        const qint64 second = store.append(other.articles);
        QVERIFY2(first >= 0 && second > first, qPrintable(store.error()));
        for (const auto &[position, expected] : {std::pair{second, other.articles}, std::pair{first, read.articles}}) {
            QList<Orvelo_Artikel> back;
            QVERIFY2(store.read(position, &back), qPrintable(store.error()));
            QCOMPARE(back.size(), expected.size());
            QStringList differences;
            for (qsizetype i = 0; i < back.size(); ++i)
                partnerdoc::itemDifferences(expected.at(i), back.at(i), QStringLiteral("article %1").arg(i), differences);
            QCOMPARE(differences, QStringList());
        }
    }

    // A write the file system refuses (here: the process's file size
    // limit) fails the append with the reason, and the store stays usable.
    void storeReportsARefusedWrite()
    {
        Orvelo_Artikel plain;
        plain.setEan(partnerdoc::kOtherEan);
        CorvanaArticleStore store;
        rlimit before {};
        QCOMPARE(getrlimit(RLIMIT_FSIZE, &before), 0);
        const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit tiny = before;
        tiny.rlim_cur = 16;
        QCOMPARE(setrlimit(RLIMIT_FSIZE, &tiny), 0);
        const qint64 refused = store.append({plain});
        setrlimit(RLIMIT_FSIZE, &before);
        std::signal(SIGXFSZ, oldHandler);
        QCOMPARE(refused, qint64(-1));
        QVERIFY2(store.error().contains(QStringLiteral("not written to the temporary file")), qPrintable(store.error()));
        const qint64 stored = store.append({plain});
        QVERIFY2(stored >= 0, qPrintable(store.error()));
        QList<Orvelo_Artikel> back;
        QVERIFY2(store.read(stored, &back), qPrintable(store.error()));
        QCOMPARE(back.size(), 1);
        QCOMPARE(back.first().ean(), plain.ean());
    }

    // What would not read back exactly is refused, and the caller holds
    // it: values kept from before a change, a value the stream cannot
    // write, anywhere in the article.
    void storeRefusesInexactItems_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("inDetail");
        for (bool inDetail : {false, true}) {
            const char *where = inDetail ? " in a detail" : "";
            QTest::addRow("changed value%s", where) << QStringLiteral("changed") << inDetail;
            QTest::addRow("value without stream form%s", where) << QStringLiteral("unstreamable") << inDetail;
        }
    }

    void storeRefusesInexactItems()
    {
        QFETCH(QString, kind);
        QFETCH(bool, inDetail);
        Orvelo_Artikel article;
        article.setEan(partnerdoc::kBaseEan);
        OrveloItem detail(QStringLiteral("KeyValues"));
        OrveloItem &target = inDetail ? detail : article;
        const QString field = inDetail ? QStringLiteral("Key") : QStringLiteral("TEXT1");
        if (kind == QLatin1String("changed")) {
            QVERIFY(target.changeValue(field, QStringLiteral("neu")));
            QVERIFY(!target.originalValues().isEmpty());
        } else {
            target.setValue(field, QVariant::fromValue(QModelIndex()));
            QCOMPARE(target.value(field).metaType(), QMetaType::fromType<QModelIndex>());
        }
        if (inDetail)
            article.appendList(detail.dataDefNo(), {detail});
        CorvanaArticleStore store;
        QVERIFY(!CorvanaArticleStore::storable(article));
        QCOMPARE(store.append({article}), qint64(-1));
        QCOMPARE(store.error(), QString());
        Orvelo_Artikel plain;
        plain.setEan(partnerdoc::kOtherEan);
        QVERIFY2(store.append({plain}) >= 0, qPrintable(store.error()));
    }

    // Written slice by slice the run leaves the same pool, links, history,
    // protocol and errors as in one piece: documents with packages, a
    // follower the leader rules drop, a refused document, and rows read
    // into an assortment of their own.
    void slicedFinishSameResult()
    {
        const QUuid target = QUuid::createUuid();
        const QString e1 = QStringLiteral("4012345000078");
        const QString e2 = QStringLiteral("4012345000085");
        const QString e3 = QStringLiteral("4012345000092");
        const QByteArray twoPackages =
            partnerdoc::document(e3, QStringLiteral("HS-7"),
                                 {{e3, QStringLiteral("EA"), QStringLiteral("12")},
                                  {QStringLiteral("4012345000108"), QStringLiteral("PK"), QStringLiteral("20")}});
        const QStringList paths{
            write(QStringLiteral("a.xml"), partnerdoc::readData("article-packages.xml")),
            write(QStringLiteral("b.xml"), partnerdoc::plainDocument(partnerdoc::kOtherEan, QStringLiteral("HS-9"))),
            write(QStringLiteral("c.xml"), PartnerDocTest::smallDocument(partnerdoc::kOtherEan, QStringLiteral("HS-8"),
                                                                         partnerdoc::kPackEan)),
            write(QStringLiteral("d.xml"), partnerdoc::document(e1, QStringLiteral("HS-5"),
                                                                {{e1, QStringLiteral("EA"), QStringLiteral("12")},
                                                                 {e2, QStringLiteral("PK"), QStringLiteral("24")}})),
            write(QStringLiteral("e.xml"), twoPackages),
            write(QStringLiteral("f.xml"), partnerdoc::plainDocument(QStringLiteral("4012345000017")))};
        const QHash<QString, QUuid> linked{{paths.at(0), target}, {paths.at(3), target}};
        const QStringList eans{partnerdoc::kBaseEan, partnerdoc::kPackEan, partnerdoc::kCaseEan, partnerdoc::kOtherEan,
                               e1, e2, e3, QStringLiteral("4012345000108")};
        const auto outcome = [&](int sliceSize) {
            resetTables();
            const QString added = addAssortment(target, QStringLiteral("PARTNER"));
            auto worker = runPartner(paths, sliceSize, linked);
            QStringList rows{QStringLiteral("articles %1 %2").arg(poolArticles()).arg(added)};
            for (const QString &ean : eans)
                rows += articleRows(ean);
            rows += protocolLines(*worker);
            rows += partnerdoc::errorsOf(worker->runErrors());
            return rows;
        };
        const QStringList whole = outcome(0);
        // Eight pool articles, each linked into the assortment (the rows
        // after the first read with it too).
        QCOMPARE(whole.first(), QStringLiteral("articles 16 "));
        QVERIFY(!articleRows(e1).isEmpty());
        for (int sliceSize : {1, 2})
            QCOMPARE(outcome(sliceSize), whole);
    }

    // Without the seven required mapping tables every partner row is
    // refused naming the first empty one.
    void requiredMappingTables()
    {
        QTemporaryDir mappingDir;
        const QString mapping = mappingDir.filePath(QStringLiteral("iv.json"));
        QVERIFY(partnerdoc::writeFile(mapping, R"({"PackagesHierarchieMapping":{"PackagesTypes":[{"Key":"EA","Rank":1}]}})"));
        CorvanaXMLImport::setMappingFilePath(mapping);
        CorvanaXMLImport::loadMapping();
        const auto restore = qScopeGuard([] {
            CorvanaXMLImport::setMappingFilePath(partnerdoc::dataFile("iv.json"));
            CorvanaXMLImport::loadMapping();
        });
        auto worker = runPartner({write(QStringLiteral("a.xml"), partnerdoc::plainDocument())});
        QCOMPARE(poolArticles(), 0);
        QCOMPARE(worker->runErrors().first().message(),
                 QStringLiteral("Error while reading salesDataIds from settings file %1").arg(mapping));
        QCOMPARE(worker->runErrors().first().errorType(), 17);
    }
};

IV_TEST_CLASS(TestPartnerDocument)
#include "tst_partner_document.moc"
