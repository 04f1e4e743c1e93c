#include "core/OV_JsonText.h"

#include <QJsonDocument>
#include <QJsonValue>

#include <algorithm>
#include <charconv>
#include <cstring>

namespace {
namespace jsontext {

// The text as Qt writes it (controls and surrogates escaped its own way),
// put where out's text from start was.
void appendQtString(QByteArray &out, qsizetype start, const QString &text)
{
    out.truncate(start);
    const QByteArray compact = QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact);
    out += QByteArrayView(compact).sliced(1, compact.size() - 2);
}

// Qt's text of a document, nested at the level.
void appendNested(QByteArray &out, QByteArray text, int level)
{
    text.chop(1);
    if (level > 0) {
        QByteArray lineStart("\n");
        lineStart.append(4 * level, ' ');
        text.replace('\n', lineStart);
    }
    out += text;
}

} // namespace jsontext
} // namespace

void OV_JsonText::appendIndent(QByteArray &out, int level)
{
    out.append(4 * level, ' ');
}

void OV_JsonText::appendString(QByteArray &out, const QString &text)
{
    const qsizetype start = out.size();
    // UTF-8 with '"' and '\\' escaped, written in place in one pass: at
    // most three bytes per UTF-16 unit. The buffer grows by doubling, not by
    // each text's size.
    const qsizetype most = start + 3 * text.size() + 2;
    if (most > out.capacity())
        out.reserve(std::max(most, 2 * out.capacity()));
    out.resize(most);
    char *cursor = out.data() + start;
    *cursor++ = '"';
    for (const QChar qc : text) {
        const char16_t c = qc.unicode();
        if (c < 0x80) {
            if (c < 0x20)
                return jsontext::appendQtString(out, start, text);
            if (c == '"' || c == '\\')
                *cursor++ = '\\';
            *cursor++ = char(c);
        } else if (c < 0x800) {
            *cursor++ = char(0xc0 | (c >> 6));
            *cursor++ = char(0x80 | (c & 0x3f));
        } else if (QChar::isSurrogate(c)) {
            return jsontext::appendQtString(out, start, text);
        } else {
            *cursor++ = char(0xe0 | (c >> 12));
            *cursor++ = char(0x80 | ((c >> 6) & 0x3f));
            *cursor++ = char(0x80 | (c & 0x3f));
        }
    }
    *cursor++ = '"';
    out.truncate(cursor - out.constData());
}

void OV_JsonText::appendValue(QByteArray &out, const QJsonObject &object, int level)
{
    jsontext::appendNested(out, QJsonDocument(object).toJson(QJsonDocument::Indented), level);
}

void OV_JsonText::appendValue(QByteArray &out, const QJsonArray &array, int level)
{
    jsontext::appendNested(out, QJsonDocument(array).toJson(QJsonDocument::Indented), level);
}

void OV_JsonText::appendStrings(QByteArray &out, const QStringList &texts, int level)
{
    appendArray(out, texts, level, [](QByteArray &to, const QString &text, int) { appendString(to, text); });
}

QByteArray &OV_JsonText::ObjectText::key(const char *key)
{
    // Written in place in one step: the separator, the indentation, the
    // quoted key and the colon. The buffer grows by doubling.
    const auto keyLength = qsizetype(std::strlen(key));
    const qsizetype indent = 4 * qsizetype(m_level + 1);
    const qsizetype start = m_out.size();
    const qsizetype end = start + 2 + indent + 1 + keyLength + 3;
    if (end > m_out.capacity())
        m_out.reserve(std::max(end, 2 * m_out.capacity()));
    m_out.resize(end);
    char *at = m_out.data() + start;
    std::memcpy(at, m_first ? "{\n" : ",\n", 2);
    at += 2;
    std::memset(at, ' ', size_t(indent));
    at += indent;
    *at++ = '"';
    std::memcpy(at, key, size_t(keyLength));
    at += keyLength;
    std::memcpy(at, "\": ", 3);
    m_first = false;
    return m_out;
}

void OV_JsonText::ObjectText::string(const char *name, const QString &text) { appendString(key(name), text); }

void OV_JsonText::ObjectText::integer(const char *name, qint64 number)
{
    // The digits without a temporary array.
    char digits[24];
    const auto written = std::to_chars(digits, digits + sizeof digits, number);
    key(name).append(digits, qsizetype(written.ptr - digits));
}

void OV_JsonText::ObjectText::boolean(const char *name, bool on) { key(name) += on ? "true" : "false"; }

void OV_JsonText::ObjectText::strings(const char *name, const QStringList &texts)
{
    appendStrings(key(name), texts, m_level + 1);
}

void OV_JsonText::ObjectText::value(const char *name, const QJsonArray &array)
{
    appendValue(key(name), array, m_level + 1);
}

void OV_JsonText::ObjectText::end()
{
    m_out += m_first ? "{\n" : "\n";
    m_first = false;
    appendIndent(m_out, m_level);
    m_out += '}';
}
