#pragma once

#include <QString>
#include <QVariant>

class OrveloItem;
class QIODevice;

// The change log of a merged item tree: one "|"-separated UTF-8 line, ended
// by CR LF, per new value, changed field and field of a removed row.
class OV_ChangeLog
{
public:
    static void write(OrveloItem &item, const QString &prefix, QIODevice *device, bool parentNew);
    // A 16-byte array as the UUID it holds (RFC 4122 order, no braces);
    // anything else by its text conversion.
    static QString valueText(const QVariant &value);
};
