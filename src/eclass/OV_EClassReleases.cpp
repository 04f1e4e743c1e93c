/*
 * Reads the class-system table, keeps the eClass rows and sorts them by release, lowest first.
 */
#include "eclass/OV_EClassReleases.h"

#include "core/OV_VersionRule.h"
#include "db/OV_TableFailure.h"
#include "db/OV_TableObjectOn.h"
#include "db/tables/OV_ClassSystem_Db_Object.h"

#include <algorithm>
#include <memory>
#include <optional>

namespace {
namespace eclassreleases {

// The integer part of a release's Version (-1 when it has none).
int releaseNumber(const OV_ClassSystem &system)
{
    bool ok = false;
    // "9.0" gives 9 and "10.1" gives 10, so 9 sorts before 10, which a text comparison would
    // reverse. An empty or non-numeric part gives -1 and sorts to the front.
    const int number = system.version().section(QLatin1Char('.'), 0, 0).trimmed().toInt(&ok);
    return ok ? number : -1;
}

bool releaseBefore(const OV_ClassSystem &a, const OV_ClassSystem &b)
{
    const int na = releaseNumber(a);
    const int nb = releaseNumber(b);
    if (na != nb)
        return na < nb;
    const OV_Result<int> order = OV_VersionRule::compare(a.version(), b.version());
    // A failed comparison falls through to the name just as an equal one does, so versions that
    // cannot be compared still get an order.
    if (order && *order != 0)
        return *order < 0;
    return a.name() < b.name();
}

} // namespace eclassreleases
} // namespace

namespace OV_EClassReleases {

OV_Result<QList<OV_ClassSystem>> list(const Orvelo_DB_Connection &connection)
{
    const auto systems = tableObjectOn<OV_ClassSystem_Db_Object>(connection, true);
    QList<OV_ClassSystem> rows;
    if (!systems->select(rows, {}, -1))
        return OV_TableFailure(*systems);
    QList<OV_ClassSystem> releases;
    for (const OV_ClassSystem &row : std::as_const(rows)) {
        if (row.system().trimmed().compare(QLatin1String("eClass"), Qt::CaseInsensitive) == 0)
            releases.append(row);
    }
    // Rows that tie on all keys stay in the order the table gave them.
    std::stable_sort(releases.begin(), releases.end(), eclassreleases::releaseBefore);
    return releases;
}

} // namespace OV_EClassReleases
