#pragma once
// The mapping tables as short texts, so a table of cases can name what a
// section loads: maps in key order "key=value;...", lists "[a,b]".

#include "import/partner/CorvanaMapping.h"

#include <QString>

namespace PartnerMapDump {

// The table filled from the named section ("" for an unknown name).
QString section(const CorvanaMapping &mapping, const QString &name);

} // namespace PartnerMapDump
