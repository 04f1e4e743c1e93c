/*
 * Measures and cuts UTF-16 text by code point; the counting and cutting loops both take a high
 * surrogate followed by a low one as one character, so their results agree.
 */
#include "core/OV_TextLength.h"

namespace OV_TextLength {

qsizetype characterCount(const QString &text)
{
    const qsizetype n = text.size();
    const QChar *s = text.constData();
    qsizetype count = n;
    // Stops before the last unit because s[i + 1] is read.
    for (qsizetype i = 0; i + 1 < n; ++i) {
        if (s[i].isHighSurrogate() && s[i + 1].isLowSurrogate()) {
            --count;
            ++i;
        }
    }
    return count;
}

bool exceeds(const QString &text, qsizetype maxLength)
{
    // A text of at most maxLength units has at most that many characters.
    return maxLength > 0 && text.size() > maxLength && characterCount(text) > maxLength;
}

QString leftCharacters(const QString &text, qsizetype maxLength)
{
    if (maxLength <= 0)
        return QString();
    if (text.size() <= maxLength)
        return text;
    const QChar *s = text.constData();
    qsizetype units = 0;
    // With maxLength 2, "a", a pair and "b" (4 units) move units to 1, then 3.
    for (qsizetype characters = 0; characters < maxLength && units < text.size(); ++characters) {
        const bool pair = s[units].isHighSurrogate() && units + 1 < text.size() && s[units + 1].isLowSurrogate();
        units += pair ? 2 : 1;
    }
    return text.left(units);
}

} // namespace OV_TextLength
