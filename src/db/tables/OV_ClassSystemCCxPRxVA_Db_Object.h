#pragma once

#include "core/items/OV_ClassSystemCCxPRxVA.h"
#include "db/Orvelo_DB_Object.h"

// The values allowed for a property within one class ("sys_class_class_x_property_x_value"); no
// update key.
class OV_ClassSystemCCxPRxVA_Db_Object : public Orvelo_DB_Object<OV_ClassSystemCCxPRxVA>
{
public:
    // Field ids of joined value columns; -1 until the table is defined.
    static inline int valueCodeFieldId = -1;
    static inline int valueNameFieldId = -1;
    static inline int valueIdFieldId = -1;
    static inline int translationFieldId = -1;

    explicit OV_ClassSystemCCxPRxVA_Db_Object(QObject *parent = nullptr);

    // The process-wide object on the main connection.
    static OV_ClassSystemCCxPRxVA_Db_Object *instance();

    void defineTable() override;

protected:
    Orvelo_DB_BaseObject *newTableObject() const override { return new OV_ClassSystemCCxPRxVA_Db_Object; }
};
