#pragma once

#include "core/items/OV_XsdFile.h"
#include "db/Orvelo_DB_Object.h"

// The table "XsdSchema": stored schema files, kept compressed.
class OV_XsdFile_db_object : public Orvelo_DB_Object<OV_XsdFile>
{
public:

    explicit OV_XsdFile_db_object(QObject *parent = nullptr);

    // The process-wide object of the main thread.
    static OV_XsdFile_db_object *instance();

    void defineTable() override;

protected:
    Orvelo_DB_BaseObject *newTableObject() const override { return new OV_XsdFile_db_object; }
};
