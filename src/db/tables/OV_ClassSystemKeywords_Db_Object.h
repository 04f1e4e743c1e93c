#pragma once

#include "core/items/OV_ClassSystemKeywords.h"
#include "db/Orvelo_DB_Object.h"

// The table "sys_class_system_keywords": the keywords of a class system.
// Where definitions 0 and 1 join the translations without a language
// condition (one row per language of the text); 2 reads the keywords linked
// to one class.
class OV_ClassSystemKeywords_Db_Object : public Orvelo_DB_Object<OV_ClassSystemKeywords>
{
public:
    enum Where { WhereIdTranslated = 0, WhereSystemTranslated = 1, WhereClass = 2, WhereId = 3 };
    static const QString translationTable;

    explicit OV_ClassSystemKeywords_Db_Object(QObject *parent = nullptr);

    // The process-wide object of the main thread.
    static OV_ClassSystemKeywords_Db_Object *instance();

    void defineTable() override;

protected:
    Orvelo_DB_BaseObject *newTableObject() const override { return new OV_ClassSystemKeywords_Db_Object; }
};
