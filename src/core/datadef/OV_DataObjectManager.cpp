/*
 * Holds the process-wide registry of data definitions, table definitions and table objects, and
 * fills it from a JSON document. load() picks the document and loadFile() parses it; parseConfig()
 * then registers tables, article fields and definitions, links them and builds the indexes, each
 * step reading what earlier ones stored. m_lock guards the registry maps, m_tableObjectsMutex the
 * table objects and their factory. Methods here hold m_lock only for a short access and release it
 * before they call another method that takes it. Getters return copies, so callers can iterate
 * without a lock.
 */
#include "core/datadef/OV_DataObjectManager.h"

#include "core/datadef/OV_BuiltinDataDefs.h"
#include "core/datadef/OV_BuiltinTables.h"
#include "core/datadef/OV_Identifier.h"
#include "core/datadef/OV_ItemFactory.h"
#include "core/datadef/OV_MappingListSetup.h"
#include "core/datadef/OV_TableDefRegistry.h"
#include "core/datadef/OV_TypeNames.h"
#include "core/items/OV_GroupSystemEntry.h"
#include "core/items/Orvelo_Artikel.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QMutexLocker>

namespace {

// The definition and its table have names that differ only in case, and lookups are
// case-sensitive, so the two cannot stand in for each other.
const QString kArticle = QStringLiteral("article");
const QString kArticleTable = QStringLiteral("Article");
const QString kDocumentName = QStringLiteral("dbconf.json");
// A path that begins with ":/" names a Qt resource inside the program; QFile and QFileInfo treat
// it like a file.
const QString kBuiltinDocument = QStringLiteral(":/files/dbconf.json");

// Bytes shown around a parse error: 40 before the offset, 80 in all; none
// when the offset lies within the first 40 bytes.
QString parseErrorContext(const QByteArray &bytes, int offset)
{
    if (offset < 40)
        return QString();
    // An offset of 100 shows bytes 60 to 139; mid() stops early at the end of the document.
    // Latin-1 turns each byte into one character, so a cut inside a UTF-8 sequence does no harm.
    return QString::fromLatin1(bytes.mid(offset - 40, 80));
}

} // namespace

// No parent: QObject refuses to move an object that has one to another thread, and instance()
// moves this one.
OV_DataObjectManager::OV_DataObjectManager() : QObject(nullptr)
{
    initTypeNames();
}

OV_DataObjectManager *OV_DataObjectManager::instance()
{
    // Created once, on first use from any thread; never destroyed. It lives
    // in the application's thread, whichever thread asked first.
    static OV_DataObjectManager *const manager = [] {
        auto *created = new OV_DataObjectManager;
        // moveToThread() has to be called from the thread the object lives in, which holds here
        // because that thread has just created it. Without an application object it stays where it
        // is.
        if (QCoreApplication *app = QCoreApplication::instance())
            created->moveToThread(app->thread());
        return created;
    }();
    return manager;
}

// ---- Type names ----

void OV_DataObjectManager::initTypeNames()
{
    // The table is built on first use and never changes; this only makes
    // sure it exists before the first lookup from a worker thread.
    OV_TypeNames::names();
}

QString OV_DataObjectManager::typeName(int type)
{
    return OV_TypeNames::nameForType(type);
}

int OV_DataObjectManager::typeFromName(const QString &name)
{
    return OV_TypeNames::typeForName(name);
}

// ---- Data definitions ----

void OV_DataObjectManager::addDataDef(OV_DataDef dataDef)
{
    QWriteLocker locker(&m_lock);
    const int number = ++m_lastDataDefId;
    // The number is set before the inserts so that the definitions in both maps carry it.
    dataDef.setId(number);
    const QString name = dataDef.dataDefId();
    // For a name registered twice the maps by name lead to the later definition, while the earlier
    // one stays reachable by its own number.
    m_dataDefIds.insert(name, number);
    m_dataDefs.insert(name, dataDef);
    m_dataDefsById.insert(number, dataDef);
}

bool OV_DataObjectManager::hasDataDef(const QString &dataDefId) const
{
    QReadLocker locker(&m_lock);
    return m_dataDefs.contains(dataDefId);
}

OV_DataDef OV_DataObjectManager::dataDef(const QString &dataDefId) const
{
    QReadLocker locker(&m_lock);
    const auto it = m_dataDefs.constFind(dataDefId);
    // An unknown name gives an empty definition, not an error. Callers that must tell the two
    // apart ask hasDataDef() first.
    return it != m_dataDefs.constEnd() ? it.value() : OV_DataDef();
}

OV_DataDef OV_DataObjectManager::dataDefById(int dataDefNo) const
{
    QReadLocker locker(&m_lock);
    const auto it = m_dataDefsById.constFind(dataDefNo);
    return it != m_dataDefsById.constEnd() ? it.value() : OV_DataDef();
}

OV_DataDef OV_DataObjectManager::dataDefByIdOr(int dataDefNo, const OV_DataDef &fallback) const
{
    QReadLocker locker(&m_lock);
    const auto it = m_dataDefsById.constFind(dataDefNo);
    return it != m_dataDefsById.constEnd() ? it.value() : fallback;
}

bool OV_DataObjectManager::hasDataDefNo(int dataDefNo) const
{
    QReadLocker locker(&m_lock);
    return m_dataDefsById.contains(dataDefNo);
}

int OV_DataObjectManager::dataDefNo(const QString &dataDefId, int unknown) const
{
    QReadLocker locker(&m_lock);
    return m_dataDefIds.value(dataDefId, unknown);
}

QString OV_DataObjectManager::dataDefName(int dataDefNo) const
{
    QReadLocker locker(&m_lock);
    // rebuildDataDefNames() fills this map and addDataDef() does not, so a definition added later
    // has an empty name here until the next rebuild.
    return m_dataDefNames.value(dataDefNo);
}

int OV_DataObjectManager::lastDataDefId() const
{
    QReadLocker locker(&m_lock);
    return m_lastDataDefId;
}

QHash<QString, OV_DataDef> OV_DataObjectManager::dataDefs() const
{
    QReadLocker locker(&m_lock);
    // Qt's containers share their data until one side writes, so the copy is cheap, and later
    // registrations do not show in it.
    return m_dataDefs;
}

QHash<int, OV_DataDef> OV_DataObjectManager::dataDefsById() const
{
    QReadLocker locker(&m_lock);
    return m_dataDefsById;
}

QHash<QString, int> OV_DataObjectManager::dataDefIds() const
{
    QReadLocker locker(&m_lock);
    return m_dataDefIds;
}

QHash<int, QString> OV_DataObjectManager::dataDefNames() const
{
    QReadLocker locker(&m_lock);
    return m_dataDefNames;
}

QList<OV_DataDef> OV_DataObjectManager::registeredDataDefs() const
{
    QReadLocker locker(&m_lock);
    // The order is that of a hash, not of registration; code that walks this list must not depend
    // on it.
    return m_dataDefsById.values();
}

void OV_DataObjectManager::setDataParameters(const QList<OV_DataParameter> &parameters)
{
    QWriteLocker locker(&m_lock);
    // Parameters of the same dataDefId are replaced, all others stay.
    for (const OV_DataParameter &parameter : parameters)
        m_dataParameters.insert(parameter.dataDefId(), parameter);
}

QHash<QString, OV_DataParameter> OV_DataObjectManager::dataParameters() const
{
    QReadLocker locker(&m_lock);
    return m_dataParameters;
}

// ---- Field questions ----

int OV_DataObjectManager::detailFieldId(const QString &dataDefId, const QString &fieldName) const
{
    if (!hasDataDef(dataDefId))
        return -1;
    // The result is -1 for an unknown definition as well as for an unknown field.
    return dataDef(dataDefId).fieldIdsByName().value(fieldName, -1);
}

namespace {

// The definition name and field of a path: "FIELD" belongs to "article",
// "def__FIELD" to def; more parts name nothing (empty pair).
std::pair<QString, QString> splitFieldPath(const QString &path)
{
    // Keeping empty parts makes "__NAME" two parts, an empty definition name and NAME. Dropping
    // them would turn it into a field of "article".
    const QStringList parts = path.split(QStringLiteral("__"), Qt::KeepEmptyParts);
    if (parts.size() == 1)
        return {kArticle, parts.at(0)};
    if (parts.size() == 2)
        return {parts.at(0), parts.at(1)};
    return {};
}

} // namespace

int OV_DataObjectManager::fieldTypeByPath(const QString &path) const
{
    const auto [defName, field] = splitFieldPath(path);
    // Both halves must be empty to mean "no valid path", as for "a__b__c". With only one half
    // empty the lookup goes on and decides.
    if (defName.isEmpty() && field.isEmpty())
        return 0;
    if (!hasDataDef(defName))
        return 0;
    return dataDef(defName).fieldType(field);
}

int OV_DataObjectManager::fieldLengthByPath(const QString &path) const
{
    const auto [defName, field] = splitFieldPath(path);
    if (defName.isEmpty() && field.isEmpty())
        return 0;
    return fieldLength(defName, field);
}

int OV_DataObjectManager::fieldLength(const QString &dataDefId, const QString &fieldName) const
{
    if (!hasDataDef(dataDefId))
        return 0;
    return dataDef(dataDefId).fieldLength(fieldName);
}

QMap<int, QVariant> OV_DataObjectManager::defaultValues(int dataDefNo) const
{
    if (!hasDataDefNo(dataDefNo))
        return {};
    // The number is checked first, so an unknown one gives an empty map without asking a
    // definition.
    return dataDefById(dataDefNo).defaultValuesById();
}

int OV_DataObjectManager::masterKeyFieldId(int dataDefNo) const
{
    if (!hasDataDefNo(dataDefNo))
        return -1;
    return dataDefById(dataDefNo).masterKeyFieldId();
}

QList<int> OV_DataObjectManager::tableViewFieldIds(int dataDefNo) const
{
    if (!hasDataDefNo(dataDefNo))
        return {};
    return dataDefById(dataDefNo).tableViewFieldIds();
}

QList<int> OV_DataObjectManager::tableViewFieldIds(const QString &dataDefId) const
{
    if (!hasDataDef(dataDefId))
        return {};
    return dataDef(dataDefId).tableViewFieldIds();
}

QList<int> OV_DataObjectManager::tableViewFieldTypes(int dataDefNo) const
{
    if (!hasDataDefNo(dataDefNo))
        return {};
    const OV_DataDef def = dataDefById(dataDefNo);
    // The types come in the order of tableViewFieldIds(), so entry i of one list belongs to entry
    // i of the other.
    return fieldTypes(dataDefNo, def.tableViewFieldIds());
}

QList<int> OV_DataObjectManager::fieldTypes(int dataDefNo, const QList<int> &fieldIds) const
{
    // An unknown number gives an empty definition: every type is 0.
    const OV_DataDef def = dataDefById(dataDefNo);
    QList<int> types;
    // Each id yields exactly one entry, and no id is skipped, which keeps the positions of both
    // lists equal.
    types.reserve(fieldIds.size());
    for (int id : fieldIds)
        types.append(def.fieldType(id));
    return types;
}

QStringList OV_DataObjectManager::definitionErrors() const
{
    // The inner block releases the lock before dataDefs() takes it again. Problems of the load
    // come first, then those of the stored tables, then the definitions' own.
    QStringList errors;
    {
        QReadLocker locker(&m_lock);
        errors = m_loadProblems + m_storedProblems;
    }
    for (const OV_DataDef &def : dataDefs())
        errors += def.errors();
    return errors;
}

void OV_DataObjectManager::addLoadProblem(const QString &message)
{
    QWriteLocker locker(&m_lock);
    m_loadProblems.append(message);
}

// ---- Group indexes ----

void OV_DataObjectManager::buildDbGroupIndex()
{
    // Built before the write lock is taken: registeredDataDefs() needs the read lock, and a thread
    // that already holds the lock for writing would wait for itself.
    const auto index = OV_DataDef::buildGroupIndex(registeredDataDefs(), true);
    QWriteLocker locker(&m_lock);
    m_dbGroupIndex = index;
}

void OV_DataObjectManager::buildGroupEntryIndex()
{
    const auto index = OV_DataDef::buildGroupIndex(registeredDataDefs(), false);
    QWriteLocker locker(&m_lock);
    m_groupEntryIndex = index;
}

QHash<QString, OV_DataObjectManager::DefaultsIndex> OV_DataObjectManager::dbGroupIndex() const
{
    QReadLocker locker(&m_lock);
    return m_dbGroupIndex;
}

QHash<QString, OV_DataObjectManager::DefaultsIndex> OV_DataObjectManager::groupEntryIndex() const
{
    QReadLocker locker(&m_lock);
    return m_groupEntryIndex;
}

// ---- Table definitions ----

bool OV_DataObjectManager::acceptTableDef(const OV_TableDef &tableDef, QStringList &problems)
{
    // The reader has left out the names that are not plain identifiers and
    // said so in the definition's errors.
    problems += tableDef.errors();
    // A definition whose errors were just added can still be accepted; from here on only the table
    // name decides. No member is changed, so documentProblems() can use the same test without
    // registering anything.
    const QString name = tableDef.tableName();
    if (name.isEmpty()) {
        problems.append(tr("A table definition without a usable table name was ignored."));
        return false;
    }
    if (OV_Identifier::isPlainTableName(name))
        return true;
    problems.append(tr("Table definition ignored: %1").arg(OV_Identifier::refusal(tr("table"), name)));
    return false;
}

void OV_DataObjectManager::fileTableDef(const OV_TableDef &tableDef, bool alsoByName, bool declare)
{
    const QString name = tableDef.tableName();
    // The registry gets each table, whatever the flags say, and is filled outside m_lock.
    OV_TableDefRegistry::insert(name, tableDef);
    // alsoByName makes the table visible to hasTableDefByName(), on which the first-wins rule for
    // document tables rests. declare enters it in the list that declaredTables() returns, in order
    // of registration.
    QWriteLocker locker(&m_lock);
    if (alsoByName)
        m_tableDefsByName.insert(name, tableDef);
    if (declare)
        m_declaredTables.append(name);
}

bool OV_DataObjectManager::hasTableDefByName(const QString &tableName) const
{
    QReadLocker locker(&m_lock);
    return m_tableDefsByName.contains(tableName);
}

void OV_DataObjectManager::registerTableDefs(const QList<OV_TableDef> &tableDefs)
{
    QStringList problems;
    // There is no check for a known name here, so a later definition replaces an earlier one.
    // Problems are collected in a local list because fileTableDef() takes m_lock itself.
    for (const OV_TableDef &tableDef : tableDefs) {
        if (acceptTableDef(tableDef, problems))
            fileTableDef(tableDef, true, true);
    }
    QWriteLocker locker(&m_lock);
    m_storedProblems += problems;
}

void OV_DataObjectManager::addTableDefs(const QList<OV_TableDef> &tableDefs)
{
    {
        QWriteLocker locker(&m_lock);
        // Cleared first so that repeated calls do not pile up old messages. registerTableDefs()
        // called on its own adds to them instead.
        m_storedProblems.clear();
    }
    registerTableDefs(tableDefs);
}

void OV_DataObjectManager::registerDocumentTables(const QList<OV_TableDef> &tableDefs)
{
    // The first registration of a name wins: tables stored in the database
    // are registered before the document.
    QStringList problems;
    for (const OV_TableDef &tableDef : tableDefs) {
        // The acceptance test runs first, so problems are reported even for a table that is then
        // skipped as known. Since each accepted table is filed at once, a second one of the same
        // name within the document is skipped too.
        if (!acceptTableDef(tableDef, problems) || hasTableDefByName(tableDef.tableName()))
            continue;
        fileTableDef(tableDef, true, true);
    }
    QWriteLocker locker(&m_lock);
    // Kept apart from m_storedProblems, which addTableDefs() clears.
    m_loadProblems += problems;
}

QHash<QString, OV_TableDef> OV_DataObjectManager::tableDefsByName() const
{
    QReadLocker locker(&m_lock);
    return m_tableDefsByName;
}

QStringList OV_DataObjectManager::declaredTables() const
{
    QReadLocker locker(&m_lock);
    return m_declaredTables;
}

bool OV_DataObjectManager::registerBuiltinTables()
{
    return OV_BuiltinTables::registerAll(this);
}

// ---- Table objects ----

void OV_DataObjectManager::setDbObjectFactory(const DbObjectFactory &factory)
{
    QMutexLocker locker(&m_tableObjectsMutex);
    m_dbObjectFactory = factory;
}

Orvelo_DB_BaseObject *OV_DataObjectManager::createDbObject(const QString &tableName) const
{
    DbObjectFactory factory;
    {
        // getDbObject() calls this while it holds the same mutex, so the mutex must allow its
        // owner to lock it again; a plain one would block for ever.
        QMutexLocker locker(&m_tableObjectsMutex);
        factory = m_dbObjectFactory;
    }
    // Without a factory no table object can be made and the result is null.
    return factory ? factory(tableName) : nullptr;
}

Orvelo_DB_BaseObject *OV_DataObjectManager::getDbObject(const QString &tableName)
{
    // Worker threads may make the first request for a table: the check and
    // the creation run under one lock, so every caller gets the same object.
    QMutexLocker locker(&m_tableObjectsMutex);
    if (Orvelo_DB_BaseObject *object = m_tableObjects.value(tableName))
        return object;
    Orvelo_DB_BaseObject *object = createDbObject(tableName);
    // A null result is not stored, so the next request tries again, for instance after a factory
    // has been set.
    if (object)
        m_tableObjects.insert(tableName, object);
    return object;
}

Orvelo_DB_BaseObject *OV_DataObjectManager::getDbObjectById(int dataDefNo)
{
    if (!hasDataDefNo(dataDefNo))
        return nullptr;
    // Objects are kept by table name: two definitions on the same table get the same object.
    return getDbObject(dataDefById(dataDefNo).tableName());
}

Orvelo_DB_BaseObject *OV_DataObjectManager::getDbObjectForDataDef(const QString &dataDefId)
{
    if (!hasDataDef(dataDefId))
        return nullptr;
    return getDbObject(dataDef(dataDefId).tableName());
}

// ---- The data-definition document ----

void OV_DataObjectManager::setProgramFolder(const QString &folder)
{
    QWriteLocker locker(&m_lock);
    m_programFolder = folder;
}

QString OV_DataObjectManager::programFolder() const
{
    {
        // A folder set by setProgramFolder() has priority. An empty one means the folder of the
        // executable, which Qt knows only once the application object exists.
        QReadLocker locker(&m_lock);
        if (!m_programFolder.isEmpty())
            return m_programFolder;
    }
    return QCoreApplication::applicationDirPath();
}

QString OV_DataObjectManager::documentPath() const
{
    const QString beside = programFolder() + QLatin1Char('/') + kDocumentName;
    // Decided anew on each call, so a document placed beside the program takes the place of the
    // built-in one at the next load.
    return QFileInfo::exists(beside) ? beside : kBuiltinDocument;
}

bool OV_DataObjectManager::isLoaded() const
{
    QReadLocker locker(&m_lock);
    return m_loaded;
}

QString OV_DataObjectManager::lastError() const
{
    QReadLocker locker(&m_lock);
    return m_lastError;
}

QList<OV_SqlField> OV_DataObjectManager::articleFields() const
{
    QReadLocker locker(&m_lock);
    return m_articleFields;
}

// The result is false in every case, so that callers can report and leave with one "return
// fail(...)".
bool OV_DataObjectManager::fail(const QString &message)
{
    {
        // The block ends before the signal is sent. A directly connected slot runs inside the emit
        // and may call lastError(), which would otherwise wait for this very lock.
        QWriteLocker locker(&m_lock);
        m_lastError = message;
    }
    Q_EMIT error(-1, message);
    return false;
}

bool OV_DataObjectManager::load()
{
    {
        QWriteLocker locker(&m_lock);
        // A failed load is not repeated, and it stays a failure.
        if (m_loaded)
            return m_loadResult;
        // Set before the work starts, so the flag means "begun", not "succeeded": isLoaded() is
        // true during the load and after a failed one. The lock is released here because the steps
        // below take it themselves.
        m_loaded = true;
    }
    initTypeNames();
    // The lookup lists take their entries from the language list and the
    // country codes: fill them before anything reads ids from them.
    OV_MappingListSetup::fill();

    const QString path = documentPath();
    bool result = false;
    // documentPath() falls back to the built-in document without checking it, so the test is made
    // here for both.
    if (QFileInfo::exists(path))
        result = loadFile(path);
    else
        fail(tr("File not found : %1").arg(path));

    QWriteLocker locker(&m_lock);
    // Later calls of load() return this stored value without reading the document again.
    m_loadResult = result;
    return result;
}

bool OV_DataObjectManager::loadFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return fail(tr("Can not open file : %1").arg(path));
    const QByteArray bytes = file.readAll();
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &parseError);
    // Only opening and parsing can fail; once the text is valid JSON the outcome is that of
    // parseConfig(), which returns true.
    if (parseError.error == QJsonParseError::NoError)
        return parseConfig(document);
    return fail(tr("%1 parser error : %2 \r\n, at offset: %3\r\nContent: %4")
                    .arg(path, parseError.errorString(), QString::number(parseError.offset),
                         parseErrorContext(bytes, parseError.offset)));
}

bool OV_DataObjectManager::parseConfig(const QJsonDocument &document)
{
    // A document that is no object gives an empty root, and a missing part gives an empty array.
    // Neither stops the load: the built-in tables and definitions are still created.
    const QJsonObject root = document.object();

    QList<OV_TableDef> tableDefs;
    OV_TableDef::listFromJson(root.value(QStringLiteral("tableDefs")).toArray(), tableDefs);
    registerDocumentTables(tableDefs);

    QList<OV_SqlField> articleFields;
    OV_SqlField::listFromJson(root.value(QStringLiteral("articleFields")).toArray(), articleFields);
    addArticleFields(articleFields);

    QList<OV_DataDef> defs;
    // Only read at this point; the definitions are registered further down, after the tables they
    // refer to.
    OV_DataDef::listFromJson(root.value(QStringLiteral("dataDef")).toArray(), defs);

    registerBuiltinTables();
    // "this->" is needed because the local list has the same name. The member holds only the
    // fields whose names were accepted, the local list all of them.
    Orvelo_Artikel::addDocumentArticleFields(this->articleFields());
    // Does nothing while the registry has no article table, so it must follow the registration of
    // the tables.
    addArticleColumns();

    // This sets the number counter to a fixed start. It has to come before other definitions are
    // added, or numbers could be given out twice.
    registerDocumentDataDefs(defs);
    createBuiltinDataDefs();
    rebuildDataDefNames();
    // Links the definitions to their tables' field ids, so that the initFieldIds() calls below are
    // handed definitions that are already linked.
    applyTableFieldIds();
    resolveGroupEntryTypes();
    Orvelo_Artikel::initFieldIds(dataDef(kArticle));
    OV_GroupSystemEntry::initFieldIds(dataDef(QStringLiteral("GroupSystemEntry")));
    // By now linkMasters() has entered the details at their masters, and definitions with a
    // registered table have been linked to it.
    resolveForeignKeys();
    // The group indexes come last because they are built from the definitions as they stand now;
    // one added later is missing until they are built again.
    buildDbGroupIndex();
    buildGroupEntryIndex();
    return true;
}

// Checks a document without registering anything. It works in stages and stops after the first one
// that finds a wrong shape, so the content is examined only when all parts present are arrays of
// objects.
QStringList OV_DataObjectManager::documentProblems(const QJsonDocument &document)
{
    if (!document.isObject())
        return {tr("The document is no JSON object.")};
    const QJsonObject root = document.object();
    const QStringList parts{QStringLiteral("tableDefs"), QStringLiteral("articleFields"), QStringLiteral("dataDef")};
    QStringList problems;
    bool anyPart = false;
    for (const QString &part : parts) {
        if (!root.contains(part))
            continue;
        anyPart = true;
        const QJsonValue value = root.value(part);
        // For a value that is no array, toArray() is empty and the loop does not run, so the flag
        // stays false. An empty array passes.
        bool objects = value.isArray();
        for (const QJsonValue &entry : value.toArray())
            objects = objects && entry.isObject();
        if (!objects)
            problems.append(tr("\"%1\" is no array of objects.").arg(part));
    }
    // A single known part is enough; the others may be absent.
    if (!anyPart)
        return {tr("The document holds none of \"tableDefs\", \"articleFields\" and \"dataDef\".")};
    if (!problems.isEmpty())
        return problems;

    QList<OV_TableDef> tableDefs;
    // An absent part is read as an empty array here and adds no problem.
    OV_TableDef::listFromJson(root.value(parts.at(0)).toArray(), tableDefs);
    for (const OV_TableDef &tableDef : tableDefs)
        acceptTableDef(tableDef, problems);
    QList<OV_SqlField> fields;
    OV_SqlField::listFromJson(root.value(parts.at(1)).toArray(), fields);
    for (const OV_SqlField &field : fields) {
        // The same test as in addArticleFields(), where a field that fails it is left out of the
        // load.
        if (!OV_Identifier::isPlain(field.name()))
            problems.append(OV_Identifier::refusal(tr("column"), field.name()));
    }
    QList<OV_DataDef> defs;
    OV_DataDef::listFromJson(root.value(parts.at(2)).toArray(), defs);
    for (const OV_DataDef &def : defs) {
        if (def.dataDefId().isEmpty())
            problems.append(tr("A data definition without \"dataDefId\"."));
    }
    return problems;
}

void OV_DataObjectManager::addArticleFields(const QList<OV_SqlField> &fields)
{
    // The names become columns of the article table: plain identifiers only.
    for (const OV_SqlField &field : fields) {
        if (!OV_Identifier::isPlain(field.name())) {
            addLoadProblem(tr("Article field ignored: %1")
                               .arg(OV_Identifier::refusal(tr("column"), field.name())));
            continue;
        }
        // Locked per field and only after the test, because addLoadProblem() above takes the same
        // lock.
        QWriteLocker locker(&m_lock);
        m_articleFields.append(field);
    }
}

void OV_DataObjectManager::addArticleColumns()
{
    if (!OV_TableDefRegistry::contains(kArticleTable))
        return;
    // The columns are added through this local value and nothing is written back, so the step
    // relies on it sharing its data with the registry's entry.
    OV_TableDef article = OV_TableDefRegistry::value(kArticleTable);
    // Read once, before columns are added. With a highest id of 120, three fields get 121, 122 and
    // 123; reading it again inside the loop while also adding j would leave gaps.
    const int base = article.maxFieldId() + 1;
    const QList<OV_SqlField> fields = articleFields();
    for (int j = 0; j < fields.size(); ++j) {
        const OV_SqlField &field = fields.at(j);
        article.addField(field.name(), base + j, field.type(), field.length(), QVariant(), true,
                         QSqlField::Optional);
    }
}

void OV_DataObjectManager::registerDocumentDataDefs(const QList<OV_DataDef> &defs)
{
    {
        QWriteLocker locker(&m_lock);
        // One below the start, because addDataDef() raises the counter before using it: the first
        // document definition gets firstDocumentDataDefNo itself.
        m_lastDataDefId = firstDocumentDataDefNo - 1;
    }
    for (OV_DataDef def : defs) {
        // A definition without a master hangs below "article". "article" is excepted, as
        // linkMasters() would otherwise list it as its own detail.
        if (def.masterDataDefId().isEmpty() && def.dataDefId() != kArticle)
            def.setMasterDataDefId(kArticle);
        addDataDef(def);
    }
}

void OV_DataObjectManager::createBuiltinDataDefs()
{
    OV_BuiltinDataDefs::createAll(this);
    // Linking waits until both document and built-in definitions exist, so a master from either
    // side is found.
    linkMasters();
}

void OV_DataObjectManager::linkMasters()
{
    for (const OV_DataDef &def : registeredDataDefs()) {
        const QString master = def.masterDataDefId();
        // A master that is not registered is passed over. The call goes to a temporary handle, so
        // the entry lasts only because handles of one definition refer to the same record.
        if (!master.isEmpty() && hasDataDef(master))
            dataDef(master).addToDetailDataDefList(def.dataDefId());
    }
}

void OV_DataObjectManager::rebuildDataDefNames()
{
    QWriteLocker locker(&m_lock);
    m_dataDefNames.clear();
    // Turns the name-to-number map around. Of a name registered twice only the later number gets
    // an entry.
    for (auto it = m_dataDefIds.cbegin(); it != m_dataDefIds.cend(); ++it)
        m_dataDefNames.insert(it.value(), it.key());
}

void OV_DataObjectManager::applyTableFieldIds()
{
    for (OV_DataDef def : registeredDataDefs()) {
        const QString table = def.tableName();
        // A definition whose table is not registered is left as it is. As in the loops below, def
        // is a copy of the handle, and the change reaches the stored definition through the shared
        // record.
        if (OV_TableDefRegistry::contains(table))
            def.linkToTable(OV_TableDefRegistry::value(table).fieldIdsByName());
    }
}

void OV_DataObjectManager::resolveGroupEntryTypes()
{
    for (OV_DataDef def : registeredDataDefs())
        def.resolveGroupEntryType();
}

void OV_DataObjectManager::resolveForeignKeys()
{
    // The hash gives no fixed order, so neither call may count on another definition having been
    // handled before.
    for (OV_DataDef def : registeredDataDefs()) {
        def.updateKeysUsedByDetailsAsForeignKey();
        def.updateDetailsForeignKeyInfo();
    }
}

// ---- Item factory ----

OrveloItem *OV_DataObjectManager::createItemForDataDef(const OV_DataDef &dataDef, qsizetype valueRoom) const
{
    return OV_ItemFactory::create(dataDef, valueRoom);
}

OrveloItem *OV_DataObjectManager::createItem(const QString &dataDefId) const
{
    // Looked up and copied under a single lock, then used after its release, so the item is
    // created while other threads can still reach the registry.
    OV_DataDef found;
    {
        QReadLocker locker(&m_lock);
        const auto it = m_dataDefs.constFind(dataDefId);
        if (it == m_dataDefs.constEnd())
            return nullptr;
        found = it.value();
    }
    return createItemForDataDef(found);
}

OrveloItem *OV_DataObjectManager::createItemById(int dataDefNo) const
{
    if (!hasDataDefNo(dataDefNo))
        return nullptr;
    return createItemForDataDef(dataDefById(dataDefNo));
}

// ---- Reset ----

void OV_DataObjectManager::reset()
{
    {
        // The program folder and the table object factory are not cleared and stay in force for
        // the next load.
        QWriteLocker locker(&m_lock);
        m_tableDefsByName.clear();
        m_articleFields.clear();
        m_dataDefIds.clear();
        m_dataDefNames.clear();
        m_dataDefs.clear();
        m_groupEntryIndex.clear();
        m_dataDefsById.clear();
        m_dbGroupIndex.clear();
        m_declaredTables.clear();
        m_dataParameters.clear();
        m_loadProblems.clear();
        m_storedProblems.clear();
        m_lastError.clear();
        // With this flag down, load() does its work again instead of returning the stored result.
        m_loaded = false;
        m_loadResult = false;
        m_lastDataDefId = 0;
    }
    {
        // Taken after m_lock has been released, so the two locks are never held together here.
        QMutexLocker locker(&m_tableObjectsMutex);
        // Only the map is emptied; the objects are not deleted, and the next request for a table
        // creates a new one.
        m_tableObjects.clear();
    }
    // Cleared separately, since fileTableDef() may have put tables there that m_tableDefsByName
    // does not know.
    OV_TableDefRegistry::clear();
}
