#pragma once

#include "db/Orvelo_DB_Connection.h"

#include <memory>

// A clone of Table's process-wide object that runs on connection.
template<typename Table>
std::unique_ptr<Table> tableObjectOn(const Orvelo_DB_Connection &connection)
{
    std::unique_ptr<Table> object(static_cast<Table *>(Table::instance()->clone()));
    object->setConnection(connection);
    return object;
}
