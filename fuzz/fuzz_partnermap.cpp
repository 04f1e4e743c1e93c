// libFuzzer target: feeds arbitrary bytes as the partner mapping file
// "iv.json" through the parser and the twenty section loaders, and checks
// what every loaded table promises its readers.

#include "FuzzCheck.h"

#include "import/partner/CorvanaXMLImport.h"

#include <QByteArray>
#include <QCoreApplication>

#include <cstdint>
#include <cstdlib>

// Each input goes through CorvanaXMLImport::parseMappingFile, and checkTables then walks the
// mapping it returns. Conditions are stated with require, so input that loads into a table its
// readers could not use shows up as a failed run. libFuzzer calls LLVMFuzzerInitialize once before
// the first input. No state is kept here between inputs.
extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    fuzzStartApplication(argc, argv);
    return 0;
}

namespace {

// A mapping with empty tables passes, as the loops then have nothing to check; the caller's test
// of the reported problems covers a rejected file.
void checkTables(const CorvanaMapping &m)
{
    // With stored numbers above 0, a reader can tell a missing key, for which value() gives 0,
    // from a listed one.
    for (auto it = m.packagesHierarchieMapping.cbegin(); it != m.packagesHierarchieMapping.cend(); ++it)
        require(!it.key().isEmpty() && it.value() > 0);
    for (auto it = m.sdPriorityList.cbegin(); it != m.sdPriorityList.cend(); ++it)
        require(!it.key().isEmpty() && it.value() > 0);
    for (auto it = m.text1LanguagesPriorityMapping.cbegin(); it != m.text1LanguagesPriorityMapping.cend(); ++it)
        require(it.key() > 0 && !it.value().isEmpty());
    // Ascending, one range per lower end, no absent bound, a kind each.
    for (qsizetype i = 0; i < m.docArtsMapping.size(); ++i) {
        const CorvanaDocArtRange &range = m.docArtsMapping.at(i);
        require(range.from >= 0 && range.to >= 0 && !range.docArt.isEmpty());
        // The test for i == 0 keeps at(i - 1) inside the list. Lower ends 100, 200 pass; 100, 100
        // fail.
        require(i == 0 || m.docArtsMapping.at(i - 1).from < range.from);
        QString docArt;
        // A miss is accepted, since nothing above demands that to reaches from.
        if (CorvanaMapping::lookupDocArt(m.docArtsMapping, range.from, docArt))
            require(!docArt.isEmpty());
    }
    for (auto it = m.gdsnMapping.cbegin(); it != m.gdsnMapping.cend(); ++it) {
        require(!it.value().isEmpty());
        for (const CorvanaGdsnEntry &entry : it.value()) {
            // Unequal flags mean exactly one kind: an entry that is both or neither fails.
            require(entry.isSourceDest() != entry.isBool());
            // Read for both kinds of entry, so conditions must be complete on either.
            for (const FieldCondition &condition : entry.boolEntry().conditions)
                require(!condition.field.isEmpty() && !condition.values.isEmpty());
        }
    }
    for (const KeyValueRule &rule : m.defaultValues.keyValues)
        require(rule.level == LevelAll || rule.level == LevelBase || rule.level == LevelPack);
    for (auto it = m.eClassesMapping.cbegin(); it != m.eClassesMapping.cend(); ++it) {
        require(!it.key().isEmpty() && !it.value().isEmpty());
        for (const QList<CorvanaEClassMapEntry> &entries : it.value()) {
            // Readers may take the first entry unasked.
            require(!entries.isEmpty());
            for (const CorvanaEClassMapEntry &entry : entries)
                require(entry.fieldNames.size() == 1 && entry.fieldType >= 0 && entry.fieldType <= 6);
        }
    }
    for (const QStringList &languages : m.gs1DefaultData)
        require(!languages.isEmpty());
    // Either no entry or the single key "isLeader"; a second key fails as well.
    require(m.leaderMapping.isEmpty() || m.leaderMapping.keys() == QStringList{QStringLiteral("isLeader")});
    for (const PalletMarkRule &rule : m.palletMarkMapping) {
        require(!rule.packageType.isEmpty());
        for (const PalletMarkValue &mark : rule.values)
            require(!mark.value.isEmpty());
    }
    require(m.palletMarkMapping.size() <= 1);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const CorvanaMappingRead read = CorvanaXMLImport::parseMappingFile(QStringLiteral("iv.json"), bytes);
    checkTables(read.mapping);
    // An incomplete file is always reported.
    require(read.mapping.emptyRequiredSections().isEmpty() || !read.problems.isEmpty());
    return 0;
}
