#pragma once

#include "core/items/OV_ViewDefinition.h"
#include "db/Orvelo_DB_Object.h"

// The table "UserDefinedViews": saved column views of the article list.
class OV_UserDefinedViews_Db_Object : public Orvelo_DB_Object<OV_ViewDefinition>
{
public:
    enum Field { FieldId = 10306, FieldName = 10307, FieldDescription = 10308 };

    explicit OV_UserDefinedViews_Db_Object(QObject *parent = nullptr);

    // The process-wide object of the main thread.
    static OV_UserDefinedViews_Db_Object *instance();

    void defineTable() override;

protected:
    Orvelo_DB_BaseObject *newTableObject() const override { return new OV_UserDefinedViews_Db_Object; }
};
