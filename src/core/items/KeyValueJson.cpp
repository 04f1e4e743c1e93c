#include "core/items/KeyValueJson.h"

#include "core/OV_JsonText.h"

#include <QJsonObject>
#include <QtEndian>

#include <algorithm>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {
namespace keyvaluejson {

constexpr quint64 kOnes = 0x0101010101010101ULL;
constexpr quint64 kHighs = 0x8080808080808080ULL;

quint64 word(const char *at) { return qFromLittleEndian<quint64>(at); }

// Byte-for-byte equal; eight (with SSE2 sixteen) bytes at a time, the last
// word overlapping.
bool sameBytes(const char *a, const char *b, qsizetype n)
{
#if defined(__SSE2__)
    if (n >= 16) {
        const auto same16 = [](const char *x, const char *y) {
            const __m128i u = _mm_loadu_si128(reinterpret_cast<const __m128i *>(x));
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(y));
            return _mm_movemask_epi8(_mm_cmpeq_epi8(u, v)) == 0xffff;
        };
        for (qsizetype i = 0; i + 16 < n; i += 16) {
            if (!same16(a + i, b + i))
                return false;
        }
        return same16(a + n - 16, b + n - 16);
    }
#endif
    if (n < 8)
        return std::memcmp(a, b, size_t(n)) == 0;
    for (qsizetype i = 0; i + 8 < n; i += 8) {
        if (word(a + i) != word(b + i))
            return false;
    }
    return word(a + n - 8) == word(b + n - 8);
}

// Whether a valid UTF-8 character without surrogates or non-characters
// starts at the lead byte (0x80 or above); at goes behind it. The text
// goes on at least to a byte below 0x80.
bool takeUtf8(const char *&at)
{
    const auto lead = static_cast<unsigned char>(*at);
    // Two bytes: never a surrogate or a non-character.
    if (lead >= 0xc2 && lead <= 0xdf) {
        if ((static_cast<unsigned char>(at[1]) & 0xc0) != 0x80)
            return false;
        at += 2;
        return true;
    }
    int more = 0;
    char32_t cp = 0;
    if (lead >= 0xe0 && lead <= 0xef) {
        more = 2;
        cp = lead & 0x0f;
    } else if (lead >= 0xf0 && lead <= 0xf4) {
        more = 3;
        cp = lead & 0x07;
    } else {
        return false;
    }
    // A byte below 0x80 ends the loop before the text's end.
    for (int i = 1; i <= more; ++i) {
        const auto c = static_cast<unsigned char>(at[i]);
        if ((c & 0xc0) != 0x80)
            return false;
        cp = (cp << 6) | (c & 0x3f);
    }
    static constexpr char32_t least[] = {0, 0x80, 0x800, 0x10000};
    if (cp < least[more] || cp > 0x10ffff || (cp >= 0xd800 && cp <= 0xdfff) || (cp >= 0xfdd0 && cp <= 0xfdef)
        || (cp & 0xfffe) == 0xfffe)
        return false;
    at += more + 1;
    return true;
}

// The bytes up to end (a quote) as takeUtf8 takes them.
bool validUtf8(const char *at, const char *end)
{
    while (at != end) {
        if (static_cast<unsigned char>(*at) < 0x80)
            ++at;
        else if (!takeUtf8(at))
            return false;
    }
    return true;
}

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
        constexpr qsizetype n = N - 1;
        if (m_end - m_at < n || std::memcmp(m_at, literal, size_t(n)) != 0)
            return false;
        m_at += n;
        return true;
    }
    bool take(QByteArrayView literal)
    {
        const qsizetype n = literal.size();
        if (m_end - m_at < n || !sameBytes(m_at, literal.data(), n))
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
    // control, valid UTF-8 without surrogates or non-characters. The end is
    // found first, eight bytes at a time; the UTF-8 is checked only where a
    // byte above 0x7f came before it.
    bool takeString(QByteArrayView &string)
    {
        if (m_at == m_end || *m_at != '"')
            return false;
        const char *start = m_at;
        const char *at = m_at + 1;
        const char *firstHigh = nullptr;
#if defined(__SSE2__)
        // Sixteen bytes at a time: one mask of the stops, one of the bytes
        // above 0x7f.
        const __m128i quote = _mm_set1_epi8('"');
        const __m128i backslash = _mm_set1_epi8('\\');
        const __m128i lastControl = _mm_set1_epi8(0x1f);
        while (m_end - at >= 16) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(at));
            const __m128i control = _mm_cmpeq_epi8(_mm_max_epu8(v, lastControl), lastControl);
            const auto stops = unsigned(_mm_movemask_epi8(
                _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(v, quote), _mm_cmpeq_epi8(v, backslash)), control)));
            const auto highs = unsigned(_mm_movemask_epi8(v));
            const int stop = stops != 0 ? int(qCountTrailingZeroBits(stops)) : 16;
            const unsigned before = stop == 16 ? highs : highs & ((1u << stop) - 1);
            if (!firstHigh && before != 0)
                firstHigh = at + qCountTrailingZeroBits(before);
            at += stop;
            if (stop < 16)
                return endString(start, at, firstHigh, string);
        }
#endif
        const auto zeroIn = [](quint64 x) { return (x - kOnes) & ~x & kHighs; };
        while (m_end - at >= 8) {
            const quint64 v = word(at);
            // The lowest flag marks the first quote, backslash or control
            // (a borrow can only flag bytes above it).
            const quint64 flags =
                ((v - 0x20 * kOnes) & ~v & kHighs) | zeroIn(v ^ ('"' * kOnes)) | zeroIn(v ^ ('\\' * kOnes));
            const int stop = flags != 0 ? int(qCountTrailingZeroBits(flags) / 8) : 8;
            const quint64 before = stop == 8 ? v : v & ((quint64(1) << (8 * stop)) - 1);
            if (!firstHigh && (before & kHighs) != 0)
                firstHigh = at + qCountTrailingZeroBits(before & kHighs) / 8;
            at += stop;
            if (stop < 8)
                return endString(start, at, firstHigh, string);
        }
        for (; at != m_end; ++at) {
            const auto c = static_cast<unsigned char>(*at);
            if (c == '"' || c == '\\' || c < 0x20)
                return endString(start, at, firstHigh, string);
            if (c >= 0x80 && !firstHigh)
                firstHigh = at;
        }
        return false;
    }

private:
    // at is at the first quote, backslash or control behind start.
    bool endString(const char *start, const char *at, const char *firstHigh, QByteArrayView &string)
    {
        if (*at != '"' || (firstHigh && !validUtf8(firstHigh, at)))
            return false;
        m_at = at + 1;
        string = QByteArrayView(start, m_at - start);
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
    // Short pieces: words copied inline, the last one overlapping.
    Q_ALWAYS_INLINE void put(QByteArrayView text)
    {
        char *to = m_data + m_at;
        const char *from = text.data();
        const qsizetype n = text.size();
#if defined(__SSE2__)
        if (n >= 16) {
            for (qsizetype i = 0; i + 16 < n; i += 16)
                _mm_storeu_si128(reinterpret_cast<__m128i *>(to + i),
                                 _mm_loadu_si128(reinterpret_cast<const __m128i *>(from + i)));
            _mm_storeu_si128(reinterpret_cast<__m128i *>(to + n - 16),
                             _mm_loadu_si128(reinterpret_cast<const __m128i *>(from + n - 16)));
            m_at += n;
            return;
        }
#endif
        if (n >= 8) {
            for (qsizetype i = 0; i + 8 < n; i += 8)
                std::memcpy(to + i, from + i, 8);
            std::memcpy(to + n - 8, from + n - 8, 8);
        } else {
            std::memcpy(to, from, size_t(n));
        }
        m_at += n;
    }
    // A literal, copied as it is (no word copies past its end).
    template <qsizetype N>
    void putLiteral(const char (&text)[N])
    {
        std::memcpy(m_data + m_at, text, size_t(N - 1));
        m_at += N - 1;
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
        const QByteArray close = "\n" + outer + "}";
        end = "\n" + QByteArray(4 * level, ' ') + "]";
        next = close + ",\n" + open;
        last = close + end;
    }
    QByteArray open;
    QByteArray middle;
    QByteArray end; // behind the last pair
    QByteArray next; // from a pair's value to the next pair's key
    QByteArray last; // behind the last pair's value
};

// a < b as QString compares the texts (UTF-16 code units), for strings
// with their quotes; UTF-8 bytes compare alike except a character above
// U+FFFF against one from U+E000, which is refused (false both ways).
bool keyBefore(QByteArrayView quotedA, QByteArrayView quotedB)
{
    const QByteArrayView a = quotedA.sliced(1, quotedA.size() - 2);
    const QByteArrayView b = quotedB.sliced(1, quotedB.size() - 2);
    const qsizetype n = std::min(a.size(), b.size());
    qsizetype i = 0;
    // The first byte that differs, eight at a time.
    for (; i + 8 <= n; i += 8) {
        const quint64 diff = word(a.data() + i) ^ word(b.data() + i);
        if (diff != 0) {
            i += qCountTrailingZeroBits(diff) / 8;
            break;
        }
    }
    for (; i < n; ++i) {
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
    keyvaluejson::Cursor put(out);
    put.room(2 + to.open.size());
    put.putLiteral("[\n");
    QByteArrayView previous;
    keyvaluejson::PairsText empty = in;
    const bool none = empty.takeIndent(fromLevel) && empty.take("]");
    if (none) {
        in = empty;
        // No pair: the closing bracket's line only.
        put.put(QByteArrayView(to.end).sliced(1));
    } else if (!in.take(from.open)) {
        return refuse();
    } else {
        put.put(to.open);
    }
    // A pair's room but for its texts.
    const qsizetype frame = to.middle.size() + std::max(to.next.size(), to.last.size());
    for (bool first = true; !none; first = false) {
        QByteArrayView key;
        QByteArrayView value;
        if (!in.takeString(key) || !in.take(from.middle) || !in.takeString(value)
            || (!first && !keyvaluejson::keyBefore(previous, key)))
            return refuse();
        previous = key;
        put.room(frame + key.size() + value.size());
        put.put(key);
        put.put(to.middle);
        put.put(value);
        if (in.take(from.next)) {
            put.put(to.next);
            continue;
        }
        if (!in.take(from.last))
            return refuse();
        put.put(to.last);
        break;
    }
    if (!length && !in.atEnd())
        return refuse();
    put.done();
    if (length)
        *length = text.size() - in.rest();
    return true;
}

qsizetype keyValueJsonTextLength(QByteArrayView text, int level)
{
    // The writer puts no line break inside a text; memchr passes over the
    // lines quickly where a search for the whole line would not.
    const qsizetype indent = 4 * qsizetype(level);
    const char *begin = text.data();
    const char *end = begin + text.size();
    for (const char *at = begin; at != end && (at = static_cast<const char *>(std::memchr(at, ']', size_t(end - at))));
         ++at) {
        if (at - begin > indent && at[-indent - 1] == '\n'
            && std::all_of(at - indent, at, [](char c) { return c == ' '; }))
            return at + 1 - begin;
    }
    return 0;
}
