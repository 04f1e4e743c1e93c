/*
 * Connects the classification builder action to a method that creates the dialog on the stack and
 * runs it modally, so each call starts with a fresh dialog and returns once it is closed.
 */
#include "app/mainwindow/OV_MainWindowClassificationArea.h"

#include "app/mainwindow/MainWindow.h"
#include "gui/classsystem/ClassificationBuilderDialog.h"
#include "ui_MainWindow.h"

OV_MainWindowClassificationArea::OV_MainWindowClassificationArea(MainWindow *window)
    : OV_MainWindowArea(window)
{
    handle(window->form()->actionClassification_Builder, &OV_MainWindowClassificationArea::buildClassification);
}

void OV_MainWindowClassificationArea::buildClassification()
{
    ClassificationBuilderDialog dialog(window());
    dialog.setWindowFlags(Qt::Window);
    dialog.exec();
}
