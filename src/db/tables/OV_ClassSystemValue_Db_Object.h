#pragma once

#include "core/items/OV_ClassSystemValue.h"
#include "db/Orvelo_DB_Object.h"

// The values of a class system ("sys_class_system_values").
class OV_ClassSystemValue_Db_Object : public Orvelo_DB_Object<OV_ClassSystemValue>
{
public:
    // Field ids of the joined translation columns; -1 until the table is defined.
    static inline int translationFieldId = -1;
    static inline int isoLanguageCodeFieldId = -1;

    explicit OV_ClassSystemValue_Db_Object(QObject *parent = nullptr);

    // The process-wide object on the main connection.
    static OV_ClassSystemValue_Db_Object *instance();

    void defineTable() override;

protected:
    Orvelo_DB_BaseObject *newTableObject() const override { return new OV_ClassSystemValue_Db_Object; }
};
