#pragma once

#include <QByteArray>
#include <QJsonArray>
#include <QJsonObject>
#include <QString>
#include <QStringList>

// JSON text written piece by piece, byte for byte as
// QJsonDocument::toJson(QJsonDocument::Indented) writes it: four spaces per
// level, UTF-8, Qt's escapes. "level" is the nesting depth of the value
// written (0 at the top of a document).
namespace OV_JsonText {

void appendIndent(QByteArray &out, int level);

// A JSON string (with its quotes).
void appendString(QByteArray &out, const QString &text);

// An object or array nested at the level; a top-level one (0) without
// Qt's final line break.
void appendValue(QByteArray &out, const QJsonObject &object, int level);
void appendValue(QByteArray &out, const QJsonArray &array, int level);

// An array nested at the level, append(out, element, level + 1) writing
// each element.
template<typename List, typename Append>
void appendArray(QByteArray &out, const List &list, int level, Append append)
{
    out += '[';
    bool first = true;
    for (const auto &element : list) {
        out += first ? "\n" : ",\n";
        first = false;
        appendIndent(out, level + 1);
        append(out, element, level + 1);
    }
    out += '\n';
    appendIndent(out, level);
    out += ']';
}

// An array of strings nested at the level.
void appendStrings(QByteArray &out, const QStringList &texts, int level);

// An object nested at the level written member by member. The caller gives
// the members in Qt's order (keys sorted by UTF-16 code units), each once.
class ObjectText
{
public:
    ObjectText(QByteArray &out, int level) : m_out(out), m_level(level) {}

    // Starts a member; its value (nested at level() + 1) is appended next.
    QByteArray &key(const char *key);
    void string(const char *key, const QString &text);
    void integer(const char *key, qint64 number);
    void boolean(const char *key, bool on);
    void strings(const char *key, const QStringList &texts);
    void value(const char *key, const QJsonArray &array);
    // Closes the object.
    void end();
    int level() const { return m_level; }

private:
    QByteArray &m_out;
    int m_level;
    bool m_first = true;
};

} // namespace OV_JsonText
