#pragma once

#include "core/items/OV_ClassSystemCreateTextRule.h"
#include "db/Orvelo_DB_Object.h"

// The table "sys_class_system_createtext_rules": per class, text type and
// language the template of generated texts. Where definitions 1 and 2 join
// the class (of one class system) for its code and name.
class OV_ClassSystemCreateTextRule_Db_Object : public Orvelo_DB_Object<OV_ClassSystemCreateTextRule>
{
public:
    enum Where { WhereClass = 0, WhereSystem = 1, WhereSystemLanguage = 2 };
    // The field id of the joined class code; -1 before the definition is built.
    static int classCodeFieldId;

    explicit OV_ClassSystemCreateTextRule_Db_Object(QObject *parent = nullptr);

    // The process-wide object of the main thread.
    static OV_ClassSystemCreateTextRule_Db_Object *instance();

    void defineTable() override;

protected:
    Orvelo_DB_BaseObject *newTableObject() const override { return new OV_ClassSystemCreateTextRule_Db_Object; }
};
