/*
 * Builds, empties and takes down the database that the validation tests run on. setUp goes step by
 * step, and the first step that fails ends it with that step's text; an empty string means the
 * database is ready. The connection it opens stays in the struct and is shared by clear, count and
 * hideTable, so setUp has to succeed before these are used.
 */
#include "ValidationDb.h"

#include "ArticleGenerator.h"
#include "TableTestSupport.h"
#include "db/tables/OV_AssortmentXTargetSystem_DB_Object.h"
#include "db/tables/OV_TargetSystemToValidationProfile_Db_Object.h"
#include "db/tables/OV_TargetSystem_DB_Object.h"
#include "db/tables/OV_ValidationDefEntry_Db_Object.h"
#include "db/tables/OV_ValidationGroup_db_Object.h"
#include "db/tables/OV_ValidationProfileEntry_Db_Object.h"
#include "db/tables/OV_ValidationProfileToGroup_Db_Object.h"

namespace ValidationDb {

QString Db::setUp(const QString &prefix, bool withArticles)
{
    // The generator's model is loaded even without articles, and a failure here returns before the
    // fixture has been touched.
    const QString model = ArticleGenerator::loadModel();
    if (!model.isEmpty())
        return model;
    if (!fixture.setUp(prefix))
        return fixture.problem();
    connection = fixture.open();
    if (!connection.isOpen())
        return QStringLiteral("no connection: ") + connection.lastError();
    OV_ValidationProfileEntry_Db_Object profiles;
    OV_ValidationGroup_db_Object groups;
    OV_ValidationDefEntry_Db_Object checks;
    OV_ValidationProfileToGroup_Db_Object links;
    OV_TargetSystem_DB_Object targetSystems;
    OV_AssortmentXTargetSystem_DB_Object assortmentSystems;
    OV_TargetSystemToValidationProfile_Db_Object systemProfiles;
    // The casts give the braced list a single element type; pointers to four different classes
    // would not deduce to one.
    for (Orvelo_DB_BaseObject *table : {static_cast<Orvelo_DB_BaseObject *>(&profiles),
                                        static_cast<Orvelo_DB_BaseObject *>(&groups),
                                        static_cast<Orvelo_DB_BaseObject *>(&checks),
                                        static_cast<Orvelo_DB_BaseObject *>(&links)}) {
        table->setConnection(connection);
        const QString error = TableTestSupport::createNamedTable(*table, connection.database());
        if (!error.isEmpty())
            return error;
    }
    if (!withArticles)
        return QString();
    QString error = ArticleGenerator::createTables(connection);
    if (!error.isEmpty())
        return error;
    for (Orvelo_DB_BaseObject *table : {static_cast<Orvelo_DB_BaseObject *>(&targetSystems),
                                        static_cast<Orvelo_DB_BaseObject *>(&assortmentSystems),
                                        static_cast<Orvelo_DB_BaseObject *>(&systemProfiles)}) {
        table->setConnection(connection);
        error = TableTestSupport::createNamedTable(*table, connection.database());
        if (!error.isEmpty())
            return error;
    }
    ArticleGenerator::Profile profile;
    profile.poolArticles = 12;
    profile.packagePercent = 25;
    profile.assortmentPercent = 50;
    // The dataset stays in the member after it is written, so a test can look up what was
    // generated without a query.
    data = ArticleGenerator::generate(profile);
    return ArticleGenerator::write(connection, data);
}

void Db::tearDown()
{
    // The closed connection is also replaced by a default one, so this struct no longer holds it
    // when the fixture is taken down.
    connection.close();
    connection = Orvelo_DB_Connection();
    fixture.tearDown();
}

void Db::clear()
{
    // Links go first and profiles last, so a row is deleted before the rows it refers to. Article
    // and target-system rows stay.
    for (const char *table : {"ValidationProfileToGroup", "ValidationDefEntry", "ValidationGroup",
                              "ValidationProfileEntry"})
        BackendFixture::exec(connection.database(), QStringLiteral("DELETE FROM %1").arg(QLatin1String(table)));
}

int Db::count(const QString &table)
{
    return TableTestSupport::countRows(connection.database(), table);
}

QString Db::hideTable(const QString &table, bool hidden)
{
    // Callers pass the plain name both times: ValidationGroup becomes ValidationGroup_hidden, and
    // with hidden false the two names swap places in the statement.
    const QString away = table + QStringLiteral("_hidden");
    return BackendFixture::exec(connection.database(), QStringLiteral("ALTER TABLE %1 RENAME TO %2")
                                                           .arg(hidden ? table : away, hidden ? away : table));
}

} // namespace ValidationDb
