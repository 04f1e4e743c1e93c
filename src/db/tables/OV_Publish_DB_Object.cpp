#include "db/tables/OV_Publish_DB_Object.h"

OV_Publish_DB_Object::OV_Publish_DB_Object(QObject *parent)
    : Orvelo_DB_Object<OrveloItem>(parent)
{
    setTableName(QStringLiteral("PublishingActions"));
}

OV_Publish_DB_Object *OV_Publish_DB_Object::instance()
{
    static OV_Publish_DB_Object *object = new OV_Publish_DB_Object;
    return object;
}

void OV_Publish_DB_Object::defineTable()
{
    // The definition comes from the data definitions (registered before the
    // first call); nothing is declared here.
}
