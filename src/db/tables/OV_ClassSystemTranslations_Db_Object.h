#pragma once

#include "core/items/OV_ClassSystemTranslations.h"
#include "db/Orvelo_DB_Object.h"

// The table "sys_class_system_translations": the texts of a class system, one
// row per text id and ISO language code.
class OV_ClassSystemTranslations_Db_Object : public Orvelo_DB_Object<OV_ClassSystemTranslations>
{
public:
    enum Where { WhereIdLanguage = 0, WhereSystemLanguage = 1, WhereSystem = 2, WhereId = 3, WhereIdAgain = 4 };

    explicit OV_ClassSystemTranslations_Db_Object(QObject *parent = nullptr);

    // The process-wide object of the main thread.
    static OV_ClassSystemTranslations_Db_Object *instance();

    void defineTable() override;

protected:
    Orvelo_DB_BaseObject *newTableObject() const override { return new OV_ClassSystemTranslations_Db_Object; }
};
