/*
 * Passes the arguments to mainApp() and returns its result as exit code.
 */
#include "app/MainApp.h"

int main(int argc, char *argv[])
{
    return mainApp(argc, argv);
}
