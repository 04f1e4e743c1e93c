/*
 * Builds a test database and fills it with the parent tables that the tables under test refer to.
 * setUp prepares the back end, opens the connection that the helpers share and creates the parents
 * in list order; a table under test then goes through create, which gives it the same connection.
 * The helpers write raw SQL with the dialect's quoting and bind uuids in the dialect's form. Setup
 * and statement calls report failure as text, with an empty string for success. tearDown has to
 * come last, as it lets go of the table objects and the connection before the database goes.
 */
#include "TablesCFixture.h"

#include "db/dialect/OV_SqlDriver.h"
#include "core/datadef/OV_ForeignKeyAction.h"
#include "core/datadef/OV_ForeignKeyDef.h"

#include <QMetaType>

namespace TablesC {

// The name is set at once, but the function is only stored; it runs when defineTable is called.
FixtureTable::FixtureTable(const QString &name, Declare declare)
    : m_declare(std::move(declare))
{
    setTableName(name);
}

void FixtureTable::defineTable()
{
    m_declare(tableDefinition);
}

namespace {

// Makes a one-column table whose key has field id 1. The lambda copies both arguments because it
// runs after this call has returned.
FixtureTable::Declare keyOnly(const QString &column, int type)
{
    return [column, type](OV_TableDef &def) { def.addPrimaryKeyField(column, 1, type); };
}

// Cascade is given for both actions, so deleting a parent row also deletes the rows that refer to
// it. Tests count on this when they delete a class system.
void cascade(OV_TableDef &def, const QString &column, const QString &table, const QString &referenced)
{
    def.addForeignKey(OV_ForeignKeyDef(column, table, referenced, OV_ForeignKeyAction::Cascade,
                                       OV_ForeignKeyAction::Cascade));
}

struct StandIn
{
    QString name;
    bool classSystem;
    FixtureTable::Declare declare;
};

// The order matters: setUp creates the tables from first to last, so a table named in a foreign
// key stands before the one that refers to it, as Article does before Medien.
QList<StandIn> standInTables()
{
    return {
        {QStringLiteral("Article"), false,
         [](OV_TableDef &def) {
             def.addPrimaryKeyField(QStringLiteral("Id"), ArticleIdField, QMetaType::QUuid);
             def.addField(QStringLiteral("EAN"), ArticleEanField, QMetaType::QString, 40);
             def.addField(QStringLiteral("AssortmentId"), ArticleAssortmentField, QMetaType::QUuid);
         }},
        {QStringLiteral("EANTypes"), false, keyOnly(QStringLiteral("Key"), QMetaType::Int)},
        {QStringLiteral("LanguageList"), false, keyOnly(QStringLiteral("Id"), QMetaType::Int)},
        {QStringLiteral("TextGroups"), false, keyOnly(QStringLiteral("Key"), QMetaType::Int)},
        {QStringLiteral("TextTypes"), false, keyOnly(QStringLiteral("Key"), QMetaType::Int)},
        {QStringLiteral("Medien"), false,
         [](OV_TableDef &def) {
             def.addPrimaryKeyField(QStringLiteral("ArticleId"), 1, QMetaType::QUuid);
             def.addPrimaryKeyField(QStringLiteral("Sequence"), 2, QMetaType::Int);
             cascade(def, QStringLiteral("ArticleId"), QStringLiteral("Article"), QStringLiteral("Id"));
         }},
        {QStringLiteral("sys_class_system"), true, keyOnly(QStringLiteral("Id"), QMetaType::QUuid)},
        {QStringLiteral("sys_class_system_classes"), true,
         [](OV_TableDef &def) {
             // The class-system tests insert into this table without naming columns, so these four
             // have to keep their order.
             def.addPrimaryKeyField(QStringLiteral("Id"), 1, QMetaType::QUuid);
             def.addField(QStringLiteral("SystemId"), 2, QMetaType::QUuid);
             def.addField(QStringLiteral("ClassCode"), 3, QMetaType::QString, 50);
             def.addField(QStringLiteral("Name"), 4, QMetaType::QString, 150);
             cascade(def, QStringLiteral("SystemId"), QStringLiteral("sys_class_system"), QStringLiteral("Id"));
         }},
    };
}

} // namespace

QString Db::setUp(const QString &prefix)
{
    if (!fixture.setUp(QStringLiteral("tc_") + prefix))
        return fixture.problem();
    connection = fixture.open();
    if (!connection.isOpen())
        return QStringLiteral("connection did not open: ") + connection.lastError();
    // Over ODBC the class-system database is made when it is first used; the
    // class tables below are created through the main connection.
    if (OV_SqlDriver(connection.driverName()).isOdbc() && !connection.eclassDatabase().isOpen())
        return QStringLiteral("class-system database did not open: ") + connection.lastError();
    // Stops at the first error, and the tables made so far stay in standIns until tearDown. A
    // failure on Medien comes back as "Medien: " followed by the error text.
    for (const StandIn &standIn : standInTables()) {
        standIns.push_back(std::make_unique<FixtureTable>(standIn.name, standIn.declare));
        const QString error = create(*standIns.back(), standIn.classSystem);
        if (!error.isEmpty())
            return standIn.name + QStringLiteral(": ") + error;
    }
    return QString();
}

void Db::tearDown()
{
    // Undoes setUp in reverse: table objects first, then the connection, which is also replaced by
    // an empty one so that no handle is held here when the fixture is torn down.
    standIns.clear();
    connection.close();
    connection = Orvelo_DB_Connection();
    fixture.tearDown();
}

QString Db::create(Orvelo_DB_BaseObject &table, bool classSystem)
{
    // The schema choice and the connection have to be set before the table is created. The object
    // keeps both, so the caller can read and write through it afterwards.
    table.setUseEclassDatabase(classSystem);
    table.setConnection(connection);
    return TableTestSupport::createTable(table, db());
}

QString Db::table(const QString &name, bool classSystem) const
{
    return classSystem ? fixture.classTable(name) : dialect().quote(name);
}

int Db::count(const QString &name, bool classSystem, const QString &where, const QVariantList &values)
{
    return TableTestSupport::countRows(db(), table(name, classSystem), where, values);
}

QString Db::exec(const QString &sql, const QVariantList &values)
{
    return BackendFixture::exec(db(), sql, values);
}

void Db::clear(const QString &name, bool classSystem)
{
    exec(QStringLiteral("DELETE FROM ") + table(name, classSystem));
}

QVariant Db::uuid(const QUuid &id) const
{
    return dialect().uuidValue(id);
}

QUuid Db::addArticle(const QString &ean, const QUuid &assortment)
{
    const QUuid id = QUuid::createUuid();
    exec(QStringLiteral("INSERT INTO ") + table(QStringLiteral("Article"))
             + QStringLiteral(" (") + dialect().quote(QStringLiteral("Id")) + QLatin1Char(',')
             + dialect().quote(QStringLiteral("EAN")) + QLatin1Char(',')
             + dialect().quote(QStringLiteral("AssortmentId")) + QStringLiteral(") VALUES (?,?,?)"),
         {uuid(id), ean, uuid(assortment)});
    return id;
}

QString Db::deleteArticle(const QUuid &id)
{
    return exec(QStringLiteral("DELETE FROM ") + table(QStringLiteral("Article")) + QStringLiteral(" WHERE ")
                    + dialect().quote(QStringLiteral("Id")) + QStringLiteral(" = ?"),
                {uuid(id)});
}

} // namespace TablesC
