// libFuzzer target: feeds arbitrary bytes as one partner document through
// the importer (size and depth check, DOM, identification, resources,
// packages) with a
// fixed mapping, and checks what an imported or refused file promises the
// worker.

#include "FuzzCheck.h"

#include "core/OV_PathHelper.h"
#include "core/datadef/OV_DataObjectManager.h"
#include "core/items/Orvelo_Medien.h"
#include "core/items/Orvelo_Artikel.h"
#include "import/partner/CorvanaXMLImport.h"
#include "xml/XmlInit.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

// Every input runs against this one mapping, so its sections must stay consistent with each other.
// ItemStatus "20", for example, is listed among the validation values and is also the condition on
// the CT unit; dropping it from the first list would change which inputs can meet that condition.
// STA has a rank but no entry in the type translation.
const char mappingJson[] = R"({
  "PackagesHierarchieMapping": {"PackagesTypes": [{"Key": "EA", "Rank": 1}, {"Key": "PK", "Rank": 2},
    {"Key": "CT", "Rank": 3}, {"Key": "PL", "Rank": 4}, {"Key": "STA", "Rank": 5}]},
  "PackagesTypesMapping": {"PackagesTypes": [{"Source": "EA", "Destination": "NE"}, {"Source": "PK", "Destination": "PK"},
    {"Source": "CT", "Destination": "CT"}, {"Source": "PL", "Destination": "PF"}]},
  "ValidationMapping": {"validationFields": [{"Field": "ItemStatus", "values": ["", "10", "20"]}]},
  "HerstellerILNMapping": {"keyValues": [{"key": "P1", "value": "4000001000005"}]},
  "ProductUnitMapping": {"ProductUnits": [{"PackageType": "EA", "ProductUnit": "PCE"},
    {"PackageType": "CT", "ProductUnit": "KAR", "Default": "KRT", "Conditions": [{"Field": "ItemStatus", "Values": ["20"]}]}]},
  "DocArtsMapping": {"DocArts": [{"From": 1100, "To": 1299, "DocArt": "KMZ"}, {"From": 1300, "To": 1399, "DocArt": "SAB"},
    {"From": 1400, "To": 1499, "DocArt": "GS1"}]},
  "DocTypesMapping": {"DocTypes": [{"Source": "image/jpeg", "Destination": "jpg"}]},
  "PalletMarkMapping": {"DestinationField": "PALETTENKZ", "DefaultValue": "P0", "PackageType": "PK",
    "Values": [{"Value": "p1", "Conditions": [{"Field": "PackageHeight", "Values": ["33"]}]}]}
})";

// State kept across inputs, so that the mapping is parsed and the importer built only once per
// process.
struct Run
{
    // path points into this directory, so the directory has to exist as long as inputs are
    // written.
    QTemporaryDir dir;
    QString path;
    std::unique_ptr<CorvanaXMLImport> importer;
};

// Null until LLVMFuzzerInitialize has run, which libFuzzer calls before the first input; it is not
// deleted afterwards.
Run *run = nullptr;

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    // Comes first so that standard paths looked up later resolve to Qt's test locations and not to
    // the user's own folders.
    QStandardPaths::setTestModeEnabled(true);
    fuzzStartApplication(argc, argv);
    Itemvault::initializeXml();
    Orvelo_Artikel::registerArticleFields();
    if (!OV_DataObjectManager::instance()->load()) {
        std::fprintf(stderr, "fuzz_partnerdoc: the data definitions did not load: %s\n",
                     qPrintable(OV_DataObjectManager::instance()->lastError()));
        std::abort();
    }
    const CorvanaMappingRead read = CorvanaXMLImport::parseMappingFile(QStringLiteral("iv.json"), mappingJson);
    run = new Run;
    run->path = run->dir.filePath(QStringLiteral("artikel.xml"));
    // The importer shares ownership of a copy of the mapping, so the local read may go out of
    // scope when this function returns.
    run->importer = std::make_unique<CorvanaXMLImport>(std::make_shared<const CorvanaMapping>(read.mapping));
    // Stored media of the corpus's EAN: a picture with a GS1 name and its GS1 row.
    const QUuid stored = QUuid::createUuid();
    Orvelo_Medien picture;
    picture.setValue(QStringLiteral("ArticleId"), stored);
    picture.setValue(QStringLiteral("Sequence"), 1);
    picture.setValue(QStringLiteral("DOKUMENTART"), QStringLiteral("KMZ"));
    picture.setValue(QStringLiteral("QUELLE"), QStringLiteral("https://cdn.example.org/p/a.jpg"));
    picture.setValue(QStringLiteral("Filename"), QStringLiteral("a.jpg"));
    picture.setValue(QStringLiteral("DOKUMENTTYP"), QStringLiteral("JPG"));
    picture.setValue(QStringLiteral("GS1FileName"), QStringLiteral("04012345000016_A121_s01.jpg"));
    // Copied only after the picture is complete: the row keeps its ArticleId, Filename and
    // GS1FileName, and the three calls below replace the rest. Its QUELLE repeats the picture's
    // GS1FileName.
    Orvelo_Medien gs1Row = picture;
    gs1Row.setValue(QStringLiteral("Sequence"), 2);
    gs1Row.setValue(QStringLiteral("DOKUMENTART"), QStringLiteral("GS1"));
    gs1Row.setValue(QStringLiteral("QUELLE"), QStringLiteral("04012345000016_A121_s01.jpg"));
    // The key is the 13-digit EAN, while the GS1 name carries it with a leading zero, as
    // 04012345000016.
    run->importer->setStoredMediaIndex({{QStringLiteral("4012345000016"), {stored, {picture, gs1Row}}}});
    // Small documents keep the runs fast; the limit itself is what is checked.
    run->importer->setMaxDocumentBytes(64 * 1024);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    {
        // The inner block closes the file before importFile opens it by path; otherwise buffered
        // bytes could be missing. Truncating matters too: a 300-byte input after a 500-byte one
        // would keep 200 old bytes.
        QFile file(run->path);
        require(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        require(file.write(reinterpret_cast<const char *>(data), qint64(size)) == qint64(size));
    }
    CorvanaXMLImport &importer = *run->importer;
    // The importer outlives each input, and the checks below expect exactly one key after an
    // import and none after a refusal, so keys of the previous input must go first.
    importer.clearImportedKeys();
    importer.setFileName(QStringLiteral("artikel.xml"));
    QList<OV_ImportError> errors;
    QList<OV_ImportProtocol> protocol;
    // Starts with one empty article: index 0 is the base article, and packages are expected from
    // index 1.
    QList<Orvelo_Artikel> articles{Orvelo_Artikel()};
    const bool imported = importer.importFile(run->path, errors, protocol, articles);
    // At most one protocol row per file; an imported file ends with "Yes".
    require(protocol.size() <= 1);
    if (imported) {
        require(protocol.size() == 1 && protocol.first().imported() == QLatin1String("Yes") && protocol.first().status() == 0);
        const QString base = articles.first().ean();
        require(!base.isEmpty());
        // One key per file, however many packages came with it.
        require(importer.importedKeys().size() == 1);
        // A package needs an EAN of its own and names the base article's in UMVERPACKUNGEAN. With
        // base 4012345000016, a package carrying that same EAN stops the run; without packages the
        // loop does nothing.
        for (qsizetype i = 1; i < articles.size(); ++i) {
            require(articles.at(i).ean() != base);
            require(articles.at(i).value(QStringLiteral("UMVERPACKUNGEAN")).toString() == base);
        }
        // Media names from the document stay plain.
        for (const OrveloItem &media : articles.first().list(QStringLiteral("Medien"))) {
            // Only the base article's media are checked here, not those of packages.
            require(OV_PathHelper::isSafeMediaSource(media.value(QStringLiteral("QUELLE")).toString()));
            require(OV_PathHelper::isPlainFileName(media.value(QStringLiteral("Filename")).toString()));
        }
    } else {
        // A refusal may go without a protocol row, but a row that exists must say "No".
        require(protocol.isEmpty() || protocol.first().imported() == QLatin1String("No"));
        require(importer.importedKeys().isEmpty());
    }
    // Reached only when all checks held, since require aborts on the first that fails.
    return 0;
}
