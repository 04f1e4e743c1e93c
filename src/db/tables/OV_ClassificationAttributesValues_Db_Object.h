#pragma once

#include "core/items/OrveloItem.h"
#include "db/Orvelo_DB_Object.h"

// The classification attribute values of articles (table "AttributesValues",
// declared by the data definitions), read with their attribute and their
// classification. The object has no table until configure() has run.
class OV_ClassificationAttributesValues_Db_Object : public Orvelo_DB_Object<OrveloItem>
{
public:
    // Field ids in the rows, -1 until configure() ran (0 when the definition
    // lacks the name).
    static int articleIdFieldId;
    static int attributeIdFieldId;
    static int groupIdFieldId;
    static int valueFieldId;

    explicit OV_ClassificationAttributesValues_Db_Object(QObject *parent = nullptr);

    // The process-wide object of the main thread.
    static OV_ClassificationAttributesValues_Db_Object *instance();

    // Extends the declared definition (language condition on 1, the
    // attribute and classification joins on 0 and 1) and makes it this
    // object's.
    void configure(OV_TableDef definition);

protected:
    Orvelo_DB_BaseObject *newTableObject() const override
    {
        return new OV_ClassificationAttributesValues_Db_Object;
    }
};
