#include "startup/Initialize.h"

#include "articlelist/LoadRequest.h"
#include "classsystem/OV_ClassSystemManager.h"
#include "classsystem/OV_Codelist_Update.h"
#include "core/items/OrveloItem.h"
#include "datastate/OV_ConsistencyCheck.h"
#include "datastate/OV_DataStatusCheck.h"
#include "datastate/OV_PricesCleanupWorker.h"
#include "db/ORV_Db_Controller.h"
#include "import/OV_ImportCSVWorker.h"
#include "import/OV_ImportCSVWorkerThread.h"
#include "import/OV_ImportRunRecord.h"
#include "import/OV_ImportXMLWorker.h"
#include "import/OV_ImportXMLWorkerThread.h"
#include "models/OV_FilterOperatorModels.h"
#include "xml/XmlInit.h"

namespace Itemvault {

void initialize()
{
    initializeXml();
    // The article lists: load requests and id lists in queued calls.
    LoadRequest::registerMetaTypes();
    // The choice lists of filter operators and pattern syntaxes.
    fillFilterOperatorModels();
    // Item checks (imports, the editor, validation) read the valid codes of
    // the code-list fields from the class-system manager.
    OrveloItem::setValidListValuesSource(&OV_ClassSystemManager::validCodes);
    // The CSV import controller runs its jobs on the CSV worker thread.
    OV_ImportCSVWorkerThread::install();
    // A profile's maintenance rows: data status, prices clean-up and consistency check.
    OV_ImportCSVWorker::setDataStatusCalculation(&OV_DataStatusCheck::calculateForImport);
    OV_ImportCSVWorker::setPricesCleanup(&OV_PricesCleanupWorker::cleanUpForImport);
    // The consistency check of a profile's row and of an exchange-XML import
    // that asks for it, on the worker's own connection.
    OV_ImportCSVWorker::setConsistencyCheck(&OV_ConsistencyCheck::checkForImport);
    OV_ImportXMLWorker::setConsistencyCheck(&OV_ConsistencyCheck::checkForImport);
    // The exchange-XML import thread makes its workers here.
    OV_ImportXMLWorkerThread::setWorkerFactory([] { return new OV_ImportXMLWorker; });
    // The built-in code lists go into every new or older database once its
    // schema is ready.
    OV_Codelist_Update::installStartupImport();
    // Import runs of this host whose process is gone (killed, power lost)
    // are marked interrupted at each connect.
    ORV_Db_Controller::setSchemaReadyStep(QStringLiteral("interrupted-imports"), [](ORV_Db_Controller &db) {
        return OV_ImportRunRecord::markInterrupted(db.connection()).errorMessage();
    });
}

} // namespace Itemvault
