#include "profiles/OV_ProfileExchangeText.h"

#include "import/OV_ImportReplaceList.h"

#include <rapidjson/reader.h>

#include <algorithm>
#include <string_view>
#include <vector>

namespace {
namespace exchangetext {

// The level of the pairs arrays in the file the export writes.
constexpr int kPairsLevel = 3;

// The file's bytes for rapidjson's reader; a range handed to skip() is
// passed over once the byte before it is taken.
class SkippingStream
{
public:
    using Ch = char;

    SkippingStream(const char *data, qsizetype size) : m_begin(data), m_at(data), m_end(data + size) {}

    Ch Peek() const { return m_at == m_end ? '\0' : *m_at; }
    Ch Take()
    {
        if (m_at == m_end)
            return '\0';
        const Ch c = *m_at++;
        if (m_at == m_skipFrom)
            m_at = m_skipTo;
        return c;
    }
    size_t Tell() const { return size_t(m_at - m_begin); }
    // Read only.
    Ch *PutBegin() { return nullptr; }
    void Put(Ch) {}
    void Flush() {}
    size_t PutEnd(Ch *) { return 0; }

    QByteArrayView rest() const { return QByteArrayView(m_at, m_end - m_at); }
    void skip(qsizetype from, qsizetype to)
    {
        m_skipFrom = m_begin + from;
        m_skipTo = m_begin + to;
    }

private:
    const char *m_begin;
    const char *m_at;
    const char *m_end;
    const char *m_skipFrom = nullptr;
    const char *m_skipTo = nullptr;
};

// Finds fieldMapping[i].replaceStrings arrays in the writer's form, takes
// their stored rule text and lets the reader pass over them (it sees "[]").
// The reader keeps its own stack: a deeply nested file cannot exhaust the
// call stack.
class PairsLocator : public rapidjson::BaseReaderHandler<rapidjson::UTF8<>, PairsLocator>
{
public:
    struct Range
    {
        qsizetype list;
        qsizetype begin; // at '['
        qsizetype end;   // behind ']'
        QByteArray ruleJson;
    };

    explicit PairsLocator(SkippingStream &stream) : m_stream(stream) {}

    bool fieldMappingTwice = false;
    std::vector<Range> ranges;
    // Lists with "replaceStrings" twice (which one Qt keeps is not this
    // reader's to guess), in ascending order.
    std::vector<qsizetype> twice;

    bool Default() { return value(false, false); }
    bool StartObject() { return value(true, false); }
    bool StartArray() { return value(false, true); }
    bool EndObject(rapidjson::SizeType) { return close(); }
    bool EndArray(rapidjson::SizeType) { return close(); }
    bool Key(const char *text, rapidjson::SizeType length, bool)
    {
        Frame &frame = m_frames.back();
        const std::string_view key(text, length);
        frame.key = Member::Other;
        if (frame.kind == Kind::Root && key == "fieldMapping") {
            frame.key = Member::FieldMapping;
            fieldMappingTwice = fieldMappingTwice || frame.seen;
            frame.seen = true;
        } else if (frame.kind == Kind::List && key == "replaceStrings") {
            frame.key = Member::ReplaceStrings;
            if (frame.seen)
                twice.push_back(frame.index);
            frame.seen = true;
        }
        return true;
    }

private:
    enum class Kind { Other, Root, Lists, List };
    enum class Member { Other, FieldMapping, ReplaceStrings };
    struct Frame
    {
        Kind kind;
        qsizetype index = -1; // Lists: the last element's place; List: its own
        Member key = Member::Other;
        bool seen = false;
    };

    // A value starts; containers open a frame.
    bool value(bool object, bool array)
    {
        Kind kind = Kind::Other;
        qsizetype index = -1;
        if (m_frames.empty()) {
            kind = object ? Kind::Root : Kind::Other;
        } else {
            Frame &parent = m_frames.back();
            if (parent.kind == Kind::Root && parent.key == Member::FieldMapping && array)
                kind = Kind::Lists;
            else if (parent.kind == Kind::Lists)
                index = ++parent.index;
            if (parent.kind == Kind::Lists && object)
                kind = Kind::List;
            if (parent.kind == Kind::List && parent.key == Member::ReplaceStrings && array)
                takePairs(parent.index);
            parent.key = Member::Other;
        }
        if (object || array)
            m_frames.push_back({kind, index});
        return true;
    }

    // The stream is at the array's '['.
    void takePairs(qsizetype list)
    {
        qsizetype length = 0;
        QByteArray rule = OV_ImportReplaceList::ruleJsonOfPairsText(m_stream.rest(), kPairsLevel, &length);
        if (rule.isEmpty())
            return;
        const auto begin = qsizetype(m_stream.Tell());
        ranges.push_back({list, begin, begin + length, rule});
        m_stream.skip(begin + 1, begin + length - 1);
    }

    bool close()
    {
        m_frames.pop_back();
        return true;
    }

    SkippingStream &m_stream;
    std::vector<Frame> m_frames;
};

} // namespace exchangetext
} // namespace

OV_ProfileExchangeText OV_ProfileExchangeText::split(const QByteArray &content)
{
    using exchangetext::PairsLocator;
    OV_ProfileExchangeText result;
    exchangetext::SkippingStream stream(content.constData(), content.size());
    PairsLocator locator(stream);
    rapidjson::Reader reader;
    if (reader.Parse<rapidjson::kParseIterativeFlag>(stream, locator).IsError() || locator.fieldMappingTwice) {
        result.rest = content;
        return result;
    }
    qsizetype copied = 0;
    for (PairsLocator::Range &range : locator.ranges) {
        if (std::binary_search(locator.twice.cbegin(), locator.twice.cend(), range.list))
            continue;
        if (copied == 0)
            result.rest.reserve(content.size() / 8);
        result.rest += QByteArrayView(content).sliced(copied, range.begin - copied);
        result.rest += "[]";
        copied = range.end;
        result.ruleJson.insert(range.list, std::move(range.ruleJson));
    }
    if (copied == 0)
        result.rest = content;
    else
        result.rest += QByteArrayView(content).sliced(copied);
    return result;
}
