#include "core/Uuid.h"

#include <QDateTime>
#include <QRandomGenerator>

#include <cstring>

#ifdef __linux__
#include <sys/random.h>
#endif

namespace {

// The kernel's random bytes, taken a block at a time per thread: the system
// generator of QUuid::createUuid reads the CPU's random instruction for every
// UUID, which costs about a microsecond where a virtual machine traps it.
void fillRandom(void *target, size_t size)
{
#ifdef __linux__
    constexpr size_t blockSize = 4096;
    thread_local unsigned char block[blockSize];
    thread_local size_t used = blockSize;
    if (used + size > blockSize) {
        if (getrandom(block, blockSize, 0) != ssize_t(blockSize)) {
            QRandomGenerator::system()->fillRange(static_cast<quint32 *>(target), size / sizeof(quint32));
            return;
        }
        used = 0;
    }
    std::memcpy(target, block + used, size);
    // Bytes handed out are not kept.
    std::memset(block + used, 0, size);
    used += size;
#else
    QRandomGenerator::system()->fillRange(static_cast<quint32 *>(target), size / sizeof(quint32));
#endif
}

// A version 4 UUID of 16 random bytes, as QUuid::createUuid lays it out.
QUuid randomUuid()
{
    quint32 words[4];
    fillRandom(words, sizeof words);
    QUuid uuid;
    std::memcpy(&uuid.data1, &words[0], 4);
    std::memcpy(&uuid.data2, &words[1], 2);
    std::memcpy(&uuid.data3, reinterpret_cast<const char *>(&words[1]) + 2, 2);
    std::memcpy(uuid.data4, &words[2], 8);
    uuid.data3 = ushort((uuid.data3 & 0x0FFF) | 0x4000);
    uuid.data4[0] = uchar((uuid.data4[0] & 0x3F) | 0x80);
    return uuid;
}

} // namespace

QUuid createUuid(int mode)
{
    if (mode != 1)
        return randomUuid();
    return createUuidAt(QDateTime::currentMSecsSinceEpoch());
}

QUuid createUuidAt(qint64 msecsSinceEpoch)
{
    QUuid uuid = randomUuid();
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
