// libFuzzer target: feeds arbitrary bytes as a mapping's stored document to
// OV_MappingDefinition::setJsonDocument, which reads by rapidjson where the
// text reads as Qt's parser would, and checks it against Qt's parse.

#include "FuzzCheck.h"

#include "profiles/OV_MappingDefinition.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QJsonDocument>
#include <QJsonParseError>

#include <cstdint>

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    fuzzStartApplication(argc, argv);
    return 0;
}

namespace {

void requireSameEntries(const QList<ORVMapEntry> &read, const QList<ORVMapEntry> &expected)
{
    require(read.size() == expected.size());
    for (qsizetype i = 0; i < read.size(); ++i) {
        const QVariant a = read.at(i).constraintContent();
        const QVariant b = expected.at(i).constraintContent();
        require(a.metaType() == b.metaType() && a == b);
        requireSameEntries(read.at(i).childList(), expected.at(i).childList());
    }
}

// A column read without id gets a fresh time-based one: those are taken
// over from expected; true when one was.
bool takeFreshIds(QList<OV_ImportColumnDef> &read, const QList<OV_ImportColumnDef> &expected)
{
    require(read.size() == expected.size());
    bool taken = false;
    for (qsizetype i = 0; i < read.size(); ++i) {
        if (read.at(i).id() == expected.at(i).id())
            continue;
        require(read.at(i).id().version() == QUuid::Time && expected.at(i).id().version() == QUuid::Time);
        read[i].setId(expected.at(i).id());
        taken = true;
    }
    return taken;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    OV_MappingDefinition read;
    require(read.setJsonDocument(bytes) == (error.error == QJsonParseError::NoError));
    if (error.error != QJsonParseError::NoError)
        return 0;
    OV_MappingDefinition expected;
    expected.readJson(document.object());
    QList<OV_ImportColumnDef> columns = read.importColumns();
    if (takeFreshIds(columns, expected.importColumns()))
        read.setImportColumns(columns);
    QList<OV_ImportColumnDef> constants = read.constValues();
    if (takeFreshIds(constants, expected.constValues()))
        read.setConstValues(constants);
    require(read.jsonDocument() == expected.jsonDocument());
    requireSameEntries(read.mappingEntries(), expected.mappingEntries());
    const QList<OV_ImportColumnDef> expectedColumns = expected.importColumns();
    for (qsizetype i = 0; i < columns.size(); ++i)
        require(columns.at(i).targetField().isNull() == expectedColumns.at(i).targetField().isNull());
    return 0;
}
