/*
 * Turns replace lists and constraints into table rows and back, and keeps what was read for later
 * lookups. Each database call uses a short-lived table object that is given a connection first.
 * One non-recursive mutex guards the connection, both caches, the row list and the last error, and
 * it stays locked through the database call. The private write(), remove() and fail() expect their
 * caller to hold it. Signals go out after it is released, because a directly connected slot may
 * call back into the controller. After setDbConnection(), dbConnected() has to run to refill the
 * row list.
 */
#include "import/OV_ImportMappingController.h"

#include "db/OV_TableFailure.h"
#include "db/tables/OV_ImportConstraint_Db_Object.h"
#include "db/tables/OV_ImportReplaceList_Db_Object.h"

#include <QMutexLocker>

namespace {
namespace mappingcontroller {

// The stored columns of each kind.
QList<int> columnsOf(const OV_ImportReplaceList *)
{
    return {OV_ImportReplaceList_Db_Object::FieldId, OV_ImportReplaceList_Db_Object::FieldName,
            OV_ImportReplaceList_Db_Object::FieldOtherwise, OV_ImportReplaceList_Db_Object::FieldJson};
}

QList<int> columnsOf(const OV_ImportConstraint *)
{
    return {OV_ImportConstraint_Db_Object::FieldId, OV_ImportConstraint_Db_Object::FieldName,
            OV_ImportConstraint_Db_Object::FieldJson};
}

template<typename Item>
Item fromRow(const OrveloItem &row)
{
    Item item;
    // The null pointer is never dereferenced: its type alone picks the columnsOf() overload, so a
    // further item kind needs an overload of its own.
    for (int field : columnsOf(static_cast<const Item *>(nullptr))) {
        const QVariant value = row.value(field);
        // A column the row does not carry is skipped, so the item keeps its default there, as with
        // rows that hold just id and name.
        if (value.isValid())
            item.setValue(field, value);
    }
    return item;
}

template<typename Item>
OrveloItem toRow(const Item &item)
{
    OrveloItem row;
    for (int field : columnsOf(static_cast<const Item *>(nullptr)))
        row.setValue(field, item.value(field));
    return row;
}

} // namespace mappingcontroller
} // namespace

OV_ImportMappingController *OV_ImportMappingController::instance()
{
    // A local static is initialised once even when several threads arrive together. The object
    // belongs to the thread that makes the first call.
    static OV_ImportMappingController *controller = new OV_ImportMappingController;
    return controller;
}

Orvelo_DB_Connection OV_ImportMappingController::dbConnection() const
{
    QMutexLocker locker(&m_lock);
    return m_connection;
}

void OV_ImportMappingController::setDbConnection(const Orvelo_DB_Connection &connection)
{
    QMutexLocker locker(&m_lock);
    // m_rows is not touched here; it keeps the earlier rows until dbConnected() reads them anew.
    m_connection = connection;
    // What was read belongs to the previous database.
    m_lists.clear();
    m_constraints.clear();
}

void OV_ImportMappingController::dbConnected()
{
    {
        // The block ends the lock before the signal below. A slot that calls replaceListRows()
        // directly would otherwise wait for a mutex its own thread holds.
        QMutexLocker locker(&m_lock);
        OV_ImportReplaceList_Db_Object table;
        table.setConnection(m_connection);
        QList<OrveloItem> rows;
        m_rows.clear();
        if (table.select(rows, QVariantList(), OV_ImportReplaceList_Db_Object::WhereNameList)) {
            for (const OrveloItem &row : std::as_const(rows))
                m_rows.append(mappingcontroller::fromRow<OV_ImportReplaceList>(row));
        }
    }
    emit replaceListRowsChanged();
}

template<typename Item, typename Table>
bool OV_ImportMappingController::lookup(QCache<QUuid, std::optional<Item>> &cache, const QUuid &id, Item *out,
                                        Orvelo_DB_Connection *connection, bool rememberAbsent)
{
    QMutexLocker locker(&m_lock);
    // Three states: no entry means the id has to be read, an empty optional means it is known to
    // be absent, a filled one is the item. The key is the id alone, so a caller's own connection
    // must lead to the same database as m_connection.
    if (const std::optional<Item> *cached = cache.object(id)) {
        // out may be null when only the existence matters; it is left untouched whenever the
        // result is false.
        if (cached->has_value() && out)
            *out = cached->value();
        return cached->has_value();
    }
    Table table;
    table.setConnection(connection ? *connection : m_connection);
    QList<OrveloItem> rows;
    table.select(rows, QVariantList{QVariant(id)}, Table::WhereById);
    if (rows.isEmpty()) {
        if (rememberAbsent)
            cache.insert(id, new std::optional<Item>(), 1);
        return false;
    }
    const Item item = mappingcontroller::fromRow<Item>(rows.first());
    // The cache takes ownership of the pointer. Each entry costs 1, so cacheSize counts entries.
    cache.insert(id, new std::optional<Item>(item), 1);
    if (out)
        *out = item;
    return true;
}

bool OV_ImportMappingController::replaceList(const QUuid &id, OV_ImportReplaceList *out,
                                             Orvelo_DB_Connection *connection)
{
    // An absent list is not remembered, so each lookup of a missing id asks the table again.
    return lookup<OV_ImportReplaceList, OV_ImportReplaceList_Db_Object>(m_lists, id, out, connection, false);
}

bool OV_ImportMappingController::constraint(const QUuid &id, OV_ImportConstraint *out,
                                            Orvelo_DB_Connection *connection)
{
    // An absent constraint stays remembered until saving, deleting, clearing, a new connection or
    // the cache limit drops the entry.
    return lookup<OV_ImportConstraint, OV_ImportConstraint_Db_Object>(m_constraints, id, out, connection, true);
}

bool OV_ImportMappingController::fail(QMutexLocker<QMutex> &locker, const OV_Error &failure)
{
    m_error = failure.message();
    // The text is copied under the lock, since m_error may change as soon as it is released.
    // Unlocking first lets a slot of error() call lastError().
    const QString text = m_error;
    locker.unlock();
    emit error(text);
    return false;
}

template<typename Table, typename Item>
OV_Result<> OV_ImportMappingController::write(const Item &item, bool insert)
{
    Table table;
    table.setConnection(m_connection);
    const QList<OrveloItem> rows{mappingcontroller::toRow(item)};
    return OV_TableResult(insert ? table.insert(rows) : table.update(rows, -1), table);
}

template<typename Table>
OV_Result<> OV_ImportMappingController::remove(const QUuid &id)
{
    Table table;
    table.setConnection(m_connection);
    return OV_TableResult(table.deleteRecords(Table::WhereById, {{int(Table::FieldId), QVariant(id)}}), table);
}

bool OV_ImportMappingController::addReplaceList(const OV_ImportReplaceList &list)
{
    QMutexLocker locker(&m_lock);
    if (const OV_Result<> done = write<OV_ImportReplaceList_Db_Object>(list, true); !done)
        return fail(locker, done.error());
    // A lookup of the id before the add remembered nothing; a stale entry
    // of a deleted list with the same id must not stay.
    m_lists.remove(list.id());
    m_rows.append(list);
    locker.unlock();
    emit replaceListRowsChanged();
    return true;
}

bool OV_ImportMappingController::updateReplaceList(const OV_ImportReplaceList &list)
{
    QMutexLocker locker(&m_lock);
    if (const OV_Result<> done = write<OV_ImportReplaceList_Db_Object>(list, false); !done)
        return fail(locker, done.error());
    m_lists.remove(list.id());
    return true;
}

bool OV_ImportMappingController::deleteReplaceList(const QUuid &id)
{
    QMutexLocker locker(&m_lock);
    if (const OV_Result<> done = remove<OV_ImportReplaceList_Db_Object>(id); !done)
        return fail(locker, done.error());
    m_lists.remove(id);
    m_rows.erase(std::remove_if(m_rows.begin(), m_rows.end(),
                                [&id](const OV_ImportReplaceList &row) { return row.id() == id; }),
                 m_rows.end());
    locker.unlock();
    emit replaceListRowsChanged();
    return true;
}

bool OV_ImportMappingController::saveConstraint(const OV_ImportConstraint &constraint)
{
    // The lock covers both the check and the write, so no other call on this controller can store
    // the same id between them.
    QMutexLocker locker(&m_lock);
    OV_ImportConstraint_Db_Object table;
    table.setConnection(m_connection);
    QList<OrveloItem> rows;
    const bool stored = table.select(rows, QVariantList{QVariant(constraint.id())}, OV_ImportConstraint_Db_Object::WhereById)
                        && !rows.isEmpty();
    if (const OV_Result<> done = write<OV_ImportConstraint_Db_Object>(constraint, !stored); !done)
        return fail(locker, done.error());
    m_constraints.remove(constraint.id());
    return true;
}

bool OV_ImportMappingController::deleteConstraint(const QUuid &id)
{
    QMutexLocker locker(&m_lock);
    if (const OV_Result<> done = remove<OV_ImportConstraint_Db_Object>(id); !done)
        return fail(locker, done.error());
    m_constraints.remove(id);
    return true;
}

void OV_ImportMappingController::clearConstraints()
{
    QMutexLocker locker(&m_lock);
    m_constraints.clear();
}

QString OV_ImportMappingController::lastError() const
{
    // A later success does not clear the text, so it describes the latest failure and means
    // something only after a call returned false.
    QMutexLocker locker(&m_lock);
    return m_error;
}

QList<OV_ImportReplaceList> OV_ImportMappingController::replaceListRows() const
{
    QMutexLocker locker(&m_lock);
    return m_rows;
}

OrveloItem OV_ImportMappingController::rowOf(const OV_ImportReplaceList &list)
{
    return mappingcontroller::toRow(list);
}

OrveloItem OV_ImportMappingController::rowOf(const OV_ImportConstraint &constraint)
{
    return mappingcontroller::toRow(constraint);
}

OV_ImportReplaceList OV_ImportMappingController::replaceListOf(const OrveloItem &row)
{
    return mappingcontroller::fromRow<OV_ImportReplaceList>(row);
}

OV_ImportConstraint OV_ImportMappingController::constraintOf(const OrveloItem &row)
{
    return mappingcontroller::fromRow<OV_ImportConstraint>(row);
}
