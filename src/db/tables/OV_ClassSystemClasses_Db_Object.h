#pragma once

#include "core/items/OrveloItem.h"
#include "db/Orvelo_DB_Object.h"

// The classes of a class system ("sys_class_system_classes"), a tree through ParentId;
// where definitions join their translations, parent, properties, values and keywords.
class OV_ClassSystemClasses_Db_Object : public Orvelo_DB_Object<OrveloItem>
{
public:
    // Field ids of the joined translation columns; -1 until the table is defined.
    static inline int translationFieldId = -1;
    static inline int isoLanguageCodeFieldId = -1;

    explicit OV_ClassSystemClasses_Db_Object(QObject *parent = nullptr);

    // The process-wide object on the main connection.
    static OV_ClassSystemClasses_Db_Object *instance();

    void defineTable() override;

protected:
    Orvelo_DB_BaseObject *newTableObject() const override { return new OV_ClassSystemClasses_Db_Object; }
};
