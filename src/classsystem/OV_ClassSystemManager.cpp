/*
 * Answers lookups on class systems, classes, properties, allowed values, data types, units and
 * code lists from hash maps that mostly fill on first use. A public method that may read the
 * database takes m_mutex, builds a Connection for the call and passes it to helpers ending in
 * Locked; these expect the mutex held and must not take it again, since a plain QMutex is not
 * recursive. bind() has to run first: it stores the connection, drops the caches and loads the
 * mappings, the first class system and the code-list texts. valueModelForAttribute answers for the
 * current properties, so setCurrentClass or loadClassProperties comes before it.
 */
#include "classsystem/OV_ClassSystemManager.h"
#include "classsystem/OV_ClassSystemManagerConnection.h"

#include "classsystem/OV_ClassifiationClassesModel.h"
#include "classsystem/OV_ClassificationAttributeValueModel.h"
#include "classsystem/OV_CodeListChoiceModel.h"
#include "core/OV_VersionRule.h"
#include "core/datadef/OV_DataObjectManager.h"
#include "core/items/OV_ClassSystem.h"
#include "db/ORV_Db_Controller.h"
#include "db/tables/OV_ClassSystemCCxPRxVA_Db_Object.h"
#include "db/tables/OV_ClassSystemClassesXProperties.h"
#include "db/tables/OV_ClassSystemClasses_Db_Object.h"
#include "db/tables/OV_ClassSystemDataTypes_Db_Object.h"
#include "db/tables/OV_ClassSystemPropertiesXValues.h"
#include "db/tables/OV_ClassSystemUnits_Db_Object.h"
#include "db/tables/OV_ClassSystem_Db_Object.h"
#include "codelists/OV_CodeListTables.h"

#include <QCoreApplication>
#include <QMutexLocker>
#include <QSqlDatabase>
#include <QThread>

#include <memory>

namespace {
namespace csmanager {

enum Column { Id = 10306, SystemId = 10307 };

// Columns of the dictionary tables read here.
constexpr int classCodeField = 10310;
// Field numbers have a meaning only together with their table: 10309 is the data type, the unit's
// short name or the property id, depending on which row it is read from.
constexpr int dataTypeCodeField = 10308;
constexpr int dataTypeField = 10309;
constexpr int unitShortNameField = 10309;
constexpr int propertyIdField = 10309; // of "sys_class_class_x_property"

const QString releaseReference = QStringLiteral("6.2");

// The valid-code table lives outside the manager: item validation reads it.
QMutex validCodesLock;
// Replaced as a whole by loadCodeListValuesLocked and empty until its first run. The lock is
// separate from m_mutex, so a reader need not wait for a select that another thread runs under
// m_mutex.
QHash<QString, QStringList> validCodeTable;

// Two entries whose codes are each one of 0, 1, J and N.
bool isYesNoList(const QList<OV_CodeListEntry> &entries)
{
    // Codes are compared in upper case: a list of j and n counts as yes/no, while 0 and 2, or the
    // three entries 0, 1 and J, do not.
    if (entries.size() != 2)
        return false;
    static const QStringList yesNo {QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("J"), QStringLiteral("N")};
    for (const OV_CodeListEntry &entry : entries) {
        if (!yesNo.contains(entry.code().toUpper()))
            return false;
    }
    return true;
}

QString braced(const QUuid &id)
{
    return id.toString(QUuid::WithBraces);
}

} // namespace csmanager
} // namespace

OV_ClassSystemManager *OV_ClassSystemManager::instance()
{
    // C++ runs the initializer of a local static once, and other threads calling meanwhile wait
    // for it. Nothing reached from bind() may therefore call instance(), as entering the
    // initializer again on the same thread is undefined behaviour.
    static OV_ClassSystemManager *manager = [] {
        auto *created = new OV_ClassSystemManager;
        ORV_Db_Controller *controller = ORV_Db_Controller::instance();
        // The controller's thread is passed rather than the current one: if the first call comes
        // from a worker, bind() sees that the connection belongs elsewhere and loads through a
        // clone.
        created->bind(controller->connection(), controller->thread());
        return created;
    }();
    return manager;
}

OV_ClassSystemManager::OV_ClassSystemManager() = default;

// Moves a new model to the application's thread. Qt lets an object be pushed only from the thread
// it lives on, so the thread that created the model must call this, and after filling it, because
// from then on the model belongs to the other thread. Without an application object the model
// stays where it is.
template<typename Model>
void OV_ClassSystemManager::adopt(Model *model)
{
    // Views on the application's thread use the models.
    QCoreApplication *app = QCoreApplication::instance();
    if (app && model->thread() != app->thread())
        model->moveToThread(app->thread());
}

void OV_ClassSystemManager::setConnection(const Orvelo_DB_Connection &connection)
{
    bind(connection, QThread::currentThread());
}

void OV_ClassSystemManager::bind(const Orvelo_DB_Connection &connection, QThread *thread)
{
    QMutexLocker lock(&m_mutex);
    m_connection = connection;
    m_connectionThread = thread;
    // Opened here, on its thread, so that other threads can clone it.
    if (thread == QThread::currentThread() && m_connection.isOpen())
        m_connection.eclassDatabase();
    clearCachesLocked();
    Connection db(m_connection, m_connectionThread);
    loadAtCreationLocked(db);
}

void OV_ClassSystemManager::clearCachesLocked()
{
    // Models handed out stay alive: callers may still hold them.
    m_classesBySystem.clear();
    m_classModels.clear();
    m_current = ClassModels();
    m_propertiesByClass.clear();
    m_currentProperties.clear();
    m_valueModels.clear();
    m_versions.clear();
    m_systemsByName.clear();
    m_systemsLoaded = false;
    m_dataTypes.clear();
    m_units.clear();
    m_mappings.clear();
    m_codeListModels.clear();
    m_displayTexts.clear();
    m_currentSystemId = QUuid();
    m_currentClassId = QUuid();
}

void OV_ClassSystemManager::loadAtCreationLocked(Connection &db)
{
    loadMappingsLocked(db);
    // The first class system by name, then id: a stable choice.
    auto systems = db.table<OV_ClassSystem_Db_Object>();
    const QList<OV_ClassSystem> rows =
        systems->select({}, -1, -1, -1, {QStringLiteral("Name"), QStringLiteral("Id")});
    if (!rows.isEmpty())
        setCurrentClassLocked(db, rows.first().id(), QUuid());
    loadCodeListValuesLocked(db);
}

// ---- code lists ----

void OV_ClassSystemManager::loadMappingsLocked(Connection &db, QList<OV_CodeListMapping> *ordered)
{
    // Cleared before the group is read, so a database without a mapping group leaves no mappings
    // behind; ordered then stays as the caller passed it.
    m_mappings.clear();
    // The first group by name, then id: a stable choice.
    auto groups = db.table<OV_CodeListMappingGroupTableObject>();
    const QList<OV_CodeListMappingGroup> groupRows =
        groups->select({}, -1, -1, -1, {QStringLiteral("Name"), QStringLiteral("Id")});
    if (groupRows.isEmpty())
        return;
    auto mappings = db.table<OV_CodeListMappingTableObject>();
    const QList<OV_CodeListMapping> rows =
        mappings->select({groupRows.first().groupId()}, OV_CodeListMappingTable::WhereByGroup);
    for (const OV_CodeListMapping &row : rows)
        m_mappings.insert(mappingKey(row.dataDefId(), row.fieldName()), row);
    if (ordered)
        *ordered = rows;
}

void OV_ClassSystemManager::loadCodeListValuesLocked(Connection &db)
{
    QList<OV_CodeListMapping> mappings;
    loadMappingsLocked(db, &mappings);
    // Built in a local first, so that the selects run without validCodesLock and readers see
    // either the old or the new table whole. m_displayTexts needs no such care, because m_mutex is
    // held for the whole load.
    QHash<QString, QStringList> valid;
    m_displayTexts.clear();
    auto lists = db.table<OV_CodeListTableObject>();
    for (const OV_CodeListMapping &mapping : std::as_const(mappings)) {
        const QList<Orvelo_CodeList> found = lists->select({mapping.codeListId()}, OV_CodeListTable::WhereById);
        if (found.isEmpty())
            continue;
        const QList<OV_CodeListEntry> entries = found.first().codes();
        if (csmanager::isYesNoList(entries))
            continue;
        const QString key = mappingKey(mapping.dataDefId(), mapping.fieldName());
        // The key comes into being with its first entry: a list without entries, like a missing or
        // a yes/no list, leaves no key, and validation then accepts any value for that field.
        for (const OV_CodeListEntry &entry : entries) {
            m_displayTexts[key].append(entry.displayText());
            valid[key].append(entry.code());
        }
    }
    QMutexLocker lock(&csmanager::validCodesLock);
    csmanager::validCodeTable = valid;
}

// Static and independent of m_mutex, so validation can ask without creating the manager. The
// returned hash is an implicitly shared copy, which a later reload does not change.
QHash<QString, QStringList> OV_ClassSystemManager::validCodes()
{
    QMutexLocker lock(&csmanager::validCodesLock);
    return csmanager::validCodeTable;
}

void OV_ClassSystemManager::reloadCodeListMappings()
{
    QMutexLocker lock(&m_mutex);
    Connection db(m_connection, m_connectionThread);
    loadMappingsLocked(db);
}

QStringList OV_ClassSystemManager::codeListValues(const QString &dataDefId, const QString &fieldName) const
{
    QMutexLocker lock(&m_mutex);
    return m_displayTexts.value(mappingKey(dataDefId, fieldName));
}

OV_CodeListChoiceModel *OV_ClassSystemManager::codeListModel(const QString &key)
{
    QMutexLocker lock(&m_mutex);
    // The mapping is checked before the cache, so a key that reloadCodeListMappings dropped gives
    // null even if its model was built earlier. A key that is still mapped keeps its cached model.
    const auto mapping = m_mappings.constFind(key);
    if (mapping == m_mappings.constEnd())
        return nullptr;
    if (OV_CodeListChoiceModel *cached = m_codeListModels.value(key))
        return cached;
    // Declared after the lock and so destroyed before the lock is released. Table objects made
    // from it are declared later still and are gone before a cloned connection is removed, as Qt
    // requires of anything using that connection.
    Connection db(m_connection, m_connectionThread);
    auto lists = db.table<OV_CodeListTableObject>();
    const QList<Orvelo_CodeList> found = lists->select({mapping->codeListId()}, OV_CodeListTable::WhereById);
    if (found.isEmpty())
        return nullptr;
    auto *model = new OV_CodeListChoiceModel;
    model->setEntriesIndexed(found.first().codes());
    adopt(model);
    m_codeListModels.insert(key, model);
    return model;
}

// ---- class systems, classes and properties ----

void OV_ClassSystemManager::setCurrentClass(const QUuid &classSystemId, const QUuid &classId)
{
    QMutexLocker lock(&m_mutex);
    Connection db(m_connection, m_connectionThread);
    setCurrentClassLocked(db, classSystemId, classId);
}

void OV_ClassSystemManager::setCurrentClassLocked(Connection &db, const QUuid &classSystemId, const QUuid &classId)
{
    // One pair of model and proxy is built for a class system and reused from then on, so changing
    // the class within a system keeps the model that views already show. Both are created without
    // parent, so each has to be moved to the application's thread by itself.
    if (!m_classModels.contains(classSystemId)) {
        ClassModels models;
        models.model = new OV_ClassifiationClassesModel;
        models.proxy = new OV_ClassifiationClassesModel_Proxy;
        auto classes = db.table<OV_ClassSystemClasses_Db_Object>();
        models.model->setItems(classes->select({classSystemId}, 1));
        models.proxy->setSourceModel(models.model);
        adopt(models.model);
        adopt(models.proxy);
        m_classModels.insert(classSystemId, models);
    }
    m_currentClassId = classId;
    m_current = m_classModels.value(classSystemId);
    loadClassPropertiesLocked(db, classSystemId, classId);
}

void OV_ClassSystemManager::loadClassProperties(const QUuid &classSystemId, const QUuid &classId)
{
    QMutexLocker lock(&m_mutex);
    Connection db(m_connection, m_connectionThread);
    loadClassPropertiesLocked(db, classSystemId, classId);
}

void OV_ClassSystemManager::loadClassPropertiesLocked(Connection &db, const QUuid &classSystemId,
                                                      const QUuid &classId)
{
    // The system id changes together with the properties, because valueModelForAttribute combines
    // the two in its selects and cache keys.
    m_currentSystemId = classSystemId;
    m_currentProperties = propertiesLocked(db, classSystemId, classId);
}

QHash<QString, OrveloItem> OV_ClassSystemManager::propertiesOfClass(const QUuid &classSystemId, const QUuid &classId)
{
    QMutexLocker lock(&m_mutex);
    Connection db(m_connection, m_connectionThread);
    return propertiesLocked(db, classSystemId, classId);
}

QHash<QString, OrveloItem> OV_ClassSystemManager::propertiesLocked(Connection &db, const QUuid &classSystemId,
                                                                   const QUuid &classId)
{
    const std::pair<QUuid, QUuid> key(classSystemId, classId);
    // Looked up by iterator, not by value(): an empty map for a class without properties is a
    // valid cached answer and must not lead to another select.
    const auto cached = m_propertiesByClass.constFind(key);
    if (cached != m_propertiesByClass.constEnd())
        return cached.value();
    auto table = db.table<OV_ClassSystemClassesXProperties>();
    QHash<QString, OrveloItem> properties;
    const QList<OrveloItem> rows = table->select({classSystemId, classId}, 4);
    for (const OrveloItem &row : rows)
        properties.insert(row.value(OV_ClassSystemClassesXProperties::propertyCodeFieldId).toString(), row);
    m_propertiesByClass.insert(key, properties);
    return properties;
}

QHash<QString, OrveloItem> OV_ClassSystemManager::classProperties() const
{
    QMutexLocker lock(&m_mutex);
    return m_currentProperties;
}

QString OV_ClassSystemManager::propertyLength(const QString &propertyCode) const
{
    QMutexLocker lock(&m_mutex);
    const auto it = m_currentProperties.constFind(propertyCode);
    if (it == m_currentProperties.constEnd())
        return QString();
    return it->value(OV_ClassSystemClassesXProperties::lengthFieldId).toString();
}

QHash<QString, OrveloItem> OV_ClassSystemManager::classesOfSystem(const QUuid &classSystemId)
{
    QMutexLocker lock(&m_mutex);
    Connection db(m_connection, m_connectionThread);
    return classesLocked(db, classSystemId);
}

QHash<QString, OrveloItem> OV_ClassSystemManager::classesLocked(Connection &db, const QUuid &classSystemId)
{
    const auto cached = m_classesBySystem.constFind(classSystemId);
    if (cached != m_classesBySystem.constEnd())
        return cached.value();
    auto table = db.table<OV_ClassSystemClasses_Db_Object>();
    QHash<QString, OrveloItem> classes;
    const QList<OrveloItem> rows = table->select({classSystemId}, 1);
    for (const OrveloItem &row : rows)
        classes.insert(row.value(csmanager::classCodeField).toString(), row);
    m_classesBySystem.insert(classSystemId, classes);
    return classes;
}

// The field name is checked before the lock, as it needs no shared state. A listed name gives null
// too as long as no class system has been selected.
QAbstractProxyModel *OV_ClassSystemManager::classProxyModel(const QString &fieldName, const QString &) const
{
    if (fieldName != QLatin1String("ClassificationGroupId") && fieldName != QLatin1String("UiClassSystemClassClasscode")
        && fieldName != QLatin1String("UiClassSystemClassClass"))
        return nullptr;
    QMutexLocker lock(&m_mutex);
    return m_current.proxy;
}

QUuid OV_ClassSystemManager::currentClassSystemId() const
{
    QMutexLocker lock(&m_mutex);
    return m_currentSystemId;
}

QUuid OV_ClassSystemManager::currentClassId() const
{
    QMutexLocker lock(&m_mutex);
    return m_currentClassId;
}

QHash<QString, OV_ClassSystem> OV_ClassSystemManager::classSystemsByName()
{
    QMutexLocker lock(&m_mutex);
    if (m_systemsLoaded)
        return m_systemsByName;
    Connection db(m_connection, m_connectionThread);
    auto systems = db.table<OV_ClassSystem_Db_Object>();
    QList<OV_ClassSystem> rows;
    // The rows come ordered by name and then id, so of several systems with one name the last by
    // id remains. A failed or empty select leaves m_systemsLoaded false, and the next call reads
    // again.
    if (systems->select(rows, {}, -1, -1, -1, {QStringLiteral("Name"), QStringLiteral("Id")})) {
        for (const OV_ClassSystem &row : std::as_const(rows))
            m_systemsByName.insert(row.name(), row);
        m_systemsLoaded = !m_systemsByName.isEmpty();
    }
    return m_systemsByName;
}

// The flag is reset with the map, since the flag alone decides whether classSystemsByName selects.
// Versions go too, as the release check would otherwise keep answering from the old ones. Property
// maps, value models and class models stay until the next bind().
void OV_ClassSystemManager::forgetClassSystems()
{
    QMutexLocker lock(&m_mutex);
    m_systemsByName.clear();
    m_systemsLoaded = false;
    m_classesBySystem.clear();
    m_versions.clear();
}

// ---- allowed values ----

OV_ClassificationAttributeValueModel *OV_ClassSystemManager::valueModelForAttribute(const QString &propertyCode)
{
    QMutexLocker lock(&m_mutex);
    const auto property = m_currentProperties.constFind(propertyCode);
    if (property == m_currentProperties.constEnd())
        return nullptr;
    const QUuid propertyId = property->value(csmanager::propertyIdField).toUuid();
    Connection db(m_connection, m_connectionThread);
    // Newer releases can list values per class: the rows for system, class and property are tried
    // first, and only if there are none do the values of the property as a whole apply. Example: a
    // property with 20 values in general and 3 for the current class yields the 3.
    if (isNewerReleaseLocked(db, m_currentSystemId)) {
        // The class id is part of the key because the answer may differ by class. The key for
        // other releases has two parts instead of three, so the two kinds cannot collide in
        // m_valueModels.
        const QStringList key {csmanager::braced(m_currentSystemId), csmanager::braced(m_currentClassId),
                               csmanager::braced(propertyId)};
        // A stored null pointer counts as found: it says that no values are listed, and saves the
        // selects on the next call.
        const auto cached = m_valueModels.constFind(key);
        if (cached != m_valueModels.constEnd())
            return cached.value();
        auto perClass = db.table<OV_ClassSystemCCxPRxVA_Db_Object>();
        const QList<OV_ClassSystemCCxPRxVA> classRows =
            perClass->select({m_currentSystemId, m_currentClassId, propertyId}, 4);
        OV_ClassificationAttributeValueModel *model = nullptr;
        if (!classRows.isEmpty()) {
            QList<OrveloItem> rows(classRows.cbegin(), classRows.cend());
            model = buildValueModel(rows, OV_ClassSystemCCxPRxVA_Db_Object::valueIdFieldId,
                                    OV_ClassSystemCCxPRxVA_Db_Object::valueCodeFieldId,
                                    OV_ClassSystemCCxPRxVA_Db_Object::translationFieldId,
                                    OV_ClassSystemCCxPRxVA_Db_Object::valueNameFieldId);
        } else {
            auto perProperty = db.table<OV_ClassSystemPropertiesXValues>();
            model = buildValueModel(perProperty->select({m_currentSystemId, propertyId}, 3),
                                    OV_ClassSystemPropertiesXValues::valueIdFieldId,
                                    OV_ClassSystemPropertiesXValues::valueCodeFieldId,
                                    OV_ClassSystemPropertiesXValues::translationFieldId,
                                    OV_ClassSystemPropertiesXValues::valueNameFieldId);
        }
        m_valueModels.insert(key, model);
        return model;
    }
    // For a release that is not newer than the reference, or whose version is unknown, values
    // depend on the property alone, so the classes of a system share one model per property.
    const QStringList key {csmanager::braced(m_currentSystemId), csmanager::braced(propertyId)};
    const auto cached = m_valueModels.constFind(key);
    if (cached != m_valueModels.constEnd())
        return cached.value();
    auto perProperty = db.table<OV_ClassSystemPropertiesXValues>();
    OV_ClassificationAttributeValueModel *model =
        buildValueModel(perProperty->select({m_currentSystemId, propertyId}, 3),
                        OV_ClassSystemPropertiesXValues::valueIdFieldId,
                        OV_ClassSystemPropertiesXValues::valueCodeFieldId,
                        OV_ClassSystemPropertiesXValues::translationFieldId,
                        OV_ClassSystemPropertiesXValues::valueNameFieldId);
    m_valueModels.insert(key, model);
    return model;
}

// Returns null for no rows, which valueModelForAttribute caches as the answer. The list keeps each
// row in the order read, while byCode keeps the last row of a code: rows A, B, A give three values
// and two codes.
OV_ClassificationAttributeValueModel *OV_ClassSystemManager::buildValueModel(const QList<OrveloItem> &rows,
                                                                             int valueIdField, int codeField,
                                                                             int translationField, int nameField)
{
    if (rows.isEmpty())
        return nullptr;
    QList<OV_ClassificationAttributeValue> values;
    QHash<QString, OV_ClassificationAttributeValue> byCode;
    values.reserve(rows.size());
    for (const OrveloItem &row : rows) {
        const QString code = row.value(codeField).toString();
        const OV_ClassificationAttributeValue value = OV_ClassificationAttributeValue::make(
            row.value(valueIdField), code, row.value(translationField).toString(), row.value(nameField).toString());
        values.append(value);
        byCode.insert(code, value);
    }
    auto *model = new OV_ClassificationAttributeValueModel;
    model->setValues(values, byCode);
    adopt(model);
    return model;
}

// ---- versions ----

bool OV_ClassSystemManager::isNewerVersion(const QString &version, const QString &reference)
{
    // The order of the tests matters: with both texts empty the reference decides and the result
    // is true.
    if (reference.trimmed().isEmpty())
        return true;
    if (version.trimmed().isEmpty())
        return false;
    return OV_VersionRule::isNewer(version, reference);
}

bool OV_ClassSystemManager::isNewerRelease(const QUuid &classSystemId)
{
    QMutexLocker lock(&m_mutex);
    Connection db(m_connection, m_connectionThread);
    return isNewerReleaseLocked(db, classSystemId);
}

bool OV_ClassSystemManager::isNewerReleaseLocked(Connection &db, const QUuid &classSystemId)
{
    auto cached = m_versions.constFind(classSystemId);
    if (cached == m_versions.constEnd()) {
        auto systems = db.table<OV_ClassSystem_Db_Object>();
        const QList<OV_ClassSystem> rows = systems->select({classSystemId}, OV_ClassSystem_Db_Object::ById);
        // Nothing is cached for a missing row, so a class system stored later is found on the next
        // call. An existing row with an empty version is cached and gives false, as the reference
        // is set.
        if (rows.isEmpty())
            return false;
        cached = m_versions.insert(classSystemId, rows.first().version());
    }
    return isNewerVersion(cached.value(), csmanager::releaseReference);
}

// ---- data types and units ----

void OV_ClassSystemManager::loadDataTypesLocked(Connection &db)
{
    // The filled hash serves as the loaded flag: after a read without rows, the table is selected
    // again on the next call.
    if (!m_dataTypes.isEmpty())
        return;
    auto table = db.table<OV_ClassSystemDataTypes_Db_Object>();
    const QList<OrveloItem> rows = table->select({}, -1);
    for (const OrveloItem &row : rows)
        m_dataTypes.insert(row.value(csmanager::Id).toUuid(), row);
}

void OV_ClassSystemManager::loadUnitsLocked(Connection &db)
{
    if (!m_units.isEmpty())
        return;
    auto table = db.table<OV_ClassSystemUnits_Db_Object>();
    const QList<OrveloItem> rows = table->select({}, -1);
    for (const OrveloItem &row : rows)
        m_units.insert(row.value(csmanager::Id).toUuid(), row);
}

// Goes from id to row to type name, and leaves the step from name to number to
// OV_DataObjectManager. An unknown id gives 0 without asking it.
int OV_ClassSystemManager::dataTypeOf(const QUuid &dataTypeId)
{
    QMutexLocker lock(&m_mutex);
    Connection db(m_connection, m_connectionThread);
    loadDataTypesLocked(db);
    const auto it = m_dataTypes.constFind(dataTypeId);
    if (it == m_dataTypes.constEnd())
        return 0;
    return OV_DataObjectManager::variantTypeByName(it->value(csmanager::dataTypeField).toString());
}

QString OV_ClassSystemManager::dataTypeName(const QUuid &dataTypeId)
{
    QMutexLocker lock(&m_mutex);
    Connection db(m_connection, m_connectionThread);
    loadDataTypesLocked(db);
    const auto it = m_dataTypes.constFind(dataTypeId);
    if (it == m_dataTypes.constEnd())
        return QString();
    const QString name = it->value(csmanager::dataTypeField).toString();
    return name == QLatin1String("Invalid") ? it->value(csmanager::dataTypeCodeField).toString() : name;
}

QString OV_ClassSystemManager::unitName(const QUuid &unitId)
{
    QMutexLocker lock(&m_mutex);
    Connection db(m_connection, m_connectionThread);
    loadUnitsLocked(db);
    const auto it = m_units.constFind(unitId);
    // An unknown id gives an empty text, so callers cannot tell it from a unit whose short name is
    // empty.
    return it == m_units.constEnd() ? QString() : it->value(csmanager::unitShortNameField).toString();
}
