// The import controllers that MainController owns.

#include "app/MainController.h"

#include "db/ORV_Db_Controller.h"

OV_ImportXMLController *MainController::xmlImportController()
{
    if (!m_connected || !dbController)
        return nullptr;
    if (!m_xmlImportController) {
        m_xmlImportController = std::make_unique<OV_ImportXMLController>();
        m_xmlImportController->setClientId(clientId());
        m_xmlImportController->setPoolId(m_poolId);
        // Starts the thread, which opens a connection of its own.
        m_xmlImportController->setDbConnection(dbController->connection());
        connect(m_xmlImportController.get(), &OV_ImportXMLController::assortmentUpdated, this,
                &MainController::assortmentUpdated);
    }
    return m_xmlImportController.get();
}
