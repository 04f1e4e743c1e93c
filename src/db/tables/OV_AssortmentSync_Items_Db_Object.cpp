/*
 * Declares the table "AssortmentSyncItems" and fills it with the GTINs of a synchronisation run.
 * insertItems() prepares one INSERT from the table definition, then binds and executes it for each
 * GTIN inside a transaction. Any failure returns false and leaves its text in the object's last
 * error.
 */
#include "db/tables/OV_AssortmentSync_Items_Db_Object.h"

#include "core/Uuid.h"
#include "db/OV_SqlValue.h"
#include "db/OV_TransactionScope.h"
#include "db/dialect/OV_SqlDriver.h"
#include <QSqlQuery>
#include <QStringList>
#include <QUuid>
#include "core/datadef/OV_ForeignKeyAction.h"
#include "core/datadef/OV_TableJoin.h"
#include "db/tables/OV_TableDeclaration.h"
#include <QMetaType>

OV_AssortmentSync_Items_Db_Object::OV_AssortmentSync_Items_Db_Object(QObject *parent)
    : Orvelo_DB_Object<OrveloItem>(parent)
{
    setTableName(QStringLiteral("AssortmentSyncItems"));
}

OV_AssortmentSync_Items_Db_Object *OV_AssortmentSync_Items_Db_Object::instance()
{
    static OV_AssortmentSync_Items_Db_Object *object = new OV_AssortmentSync_Items_Db_Object;
    return object;
}

void OV_AssortmentSync_Items_Db_Object::defineTable()
{
    using namespace OV_TableDeclaration;
    OV_TableDef &def = tableDefinition;
    def.addPrimaryKeyField(QStringLiteral("Id"), 0, QMetaType::QUuid);
    def.addField(QStringLiteral("AssortmentSyncId"), 1, QMetaType::QUuid);
    def.addField(QStringLiteral("EAN"), 2, QMetaType::QString, 40);
    def.addField(QStringLiteral("Done"), 3, QMetaType::Bool);
    def.addUpdateWhere(QStringLiteral("Id"), -1);
    def.addWhere(QStringLiteral("AssortmentSyncId"), -1);
    // Items belong to their run and are deleted with it.
    addCascadeKey(def, QStringLiteral("AssortmentSyncId"), QStringLiteral("AssortmentSync"),
                  QStringLiteral("AssortmentSyncId_fk_1"));
    // An update by where definition 0 writes only Done of one run and GTIN.
    def.setSelectFields(0, {def.field(QStringLiteral("Done"))});
    addEqualWhere(def, 0, {QStringLiteral("AssortmentSyncId"), QStringLiteral("EAN")});
}

bool OV_AssortmentSync_Items_Db_Object::insertItems(const QUuid &syncId, const QStringList &gtins)
{
    // An error left by an earlier call would otherwise still be there after this one succeeds.
    clearLastError();
    QSqlQuery query(connection().database());
    if (!query.prepare(insertSql(-1))) {
        setSqlError(QStringLiteral("OV_AssortmentSync_Items_Db_Object::insertItems (prepare) : error "),
                    query);
        return false;
    }
    // Checked before the scope is created, so an empty list opens no transaction.
    if (gtins.isEmpty())
        return true;
    // All rows or none: a run with part of its GTINs would never fetch the rest.
    OV_TransactionScope scope(connection());
    const OV_SqlDriver driver(connection().driverName());
    const auto bound = [&](const QVariant &value, int type) {
        return OV_SqlValue::toSql(value, type, dialect(), driver);
    };
    // The run's id is the same in every row and is converted once, outside the loop.
    const QVariant run = bound(syncId, QMetaType::QUuid);
    for (const QString &gtin : gtins) {
        // Positions 0 to 3 follow the order in which defineTable() declares Id, AssortmentSyncId,
        // EAN and Done; a column added or moved there needs the same change here. GTINs are not
        // compared with each other: one listed twice gives two rows with different Ids.
        query.bindValue(0, bound(createUuid(1), QMetaType::QUuid));
        query.bindValue(1, run);
        query.bindValue(2, bound(gtin, QMetaType::QString));
        query.bindValue(3, bound(false, QMetaType::Bool));
        if (!query.exec()) {
            // Recorded before the scope ends, while the query still holds the error of the failed
            // insert.
            setSqlError(QStringLiteral("OV_AssortmentSync_Items_Db_Object::insertItems (exec) : error "),
                        query);
            scope.fail();
            scope.end();
            return false;
        }
    }
    // The rows count as written only once the scope has ended well, because a commit can fail
    // after every insert has passed. No query failed in that case, so the text comes from the
    // scope.
    if (!scope.end()) {
        setLastError(QStringLiteral("OV_AssortmentSync_Items_Db_Object::insertItems (commit) : error ")
                     + scope.lastError());
        return false;
    }
    return true;
}
