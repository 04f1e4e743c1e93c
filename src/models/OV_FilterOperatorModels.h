#pragma once
// The process-wide choice lists of filter operators and pattern syntaxes
// (display text, value = code), filled once at program start by
// fillFilterOperatorModels and read-only afterwards.

class OV_StringVariantModel;

// All eleven filter operators, sorted by display text.
OV_StringVariantModel &allFilterOperatorsModel();
// The comparisons equal, not equal, less, greater, not empty and empty,
// sorted the same way.
OV_StringVariantModel &comparisonFilterOperatorsModel();
// "RegExp" (0) and "Wildcard" (1).
OV_StringVariantModel &patternSyntaxModel();

// Fills the three lists; a second call changes nothing.
void fillFilterOperatorModels();
