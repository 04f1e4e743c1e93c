#pragma once
// The stored ECLASS releases: the "sys_class_system" rows whose System is
// "eClass" (any case), read through the class-system table object.

#include "core/items/OV_ClassSystem.h"
#include "core/items/OV_Result.h"
#include "db/Orvelo_DB_Connection.h"

#include <QList>
#include <QString>

namespace OV_EClassReleases {

// The releases by the integer part of Version, then Version, then Name; the
// table's error when it cannot be read.
OV_Result<QList<OV_ClassSystem>> list(const Orvelo_DB_Connection &connection);

} // namespace OV_EClassReleases
