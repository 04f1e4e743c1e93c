// The classification XML dictionary import started from the main window's menu.

#include "app/mainwindow/MainWindow.h"

#include "classsystem/OV_ClassSystemManager.h"
#include "gui/eclass/OV_eClass_Import_XML.h"

void MainWindow::on_action_eClass_XML_Import_triggered()
{
    OV_eClass_Import_XML dialog(nullptr);
    dialog.exec();
    // A release imported is offered in the editor's classification list at
    // once.
    OV_ClassSystemManager::instance()->forgetClassSystems();
    setEditorArticle(m_pCurrentArticle);
}
