/*
 * Makes random and time-based UUIDs and converts UUIDs to and from their hex text. Both kinds
 * start from randomUuid; the time-based one then overwrites the time fields and keeps the random
 * rest. On Linux the random bytes come from a block held per thread, elsewhere from Qt's system
 * generator. Reading checks length, dashes and digits before it writes the target, so a refused
 * text leaves the target unchanged.
 */
#include "core/Uuid.h"

#include <QDateTime>
#include <QRandomGenerator>

#include <algorithm>
#include <array>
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
    // Starting at blockSize means "used up", so a thread's first call fills its block. No lock is
    // needed, as no thread sees another's block.
    thread_local size_t used = blockSize;
    // A rest too small for the request is dropped. Requests of 16 bytes get 256 UUIDs out of one
    // block. size must not exceed blockSize.
    if (used + size > blockSize) {
        // On a failed or short read this request is served by Qt's generator, which writes whole
        // 32-bit words: target must be aligned for them and size a multiple of 4. used stays as it
        // was, so the next such call tries the kernel again.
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
    // The top four bits hold the version, the top two of data4[0] the variant: 0xABCD becomes
    // 0x4BCD and 0xFF becomes 0xBF. The other 122 bits stay random.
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
    // The low 32 bits of the time come first, then the middle 16, then the top 12 under version 1.
    // Two UUIDs of the same millisecond differ only in the random bits of data4.
    uuid.data1 = uint(t & 0xFFFFFFFFULL);
    uuid.data2 = ushort((t >> 32) & 0xFFFF);
    uuid.data3 = ushort(((t >> 48) & 0x0FFF) | 0x1000);
    uuid.data4[0] = uchar((uuid.data4[0] & 0x3F) | 0x80);
    // This is the multicast bit, which a network card's own address leaves clear, so the random
    // node cannot be taken for one.
    uuid.data4[2] = uchar(uuid.data4[2] | 0x01);
    return uuid;
}

QString uuidToString(const QUuid &uuid)
{
    return uuid.toString(QUuid::WithoutBraces);
}

namespace {

// The value of a hex digit of either case; -1 for any other byte.
int hexValue(char c)
{
    static constexpr auto table = [] {
        std::array<signed char, 256> t{};
        t.fill(-1);
        for (int i = 0; i < 10; ++i)
            t[size_t('0' + i)] = static_cast<signed char>(i);
        for (int i = 0; i < 6; ++i) {
            t[size_t('a' + i)] = static_cast<signed char>(10 + i);
            t[size_t('A' + i)] = static_cast<signed char>(10 + i);
        }
        return t;
    }();
    // char may be signed; without the cast a byte above 127 would index before the table.
    return table[static_cast<uchar>(c)];
}

// The bytes of the hex groups 8-4-4-4-12 in order, the dashes checked.
bool readUuidBytes(const char *text, uchar (&bytes)[16])
{
    // Where each byte's two digits start. A step of 3 instead of 2 skips a dash, as from 6 to 9
    // over the one at 8.
    static constexpr int pairAt[16] = {0, 2, 4, 6, 9, 11, 14, 16, 19, 21, 24, 26, 28, 30, 32, 34};
    if (text[8] != '-' || text[13] != '-' || text[18] != '-' || text[23] != '-')
        return false;
    int bad = 0;
    for (int i = 0; i < 16; ++i) {
        const int high = hexValue(text[pairAt[i]]);
        const int low = hexValue(text[pairAt[i] + 1]);
        // A single -1 makes bad negative for good, so one test after the loop covers all 32
        // digits.
        bad |= high | low;
        bytes[i] = uchar(high << 4 | low);
    }
    return bad >= 0;
}

} // namespace

bool uuidFromCanonicalText(QByteArrayView text, QUuid &uuid)
{
    const bool braced = text.size() == 38 && text.front() == '{' && text.back() == '}';
    if (!braced && text.size() != 36)
        return false;
    uchar bytes[16];
    if (!readUuidBytes(text.data() + (braced ? 1 : 0), bytes))
        return false;
    // The text has the highest byte first; shifting gives the same fields on any byte order.
    uuid.data1 = uint(bytes[0]) << 24 | uint(bytes[1]) << 16 | uint(bytes[2]) << 8 | bytes[3];
    uuid.data2 = ushort(bytes[4] << 8 | bytes[5]);
    uuid.data3 = ushort(bytes[6] << 8 | bytes[7]);
    std::copy(bytes + 8, bytes + 16, uuid.data4);
    return true;
}

void appendBracedUuid(QByteArray &out, const QUuid &uuid)
{
    static constexpr char digits[] = "0123456789abcdef";
    const uchar bytes[16] = {uchar(uuid.data1 >> 24), uchar(uuid.data1 >> 16), uchar(uuid.data1 >> 8), uchar(uuid.data1),
                             uchar(uuid.data2 >> 8),  uchar(uuid.data2),       uchar(uuid.data3 >> 8), uchar(uuid.data3),
                             uuid.data4[0],           uuid.data4[1],           uuid.data4[2],          uuid.data4[3],
                             uuid.data4[4],           uuid.data4[5],           uuid.data4[6],          uuid.data4[7]};
    char text[38];
    char *at = text;
    *at++ = '{';
    for (int i = 0; i < 16; ++i) {
        if (i == 4 || i == 6 || i == 8 || i == 10)
            *at++ = '-';
        const uchar b = bytes[i];
        *at++ = digits[b >> 4];
        *at++ = digits[b & 0xf];
    }
    *at++ = '}';
    // 32 digits, 4 dashes and 2 braces; text has no closing zero, so the length must be given.
    out.append(text, 38);
}
