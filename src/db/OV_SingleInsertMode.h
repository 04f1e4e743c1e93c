#pragma once
// The process-wide switch that makes a failed multi-row INSERT go on row by
// row with the rows not yet stored (the maintenance menu's "Single insert
// mode"). Off at start.

#include <atomic>

std::atomic<bool> &singleInsertMode();
