#pragma once
// The free-text test of the article lists: a wildcard pattern ("*" any run
// of characters, "/" included; "?" one character; "[...]" a set) matched
// case-sensitively against whole values. Plain forms ("text", "*text*",
// "text*", "*text") are compared directly; every other pattern goes through
// the one wildcard conversion (Qt5Compat).

#include <QList>
#include <QRegularExpression>
#include <QString>
#include <QUuid>
#include <QVariant>

class OrveloItem;

class OV_ArticleRowMatcher
{
public:
    void setPattern(const QString &pattern);
    QString pattern() const { return m_pattern; }
    bool isEmpty() const { return m_pattern.isEmpty(); }

    // The whole text matches the pattern.
    bool matches(const QString &text) const;
    // Every text this pattern matches also matches previous (a longer run
    // of the same characters): what previous rejected, this rejects too.
    bool narrows(const OV_ArticleRowMatcher &previous) const;
    // The row's own value of one of the fields, as text, matches. Fields in
    // ascending order are found in one walk along the row's values.
    bool matchesAnyField(const OrveloItem &row, const QList<int> &fieldIds) const;
    // The row's own value of that field, as text, matches.
    bool matchesField(const OrveloItem &row, int fieldId) const;

    // The texts of the row's own values of the fields (as matchesAnyField
    // reads them), each followed by joinSeparator(): built once per row, it
    // answers matchesAnyField for "*text*" with one search. Null when a
    // value's text cannot stand for it (a number spelt "inf").
    static QString joinedFields(const OrveloItem &row, const QList<int> &fieldIds);
    static QChar joinSeparator() { return QChar(u'\0'); }
    // The same as matchesAnyField(row, fieldIds) when joined is
    // joinedFields(row, fieldIds).
    bool matchesJoined(const QString &joined, const OrveloItem &row, const QList<int> &fieldIds) const;
    // matches(text) needs no regular expression: it then reads only the
    // pattern's own members, and several threads may ask it at once.
    bool matchesWithoutRegex() const { return m_kind != Wildcard; }
    // matchesJoined answers from the joined text alone (with matches).
    bool answersFromJoined(const QString &joined) const { return m_joinedSearch && !joined.isNull(); }

private:
    enum Kind { Exact, Contains, Prefix, Suffix, Everything, Wildcard };

    // Whether a value of another type can match at all, decided once per
    // pattern so that most non-text values need no conversion.
    bool matchesValue(const QVariant &value) const;
    // Rows of one list mostly share their UUIDs (the assortment): the last
    // one tested is remembered with its result.
    bool matchesUuid(const QUuid &uuid) const;

    QString m_pattern;
    Kind m_kind = Exact;
    bool m_uuidMayMatch = true;
    bool m_numberMayMatch = true;
    bool m_matchesTrue = false;
    bool m_matchesFalse = false;
    bool m_matchesEmpty = false;
    bool m_joinedSearch = false;
    QString m_literal;
    QRegularExpression m_regex;
    mutable QUuid m_lastUuid;
    mutable bool m_lastUuidTested = false;
    mutable bool m_lastUuidMatches = false;
};
