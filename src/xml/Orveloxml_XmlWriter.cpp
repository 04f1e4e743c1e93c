#include "xml/Orveloxml_XmlWriter.h"

namespace {

bool isXmlChar(char16_t c)
{
    if (c < 0x20)
        return c == u'\t' || c == u'\n' || c == u'\r';
    return c != 0xFFFE && c != 0xFFFF;
}

// Index of the first code unit that needs replacing, or -1.
qsizetype firstBad(const QString &text)
{
    const qsizetype n = text.size();
    const QChar *s = text.constData();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = s[i].unicode();
        if (QChar::isHighSurrogate(c)) {
            if (i + 1 < n && QChar::isLowSurrogate(s[i + 1].unicode())) {
                ++i;
                continue;
            }
            return i;
        }
        if (QChar::isLowSurrogate(c) || !isXmlChar(c))
            return i;
    }
    return -1;
}

} // namespace

Orveloxml_XmlWriter::Orveloxml_XmlWriter() : xml(std::make_unique<QXmlStreamWriter>()) {}

Orveloxml_XmlWriter::~Orveloxml_XmlWriter() = default;

void Orveloxml_XmlWriter::setDevice(QIODevice *device)
{
    if (target) {
        auto fresh = std::make_unique<QXmlStreamWriter>(device);
        fresh->setAutoFormatting(xml->autoFormatting());
        fresh->setAutoFormattingIndent(xml->autoFormattingIndent());
        xml = std::move(fresh);
        target = nullptr;
        return;
    }
    xml->setDevice(device);
}

void Orveloxml_XmlWriter::setString(QString *text)
{
    auto fresh = std::make_unique<QXmlStreamWriter>(text);
    fresh->setAutoFormatting(xml->autoFormatting());
    fresh->setAutoFormattingIndent(xml->autoFormattingIndent());
    xml = std::move(fresh);
    target = text;
}

void Orveloxml_XmlWriter::writeStartDocument(const QString &version)
{
    if (!target) {
        xml->writeStartDocument(version);
        return;
    }
    // A stream writer on a text leaves the encoding out; the text becomes
    // UTF-8, as a device's would.
    target->append(QStringLiteral("<?xml version=\"") + version + QStringLiteral("\" encoding=\"UTF-8\"?>"));
}

QString Orveloxml_XmlWriter::cleanText(const QString &text, qsizetype *replaced)
{
    qsizetype i = firstBad(text);
    if (i < 0)
        return text;
    QString out = text;
    QChar *s = out.data();
    const qsizetype n = out.size();
    for (; i < n; ++i) {
        const char16_t c = s[i].unicode();
        if (QChar::isHighSurrogate(c) && i + 1 < n && QChar::isLowSurrogate(s[i + 1].unicode())) {
            ++i;
            continue;
        }
        if (QChar::isSurrogate(c) || !isXmlChar(c)) {
            s[i] = Replacement;
            ++*replaced;
        }
    }
    return out;
}

void Orveloxml_XmlWriter::writeAttribute(const QString &name, const QString &value)
{
    // The stream writer writes a carriage return in an attribute as &#13;.
    xml->writeAttribute(name, cleanText(value, &replaced));
}

void Orveloxml_XmlWriter::writeAttributes(const QXmlStreamAttributes &attributes)
{
    for (const QXmlStreamAttribute &a : attributes)
        writeAttribute(a.qualifiedName().toString(), a.value().toString());
}

void Orveloxml_XmlWriter::writeCharacters(const QString &text)
{
    const QString clean = cleanText(text, &replaced);
    qsizetype from = 0;
    for (qsizetype cr = clean.indexOf(QLatin1Char('\r')); cr >= 0; cr = clean.indexOf(QLatin1Char('\r'), from)) {
        if (cr > from)
            xml->writeCharacters(clean.mid(from, cr - from));
        xml->writeEntityReference(QStringLiteral("#13"));
        from = cr + 1;
    }
    if (from == 0)
        xml->writeCharacters(clean);
    else if (from < clean.size())
        xml->writeCharacters(clean.mid(from));
}

void Orveloxml_XmlWriter::writeTextElement(const QString &name, const QString &text)
{
    xml->writeStartElement(name);
    writeCharacters(text);
    xml->writeEndElement();
}
