#include "articlelist/OV_ArticleRowMatcher.h"

#include "core/QtCompat.h"
#include "core/items/OrveloItem.h"

#include <QVariant>

namespace {

bool rowMatcherIsLiteral(QStringView text)
{
    for (const QChar c : text) {
        if (c == QLatin1Char('*') || c == QLatin1Char('?') || c == QLatin1Char('['))
            return false;
    }
    return true;
}

} // namespace

void OV_ArticleRowMatcher::setPattern(const QString &pattern)
{
    m_pattern = pattern;
    m_regex = QRegularExpression();
    m_literal.clear();
    const qsizetype n = pattern.size();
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
}

bool OV_ArticleRowMatcher::matches(const QString &text) const
{
    switch (m_kind) {
    case Exact:
        return text == m_literal;
    case Contains:
        return text.contains(m_literal, Qt::CaseSensitive);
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

bool OV_ArticleRowMatcher::matchesAnyField(const OrveloItem &row, const QList<int> &fieldIds) const
{
    for (const int fieldId : fieldIds) {
        const QVariant value = row.value(fieldId);
        if (value.typeId() == QMetaType::QString ? matches(*static_cast<const QString *>(value.constData()))
                                                 : matches(value.toString()))
            return true;
    }
    return false;
}
