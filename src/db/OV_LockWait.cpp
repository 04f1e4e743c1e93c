/*
 * Holds the program's lock wait time and turns lock errors into messages for the user. withWaited
 * appends the measured wait to an error text, and messageFor reads it back out of that text, so
 * the suffix and waitedPattern must be changed together. Other errors pass withWaited unchanged
 * and give an empty string from messageFor.
 */
#include "db/OV_LockWait.h"

#include <QCoreApplication>
#include <QRegularExpression>
#include <QSettings>

#include <algorithm>
#include <atomic>

namespace {

std::atomic<int> g_seconds{OV_LockWait::defaultSeconds};

const QRegularExpression &waitedPattern()
{
    // Compiled once, on first use. The capture holds the number alone, such as 3 or 2.5.
    static const QRegularExpression pattern(QStringLiteral("\\(waited ([0-9]+(?:\\.[0-9])?) s\\)"));
    return pattern;
}

} // namespace

namespace OV_LockWait {

int seconds()
{
    return g_seconds.load();
}

void setSeconds(int value)
{
    // Zero and negative values become 1.
    g_seconds.store(std::max(1, value));
}

void loadSetting()
{
    const QSettings settings(QStringLiteral("ORVNetwork"), QStringLiteral("Itemvault"));
    bool ok = false;
    const int value = settings.value(QStringLiteral("Database/LockWaitSeconds")).toInt(&ok);
    // A missing, unreadable or non-positive setting gives the default; setSeconds alone would turn
    // 0 into 1.
    setSeconds(ok && value > 0 ? value : defaultSeconds);
}

bool isLockWaitError(const QString &errorText)
{
    return errorText.contains(QLatin1String("database is locked"), Qt::CaseInsensitive)
           || errorText.contains(QLatin1String("database table is locked"), Qt::CaseInsensitive)
           || errorText.contains(QLatin1String("Lock wait timeout exceeded"), Qt::CaseInsensitive);
}

QString heldMessage(const QString &cause)
{
    return QCoreApplication::translate("OV_LockWait",
                                       "Another program is writing to the database (%1). Try again when it has "
                                       "finished.")
        .arg(cause);
}

QString withWaited(const QString &errorText, qint64 waitedMs)
{
    // A text that already names its wait is left alone, so a second call adds nothing.
    if (!isLockWaitError(errorText) || waitedPattern().match(errorText).hasMatch())
        return errorText;
    // Tenths of a second; a whole number without ".0".
    const qint64 tenths = (std::max<qint64>(0, waitedMs) + 50) / 100;
    // Rounded to the nearest tenth: 1240 ms gives 12 tenths and "1.2", 1960 ms gives 20 and "2".
    const QString seconds = tenths % 10 == 0 ? QString::number(tenths / 10)
                                             : QStringLiteral("%1.%2").arg(tenths / 10).arg(tenths % 10);
    return errorText + QStringLiteral(" (waited %1 s)").arg(seconds);
}

QString messageFor(const QString &errorText)
{
    if (!isLockWaitError(errorText))
        return QString();
    const QRegularExpressionMatch waited = waitedPattern().match(errorText);
    const QString cause = errorText.contains(QLatin1String("Lock wait timeout"), Qt::CaseInsensitive)
        ? QStringLiteral("lock wait timeout exceeded")
        : QStringLiteral("database is locked");
    // Without a recorded wait the configured limit is shown instead.
    return heldMessage(QCoreApplication::translate("OV_LockWait", "%1 after waiting %2 s")
                           .arg(cause)
                           .arg(waited.hasMatch() ? waited.captured(1) : QString::number(seconds())));
}

} // namespace OV_LockWait
