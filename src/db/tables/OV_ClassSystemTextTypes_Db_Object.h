#pragma once

#include "core/items/OrveloItem.h"
#include "db/Orvelo_DB_Object.h"

#include <QList>
#include <QString>

// The table "sys_class_system_texttypes": the text types that the text rules
// produce, seeded from ":/files/sysclass_texttypes.csv" when empty. The names
// are cached process-wide on first use.
class OV_ClassSystemTextTypes_Db_Object : public Orvelo_DB_Object<OrveloItem>
{
public:
    enum Field { FieldId = 10306, FieldType = 10307, FieldDescription = 10308 };
    enum Where { WhereId = 0 };

    explicit OV_ClassSystemTextTypes_Db_Object(QObject *parent = nullptr);

    // The process-wide object of the main thread.
    static OV_ClassSystemTextTypes_Db_Object *instance();

    void defineTable() override;

    // The name (column Type) of a text type; empty when unknown. The first
    // call reads the table through instance(), seeding an empty table. A
    // read that fails, or a seed that does not reach the table, is not
    // cached: the next call reads again.
    static QString textTypeName(int id);
    // The seed rows of the resource: Id (10306) and Type (10307).
    static QList<OrveloItem> defaultTextTypes();

    // Seeds an empty table with the built-in text types; false when the
    // table cannot be read or written.
    bool fillBuiltinRows() override;

protected:
    Orvelo_DB_BaseObject *newTableObject() const override { return new OV_ClassSystemTextTypes_Db_Object; }

private:
    // Fills names from the table (seeding it when empty); false when the
    // result must not be kept.
    bool readNames(QHash<int, QString> &names);
};
