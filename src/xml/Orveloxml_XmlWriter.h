#pragma once

#include <QByteArray>
#include <QString>
#include <QStringEncoder>
#include <QStringList>
#include <QStringView>
#include <QXmlStreamAttributes>
#include <QXmlStreamWriter>

#include <functional>
#include <initializer_list>
#include <memory>

class QIODevice;

// The stream writer of the exchange writers. Every text and attribute value
// passes through cleanText() first: XML 1.0 cannot carry most control
// characters, U+FFFE/U+FFFF or a lone surrogate, and QXmlStreamWriter drops
// the former silently and breaks all later output on the latter. Each such
// code unit becomes U+FFFD and is counted. A carriage return in a text is
// written as the character reference &#13;, which a parser keeps (a literal
// one is turned into a line feed).
//
// Into a byte buffer it writes the UTF-8 a QXmlStreamWriter would write
// into a device, but appends to the buffer directly, escaping and encoding
// each piece in one pass (the stream writer makes a string of every piece
// it writes).
class Orveloxml_XmlWriter
{
public:
    static constexpr QChar Replacement = QChar(0xFFFD);

    Orveloxml_XmlWriter();
    ~Orveloxml_XmlWriter();

    // The text with every character XML 1.0 cannot carry replaced by
    // U+FFFD; *replaced grows by the number of replacements.
    static QString cleanText(const QString &text, qsizetype *replaced);

    void setDevice(QIODevice *device);
    // Appends UTF-8 to buffer instead of writing into a device (before
    // anything is written); the caller hands the bytes on.
    void setBuffer(QByteArray *buffer);
    void setAutoFormatting(bool on);
    void setAutoFormattingIndent(int spaces);
    bool hasError() const { return !target && xml->hasError(); }

    void writeStartDocument(const QString &version);
    void writeEndDocument();
    void writeDTD(const QString &dtd);
    void writeComment(const QString &text);
    void writeStartElement(const QString &name);
    void writeEmptyElement(const QString &name);
    void writeEndElement();
    void writeAttribute(const QString &name, const QString &value);
    void writeAttributes(const QXmlStreamAttributes &attributes);
    void writeCharacters(const QString &text);
    void writeTextElement(const QString &name, const QString &text);
    // The same with the element's start and end tags made before ("<name>",
    // "</name>").
    void writeTextElement(const QString &name, const QString &text, QStringView startTag, QStringView endTag);

    // Code units replaced since construction or the last reset.
    qsizetype replacedCount() const { return replaced; }
    void resetReplacedCount()
    {
        replaced = 0;
        places.clear();
    }
    // Names what is being written (an article), for the places below; asked
    // only when a character is replaced.
    void setPlaceLabel(std::function<QString()> label) { placeLabel = std::move(label); }
    // Where characters were replaced, in the order first met: the label,
    // ": " and the element path below the root and the labelled element
    // ("EAN 4006381333931: ARTIKELTEXTE/TEXT1", "@name" for an attribute),
    // then " (n)" when n > 1 characters were replaced there.
    QStringList replacedPlaces() const;

private:
    // Writing into target: the stream writer's state.
    bool finishStartElement(bool contents = true);
    QStringView indentation(qsizetype level);
    void indent(qsizetype level);
    void appendEscaped(QStringView text, bool inAttribute);
    void writeReference(const QString &name);
    // The parts appended to the target as UTF-8 in one go.
    void put(std::initializer_list<QStringView> parts);
    void put(QStringView part) { put({part}); }
    void putLatin1(const char *text) { target->append(text); }

    // cleanText with the place of a replacement noted.
    QString cleanAt(const QString &text, const QString &attribute = QString());

    std::unique_ptr<QXmlStreamWriter> xml;
    QByteArray *target = nullptr;
    // Each piece on its own (a lone surrogate, which cleaned texts never
    // hold, becomes U+FFFD).
    QStringEncoder utf8{QStringEncoder::Utf8, QStringConverter::Flag::Stateless};
    qsizetype replaced = 0;
    std::function<QString()> placeLabel;
    // The open elements in both modes, and an empty element just started.
    QStringList elements;
    QString emptyElement;
    QList<std::pair<QString, qsizetype>> places;
    bool autoFormatting = false;
    QString indentText = QStringLiteral("    ");
    QString indents;   // "\n" and indentText repeated
    QStringList openTags;
    bool inStartElement = false;
    bool inEmptyElement = false;
    bool lastWasStartElement = false;
    bool wroteSomething = false;
};
