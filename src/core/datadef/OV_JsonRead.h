#pragma once
// Lenient readers of JSON values shared by the definition readers: a value
// of another JSON type reads as the default, never as an error.

#include <QJsonArray>
#include <QJsonValue>
#include <QString>
#include <QStringList>

class OV_JsonRead
{
public:
    // A whole number in int range; anything else (2.5, text, absent) is 0.
    static int wholeNumber(const QJsonValue &value);
    // Text of an array element: strings as they are, numbers and booleans in
    // their text form, anything else empty.
    static QString text(const QJsonValue &value);
    // Every element of an array (a non-array reads as empty) as text.
    static QStringList textList(const QJsonValue &value);
};
