#pragma once

#include <QDateTime>
#include <QString>

// The ISO text of a date-time with milliseconds, exactly as
// QDateTime::toString(Qt::ISODateWithMs) gives it ("2024-02-29T23:59:59.999",
// "...Z" for UTC, an offset for other zones, empty for an invalid one).
// Local and UTC times of the years 1 to 9999 are written directly; Qt's
// formatting goes through printf for every part.
class OV_DateTimeText
{
public:
    static QString iso(const QDateTime &dateTime);
    // A date's ISO text exactly as QDate::toString(Qt::ISODate) gives it
    // ("2024-02-29"; empty for an invalid date and years outside 0..9999),
    // the years 1 to 9999 written directly.
    static QString isoDate(QDate date);
    // The same; the last few date-times formatted on this thread are
    // remembered, so a value repeated row after row (a time stamp) is
    // formatted once.
    static QString isoRepeated(const QDateTime &dateTime);
    // A local "yyyy-MM-ddThh:mm:ss" with "T" or a space, optionally ".zzz"
    // (the forms Qt's drivers store) into result, as
    // QDateTime::fromString(Qt::ISODate) reads it; false for any other text
    // (24:00, other fractions, zones, an invalid date or time, a local time
    // that does not exist), which is left to Qt.
    static bool readLocalIso(QStringView text, QDateTime &result);
};
