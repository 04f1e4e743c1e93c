#include "startup/Initialize.h"

#include "articlelist/LoadRequest.h"
#include "classsystem/OV_Codelist_Update.h"
#include "xml/XmlInit.h"

namespace Itemvault {

void initialize()
{
    initializeXml();
    // The article lists: load requests and id lists in queued calls.
    LoadRequest::registerMetaTypes();
    // The built-in code lists go into every new or older database once its
    // schema is ready.
    OV_Codelist_Update::installStartupImport();
}

} // namespace Itemvault
