#pragma once

#include <QString>
#include <QStringView>
#include <QXmlStreamAttributes>
#include <QXmlStreamWriter>

#include <memory>

class QIODevice;

// The stream writer of the exchange writers. Every text and attribute value
// passes through cleanText() first: XML 1.0 cannot carry most control
// characters, U+FFFE/U+FFFF or a lone surrogate, and QXmlStreamWriter drops
// the former silently and breaks all later output on the latter. Each such
// code unit becomes U+FFFD and is counted. A carriage return in a text is
// written as the character reference &#13;, which a parser keeps (a literal
// one is turned into a line feed).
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
    // Writes into text instead of a device (before anything is written):
    // the caller hands the text on as UTF-8. The document's prologue
    // still names UTF-8 as its encoding.
    void setString(QString *text);
    void setAutoFormatting(bool on) { xml->setAutoFormatting(on); }
    void setAutoFormattingIndent(int spaces) { xml->setAutoFormattingIndent(spaces); }
    bool hasError() const { return xml->hasError(); }

    void writeStartDocument(const QString &version);
    void writeEndDocument() { xml->writeEndDocument(); }
    void writeDTD(const QString &dtd) { xml->writeDTD(dtd); }
    void writeComment(const QString &text) { xml->writeComment(text); }
    void writeStartElement(const QString &name) { xml->writeStartElement(name); }
    void writeEmptyElement(const QString &name) { xml->writeEmptyElement(name); }
    void writeEndElement() { xml->writeEndElement(); }
    void writeAttribute(const QString &name, const QString &value);
    void writeAttributes(const QXmlStreamAttributes &attributes);
    void writeCharacters(const QString &text);
    void writeTextElement(const QString &name, const QString &text);

    // Code units replaced since construction or the last reset.
    qsizetype replacedCount() const { return replaced; }
    void resetReplacedCount() { replaced = 0; }

private:
    std::unique_ptr<QXmlStreamWriter> xml;
    QString *target = nullptr;
    qsizetype replaced = 0;
};
