#pragma once
// Hands the data model the table definitions that fixed table objects declare
// in code, and lets the classification values object complete the document's
// "AttributesValues" definition.

namespace OV_TableDefSources {

// Registers every fixed table object with the built-in table list; call once
// at start-up, before the data-definition document is loaded.
void install();

} // namespace OV_TableDefSources
