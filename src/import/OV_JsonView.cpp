#include "import/OV_JsonView.h"

#include "core/Uuid.h"

#include <rapidjson/memorystream.h>
#include <rapidjson/reader.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>

namespace {
namespace jsonview {

// Qt's parser refuses text nested deeper than 1024 levels.
constexpr int kDeepest = 1024;

// A lone surrogate written as an escape: rapidjson puts its three bytes
// (ED A0..BF xx), which are no UTF-8 to Qt, where Qt's parser keeps the
// code unit.
bool loneSurrogate(const char *text, rapidjson::SizeType length)
{
    const char *end = text + length;
    for (const char *at = text; (at = static_cast<const char *>(std::memchr(at, '\xed', size_t(end - at))));) {
        if (++at != end && static_cast<unsigned char>(*at) >= 0xa0)
            return true;
    }
    return false;
}

// Hands the reader's events to the document; refuses what Qt's parser
// reads otherwise: nesting deeper than it allows, lone surrogates, and a
// number read as zero or below double's normal range (Qt refuses an
// underflow such as 1e-400).
class QtAlikeHandler
{
public:
    QtAlikeHandler(rapidjson::Document &document, OV_JsonWatch *watch) : m_document(document), m_watch(watch) {}

    bool tooDeep = false;
    bool otherwise = false;

    bool Null() { return scalar() && m_document.Null(); }
    bool Bool(bool b) { return scalar() && m_document.Bool(b); }
    bool Int(int i) { return scalar() && m_document.Int(i); }
    bool Uint(unsigned u) { return scalar() && m_document.Uint(u); }
    bool Int64(int64_t i) { return scalar() && m_document.Int64(i); }
    bool Uint64(uint64_t u) { return scalar() && m_document.Uint64(u); }
    bool Double(double d) { return scalar() && m_document.Double(d); }
    // Numbers come as their text (rapidjson 1.1.0's own conversion reaches
    // undefined behaviour for some): an integer as such where it fits in
    // 64 bits, else the nearest double.
    bool RawNumber(const char *text, rapidjson::SizeType length, bool)
    {
        scalar();
        const char *end = text + length;
        int64_t integer = 0;
        const auto asInteger = std::from_chars(text, end, integer);
        if (asInteger.ec == std::errc() && asInteger.ptr == end)
            return m_document.Int64(integer);
        double number = 0;
        const auto asDouble = std::from_chars(text, end, number);
        otherwise = otherwise || asDouble.ec != std::errc() || asDouble.ptr != end
                    || std::fabs(number) < std::numeric_limits<double>::min();
        return !otherwise && m_document.Double(number);
    }
    bool String(const char *text, rapidjson::SizeType length, bool copy)
    {
        scalar();
        otherwise = otherwise || loneSurrogate(text, length);
        return !otherwise && m_document.String(text, length, copy);
    }
    bool StartObject() { return open(true, false) && m_document.StartObject(); }
    bool Key(const char *text, rapidjson::SizeType length, bool copy)
    {
        if (m_watch)
            m_watch->key(QByteArrayView(text, qsizetype(length)));
        otherwise = otherwise || loneSurrogate(text, length);
        return !otherwise && m_document.Key(text, length, copy);
    }
    bool EndObject(rapidjson::SizeType members)
    {
        close();
        return m_document.EndObject(members);
    }
    bool StartArray() { return open(false, true) && m_document.StartArray(); }
    bool EndArray(rapidjson::SizeType elements)
    {
        close();
        return m_document.EndArray(elements);
    }

private:
    bool scalar()
    {
        if (m_watch)
            m_watch->start(false, false);
        return true;
    }
    bool open(bool object, bool array)
    {
        if (m_watch)
            m_watch->start(object, array);
        tooDeep = tooDeep || ++m_depth > kDeepest;
        return !tooDeep;
    }

    void close()
    {
        --m_depth;
        if (m_watch)
            m_watch->end();
    }

    rapidjson::Document &m_document;
    OV_JsonWatch *m_watch;
    int m_depth = 0;
};

bool jsonSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

QByteArrayView restOf(const rapidjson::MemoryStream &stream)
{
    return QByteArrayView(stream.src_, stream.end_ - stream.src_);
}

QByteArrayView restOf(const OV_JsonSkippingStream &stream) { return stream.rest(); }

// 2^53: from there on a double need not be the integer the text wrote.
constexpr double kExact = 9007199254740992.0;

} // namespace jsonview
} // namespace

bool OV_JsonDom::parse(QByteArrayView text)
{
    // The whole text's UTF-8 checked at once (Qt's check reads plain bytes
    // in words) instead of each string's by the reader; bytes past the
    // ASCII range outside strings the reader refuses anyway.
    if (!text.isValidUtf8()) {
        *m_ambiguous = false;
        return false;
    }
    rapidjson::MemoryStream stream(text.data(), size_t(text.size()));
    return parseFrom(stream, nullptr);
}

bool OV_JsonDom::parse(OV_JsonSkippingStream &stream, OV_JsonWatch &watch)
{
    return parseFrom(stream, &watch);
}

template<typename Stream>
bool OV_JsonDom::parseFrom(Stream &stream, OV_JsonWatch *watch)
{
    using namespace jsonview;
    *m_ambiguous = false;
    constexpr unsigned flags = rapidjson::kParseIterativeFlag | rapidjson::kParseNumbersAsStringsFlag
                               | rapidjson::kParseStopWhenDoneFlag;
    bool parsed = false;
    const auto generate = [&](rapidjson::Document &document) {
        QtAlikeHandler handler(document, watch);
        rapidjson::Reader reader;
        parsed = !reader.Parse<flags>(stream, handler).IsError() && !handler.tooDeep && !handler.otherwise;
        return parsed;
    };
    m_document->Populate(generate);
    if (!parsed || !m_document->IsObject())
        return false;
    // A NUL is what the stream gives at its end: the rest is read here.
    const QByteArrayView rest = restOf(stream);
    return std::all_of(rest.begin(), rest.end(), jsonSpace);
}

OV_JsonView OV_JsonView::value(QLatin1StringView key) const
{
    if (!m_value || !m_value->IsObject())
        return OV_JsonView(nullptr, m_ambiguous);
    const rapidjson::Value *found = nullptr;
    for (auto member = m_value->MemberBegin(); member != m_value->MemberEnd(); ++member) {
        const rapidjson::Value &name = member->name;
        if (qsizetype(name.GetStringLength()) != key.size()
            || std::memcmp(name.GetString(), key.data(), size_t(key.size())) != 0)
            continue;
        if (found)
            *m_ambiguous = true;
        found = &member->value;
    }
    return OV_JsonView(found, m_ambiguous);
}

QString OV_JsonView::toString(const QString &defaultValue) const
{
    if (!m_value || !m_value->IsString())
        return defaultValue;
    return QString::fromUtf8(m_value->GetString(), qsizetype(m_value->GetStringLength()));
}

QUuid OV_JsonView::toUuid() const
{
    QUuid uuid;
    if (m_value && m_value->IsString()
        && uuidFromCanonicalText(QByteArrayView(m_value->GetString(), qsizetype(m_value->GetStringLength())), uuid))
        return uuid;
    return QUuid(toString());
}

int OV_JsonView::toInt(int defaultValue) const
{
    if (!m_value || !m_value->IsNumber())
        return defaultValue;
    if (m_value->IsInt())
        return m_value->GetInt();
    // As QJsonValue::toInt: only an integral value within int's range.
    const double number = m_value->GetDouble();
    if (number >= double(std::numeric_limits<int>::min()) && number <= double(std::numeric_limits<int>::max())
        && std::trunc(number) == number)
        return int(number);
    return defaultValue;
}

bool OV_JsonView::toBool(bool defaultValue) const
{
    return m_value && m_value->IsBool() ? m_value->GetBool() : defaultValue;
}

OV_JsonView OV_JsonView::toArray() const
{
    return OV_JsonView(m_value && m_value->IsArray() ? m_value : nullptr, m_ambiguous);
}

OV_JsonView OV_JsonView::toObject() const
{
    return OV_JsonView(m_value && m_value->IsObject() ? m_value : nullptr, m_ambiguous);
}

qsizetype OV_JsonView::size() const
{
    if (!m_value)
        return 0;
    if (m_value->IsArray())
        return qsizetype(m_value->Size());
    return m_value->IsObject() ? qsizetype(m_value->MemberCount()) : 0;
}

OV_JsonView::const_iterator OV_JsonView::begin() const
{
    return const_iterator(m_value && m_value->IsArray() ? m_value->Begin() : nullptr, m_ambiguous);
}

OV_JsonView::const_iterator OV_JsonView::end() const
{
    return const_iterator(m_value && m_value->IsArray() ? m_value->End() : nullptr, m_ambiguous);
}

QJsonValue OV_JsonView::toQt() const
{
    if (!m_value)
        return QJsonValue(QJsonValue::Undefined);
    const rapidjson::Value &v = *m_value;
    switch (v.GetType()) {
    case rapidjson::kNullType:
        return QJsonValue(QJsonValue::Null);
    case rapidjson::kFalseType:
        return QJsonValue(false);
    case rapidjson::kTrueType:
        return QJsonValue(true);
    case rapidjson::kStringType:
        return QJsonValue(toString());
    case rapidjson::kNumberType: {
        if (v.IsInt64())
            return QJsonValue(qint64(v.GetInt64()));
        // Qt keeps an integral number as an integer (within qint64).
        const double number = v.GetDouble();
        if (std::trunc(number) != number)
            return QJsonValue(number);
        if (std::fabs(number) >= jsonview::kExact) {
            *m_ambiguous = true;
            return QJsonValue(number);
        }
        return QJsonValue(qint64(number));
    }
    case rapidjson::kArrayType: {
        QJsonArray array;
        for (const OV_JsonView element : *this)
            array.append(element.toQt());
        return array;
    }
    case rapidjson::kObjectType:
        return toQtObjectWithout(QLatin1StringView());
    }
    return QJsonValue(QJsonValue::Undefined);
}

QJsonObject OV_JsonView::toQtObjectWithout(QLatin1StringView key) const
{
    QJsonObject object;
    if (!m_value || !m_value->IsObject())
        return object;
    qsizetype left = 0;
    for (auto member = m_value->MemberBegin(); member != m_value->MemberEnd(); ++member) {
        const QByteArrayView name(member->name.GetString(), qsizetype(member->name.GetStringLength()));
        if (!key.isNull() && name == QByteArrayView(key.data(), key.size())) {
            ++left;
            continue;
        }
        object.insert(QString::fromUtf8(name), OV_JsonView(&member->value, m_ambiguous).toQt());
    }
    // A key twice: which one Qt keeps is its parser's to say.
    if (left > 1 || object.size() + left != qsizetype(m_value->MemberCount()))
        *m_ambiguous = true;
    return object;
}
