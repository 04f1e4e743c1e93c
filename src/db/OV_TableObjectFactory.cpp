/*
 * Makes table objects by name and puts each on a shared connection. The connection and the
 * register of filed objects are process-wide, each behind its own lock, so any thread may use
 * them. install() hands create() to the object manager, and itemTable() comes back to it through
 * that manager.
 */
#include "db/OV_TableObjectFactory.h"

#include "core/datadef/OV_DataObjectManager.h"
#include "core/datadef/OV_TableDefRegistry.h"
#include "db/OV_DynamicDbObject.h"
#include "db/Orvelo_DB_BaseObject.h"

#include <QHash>
#include <QMutex>
#include <QMutexLocker>
#include <QReadLocker>
#include <QReadWriteLock>
#include <QWriteLocker>

namespace OV_TableObjectFactory {

namespace {

struct SharedConnection
{
    QReadWriteLock lock;
    Orvelo_DB_Connection connection;
};

// Built on first use, so it is ready even for callers that run during static initialisation.
SharedConnection &shared()
{
    static SharedConnection instance;
    return instance;
}

struct FiledObjects
{
    QMutex mutex;
    QHash<QString, Orvelo_DB_BaseObject *> objects;
};

FiledObjects &filed()
{
    static FiledObjects registry;
    return registry;
}

} // namespace

Orvelo_DB_Connection connection()
{
    QReadLocker locker(&shared().lock);
    return shared().connection;
}

void setConnection(const Orvelo_DB_Connection &connection)
{
    QWriteLocker locker(&shared().lock);
    shared().connection = connection;
}

// A second object filed under the same name replaces the first, which is not deleted.
void fileTableObject(const QString &tableName, Orvelo_DB_BaseObject *object)
{
    QMutexLocker lock(&filed().mutex);
    filed().objects.insert(tableName, object);
}

Orvelo_DB_BaseObject *filedTableObject(const QString &tableName)
{
    QMutexLocker lock(&filed().mutex);
    return filed().objects.value(tableName);
}

void unfileTableObject(const QString &tableName)
{
    QMutexLocker lock(&filed().mutex);
    filed().objects.remove(tableName);
}

Orvelo_DB_BaseObject *create(const QString &tableName)
{
    Orvelo_DB_BaseObject *object = nullptr;
    // The register's lock is released before clone() runs, so the filed object's owner must keep
    // it alive until then.
    if (Orvelo_DB_BaseObject *source = filedTableObject(tableName)) {
        object = source->clone();
    } else if (OV_TableDefRegistry::contains(tableName)) {
        auto *dynamic = new OV_DynamicDbObject();
        dynamic->setTableDef(OV_TableDefRegistry::value(tableName));
        object = dynamic;
    }
    if (object)
        object->setConnection(connection());
    return object;
}

void install()
{
    OV_DataObjectManager::instance()->setDbObjectFactory(&create);
}

std::unique_ptr<Orvelo_DB_Object<OrveloItem>> itemTable(const QString &tableName, const Orvelo_DB_Connection &connection)
{
    std::unique_ptr<Orvelo_DB_Object<OrveloItem>> typed
        = itemTableOf(OV_DataObjectManager::instance()->createDbObject(tableName));
    // Replaces the connection that create() has already set.
    if (typed)
        typed->setConnection(connection);
    return typed;
}

std::unique_ptr<Orvelo_DB_Object<OrveloItem>> itemTableOf(Orvelo_DB_BaseObject *object)
{
    std::unique_ptr<Orvelo_DB_BaseObject> owned(object);
    auto *typed = dynamic_cast<Orvelo_DB_Object<OrveloItem> *>(owned.get());
    if (!typed)
        return nullptr;
    // Ownership passes to the result only after the cast succeeds; until then owned deletes the
    // object on return.
    owned.release();
    return std::unique_ptr<Orvelo_DB_Object<OrveloItem>>(typed);
}

} // namespace OV_TableObjectFactory
