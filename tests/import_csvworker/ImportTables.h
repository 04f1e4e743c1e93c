#pragma once
// The tables the CSV import worker tests need besides the article tables:
// the code tables the profile tables refer to, profiles and mappings, the
// import log and the group-map tables.

#include "ImportWorkerFixture.h"

#include <QString>

namespace ImportTables {

// Error or empty.
QString create(ImportWorkerDb &db);

} // namespace ImportTables
