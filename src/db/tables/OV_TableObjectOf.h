#pragma once
// Table classes whose rows can be read into another item class: the
// process-wide object of another class follows the connection of the
// registered one (the one the database controller connects). Both are the
// objects of the main thread, so it follows there only; other threads clone
// it and give the clone a connection of their own.

#include "core/items/OrveloItem.h"
#include "db/Orvelo_DB_BaseObject.h"
#include "db/Orvelo_DB_Object.h"

#include <QCoreApplication>
#include <QThread>

#include <type_traits>

inline void followConnection(Orvelo_DB_BaseObject &object, const Orvelo_DB_BaseObject &registered)
{
    const QCoreApplication *app = QCoreApplication::instance();
    if (app && QThread::currentThread() != app->thread())
        return;
    if (!object.connection().sharesDataWith(registered.connection()))
        object.setConnection(registered.connection());
}

// The table object of Table (its name(), define() and enums) with rows read
// into Item.
template<class Table, class Item>
class OV_TableObjectOf : public Orvelo_DB_Object<Item>, public Table
{
public:
    explicit OV_TableObjectOf(QObject *parent = nullptr)
        : Orvelo_DB_Object<Item>(parent)
    {
        this->setTableName(Table::name());
    }

    // The process-wide object of the main thread.
    static OV_TableObjectOf *instance()
    {
        static auto *const object = new OV_TableObjectOf;
        if constexpr (!std::is_same_v<Item, OrveloItem>)
            followConnection(*object, *OV_TableObjectOf<Table, OrveloItem>::instance());
        return object;
    }

    void defineTable() override { Table::define(this->tableDefinition); }

protected:
    Orvelo_DB_BaseObject *newTableObject() const override { return new OV_TableObjectOf; }
};
