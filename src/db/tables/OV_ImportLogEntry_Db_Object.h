#pragma once

#include "core/items/OrveloItem.h"
#include "db/Orvelo_DB_Object.h"

// The table "ImportLogEntries": one row per profile step and file of an import run.
class OV_ImportLogEntry_Db_Object : public Orvelo_DB_Object<OrveloItem>
{
public:
    enum Field {
        FieldId = 0,
        FieldImportLogId,
        FieldProfileEntryId,
        FieldSequence,
        FieldImportPath,
        FieldWildcard,
        FieldFileName,
        FieldFileFound,
        FieldMappingId,
        FieldMappingName,
        FieldAction,
        FieldStartDateTime,
        FieldEndDateTime,
        FieldChangedArticles,
        FieldErrorCount
    };
    // The entries of a mapping, newest first. The default select filter is
    // the entries of one run, by sequence.
    enum Where { WhereByMapping = 0 };

    explicit OV_ImportLogEntry_Db_Object(QObject *parent = nullptr);

    // The process-wide object of the main thread.
    static OV_ImportLogEntry_Db_Object *instance();

    void defineTable() override;

protected:
    Orvelo_DB_BaseObject *newTableObject() const override { return new OV_ImportLogEntry_Db_Object; }
};
