#include "startup/Initialize.h"

#include "articlelist/LoadRequest.h"
#include "classsystem/OV_ClassSystemManager.h"
#include "core/items/OrveloItem.h"
#include "xml/XmlInit.h"

namespace Itemvault {

void initialize()
{
    initializeXml();
    // The article lists: load requests and id lists in queued calls.
    LoadRequest::registerMetaTypes();
    // Item checks (imports, the editor, validation) read the valid codes of
    // the code-list fields from the class-system manager.
    OrveloItem::setValidListValuesSource(&OV_ClassSystemManager::validCodes);
}

} // namespace Itemvault
