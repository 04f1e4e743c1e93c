/*
 * Turns a finite double into locale-independent text, either as an exact qint64 or through
 * std::to_chars, whose output carries no terminating NUL.
 */
#include "import/OV_NumberText.h"

#include <charconv>
#include <cmath>

QString importNumberText(double value)
{
    if (!std::isfinite(value))
        return QString();
    if (std::trunc(value) == value && std::fabs(value) < 1e15)
        return QString::number(qint64(value));
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return QString::fromLatin1(buffer, result.ptr - buffer);
}
