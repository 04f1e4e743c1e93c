#include "ValidationDb.h"

#include "TableTestSupport.h"
#include "db/tables/OV_ValidationDefEntry_Db_Object.h"
#include "db/tables/OV_ValidationGroup_db_Object.h"
#include "db/tables/OV_ValidationProfileEntry_Db_Object.h"
#include "db/tables/OV_ValidationProfileToGroup_Db_Object.h"

namespace ValidationDb {

QString Db::setUp(const QString &prefix)
{
    if (!fixture.setUp(prefix))
        return fixture.problem();
    connection = fixture.open();
    OV_ValidationProfileEntry_Db_Object profiles;
    OV_ValidationGroup_db_Object groups;
    OV_ValidationDefEntry_Db_Object checks;
    OV_ValidationProfileToGroup_Db_Object links;
    for (Orvelo_DB_BaseObject *table : {static_cast<Orvelo_DB_BaseObject *>(&profiles),
                                        static_cast<Orvelo_DB_BaseObject *>(&groups),
                                        static_cast<Orvelo_DB_BaseObject *>(&checks),
                                        static_cast<Orvelo_DB_BaseObject *>(&links)}) {
        table->setConnection(connection);
        const QString error = TableTestSupport::createNamedTable(*table, connection.database());
        if (!error.isEmpty())
            return error;
    }
    return QString();
}

void Db::tearDown()
{
    fixture.tearDown();
}

void Db::clear()
{
    for (const char *table : {"ValidationProfileToGroup", "ValidationDefEntry", "ValidationGroup",
                              "ValidationProfileEntry"})
        BackendFixture::exec(connection.database(), QStringLiteral("DELETE FROM %1").arg(QLatin1String(table)));
}

int Db::count(const QString &table)
{
    return TableTestSupport::countRows(connection.database(), table);
}

} // namespace ValidationDb
