// Compiles the main window's form until the window class includes it.
#include "ui_MainWindow.h"
