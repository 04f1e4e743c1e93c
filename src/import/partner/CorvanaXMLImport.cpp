/*
 * Locates the mapping file, parses it into tables and publishes them for the whole process.
 * Start-up goes through discoverMapping, which finds the file, stores its path and calls
 * loadMapping; that reads and parses the stored path and swaps in the result. The path and the
 * current tables share one mutex, held only to copy or replace them, not during file access.
 * Published tables are const and shared by pointer, so a caller of mapping() keeps its set when a
 * later load replaces it.
 */
#include "import/partner/CorvanaXMLImport.h"

#include "import/OV_ImportWorker.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QMutex>
#include <QMutexLocker>
#include <QStandardPaths>

namespace {
namespace corvanaimport {

const QString mappingFileName = QStringLiteral("iv.json");

struct State
{
    QMutex mutex;
    QString path;
    // Starts as empty tables rather than null, and loadMapping stores a new object too, so the
    // result of mapping() can be dereferenced before any load.
    std::shared_ptr<const CorvanaMapping> mapping = std::make_shared<const CorvanaMapping>();
};

State &state()
{
    // Built on the first call, which C++ makes thread-safe, so the state does not depend on the
    // initialization order of other statics.
    static State s;
    return s;
}

QString tr(const char *text)
{
    return QCoreApplication::translate("CorvanaXMLImport", text);
}

// The folder's file named "iv.json": the exact name, else the first in
// name order that differs only in case.
QString mappingFileIn(const QString &folder)
{
    // An empty path would make QDir search the current working directory.
    if (folder.isEmpty())
        return QString();
    const QDir dir(folder);
    const QFileInfoList entries = dir.entryInfoList(QDir::Files | QDir::Hidden, QDir::Name);
    QString caseVariant;
    for (const QFileInfo &entry : entries) {
        if (entry.fileName() == mappingFileName)
            return entry.absoluteFilePath();
        // The loop goes on after a case variant because the exact name may still follow: with
        // "IV.json" and "iv.json", the capitals sort first but the second is returned.
        if (caseVariant.isEmpty() && entry.fileName().compare(mappingFileName, Qt::CaseInsensitive) == 0)
            caseVariant = entry.absoluteFilePath();
    }
    return caseVariant;
}

// Sections present with another JSON type than theirs.
QStringList wrongTypeSections(const QString &path, const QJsonObject &root)
{
    QStringList problems;
    for (const CorvanaMapping::Section &section : CorvanaMapping::sections()) {
        const QJsonValue value = root.value(QLatin1String(section.name));
        // A missing section is no type problem, but an explicit JSON null is one, since it is
        // neither undefined nor an array or object.
        if (value.isUndefined() || (section.isArray ? value.isArray() : value.isObject()))
            continue;
        problems.append((section.isArray ? tr("Section \"%1\" of the partner import mapping file %2 is not a JSON array")
                                         : tr("Section \"%1\" of the partner import mapping file %2 is not a JSON object"))
                            .arg(QLatin1String(section.name), path));
    }
    return problems;
}

} // namespace corvanaimport
} // namespace


QString CorvanaXMLImport::findMappingFile(const QString &programFolder, const QString &configFolder)
{
    const QString beside = corvanaimport::mappingFileIn(programFolder);
    // The program folder wins even when it holds only a case variant and the config folder has the
    // exact name.
    return beside.isEmpty() ? corvanaimport::mappingFileIn(configFolder) : beside;
}

QString CorvanaXMLImport::programFolder()
{
    return QCoreApplication::applicationDirPath();
}

QString CorvanaXMLImport::configFolder()
{
    // The result depends on the application and organization names, so these must be set before
    // the call. The folder need not exist; the search then finds nothing.
    return QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation);
}

CorvanaMappingRead CorvanaXMLImport::readMappingFile(const QString &path)
{
    QFile file(path);
    QByteArray bytes;
    // At most one byte more than the limit is read.
    if (file.open(QIODevice::ReadOnly))
        bytes = file.read(defaultMaxDocumentBytes + 1);
    // Covers both a failed open and a read that broke off midway, so partial content is not
    // parsed.
    if (!file.isOpen() || file.error() != QFileDevice::NoError) {
        CorvanaMappingRead read;
        read.problems.append(corvanaimport::tr("The partner import mapping file %1 could not be read: %2")
                                 .arg(path, file.errorString()));
        return read;
    }
    file.close();
    return parseMappingFile(path, bytes);
}

CorvanaMappingRead CorvanaXMLImport::parseMappingFile(const QString &path, const QByteArray &bytes)
{
    CorvanaMappingRead read;
    // Exactly 8388608 bytes still pass; readMappingFile delivers at most 8388609, enough to
    // trigger this refusal.
    if (bytes.size() > defaultMaxDocumentBytes) {
        read.problems.append(corvanaimport::tr("The partner import mapping file %1 is larger than %2 bytes and was not read")
                                 .arg(path)
                                 .arg(defaultMaxDocumentBytes));
        return read;
    }
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError) {
        read.problems.append(corvanaimport::tr("The partner import mapping file %1 is not valid JSON: %2 at offset %3")
                                 .arg(path, error.errorString())
                                 .arg(error.offset));
        return read;
    }
    // Valid JSON such as [1] gets this far without a parse error but has no sections.
    if (!document.isObject()) {
        read.problems.append(corvanaimport::tr("The partner import mapping file %1 does not hold a JSON object").arg(path));
        return read;
    }
    const QJsonObject root = document.object();
    read.mapping = CorvanaMapping::fromDocument(root);
    // From here on, problems do not discard the tables: whatever was loaded is returned along with
    // the messages.
    read.problems = corvanaimport::wrongTypeSections(path, root);
    for (const QString &section : read.mapping.emptyRequiredSections())
        read.problems.append(
            corvanaimport::tr("The partner import mapping file %1 gives no entries for \"%2\"").arg(path, section));
    return read;
}

CorvanaMappingStart CorvanaXMLImport::discoverMapping()
{
    return discoverMapping(programFolder(), configFolder());
}

CorvanaMappingStart CorvanaXMLImport::discoverMapping(const QString &programFolder, const QString &configFolder)
{
    CorvanaMappingStart start;
    start.path = findMappingFile(programFolder, configFolder);
    if (!start.found())
        return start;
    // Depends only on the file being found; problems from the load below do not switch it off
    // again.
    OV_ImportWorker::setPartnerImportEnabled(true);
    // Must precede loadMapping, which takes its path from the shared state.
    setMappingFilePath(start.path);
    qInfo().noquote() << corvanaimport::tr("Partner import mapping file: %1").arg(start.path);
    start.problems = loadMapping();
    for (const QString &problem : start.problems)
        qWarning().noquote() << problem;
    return start;
}

void CorvanaXMLImport::setMappingFilePath(const QString &path)
{
    QMutexLocker lock(&corvanaimport::state().mutex);
    corvanaimport::state().path = path;
}

QString CorvanaXMLImport::mappingFilePath()
{
    QMutexLocker lock(&corvanaimport::state().mutex);
    return corvanaimport::state().path;
}

QStringList CorvanaXMLImport::loadMapping()
{
    const QString path = mappingFilePath();
    CorvanaMappingRead read;
    // Without a path the default result stands: empty tables and no problems. A failed read also
    // yields empty tables, which replace those loaded earlier.
    if (!path.isEmpty())
        read = readMappingFile(path);
    // Built before locking, so mapping() waits only for the pointer swap. Only the tables are
    // moved out; read.problems stays valid for the return.
    auto loaded = std::make_shared<const CorvanaMapping>(std::move(read.mapping));
    QMutexLocker lock(&corvanaimport::state().mutex);
    corvanaimport::state().mapping = std::move(loaded);
    return read.problems;
}

std::shared_ptr<const CorvanaMapping> CorvanaXMLImport::mapping()
{
    QMutexLocker lock(&corvanaimport::state().mutex);
    return corvanaimport::state().mapping;
}
