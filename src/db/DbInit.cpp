/*
 * Guards the start-up steps with a flag set before they run, so a repeated call returns at once.
 */
#include "db/DbInit.h"

#include "core/Init.h"
#include "db/OV_TableObjectFactory.h"
#include "db/tables/OV_TableDefSources.h"

namespace Itemvault {

void initializeDb()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    initializeCore();
    OV_TableObjectFactory::install();
    OV_TableDefSources::install();
}

} // namespace Itemvault
