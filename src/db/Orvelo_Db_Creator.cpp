/*
 * Creates the program's tables where they are missing, upgrades the columns of existing ones,
 * fills fixed rows and, on request, drops the tables again. The run is a table of steps, each a
 * name with action bits, which runStep turns into calls on the matching table object. The
 * constructor reads which tables exist, and those lists decide between creating and leaving alone,
 * so a created or dropped main table is noted in them at once. A run starts with beginTables and
 * goes on by runNextTableStep until it reports Done or Failed; createTables does both. Indexes
 * come last, for the tables gathered in m_treated. Failures leave their text in m_lastError.
 */
#include "db/Orvelo_Db_Creator.h"

#include "core/datadef/OV_DataObjectManager.h"
#include "core/datadef/OV_ForeignKeyDef.h"
#include "core/datadef/OV_Identifier.h"
#include "core/datadef/OV_IndexDef.h"
#include "core/datadef/OV_TableDef.h"
#include "core/items/OrveloItem.h"
#include "db/OV_DynamicDbObject.h"
#include "db/OV_SchemaInspector.h"
#include "db/Orvelo_DB_BaseObject.h"
#include "db/dialect/OV_SqlDialect.h"
#include "db/tables/OV_KeyValue_Db_Object.h"
#include "db/tables/OV_TableObjects.h"

#include <QDebug>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>

#include <iterator>
#include <memory>
#include <vector>

namespace {

// Matched anywhere in the name and with case. A match sends the table to the class-system schema:
// another existence list, another database handle for its DDL and another column check.
const QString classSystemMark = QStringLiteral("sys_class_");
// A history companion is named by its main table plus this suffix, so chopping 7 characters off
// "Articlehistory" gives back "Article".
const QString historySuffix = QStringLiteral("history");

// What a step of the run does with its table.
enum Action {
    // The values are separate bits because a step combines them: Lookup | Check is 1 + 4 = 5, and
    // runStep tests each bit by itself.
    Lookup = 1,        // create when missing, fill when empty; a failure stops
                       // (with Check an existing table is upgraded first)
    Create = 2,        // create when missing; a failure stops
    Check = 4,         // compare and upgrade the columns; a failure stops
    CheckLenient = 8,  // the same, a failure is kept in lastError only
    History = 16,      // the table is the history companion of the step before
    // The rows are compared on each run; refillLookup writes the list only when a built-in key is
    // missing or its text differs.
    RefillAlways = 32, // TextTypes: both lists written on every run
    FillIfEmpty = 64,  // GroupTypes: list written when empty, result not used
    RefillOnCount = 128, // ImportActions: list written again when its count differs
    Seed = 256,        // the table object writes its built-in rows
    Attach = 512,      // the creator's connection is given to the table object
    Declared = 1024,   // the tables of the data definitions
};

// The fixed tables of the constructor's table-name list, in the order it
// takes them (the list holds them reversed), before the declared tables.
const char *const constructorOrder[] = {
    "ImportTriggers", "TextGroups", "TextTypes", "GroupTypes", "MappingTypes", "ImportActions",
    "ExportModes", "ExportStates", "SusTypes", "ConfigGroups", "ConfigItems", "XsdSchema",
    "CodeList", "CodeListMappingGroups", "CodeListMappings", "Mappings", "ImportReplaceLists",
    "UserDefinedViews", "LanguageList", "Clients", "Assortments", "AssortmentSync",
    "AssortmentSyncItems", "ImportProfiles", "ImportProfileEntries", "ImportLog",
    "ImportLogEntries", "Article", "Articlehistory", "ArticlePublishState",
    "ArticlePublishStatehistory", "ArticleXAssortment", "RefArticle", "ArticleRef", "Texts",
    "Textshistory", "EANTypes", "EANList", "EANListhistory", "DigitalAssets", "Medien",
    "Medienhistory", "MedienVerwendung", "MedienVerwendunghistory", "MedienDetails",
    "MedienDetailshistory", "MedienSprache", "MedienSprachehistory", "MedienValidCountries",
    "MedienValidCountrieshistory", "Prices", "Priceshistory", "PriceStaffel",
    "PriceStaffelhistory", "PriceStufe", "PriceStufehistory", "Dimensions", "Dimensionshistory",
    "ValidationGroup", "ValidationDefEntry", "ValidationProfileEntry", "ValidationProfileToGroup",
    "EClassDefVersion", "EClassDef", "CountryList", "EClassAttributeDefText", "EClassAttributeDef",
    "EClassAttributeValueDefText", "EClassAttributeValueDef", "ImportConstrains", "Supplier",
    "TargetSystem", "AssortmentXTargetSystem", "sys_class_system", "sys_class_system_classes",
    "sys_class_system_units", "sys_class_system_properties", "sys_class_class_x_property",
    "sys_class_system_translations", "sys_class_class_x_property_x_value",
    "sys_class_system_keywords", "sys_class_class_x_keyword", "sys_class_system_values",
    "sys_class_system_datatypes", "sys_class_property_x_value", "sys_class_system_createtext_rules",
    "sys_class_system_texttypes", "sys_class_system_tbr_group", "TargetSystemToValidationProfile",
    "Flags", "ArticleXFlag", "UserGroups", "Users", "User_X_Clients", "User_X_UserGroups", "Scope",
    "UserGroups_X_Scope"};

// Taken after the declared tables. As the list is reversed at the end, these names come first in
// m_tableNames and are the first that dropTables tries.
const char *const constructorTail[] = {"ExportProfiles", "ExportProfileEntries",
                                       "GroupMapEntryPublishState",
                                       "GroupMapEntryPublishStatehistory"};

} // namespace

namespace {

using Step = std::pair<const char *, int>;

// The run, step by step.
const Step runSteps[] = {
    {"ImportTriggers", Lookup | Check},
    {"TextGroups", Lookup | Check},
    {"TextTypes", Create | Check | RefillAlways},
    {"GroupTypes", Create | Check | FillIfEmpty},
    {"MappingTypes", Lookup | Check},
    {"ImportActions", Lookup | Check},
    {"SusTypes", Lookup | Check},
    {"ImportActions", RefillOnCount},
    {"ExportModes", Lookup | Check},
    {"ExportStates", Lookup | Check},
    {"XsdSchema", Create | Check},
    {"CodeList", Create | Check},
    {"CodeListMappingGroups", Create | Check},
    {"CodeListMappings", Create | Check},
    {"Mappings", Create | Check},
    {"ImportReplaceLists", Create | Check},
    {"UserDefinedViews", Create | Check},
    {"LanguageList", Create | Check},
    {"Clients", Create | Check},
    {"Supplier", Create | Check},
    {"Assortments", Create | Check},
    {"ImportProfiles", Create | Check},
    {"ImportProfileEntries", Create | Check},
    {"ImportLog", Create | Check},
    {"ImportLogEntries", Create | Check},
    {"AssortmentSync", Create | Check},
    {"AssortmentSyncItems", Create | Check},
    {"Article", Create | CheckLenient},
    {"Articlehistory", History | Create | CheckLenient},
    {"ArticlePublishState", Create | CheckLenient},
    {"ArticlePublishStatehistory", History | Create | CheckLenient},
    {"ArticleXAssortment", Create | CheckLenient},
    {"EANTypes", Lookup | Check},
    {"EANList", Create | CheckLenient},
    {"EANListhistory", History | Create | CheckLenient},
    {"RefArticle", Create | Check},
    {"ArticleRef", Create | Check},
    {"Dimensions", Create | Check},
    {"Dimensionshistory", History | Create | Check},
    {"Texts", Create | Check},
    {"Textshistory", History | Create | Check},
    {"DigitalAssets", Create | Check},
    {"Medien", Create | CheckLenient},
    {"Medienhistory", History | Create | CheckLenient},
    {"MedienVerwendung", Create | CheckLenient},
    {"MedienVerwendunghistory", History | Create | CheckLenient},
    {"MedienValidCountries", Create | Check},
    {"MedienValidCountrieshistory", History | Create | Check},
    {"Prices", Create | Check},
    {"Priceshistory", History | Create | Check},
    {"PriceStaffel", Create | Check},
    {"PriceStaffelhistory", History | Create | Check},
    {"PriceStufe", Create | Check},
    {"PriceStufehistory", History | Create | Check},
    {"ConfigGroups", Create | Check},
    {"ConfigItems", Create | Check},
    {"ValidationGroup", Create | Check},
    {"ValidationDefEntry", Create | Check},
    {"ValidationProfileEntry", Create | Check},
    {"ValidationProfileToGroup", Create | Check},
    {"EClassDefVersion", Create | Check},
    {"EClassDef", Create | Check},
    {"CountryList", Create | Check},
    {"EClassAttributeDef", Create | Check},
    {"EClassAttributeDefText", Create | Check},
    {"EClassAttributeValueDef", Create | Check},
    {"EClassAttributeValueDefText", Create | Check},
    {"ImportConstrains", Create | Check},
    {"TargetSystem", Create | Check},
    {"AssortmentXTargetSystem", Create | Check},
    {"ExportProfiles", Create | Check},
    {"sys_class_system", Create | Check},
    {"sys_class_system_classes", Create | Check},
    {"sys_class_system_units", Create | Check},
    {"sys_class_system_properties", Create | Check},
    {"sys_class_class_x_property", Create | Check},
    {"sys_class_system_values", Create | Check},
    {"sys_class_property_x_value", Create | Check},
    {"sys_class_system_datatypes", Create | Check},
    {"sys_class_system_translations", Create | Check},
    {"sys_class_class_x_property_x_value", Create | Check},
    {"sys_class_system_keywords", Create | Check},
    {"sys_class_class_x_keyword", Create | Check},
    {"sys_class_system_texttypes", Create | Check},
    {"sys_class_system_createtext_rules", Create | Check},
    {"sys_class_system_tbr_group", Create | Check},
    {"MedienDetails", Create | Check},
    {"MedienDetailshistory", History | Create | Check},
    {"MedienSprache", Create | Check},
    {"MedienSprachehistory", History | Create | Check},
    {"UserGroups", Create | Check},
    {"Users", Create | Check},
    {"User_X_Clients", Create | Check},
    {"User_X_UserGroups", Create | Check},
    {"Scope", Create | Check},
    {"UserGroups_X_Scope", Create | Check},
    {"TargetSystemToValidationProfile", Create | Check},
    {"Flags", Create | Check},
    {"ArticleXFlag", Create | Check},
    {"CountryList", Seed},
    {"sys_class_system_texttypes", Seed},
    {"GroupMapEntry", Attach},
    {"", Declared},
    {"PublishingActions", Create | Check},
    {"ExportProfileEntries", Create | Check},
    {"GroupMapEntryPublishState", Create | CheckLenient},
    {"GroupMapEntryPublishStatehistory", History | Create | CheckLenient},
};

QString noTableObject(const QString &name)
{
    return QStringLiteral("no table object for ") + name;
}

bool containsName(const QStringList &names, const QString &name, Qt::CaseSensitivity cs)
{
    return names.contains(name, cs);
}

// Every name a table's statements would carry, checked as an identifier.
QStringList identifierErrors(const Orvelo_DB_BaseObject &table)
{
    // All bad names are gathered instead of stopping at the first, so that one message can report
    // them together.
    QStringList errors;
    // Held in a local so that the lists walked by the loops below stay alive for the whole
    // function.
    const OV_TableDef def = table.tableDef();
    OV_Identifier::check(QStringLiteral("table"), table.tableName(), errors);
    for (const OV_SqlField &field : std::as_const(def.fields()))
        OV_Identifier::check(QStringLiteral("column"), field.name(), errors);
    for (const OV_IndexDef &index : std::as_const(def.indexList())) {
        OV_Identifier::check(QStringLiteral("index"), index.name(), errors);
        for (const QString &column : index.fieldNames())
            OV_Identifier::check(QStringLiteral("column"), column, errors);
    }
    for (const OV_ForeignKeyDef &key : std::as_const(def.foreignKeys())) {
        OV_Identifier::check(QStringLiteral("foreign key"), key.name, errors);
        OV_Identifier::check(QStringLiteral("table"), key.referenceTable(), errors);
        for (const QString &column : key.fields()) {
            OV_Identifier::check(QStringLiteral("column"), column, errors);
            // A foreign key puts two column names into the statement, the table's own and the one
            // it refers to, so both are checked.
            OV_Identifier::check(QStringLiteral("column"), key.referenceField(column), errors);
        }
    }
    return errors;
}

// Whether a table has at least one row (read through its table object).
bool hasRows(Orvelo_DB_BaseObject *table, bool *readOk)
{
    // The reader is handed raw pointers to the items. Each item sits in its own allocation, so its
    // address stays the same when the vector grows.
    std::vector<std::unique_ptr<OrveloItem>> rows;
    const auto sink = [&rows]() -> OrveloItem * {
        rows.push_back(std::make_unique<OrveloItem>());
        return rows.back().get();
    };
    *readOk = table->selectRows(QVariantList(), -1, 1, 0, QStringList(), false, {}, sink);
    // False stands for an empty table and for a failed read alike; a caller that must tell them
    // apart looks at readOk.
    return !rows.empty();
}

} // namespace

// dialect() reads m_connection, so m_connection has to be initialised before m_inspector, which
// means declared before it in the class. A failed read of the existing tables does not stop
// construction: it leaves its text in m_lastError and the lists without the names that could not
// be read.
Orvelo_Db_Creator::Orvelo_Db_Creator(const Orvelo_DB_Connection &connection, QObject *parent)
    : QObject(parent)
    , m_connection(connection)
    , m_lengthPattern(QStringLiteral("\\d{1,}"))
    , m_inspector(std::make_unique<OV_SchemaInspector>(m_connection.database(), dialect()))
{
    buildTableNames();
    refreshExistingTables();
}

// Defined here, where OV_SchemaInspector is a complete type, as the unique_ptr needs in order to
// delete it.
Orvelo_Db_Creator::~Orvelo_Db_Creator() = default;

// The names come in the order in which the run creates the tables, history companions included.
// Steps that only refill, seed, attach or stand for the declared tables have neither the Lookup
// nor the Create bit and drop out, such as the second ImportActions step.
QStringList Orvelo_Db_Creator::fixedTableOrder()
{
    QStringList names;
    for (const Step &step : runSteps) {
        const QString name = QString::fromLatin1(step.first);
        if ((step.second & (Lookup | Create)) && !names.contains(name))
            names.append(name);
    }
    return names;
}

// Derived from the steps, so a new history pair needs no second list. It relies on each History
// step standing directly behind its main table: "Article" followed by "Articlehistory" yields
// "Article".
QStringList Orvelo_Db_Creator::trackedTables()
{
    QStringList names;
    const Step *previous = nullptr;
    for (const Step &step : runSteps) {
        // The main table is the step just before, whatever its actions were. An entry put between
        // a table and its companion would make the wrong table tracked.
        if ((step.second & History) && previous)
            names.append(QString::fromLatin1(previous->first));
        previous = &step;
    }
    return names;
}

// Each pair is a Type value and the names stored under it. Types 20 and 30 share one list, so the
// rows number 3 + 5 + 5 + 12 = 25.
QList<std::pair<int, QStringList>> Orvelo_Db_Creator::targetSystemRows()
{
    const QStringList formats{QStringLiteral("F_Pricat"), QStringLiteral("F_Mail"),
                              QStringLiteral("F_SINFOS"), QStringLiteral("F_CEPFM"),
                              QStringLiteral("F_ORVELOXML")};
    return {
        {10, {QStringLiteral("Shop"), QStringLiteral("Ordercheck"), QStringLiteral("Media")}},
        {20, formats},
        {30, formats},
        {40,
         {QStringLiteral("AG_BASIS"), QStringLiteral("AG_PREIS"), QStringLiteral("AG_LOGISTIK"),
          QStringLiteral("AG_REFERENZEN"), QStringLiteral("AG_MEDIEN"),
          QStringLiteral("AG_KLASSIFIKATION"), QStringLiteral("AG_STAFFELGRUPPEN"),
          QStringLiteral("AG_KALKULATIONSGRUPPEN"), QStringLiteral("AG_MARKETINGARTIKEL"),
          QStringLiteral("AG_GRUPPENSYSTEM"), QStringLiteral("AG_ARTIKELGRUPPENZUO"),
          QStringLiteral("AG_MARKETINGARTIKELZUO")}},
    };
}

// ---- table-name list ----

void Orvelo_Db_Creator::buildTableNames()
{
    const QStringList tracked = trackedTables();
    const QStringList lookups = OV_KeyValue_Db_Object::tableNames();
    QStringList order;
    // Turns a listed name into the name its table object really carries. The history test comes
    // first because a companion is reached only through its main table's object, not by its own
    // name.
    const auto take = [&](const QString &name) {
        if (name.endsWith(historySuffix) && tracked.contains(name.chopped(historySuffix.size()))) {
            Orvelo_DB_BaseObject *main = OV_TableObjects::instance(name.chopped(historySuffix.size()));
            order.append(main ? main->historyObject()->tableName() : name);
            return;
        }
        if (lookups.contains(name)) {
            order.append(OV_KeyValue_Db_Object::forName(name)->tableName());
            return;
        }
        Orvelo_DB_BaseObject *object = OV_TableObjects::instance(name);
        // A name without a table object is kept as it stands. That does no harm when dropping,
        // since dropTables passes over names that are not in the existing list.
        order.append(object ? object->tableName() : name);
        // From here on the object manager hands out clones of the article object.
        if (object && name == QLatin1String("Article"))
            object->registerTableObject();
    };
    for (const char *name : constructorOrder)
        take(QString::fromLatin1(name));
    OV_DataObjectManager *manager = OV_DataObjectManager::instance();
    for (const QString &name : manager->declaredTables()) {
        manager->getDbObject(name);
        order.append(name);
        // The companion's name is added whether or not the definition asks for history; dropTables
        // skips it when no such table exists.
        order.append(name + historySuffix);
    }
    for (const char *name : constructorTail)
        take(QString::fromLatin1(name));
    m_tableNames.clear();
    // Filled back to front, so that dropping begins with the tables at the end of the order and
    // reaches the basic lists, such as ImportTriggers, last.
    for (auto it = order.crbegin(); it != order.crend(); ++it)
        m_tableNames.append(*it);
}

// ---- helpers ----

const OV_SqlDialect &Orvelo_Db_Creator::dialect() const
{
    return OV_SqlDialect::dialect(m_connection.dialectKind());
}

bool Orvelo_Db_Creator::isClassSystemTable(const QString &tableName) const
{
    return tableName.contains(classSystemMark, Qt::CaseSensitive);
}

bool Orvelo_Db_Creator::fail(const QString &message)
{
    m_lastError = message;
    return false;
}

// The statement is recorded and logged before it is executed, so a failing one is in m_ddl too.
// driverError must point to a string; it is written only on failure.
bool Orvelo_Db_Creator::runDdl(QSqlDatabase db, const QString &sql, QString *driverError)
{
    m_ddl.append(sql);
    if (m_log)
        m_log(sql);
    QSqlQuery query(db);
    if (query.exec(sql))
        return true;
    *driverError = query.lastError().text();
    return false;
}

// What the inspector holds about the table is forgotten before the statement runs. The next read
// then goes to the database whether the statement succeeded or failed, which indexStored depends
// on.
bool Orvelo_Db_Creator::runTableDdl(const QString &tableName, QSqlDatabase db, const QString &sql,
                                    QString *driverError)
{
    m_inspector->forgetTable(tableName);
    return runDdl(db, sql, driverError);
}

// The handle is set again on each call so that the inspector reads through the connection's
// current database and not one it was given earlier.
OV_SchemaInspector &Orvelo_Db_Creator::inspector()
{
    m_inspector->setDatabase(m_connection.database());
    return *m_inspector;
}

// Both lists are emptied first, so after a failure no names from an earlier read remain. Only an
// unreadable main list is a failure.
bool Orvelo_Db_Creator::refreshExistingTables()
{
    OV_SchemaInspector &inspector = this->inspector();
    m_existingTables.clear();
    m_existingClassTables.clear();
    const OV_Result<QStringList> mainTables = inspector.tables(QString());
    if (!mainTables)
        return fail(QStringLiteral("Orvelo_Db_Creator: tables not readable: ") + mainTables.errorMessage());
    m_existingTables = mainTables.value();
    // Missing or unreadable schema: no class-system table exists yet.
    if (inspector.schemaExists(m_connection.schemaName()).value_or(false))
        m_existingClassTables = inspector.tables(m_connection.schemaName()).value_or(QStringList());
    return true;
}

// Compared without regard to case, because a database may report a table's name in other letters
// than the definition uses. A missed match would lead to a CREATE TABLE for a table that is
// already there.
bool Orvelo_Db_Creator::tableExists(const QString &tableName, bool classSystem) const
{
    return containsName(classSystem ? m_existingClassTables : m_existingTables, tableName,
                        Qt::CaseInsensitive);
}

// Keeps the lists in step with the DDL, so later steps of the same run see the new table without
// reading the list again.
void Orvelo_Db_Creator::noteCreated(const QString &tableName, bool classSystem)
{
    (classSystem ? m_existingClassTables : m_existingTables).append(tableName);
}

// ---- creating ----

bool Orvelo_Db_Creator::createDatabase()
{
    const QString schema = m_connection.schemaName();
    // A schema whose existence cannot be read counts as missing, so the statements are tried and
    // the driver's own error is what gets reported.
    if (inspector().schemaExists(schema).value_or(false))
        return true;
    QString error;
    // A dialect that returns no statements makes this a success. The first failing statement ends
    // the loop, and those before it are not undone here.
    for (const OV_SqlDialect::Statement &statement : dialect().createSchemaStatements(schema)) {
        if (!runDdl(m_connection.database(), statement.sql, &error)) {
            m_lastError = QStringLiteral("Error: ") + error + QStringLiteral("\n\nSQL-Satement: ")
                          + statement.sql;
            qDebug() << "crate tabel error : " << m_lastError;
            return false;
        }
    }
    return true;
}

bool Orvelo_Db_Creator::createTableIfMissing(Orvelo_DB_BaseObject *table)
{
    if (!table)
        return fail(noTableObject(QString()));
    // Noted before the existence test, so a table that already stood is also visited by the index
    // steps at the end of the run. The set keeps a table from being listed twice, while the list
    // keeps the order of treatment.
    if (!m_treatedSet.contains(table)) {
        m_treatedSet.insert(table);
        m_treated.append(table);
    }
    const QString name = table->tableName();
    const bool classSystem = isClassSystemTable(name);
    // Set for existing tables as well, since checkTableFields later picks the schema to read by
    // this flag.
    if (classSystem)
        table->setUseEclassDatabase(true);
    if (tableExists(name, classSystem))
        return true;
    if (!(classSystem ? createEclassTable(table) : createTable(table)))
        return false;
    noteCreated(name, classSystem);
    return true;
}

// Creates the table when it is missing and writes the rows only when it holds none, so rows
// already stored are left alone. Unlike createTableIfMissing it does not add the table to
// m_treated; a new lookup table gets its indexes within createTable.
bool Orvelo_Db_Creator::createLookupTableIfMissing(OV_KeyValue_Db_Object *table,
                                                   const QHash<int, QString> &rows)
{
    if (!table)
        return fail(noTableObject(QString()));
    const QString name = table->tableName();
    // Bound first, because the row test and syncRows below go through the table object's own
    // connection even when nothing has to be created.
    table->setConnection(m_connection);
    if (!tableExists(name, false)) {
        if (!createTable(table))
            return false;
        noteCreated(name, false);
    }
    bool readOk = false;
    if (hasRows(table, &readOk))
        return true;
    return table->syncRows(rows);
}

bool Orvelo_Db_Creator::createTable(Orvelo_DB_BaseObject *table)
{
    return createTableOn(table, false);
}

bool Orvelo_Db_Creator::createEclassTable(Orvelo_DB_BaseObject *table)
{
    table->setUseEclassDatabase(true);
    return createTableOn(table, true);
}

// Creating tables and indexes goes through this choice of handle. The column changes use the main
// handle for both kinds and name the schema in the statement.
QSqlDatabase Orvelo_Db_Creator::ddlDatabase(bool classSystem)
{
    return classSystem ? m_connection.eclassDatabase() : m_connection.database();
}

// True means refused, with the reasons in m_lastError, so callers return false on true. Only
// tables of class OV_DynamicDbObject are examined; for others the answer is false at once.
bool Orvelo_Db_Creator::refuseIdentifiers(const Orvelo_DB_BaseObject &table)
{
    // Names declared in code are the program's own; those of the data
    // definitions come from outside.
    if (!qobject_cast<const OV_DynamicDbObject *>(&table))
        return false;
    const QStringList errors = identifierErrors(table);
    if (errors.isEmpty())
        return false;
    m_lastError = table.tableName() + QStringLiteral(" : ") + errors.join(QStringLiteral("; "));
    return true;
}

// The order matters: the name is tested, then the identifiers, then the connection is set, and
// only then is SQL text built. If an index fails after the table was made, the result is false and
// nothing here removes the table.
bool Orvelo_Db_Creator::createTableOn(Orvelo_DB_BaseObject *table, bool classSystem)
{
    const QString name = table->tableName();
    if (name.isEmpty())
        return fail(QStringLiteral("Can not create table, no table name set !"));
    if (refuseIdentifiers(*table))
        return false;
    // The DDL is written in the dialect of the table's connection: this
    // database's, not the one a process-wide object was bound to before.
    table->setConnection(m_connection);
    QSqlDatabase db = ddlDatabase(classSystem);
    const QString sql = table->createTableSql(db.driverName());
    QString error;
    if (!runTableDdl(name, db, sql, &error)) {
        m_lastError = name + QStringLiteral("  ") + db.driverName() + QStringLiteral(" ) : ") + error
                      + QStringLiteral("\n\nSQL-Satement: ") + sql;
        qDebug() << "crate tabel error : " << m_lastError;
        qDebug() << "sql : " << sql;
        return false;
    }
    // Statement i is taken to belong to index definition i. The definition is fetched with
    // value(), so a statement beyond the end of the definitions gets a default one instead of an
    // access out of range.
    const QStringList indexes = table->createIndexSql();
    const QList<OV_IndexDef> defs = table->indexes();
    for (qsizetype i = 0; i < indexes.size(); ++i) {
        if (!runIndex(table, db, indexes.at(i), defs.value(i).name()))
            return false;
    }
    return true;
}

bool Orvelo_Db_Creator::indexStored(const Orvelo_DB_BaseObject &table, const QString &indexName)
{
    if (indexName.isEmpty())
        return false;
    // An unreadable index list counts as not stored, so the caller goes on to report the error of
    // its own statement. The read is fresh, because runTableDdl dropped the cached entry just
    // before.
    return inspector().indexNames(table.schema(), table.tableName()).value_or(QSet<QString>()).contains(indexName);
}

// Success means that the index is there afterwards, not that this statement made it. The driver's
// error is reported only when the index still cannot be found by name.
bool Orvelo_Db_Creator::runIndex(Orvelo_DB_BaseObject *table, QSqlDatabase db, const QString &sql,
                                 const QString &indexName)
{
    QString error;
    if (runTableDdl(table->tableName(), db, sql, &error))
        return true;
    // Another program creating the same schema at the same moment may have
    // made the index between our check and our statement.
    if (indexStored(*table, indexName))
        return true;
    m_lastError = table->tableName() + QStringLiteral(" create index ") + db.driverName()
                  + QStringLiteral(" ) : ") + error;
    qDebug() << "create index error : " << m_lastError;
    qDebug() << "sql :  " << sql;
    return false;
}

// Adds just the indexes whose names are not stored yet; one stored under the same name but with
// other columns is not noticed. Indexes that the definition no longer has are left in place.
bool Orvelo_Db_Creator::createIndex(Orvelo_DB_BaseObject *table)
{
    if (!table)
        return fail(noTableObject(QString()));
    if (refuseIdentifiers(*table))
        return false;
    const bool classSystem = table->usesEclassDatabase();
    OV_SchemaInspector &inspector = this->inspector();
    const OV_Result<QSet<QString>> storedIndexes = inspector.indexNames(table->schema(), table->tableName());
    if (!storedIndexes)
        return fail(QStringLiteral("Orvelo_Db_Creator::createIndex error : %1 ").arg(storedIndexes.errorMessage()));
    const QSet<QString> &stored = storedIndexes.value();
    const QList<OV_IndexDef> indexes = table->indexes();
    // Positions are collected rather than definitions, because the same position is needed in the
    // definitions and in the statement texts.
    QList<int> missing;
    for (qsizetype i = 0; i < indexes.size(); ++i) {
        if (!stored.contains(indexes.at(i).name()))
            missing.append(int(i));
    }
    if (missing.isEmpty())
        return true;
    // Must hold one text per definition in the same order as indexes(), since a missing index at
    // position 2 runs text 2.
    const QStringList texts = table->addIndexSql();
    QSqlDatabase db = ddlDatabase(classSystem);
    for (int position : std::as_const(missing)) {
        if (!runIndex(table, db, texts.at(position), indexes.at(position).name()))
            return false;
    }
    return true;
}

// ---- columns ----

bool Orvelo_Db_Creator::checkTableFields(Orvelo_DB_BaseObject *table)
{
    if (!table)
        return fail(noTableObject(QString()));
    if (table->usesEclassDatabase())
        return checkTableFielsOfECLASS_Tables(table);
    return checkColumns(table, QString(),
                        QStringLiteral("Orvelo_Db_Creator::checkTableFields  query fields - table: "));
}

bool Orvelo_Db_Creator::checkTableFielsOfECLASS_Tables(Orvelo_DB_BaseObject *table)
{
    if (!table)
        return fail(noTableObject(QString()));
    return checkColumns(table, m_connection.schemaName(),
                        QStringLiteral("Orvelo_Db_Creator::checkTableFielsOfECLASS_Tables  query fields - table: "));
}

// Compares the definition with the stored columns and changes the table in one direction only:
// missing columns are added and short ones widened. Stored columns unknown to the definition, or
// longer than declared, stay as they are. An empty schema stands for the main database.
bool Orvelo_Db_Creator::checkColumns(Orvelo_DB_BaseObject *table, const QString &schema,
                                     const QString &prefix)
{
    if (refuseIdentifiers(*table))
        return false;
    OV_SchemaInspector &inspector = this->inspector();
    QSqlDatabase db = m_connection.database();
    const OV_Result<QHash<QString, QString>> storedColumns = inspector.columns(schema, table->tableName());
    if (!storedColumns) {
        return fail(prefix + table->tableName() + QStringLiteral("  ") + db.driverName()
                    + QStringLiteral(" ) : ") + storedColumns.errorMessage());
    }
    const QHash<QString, QString> &stored = storedColumns.value();
    QList<OV_SqlField> missing;
    QList<OV_SqlField> tooShort;
    for (const OV_SqlField &field : table->fieldsRef()) {
        const auto found = stored.constFind(field.name());
        if (found == stored.cend())
            missing.append(field);
        else if (isColumnTooShort(found.value(), field))
            tooShort.append(field);
    }
    // New columns go first; when adding them fails, no column is widened.
    return insertFields(table, missing) && modifyFields(table, tooShort);
}

// Answers true only when both sizes are known and the stored one is smaller. A type that cannot be
// judged counts as long enough, so it causes no ALTER statement.
bool Orvelo_Db_Creator::isColumnTooShort(const QVariant &storedType, const OV_SqlField &field) const
{
    // Byte columns carry their size in the type's name.
    static const QStringList blobSizes{QStringLiteral("tinyblob"), QStringLiteral("blob"),
                                       QStringLiteral("mediumblob"), QStringLiteral("longblob")};
    const qsizetype storedBlob = blobSizes.indexOf(storedType.toString().toLower());
    if (storedBlob >= 0) {
        const QString declaredType =
            dialect().columnType(static_cast<QMetaType::Type>(field.metaType().id()), field.length());
        // The position in the list is the size rank: stored "tinyblob" (0) against declared "blob"
        // (1) is too short. A declared type outside the list has rank -1, which no stored rank is
        // below, so the column is left alone.
        return storedBlob < blobSizes.indexOf(declaredType.toLower());
    }
    // The first run of digits is taken as the length: "varchar(50)" gives 50.
    const QRegularExpressionMatch stored = m_lengthPattern.match(storedType.toString());
    if (!stored.hasMatch())
        return false;
    // Only a type that carries its length can be too short: an integer
    // reported as int(11) is no shorter than one declared with 20 digits.
    const QString declared =
        dialect().columnType(static_cast<QMetaType::Type>(field.metaType().id()), field.length());
    const QRegularExpressionMatch declaredLength = m_lengthPattern.match(declared);
    // The number in the declared type must be the field's length itself. With length 100 and a
    // declared "varchar(100)" the check goes on, and a stored 50 is then less than 100 and too
    // short.
    if (!declaredLength.hasMatch() || declaredLength.captured(0) != QString::number(field.length()))
        return false;
    bool ok = false;
    const int length = stored.captured(0).toInt(&ok, 10);
    // Digits too large for an int leave ok false, and the column then counts as long enough.
    return ok && length < field.length();
}

QString Orvelo_Db_Creator::alterError(const Orvelo_DB_BaseObject &table, const QString &error) const
{
    return QStringLiteral("Orvelo_Db_Creator::insertFields - table: ") + table.tableName()
           + QStringLiteral("  ") + m_connection.driverName() + QStringLiteral(" ) : ") + error;
}

bool Orvelo_Db_Creator::insertFields(Orvelo_DB_BaseObject *table, const QList<OV_SqlField> &fields)
{
    // Without this a table that needs nothing would still ask the dialect for a statement with no
    // columns.
    if (fields.isEmpty())
        return true;
    QList<QSqlField> columns;
    for (const OV_SqlField &field : fields)
        columns.append(field);
    QString error;
    // The dialect may answer with one statement for all columns or with several. The first failure
    // ends the call, and columns added before it are not taken back here; the next check finds
    // them stored and adds just the rest.
    for (const QString &sql : dialect().addColumnsSql(table->schema(), table->tableName(), columns)) {
        if (!runTableDdl(table->tableName(), m_connection.database(), sql, &error))
            return fail(alterError(*table, error));
    }
    return true;
}

bool Orvelo_Db_Creator::modifyFields(Orvelo_DB_BaseObject *table, const QList<OV_SqlField> &fields)
{
    QString error;
    for (const OV_SqlField &field : fields) {
        const QString sql = dialect().modifyColumnSql(table->schema(), table->tableName(), field);
        // An empty text means that the dialect has nothing to run for this column, which is not a
        // failure.
        if (sql.isEmpty())
            continue;
        if (!runTableDdl(table->tableName(), m_connection.database(), sql, &error))
            return fail(alterError(*table, error));
    }
    return true;
}

// ---- fixed rows ----

bool Orvelo_Db_Creator::insertDefaultRows()
{
    const QString name = QStringLiteral("TargetSystem");
    // Taken without setting a connection, so the reads and writes below use the one the table
    // object already has. The table itself must exist by now, for example through the run's
    // TargetSystem step.
    Orvelo_DB_BaseObject *table = OV_TableObjects::instance(name);
    if (!table)
        return fail(noTableObject(name));
    bool readOk = false;
    // One stored row of whatever kind is enough to leave the table alone, so rows a user removed
    // are not brought back one by one.
    if (hasRows(table, &readOk))
        return true;
    // No row was found; only readOk tells whether the table is empty or could not be read. After a
    // failed read nothing is inserted.
    if (!readOk)
        return fail(table->lastError());
    const OV_TableDef def = table->tableDef();
    const int idField = def.fieldId(QStringLiteral("Id"));
    const int typeField = def.fieldId(QStringLiteral("Type"));
    const int nameField = def.fieldId(QStringLiteral("Name"));
    // Owns the items, while rows below holds plain pointers to them. It has to outlive the
    // saveRows call.
    std::vector<std::unique_ptr<OrveloItem>> items;
    Orvelo_DB_BaseObject::RowList rows;
    for (const auto &group : targetSystemRows()) {
        for (const QString &systemName : group.second) {
            auto item = std::make_unique<OrveloItem>();
            // Ids are drawn anew for each database, so the same system has different ids in two
            // databases and should be recognised by Type and Name.
            item->setValue(idField, QUuid::createUuid());
            item->setValue(typeField, group.first);
            item->setValue(nameField, systemName);
            // saveRows chooses by state: new items are inserted, and items in an unchanged state
            // would be left out.
            item->setState(OrveloItem::StateNew, false);
            rows.append(item.get());
            items.push_back(std::move(item));
        }
    }
    if (!table->saveRows(rows, nullptr, nullptr))
        return fail(table->lastError());
    return true;
}

// ---- dropping ----

bool Orvelo_Db_Creator::dropTables()
{
    m_lastError.clear();
    // Works on a copy, so m_tableNames changes only at the end. It then holds the tables that
    // could not be dropped, or nothing after success.
    QStringList pending = m_tableNames;
    QSqlDatabase db = m_connection.database();
    // Passes are repeated because a table can be held by another that refers to it. If A is
    // referenced by B and A comes first, pass one fails on A and drops B, and pass two drops A.
    while (!pending.isEmpty()) {
        QStringList failed;
        int tried = 0;
        for (const QString &name : std::as_const(pending)) {
            // Skipped names are not put into failed, so they are gone from the next pass.
            // sqlite_sequence belongs to SQLite itself, which does not allow it to be dropped.
            if (!containsName(m_existingTables, name, Qt::CaseSensitive)
                || name == QLatin1String("sqlite_sequence"))
                continue;
            ++tried;
            QString error;
            if (runTableDdl(name, db, dialect().dropTableSql(QString(), name), &error)) {
                m_existingTables.removeAll(name);
                continue;
            }
            failed.append(name);
            m_lastError = QStringLiteral("drop table :") + name + QLatin1Char(' ') + db.driverName()
                          + QStringLiteral(") : ") + error;
        }
        // A pass in which no attempt succeeded would repeat itself without end, so it stops the
        // call. With 3 tried and 2 failed another pass follows; with 2 tried and 2 failed it ends
        // here.
        if (tried > 0 && failed.size() == tried) {
            m_tableNames = failed;
            return false;
        }
        pending = failed;
    }
    m_tableNames = pending;
    return true;
}

// ---- the run ----

Orvelo_DB_BaseObject *Orvelo_Db_Creator::tableObject(const QString &name)
{
    Orvelo_DB_BaseObject *table = OV_TableObjects::instance(name);
    // Table objects are shared across the process and may still carry another connection, so each
    // fetch for the run binds them to this one.
    if (table)
        table->setConnection(m_connection);
    return table;
}

// Creating comes before checking, so the check always has a table to read. An action word without
// these bits does nothing and succeeds, which is how a step that only refills passes through.
bool Orvelo_Db_Creator::createAndCheck(Orvelo_DB_BaseObject *table, int actions)
{
    if ((actions & Create) && !createTableIfMissing(table))
        return false;
    if ((actions & Check) && !checkTableFields(table))
        return false;
    // The result is dropped on purpose: the run goes on, and the text stays in m_lastError until
    // something overwrites it.
    if (actions & CheckLenient)
        checkTableFields(table);
    return true;
}

// Only a table that already exists is checked, as one made by the call below has its full
// definition from the start. An unknown name leaves table null, and that call then reports the
// failure.
bool Orvelo_Db_Creator::fillLookup(const QString &name, int actions)
{
    OV_KeyValue_Db_Object *table = OV_KeyValue_Db_Object::forName(name);
    // An existing table is brought up to its definition before it is filled.
    if (table && (actions & Check) && tableExists(name, false)) {
        table->setConnection(m_connection);
        if (!checkTableFields(table))
            return false;
    }
    return createLookupTableIfMissing(table, OV_KeyValue_Db_Object::builtinRows(name));
}

// Reads the stored rows and decides by the action bits whether to write the built-in list again.
// It reports nothing, so a failed read or write does not stop the run. The name must be one that
// forName knows, as the pointer is used at once.
void Orvelo_Db_Creator::refillLookup(const QString &name, int actions)
{
    OV_KeyValue_Db_Object *table = OV_KeyValue_Db_Object::forName(name);
    table->setConnection(m_connection);
    const QHash<int, QString> rows = OV_KeyValue_Db_Object::builtinRows(name);
    QList<OrveloItem> stored;
    // After a failed read the stored rows are unknown, and an empty list here would look like a
    // reason to write.
    if (!table->select(stored, QVariantList()))
        return;
    bool write = false;
    if (actions & RefillAlways) {
        // Checked on every run: a hand-changed text gets its built-in one
        // back. Written only then, so that a run needs no write lock when
        // the rows stand.
        QHash<int, QString> standing;
        for (const OrveloItem &row : std::as_const(stored))
            standing.insert(row.value(OV_KeyValue_Db_Object::FieldKey).toInt(),
                            row.value(OV_KeyValue_Db_Object::FieldValue).toString());
        // Goes over the built-in rows only, so extra stored keys do not cause a write. The
        // contains test is needed because a missing key reads as an empty text, which would equal
        // a built-in text that is empty.
        for (auto it = rows.cbegin(); it != rows.cend() && !write; ++it)
            write = standing.value(it.key(), QString()) != it.value() || !standing.contains(it.key());
    } else {
        // FillIfEmpty writes only into an empty table. Otherwise the counts decide: 5 stored rows
        // against 6 built-in ones are written again, while 6 against 6 stay even if a text
        // differs.
        write = (actions & FillIfEmpty) ? stored.isEmpty() : stored.size() != rows.size();
    }
    if (write)
        table->syncRows(rows);
}

bool Orvelo_Db_Creator::seedTable(const QString &name)
{
    Orvelo_DB_BaseObject *table = tableObject(name);
    if (!table)
        return fail(noTableObject(name));
    if (!table->fillBuiltinRows())
        return fail(table->lastError());
    return true;
}

// The index is a position in the manager's list of declared tables. One whose object is not an
// OV_DynamicDbObject, or an index past the end that finds none, is passed over as a success so
// that the run goes on.
bool Orvelo_Db_Creator::createDeclaredTable(int index)
{
    OV_DataObjectManager *manager = OV_DataObjectManager::instance();
    auto *table = qobject_cast<OV_DynamicDbObject *>(manager->getDbObject(manager->declaredTables().value(index)));
    if (!table)
        return true;
    table->setConnection(m_connection);
    if (!createAndCheck(table, Create | Check))
        return false;
    // Comes after the main table was created and checked. Without history in the definition the
    // answer is already true and no companion object is asked for.
    return !table->tableDef().createHistory() || createAndCheck(table->historyObject(), Create | Check);
}

// Carries out one entry of the run. Lookup, Seed and Attach are complete actions that return
// early, so their other bits count only where the called method reads them, as fillLookup does
// with Check. previous carries the last main table from one call to the next.
bool Orvelo_Db_Creator::runStep(const char *tableName, int actions, Orvelo_DB_BaseObject *&previous)
{
    const QString name = QString::fromLatin1(tableName);
    if (actions & Lookup)
        return fillLookup(name, actions);
    if (actions & Seed) {
        // The answer is not used: a table without its rows is reported in
        // lastError and the run goes on.
        seedTable(name);
        return true;
    }
    if (actions & Attach) {
        // Called for its effect alone: it hands the connection to the table object. A name without
        // an object is no failure here.
        tableObject(name);
        return true;
    }
    Orvelo_DB_BaseObject *table = nullptr;
    // With no main table seen yet the pointer stays null, and a step that creates or checks then
    // fails below.
    if (actions & History)
        table = previous ? previous->historyObject() : nullptr;
    else if (OV_KeyValue_Db_Object::tableNames().contains(name))
        table = OV_KeyValue_Db_Object::forName(name);
    else
        table = tableObject(name);
    if (!table && (actions & (Create | Check | CheckLenient)))
        return fail(noTableObject(name));
    // A companion does not replace its main table here, and the early returns above leave previous
    // as it was.
    if (table && !(actions & History))
        previous = table;
    if (!createAndCheck(table, actions))
        return false;
    // Has to follow createAndCheck, because the rows can be read and written only once the table
    // exists with its columns.
    if (actions & (RefillAlways | FillIfEmpty | RefillOnCount))
        refillLookup(name, actions);
    return true;
}

// Runs all steps in one go. A caller that wants to do something between steps can call beginTables
// and then runNextTableStep itself. The list behind tables may be null; it is filled only if the
// run gets as far as the indexes.
bool Orvelo_Db_Creator::createTables(QList<Orvelo_DB_BaseObject *> *tables)
{
    if (!beginTables())
        return false;
    RunState state = RunState::More;
    while (state == RunState::More)
        state = runNextTableStep(tables);
    return state == RunState::Done;
}

// Has to be called before the first step of a run: it sets the counters to the start, forgets the
// last main table and reads anew which tables exist.
bool Orvelo_Db_Creator::beginTables()
{
    m_nextStep = 0;
    m_nextDeclared = 0;
    m_previous = nullptr;
    // Lets several checks of one table share a read of the schema. Correct answers then depend on
    // DDL going through runTableDdl, which drops the table's cached entry.
    inspector().setCaching(true);
    return refreshExistingTables();
}

// Wraps nextTableStep so that both ways of ending, Done and Failed, switch the inspector's caching
// off in one place.
Orvelo_Db_Creator::RunState Orvelo_Db_Creator::runNextTableStep(QList<Orvelo_DB_BaseObject *> *tables)
{
    const RunState state = nextTableStep(tables);
    // What the run read is not kept past it.
    if (state != RunState::More)
        m_inspector->setCaching(false);
    return state;
}

Orvelo_Db_Creator::RunState Orvelo_Db_Creator::nextTableStep(QList<Orvelo_DB_BaseObject *> *tables)
{
    const int stepCount = int(std::size(runSteps));
    // The counter moves on before the work is done, so a failed step is not repeated by another
    // call. One number covers both phases: values below stepCount are entries of the run, and
    // those from stepCount on are indexes.
    const int step = m_nextStep++;
    if (step < stepCount) {
        const Step &entry = runSteps[step];
        if (!(entry.second & Declared))
            return runStep(entry.first, entry.second, m_previous) ? RunState::More : RunState::Failed;
        // The declared tables one a step.
        const int declared = int(OV_DataObjectManager::instance()->declaredTables().size());
        if (m_nextDeclared < declared) {
            // Takes the counter back so that the next call meets the Declared entry again. With 2
            // declared tables the entry is met three times: two calls create a table each, and the
            // third finds none left and lets the run go on.
            --m_nextStep;
            return createDeclaredTable(m_nextDeclared++) ? RunState::More : RunState::Failed;
        }
        return RunState::More;
    }
    // Then one table's indexes a step.
    if (step == stepCount && tables)
        *tables = m_treated;
    // With 3 treated tables, steps stepCount to stepCount + 2 handle their indexes and the next
    // one answers Done. Calls after that keep answering Done, since the index only grows.
    const int index = step - stepCount;
    if (index >= m_treated.size())
        return RunState::Done;
    return createIndex(m_treated.at(index)) ? RunState::More : RunState::Failed;
}
