#include "core/OV_DateTimeText.h"

namespace {

// Writes value as exactly digits decimal digits.
char16_t *putDigits(char16_t *out, int value, int digits)
{
    for (int i = digits - 1; i >= 0; --i) {
        out[i] = char16_t(u'0' + value % 10);
        value /= 10;
    }
    return out + digits;
}

// The parts of a date-time the direct path writes; false when Qt's own
// formatting must decide (invalid, other zones, years outside 1..9999).
bool directParts(const QDateTime &dateTime, QDate *date, QTime *time, Qt::TimeSpec *spec)
{
    *spec = dateTime.timeSpec();
    if ((*spec != Qt::LocalTime && *spec != Qt::UTC) || !dateTime.isValid())
        return false;
    *date = dateTime.date();
    *time = dateTime.time();
    const int year = date->year();
    return year >= 1 && year <= 9999 && time->isValid();
}

QString directText(QDate date, QTime time, Qt::TimeSpec spec)
{
    int year = 0;
    int month = 0;
    int day = 0;
    date.getDate(&year, &month, &day);
    char16_t buffer[24];
    char16_t *p = putDigits(buffer, year, 4);
    *p++ = u'-';
    p = putDigits(p, month, 2);
    *p++ = u'-';
    p = putDigits(p, day, 2);
    *p++ = u'T';
    p = putDigits(p, time.hour(), 2);
    *p++ = u':';
    p = putDigits(p, time.minute(), 2);
    *p++ = u':';
    p = putDigits(p, time.second(), 2);
    *p++ = u'.';
    p = putDigits(p, time.msec(), 3);
    if (spec == Qt::UTC)
        *p++ = u'Z';
    return QString(reinterpret_cast<const QChar *>(buffer), p - buffer);
}

} // namespace

QString OV_DateTimeText::iso(const QDateTime &dateTime)
{
    QDate date;
    QTime time;
    Qt::TimeSpec spec = Qt::LocalTime;
    if (!directParts(dateTime, &date, &time, &spec))
        return dateTime.toString(Qt::ISODateWithMs);
    return directText(date, time, spec);
}

QString OV_DateTimeText::isoRepeated(const QDateTime &dateTime)
{
    QDate date;
    QTime time;
    Qt::TimeSpec spec = Qt::LocalTime;
    if (!directParts(dateTime, &date, &time, &spec))
        return dateTime.toString(Qt::ISODateWithMs);
    // A few recent texts: a row's own date beside the import's time stamps.
    struct Recent
    {
        qint64 day = 0;
        int msecs = -1;
        Qt::TimeSpec spec = Qt::LocalTime;
        QString text;
    };
    constexpr int kept = 4;
    thread_local Recent recent[kept];
    thread_local int next = 0;
    const qint64 day = date.toJulianDay();
    const int msecs = time.msecsSinceStartOfDay();
    for (const Recent &r : recent) {
        if (r.msecs == msecs && r.day == day && r.spec == spec)
            return r.text;
    }
    Recent &slot = recent[next];
    next = (next + 1) % kept;
    slot.text = directText(date, time, spec);
    slot.day = day;
    slot.msecs = msecs;
    slot.spec = spec;
    return slot.text;
}
