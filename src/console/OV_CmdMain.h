#pragma once

// The console program's start-up, from the process start to the end of its
// job. Returns the process exit code (OV_CmdExitCode).
int cmdMain(int argc, char *argv[]);
