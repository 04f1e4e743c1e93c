/*
 * Builds a test database by creating table objects, giving them one shared connection and letting
 * them create their tables in reference order. That order is the rule the rest depends on: setUp()
 * creates along it and clear() deletes against it. Statements of the tests go through sqlName(),
 * count(), exec() and scalar(), which run on the same connection as the table objects. The media
 * history table is created and emptied separately, as it is not in the list of tables.
 */
#include "MasterFixture.h"

#include "db/dialect/OV_SqlDriver.h"
#include "db/tables/OV_AssortmentXTargetSystem_DB_Object.h"
#include "db/tables/OV_ClassSystem_Db_Object.h"
#include "db/tables/OV_FlagEntry_DB_Object.h"
#include "db/tables/OV_ImportProfileEntry_DB_Object.h"
#include "db/tables/OV_ImportProfile_DB_Object.h"
#include "db/tables/OV_KeyValue_Db_Object.h"
#include "db/tables/OV_Mapping_Db_Object.h"
#include "db/tables/OV_Supplier_DB_Object.h"
#include "db/tables/OV_TargetSystem_DB_Object.h"
#include "db/tables/Orvelo_Artikel_Db_Object.h"
#include "db/tables/Orvelo_Assortment_Db_Object.h"
#include "db/tables/Orvelo_Client_Db_Object.h"
#include "db/tables/Orvelo_MedienDetails_DB_Object.h"
#include "db/tables/Orvelo_Medien_DB_Object.h"

using TableTestSupport::isClassTable;

QString MasterFixture::setUp(const QString &prefix)
{
    if (!fixture.setUp(prefix))
        return fixture.problem();
    connection = fixture.open();
    if (!connection.isOpen())
        return QStringLiteral("connection did not open: ") + connection.lastError();
    // Over ODBC the class-system database is made when it is first used; the
    // class tables below are created through the main connection.
    if (OV_SqlDriver(connection.driverName()).isOdbc() && !connection.eclassDatabase().isOpen())
        return QStringLiteral("class-system database did not open: ") + connection.lastError();
    // Hands the new object to the vector, which deletes it in tearDown(). A table added here must
    // come after those it refers to.
    const auto add = [this](Orvelo_DB_BaseObject *table) { tables.emplace_back(table); };
    add(new Orvelo_Client_Db_Object);
    add(new Orvelo_Assortment_Db_Object);
    add(new OV_Supplier_DB_Object);
    add(new OV_TargetSystem_DB_Object);
    add(new OV_AssortmentXTargetSystem_DB_Object);
    add(new OV_FlagEntry_DB_Object);
    add(new OV_ClassSystem_Db_Object);
    // The vector deletes what it holds, so it gets a clone and not the object that forName()
    // returns.
    for (const char *lookup : {"ImportTriggers", "ImportActions", "MappingTypes"})
        add(OV_KeyValue_Db_Object::forName(QString::fromLatin1(lookup))->clone());
    add(new OV_Mapping_Db_Object);
    add(new OV_ImportProfile_DB_Object);
    add(new OV_ImportProfileEntry_DB_Object);
    add(new Orvelo_Artikel_Db_Object);
    add(new Orvelo_Medien_DB_Object);
    add(new Orvelo_MedienDetails_DB_Object);

    // Borrowed pointers in creation order. The list is separate from the owning vector because it
    // also takes in the history object, which belongs to its table.
    QList<Orvelo_DB_BaseObject *> created;
    for (const auto &table : tables) {
        // What the schema creator does for the class-system tables.
        table->setUseEclassDatabase(isClassTable(table->tableName()));
        // Schema choice and connection are set on the table objects before the loop below creates
        // anything.
        table->setConnection(connection);
        created.append(table.get());
        if (table->tableName() == QLatin1String("Medien"))
            created.append(table->historyObject());
    }
    for (Orvelo_DB_BaseObject *table : std::as_const(created)) {
        const QString error = TableTestSupport::createNamedTable(*table, db());
        if (!error.isEmpty())
            return error;
    }
    return QString();
}

void MasterFixture::tearDown()
{
    // The table objects were given the connection, so they go first. Replacing the closed handle
    // then leaves none in this member when the fixture removes its database.
    tables.clear();
    connection.close();
    connection = Orvelo_DB_Connection();
    fixture.tearDown();
}

void MasterFixture::clear()
{
    exec(QStringLiteral("DELETE FROM ") + sqlName(QStringLiteral("Medienhistory")));
    // Backwards, so that referring rows go before the rows they refer to: MedienDetails comes
    // first and Clients last.
    for (auto it = tables.rbegin(); it != tables.rend(); ++it)
        exec(QStringLiteral("DELETE FROM ") + sqlName((*it)->tableName()));
}

Orvelo_DB_BaseObject *MasterFixture::table(const QString &name) const
{
    // Finds the tables added in setUp() by exact name. Any other name gives nullptr, and so does
    // Medienhistory; the caller has to know the name, as the result is often cast and used
    // directly.
    for (const auto &table : tables) {
        if (table->tableName() == name)
            return table.get();
    }
    return nullptr;
}

QString MasterFixture::sqlName(const QString &table) const
{
    // Class-system tables live in their own schema, so the fixture names them; the others need
    // just the dialect's quoting.
    return isClassTable(table) ? fixture.classTable(table) : dialect().quote(table);
}

int MasterFixture::count(const QString &table, const QString &where, const QVariantList &values)
{
    return TableTestSupport::countRows(db(), sqlName(table), TableTestSupport::whereClause(where), values);
}

QString MasterFixture::exec(const QString &sql, const QVariantList &values)
{
    return BackendFixture::exec(db(), sql, values);
}

QVariant MasterFixture::scalar(const QString &sql, const QVariantList &values)
{
    return BackendFixture::scalar(db(), sql, values);
}
