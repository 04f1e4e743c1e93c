/*
 * Writes dates and date-times as ISO text digit by digit and reads the local form back. The two
 * date-time writers first ask directParts whether a value qualifies; if not, Qt formats it, so the
 * direct path only meets valid local or UTC times with years of up to four digits. isoRepeated
 * puts a small per-thread memory in front of the same writer. The reader checks length and
 * separators, then digits and ranges, and leaves the final verdict to QDate and QDateTime.
 */
#include "core/OV_DateTimeText.h"

namespace {

// The digits of text from position at, count of them; -1 when one is none.
int digitsAt(QStringView text, qsizetype at, qsizetype count)
{
    // There is no bounds check: the caller must have made sure that text holds at + count
    // characters.
    int value = 0;
    for (qsizetype i = at; i < at + count; ++i) {
        const char16_t c = text[i].unicode();
        if (c < u'0' || c > u'9')
            return -1;
        value = value * 10 + (c - u'0');
    }
    return value;
}

// Writes value as exactly digits decimal digits.
char16_t *putDigits(char16_t *out, int value, int digits)
{
    // Filled from the last digit back, so short values get leading zeros: 7 in two digits gives
    // "07". Digits beyond the width would be lost.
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
    // A UTC text fills all 24: 10 for the date, 1 for T, 12 for the time with milliseconds, 1 for
    // Z. No terminator is written, hence the explicit length at the end.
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

QString OV_DateTimeText::isoDate(QDate date)
{
    int year = 0;
    int month = 0;
    int day = 0;
    date.getDate(&year, &month, &day);
    if (!date.isValid() || year < 1 || year > 9999)
        return date.toString(Qt::ISODate);
    char16_t buffer[10];
    char16_t *p = putDigits(buffer, year, 4);
    *p++ = u'-';
    p = putDigits(p, month, 2);
    *p++ = u'-';
    p = putDigits(p, day, 2);
    return QString(reinterpret_cast<const QChar *>(buffer), p - buffer);
}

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
        // No valid time has -1, so an unused slot never matches.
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
        // The spec counts too: the same clock time ends in Z for UTC but not for local time.
        if (r.msecs == msecs && r.day == day && r.spec == spec)
            return r.text;
    }
    Recent &slot = recent[next];
    // Slots are refilled in turn, 0 to 3 and back to 0; a hit does not renew its slot.
    next = (next + 1) % kept;
    slot.text = directText(date, time, spec);
    slot.day = day;
    slot.msecs = msecs;
    slot.spec = spec;
    return slot.text;
}

bool OV_DateTimeText::readLocalIso(QStringView text, QDateTime &result)
{
    // The length is tested first, so the fixed positions exist when they are read.
    if ((text.size() != 19 && text.size() != 23) || text[4] != u'-' || text[7] != u'-'
        || (text[10] != u'T' && text[10] != u' ') || text[13] != u':' || text[16] != u':'
        || (text.size() == 23 && text[19] != u'.'))
        return false;
    const int year = digitsAt(text, 0, 4);
    const int month = digitsAt(text, 5, 2);
    const int day = digitsAt(text, 8, 2);
    const int hour = digitsAt(text, 11, 2);
    const int minute = digitsAt(text, 14, 2);
    const int second = digitsAt(text, 17, 2);
    const int msec = text.size() == 23 ? digitsAt(text, 20, 3) : 0;
    // A -1 from digitsAt is caught here for each part; month 13 or 30 February gets through and
    // fails at QDate.
    if (year < 1 || month < 0 || day < 0 || hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0
        || second > 59 || msec < 0)
        return false;
    const QDate date(year, month, day);
    if (!date.isValid())
        return false;
    // A time in the local zone's gap is invalid: Qt's conversion then keeps the text.
    result = QDateTime(date, QTime(hour, minute, second, msec), Qt::LocalTime, 0);
    return result.isValid();
}
