/*
 * Parses dotted version texts strictly and orders them; the check and both comparisons share one
 * parser, so they accept the same texts.
 */
#include "core/OV_VersionRule.h"

#include <QCoreApplication>
#include <QVersionNumber>

namespace {
namespace versionrule {

std::optional<QVersionNumber> parse(const QString &text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    qsizetype suffix = 0;
    const QVersionNumber number = QVersionNumber::fromString(trimmed, &suffix);
    // "6.2abc", "6..2", "6.2." and "-1" leave text behind the parsed numbers.
    if (number.isNull() || suffix != trimmed.size())
        return std::nullopt;
    // Trailing zeros go, so "6.2.0" equals "6.2"; "0" becomes a null number but still counts as
    // parsed.
    return number.normalized();
}

} // namespace versionrule
} // namespace

namespace OV_VersionRule {

bool isVersion(const QString &text)
{
    return versionrule::parse(text).has_value();
}

OV_Result<int> compare(const QString &a, const QString &b)
{
    const std::optional<QVersionNumber> left = versionrule::parse(a);
    const std::optional<QVersionNumber> right = versionrule::parse(b);
    // When both texts fail, the error names a.
    if (!left || !right)
        return OV_ResultError(QCoreApplication::translate("OV_VersionRule", "\"%1\" is no version number (expected "
                                                                            "digits separated by dots, e.g. 6.2)")
                                  .arg(left ? b : a));
    // Only the sign counts: negative when a is older, 0 when equal.
    return QVersionNumber::compare(*left, *right);
}

bool isNewer(const QString &a, const QString &b)
{
    // An unparsable text on either side gives false, so false does not prove that b is at least as
    // new.
    return compare(a, b).value_or(0) > 0;
}

} // namespace OV_VersionRule
