#pragma once

namespace Itemvault {

// Start-up registration of the core layer: meta types and the class-wide
// name tables of the items and definitions. Runs once; the layers above call
// it from their own (startup/Initialize.h runs them all). Registrations live
// here, not in static initialisers, since a static library drops
// unreferenced objects.
void initializeCore();

} // namespace Itemvault
