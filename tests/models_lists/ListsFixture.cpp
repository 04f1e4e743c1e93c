/*
 * Creates, empties and removes the tables that the list tests work on. setUp has to succeed first:
 * it opens the connection that the other methods use and fills the table list in an order where a
 * table comes before those that refer to it. That one order then drives creation forwards and
 * clearing backwards.
 */
#include "ListsFixture.h"

#include "core/datadef/OV_TableDef.h"
#include "db/tables/OV_AssortmentXTargetSystem_DB_Object.h"
#include "db/tables/OV_ExportProfileEntries_DB_Object.h"
#include "db/tables/OV_ExportProfiles_DB_Object.h"
#include "db/tables/OV_TargetSystemToValidationProfile_Db_Object.h"
#include "db/tables/OV_TargetSystem_DB_Object.h"
#include "db/tables/OV_ValidationProfileEntry_Db_Object.h"
#include "db/tables/Orvelo_Artikel_Db_Object.h"
#include "db/tables/Orvelo_Assortment_Db_Object.h"
#include "db/tables/Orvelo_Client_Db_Object.h"

QString ListsFixture::setUp(const QString &prefix)
{
    if (!fixture.setUp(prefix))
        return fixture.problem();
    connection = fixture.open();
    if (!connection.isOpen())
        return QStringLiteral("connection did not open: ") + connection.lastError();
    tables.emplace_back(new Orvelo_Client_Db_Object);
    tables.emplace_back(new Orvelo_Assortment_Db_Object);
    tables.emplace_back(new OV_TargetSystem_DB_Object);
    // The channels table is a dynamic one: its key column is all the export
    // entries refer to.
    OV_TableDef channels;
    channels.setTableName(QStringLiteral("PublishingChannels"));
    channels.addPrimaryKeyField(QStringLiteral("Id"), 1, QMetaType::QUuid);
    // The typed pointer is needed to set the definition; ownership passes to the list two lines
    // below.
    auto *channelTable = new Orvelo_DB_Object<OrveloItem>;
    channelTable->setTableDefinition(channels);
    tables.emplace_back(channelTable);
    tables.emplace_back(new OV_ExportProfiles_DB_Object);
    tables.emplace_back(new OV_ExportProfileEntries_DB_Object);
    tables.emplace_back(new OV_AssortmentXTargetSystem_DB_Object);
    tables.emplace_back(new OV_ValidationProfileEntry_Db_Object);
    tables.emplace_back(new OV_TargetSystemToValidationProfile_Db_Object);
    tables.emplace_back(new Orvelo_Artikel_Db_Object);
    // Creation stops at the first table that fails, and the returned text names it.
    for (const auto &table : tables) {
        table->setConnection(connection);
        const QString error = TableTestSupport::createNamedTable(*table, db());
        if (!error.isEmpty())
            return table->tableName() + QStringLiteral(": ") + error;
    }
    return QString();
}

// The order matters: the table objects were given the connection, so they go first. Assigning an
// empty connection then drops the handle held here before the fixture takes the database down.
void ListsFixture::tearDown()
{
    tables.clear();
    connection.close();
    connection = Orvelo_DB_Connection();
    fixture.tearDown();
}

void ListsFixture::clear()
{
    // Walks the list backwards so that referring rows go before the rows they refer to, for
    // example export profile entries before the publishing channels.
    for (auto it = tables.rbegin(); it != tables.rend(); ++it)
        exec(QStringLiteral("DELETE FROM ") + sqlName((*it)->tableName()));
}

QString ListsFixture::sqlName(const QString &table) const
{
    return fixture.dialect().quote(table);
}

int ListsFixture::count(const QString &table, const QString &where, const QVariantList &values)
{
    return TableTestSupport::countRows(db(), sqlName(table), TableTestSupport::whereClause(where), values);
}

QString ListsFixture::exec(const QString &sql, const QVariantList &values)
{
    return BackendFixture::exec(db(), sql, values);
}
