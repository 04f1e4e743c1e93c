/*
 * Turns element, attribute and text calls into XML, either by passing them to a QXmlStreamWriter
 * or, once a buffer is set, by appending UTF-8 to that byte array itself. In buffer mode a start
 * tag stays open after it is written, so attributes can follow; the next call that writes content
 * or another tag goes through finishStartElement, which closes it and tells the caller whether to
 * indent. The open tags and four flags carry that state from call to call. Text and attribute
 * values are cleaned first, and replacements are counted per element path, which is why the
 * element names are tracked in both modes.
 */
#include "xml/Orveloxml_XmlWriter.h"

#include <algorithm>

namespace {

// Looks at one code unit only and lets surrogates through, since whether they are valid depends on
// the neighbour. Callers have to test for surrogates themselves.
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
            // A valid pair is skipped as a whole. A high surrogate at the very end, or one
            // followed by anything but a low surrogate, is reported at its own index.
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

// How a text element's text can be written: as it is, with entities for
// '"', '&', '<' and '>', or only after a look for characters to replace
// (a carriage return among them).
enum class TextKind { Plain, Escaped, Other };

TextKind textKind(const QString &text)
{
    // Below 0x40: control characters but tab and line feed, and the four above.
    constexpr quint64 markup = (quint64(1) << 0x22) | (quint64(1) << 0x26) | (quint64(1) << 0x3C)
                               | (quint64(1) << 0x3E);
    // One bit per character below 0x40: bits 0 to 31 without 9 and 10, plus the four markup bits.
    // Bit 13 stays set, so a carriage return ends up as Other.
    constexpr quint64 special = (~((quint64(1) << 9) | (quint64(1) << 10)) & 0xFFFFFFFFu) | markup;
    TextKind kind = TextKind::Plain;
    const char16_t *s = reinterpret_cast<const char16_t *>(text.constData());
    const char16_t *end = s + text.size();
    for (; s != end; ++s) {
        const char16_t c = *s;
        if (c < 0x40) {
            if ((special >> c) & 1) {
                if (!((markup >> c) & 1))
                    return TextKind::Other;
                // The scan goes on after markup because a later character can still make the text
                // Other: "a&b" is Escaped, but "a&" followed by U+0001 is Other.
                kind = TextKind::Escaped;
            }
        } else if (c >= 0xD800) {
            // A complete pair is stepped over. Otherwise 0xD800 to 0xDFFF is a lone surrogate and
            // 0xFFFE and 0xFFFF are not XML characters; 0xE000 to 0xFFFD falls through as ordinary
            // text.
            if (QChar::isHighSurrogate(c) && s + 1 != end && QChar::isLowSurrogate(s[1]))
                ++s;
            else if (c < 0xE000 || c >= 0xFFFE)
                return TextKind::Other;
        }
    }
    return kind;
}

// The entity or character reference written for c, or null: '<', '>',
// '&' and '"', and in an attribute tab, line feed and carriage return.
const char *escapeOf(char16_t c, bool inAttribute)
{
    switch (c) {
    case u'<': return "&lt;";
    case u'>': return "&gt;";
    case u'&': return "&amp;";
    case u'"': return "&quot;";
    // A parser normalizes literal white space in an attribute value to spaces, so these three need
    // references there. In element text tab and line feed survive as they are, and writeCharacters
    // takes out carriage returns before escaping.
    case u'\t': return inAttribute ? "&#9;" : nullptr;
    case u'\n': return inAttribute ? "&#10;" : nullptr;
    case u'\r': return inAttribute ? "&#13;" : nullptr;
    default: return nullptr;
    }
}

} // namespace

Orveloxml_XmlWriter::Orveloxml_XmlWriter() : xml(std::make_unique<QXmlStreamWriter>()) {}

Orveloxml_XmlWriter::~Orveloxml_XmlWriter() = default;

void Orveloxml_XmlWriter::setDevice(QIODevice *device)
{
    // Leaving buffer mode replaces the stream writer but carries the formatting over. This works
    // because the formatting setters update xml even while a buffer is in use.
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

void Orveloxml_XmlWriter::setBuffer(QByteArray *buffer)
{
    // The buffer is not owned and has to outlive the writing. Bytes already in it are kept, as
    // everything is appended.
    target = buffer;
    openTags.clear();
    inStartElement = inEmptyElement = lastWasStartElement = wroteSomething = false;
}

void Orveloxml_XmlWriter::setAutoFormatting(bool on)
{
    autoFormatting = on;
    xml->setAutoFormatting(on);
}

void Orveloxml_XmlWriter::setAutoFormattingIndent(int spaces)
{
    // A negative number means tabs: -2 gives two tabs per level, 2 gives two spaces, and 0 leaves
    // only the line feed.
    indentText = QString(qAbs(spaces), spaces >= 0 ? QLatin1Char(' ') : QLatin1Char('\t'));
    // The cached indentation was built from the old indentText and has to be rebuilt.
    indents.clear();
    xml->setAutoFormattingIndent(spaces);
}

void Orveloxml_XmlWriter::writeStartDocument(const QString &version)
{
    if (!target) {
        xml->writeStartDocument(version);
        return;
    }
    // As a stream writer on a device writes it.
    put({u"<?xml version=\"", version, u"\" encoding=\"UTF-8\"?>"});
}

// Closes a start tag that is still open and records whether the caller is about to write contents.
// The result is the previous value of that record: true means text or the like came just before,
// so callers add no indentation, which would become part of that text.
bool Orveloxml_XmlWriter::finishStartElement(bool contents)
{
    const bool hadSomethingWritten = wroteSomething;
    wroteSomething = contents;
    if (!inStartElement)
        return hadSomethingWritten;
    if (inEmptyElement) {
        putLatin1("/>");
        // An empty element gets no writeEndElement call of its own, so it leaves the open tags
        // here. Callers must therefore read openTags.size() only after this method has run.
        openTags.removeLast();
        lastWasStartElement = false;
    } else {
        putLatin1(">");
    }
    inStartElement = inEmptyElement = false;
    return hadSomethingWritten;
}

QStringView Orveloxml_XmlWriter::indentation(qsizetype level)
{
    // A line feed and the indents of the deepest level so far, in part.
    const qsizetype size = 1 + level * indentText.size();
    // With four spaces and level 2 the size is 9: the cache grows from 1 to 5 to 9 characters. The
    // returned view points into the cache and holds only until the cache grows or is cleared.
    while (indents.size() < size)
        indents += indents.isEmpty() ? QStringLiteral("\n") : indentText;
    return QStringView(indents).left(size);
}

void Orveloxml_XmlWriter::indent(qsizetype level)
{
    put(indentation(level));
}

void Orveloxml_XmlWriter::appendEscaped(QStringView text, bool inAttribute)
{
    // Six bytes at most for a code unit ("&quot;"); the runs between the
    // escaped characters are encoded as they are.
    const qsizetype size = target->size();
    // Reserving the worst case up front keeps the out pointer valid through the loop; the last
    // resize cuts the buffer back to the bytes written.
    target->resize(size + 6 * text.size());
    char *out = target->data() + size;
    qsizetype from = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char *escape = escapeOf(text[i].unicode(), inAttribute);
        if (!escape)
            continue;
        // For "a<b" this encodes "a", then "&lt;" is copied and from becomes 2, leaving "b" for
        // the call after the loop. Runs break only at ASCII characters, so a surrogate pair is not
        // split.
        out = utf8.appendToBuffer(out, text.sliced(from, i - from));
        while (*escape)
            *out++ = *escape++;
        from = i + 1;
    }
    out = utf8.appendToBuffer(out, text.sliced(from));
    target->resize(out - target->constData());
}

void Orveloxml_XmlWriter::writeStartElement(const QString &name)
{
    emptyElement.clear();
    elements.append(name);
    if (!target) {
        xml->writeStartElement(name);
        return;
    }
    // The tag is left without its ">" so that attributes can still be added.
    const bool indented = !finishStartElement(false) && autoFormatting;
    put({indented ? indentation(openTags.size()) : QStringView(), u"<", name});
    openTags.append(name);
    inStartElement = lastWasStartElement = true;
}

void Orveloxml_XmlWriter::writeEmptyElement(const QString &name)
{
    if (!target) {
        emptyElement = name;
        xml->writeEmptyElement(name);
        return;
    }
    writeStartElement(name);
    // No end call follows for an empty element, so it must not stay in the path. emptyElement is
    // set after writeStartElement, which clears it, and names the place for attributes written
    // next.
    elements.removeLast();
    emptyElement = name;
    inEmptyElement = true;
}

void Orveloxml_XmlWriter::writeEndElement()
{
    emptyElement.clear();
    if (!elements.isEmpty())
        elements.removeLast();
    if (!target) {
        xml->writeEndElement();
        return;
    }
    if (openTags.isEmpty())
        return;
    // Nothing written inside: closed as an empty tag.
    if (inStartElement && !inEmptyElement) {
        putLatin1("/>");
        lastWasStartElement = inStartElement = false;
        openTags.removeLast();
        return;
    }
    // The order of the operands matters: finishStartElement may close an empty element and reset
    // lastWasStartElement, which is read after it. For an element holding text it returns true, so
    // the end tag follows the text directly.
    const bool indented = !finishStartElement(false) && !lastWasStartElement && autoFormatting;
    const QStringView lead = indented ? indentation(openTags.size() - 1) : QStringView();
    // Closing a pending empty element may have removed the last open tag, in which case there is
    // no end tag to write.
    if (openTags.isEmpty()) {
        put(lead);
        return;
    }
    lastWasStartElement = false;
    put({lead, u"</", openTags.constLast(), u">"});
    openTags.removeLast();
}

void Orveloxml_XmlWriter::writeEndDocument()
{
    if (!target) {
        xml->writeEndDocument();
        return;
    }
    // Every pass removes at least one open tag, so the loop ends.
    while (!openTags.isEmpty())
        writeEndElement();
    putLatin1("\n");
}

void Orveloxml_XmlWriter::writeDTD(const QString &dtd)
{
    if (!target) {
        xml->writeDTD(dtd);
        return;
    }
    // The DTD counts as contents, so the element after it adds no indentation; the line feed
    // written below separates the two.
    finishStartElement();
    if (autoFormatting)
        putLatin1("\n");
    put(dtd);
    if (autoFormatting)
        putLatin1("\n");
}

void Orveloxml_XmlWriter::writeComment(const QString &text)
{
    if (!target) {
        xml->writeComment(text);
        return;
    }
    if (!finishStartElement(false) && autoFormatting)
        indent(openTags.size());
    put({u"<!--", text, u"-->"});
    inStartElement = lastWasStartElement = false;
}

void Orveloxml_XmlWriter::writeReference(const QString &name)
{
    if (!target) {
        xml->writeEntityReference(name);
        return;
    }
    finishStartElement();
    put({u"&", name, u";"});
}

QString Orveloxml_XmlWriter::cleanText(const QString &text, qsizetype *replaced)
{
    qsizetype i = firstBad(text);
    if (i < 0)
        return text;
    // Replacement is one code unit for one, so length and positions stay the same. The scan
    // resumes at the first bad index, as everything before it has been checked.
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

QString Orveloxml_XmlWriter::cleanAt(const QString &text, const QString &attribute)
{
    const qsizetype before = replaced;
    // The growth of the member counter across this call tells whether anything was replaced here,
    // and by how much.
    QString clean = cleanText(text, &replaced);
    if (replaced == before)
        return clean;
    const QString label = placeLabel ? placeLabel() : QString();
    // Below the root, and below the element the label names.
    QStringList path = elements.mid(label.isEmpty() ? 1 : 2);
    if (!emptyElement.isEmpty())
        path.append(emptyElement);
    if (!attribute.isEmpty())
        path.append(QLatin1Char('@') + attribute);
    const QString place = label.isEmpty() ? path.join(QLatin1Char('/'))
                                          : label + QLatin1String(": ") + path.join(QLatin1Char('/'));
    // A repeated place adds to its existing count, so the list keeps the order in which places
    // were first met.
    const auto found = std::find_if(places.begin(), places.end(), [&](const auto &p) { return p.first == place; });
    if (found == places.end())
        places.append({place, replaced - before});
    else
        found->second += replaced - before;
    return clean;
}

QStringList Orveloxml_XmlWriter::replacedPlaces() const
{
    QStringList result;
    for (const auto &[place, count] : places)
        result.append(count > 1 ? QStringLiteral("%1 (%2)").arg(place).arg(count) : place);
    return result;
}

void Orveloxml_XmlWriter::writeAttribute(const QString &name, const QString &value)
{
    // The stream writer writes a carriage return in an attribute as &#13;.
    if (!target) {
        xml->writeAttribute(name, cleanAt(value, name));
        return;
    }
    // Valid only while the start tag is still open, that is, directly after a start or empty
    // element or another attribute.
    put({u" ", name, u"=\""});
    appendEscaped(cleanAt(value, name), true);
    putLatin1("\"");
}

void Orveloxml_XmlWriter::writeAttributes(const QXmlStreamAttributes &attributes)
{
    for (const QXmlStreamAttribute &a : attributes)
        writeAttribute(a.qualifiedName().toString(), a.value().toString());
}

void Orveloxml_XmlWriter::writeCharacters(const QString &text)
{
    // Cleared before cleaning, so that a replacement in this text is noted under the enclosing
    // element and not under an empty element before it.
    emptyElement.clear();
    const QString clean = cleanAt(text);
    const auto write = [this](const QString &part) {
        if (!target) {
            xml->writeCharacters(part);
            return;
        }
        finishStartElement();
        appendEscaped(part, false);
    };
    qsizetype from = 0;
    // "a\rb" is written as "a", the reference, then "b" with from at 2. Cleaning keeps carriage
    // returns, so they are still there to be found.
    for (qsizetype cr = clean.indexOf(QLatin1Char('\r')); cr >= 0; cr = clean.indexOf(QLatin1Char('\r'), from)) {
        if (cr > from)
            write(clean.mid(from, cr - from));
        writeReference(QStringLiteral("#13"));
        from = cr + 1;
    }
    // No carriage return was found. An empty text is written too, which closes the start tag, so
    // in buffer mode the element becomes <a></a> and not <a/>.
    if (from == 0)
        write(clean);
    else if (from < clean.size())
        write(clean.mid(from));
}

void Orveloxml_XmlWriter::put(std::initializer_list<QStringView> parts)
{
    qsizetype n = 0;
    for (const QStringView part : parts)
        n += part.size();
    const qsizetype size = target->size();
    // Grows the buffer once to the most the parts can need together, then trims it to what was
    // encoded.
    target->resize(size + utf8.requiredSpace(n));
    char *out = target->data() + size;
    for (const QStringView part : parts)
        out = utf8.appendToBuffer(out, part);
    target->resize(out - target->constData());
}

void Orveloxml_XmlWriter::writeTextElement(const QString &name, const QString &text)
{
    writeTextElement(name, text, QStringView(), QStringView());
}

void Orveloxml_XmlWriter::writeTextElement(const QString &name, const QString &text, QStringView startTag,
                                           QStringView endTag)
{
    const TextKind kind = target ? textKind(text) : TextKind::Other;
    // A carriage return needs a reference between pieces of text, which writeCharacters handles.
    // Other texts with characters to replace stay on the direct path below.
    if (!target || (kind == TextKind::Other && text.contains(QLatin1Char('\r')))) {
        writeStartElement(name);
        writeCharacters(text);
        writeEndElement();
        return;
    }
    // Start, text and end in one go, leaving the state the three calls leave.
    const bool indented = !finishStartElement(false) && autoFormatting;
    const QStringView lead = indented ? indentation(openTags.size()) : QStringView();
    emptyElement.clear();
    const bool tagged = !startTag.isEmpty();
    // The ready-made tags are used only for plain text; the other cases build them from name, so
    // both forms must spell the same element.
    if (kind == TextKind::Plain && tagged) {
        put({lead, startTag, text, endTag});
    } else if (kind == TextKind::Plain) {
        put({lead, u"<", name, u">", text, u"</", name, u">"});
    } else {
        put({lead, u"<", name, u">"});
        if (kind == TextKind::Escaped) {
            appendEscaped(text, false);
        } else {
            // The element names the place of a replacement.
            elements.append(name);
            appendEscaped(cleanAt(text), false);
            elements.removeLast();
        }
        put({u"</", name, u">"});
    }
    // With wroteSomething off, the next sibling or the parent's end tag goes on its own line under
    // auto-formatting.
    inStartElement = inEmptyElement = lastWasStartElement = wroteSomething = false;
}
