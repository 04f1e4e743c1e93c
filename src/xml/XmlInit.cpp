/*
 * Guards the start-up steps with a flag that is set before they run, so a repeated or nested call
 * returns at once.
 */
#include "xml/XmlInit.h"

#include "db/DbInit.h"
#include "xml/Xsd_Info.h"
#include "xml/Xsd_Object.h"

namespace Itemvault {

void initializeXml()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    initializeDb();
    Xsd_Object::initTables();
    Xsd_Info::registerMetaType();
}

} // namespace Itemvault
