/*
 * Turns field lists and row trees into encoded CSV lines. A row tree is first flattened into
 * partial lines, one per leaf, which are then written as they are or merged by position. A field
 * first tries one copying pass over plain text; what that pass refuses goes through white space
 * cleaning, quoting and a text codec. Bytes are gathered in memory and reach the device only when
 * encoding has succeeded.
 */
#include "csvexport/OV_CsvWriter.h"

#include "core/OV_CsvReader.h"

#include <QIODevice>
#include <QTextCodec>

#include <array>

namespace {

using OV_CsvWriter::Encoding;

Encoding encodingFromName(const QString &name)
{
    // Inner blanks go too, so "ansi (cp1252)" becomes "ANSI(CP1252)" and "iso 8859-1" becomes
    // "ISO8859-1" before the comparisons.
    const QString key = name.trimmed().toUpper().remove(QLatin1Char(' '));
    if (key.isEmpty() || key == QLatin1String("UTF8") || key == QLatin1String("UTF-8"))
        return Encoding::Utf8;
    if (key == QLatin1String("ANSI(CP1252)") || key == QLatin1String("CP1252")
        || key == QLatin1String("WINDOWS-1252") || key == QLatin1String("ANSI"))
        return Encoding::Cp1252;
    if (key == QLatin1String("ISO8859-1") || key == QLatin1String("ISO-8859-1")
        || key == QLatin1String("LATIN1"))
        return Encoding::Latin1;
    return Encoding::Unknown;
}

QTextCodec *codecFor(Encoding encoding)
{
    static QTextCodec *const cp1252 = QTextCodec::codecForName("windows-1252");
    static QTextCodec *const latin1 = QTextCodec::codecForName("ISO-8859-1");
    switch (encoding) {
    case Encoding::Cp1252:
        return cp1252;
    case Encoding::Latin1:
        return latin1;
    default:
        return nullptr;
    }
}

// True when simplified() gives the text as it is.
bool isSimplified(const QString &text)
{
    // Starting as if after a space makes a leading blank fail like a double one. "a b" passes; "
    // a", "a  b", "a " and a text with a tab do not.
    bool afterSpace = true;
    for (const QChar c : text) {
        if (c.isSpace()) {
            if (afterSpace || c != QLatin1Char(' '))
                return false;
            afterSpace = true;
        } else {
            afterSpace = false;
        }
    }
    return !afterSpace || text.isEmpty();
}

void appendText(QByteArray &out, const QString &text, Encoding encoding)
{
    if (encoding == Encoding::Utf8) {
        // ASCII as it is, without a converted copy.
        const ushort *chars = text.utf16();
        const qsizetype n = text.size();
        qsizetype i = 0;
        while (i < n && chars[i] < 0x80)
            ++i;
        if (i < n) {
            // One character beyond ASCII sends the whole text to the converter; nothing has been
            // appended up to here.
            out.append(text.toUtf8());
            return;
        }
        const qsizetype at = out.size();
        out.resize(at + n);
        char *to = out.data() + at;
        for (i = 0; i < n; ++i)
            to[i] = char(chars[i]);
        return;
    }
    QTextCodec *codec = codecFor(encoding);
    if (codec) {
        out.append(codec->fromUnicode(text));
        return;
    }
    // No codec available: the Latin-1 range as is, the rest replaced.
    for (const QChar c : text)
        out.append(c.unicode() < 0x100 ? char(c.unicode()) : '?');
}

// The line is taken by value, so each sub-row extends its own copy and siblings do not see each
// other's cells. A parent cell K with two sub-rows x and y gives the lines K;x and K;y.
void flatten(const OV_CsvRow &row, QStringList line, QList<QStringList> &out, int *lastCount)
{
    for (const OV_CsvRow &cell : row.cells()) {
        const int column = cell.column();
        if (column < 0)
            continue;
        while (line.size() <= column)
            line.append(QString());
        line[column] = cell.value().toString();
    }
    if (!row.hasSubRows()) {
        out.append(line);
        return;
    }
    const QHash<QString, QList<OV_CsvRow>> subRows = row.subRows();
    for (const QString &name : row.subRowNames()) {
        const QList<OV_CsvRow> list = subRows.value(name);
        // Overwritten at every list entered, nested ones included, so after the walk it holds the
        // size of the last one: lists of 2 and then 3 records leave 3.
        if (lastCount)
            *lastCount = int(list.size());
        for (const OV_CsvRow &sub : list)
            flatten(sub, line, out, lastCount);
    }
}

// How printable ASCII is written as it is: copied, a blank (not after a
// blank, not last), or not plain (control characters, ";", double quote).
enum AsciiKind : unsigned char { NotPlain, Copied, Blank };

constexpr std::array<unsigned char, 128> asciiKinds()
{
    // Zero initialisation makes every entry NotPlain, so that value must stay 0 in the enum;
    // control characters and 0x7F rely on it.
    std::array<unsigned char, 128> kinds{};
    for (int c = 0x21; c < 0x7F; ++c)
        kinds[c] = c == ';' || c == '"' ? NotPlain : Copied;
    kinds[' '] = Blank;
    return kinds;
}

constexpr std::array<unsigned char, 128> kAsciiKinds = asciiKinds();

// Text without separator, quote, control characters or white space other
// than single blanks between words: printable ASCII is the same in every
// encoding and copied as it is, other characters are written here only for
// UTF-8. False (out unchanged) for any other text.
bool appendPlainText(QByteArray &out, const QString &value, Encoding encoding)
{
    const char16_t *chars = reinterpret_cast<const char16_t *>(value.utf16());
    const qsizetype n = value.size();
    const bool utf8 = encoding == Encoding::Utf8;
    const qsizetype at = out.size();
    // Room for the worst case, as the loop writes without checking: one UTF-16 unit gives at most
    // three UTF-8 bytes, and a surrogate pair gives four bytes for two units. The unused rest is
    // cut off at the end.
    out.resize(at + (utf8 ? 3 * n : n));
    char *const start = out.data() + at;
    char *to = start;
    // A leading blank counts as a run.
    bool afterBlank = true;
    qsizetype i = 0;
    for (; i < n; ++i) {
        const char16_t c = chars[i];
        if (c < 0x80) {
            const unsigned char kind = kAsciiKinds[c];
            if (kind == Copied) {
                *to++ = char(c);
                afterBlank = false;
                continue;
            }
            if (kind == NotPlain || afterBlank)
                break;
            *to++ = ' ';
            afterBlank = true;
            continue;
        }
        // White space beyond ASCII, such as a no-break space, must still be turned into a blank,
        // and the single-byte encodings need their codec; both are left to the slower way.
        if (!utf8 || QChar::isSpace(c))
            break;
        afterBlank = false;
        if (c < 0x800) {
            *to++ = char(0xC0 | (c >> 6));
            *to++ = char(0x80 | (c & 0x3F));
        } else if (!QChar::isSurrogate(c)) {
            *to++ = char(0xE0 | (c >> 12));
            *to++ = char(0x80 | ((c >> 6) & 0x3F));
            *to++ = char(0x80 | (c & 0x3F));
        } else {
            // A pair only; a lone half goes the converter's way.
            if (!QChar::isHighSurrogate(c) || i + 1 == n || !QChar::isLowSurrogate(chars[i + 1]))
                break;
            // Takes the low half as well, so the loop goes on behind the pair. D83D DE00 is
            // U+1F600 and gives F0 9F 98 80.
            const char32_t u = QChar::surrogateToUcs4(c, chars[++i]);
            *to++ = char(0xF0 | (u >> 18));
            *to++ = char(0x80 | ((u >> 12) & 0x3F));
            *to++ = char(0x80 | ((u >> 6) & 0x3F));
            *to++ = char(0x80 | (u & 0x3F));
        }
    }
    // Every character taken, the last no blank.
    if (i == n && !afterBlank) {
        out.resize(at + (to - start));
        return true;
    }
    // Drops what was copied before the refused character; the caller encodes the whole value again
    // and would otherwise write its start twice.
    out.resize(at);
    return false;
}

bool writeLines(QIODevice *device, const QList<QStringList> &lines, const QString &encoding)
{
    const Encoding kind = encodingFromName(encoding);
    QByteArray bytes;
    for (const QStringList &line : lines) {
        if (!OV_CsvWriter::encodeCsvLine(line, kind, bytes))
            return false;
    }
    if (device)
        device->write(bytes);
    return true;
}

} // namespace

namespace OV_CsvWriter {

Encoding encodingOf(const QString &name)
{
    return encodingFromName(name);
}

QString canonicalEncoding(const QString &name)
{
    switch (encodingFromName(name)) {
    case Encoding::Utf8:
        return QStringLiteral("UTF8");
    case Encoding::Cp1252:
        return QStringLiteral("ANSI(CP1252)");
    case Encoding::Latin1:
        return QStringLiteral("ISO8859-1");
    case Encoding::Unknown:
        break;
    }
    return QString();
}

bool encodeCsvLine(const QStringList &values, const QString &encoding, QByteArray &out)
{
    return encodeCsvLine(values, encodingFromName(encoding), out);
}

bool encodeCsvLine(const QStringList &values, Encoding encoding, QByteArray &out)
{
    if (encoding == Encoding::Unknown)
        return false;
    bool first = true;
    for (const QString &value : values) {
        if (!first)
            out.append(';');
        first = false;
        appendCsvField(out, value, encoding);
    }
    out.append("\r\n");
    return true;
}

void appendCsvField(QByteArray &out, const QString &value, Encoding encoding)
{
    if (value.isEmpty() || appendPlainText(out, value, encoding))
        return;
    // Decided on the raw value, which is enough because the cleaning removes only white space. The
    // value 5" pipe; red is written as "5"" pipe; red".
    const bool quoted = value.contains(QLatin1Char(';')) || value.contains(QLatin1Char('"'));
    QString text = isSimplified(value) ? value : value.simplified();
    if (quoted) {
        text.replace(QLatin1String("\""), QLatin1String("\"\""));
        out.append('"');
    }
    appendText(out, text, encoding);
    if (quoted)
        out.append('"');
}

QString exactCsvField(const QString &value)
{
    return OV_CsvReader::quotedField(value);
}

void appendExactCsvLine(const QStringList &values, QByteArray &out)
{
    OV_CsvReader::appendQuotedLine(values, out);
}

} // namespace OV_CsvWriter

bool writeCsvLine(QIODevice *device, const QStringList &values, const QString &encoding)
{
    QByteArray bytes;
    if (!OV_CsvWriter::encodeCsvLine(values, encoding, bytes))
        return false;
    if (device)
        device->write(bytes);
    return true;
}

QList<QStringList> flattenCsvRow(const OV_CsvRow &row, int columnCount, int *mergeCount)
{
    QList<QStringList> lines;
    int last = 0;
    // Starting with columnCount empty fields gives even a row without cells a full line.
    QStringList start;
    for (int i = 0; i < columnCount; ++i)
        start.append(QString());
    flatten(row, start, lines, &last);
    if (mergeCount)
        *mergeCount = last;
    return lines;
}

bool writeCsvRows(const OV_CsvRow &row, QIODevice *device, int columnCount, const QString &encoding)
{
    return writeLines(device, flattenCsvRow(row, columnCount), encoding);
}

bool writeCsvRowsMerged(const OV_CsvRow &row, QIODevice *device, int columnCount,
                        const QString &encoding)
{
    int n = 0;
    const QList<QStringList> partial = flattenCsvRow(row, columnCount, &n);
    QList<QStringList> lines;
    // Without any sub-row list there is nothing to merge; the lines are only padded or cut to
    // columnCount.
    if (n <= 0) {
        for (QStringList line : partial) {
            while (line.size() < columnCount)
                line.append(QString());
            lines.append(line.mid(0, columnCount));
        }
        return writeLines(device, lines, encoding);
    }
    QList<bool> used(n, false);
    for (int i = 0; i < n; ++i) {
        QStringList empty;
        for (int c = 0; c < columnCount; ++c)
            empty.append(QString());
        lines.append(empty);
    }
    // Partial lines are dealt out in turn. With a key K and two fields of two records each, the
    // lines K;a1; K;a2; K;;b1 and K;;b2 go to targets 0, 1, 0, 1 and give K;a1;b1 and K;a2;b2.
    // This fits only when the lists have matching lengths, which is why detail rows are repeated
    // beforehand.
    for (qsizetype k = 0; k < partial.size(); ++k) {
        const int target = int(k % n);
        used[target] = true;
        const QStringList &source = partial.at(k);
        QStringList &line = lines[target];
        for (int c = 0; c < columnCount && c < source.size(); ++c) {
            if (line.at(c).isEmpty())
                line[c] = source.at(c);
        }
    }
    QList<QStringList> written;
    for (int i = 0; i < n; ++i) {
        if (used.at(i))
            written.append(lines.at(i));
    }
    return writeLines(device, written, encoding);
}
