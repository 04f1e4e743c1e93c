#pragma once
// The ODBC driver a profile type names in its connection text. By default
// the type itself ("SQL Server"); an installation maps it to the driver it
// has, in the user's settings ("OdbcDrivers/<type>") or in-process.

#include <QString>

namespace OV_OdbcDriverName {

QString forType(const QString &profileType);
// An empty driver removes the in-process mapping.
void setForType(const QString &profileType, const QString &driver);

} // namespace OV_OdbcDriverName
