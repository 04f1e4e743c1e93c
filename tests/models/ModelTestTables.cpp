/*
 * Builds the tables and items that the table-model tests share, and the database fixture that
 * holds them. setUp opens the connection, binds one object per table to it and creates the tables;
 * the other Database methods work on that open connection, so they need a successful setUp first.
 * Items are made in memory by rowDefinition and row, with field ids from the same enum that the
 * row table gives its columns. What a model has written is then read back with direct SQL by
 * count, countFlags and stored, so a check does not depend on the model that did the writing.
 */
#include "ModelTestTables.h"

#include "TableTestSupport.h"
#include "core/datadef/OV_ForeignKeyAction.h"

#include <QJsonArray>
#include <QJsonObject>

namespace ModelTestTables {

RowTable::RowTable()
{
    setTableName(QStringLiteral("TstModelRow"));
}

void RowTable::defineTable()
{
    OV_TableDef &def = tableDefinition;
    def.addPrimaryKeyField(QStringLiteral("Id"), Id, QMetaType::QUuid);
    def.addField(QStringLiteral("Code"), Code, QMetaType::QString, 40, QVariant(), true, QSqlField::Required);
    def.addField(QStringLiteral("Name"), Name, QMetaType::QString, 80);
    def.addField(QStringLiteral("Secret"), Secret, QMetaType::QString, 40);
    // Marks the field added last, so this has to stay directly below the line that adds Secret.
    def.fields().last().setSecret(true);
    def.addField(QStringLiteral("Seq"), Seq, QMetaType::Int, -1, 0);
    def.addUpdateWhere(QStringLiteral("Id"), -1);
    def.addIndex(OV_IndexDef(QStringLiteral("TstModelRow_code"), {QStringLiteral("Code")}, true));
}

ChildTable::ChildTable()
{
    setTableName(QStringLiteral("TstModelChild"));
}

void ChildTable::defineTable()
{
    OV_TableDef &def = tableDefinition;
    def.addPrimaryKeyField(QStringLiteral("Id"), ChildId, QMetaType::Int, -1, true);
    def.addField(QStringLiteral("RowId"), ChildRowId, QMetaType::QUuid, -1, QVariant(), true,
                 QSqlField::Required);
    def.addUpdateWhere(QStringLiteral("Id"), -1);
    // Restrict means a row cannot be deleted while a child points at it, and RowId must name a row
    // that exists.
    OV_ForeignKeyDef key(QStringLiteral("RowId"), QStringLiteral("TstModelRow"), QStringLiteral("Id"),
                         OV_ForeignKeyAction::Restrict, OV_ForeignKeyAction::Restrict);
    key.name = QStringLiteral("TstModelChild_fk_1");
    def.addForeignKey(key);
}

ArticleFlagTable::ArticleFlagTable(const QString &name)
{
    setTableName(name);
}

void ArticleFlagTable::defineTable()
{
    OV_TableDef &def = tableDefinition;
    def.addPrimaryKeyField(QStringLiteral("ArticleId"), 10306, QMetaType::QUuid);
    // The key is the pair: an article can carry many flags and a flag many articles, but the same
    // pair cannot be stored twice.
    def.addPrimaryKeyField(QStringLiteral("FlagId"), 10307, QMetaType::QUuid);
    def.addWhere(QStringLiteral("ArticleId"), 0, OV_WhereElement::Equal);
}

OV_DataDef rowDefinition(const QString &dataDefId)
{
    // The enum Field numbers these fields by name, not in the order listed here: Code is 357, Id
    // 358, Seq 361. A new field that sorts between them shifts the later ids, and the enum has to
    // follow.
    const QJsonObject entry{{"dataDefId", dataDefId},
                            {"fields", QJsonArray{"Id", "Code", "Name", "Secret", "Seq"}},
                            {"viewKey", QJsonArray{"Code"}},
                            {"sequenceField", "Seq"}};
    OV_DataDef def;
    OV_DataDef::fromJson(entry, def);
    return def;
}

OrveloItem row(const OV_DataDef &def, const QString &code, const QString &name, const QString &secret)
{
    OrveloItem item;
    item.setDataDef(def);
    item.setValue(Id, QUuid::createUuid());
    // Null and empty differ here: QString() leaves the field unset, while "" is set as an empty
    // value.
    if (!code.isNull())
        item.setValue(Code, code);
    if (!name.isNull())
        item.setValue(Name, name);
    if (!secret.isNull())
        item.setValue(Secret, secret);
    return item;
}

QString Database::setUp(const QString &prefix)
{
    // Each step runs only when those before it succeeded, so the text returned names the first
    // failure.
    if (!fixture.setUp(prefix))
        return fixture.problem();
    connection = fixture.open();
    if (!connection.isOpen())
        return QStringLiteral("connection did not open: ") + connection.lastError();
    rows = std::make_unique<RowTable>();
    children = std::make_unique<ChildTable>();
    flags = std::make_unique<ArticleFlagTable>();
    rows->setConnection(connection);
    children->setConnection(connection);
    flags->setConnection(connection);
    // The row table comes first because the child table's foreign key refers to it.
    QString error = TableTestSupport::createNamedTable(*rows, db());
    if (error.isEmpty())
        error = TableTestSupport::createNamedTable(*children, db());
    if (error.isEmpty())
        error = TableTestSupport::createNamedTable(*flags, db());
    return error;
}

void Database::tearDown()
{
    rows.reset();
    children.reset();
    flags.reset();
    connection.close();
    // Overwriting the closed connection lets go of the QSqlDatabase it holds before the fixture
    // cleans up.
    connection = Orvelo_DB_Connection();
    fixture.tearDown();
}

void Database::clear()
{
    const OV_SqlDialect &d = fixture.dialect();
    // Children go before rows; the restricting foreign key would otherwise refuse to delete a row
    // that is still referenced.
    BackendFixture::exec(db(), QStringLiteral("DELETE FROM ") + d.quote(QStringLiteral("TstModelChild")));
    BackendFixture::exec(db(), QStringLiteral("DELETE FROM ") + d.quote(QStringLiteral("TstModelRow")));
    BackendFixture::exec(db(), QStringLiteral("DELETE FROM ") + d.quote(QStringLiteral("TstArticleXFlag")));
}

int Database::countFlags(const QString &where, const QVariantList &values)
{
    return TableTestSupport::countRows(db(), fixture.dialect().quote(QStringLiteral("TstArticleXFlag")),
                                       TableTestSupport::whereClause(where), values);
}

int Database::count(const QString &where, const QVariantList &values)
{
    return TableTestSupport::countRows(db(), fixture.dialect().quote(QStringLiteral("TstModelRow")),
                                       TableTestSupport::whereClause(where), values);
}

QVariant Database::stored(const QString &code, const QString &column)
{
    const OV_SqlDialect &d = fixture.dialect();
    // Identifiers cannot be bound, so they are quoted into the text, while the code is passed as a
    // bound value.
    return BackendFixture::scalar(db(),
                                  QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?")
                                      .arg(d.quote(column), d.quote(QStringLiteral("TstModelRow")),
                                           d.quote(QStringLiteral("Code"))),
                                  {code});
}

// Returns an empty string on success, otherwise the child table's error. The row stays undeletable
// until the child is gone, for instance after clear().
QString Database::reference(const QUuid &rowId)
{
    OrveloItem child;
    child.setValue(ChildRowId, rowId);
    return children->insertItem(child) ? QString() : children->lastError();
}

} // namespace ModelTestTables
