#pragma once
// The one rule for comparing version texts (class-system releases, code-list
// and profile files): dotted decimal numbers ("6.2", "10.1.3", "15") compared
// part by part from the left; missing trailing parts count as 0, so "6.2"
// equals "6.2.0". Any other text is no version and is refused.

#include "core/items/OV_Result.h"

#include <QString>

namespace OV_VersionRule {

// True when the text (blanks around it ignored) is a version.
bool isVersion(const QString &text);
// Below 0, 0 or above 0 as a is older than, equal to or newer than b; an
// error naming the text when either text is no version.
OV_Result<int> compare(const QString &a, const QString &b);
// a is newer than b; false when either text is no version (compare tells
// which).
bool isNewer(const QString &a, const QString &b);

} // namespace OV_VersionRule
