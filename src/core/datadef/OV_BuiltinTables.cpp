/*
 * Fills the table-definition registry with tables declared in code. Callbacks are filed by table
 * name in two maps behind one mutex. registerAll asks the source of each listed table that is not
 * registered yet, lets the completers extend registered definitions, goes through the second list
 * and ends with the media validity table. Sources and completers have to be filed before
 * registerAll runs, because a name without one is passed over silently.
 */
#include "core/datadef/OV_BuiltinTables.h"

#include "core/datadef/OV_DataObjectManager.h"
#include "core/datadef/OV_ForeignKeyAction.h"
#include "core/datadef/OV_TableDefRegistry.h"
#include "core/datadef/OV_WhereElement.h"

#include <QHash>
#include <QMutex>
#include <QMutexLocker>

namespace {

struct Sources
{
    QMutex mutex;
    QHash<QString, OV_BuiltinTables::TableDefSource> sources;
    QHash<QString, OV_BuiltinTables::TableDefCompleter> completers;
};

Sources &sources()
{
    // Created on first use, so a callback can be filed even during the static initialization of
    // another source file.
    static Sources s;
    return s;
}

struct FixedTable
{
    const char *name;
    bool alsoByName;
};

// In registration order; "Texts" is tested twice on purpose (the second
// test finds it registered).
constexpr FixedTable kFixedTables[] = {
    {"sys_class_system_values", true},
    {"sys_class_system_properties", true},
    {"sys_class_system_keywords", true},
    {"sys_class_class_x_property", true},
    {"sys_class_system_classes", true},
    {"sys_class_system", true},
    {"sys_class_system_units", true},
    {"Supplier", true},
    {"EANList", true},
    {"Article", false},
    {"Prices", true},
    {"PriceStaffel", true},
    {"PriceStufe", true},
    {"Assortments", true},
    {"Texts", true},
    {"Clients", false},
    {"Texts", false},
    {"Medien", false},
    {"MedienVerwendung", false},
    {"MedienDetails", false},
    {"MedienSprache", false},
    {"Dimensions", false},
};

// Registered after the attribute values, which only complete a definition.
constexpr FixedTable kFixedTablesAfterAttributes[] = {
    {"Flags", false},
    {"ArticleXFlag", false},
};

const QString kMedienGueltigkeit = QStringLiteral("MedienGueltigkeit");

} // namespace

// A second source for the same table name replaces the first.
void OV_BuiltinTables::setTableDefSource(const QString &tableName, const TableDefSource &source)
{
    QMutexLocker locker(&sources().mutex);
    sources().sources.insert(tableName, source);
}

void OV_BuiltinTables::setTableDefCompleter(const QString &tableName,
                                            const TableDefCompleter &completer)
{
    QMutexLocker locker(&sources().mutex);
    sources().completers.insert(tableName, completer);
}

bool OV_BuiltinTables::registerAll(OV_DataObjectManager *manager)
{
    for (const FixedTable &table : kFixedTables)
        registerFixedTable(manager, QString::fromLatin1(table.name), table.alsoByName);
    // Completers skip tables that are not registered yet. One filed for "Flags" or "ArticleXFlag"
    // therefore takes effect only if that table was registered before the second list is reached.
    completeDocumentTables();
    for (const FixedTable &table : kFixedTablesAfterAttributes)
        registerFixedTable(manager, QString::fromLatin1(table.name), table.alsoByName);
    registerMedienGueltigkeit(manager);
    return true;
}

void OV_BuiltinTables::registerFixedTable(OV_DataObjectManager *manager, const QString &tableName,
                                          bool alsoByName)
{
    if (OV_TableDefRegistry::contains(tableName))
        return;
    // The callable is copied out and called after the lock is released. Getting a definition
    // creates the table object, which may file callbacks here itself, and the non-recursive mutex
    // would then deadlock.
    TableDefSource source;
    {
        QMutexLocker locker(&sources().mutex);
        source = sources().sources.value(tableName);
    }
    if (!source)
        return;
    // Filed under the object's own table name.
    manager->fileTableDef(source(), alsoByName, false);
}

void OV_BuiltinTables::completeDocumentTables()
{
    QHash<QString, TableDefCompleter> completers;
    {
        QMutexLocker locker(&sources().mutex);
        // Copying the hash also lets a completer file further callbacks without disturbing the
        // loop. Those are not part of this pass.
        completers = sources().completers;
    }
    // The handle shares the registered record: the registry sees the additions.
    for (auto it = completers.cbegin(); it != completers.cend(); ++it) {
        if (it.value() && OV_TableDefRegistry::contains(it.key()))
            it.value()(OV_TableDefRegistry::value(it.key()));
    }
}

OV_TableDef OV_BuiltinTables::medienGueltigkeitTableDef()
{
    constexpr int typeInt = 2;
    constexpr int typeUuid = 30;
    OV_TableDef def;
    def.setTableName(kMedienGueltigkeit);
    def.addPrimaryKeyField(QStringLiteral("ArticleId"), 357, typeUuid, -1, false, true);
    def.addPrimaryKeyField(QStringLiteral("MedienSeq"), 358, typeInt, -1, false, true);
    def.addPrimaryKeyField(QStringLiteral("CountryId"), 359, typeInt, -1, false, true);
    def.addWhere(QStringLiteral("ArticleId"), -1, OV_WhereElement::Equal);
    // Updates match on all three key columns, so they hit one row, while the condition above names
    // the article alone.
    for (const char *column : {"ArticleId", "MedienSeq", "CountryId"})
        def.addUpdateWhere(QString::fromLatin1(column), -1, OV_WhereElement::Equal);

    OV_ForeignKeyDef key(QStringLiteral("ArticleId"), QStringLiteral("Medien"),
                         QStringLiteral("ArticleId"), OV_ForeignKeyAction::Cascade,
                         OV_ForeignKeyAction::Cascade);
    // The pairs are ArticleId to ArticleId and MedienSeq to Sequence. CountryId stays outside the
    // key, so one medium can have a row for each of several countries.
    key.addReference(QStringLiteral("MedienSeq"), QStringLiteral("Sequence"));
    key.name = kMedienGueltigkeit + QStringLiteral("_ArticleID_MedienSeq_fk_1");
    def.addForeignKey(key);
    return def;
}

void OV_BuiltinTables::registerMedienGueltigkeit(OV_DataObjectManager *manager)
{
    if (OV_TableDefRegistry::contains(kMedienGueltigkeit))
        return;
    // Declared so that the schema creator creates the table.
    const bool isNew = !manager->hasTableDefByName(kMedienGueltigkeit);
    // A name the manager already knows is filed with both flags false.
    manager->fileTableDef(medienGueltigkeitTableDef(), isNew, isNew);
}
