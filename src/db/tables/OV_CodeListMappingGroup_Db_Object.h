#pragma once

#include "core/items/OrveloItem.h"
#include "db/Orvelo_DB_Object.h"
#include "db/tables/OV_TableObjectOf.h"

#include <type_traits>

// The table "CodeListMappingGroups": groups of code-list mappings. The
// columns and where definitions are the same whatever item class the rows
// are read into.
class OV_CodeListMappingGroupTable
{
public:
    enum Field { FieldId = 356, FieldName = 358, FieldDescription = 359, FieldGroupTypeId = 360, FieldVersion = 361 };
    enum Where { WhereById = 0 };

    static QString name() { return QStringLiteral("CodeListMappingGroups"); }
    static void define(OV_TableDef &def);
};

template<class Item>
class OV_CodeListMappingGroup_Db_ObjectOf : public Orvelo_DB_Object<Item>, public OV_CodeListMappingGroupTable
{
public:
    explicit OV_CodeListMappingGroup_Db_ObjectOf(QObject *parent = nullptr)
        : Orvelo_DB_Object<Item>(parent)
    {
        this->setTableName(OV_CodeListMappingGroupTable::name());
    }

    // The process-wide object of the main thread.
    static OV_CodeListMappingGroup_Db_ObjectOf *instance()
    {
        static auto *const object = new OV_CodeListMappingGroup_Db_ObjectOf;
        if constexpr (!std::is_same_v<Item, OrveloItem>)
            followConnection(*object, *OV_CodeListMappingGroup_Db_ObjectOf<OrveloItem>::instance());
        return object;
    }

    void defineTable() override { define(this->tableDefinition); }

protected:
    Orvelo_DB_BaseObject *newTableObject() const override { return new OV_CodeListMappingGroup_Db_ObjectOf; }
};

using OV_CodeListMappingGroup_Db_Object = OV_CodeListMappingGroup_Db_ObjectOf<OrveloItem>;
