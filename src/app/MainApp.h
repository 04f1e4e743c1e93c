#pragma once

// The desktop program's start-up, from the process start to the event loop.
// Returns the process exit code.
int mainApp(int argc, char *argv[]);
