#pragma once

#include "core/items/OrveloItem.h"
#include "db/Orvelo_DB_Object.h"

#include <QList>
#include <QStringList>

// The table "TargetSystem": the fixed catalogue of target systems, exchange formats and attribute groups an assortment can be published to.
class OV_TargetSystem_DB_Object : public Orvelo_DB_Object<OrveloItem>
{
public:
    enum Field { FieldId = 356, FieldType = 357, FieldName = 358 };
    // Values of Type.
    enum Type { TypeTargetSystem = 10, TypeSubscription = 20, TypeDownload = 30, TypeAttributeGroup = 40 };

    // The names of the fixed rows of one type, in their order; none for an
    // unknown type.
    static QStringList fixedNames(int type);
    // The 25 fixed rows, each with a new id and in state new, type by type.
    static QList<OrveloItem> fixedRows();

    explicit OV_TargetSystem_DB_Object(QObject *parent = nullptr);

    // The process-wide object of the main thread.
    static OV_TargetSystem_DB_Object *instance();

    void defineTable() override;

protected:
    Orvelo_DB_BaseObject *newTableObject() const override { return new OV_TargetSystem_DB_Object; }
};
