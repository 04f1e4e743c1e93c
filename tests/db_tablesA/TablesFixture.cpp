/*
 * Builds a test database in two layers on one connection: small parent tables from a fixed list,
 * then the table objects the caller passes in. setUp() stops at the first failure and returns its
 * text, so an empty result means that both layers exist. clear() empties the same tables in
 * reverse order of creation, and tearDown() lets go of the table objects before it closes the
 * connection. Raw statements go through exec(), with names and ids put into the dialect's form by
 * quote() and uuid().
 */
#include "TablesFixture.h"

#include "core/datadef/OV_TableDef.h"
#include "db/dialect/OV_SqlDialect.h"

#include <QMetaType>

namespace {

// One parent table. The key becomes field 1 and extraUuidColumn field 2; nullptr there means the
// table has the key column alone.
struct Reference
{
    const char *table;
    const char *key;
    int type;
    const char *extraUuidColumn;
};

const Reference referenceTables[] = {
    {"MappingTypes", "Key", QMetaType::Int, nullptr},
    {"GroupTypes", "Key", QMetaType::Int, nullptr},
    {"Clients", "Id", QMetaType::QUuid, nullptr},
    {"Assortments", "Id", QMetaType::QUuid, "ClientId"},
    {"PublishingChannels", "Id", QMetaType::QUuid, nullptr},
};

} // namespace

QString TablesFixture::setUp(const QString &prefix, const QList<Orvelo_DB_BaseObject *> &tableObjects)
{
    if (!fixture.setUp(prefix))
        return fixture.problem();
    connection = fixture.open();
    if (!connection.isOpen())
        return QStringLiteral("connection did not open: ") + connection.lastError();
    // The parents come before the caller's tables so that the foreign keys of those tables have
    // something to refer to.
    for (const Reference &reference : referenceTables) {
        // A definition of its own, outside the registry, so that the real
        // table classes of these names are not touched.
        OV_TableDef def;
        def.setTableName(QString::fromLatin1(reference.table));
        def.addPrimaryKeyField(QString::fromLatin1(reference.key), 1, reference.type);
        if (reference.extraUuidColumn)
            def.addField(QString::fromLatin1(reference.extraUuidColumn), 2, QMetaType::QUuid);
        auto object = std::make_unique<Orvelo_DB_Object<OrveloItem>>();
        object->setTableDefinition(def);
        object->setConnection(connection);
        const QString error = TableTestSupport::createNamedTable(*object, db());
        if (!error.isEmpty())
            return error;
        // Reached only once the table exists, so clear() and referenceTable() don't meet an object
        // whose creation failed.
        references.push_back(std::move(object));
    }
    // Borrowed pointers: the caller keeps ownership, and the objects must live as long as clear()
    // may be called.
    tables = tableObjects;
    for (Orvelo_DB_BaseObject *table : std::as_const(tables)) {
        table->setConnection(connection);
        const QString error = TableTestSupport::createNamedTable(*table, db());
        if (!error.isEmpty())
            return error;
    }
    return QString();
}

void TablesFixture::tearDown()
{
    references.clear();
    tables.clear();
    connection.close();
    connection = Orvelo_DB_Connection();
    fixture.tearDown();
}

void TablesFixture::clear()
{
    // With tables created as A, B, C the deletes run C, B, A, so a list ordered parents first is
    // emptied children first. The parents of referenceTables follow last.
    for (auto it = tables.crbegin(); it != tables.crend(); ++it)
        exec(QStringLiteral("DELETE FROM ") + quote((*it)->tableName()));
    for (auto it = references.crbegin(); it != references.crend(); ++it)
        exec(QStringLiteral("DELETE FROM ") + quote((*it)->tableName()));
}

int TablesFixture::count(const QString &table, const QString &where, const QVariantList &values)
{
    return TableTestSupport::countRows(db(), quote(table), where, values);
}

QString TablesFixture::exec(const QString &sql, const QVariantList &values)
{
    return BackendFixture::exec(db(), sql, values);
}

QString TablesFixture::quote(const QString &name) const
{
    return dialect().quote(name);
}

QString TablesFixture::insertColumns(const QString &table, const QStringList &columns, const QVariantList &values)
{
    QStringList quoted;
    for (const QString &column : columns)
        quoted.append(quote(column));
    // One placeholder per column: three columns give "?,?,?". The values are bound by position, so
    // they must match the columns in number and order.
    const QString marks = QStringList(QList<QString>(columns.size(), QStringLiteral("?"))).join(QLatin1Char(','));
    return exec(QStringLiteral("INSERT INTO ") + quote(table) + QStringLiteral(" (") + quoted.join(QLatin1Char(','))
                    + QStringLiteral(") VALUES (") + marks + QLatin1Char(')'),
                values);
}

QVariant TablesFixture::uuid(const QUuid &id) const
{
    return dialect().uuidValue(id);
}

// The result stays owned by references and is valid until tearDown(); an unknown name gives
// nullptr.
Orvelo_DB_Object<OrveloItem> *TablesFixture::referenceTable(const QString &table)
{
    for (const auto &object : references) {
        if (object->tableName() == table)
            return object.get();
    }
    return nullptr;
}

bool TablesFixture::addReference(const QString &table, const QVariant &key, const QVariant &extra)
{
    Orvelo_DB_Object<OrveloItem> *object = referenceTable(table);
    if (!object) {
        lastError = QStringLiteral("no stand-in table ") + table;
        return false;
    }
    OrveloItem row;
    // Fields 1 and 2 are the numbers setUp() gave the key and the extra column.
    row.setValue(1, key);
    row.setValue(2, extra);
    const bool ok = object->insertItem(row);
    lastError = object->lastError();
    return ok;
}
