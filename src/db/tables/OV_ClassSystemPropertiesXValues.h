#pragma once

#include "core/items/OrveloItem.h"
#include "db/Orvelo_DB_Object.h"

// The values allowed for the properties of a class system ("sys_class_property_x_value").
class OV_ClassSystemPropertiesXValues : public Orvelo_DB_Object<OrveloItem>
{
public:
    // Field ids of joined value columns; -1 until the table is defined.
    static inline int valueCodeFieldId = -1;
    static inline int valueNameFieldId = -1;
    static inline int translationFieldId = -1;
    static inline int valueIdFieldId = -1;

    explicit OV_ClassSystemPropertiesXValues(QObject *parent = nullptr);

    // The process-wide object on the main connection.
    static OV_ClassSystemPropertiesXValues *instance();

    void defineTable() override;

protected:
    Orvelo_DB_BaseObject *newTableObject() const override { return new OV_ClassSystemPropertiesXValues; }
};
