#pragma once
// The group system of an assortment: the assortment's row of
// "AssortmentXGroupMap" names its group map (at most one), and the group map
// belongs to one group system.

#include <QString>
#include <QUuid>

namespace OV_AssortmentGroupMap {

enum class Outcome {
    NoTable, // the link table is not declared: nothing to read
    Failed,  // a statement failed; the error tells why
    NoLink,  // the assortment has no group map
    Linked   // the group system was read
};

// The group system of the assortment's group map.
Outcome readGroupSystem(const QUuid &assortmentId, QUuid *groupSystemId, QString *error);

// Links the assortment to the group map of the group system (its first one,
// or a new one named by its id when it has none), replacing an earlier link
// of the assortment; in one transaction. False with the error when a step
// failed: then nothing of it is written.
bool linkGroupSystem(const QUuid &assortmentId, const QUuid &groupSystemId, QString *error);

} // namespace OV_AssortmentGroupMap
