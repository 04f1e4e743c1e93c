// libFuzzer target: feeds arbitrary bytes to the exchange XML reader.

#include "xml/XmlInit.h"
#include "core/datadef/OV_DataObjectManager.h"
#include "core/items/KQ_LaguageListModel.h"
#include "xml/Orveloxml_StreamReader.h"
#include "xml/Xsd_Info.h"

#include <QBuffer>
#include <QByteArray>
#include <QCoreApplication>
#include <QStandardPaths>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

// The exchange reader gets each input twice: as a byte array, with read and readArticles on one
// reader, and as a QBuffer with a fresh reader. Results are ignored, so only a crash, a hang or a
// sanitizer report counts. The set-up must come first and aborts without definitions or schema, as
// each input would then run against missing data.
extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    // Comes before anything asks for a standard path, so the run uses Qt's test folders instead of
    // the user's.
    QStandardPaths::setTestModeEnabled(true);
    // Lives for the whole run; libFuzzer never returns to destroy it.
    static QCoreApplication *app = new QCoreApplication(*argc, *argv);
    Q_UNUSED(app);
    Itemvault::initializeXml();
    if (!OV_DataObjectManager::instance()->load()) {
        std::fprintf(stderr, "fuzz_reader: the data definitions did not load: %s\n",
                     qPrintable(OV_DataObjectManager::instance()->lastError()));
        std::abort();
    }
    KQ_LaguageListModel::instance()->setLanguages(KQ_LaguageListModel::loadLanguages());
    if (!Xsd_Info::current().schema() || !Xsd_Info::current().errorText().isEmpty()) {
        std::fprintf(stderr, "fuzz_reader: the schema did not load: %s\n",
                     qPrintable(Xsd_Info::current().errorText()));
        std::abort();
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    {
        Orveloxml_StreamReader reader;
        reader.read(bytes);
        // The same reader on purpose: state left by read is exercised too.
        reader.readArticles(bytes);
    }
    {
        // QBuffer needs a pointer to a non-const array.
        QByteArray copy = bytes;
        QBuffer buffer(&copy);
        buffer.open(QIODevice::ReadOnly);
        Orveloxml_StreamReader reader;
        reader.read(&buffer);
    }
    return 0;
}
