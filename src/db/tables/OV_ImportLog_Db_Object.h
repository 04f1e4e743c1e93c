#pragma once

#include "core/items/OrveloItem.h"
#include "db/Orvelo_DB_Object.h"

// The table "ImportLog": one row per run of an import profile.
class OV_ImportLog_Db_Object : public Orvelo_DB_Object<OrveloItem>
{
public:
    enum Field {
        FieldId = 0,
        FieldProfileId,
        FieldProfileName,
        FieldAssortmentId,
        FieldUserName,
        FieldLoginName,
        FieldApplication,
        FieldStartDateTime,
        FieldEndDateTime,
        FieldFileCount,
        FieldMissingFileCount,
        FieldErrorCount,
        FieldCompleted,
        // The process that runs the import, on its host.
        FieldProcessId,
        FieldHostName,
        // Why a run that did not complete ended.
        FieldEndReason,
        // The change logs of the block being stored, still under their
        // pending names: "pending<TAB>target" lines, written in the block's
        // transaction, so a stored block names its logs.
        FieldPendingLogs
    };
    // Runs started in [from, to), of all profiles or of one profile;
    // newest first. The default select filter is the run by id. Runs of a
    // host (HostName, Completed) that have no end yet.
    // Runs of a host that name pending logs (HostName).
    enum Where { WhereByStart = 0, WhereByProfileAndStart = 1, WhereOpenOnHost = 2, WherePendingLogsOnHost = 3 };

    explicit OV_ImportLog_Db_Object(QObject *parent = nullptr);

    // The process-wide object of the main thread.
    static OV_ImportLog_Db_Object *instance();

    void defineTable() override;

protected:
    Orvelo_DB_BaseObject *newTableObject() const override { return new OV_ImportLog_Db_Object; }
};
