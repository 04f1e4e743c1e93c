#pragma once

namespace Itemvault {

// Start-up registration of the persistence layer, after the core's (which it
// runs first): installs the table-object factory into the object manager and
// files the tables the table objects declare in code. Runs once.
void initializeDb();

} // namespace Itemvault
