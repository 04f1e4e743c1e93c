/*
 * Keeps configuration documents as blobs in the config item table and converts them to and from
 * data parameters and table definitions. Every load and save passes through readConfigValue or
 * writeConfigValue, which look a row up by group id, name and type. The group id comes from
 * loadOnConnect, so that call has to succeed before any other; until then the lookups run with a
 * null group. Failures go through fail, which keeps the text for lastError.
 */
#include "db/OV_ConfigManager.h"

#include "core/Uuid.h"
#include "core/datadef/OV_DataObjectManager.h"
#include "core/datadef/OV_DataParameter.h"
#include "db/tables/OV_ConfigGroup_Db_Object.h"
#include "db/tables/OV_ConfigItem_Db_Object.h"

#include <QBinaryJson>
#include <QCryptographicHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>

namespace {

const QString dataTypesName = QStringLiteral("datatypes");
const QString dataTypesType = QStringLiteral("dataconfig");
const QString sqlTablesName = QStringLiteral("sqlTables");
const QString sqlTablesType = QStringLiteral("db");

} // namespace

OV_ConfigManager *OV_ConfigManager::instance()
{
    // Created on the first call and never deleted, so the pointer stays valid until the process
    // ends.
    static OV_ConfigManager *manager = new OV_ConfigManager;
    return manager;
}

// Always returns false, so a caller can record the error and leave in one statement. Success does
// not clear the text: lastError only means something right after a call returned false.
bool OV_ConfigManager::fail(const QString &error)
{
    m_lastError = error;
    return false;
}

bool OV_ConfigManager::loadOnConnect(const QString &groupName)
{
    OV_ConfigGroup_Db_Object *groups = OV_ConfigGroup_Db_Object::instance();
    // Reset first, so that a connect to another database cannot go on with the group id of the
    // previous one. The loop runs to its end: among several groups of the same name the last one
    // selected counts.
    m_groupId = QUuid();
    for (const OV_ConfigGroup &group : groups->select(QVariantList())) {
        if (group.name() == groupName)
            m_groupId = group.id();
    }
    if (m_groupId.isNull()) {
        OV_ConfigGroup group;
        group.setId(createUuid(1));
        group.setName(groupName);
        group.setDescription(groupName);
        if (!groups->insertItem(group))
            return fail(groups->lastError());
        // Taken over only after the insert succeeded; a failed insert leaves the id null.
        m_groupId = group.id();
    }
    // A database without stored data types is no failure of the connect; a
    // stored document that cannot be read is.
    QByteArray data;
    if (!readConfigValue(dataTypesName, dataTypesType, data))
        return false;
    // Empty data must not reach the parser, which would report it as a parse error and fail the
    // connect.
    return data.isEmpty() || loadDataTypes(data);
}

bool OV_ConfigManager::readConfigValue(const QString &name, const QString &type, QByteArray &data)
{
    OV_ConfigItem_Db_Object *items = OV_ConfigItem_Db_Object::instance();
    QList<OV_ConfigItem> rows;
    if (!items->select(rows, {m_groupId, name, type}, OV_ConfigItem_Db_Object::WhereDocument))
        return fail(items->lastError());
    if (!rows.isEmpty())
        data = rows.first().configData();
    return true;
}

bool OV_ConfigManager::writeConfigValue(const QString &name, const QString &type, const QByteArray &data)
{
    OV_ConfigItem_Db_Object *items = OV_ConfigItem_Db_Object::instance();
    QList<OV_ConfigItem> rows;
    if (!items->select(rows, {m_groupId, name, type}, OV_ConfigItem_Db_Object::WhereDocument))
        return fail(items->lastError());

    // Computed once for both branches, because the checksum has to change together with the data
    // it covers.
    const QByteArray checksum = QCryptographicHash::hash(data, QCryptographicHash::Sha256);
    bool written = false;
    if (rows.isEmpty()) {
        OV_ConfigItem item;
        item.setId(createUuid(1));
        item.setGroupId(m_groupId);
        item.setName(name);
        item.setType(type);
        item.setChecksum(checksum);
        item.setConfigData(data);
        written = items->insertItem(item);
    } else {
        // Changes a copy of the stored row, so its id, group, name and type stay as they are and
        // later lookups still find it.
        OV_ConfigItem row = rows.first();
        row.setConfigData(data);
        row.setChecksum(checksum);
        written = items->update(QList<OV_ConfigItem>{row}, -1);
    }
    return written || fail(items->lastError());
}

bool OV_ConfigManager::loadDataTypes()
{
    QByteArray data;
    if (!readConfigValue(dataTypesName, dataTypesType, data))
        return false;
    // Unlike loadOnConnect, this passes empty data on: with no document stored the parser reports
    // an error and the call returns false.
    return loadDataTypes(data);
}

bool OV_ConfigManager::loadDataTypes(const QByteArray &data)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(data, &error);
    // Both checks come before the hand-over to the object manager, so an unreadable document
    // leaves its current parameters untouched.
    if (error.error != QJsonParseError::NoError)
        return fail(tr("OV_ConfigManager datatypes json parse error : %1").arg(error.errorString()));
    if (!document.isObject() || !document.object().value(QStringLiteral("DataTypes")).isArray())
        return fail(tr("OV_ConfigManager datatypes document holds no \"DataTypes\" array"));
    QList<OV_DataParameter> parameters;
    OV_DataParameter::listFromJson(document.object().value(QStringLiteral("DataTypes")).toArray(), parameters);
    OV_DataObjectManager::instance()->setDataParameters(parameters);
    return true;
}

bool OV_ConfigManager::saveDataTypes()
{
    const QList<OV_DataParameter> parameters = OV_DataObjectManager::instance()->dataParameters().values();
    const QJsonObject object{{QStringLiteral("DataTypes"), OV_DataParameter::listToJson(parameters)}};
    return writeConfigValue(dataTypesName, dataTypesType, QJsonDocument(object).toJson(QJsonDocument::Indented));
}

bool OV_ConfigManager::loadSqlTables(QList<OV_TableDef> &tables)
{
    QByteArray data;
    if (!readConfigValue(sqlTablesName, sqlTablesType, data))
        return false;
    // Validate makes malformed data come back as a null document. Empty data gives one too, so
    // this call fails when nothing is stored, while loadSqlTablesArray succeeds with an empty
    // array.
    const QJsonDocument document = QBinaryJson::fromBinaryData(data, QBinaryJson::Validate);
    if (document.isNull())
        return fail(tr("sqlTables json document is Null "));
    OV_TableDef::listFromJson(document.object().value(QStringLiteral("sqlTables")).toArray(), tables);
    return true;
}

bool OV_ConfigManager::saveSqlTables(const QList<OV_TableDef> &tables)
{
    QJsonArray array;
    OV_TableDef::listToJson(tables, array);
    return saveSqlTablesArray(array);
}

bool OV_ConfigManager::loadSqlTablesArray(QJsonArray &tables)
{
    QByteArray data;
    if (!readConfigValue(sqlTablesName, sqlTablesType, data))
        return false;
    // Cleared only after the read succeeded: a refused read leaves the caller's array alone, a
    // blob that does not validate leaves it empty.
    tables = QJsonArray();
    if (data.isEmpty())
        return true;
    const QJsonDocument document = QBinaryJson::fromBinaryData(data, QBinaryJson::Validate);
    if (document.isNull())
        return fail(tr("sqlTables json document is Null "));
    tables = document.object().value(QStringLiteral("sqlTables")).toArray();
    return true;
}

bool OV_ConfigManager::saveSqlTablesArray(const QJsonArray &tables)
{
    // The member name must match the one both load methods ask for; under another name they would
    // return no tables and still report success.
    const QJsonObject object{{QStringLiteral("sqlTables"), tables}};
    return writeConfigValue(sqlTablesName, sqlTablesType, QBinaryJson::toBinaryData(QJsonDocument(object)));
}
