#pragma once

#include "core/items/OrveloItem.h"
#include "db/Orvelo_DB_Object.h"

// The table "sys_class_class_x_keyword": which keyword belongs to which class.
class OV_ClassSystemClassXKeywords : public Orvelo_DB_Object<OrveloItem>
{
public:
    enum Where { WhereId = 0, WhereSystem = 1, WhereSystemClass = 2, WhereSystemClassKeyword = 3 };

    explicit OV_ClassSystemClassXKeywords(QObject *parent = nullptr);

    // The process-wide object of the main thread.
    static OV_ClassSystemClassXKeywords *instance();

    void defineTable() override;

protected:
    Orvelo_DB_BaseObject *newTableObject() const override { return new OV_ClassSystemClassXKeywords; }
};
