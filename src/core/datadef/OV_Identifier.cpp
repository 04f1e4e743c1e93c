/*
 * Tests names against fixed ASCII ranges and collects a message for each one refused. Definitions
 * call check, which picks the plain or the qualified test and takes its text from refusal.
 */
#include "core/datadef/OV_Identifier.h"

namespace {

// QChar::isLetter would also accept letters such as those with accents.
bool isLetterOrUnderscore(QChar c)
{
    return (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
        || (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) || c == QLatin1Char('_');
}

bool isDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

} // namespace

bool OV_Identifier::isPlain(const QString &name)
{
    // The empty test must come first, since front() needs a character to return.
    if (name.isEmpty() || name.size() > maxLength || !isLetterOrUnderscore(name.front()))
        return false;
    for (const QChar c : name) {
        if (!isLetterOrUnderscore(c) && !isDigit(c))
            return false;
    }
    return true;
}

bool OV_Identifier::isPlainTableName(const QString &name)
{
    const qsizetype dot = name.indexOf(QLatin1Char('.'));
    if (dot < 0)
        return isPlain(name);
    // The split is at the first dot: "a.b.c" leaves "b.c", which isPlain refuses, and "a." fails
    // on its empty second half.
    return isPlain(name.left(dot)) && isPlain(name.mid(dot + 1));
}

QString OV_Identifier::refusal(const QString &what, const QString &name)
{
    return QStringLiteral("refused %1 name \"%2\": not a plain identifier").arg(what, name);
}

bool OV_Identifier::check(const QString &what, const QString &name, QStringList &errors,
                          bool qualified)
{
    if (name.isEmpty() || (qualified ? isPlainTableName(name) : isPlain(name)))
        return true;
    errors.append(refusal(what, name));
    return false;
}
