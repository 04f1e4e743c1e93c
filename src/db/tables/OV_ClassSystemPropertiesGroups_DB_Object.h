#pragma once

#include "core/items/OrveloItem.h"
#include "db/Orvelo_DB_Object.h"

// The table "sys_class_system_tbr_group": property groups per group id,
// language and system, each with a name and a text template.
class OV_ClassSystemPropertiesGroups_DB_Object : public Orvelo_DB_Object<OrveloItem>
{
public:
    enum Where {
        WhereGroup = 0,
        WhereGroupLanguage = 1,
        WhereGroupLanguageSystem = 2,
        WhereLanguageSystem = 3,
        WhereLanguage = 4,
        WhereSystem = 5
    };

    explicit OV_ClassSystemPropertiesGroups_DB_Object(QObject *parent = nullptr);

    // The process-wide object of the main thread.
    static OV_ClassSystemPropertiesGroups_DB_Object *instance();

    void defineTable() override;

protected:
    Orvelo_DB_BaseObject *newTableObject() const override { return new OV_ClassSystemPropertiesGroups_DB_Object; }
};
