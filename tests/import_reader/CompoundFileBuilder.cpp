/*
 * Packs named streams into a compound file held in one byte array, and reads a stream back out of
 * such bytes. build() first counts the sectors of each part and numbers them, then writes the
 * bytes at the offsets those numbers give. The parts follow the header in a fixed order:
 * allocation table, DIFAT, directory, mini allocation table, mini stream, large streams. Counting,
 * chaining and writing share that order, so a change to one step has to be made in the others.
 * stream() goes from the directory entry along the allocation table.
 */
#include "CompoundFileBuilder.h"

#include <QtEndian>

namespace {
namespace cfbuilder {

constexpr quint32 FreeSect = 0xFFFFFFFF;
constexpr quint32 EndOfChain = 0xFFFFFFFE;
constexpr quint32 FatSect = 0xFFFFFFFD;
constexpr quint32 DifSect = 0xFFFFFFFC;

void put16(QByteArray &b, qsizetype at, quint16 v)
{
    qToLittleEndian(v, b.data() + at);
}

void put32(QByteArray &b, qsizetype at, quint32 v)
{
    qToLittleEndian(v, b.data() + at);
}

// A read past the end gives EndOfChain, so a walk along a chain stops in a truncated file instead
// of reading outside the array.
quint32 get32(const QByteArray &b, qsizetype at)
{
    return at + 4 <= b.size() ? qFromLittleEndian<quint32>(b.constData() + at) : EndOfChain;
}

// Rounds up: 65 bytes in units of 64 give 2, and 0 bytes give 0, so an empty part takes no sector.
qsizetype units(qsizetype bytes, qsizetype unit)
{
    return (bytes + unit - 1) / unit;
}

// Appends a chain of count units from first to table.
void chain(QList<quint32> &table, quint32 first, qsizetype count)
{
    // first 3 and count 3 set entry 3 to 4, entry 4 to 5 and entry 5 to EndOfChain. The table must
    // already reach that far; a count of 0 leaves it alone.
    for (qsizetype i = 0; i < count; ++i)
        table[first + i] = i + 1 < count ? quint32(first + i + 1) : EndOfChain;
}

} // namespace cfbuilder
} // namespace

namespace CompoundFileBuilder {

QByteArray build(const QList<Stream> &streams, int sectorShift, int minFatSectors)
{
    using namespace cfbuilder;
    const qsizetype S = qsizetype(1) << sectorShift;
    const qsizetype perFat = S / 4;
    // The mini stream: every small stream padded to 64 bytes.
    QByteArray mini;
    QList<quint32> miniFat;
    QList<quint32> starts(streams.size(), EndOfChain);
    for (qsizetype i = 0; i < streams.size(); ++i) {
        const QByteArray &data = streams.at(i).data;
        // An empty stream keeps EndOfChain as its start; a stream of 4096 bytes or more gets its
        // start once the sectors are numbered.
        if (data.isEmpty() || data.size() >= 4096)
            continue;
        // The start counts 64-byte units of the mini stream, not sectors. The padding below keeps
        // mini a multiple of 64, so the division leaves no remainder.
        starts[i] = quint32(mini.size() / 64);
        const qsizetype n = units(data.size(), 64);
        miniFat.resize(starts[i] + n);
        chain(miniFat, starts[i], n);
        mini += data;
        mini.resize(mini.size() + (n * 64 - data.size()), '\0');
    }
    const qsizetype entries = streams.size() + 1;
    const qsizetype dirSectors = units(entries * 128, S);
    const qsizetype miniFatSectors = units(miniFat.size() * 4, S);
    const qsizetype miniSectors = units(mini.size(), S);
    qsizetype bigSectors = 0;
    for (const Stream &s : streams)
        bigSectors += s.data.size() >= 4096 ? units(s.data.size(), S) : 0;
    const qsizetype others = dirSectors + miniFatSectors + miniSectors + bigSectors;
    qsizetype fat = qMax<qsizetype>(1, minFatSectors);
    qsizetype difat = 0;
    // The table also describes its own sectors and the DIFAT sectors, so its size is found by
    // trying. With 512-byte sectors and 128 others, one table sector covers 128 of the 129 needed;
    // two cover 256, enough for 130.
    for (;;) {
        // The header lists 109 table sectors. A DIFAT sector lists perFat - 1 more, because its
        // last entry is the link to the next; 110 table sectors therefore need one.
        difat = fat > 109 ? units(fat - 109, perFat - 1) : 0;
        if (fat * perFat >= others + fat + difat)
            break;
        ++fat;
    }
    const qsizetype total = fat + difat + others;
    QList<quint32> table(fat * perFat, FreeSect);
    for (qsizetype i = 0; i < fat; ++i)
        table[i] = FatSect;
    for (qsizetype i = 0; i < difat; ++i)
        table[fat + i] = DifSect;
    quint32 next = quint32(fat + difat);
    const quint32 dirStart = next;
    chain(table, next, dirSectors);
    next += quint32(dirSectors);
    const quint32 miniFatStart = miniFatSectors ? next : EndOfChain;
    chain(table, next, miniFatSectors);
    next += quint32(miniFatSectors);
    const quint32 miniStart = miniSectors ? next : EndOfChain;
    chain(table, next, miniSectors);
    next += quint32(miniSectors);
    for (qsizetype i = 0; i < streams.size(); ++i) {
        if (streams.at(i).data.size() < 4096)
            continue;
        starts[i] = next;
        const qsizetype n = units(streams.at(i).data.size(), S);
        chain(table, next, n);
        next += quint32(n);
    }

    QByteArray file((total + 1) * S, '\0');
    // The header takes the place of one sector, so sector 0 starts at S and not at 0.
    const auto sector = [S](qsizetype n) { return (n + 1) * S; };
    file.replace(0, 8, QByteArray("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8));
    put16(file, 0x18, 0x3E);
    put16(file, 0x1A, sectorShift == 12 ? 4 : 3);
    put16(file, 0x1C, 0xFFFE);
    put16(file, 0x1E, quint16(sectorShift));
    put16(file, 0x20, 6);
    put32(file, 0x28, sectorShift == 12 ? quint32(dirSectors) : 0);
    put32(file, 0x2C, quint32(fat));
    put32(file, 0x30, dirStart);
    put32(file, 0x38, 4096);
    put32(file, 0x3C, miniFatStart);
    put32(file, 0x40, quint32(miniFatSectors));
    put32(file, 0x44, difat ? quint32(fat) : EndOfChain);
    put32(file, 0x48, quint32(difat));
    for (int i = 0; i < 109; ++i)
        put32(file, 0x4C + 4 * i, i < fat ? quint32(i) : FreeSect);
    // DIFAT sectors: the rest of the list, each ending in the next one.
    for (qsizetype d = 0; d < difat; ++d) {
        const qsizetype at = sector(fat + d);
        for (qsizetype i = 0; i < perFat - 1; ++i) {
            const qsizetype index = 109 + d * (perFat - 1) + i;
            put32(file, at + 4 * i, index < fat ? quint32(index) : FreeSect);
        }
        put32(file, at + 4 * (perFat - 1), d + 1 < difat ? quint32(fat + d + 1) : EndOfChain);
    }
    for (qsizetype i = 0; i < table.size(); ++i)
        put32(file, sector(i / perFat) + 4 * (i % perFat), table.at(i));
    // The entries after the last mini unit are marked free; left at zero they would read as links
    // to unit 0.
    for (qsizetype i = 0; i < miniFatSectors * perFat; ++i)
        put32(file, sector(miniFatStart + i / perFat) + 4 * (i % perFat), i < miniFat.size() ? miniFat.at(i) : FreeSect);
    if (!mini.isEmpty())
        file.replace(sector(miniStart), mini.size(), mini);
    for (qsizetype i = 0; i < streams.size(); ++i) {
        if (streams.at(i).data.size() >= 4096)
            file.replace(sector(starts[i]), streams.at(i).data.size(), streams.at(i).data);
    }
    // The directory: the root, its streams as a line of right siblings,
    // unused entries after them.
    const qsizetype perDir = S / 128;
    for (qsizetype e = 0; e < dirSectors * perDir; ++e) {
        const qsizetype at = sector(dirStart + e / perDir) + (e % perDir) * 128;
        put32(file, at + 0x44, FreeSect);
        put32(file, at + 0x48, FreeSect);
        put32(file, at + 0x4C, FreeSect);
        if (e >= entries)
            continue;
        const QString name = e == 0 ? QStringLiteral("Root Entry") : streams.at(e - 1).name;
        for (qsizetype c = 0; c < name.size(); ++c)
            put16(file, at + 2 * c, name.at(c).unicode());
        // The length is in bytes and counts the closing zero: the 10 characters of "Root Entry"
        // give 22. The name field ends at 0x40, so a name may have at most 31 UTF-16 units.
        put16(file, at + 0x40, quint16((name.size() + 1) * 2));
        file[at + 0x42] = char(e == 0 ? 5 : 2);
        file[at + 0x43] = 1;
        if (e == 0) {
            put32(file, at + 0x4C, streams.isEmpty() ? FreeSect : 1);
            // The root entry has no data of its own; its start and size describe the mini stream.
            put32(file, at + 0x74, miniStart);
            put32(file, at + 0x78, quint32(mini.size()));
        } else {
            if (e + 1 < entries)
                put32(file, at + 0x48, quint32(e + 1));
            put32(file, at + 0x74, starts.at(e - 1));
            put32(file, at + 0x78, quint32(streams.at(e - 1).data.size()));
        }
    }
    return file;
}

QByteArray stream(const QByteArray &file, const QString &name)
{
    using namespace cfbuilder;
    const qsizetype S = qsizetype(1) << qFromLittleEndian<quint16>(file.constData() + 0x1E);
    const auto sector = [S](quint32 n) { return (qsizetype(n) + 1) * S; };
    const auto next = [&](quint32 n) {
        return get32(file, sector(get32(file, 0x4C + 4 * qsizetype(n / (S / 4)))) + 4 * (n % (S / 4)));
    };
    const quint32 dir = get32(file, 0x30);
    for (qsizetype e = 0; e < S / 128; ++e) {
        const qsizetype at = sector(dir) + e * 128;
        // An unused entry has length 0, which gives -1 here and is passed over.
        const int units = qFromLittleEndian<quint16>(file.constData() + at + 0x40) / 2 - 1;
        if (units < 0 || QString::fromUtf16(reinterpret_cast<const char16_t *>(file.constData() + at), units) != name)
            continue;
        const qsizetype size = get32(file, at + 0x78);
        QByteArray data;
        // Whole sectors are appended, so the last one can bring padding along; left() cuts the
        // result to the stored size.
        for (quint32 s = get32(file, at + 0x74); s != EndOfChain && data.size() < size; s = next(s))
            data += file.mid(sector(s), S);
        return data.left(size);
    }
    return QByteArray();
}

} // namespace CompoundFileBuilder
