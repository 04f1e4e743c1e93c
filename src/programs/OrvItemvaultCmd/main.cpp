/*
 * Passes the arguments to cmdMain() and returns its result as exit code.
 */
#include "console/OV_CmdMain.h"

int main(int argc, char *argv[])
{
    return cmdMain(argc, argv);
}
