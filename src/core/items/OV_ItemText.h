#pragma once

#include <QList>
#include <QString>
#include <QVariant>

class OrveloItem;
class QDebug;

// Text forms of items for logs and error reports.
class OV_ItemText
{
public:
    // One "name:value" line per set field, joined by CR LF.
    static QString valuesToString(const OrveloItem &item);
    // The first item's definition as JSON, a header of "name-id" pairs and
    // one ";"-separated line per item.
    static QString listToText(const QList<OrveloItem> &items);
    // A UUID (or its 16 RFC 4122 bytes) as text with braces; anything else
    // by its text conversion.
    static QString valueText(const QVariant &value);
    static QDebug dump(QDebug debug, const OrveloItem &item);
};
