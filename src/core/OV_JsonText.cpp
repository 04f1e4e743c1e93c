#include "core/OV_JsonText.h"

#include <QJsonDocument>
#include <QJsonValue>
#include <QStringEncoder>

#include <algorithm>

namespace {
namespace jsontext {

// Text Qt writes without escapes other than for '"' and '\\'.
bool plainText(const QString &text)
{
    for (const QChar c : text) {
        if (c.unicode() < 0x20 || c.isSurrogate())
            return false;
    }
    return true;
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
    if (!jsontext::plainText(text)) {
        // Controls and surrogates: Qt's own escapes.
        const QByteArray compact = QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact);
        out += QByteArrayView(compact).sliced(1, compact.size() - 2);
        return;
    }
    const qsizetype start = out.size();
    // UTF-8 of the text in place: at most three bytes per UTF-16 unit. The
    // buffer grows by doubling, not by each text's size.
    const qsizetype most = start + 3 * text.size() + 2;
    if (most > out.capacity())
        out.reserve(std::max(most, 2 * out.capacity()));
    out.resize(most);
    char *cursor = out.data() + start;
    *cursor++ = '"';
    QStringEncoder encoder(QStringEncoder::Utf8);
    cursor = encoder.appendToBuffer(cursor, text);
    *cursor++ = '"';
    out.truncate(cursor - out.constData());
    if (text.contains(QLatin1Char('"')) || text.contains(QLatin1Char('\\'))) {
        QByteArray escaped;
        for (const char c : QByteArrayView(out).sliced(start + 1, out.size() - start - 2)) {
            if (c == '"' || c == '\\')
                escaped += '\\';
            escaped += c;
        }
        out.truncate(start + 1);
        out += escaped;
        out += '"';
    }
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
    m_out += m_first ? "{\n" : ",\n";
    m_first = false;
    appendIndent(m_out, m_level + 1);
    m_out += '"';
    m_out += key;
    m_out += "\": ";
    return m_out;
}

void OV_JsonText::ObjectText::string(const char *name, const QString &text) { appendString(key(name), text); }

void OV_JsonText::ObjectText::integer(const char *name, qint64 number) { key(name) += QByteArray::number(number); }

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
