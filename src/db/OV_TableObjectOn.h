#pragma once

#include "db/Orvelo_DB_Connection.h"

#include <memory>

// The clone, owned by the result, running on connection; in the class-system
// schema when classSystem. None for no clone.
template<typename Table>
std::unique_ptr<Table> cloneOn(Table *clone, const Orvelo_DB_Connection &connection, bool classSystem = false)
{
    std::unique_ptr<Table> object(clone);
    if (!object)
        return object;
    if (classSystem)
        object->setUseEclassDatabase(true);
    object->setConnection(connection);
    return object;
}

// A clone of Table's process-wide object that runs on connection.
template<typename Table>
std::unique_ptr<Table> tableObjectOn(const Orvelo_DB_Connection &connection, bool classSystem = false)
{
    return cloneOn(static_cast<Table *>(Table::instance()->clone()), connection, classSystem);
}
