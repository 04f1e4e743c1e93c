#include "app/mainwindow/OV_MainWindowArea.h"

#include "app/mainwindow/MainWindow.h"

OV_MainWindowArea::OV_MainWindowArea(MainWindow *window)
    : QObject(window), m_window(window)
{
}
