#pragma once
// The free-text test of the article lists: a wildcard pattern ("*" any run
// of characters, "/" included; "?" one character; "[...]" a set) matched
// case-sensitively against whole values. Plain forms ("text", "*text*",
// "text*", "*text") are compared directly; every other pattern goes through
// the one wildcard conversion (Qt5Compat).

#include <QList>
#include <QRegularExpression>
#include <QString>

class OrveloItem;

class OV_ArticleRowMatcher
{
public:
    void setPattern(const QString &pattern);
    QString pattern() const { return m_pattern; }
    bool isEmpty() const { return m_pattern.isEmpty(); }

    // The whole text matches the pattern.
    bool matches(const QString &text) const;
    // The row's own value of one of the fields, as text, matches.
    bool matchesAnyField(const OrveloItem &row, const QList<int> &fieldIds) const;

private:
    enum Kind { Exact, Contains, Prefix, Suffix, Everything, Wildcard };

    QString m_pattern;
    Kind m_kind = Exact;
    QString m_literal;
    QRegularExpression m_regex;
};
