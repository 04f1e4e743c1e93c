#pragma once

#include <QByteArrayView>
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QLatin1StringView>
#include <QString>
#include <QUuid>

#include <rapidjson/document.h>

#include <memory>

// A value of an OV_JsonDom with the conversions of QJsonValue (toString,
// toInt, toBool, toArray, toObject, value by key), so that one reader
// template serves QJsonObject and this view. A missing member or a value
// of another type reads as QJsonValue's would. Looking up a key the object
// holds more than once marks the document ambiguous: its reader should
// then take Qt's parse instead.
class OV_JsonView
{
public:
    class const_iterator
    {
    public:
        const_iterator(const rapidjson::Value *at, bool *ambiguous) : m_at(at), m_ambiguous(ambiguous) {}
        OV_JsonView operator*() const { return OV_JsonView(m_at, m_ambiguous); }
        const_iterator &operator++()
        {
            ++m_at;
            return *this;
        }
        bool operator!=(const const_iterator &other) const { return m_at != other.m_at; }

    private:
        const rapidjson::Value *m_at;
        bool *m_ambiguous;
    };

    OV_JsonView(const rapidjson::Value *value, bool *ambiguous) : m_value(value), m_ambiguous(ambiguous) {}

    bool isUndefined() const { return !m_value; }
    bool isArray() const { return m_value && m_value->IsArray(); }
    bool isObject() const { return m_value && m_value->IsObject(); }
    OV_JsonView value(QLatin1StringView key) const;
    bool contains(QLatin1StringView key) const { return !value(key).isUndefined(); }
    QString toString(const QString &defaultValue = QString()) const;
    // QUuid(toString()), a text in QUuid's own form read without a QString.
    QUuid toUuid() const;
    int toInt(int defaultValue = 0) const;
    bool toBool(bool defaultValue = false) const;
    // Another type: an empty array or object.
    OV_JsonView toArray() const;
    OV_JsonView toObject() const;
    qsizetype size() const;
    const_iterator begin() const;
    const_iterator end() const;

    // The value as Qt's parser gives it for the same text (a number as an
    // integer when it is one); an integral number beyond 2^53 marks the
    // document ambiguous.
    QJsonValue toQt() const;
    QJsonArray toQtArray() const { return toQt().toArray(); }
    // An object without the member of that key.
    QJsonObject toQtObjectWithout(QLatin1StringView key) const;

private:
    const rapidjson::Value *m_value;
    bool *m_ambiguous;
};

// A text for rapidjson's reader that passes over a range handed to skip()
// once the byte before it is taken.
class OV_JsonSkippingStream
{
public:
    using Ch = char;

    explicit OV_JsonSkippingStream(QByteArrayView text)
        : m_begin(text.data()), m_at(text.data()), m_end(text.data() + text.size())
    {
    }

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

// Sees the reader's events before the document takes them; it may hand the
// stream a range to pass over.
class OV_JsonWatch
{
public:
    virtual ~OV_JsonWatch() = default;
    // A value starts (a container: its opening bracket is next to take).
    virtual void start(bool object, bool array) = 0;
    // A container ends.
    virtual void end() = 0;
    virtual void key(QByteArrayView key) = 0;
};

// A JSON text parsed by rapidjson where Qt's parser would read the same
// values: parse() refuses text that rapidjson does not take and text Qt
// might read otherwise (not an object at the root, nested deeper than Qt
// allows, anything but white space behind the root).
class OV_JsonDom
{
public:
    bool parse(QByteArrayView text);
    // parse() of the stream's text with the watch told of each event; the
    // UTF-8 of what the reader takes is the caller's to check.
    bool parse(OV_JsonSkippingStream &stream, OV_JsonWatch &watch);
    OV_JsonView root() const { return OV_JsonView(m_document.get(), m_ambiguous.get()); }
    bool ambiguous() const { return *m_ambiguous; }

private:
    template<typename Stream>
    bool parseFrom(Stream &stream, OV_JsonWatch *watch);

    std::unique_ptr<rapidjson::Document> m_document = std::make_unique<rapidjson::Document>();
    std::unique_ptr<bool> m_ambiguous = std::make_unique<bool>(false);
};
