#pragma once

#include "core/items/OV_ConfigItem.h"
#include "db/Orvelo_DB_Object.h"

// The table "ConfigItems": named configuration documents of a group.
class OV_ConfigItem_Db_Object : public Orvelo_DB_Object<OV_ConfigItem>
{
public:
    // Where definitions: the checksum of a document, and the whole document,
    // each by group id, name and type.
    enum Where { WhereChecksum = 0, WhereDocument = 1 };
    // The largest document the "ConfigData" column holds on every server.
    static constexpr int maxDocumentBytes = 16 * 1024 * 1024 - 1;

    explicit OV_ConfigItem_Db_Object(QObject *parent = nullptr);

    // The process-wide object of the main thread.
    static OV_ConfigItem_Db_Object *instance();

    void defineTable() override;

protected:
    Orvelo_DB_BaseObject *newTableObject() const override { return new OV_ConfigItem_Db_Object; }
};
