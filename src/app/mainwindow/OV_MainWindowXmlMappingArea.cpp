/*
 * Runs the XML import profile dialog modally, as a window of its own with the main window as
 * parent, when its action is triggered.
 */
#include "app/mainwindow/OV_MainWindowXmlMappingArea.h"

#include "app/mainwindow/MainWindow.h"
#include "gui/importtools/XMLImportProfileDialog.h"
#include "ui_MainWindow.h"

OV_MainWindowXmlMappingArea::OV_MainWindowXmlMappingArea(MainWindow *window)
    : OV_MainWindowArea(window)
{
    handle(window->form()->actionXML_Import_Profiles, &OV_MainWindowXmlMappingArea::showXmlMapping);
}

void OV_MainWindowXmlMappingArea::showXmlMapping()
{
    XMLImportProfileDialog dialog(window());
    dialog.setWindowFlags(Qt::Window);
    dialog.exec();
}
