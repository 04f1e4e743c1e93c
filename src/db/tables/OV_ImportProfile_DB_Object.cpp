/*
 * Describes the table of import profiles and loads a profile together with its steps. The steps
 * live in a table of their own, read through a second table object, entryTable, which
 * selectProfile() creates when it is first needed. From then on setConnection() and
 * resetPreparedQueries() pass their call on to it, so that both objects work on the same
 * connection.
 */
#include "db/tables/OV_ImportProfile_DB_Object.h"

#include "core/datadef/OV_ForeignKeyAction.h"
#include "core/datadef/OV_ForeignKeyDef.h"
#include "core/datadef/OV_IndexDef.h"

#include <QList>
#include <QMetaType>

OV_ImportProfile_DB_Object::OV_ImportProfile_DB_Object(QObject *parent)
    : Orvelo_DB_Object<OV_ImportProfile>(parent)
{
    setTableName(QStringLiteral("ImportProfiles"));
}

OV_ImportProfile_DB_Object::~OV_ImportProfile_DB_Object() = default;

OV_ImportProfile_DB_Object *OV_ImportProfile_DB_Object::instance()
{
    static OV_ImportProfile_DB_Object *object = new OV_ImportProfile_DB_Object;
    return object;
}

void OV_ImportProfile_DB_Object::defineTable()
{
    using P = OV_ImportProfile;
    OV_TableDef &def = tableDefinition;
    const QString id = QStringLiteral("Id");
    def.addPrimaryKeyField(id, P::FieldId, QMetaType::QUuid);
    def.addField(QStringLiteral("AssortmentId"), P::FieldAssortmentId, QMetaType::QUuid);
    def.addField(QStringLiteral("Name"), P::FieldName, QMetaType::QString, 100);
    def.addField(QStringLiteral("Description"), P::FieldDescription, QMetaType::QString, 500);
    def.addField(QStringLiteral("ImportTrigger"), P::FieldImportTrigger, QMetaType::Int);
    def.addField(QStringLiteral("ImportTime"), P::FieldImportTime, QMetaType::QDateTime);
    def.addField(QStringLiteral("ImportPath"), P::FieldImportPath, QMetaType::QString, 300);
    def.addField(QStringLiteral("BackupPath"), P::FieldBackupPath, QMetaType::QString, 300);
    def.addField(QStringLiteral("LogfilePath"), P::FieldLogfilePath, QMetaType::QString, 300);
    def.addField(QStringLiteral("SqlfilePath"), P::FieldSqlfilePath, QMetaType::QString, 300);
    def.addField(QStringLiteral("SqlExecution"), P::FieldSqlExecution, QMetaType::Int);
    def.addField(QStringLiteral("Active"), P::FieldActive, QMetaType::Bool, -1, QVariant(true));
    def.addField(QStringLiteral("ConsistencyCheck"), P::FieldConsistencyCheck, QMetaType::Bool, -1, QVariant(false));
    def.addField(QStringLiteral("DeleteOldPrices"), P::FieldDeleteOldPrices, QMetaType::Bool, -1, QVariant(false));
    def.addField(QStringLiteral("DataStatusCheck"), P::FieldDataStatusCheck, QMetaType::Bool, -1, QVariant(false));

    def.addUpdateWhere(id, -1);
    def.addWhere(id, ById);
    def.addWhere(QStringLiteral("Name"), ByName);

    // The index takes the second column of the definition.
    def.addIndex(OV_IndexDef(QStringLiteral("profilename_idx"), {def.fields().at(1).name()}, false));

    const QString table = def.tableName();
    // Deleting an assortment keeps its profiles and only clears their AssortmentId.
    OV_ForeignKeyDef assortment(QStringLiteral("AssortmentId"), QStringLiteral("Assortments"), id,
                                OV_ForeignKeyAction::SetNull, OV_ForeignKeyAction::SetNull);
    assortment.name = table + QStringLiteral("_AssortmentId_fk_1");
    def.addForeignKey(assortment);
    // Here the deletion cascades: removing a trigger row deletes the profiles that use it, and
    // through their own foreign key the steps of those profiles.
    OV_ForeignKeyDef trigger(QStringLiteral("ImportTrigger"), QStringLiteral("ImportTriggers"),
                             QStringLiteral("Key"), OV_ForeignKeyAction::Cascade, OV_ForeignKeyAction::Cascade);
    trigger.name = table + QStringLiteral("_ImportTrigger_fk_2");
    def.addForeignKey(trigger);
}

void OV_ImportProfile_DB_Object::setConnection(const Orvelo_DB_Connection &connection)
{
    Orvelo_DB_Object<OV_ImportProfile>::setConnection(connection);
    // Before the first selectProfile() there is nothing to pass on; the entry table then takes the
    // connection current at its creation.
    if (entryTable)
        entryTable->setConnection(connection);
}

void OV_ImportProfile_DB_Object::resetPreparedQueries()
{
    Orvelo_DB_Object<OV_ImportProfile>::resetPreparedQueries();
    if (entryTable)
        entryTable->resetPreparedQueries();
}

// False means that a read failed, with the reason in lastError(). True does not mean that the
// profile exists: for an unknown id the method returns true and leaves profile as it was, so a
// caller has to tell the two apart by the content of profile.
bool OV_ImportProfile_DB_Object::selectProfile(const QUuid &id, OV_ImportProfile &profile)
{
    clearLastError();
    QList<OV_ImportProfile> rows;
    if (!select(rows, {QVariant(id)}, ById))
        return false;
    if (rows.isEmpty())
        return true;
    // From here on profile is overwritten, so if reading the steps fails below, the caller gets
    // false and a profile without the steps just asked for.
    profile = rows.first();
    if (!entryTable) {
        entryTable = std::make_unique<OV_ImportProfileEntry_DB_Object>();
        entryTable->setConnection(connection());
    }
    QList<OV_ImportProfileEntry> entries;
    if (!entryTable->select(entries, {QVariant(id)}, -1)) {
        // The caller knows only this object, so the entry table's error is copied here before
        // returning.
        setLastError(entryTable->lastError());
        setLastErrorDetail(entryTable->lastErrorDetail());
        return false;
    }
    profile.setEntries(entries);
    return true;
}
