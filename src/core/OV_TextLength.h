#pragma once
// The one length rule of texts: a text's length is its number of characters
// (Unicode code points, as the exchange schema and MariaDB count them), not
// its UTF-16 units. A lone surrogate counts as one character.

#include <QString>

namespace OV_TextLength {

qsizetype characterCount(const QString &text);
// True when maxLength is above 0 and the text has more characters.
bool exceeds(const QString &text, qsizetype maxLength);
// The first maxLength characters; a pair of surrogates is never split.
QString leftCharacters(const QString &text, qsizetype maxLength);

} // namespace OV_TextLength
