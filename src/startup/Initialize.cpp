#include "startup/Initialize.h"

#include "articlelist/LoadRequest.h"
#include "xml/XmlInit.h"

namespace Itemvault {

void initialize()
{
    initializeXml();
    // The article lists: load requests and id lists in queued calls.
    LoadRequest::registerMetaTypes();
}

} // namespace Itemvault
