#pragma once

#include <QString>

// A number as import text at full precision: whole numbers below 1e15 as
// integers ("1234567", "4006381333931"), others in the shortest form that
// reads back to the same double ("3.99", "0.3333333333333333", "1e+20").
// Empty for NaN and infinities.
QString importNumberText(double value);
