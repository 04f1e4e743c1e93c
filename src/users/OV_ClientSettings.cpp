/*
 * Checks mail addresses, turns receiver lists into their stored text and back, and compares two
 * client rows, all without shared state.
 */
#include "users/OV_ClientSettings.h"

#include <QHash>
#include <QRegularExpression>

bool OV_ClientSettings::isValidMail(const QString &text)
{
    static const QRegularExpression pattern(
        QRegularExpression::anchoredPattern(QStringLiteral("\\b[A-Z0-9._%+-]+@[A-Z0-9.-]+\\.[A-Z]{2,63}\\b")),
        QRegularExpression::CaseInsensitiveOption);
    return pattern.match(text).hasMatch();
}

QStringList OV_ClientSettings::splitMailList(const QString &stored)
{
    // Splitting an empty text would give one empty entry instead of no receivers.
    if (stored.isEmpty())
        return QStringList();
    return stored.split(QLatin1Char(';'), Qt::KeepEmptyParts);
}

// Not an exact inverse of the split: "a;;b" splits into three entries and is joined again as
// "a;b".
QString OV_ClientSettings::joinMailList(const QStringList &mails)
{
    QStringList kept;
    for (const QString &mail : mails)
        if (!mail.isEmpty())
            kept << mail;
    return kept.join(QLatin1Char(';'));
}

bool OV_ClientSettings::needsRestart(const Orvelo_Client &edited, const Orvelo_Client &loaded)
{
    // Only fields listed in this map count; a difference in another field asks for no restart.
    const QHash<QString, int> &fields = Orvelo_Client::clientFieldIds();
    for (auto it = fields.cbegin(); it != fields.cend(); ++it)
        if (edited.value(it.value()) != loaded.value(it.value()))
            return true;
    return false;
}
