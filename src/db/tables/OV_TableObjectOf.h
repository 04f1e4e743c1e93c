#pragma once
// Table classes whose rows can be read into another item class: the object
// of another class follows the connection of the registered one (the one
// the database controller connects).

#include "db/Orvelo_DB_BaseObject.h"

inline void followConnection(Orvelo_DB_BaseObject &object, const Orvelo_DB_BaseObject &registered)
{
    if (!object.connection().sharesDataWith(registered.connection()))
        object.setConnection(registered.connection());
}
