#pragma once

namespace Itemvault {

// Runs every start-up registration of the shared library: meta types and the
// class-wide name tables. The programs, the tests and the fuzzers call it once
// after creating the application object. Registrations live here, not in
// static initialisers, since a static library drops unreferenced objects.
void initialize();

} // namespace Itemvault
