/*
 * Tests field values of a row against one search pattern. setPattern sorts the pattern into a kind
 * and works out in advance what can be decided without looking at a row; matches then applies the
 * kind to one text, and matchesValue brings other value types to it. A list can test rows field by
 * field with matchesAnyField, or build joinedFields once per row and let matchesJoined search that
 * text for each new pattern. Both ways must turn a value into the same text, so a change to
 * matchesValue needs its counterpart in joinedFields.
 */
#include "articlelist/OV_ArticleRowMatcher.h"

#include "core/QtCompat.h"
#include "core/items/OrveloItem.h"

#include <QVariant>

namespace {

// A closing bracket alone does not make a set, so "a]b" still counts as literal.
bool rowMatcherIsLiteral(QStringView text)
{
    for (const QChar c : text) {
        if (c == QLatin1Char('*') || c == QLatin1Char('?') || c == QLatin1Char('['))
            return false;
    }
    return true;
}

// Every character of the literal can stand in the text of such a value.
bool rowMatcherOnlyChars(QStringView literal, QLatin1String allowed)
{
    for (const QChar c : literal) {
        if (c.unicode() > 0x7f || !allowed.contains(QLatin1Char(char(c.unicode()))))
            return false;
    }
    return true;
}

// Case-sensitive search of a non-empty literal: a vectorised scan for its
// first character, then the rest compared (about twice as fast as
// QString::contains for the short literals typed into a search).
bool rowMatcherContains(QStringView text, QStringView literal)
{
    // The literal must not be empty, or front() has nothing to read. setPattern ensures this: two
    // stars with nothing between them become Everything, not Contains.
    const QChar first = literal.front();
    const QStringView rest = literal.mid(1);
    // The last position where the literal still fits; it is negative for a text shorter than the
    // literal, and the loop then does not run. "abcd" with "cd" gives 2.
    const qsizetype last = text.size() - literal.size();
    for (qsizetype at = 0; at <= last; ++at) {
        at = text.indexOf(first, at);
        if (at < 0 || at > last)
            return false;
        if (text.mid(at + 1, rest.size()) == rest)
            return true;
    }
    return false;
}

// QUuid::toString() writes lower-case hex digits in braces, so a literal such as "4F" can never
// occur in one and is ruled out by its capital letter.
const QLatin1String kRowMatcherUuidChars("0123456789abcdef{}-");
const QLatin1String kRowMatcherNumberChars("0123456789+-.eE");

} // namespace

void OV_ArticleRowMatcher::setPattern(const QString &pattern)
{
    m_pattern = pattern;
    // The remembered UUID result belongs to the previous pattern and would otherwise answer for
    // the new one.
    m_lastUuidTested = false;
    m_regex = QRegularExpression();
    m_literal.clear();
    const qsizetype n = pattern.size();
    // A lone "*" counts as the first star only (starLast needs two characters), so the same star
    // is not cut off twice. "*ab*" leaves "ab" and becomes Contains, "ab*" becomes Prefix, and an
    // empty pattern becomes Exact with an empty literal, which matches only empty texts.
    const bool starFirst = n > 0 && pattern.front() == QLatin1Char('*');
    const bool starLast = n > 1 && pattern.back() == QLatin1Char('*');
    const QStringView inner = QStringView(pattern).mid(starFirst ? 1 : 0, n - (starFirst ? 1 : 0) - (starLast ? 1 : 0));
    if (pattern == QLatin1String("*") || (starFirst && starLast && inner.isEmpty())) {
        m_kind = Everything;
    } else if (!rowMatcherIsLiteral(inner)) {
        m_kind = Wildcard;
        m_regex = Qt5Compat::wildcardToRegularExpression(pattern, Qt::CaseSensitive);
        m_regex.optimize();
    } else {
        m_literal = inner.toString();
        m_kind = starFirst ? (starLast ? Contains : Suffix) : (starLast ? Prefix : Exact);
    }
    const bool plain = m_kind != Wildcard;
    m_uuidMayMatch = !plain || rowMatcherOnlyChars(m_literal, kRowMatcherUuidChars);
    m_numberMayMatch = !plain || rowMatcherOnlyChars(m_literal, kRowMatcherNumberChars);
    // These calls go through matches(), so kind, literal and expression must be set before them.
    m_matchesTrue = matches(QStringLiteral("true"));
    m_matchesFalse = matches(QStringLiteral("false"));
    m_matchesEmpty = matches(QString());
    m_joinedSearch = m_kind == Contains && !m_literal.contains(joinSeparator());
}

// The type decides how much work is needed: strings are tested in place, booleans and missing
// values use the answers prepared by setPattern, and UUIDs and numbers are converted only if the
// pattern could occur in their text. With "*abc*", for example, no number is converted.
bool OV_ArticleRowMatcher::matchesValue(const QVariant &value) const
{
    switch (value.typeId()) {
    case QMetaType::QString:
        return matches(*static_cast<const QString *>(value.constData()));
    case QMetaType::UnknownType:
        return m_matchesEmpty;
    case QMetaType::Bool:
        return value.toBool() ? m_matchesTrue : m_matchesFalse;
    case QMetaType::QUuid:
        return m_uuidMayMatch && matchesUuid(*static_cast<const QUuid *>(value.constData()));
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
        return m_numberMayMatch && matches(value.toString());
    default:
        return matches(value.toString());
    }
}

// Writes the mutable members although it is const, so unlike matches() on plain patterns it must
// not run on several threads for the same matcher.
bool OV_ArticleRowMatcher::matchesUuid(const QUuid &uuid) const
{
    if (!m_lastUuidTested || uuid != m_lastUuid) {
        m_lastUuid = uuid;
        m_lastUuidMatches = matches(uuid.toString());
        m_lastUuidTested = true;
    }
    return m_lastUuidMatches;
}

bool OV_ArticleRowMatcher::matches(const QString &text) const
{
    switch (m_kind) {
    case Exact:
        return text == m_literal;
    case Contains:
        return rowMatcherContains(text, m_literal);
    case Prefix:
        return text.startsWith(m_literal, Qt::CaseSensitive);
    case Suffix:
        return text.endsWith(m_literal, Qt::CaseSensitive);
    case Everything:
        return true;
    case Wildcard:
        return m_regex.match(text).hasMatch();
    }
    return false;
}

// Typing on from "*ab*" to "*abc*" narrows, so only rows that passed before need another test. The
// reverse does not, nor does a change of kind, even where the new pattern happens to be stricter.
bool OV_ArticleRowMatcher::narrows(const OV_ArticleRowMatcher &previous) const
{
    return !previous.isEmpty() && previous.m_kind == Contains && m_kind == Contains
           && m_literal.contains(previous.m_literal);
}

bool OV_ArticleRowMatcher::matchesAnyField(const OrveloItem &row, const QList<int> &fieldIds) const
{
    // Stored values are kept in key order and read in place (no copy per
    // field); a cursor walks along them while the ids ascend. A field the
    // cursor has passed or the value table lacks goes through value(), which
    // rows may answer themselves.
    const OV_ValueMap &values = row.values();
    const auto end = values.constEnd();
    auto cursor = values.constBegin();
    for (const int fieldId : fieldIds) {
        // The cursor stays on a found key, so an id listed twice in a row is found again. An id
        // out of order costs a lookup through value() but is not missed.
        while (cursor != end && cursor.key() < fieldId)
            ++cursor;
        if (cursor != end && cursor.key() == fieldId) {
            if (matchesValue(cursor.value()))
                return true;
        } else if (matchesValue(row.value(fieldId))) {
            return true;
        }
    }
    return false;
}

bool OV_ArticleRowMatcher::matchesField(const OrveloItem &row, int fieldId) const
{
    const OV_ValueMap &values = row.values();
    const auto stored = values.constFind(fieldId);
    return stored != values.constEnd() ? matchesValue(stored.value()) : matchesValue(row.value(fieldId));
}

QString OV_ArticleRowMatcher::joinedFields(const OrveloItem &row, const QList<int> &fieldIds)
{
    // Built in a buffer that keeps its room; the result takes only its size.
    static thread_local QString joined;
    joined.resize(0);
    QString text;
    // Rows of one list mostly share their UUIDs (the assortment).
    QUuid lastUuid;
    QString lastUuidText;
    const OV_ValueMap &values = row.values();
    for (const int fieldId : fieldIds) {
        const auto stored = values.constFind(fieldId);
        // held keeps the value alive for the reference below when the row does not store the field
        // itself.
        const QVariant held = stored != values.constEnd() ? QVariant() : row.value(fieldId);
        const QVariant &value = stored != values.constEnd() ? stored.value() : held;
        switch (value.typeId()) {
        case QMetaType::QString:
            joined += *static_cast<const QString *>(value.constData());
            break;
        // A missing value adds only its separator, so "ab", nothing and true give "ab", separator,
        // separator, "true", separator.
        case QMetaType::UnknownType:
            break;
        case QMetaType::Bool:
            joined += *static_cast<const bool *>(value.constData()) ? QLatin1String("true") : QLatin1String("false");
            break;
        case QMetaType::QUuid: {
            const QUuid &uuid = *static_cast<const QUuid *>(value.constData());
            if (lastUuidText.isNull() || uuid != lastUuid) {
                lastUuid = uuid;
                lastUuidText = uuid.toString();
            }
            joined += lastUuidText;
            break;
        }
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
        case QMetaType::Double:
            text = value.toString();
            // matchesValue rejects a pattern that is no number: a number
            // spelt otherwise ("inf") cannot stand for its text.
            if (!rowMatcherOnlyChars(text, kRowMatcherNumberChars))
                return QString();
            joined += text;
            break;
        default:
            joined += value.toString();
        }
        joined += joinSeparator();
    }
    return QString(joined.constData(), joined.size());
}

// Only "*text*" can use the joined text: the other forms depend on where a value begins or ends,
// which a search across the whole text does not check. They read the row again, as does a row
// whose joined text is null.
bool OV_ArticleRowMatcher::matchesJoined(const QString &joined, const OrveloItem &row,
                                         const QList<int> &fieldIds) const
{
    // A literal without the separator cannot match across two values.
    if (m_joinedSearch && !joined.isNull())
        return rowMatcherContains(joined, m_literal);
    return matchesAnyField(row, fieldIds);
}
