#pragma once

namespace Itemvault {

// Start-up registration of the exchange layer, after the layers below it
// (which it runs first): the schema tables and meta types. Runs once.
void initializeXml();

} // namespace Itemvault
