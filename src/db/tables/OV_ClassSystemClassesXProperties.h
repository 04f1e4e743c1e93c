#pragma once

#include "core/items/OrveloItem.h"
#include "db/Orvelo_DB_Object.h"

// The properties assigned to the classes of a class system ("sys_class_class_x_property");
// where definitions join the property and its translations.
class OV_ClassSystemClassesXProperties : public Orvelo_DB_Object<OrveloItem>
{
public:
    // Field ids of joined property columns; -1 until the table is defined.
    static inline int propertyCodeFieldId = -1;
    static inline int propertyNameFieldId = -1;
    static inline int translationFieldId = -1;
    static inline int unitIdFieldId = -1;
    static inline int dataTypeIdFieldId = -1;
    static inline int multivalentFieldId = -1;
    static inline int lengthFieldId = -1;

    explicit OV_ClassSystemClassesXProperties(QObject *parent = nullptr);

    // The process-wide object on the main connection.
    static OV_ClassSystemClassesXProperties *instance();

    void defineTable() override;

protected:
    Orvelo_DB_BaseObject *newTableObject() const override { return new OV_ClassSystemClassesXProperties; }
};
