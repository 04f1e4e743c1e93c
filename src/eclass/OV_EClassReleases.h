#pragma once
// The stored ECLASS releases: the "sys_class_system" rows whose System is
// "eClass" (any case), read through the class-system table object.

#include "core/items/OV_ClassSystem.h"
#include "db/Orvelo_DB_Connection.h"

#include <QList>
#include <QString>

namespace OV_EClassReleases {

// The releases by the integer part of Version, then Version, then Name.
// False with *error when the table cannot be read.
bool list(const Orvelo_DB_Connection &connection, QList<OV_ClassSystem> *out, QString *error);

} // namespace OV_EClassReleases
