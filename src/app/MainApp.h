#pragma once

#include "gui/OV_DesktopLook.h"

class QApplication;
class QPixmap;

// What the desktop program sets up before its login dialog: the settings'
// names, the project's initialisation, the lock-wait setting and the look.
void prepareDesktopApplication(QApplication &app);

// The picture of the splash screen shown while the window connects.
QPixmap desktopSplashPixmap();

// The desktop program's start-up, from the process start to the event loop.
// Returns the process exit code.
int mainApp(int argc, char *argv[]);
