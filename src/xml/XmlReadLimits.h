#pragma once

// Entity expansions one document may make; more is refused as a read error
// (billion-laughs style input).
inline constexpr int xmlEntityExpansionLimit = 4096;
