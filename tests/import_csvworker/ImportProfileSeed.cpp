/*
 * Fills a database with an import profile described by a JSON fixture, so that an import can be
 * run from it. Replace lists go in first, then mappings, the profile and finally its entries,
 * because an entry stores the ids created for its mapping and its profile. Options passed by the
 * caller replace or filter fixture values on the way. The created ids are handed back to the
 * caller, and the first failure stops the run with a message, without taking back what was already
 * written.
 */
#include "ImportProfileSeed.h"

#include "core/items/OV_ImportProfile.h"
#include "core/items/OV_ImportProfileEntry.h"
#include "db/tables/OV_ImportProfileEntry_DB_Object.h"
#include "db/tables/OV_ImportProfile_DB_Object.h"
#include "db/tables/OV_Mapping_Db_Object.h"
#include "import/OV_ImportMappingController.h"
#include "import/OV_ImportReplaceList.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>

#ifndef IV_IMPORT_FIXTURE
#define IV_IMPORT_FIXTURE ""
#endif

namespace ImportProfileSeed {

QString fixturePath()
{
    // QStringLiteral accepts nothing but a string literal, so a build that defines the macro must
    // include the quotes in its value.
    return QStringLiteral(IV_IMPORT_FIXTURE);
}

// Returns an empty string on success and an error text otherwise. "seeded" must not be null. It is
// added to, not cleared, and is filled step by step, so after a failure it can hold part of the
// ids.
QString seed(Orvelo_DB_Connection &connection, const Options &options, Seeded *seeded, const QString &fixture)
{
    QFile file(fixture);
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("fixture not readable: ") + fixture;
    const QJsonObject root = QJsonDocument::fromJson(file.readAll()).object();
    // Text that does not parse, a JSON array and an empty object all give an empty root here and
    // share this message.
    if (root.isEmpty())
        return QStringLiteral("fixture is no JSON object: ") + fixture;

    // Replace lists and calculations the mapping's columns name.
    const QJsonArray lists = root.value(QStringLiteral("replaceLists")).toArray();
    // The connection must be set before the first addReplaceList() call. A fixture without lists
    // leaves the controller untouched.
    if (!lists.isEmpty())
        OV_ImportMappingController::instance()->setDbConnection(connection);
    for (const QJsonValue &value : lists) {
        const QJsonObject l = value.toObject();
        OV_ImportReplaceList list;
        // Lists keep the id from the fixture, while mappings, profile and entries get new ones.
        // Seeding the same database twice therefore presents the same list ids again.
        list.setId(QUuid::fromString(l.value(QStringLiteral("id")).toString()));
        list.setName(l.value(QStringLiteral("name")).toString());
        // The presence of the key decides, not its value: an operator of 0 still makes a
        // calculation. Without the key the list is a table of text replacements.
        if (l.contains(QStringLiteral("calcOperator"))) {
            list.setMapAction(1);
            list.setCalcOperator(l.value(QStringLiteral("calcOperator")).toInt());
            list.setSecondOperandKind(0);
            list.setConstantValue(l.value(QStringLiteral("constant")).toDouble());
        } else {
            QHash<QString, QString> strings;
            const QJsonObject s = l.value(QStringLiteral("strings")).toObject();
            // Values that are not JSON strings become empty: {"A":"B","n":5} maps A to B and n to
            // an empty string.
            for (auto it = s.begin(); it != s.end(); ++it)
                strings.insert(it.key(), it.value().toString());
            list.setMapAction(0);
            list.setReplaceStrings(strings);
        }
        if (!OV_ImportMappingController::instance()->addReplaceList(list))
            return QStringLiteral("replace list ") + list.name() + QStringLiteral(" not written");
    }

    OV_Mapping_Db_Object mappings;
    mappings.setConnection(connection);
    const QJsonObject mappingObjects = root.value(QStringLiteral("mappings")).toObject();
    for (auto it = mappingObjects.begin(); it != mappingObjects.end(); ++it) {
        QJsonObject json = it.value().toObject();
        const QUuid id = QUuid::createUuid();
        // The id goes into the JSON as well as into the row's id field, so the two agree. It must
        // be inserted before the object is serialised below.
        json.insert(QStringLiteral("id"), id.toString());
        OrveloItem row;
        row.setValue(int(OV_Mapping_Db_Object::FieldId), id);
        row.setValue(int(OV_Mapping_Db_Object::FieldName), json.value(QStringLiteral("name")).toString());
        row.setValue(int(OV_Mapping_Db_Object::FieldEncoding), json.value(QStringLiteral("encoding")).toString());
        row.setValue(int(OV_Mapping_Db_Object::FieldFixLengthFile), json.value(QStringLiteral("fixLengthFile")).toBool());
        row.setValue(int(OV_Mapping_Db_Object::FieldMappingTypeId), int(OV_Mapping_Db_Object::ImportMapping));
        row.setValue(int(OV_Mapping_Db_Object::FieldArticleType), 100);
        row.setValue(int(OV_Mapping_Db_Object::FieldJson), QJsonDocument(json).toJson(QJsonDocument::Compact));
        if (!mappings.insertItem(row))
            return QStringLiteral("mapping: ") + mappings.lastError();
        // Stored under the fixture's own name for the mapping, which is how the entries refer to
        // it. All mappings are written, even those whose entries are filtered out later.
        seeded->mappings.insert(it.key(), id);
    }

    const QJsonObject p = root.value(QStringLiteral("profile")).toObject();
    OV_ImportProfile profile;
    // Set before the insert, so the id is filled in even when writing the profile fails.
    seeded->profileId = QUuid::createUuid();
    profile.setId(seeded->profileId);
    profile.setName(options.profileName.isEmpty() ? p.value(QStringLiteral("Name")).toString() : options.profileName);
    profile.setValue(OV_ImportProfile::FieldDescription, p.value(QStringLiteral("Description")).toString());
    profile.setValue(OV_ImportProfile::FieldAssortmentId, options.assortmentId);
    profile.setValue(OV_ImportProfile::FieldImportPath, options.importPath);
    profile.setValue(OV_ImportProfile::FieldSqlfilePath, options.sqlFile);
    profile.setValue(OV_ImportProfile::FieldSqlExecution, options.sqlExecution);
    // A fixture that does not mention "Active" gives an active profile.
    profile.setValue(OV_ImportProfile::FieldActive, p.value(QStringLiteral("Active")).toBool(true));
    profile.setValue(OV_ImportProfile::FieldConsistencyCheck, options.consistencyCheck);
    profile.setValue(OV_ImportProfile::FieldDeleteOldPrices, options.deleteOldPrices);
    profile.setValue(OV_ImportProfile::FieldDataStatusCheck, options.dataStatusCheck);
    OV_ImportProfile_DB_Object profiles;
    profiles.setConnection(connection);
    if (!profiles.insertItem(profile))
        return QStringLiteral("profile: ") + profiles.lastError();

    OV_ImportProfileEntry_DB_Object entries;
    entries.setConnection(connection);
    using E = OV_ImportProfileEntry;
    for (const QJsonValue &value : root.value(QStringLiteral("entries")).toArray()) {
        const QJsonObject e = value.toObject();
        const QString key = e.value(QStringLiteral("mapping")).toString();
        // With onlyMapping set to "a", entries for other mappings are dropped here, and an
        // optional entry for "a" is written without being listed in options.optional. With
        // onlyMapping empty, an optional entry "b" is written if options.optional contains "b".
        if (!options.onlyMapping.isEmpty() && key != options.onlyMapping)
            continue;
        if (e.value(QStringLiteral("optional")).toBool() && key != options.onlyMapping
            && !options.optional.contains(key))
            continue;
        E entry;
        const QUuid id = QUuid::createUuid();
        entry.setValue(E::FieldId, id);
        entry.setValue(E::FieldProfileId, seeded->profileId);
        entry.setValue(E::FieldAssortmentId, options.assortmentId);
        entry.setValue(E::FieldImportPath, QString());
        entry.setValue(E::FieldMappingId, seeded->mappings.value(key));
        entry.setValue(E::FieldWildcard, e.value(QStringLiteral("Wildcard")).toString());
        // A negative action means "use the fixture". With 2 in the fixture, -1 keeps 2, while 0 is
        // a real choice and replaces it.
        entry.setValue(E::FieldAction, options.action >= 0 ? options.action : e.value(QStringLiteral("Action")).toInt());
        entry.setValue(E::FieldSequence, e.value(QStringLiteral("Sequence")).toInt());
        // For the codec an empty option is what leaves the fixture's value in place.
        entry.setValue(E::FieldCodec,
                       options.codec.isEmpty() ? e.value(QStringLiteral("Codec")).toString() : options.codec);
        entry.setValue(E::FieldImportOptions, 0);
        entry.setValue(E::FieldUpdateAssortmentData, options.updateAssortmentData);
        entry.setValue(E::FieldMandatory, false);
        entry.setValue(E::FieldInactive, false);
        entry.setValue(E::FieldXmlImport, e.value(QStringLiteral("XmlImport")).toBool());
        entry.setValue(E::FieldAssortmentNotFromHeader, false);
        entry.setValue(E::FieldCheckCodelistEntries, options.checkCodeLists);
        entry.setValue(E::FieldRecoverDeletedArticles, options.recoverDeleted);
        entry.setValue(E::FieldAddLeadingZeros, e.value(QStringLiteral("AddLeadingZeros")).toBool());
        entry.setValue(E::FieldDelProdsNotInMaster, false);
        entry.setValue(E::FieldDelPackagesByDelBaseProd, false);
        // Keeps the fixture's mapping name readable in the stored entry, next to the generated
        // mapping id.
        entry.setValue(E::FieldDescription, key);
        entry.setValue(E::FieldFlags, options.flagIds);
        entry.setValue(E::FieldArticleXGroupImport, options.groupMapOption >= 0);
        // Both -1 and 0 store option 0 here; the flag above tells them apart, being false for -1
        // and true for 0.
        entry.setValue(E::FieldArticleXGroupOption, qMax(0, options.groupMapOption));
        if (!entries.insertItem(entry))
            return QStringLiteral("profile entry: ") + entries.lastError();
        // Holds written entries in fixture order. Once entries have been filtered out, positions
        // no longer match those in the fixture.
        seeded->entries.append(id);
    }
    return QString();
}

} // namespace ImportProfileSeed
