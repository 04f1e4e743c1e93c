#include "startup/Initialize.h"

#include "xml/XmlInit.h"

namespace Itemvault {

void initialize()
{
    // The import and the models have no registrations of their own yet.
    initializeXml();
}

} // namespace Itemvault
