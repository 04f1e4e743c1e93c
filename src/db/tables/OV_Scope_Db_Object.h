#pragma once

#include "core/items/OV_ScopeDefinition.h"
#include "db/Orvelo_DB_Object.h"

// The scopes that user groups hold ("Scope").
class OV_Scope_Db_Object : public Orvelo_DB_Object<OV_ScopeDefinition>
{
public:
    explicit OV_Scope_Db_Object(QObject *parent = nullptr);

    // The process-wide object on the main connection.
    static OV_Scope_Db_Object *instance();

    void defineTable() override;
    // Declares the columns, keys, where definition and foreign keys on the
    // shared definition; no effect when it already has its columns.
    void applyTableDefinition();

protected:
    Orvelo_DB_BaseObject *newTableObject() const override { return new OV_Scope_Db_Object; }
};
