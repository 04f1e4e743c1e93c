#pragma once
// The group system of an assortment: the assortment's row of
// "AssortmentXGroupMap" names its group map (at most one), and the group map
// belongs to one group system.

#include "core/items/OV_Result.h"

#include <QUuid>

namespace OV_AssortmentGroupMap {

enum class Outcome {
    NoTable, // the link table is not declared: nothing to read
    NoLink,  // the assortment has no group map
    Linked   // the group system was read
};

struct Link
{
    Outcome outcome = Outcome::NoLink;
    QUuid groupSystemId; // when Linked
};

// The group system of the assortment's group map; an error when a statement
// failed.
OV_Result<Link> readGroupSystem(const QUuid &assortmentId);

// Links the assortment to the group map of the group system (its first one,
// or a new one named by its id when it has none), replacing an earlier link
// of the assortment; in one transaction. The error of the step that failed:
// then nothing of it is written.
OV_Result<> linkGroupSystem(const QUuid &assortmentId, const QUuid &groupSystemId);

} // namespace OV_AssortmentGroupMap
