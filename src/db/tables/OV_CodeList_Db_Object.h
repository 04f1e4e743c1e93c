#pragma once

#include "core/items/OrveloItem.h"
#include "db/Orvelo_DB_Object.h"
#include "db/tables/OV_TableObjectOf.h"

#include <type_traits>

// The table "CodeList": code lists with their codes as JSON text. The
// columns and where definitions are the same whatever item class the rows
// are read into.
class OV_CodeListTable
{
public:
    enum Field {
        FieldId = 356,
        FieldName = 357,
        FieldListType = 358,
        FieldDescription = 359,
        FieldJson = 361,
        FieldVersionNumber = 362
    };
    // Values of ListType.
    enum ListType { SystemList = 10, UserList = 20 };
    // 0 and 2: one list by id; 1: lists by name.
    enum Where { WhereById = 0, WhereByName = 1, WhereDeleteById = 2 };

    static QString name() { return QStringLiteral("CodeList"); }
    static void define(OV_TableDef &def);
};

template<class Item>
class OV_CodeList_Db_ObjectOf : public Orvelo_DB_Object<Item>, public OV_CodeListTable
{
public:
    explicit OV_CodeList_Db_ObjectOf(QObject *parent = nullptr)
        : Orvelo_DB_Object<Item>(parent)
    {
        this->setTableName(OV_CodeListTable::name());
    }

    // The process-wide object of the main thread.
    static OV_CodeList_Db_ObjectOf *instance()
    {
        static auto *const object = new OV_CodeList_Db_ObjectOf;
        if constexpr (!std::is_same_v<Item, OrveloItem>)
            followConnection(*object, *OV_CodeList_Db_ObjectOf<OrveloItem>::instance());
        return object;
    }

    void defineTable() override { define(this->tableDefinition); }

protected:
    Orvelo_DB_BaseObject *newTableObject() const override { return new OV_CodeList_Db_ObjectOf; }
};

using OV_CodeList_Db_Object = OV_CodeList_Db_ObjectOf<OrveloItem>;
