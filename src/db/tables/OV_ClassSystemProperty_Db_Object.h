#pragma once

#include "core/items/OV_ClassSystemProperty.h"
#include "db/Orvelo_DB_Object.h"

// The properties of a class system ("sys_class_system_properties").
class OV_ClassSystemProperty_Db_Object : public Orvelo_DB_Object<OV_ClassSystemProperty>
{
public:
    // Field ids of joined columns; -1 until the table is defined.
    static inline int translationFieldId = -1;
    static inline int isoLanguageCodeFieldId = -1;
    static inline int unitShortNameFieldId = -1;
    static inline int dataTypeNameFieldId = -1;

    explicit OV_ClassSystemProperty_Db_Object(QObject *parent = nullptr);

    // The process-wide object on the main connection.
    static OV_ClassSystemProperty_Db_Object *instance();

    void defineTable() override;

protected:
    Orvelo_DB_BaseObject *newTableObject() const override { return new OV_ClassSystemProperty_Db_Object; }
};
