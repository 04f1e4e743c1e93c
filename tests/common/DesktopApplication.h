#pragma once
// The application object of widget tests: a QApplication with the desktop
// program's look, so that windows are tested and pictured as users see them.

#include "gui/OV_DesktopLook.h"

#include <QApplication>

namespace IvTest {

class DesktopApplication : public QApplication
{
public:
    DesktopApplication(int &argc, char **argv)
        : QApplication(argc, argv)
    {
        applyDesktopLook(*this);
    }
};

} // namespace IvTest
