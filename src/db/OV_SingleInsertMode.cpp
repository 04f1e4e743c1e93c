/*
 * Hands out one shared atomic flag, which threads may read and set concurrently.
 */
#include "db/OV_SingleInsertMode.h"

std::atomic<bool> &singleInsertMode()
{
    static std::atomic<bool> on{false};
    return on;
}
