/*
 * Describes the table of import runs to the generic table object: who ran which profile, where,
 * when and with what result. Besides the lookup by id, defineTable() declares filters for runs in
 * a time range and for runs of one host that are still open or still name pending logs. Conditions
 * added under the same where number belong to one filter.
 */
#include "db/tables/OV_ImportLog_Db_Object.h"

#include "db/tables/OV_TableDeclaration.h"

#include <QMetaType>

using namespace OV_TableDeclaration;

OV_ImportLog_Db_Object::OV_ImportLog_Db_Object(QObject *parent)
    : Orvelo_DB_Object<OrveloItem>(parent)
{
    setTableName(QStringLiteral("ImportLog"));
}

OV_ImportLog_Db_Object *OV_ImportLog_Db_Object::instance()
{
    static OV_ImportLog_Db_Object *object = new OV_ImportLog_Db_Object;
    return object;
}

void OV_ImportLog_Db_Object::defineTable()
{
    OV_TableDef &def = tableDefinition;
    def.addPrimaryKeyField(QStringLiteral("Id"), FieldId, QMetaType::QUuid);
    def.addField(QStringLiteral("ProfileId"), FieldProfileId, QMetaType::QUuid);
    def.addField(QStringLiteral("ProfileName"), FieldProfileName, QMetaType::QString, 100);
    def.addField(QStringLiteral("AssortmentId"), FieldAssortmentId, QMetaType::QUuid);
    def.addField(QStringLiteral("UserName"), FieldUserName, QMetaType::QString, 100);
    def.addField(QStringLiteral("LoginName"), FieldLoginName, QMetaType::QString, 100);
    def.addField(QStringLiteral("Application"), FieldApplication, QMetaType::QString, 100);
    def.addField(QStringLiteral("StartDateTime"), FieldStartDateTime, QMetaType::QDateTime);
    def.addField(QStringLiteral("EndDateTime"), FieldEndDateTime, QMetaType::QDateTime);
    def.addField(QStringLiteral("FileCount"), FieldFileCount, QMetaType::Int);
    def.addField(QStringLiteral("MissingFileCount"), FieldMissingFileCount, QMetaType::Int);
    def.addField(QStringLiteral("ErrorCount"), FieldErrorCount, QMetaType::Int);
    // With the default false and no EndDateTime, a newly stored run is found by WhereOpenOnHost
    // when Completed is asked for as false.
    def.addField(QStringLiteral("Completed"), FieldCompleted, QMetaType::Bool, -1, false);
    def.addField(QStringLiteral("ProcessId"), FieldProcessId, QMetaType::Int);
    def.addField(QStringLiteral("HostName"), FieldHostName, QMetaType::QString, 100);
    def.addField(QStringLiteral("EndReason"), FieldEndReason, QMetaType::QString, 200);
    def.addField(QStringLiteral("PendingLogs"), FieldPendingLogs, QMetaType::QString, 2000);

    def.addUpdateWhere(QStringLiteral("Id"), -1);
    def.addWhere(QStringLiteral("Id"), -1);
    const QString start = QStringLiteral("StartDateTime");
    // The range is half open, so adjoining ranges never count a run twice: from 1 March to 1 April
    // takes a run started on 31 March at 23:59, but not one started on 1 April at 00:00.
    def.addWhere(start, WhereByStart, OV_WhereElement::GreaterOrEqual);
    def.addWhere(start, WhereByStart, OV_WhereElement::Less);
    // Values for this filter go in the order of these three lines: profile id, start of the range,
    // end of the range.
    def.addWhere(QStringLiteral("ProfileId"), WhereByProfileAndStart);
    def.addWhere(start, WhereByProfileAndStart, OV_WhereElement::GreaterOrEqual);
    def.addWhere(start, WhereByProfileAndStart, OV_WhereElement::Less);
    def.addWhere(QStringLiteral("HostName"), WhereOpenOnHost);
    def.addWhere(QStringLiteral("Completed"), WhereOpenOnHost);
    def.addWhere(QStringLiteral("EndDateTime"), WhereOpenOnHost, OV_WhereElement::IsNull);
    def.addWhere(QStringLiteral("HostName"), WherePendingLogsOnHost);
    // The test is for null, not for empty text, so a run leaves this filter when PendingLogs is
    // set back to null.
    def.addWhere(QStringLiteral("PendingLogs"), WherePendingLogsOnHost, OV_WhereElement::IsNotNull);
    setOrder(def, WhereByStart, start, false);
    setOrder(def, WhereByProfileAndStart, start, false);
}
