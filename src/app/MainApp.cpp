#include "app/MainApp.h"

#include <QApplication>

int mainApp(int argc, char *argv[])
{
    QApplication app(argc, argv);
    return 0;
}
