#include "core/Uuid.h"

#include <QDateTime>

QUuid createUuid(int mode)
{
    if (mode != 1)
        return QUuid::createUuid();
    return createUuidAt(QDateTime::currentMSecsSinceEpoch());
}

QUuid createUuidAt(qint64 msecsSinceEpoch)
{
    QUuid uuid = QUuid::createUuid();
    // 100-nanosecond intervals since 1582-10-15.
    const quint64 t = quint64(msecsSinceEpoch) * 10000ULL + 0x01B21DD213814000ULL;
    uuid.data1 = uint(t & 0xFFFFFFFFULL);
    uuid.data2 = ushort((t >> 32) & 0xFFFF);
    uuid.data3 = ushort(((t >> 48) & 0x0FFF) | 0x1000);
    uuid.data4[0] = uchar((uuid.data4[0] & 0x3F) | 0x80);
    uuid.data4[2] = uchar(uuid.data4[2] | 0x01);
    return uuid;
}

QString uuidToString(const QUuid &uuid)
{
    return uuid.toString(QUuid::WithoutBraces);
}
