#include "profiles/OV_ProfileExchangeText.h"

#include "core/items/KeyValueJson.h"
#include "import/OV_ImportReplaceList.h"
#include "import/OV_JsonView.h"
#include "profiles/OV_MappingDefinition.h"

#include <rapidjson/reader.h>

#include <QFuture>
#include <QtConcurrentRun>

#include <algorithm>
#include <optional>
#include <vector>

namespace {
namespace exchangetext {

// The level of the pairs arrays in the file the export writes.
constexpr int kPairsLevel = 3;
// The mappings array's level, and the text in the writer's form between
// its elements (objects: a raw line break is never inside a text).
constexpr int kMappingsLevel = 1;
constexpr QByteArrayView kFirstMapping = "[\n        {";
constexpr QByteArrayView kNextMapping = ",\n        {";
constexpr QByteArrayView kMappingsEnd = "\n    ]";

// The mapping of one element's text as the document's parse would read
// it; none for text the fast reader does not take alike.
std::optional<OV_MappingDefinition> mappingOf(QByteArrayView element)
{
    OV_MappingDefinition mapping;
    if (!mapping.readFast(element))
        return std::nullopt;
    return mapping;
}

// The elements of a mappings array in the writer's form (text from its
// '[' to behind its ']'), each starting at a '{'; empty when the text is
// in another form.
std::vector<QByteArrayView> mappingElements(QByteArrayView array)
{
    std::vector<QByteArrayView> elements;
    if (!array.startsWith(kFirstMapping) || !array.endsWith(kMappingsEnd))
        return elements;
    const QByteArrayView inner = array.sliced(0, array.size() - kMappingsEnd.size());
    qsizetype from = kFirstMapping.size() - 1;
    for (;;) {
        const qsizetype next = inner.indexOf(kNextMapping, from);
        if (next < 0)
            break;
        elements.push_back(inner.sliced(from, next - from));
        from = next + kNextMapping.size() - 1;
    }
    elements.push_back(inner.sliced(from));
    return elements;
}

// The stored rule text of pairs in the writer's form; empty for another form.
QByteArray ruleOf(QByteArrayView pairs)
{
    return OV_ImportReplaceList::ruleJsonOfPairsText(pairs, kPairsLevel);
}

// Finds fieldMapping[i].replaceStrings arrays in the writer's form, takes
// their stored rule text and lets the reader pass over them (it sees "[]").
// The reader keeps its own stack: a deeply nested file cannot exhaust the
// call stack.
class PairsLocator : public OV_JsonWatch
{
public:
    struct Range
    {
        qsizetype list;
        qsizetype begin; // at '['
        qsizetype end;   // behind ']'
        QByteArray ruleJson;
        QFuture<QByteArray> made; // deferred: the rule text being made
    };

    // deferred: the arrays are only found while their rule texts are made
    // on the pool's threads (taken by takeRules).
    // mappingsApart: a mappings array in the writer's form is passed over
    // too, its elements read on the pool's threads (taken by takeMappings).
    // lists: each "fieldMapping" element handed over when it ends.
    PairsLocator(OV_JsonSkippingStream &stream, bool deferred, bool mappingsApart = false,
                 QByteArrayView text = {}, const OV_ProfileExchangeText::ListSink *lists = nullptr)
        : m_stream(stream), m_deferred(deferred), m_readsMappings(mappingsApart), m_text(text), m_lists(lists)
    {
    }
    // The pool's work reads the text: it ends here at the latest.
    ~PairsLocator()
    {
        for (Range &range : ranges)
            range.made.waitForFinished();
        for (QFuture<std::optional<OV_MappingDefinition>> &mapping : mappingsMade)
            mapping.waitForFinished();
    }
    PairsLocator(const PairsLocator &) = delete;
    PairsLocator &operator=(const PairsLocator &) = delete;

    // The rule texts made on the pool; false when one's pairs are not in
    // the writer's form.
    bool takeRules()
    {
        bool all = true;
        for (Range &range : ranges) {
            range.ruleJson = range.made.result();
            all = all && !range.ruleJson.isEmpty();
        }
        return all;
    }

    // The mappings read on the pool's threads; false when an element's
    // text is not taken alike (then the whole text is read again).
    bool takeMappings(QList<OV_MappingDefinition> &mappings)
    {
        mappings.clear();
        for (QFuture<std::optional<OV_MappingDefinition>> &made : mappingsMade) {
            const std::optional<OV_MappingDefinition> mapping = made.result();
            if (!mapping)
                return false;
            mappings.append(*mapping);
        }
        return true;
    }

    bool fieldMappingTwice = false;
    bool mappingsTwice = false;
    // Whether the mappings array was passed over (its elements read apart).
    bool mappingsApart = false;
    std::vector<QFuture<std::optional<OV_MappingDefinition>>> mappingsMade;
    std::vector<Range> ranges;
    // Lists with "replaceStrings" twice (which one Qt keeps is not this
    // reader's to guess), in ascending order.
    std::vector<qsizetype> twice;

    // A value starts; containers open a frame.
    void start(bool object, bool array) override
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
            if (m_readsMappings && parent.kind == Kind::Root && parent.key == Member::Mappings && array)
                takeMappingsArray();
            parent.key = Member::Other;
        }
        if (object || array)
            m_frames.push_back({kind, index, Member::Other, false, qsizetype(m_stream.Tell())});
    }
    void end() override
    {
        if (m_lists && *m_lists && m_frames.back().kind == Kind::List)
            handOver(m_frames.back());
        m_frames.pop_back();
    }
    void key(QByteArrayView key) override
    {
        Frame &frame = m_frames.back();
        frame.key = Member::Other;
        if (frame.kind == Kind::Root && key == "fieldMapping") {
            frame.key = Member::FieldMapping;
            fieldMappingTwice = fieldMappingTwice || frame.seen;
            frame.seen = true;
        } else if (frame.kind == Kind::Root && key == "mappings") {
            frame.key = Member::Mappings;
            mappingsTwice = mappingsTwice || m_mappingsSeen;
            m_mappingsSeen = true;
        } else if (frame.kind == Kind::List && key == "replaceStrings") {
            frame.key = Member::ReplaceStrings;
            if (frame.seen)
                twice.push_back(frame.index);
            frame.seen = true;
        }
    }

private:
    enum class Kind { Other, Root, Lists, List };
    enum class Member { Other, FieldMapping, ReplaceStrings, Mappings };
    struct Frame
    {
        Kind kind;
        qsizetype index = -1; // Lists: the last element's place; List: its own
        Member key = Member::Other;
        bool seen = false;
        qsizetype begin = 0; // at the opening bracket
    };

    // The list's element from its '{' to behind its '}', its pairs cut out.
    void handOver(const Frame &frame)
    {
        qsizetype end = qsizetype(m_stream.Tell());
        if (end < m_text.size() && m_text.at(end) == '}')
            ++end;
        OV_ProfileExchangeText::ListPiece piece;
        piece.list = frame.index;
        const bool cut = !ranges.empty() && ranges.back().list == frame.index && ranges.back().begin > frame.begin;
        if (cut) {
            const Range &range = ranges.back();
            piece.text = m_text.sliced(frame.begin, range.begin - frame.begin).toByteArray();
            piece.text += "[]";
            piece.text += m_text.sliced(range.end, end - range.end);
            piece.rule = range.made;
        } else {
            piece.text = m_text.sliced(frame.begin, end - frame.begin).toByteArray();
        }
        (*m_lists)(std::move(piece));
    }

    // The stream is at the array's '['.
    void takePairs(qsizetype list)
    {
        qsizetype length = 0;
        QByteArray rule;
        if (m_deferred)
            length = keyValueJsonTextLength(m_stream.rest(), kPairsLevel);
        else
            rule = OV_ImportReplaceList::ruleJsonOfPairsText(m_stream.rest(), kPairsLevel, &length);
        if (length == 0 || (!m_deferred && rule.isEmpty()))
            return;
        const auto begin = qsizetype(m_stream.Tell());
        ranges.push_back({list, begin, begin + length, rule, {}});
        if (m_deferred)
            ranges.back().made = QtConcurrent::run(ruleOf, m_stream.rest().first(length));
        m_stream.skip(begin + 1, begin + length - 1);
    }

    // The stream is at the array's '['; each element is read on the pool.
    void takeMappingsArray()
    {
        const qsizetype length = keyValueJsonTextLength(m_stream.rest(), kMappingsLevel);
        if (length == 0)
            return;
        const QByteArrayView array = m_stream.rest().first(length);
        const std::vector<QByteArrayView> elements = mappingElements(array);
        if (elements.empty())
            return;
        for (const QByteArrayView element : elements)
            mappingsMade.push_back(QtConcurrent::run(mappingOf, element));
        mappingsApart = true;
        const auto begin = qsizetype(m_stream.Tell());
        m_stream.skip(begin + 1, begin + length - 1);
    }

    OV_JsonSkippingStream &m_stream;
    const bool m_deferred;
    const bool m_readsMappings;
    const QByteArrayView m_text;
    const OV_ProfileExchangeText::ListSink *m_lists;
    bool m_mappingsSeen = false;
    std::vector<Frame> m_frames;
};

// The reader's events handed to a watch only.
class WatchOnly : public rapidjson::BaseReaderHandler<rapidjson::UTF8<>, WatchOnly>
{
public:
    explicit WatchOnly(OV_JsonWatch &watch) : m_watch(watch) {}

    bool Default() { return started(false, false); }
    bool StartObject() { return started(true, false); }
    bool StartArray() { return started(false, true); }
    bool EndObject(rapidjson::SizeType) { return ended(); }
    bool EndArray(rapidjson::SizeType) { return ended(); }
    bool Key(const char *text, rapidjson::SizeType length, bool)
    {
        m_watch.key(QByteArrayView(text, qsizetype(length)));
        return true;
    }

private:
    bool started(bool object, bool array)
    {
        m_watch.start(object, array);
        return true;
    }
    bool ended()
    {
        m_watch.end();
        return true;
    }

    OV_JsonWatch &m_watch;
};

} // namespace exchangetext
} // namespace

OV_ProfileExchangeText OV_ProfileExchangeText::split(const QByteArray &content)
{
    using exchangetext::PairsLocator;
    OV_ProfileExchangeText result;
    OV_JsonSkippingStream stream(content);
    PairsLocator locator(stream, false);
    exchangetext::WatchOnly handler(locator);
    rapidjson::Reader reader;
    if (reader.Parse<rapidjson::kParseIterativeFlag>(stream, handler).IsError() || locator.fieldMappingTwice) {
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

bool OV_ProfileExchangeText::read(const QByteArray &content, OV_JsonDom &dom, QHash<qsizetype, QByteArray> &ruleJson,
                                  std::optional<QList<OV_MappingDefinition>> &mappings, const ListSink &lists)
{
    // A failure where arrays were passed over unread (a list's pairs in
    // another form): the file read again with each list's pairs taken (or
    // left to the parse) as they come.
    bool anotherForm = false;
    return readWith(content, dom, ruleJson, mappings, true, anotherForm, lists)
           || (anotherForm && readWith(content, dom, ruleJson, mappings, false, anotherForm));
}

bool OV_ProfileExchangeText::readWith(const QByteArray &content, OV_JsonDom &dom,
                                      QHash<qsizetype, QByteArray> &ruleJson,
                                      std::optional<QList<OV_MappingDefinition>> &mappings, bool deferred,
                                      bool &anotherForm, const ListSink &lists)
{
    using exchangetext::PairsLocator;
    OV_JsonSkippingStream stream(content);
    PairsLocator locator(stream, deferred, true, content, &lists);
    // Arrays passed over unread may be what the reading fails on.
    const auto fail = [&] {
        anotherForm = deferred && !locator.ranges.empty();
        return false;
    };
    if (!dom.parse(stream, locator) || locator.fieldMappingTwice || locator.mappingsTwice || !locator.twice.empty())
        return fail();
    // The bytes the reader took; a range starts and ends at a bracket.
    const QByteArrayView text(content);
    qsizetype from = 0;
    for (const PairsLocator::Range &range : locator.ranges) {
        if (!text.sliced(from, range.begin - from).isValidUtf8())
            return fail();
        from = range.end;
    }
    if (!text.sliced(from).isValidUtf8() || (deferred && !locator.takeRules()))
        return fail();
    mappings.reset();
    if (locator.mappingsApart && !locator.takeMappings(mappings.emplace()))
        return false;
    ruleJson.clear();
    for (PairsLocator::Range &range : locator.ranges)
        ruleJson.insert(range.list, std::move(range.ruleJson));
    return true;
}
