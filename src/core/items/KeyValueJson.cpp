#include "core/items/KeyValueJson.h"

#include "core/OV_JsonText.h"

#include <QJsonObject>
#include <QtEndian>

#include <algorithm>
#include <cstring>

namespace {
namespace keyvaluejson {

// Reads the writer's form of the pairs array; the cursor stays behind what
// was taken.
class PairsText
{
public:
    explicit PairsText(QByteArrayView text) : m_at(text.data()), m_end(text.data() + text.size()) {}

    bool atEnd() const { return m_at == m_end; }
    qsizetype rest() const { return m_end - m_at; }

    template<size_t N>
    bool take(const char (&literal)[N])
    {
        return take(QByteArrayView(literal, N - 1));
    }
    bool take(QByteArrayView literal)
    {
        const qsizetype n = literal.size();
        if (m_end - m_at < n || std::memcmp(m_at, literal.data(), size_t(n)) != 0)
            return false;
        m_at += n;
        return true;
    }

    // Four spaces per level; levels above 16 are not taken.
    bool takeIndent(int level)
    {
        static constexpr char spaces[] = "                                                                ";
        const qsizetype n = 4 * qsizetype(level);
        if (n > qsizetype(sizeof spaces - 1) || m_end - m_at < n || std::memcmp(m_at, spaces, size_t(n)) != 0)
            return false;
        m_at += n;
        return true;
    }

    // A JSON string with its quotes that Qt writes as it is: no escape, no
    // control, valid UTF-8 without surrogates or non-characters.
    bool takeString(QByteArrayView &string)
    {
        if (m_at == m_end || *m_at != '"')
            return false;
        const char *start = m_at++;
        while (m_at != m_end) {
            skipPlain();
            if (m_at == m_end)
                break;
            const auto c = static_cast<unsigned char>(*m_at);
            if (c == '"') {
                ++m_at;
                string = QByteArrayView(start, m_at - start);
                return true;
            }
            if (c < 0x20 || c == '\\')
                return false;
            if (c < 0x80)
                ++m_at;
            else if (!takeUtf8())
                return false;
        }
        return false;
    }

private:
    // Passes over bytes that are no quote, backslash or control and not part
    // of a multi-byte character, eight at a time while there are eight.
    void skipPlain()
    {
        constexpr quint64 ones = 0x0101010101010101ULL;
        constexpr quint64 highs = 0x8080808080808080ULL;
        const auto zeroIn = [](quint64 x) { return (x - ones) & ~x & highs; };
        while (m_end - m_at >= 8) {
            const auto v = qFromLittleEndian<quint64>(m_at);
            // The lowest flag marks the first such byte (a borrow can only
            // flag bytes above one).
            const quint64 flags =
                (v & highs) | ((v - 0x20 * ones) & ~v & highs) | zeroIn(v ^ ('"' * ones)) | zeroIn(v ^ ('\\' * ones));
            if (flags != 0) {
                m_at += qCountTrailingZeroBits(flags) / 8;
                return;
            }
            m_at += 8;
        }
    }

    bool takeUtf8()
    {
        const auto lead = static_cast<unsigned char>(*m_at);
        int more = 0;
        char32_t cp = 0;
        if (lead >= 0xc2 && lead <= 0xdf) {
            more = 1;
            cp = lead & 0x1f;
        } else if (lead >= 0xe0 && lead <= 0xef) {
            more = 2;
            cp = lead & 0x0f;
        } else if (lead >= 0xf0 && lead <= 0xf4) {
            more = 3;
            cp = lead & 0x07;
        } else {
            return false;
        }
        if (m_end - m_at <= more)
            return false;
        for (int i = 1; i <= more; ++i) {
            const auto c = static_cast<unsigned char>(m_at[i]);
            if ((c & 0xc0) != 0x80)
                return false;
            cp = (cp << 6) | (c & 0x3f);
        }
        static constexpr char32_t least[] = {0, 0x80, 0x800, 0x10000};
        if (cp < least[more] || cp > 0x10ffff || (cp >= 0xd800 && cp <= 0xdfff) || (cp >= 0xfdd0 && cp <= 0xfdef)
            || (cp & 0xfffe) == 0xfffe)
            return false;
        m_at += more + 1;
        return true;
    }

    const char *m_at;
    const char *m_end;
};

// Appends to the array through a pointer, with room made beforehand.
class Cursor
{
public:
    explicit Cursor(QByteArray &out) : m_out(out), m_at(out.size()) {}
    // The array's whole capacity is used before it grows (to double).
    void room(qsizetype n)
    {
        if (m_at + n > m_out.size()) {
            if (m_at + n > m_out.capacity())
                m_out.reserve(std::max(m_at + n, 2 * m_out.capacity()));
            m_out.resize(m_out.capacity());
        }
        m_data = m_out.data();
    }
    void put(QByteArrayView text)
    {
        std::memcpy(m_data + m_at, text.data(), size_t(text.size()));
        m_at += text.size();
    }
    void done() { m_out.truncate(m_at); }

private:
    QByteArray &m_out;
    char *m_data = nullptr;
    qsizetype m_at;
};

// The writer's text around one pair's key and value (each with its
// quotes) nested at the level.
struct PairFrame
{
    explicit PairFrame(int level)
    {
        const QByteArray outer(4 * (level + 1), ' ');
        const QByteArray inner(4 * (level + 2), ' ');
        open = outer + "{\n" + inner + "\"key\": ";
        middle = ",\n" + inner + "\"value\": ";
        close = "\n" + outer + "}";
        end = "\n" + QByteArray(4 * level, ' ') + "]";
    }
    QByteArray open;
    QByteArray middle;
    QByteArray close;
    QByteArray end; // behind the last pair
};

// a < b as QString compares the texts (UTF-16 code units), for strings
// with their quotes; UTF-8 bytes compare alike except a character above
// U+FFFF against one from U+E000, which is refused (false both ways).
bool keyBefore(QByteArrayView quotedA, QByteArrayView quotedB)
{
    const QByteArrayView a = quotedA.sliced(1, quotedA.size() - 2);
    const QByteArrayView b = quotedB.sliced(1, quotedB.size() - 2);
    const qsizetype n = std::min(a.size(), b.size());
    for (qsizetype i = 0; i < n; ++i) {
        const auto x = static_cast<unsigned char>(a[i]);
        const auto y = static_cast<unsigned char>(b[i]);
        if (x == y)
            continue;
        if (x >= 0xee && y >= 0xee && (x >= 0xf0) != (y >= 0xf0))
            return false;
        return x < y;
    }
    return a.size() < b.size();
}

} // namespace keyvaluejson
} // namespace

QJsonArray hashToKeyValueJsonArray(const QHash<QString, QString> &hash)
{
    QStringList keys = hash.keys();
    std::sort(keys.begin(), keys.end());
    QJsonArray array;
    for (const QString &key : keys)
        array.append(QJsonObject{{QStringLiteral("key"), key}, {QStringLiteral("value"), hash.value(key)}});
    return array;
}

void appendKeyValueJsonText(QByteArray &out, const QHash<QString, QString> &hash, int level)
{
    QList<QHash<QString, QString>::const_iterator> pairs;
    pairs.reserve(hash.size());
    for (auto it = hash.cbegin(); it != hash.cend(); ++it)
        pairs.append(it);
    std::sort(pairs.begin(), pairs.end(), [](const auto &a, const auto &b) { return a.key() < b.key(); });
    out += "[\n";
    for (qsizetype i = 0; i < pairs.size(); ++i) {
        OV_JsonText::appendIndent(out, level + 1);
        out += "{\n";
        OV_JsonText::appendIndent(out, level + 2);
        out += "\"key\": ";
        OV_JsonText::appendString(out, pairs.at(i).key());
        out += ",\n";
        OV_JsonText::appendIndent(out, level + 2);
        out += "\"value\": ";
        OV_JsonText::appendString(out, pairs.at(i).value());
        out += '\n';
        OV_JsonText::appendIndent(out, level + 1);
        out += i + 1 < pairs.size() ? "},\n" : "}\n";
    }
    OV_JsonText::appendIndent(out, level);
    out += ']';
}

QHash<QString, QString> hashFromKeyValueJsonArray(const QJsonArray &array)
{
    QHash<QString, QString> hash;
    hash.reserve(array.size());
    for (const QJsonValue &element : array) {
        const QJsonObject pair = element.toObject();
        hash.insert(pair.value(QLatin1StringView("key")).toString(), pair.value(QLatin1StringView("value")).toString());
    }
    return hash;
}

bool reindentKeyValueJsonText(QByteArray &out, QByteArrayView text, int fromLevel, int toLevel, qsizetype *length)
{
    if (fromLevel < 0 || toLevel < 0 || fromLevel > 12 || toLevel > 12)
        return false;
    const qsizetype start = out.size();
    const auto refuse = [&] {
        out.truncate(start);
        return false;
    };
    keyvaluejson::PairsText in(text);
    if (!in.take("[\n"))
        return false;
    const keyvaluejson::PairFrame from(fromLevel);
    const keyvaluejson::PairFrame to(toLevel);
    // A pair's room but for its texts.
    const qsizetype frame = to.open.size() + to.middle.size() + to.close.size() + to.end.size() + 2;
    keyvaluejson::Cursor put(out);
    put.room(frame);
    put.put("[\n");
    QByteArrayView previous;
    keyvaluejson::PairsText empty = in;
    const bool none = empty.takeIndent(fromLevel) && empty.take("]");
    if (none)
        in = empty;
    for (bool first = true; !none; first = false) {
        QByteArrayView key;
        QByteArrayView value;
        if (!in.take(from.open) || !in.takeString(key) || !in.take(from.middle) || !in.takeString(value)
            || !in.take(from.close) || (!first && !keyvaluejson::keyBefore(previous, key)))
            return refuse();
        previous = key;
        put.room(frame + key.size() + value.size());
        put.put(to.open);
        put.put(key);
        put.put(to.middle);
        put.put(value);
        put.put(to.close);
        if (in.take(",\n")) {
            put.put(",\n");
            continue;
        }
        if (!in.take(from.end))
            return refuse();
        break;
    }
    if (!length && !in.atEnd())
        return refuse();
    // No pair: the closing bracket's line only.
    put.put(none ? QByteArrayView(to.end).sliced(1) : QByteArrayView(to.end));
    put.done();
    if (length)
        *length = text.size() - in.rest();
    return true;
}
