#pragma once

namespace Itemvault {

// Runs the start-up registration of every layer, each after the ones below
// it: meta types, the class-wide name tables and the interfaces the higher
// layers install into the lower ones. The programs, the tests and the
// fuzzers call it once after creating the application object.
// Registrations live in functions, not in static initialisers, since a
// static library drops unreferenced objects.
void initialize();

} // namespace Itemvault
