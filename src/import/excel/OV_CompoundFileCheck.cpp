/*
 * Checks the structure of an OLE2 compound file held in memory, without changing it or reading the
 * workbook's contents. The header gives the sector size, the allocation table then lets chains be
 * followed, and the directory, the mini table and the streams are reached through those chains.
 * One owner map is shared by these steps, so a sector claimed twice is found whichever structures
 * claim it. Each step relies on what the earlier ones proved, above all on index ranges, and the
 * first problem ends the check with its text.
 */
#include "import/excel/OV_CompoundFileCheck.h"

#include <QList>
#include <QtEndian>

#include <cstring>

namespace {
namespace compoundcheck {

constexpr quint32 EndOfChain = 0xFFFFFFFE;
constexpr quint32 NoStream = 0xFFFFFFFF;
constexpr qsizetype HeaderBytes = 512;
constexpr qsizetype EntryBytes = 128;
constexpr qsizetype NameBytes = 64;
constexpr qint64 MiniSectorBytes = 64;
constexpr qint64 MiniCutoff = 4096;
// The sector numbers that fit into the header: from offset 0x4C (76) on, 109 numbers of 4 bytes
// end exactly at byte 512.
constexpr int HeaderFatEntries = 109;

enum EntryType : quint8 { Unused = 0, Storage = 1, Stream = 2, Root = 5 };

// Chain owners in the sector maps; directory entry i owns FirstEntryOwner + i.
enum Owner : quint32 { Free = 0, Tables = 1, Directory = 2, MiniTable = 3, MiniStream = 4, FirstEntryOwner = 5 };

// Serves one run: the steps fill the members and do not reset them. It holds only a view, so the
// bytes must outlive it.
class Checker
{
public:
    explicit Checker(QByteArrayView data) : m_data(data) {}

    OV_Result<> run()
    {
        // The order is fixed. directory and miniTable follow chains in m_fat, entries needs
        // m_directory and m_miniFat, and tree uses links as indexes that entries has
        // range-checked.
        OV_Result<> checked = header();
        if (checked)
            checked = allocationTable();
        if (checked)
            checked = directory();
        if (checked)
            checked = miniTable();
        if (checked)
            checked = entries();
        if (checked)
            checked = tree();
        if (checked && !m_workbook)
            checked = OV_ResultError(QStringLiteral("no Workbook or Book stream"));
        return checked;
    }

private:
    // These readers give 0 for a position outside the data instead of reading there. The 64-bit
    // offset keeps position sums from wrapping.
    quint16 u16(qint64 at) const
    {
        return at >= 0 && at + 2 <= m_data.size() ? qFromLittleEndian<quint16>(m_data.data() + at) : 0;
    }
    quint32 u32(qint64 at) const
    {
        return at >= 0 && at + 4 <= m_data.size() ? qFromLittleEndian<quint32>(m_data.data() + at) : 0;
    }
    quint64 u64(qint64 at) const
    {
        return at >= 0 && at + 8 <= m_data.size() ? qFromLittleEndian<quint64>(m_data.data() + at) : 0;
    }
    // Sector 0 begins after the header, which takes up one whole sector: at byte 512 with 512-byte
    // sectors, at byte 4096 with 4096-byte ones.
    qint64 sectorOffset(quint32 sector) const { return (qint64(sector) + 1) * m_sectorBytes; }

    OV_Result<> header()
    {
        static const char signature[] = "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1";
        // The signature is tested before the header length, so a short file of another kind is
        // reported as no compound file rather than as a cut one.
        if (m_data.size() < 8 || memcmp(m_data.data(), signature, 8) != 0)
            return OV_ResultError(QStringLiteral("not a compound file (no OLE2 signature)"));
        if (m_data.size() < HeaderBytes)
            return OV_ResultError(QStringLiteral("the compound file header is cut off"));
        if (u16(0x1C) != 0xFFFE)
            return OV_ResultError(QStringLiteral("unknown byte order mark"));
        const int major = u16(0x1A);
        const int shift = u16(0x1E);
        // Version 3 goes with 2^9 = 512 bytes and version 4 with 2^12 = 4096; a mixed pair is
        // refused.
        if (!(major == 3 && shift == 9) && !(major == 4 && shift == 12))
            return OV_ResultError(QStringLiteral("version %1 with a sector size of 2^%2 bytes").arg(major).arg(shift));
        if (u16(0x20) != 6)
            return OV_ResultError(QStringLiteral("a mini sector size of 2^%1 bytes").arg(u16(0x20)));
        if (u32(0x38) != MiniCutoff)
            return OV_ResultError(QStringLiteral("a mini stream cutoff of %1 bytes").arg(u32(0x38)));
        m_version4 = major == 4;
        m_sectorBytes = qint64(1) << shift;
        // The earlier length test covers 512 bytes only, while a version 4 header fills 4096.
        if (m_data.size() < m_sectorBytes)
            return OV_ResultError(QStringLiteral("the compound file header is cut off"));
        // Whole sectors after the header sector; a cut last sector is no sector.
        m_sectors = quint32(qMin<qint64>((m_data.size() - m_sectorBytes) / m_sectorBytes, 0xFFFFFFF0));
        // One owner per whole sector, so a number below m_sectors is a valid index here and its
        // sector lies fully inside the data.
        m_owners = QList<quint32>(m_sectors, Free);
        return {};
    }

    // Marks sector as a table sector; false when it lies outside the file or
    // is taken.
    bool takeTableSector(quint32 sector)
    {
        // The range test has to come first, since at() needs a valid index.
        if (sector >= m_sectors || m_owners.at(sector) != Free)
            return false;
        m_owners[sector] = Tables;
        return true;
    }

    OV_Result<> allocationTable()
    {
        const quint32 fatSectors = u32(0x2C);
        // This bounds the lists below by the size of the file, whatever count the header claims.
        if (fatSectors == 0 || fatSectors > m_sectors)
            return OV_ResultError(
                QStringLiteral("%1 allocation table sectors in a file of %2 sectors").arg(fatSectors).arg(m_sectors));
        QList<quint32> fat;
        for (int i = 0; i < HeaderFatEntries && quint32(fat.size()) < fatSectors; ++i)
            fat.append(u32(0x4C + 4 * i));
        // The rest of the sector list lives in a chain of DIFAT sectors, each
        // ending in the number of the next.
        const int perSector = int(m_sectorBytes / 4) - 1;
        quint32 difat = u32(0x44);
        const quint32 difatSectors = u32(0x48);
        // Runs only when the header's 109 numbers are not enough. The header's DIFAT count and the
        // rule that a sector is taken once both end a looping chain.
        for (quint32 n = 0; quint32(fat.size()) < fatSectors; ++n) {
            if (n >= difatSectors || !takeTableSector(difat))
                return OV_ResultError(QStringLiteral("the DIFAT chain leaves the file, loops or ends early"));
            const qint64 at = sectorOffset(difat);
            for (int i = 0; i < perSector && quint32(fat.size()) < fatSectors; ++i)
                fat.append(u32(at + 4 * i));
            // The last number of a DIFAT sector is the link: with 512 bytes, 127 table sectors and
            // then the next DIFAT sector.
            difat = u32(at + 4 * perSector);
        }
        // A table sector describes 128 sectors when sectors have 512 bytes. The sectors are
        // appended in list order, so m_fat.at(n) is the link that follows sector n.
        const qsizetype perFatSector = qsizetype(m_sectorBytes / 4);
        m_fat.reserve(fat.size() * perFatSector);
        for (quint32 sector : std::as_const(fat)) {
            if (!takeTableSector(sector))
                return OV_ResultError(
                    QStringLiteral("an allocation table sector lies outside the file or is used twice"));
            const qint64 at = sectorOffset(sector);
            for (qsizetype i = 0; i < perFatSector; ++i)
                m_fat.append(u32(at + 4 * i));
        }
        return {};
    }

    // Follows a chain from start through table to its end mark. Each link
    // names a unit below the map's size that no chain holds yet; the units
    // are marked as owner's and appended to out.
    static OV_Result<> follow(quint32 start, const QList<quint32> &table, QList<quint32> &owners, quint32 owner,
                              QList<quint32> &out, const QString &what)
    {
        // A start equal to EndOfChain gives an empty chain and success; callers that need content
        // test out themselves. A unit is marked before its link is followed, so the walk takes no
        // more steps than there are units.
        for (quint32 unit = start; unit != EndOfChain; unit = table.at(unit)) {
            // The table can be shorter than the owner map or longer, so both are tested before
            // at(). Other special marks such as NoStream are large numbers and end here too.
            if (unit >= quint32(owners.size()) || unit >= quint32(table.size()))
                return OV_ResultError(QStringLiteral("the sector chain of %1 leaves the file").arg(what));
            // Meeting the own mark means the chain came back to itself; any other mark means that
            // two structures share the unit.
            if (owners.at(unit) == owner)
                return OV_ResultError(QStringLiteral("the sector chain of %1 runs in a loop").arg(what));
            if (owners.at(unit) != Free)
                return OV_ResultError(QStringLiteral("the sector chain of %1 runs into another stream").arg(what));
            owners[unit] = owner;
            out.append(unit);
        }
        return {};
    }

    OV_Result<> directory()
    {
        const OV_Result<> chain
            = follow(u32(0x30), m_fat, m_owners, Directory, m_directory, QStringLiteral("the directory"));
        if (!chain)
            return chain;
        if (m_directory.isEmpty())
            return OV_ResultError(QStringLiteral("an empty directory"));
        // An entry takes 128 bytes, so a directory sector holds 4 entries with 512-byte sectors
        // and 32 with 4096-byte ones.
        m_entries = quint32(qsizetype(m_directory.size()) * (m_sectorBytes / EntryBytes));
        if (type(0) != Root)
            return OV_ResultError(QStringLiteral("the first directory entry is no root entry"));
        return {};
    }

    OV_Result<> miniTable()
    {
        QList<quint32> sectors;
        const OV_Result<> chain
            = follow(u32(0x3C), m_fat, m_owners, MiniTable, sectors, QStringLiteral("the mini table"));
        if (!chain)
            return chain;
        // The chain and the header must agree on the length. A file without a mini table passes
        // with an empty chain and a count of 0.
        if (quint32(sectors.size()) != u32(0x40))
            return OV_ResultError(QStringLiteral("a mini table of %1 sectors where the header says %2")
                                      .arg(sectors.size())
                                      .arg(u32(0x40)));
        // Joined in chain order, so the number at position n is the link that follows mini sector
        // n.
        for (quint32 sector : std::as_const(sectors)) {
            const qint64 at = sectorOffset(sector);
            for (qint64 i = 0; i < m_sectorBytes / 4; ++i)
                m_miniFat.append(u32(at + 4 * i));
        }
        return {};
    }

    // The index must be below m_entries. With 512-byte sectors entry 5 lies in the second
    // directory sector, 128 bytes from its start, wherever that sector is in the file.
    qint64 entryOffset(quint32 index) const
    {
        const qint64 perSector = m_sectorBytes / EntryBytes;
        return sectorOffset(m_directory.at(qsizetype(index / perSector))) + (index % perSector) * EntryBytes;
    }
    // Reads without a range test of its own; a valid index is enough, because directory sectors
    // are whole sectors inside the data.
    quint8 type(quint32 index) const { return quint8(m_data.at(entryOffset(index) + 0x42)); }
    quint64 entrySize(quint32 index) const
    {
        const qint64 at = entryOffset(index) + 0x78;
        // Version 3 files may leave garbage in the high half.
        return m_version4 ? u64(at) : u32(at);
    }

    OV_Error entryProblem(quint32 index, const QString &text) const
    {
        return OV_ResultError(QStringLiteral("directory entry %1 %2").arg(index).arg(text));
    }

    // The name: at most 32 UTF-16 units with its terminating zero counted.
    OV_Result<QString> entryName(quint32 index) const
    {
        const qint64 at = entryOffset(index);
        const quint16 bytes = u16(at + 0x40);
        if (bytes > NameBytes || bytes % 2 != 0)
            return entryProblem(index, QStringLiteral("has a name of %1 bytes").arg(bytes));
        if (bytes == 0)
            return type(index) == Unused ? OV_Result<QString>(QString())
                                         : OV_Result<QString>(entryProblem(index, QStringLiteral("has no name")));
        // The stored length counts the terminating zero: "Root Entry" has 22 bytes, so 10 units of
        // text and the zero at byte 20.
        const qsizetype units = bytes / 2 - 1;
        if (u16(at + 2 * units) != 0)
            return entryProblem(index, QStringLiteral("has an unterminated name"));
        QString text(units, Qt::Uninitialized);
        for (qsizetype i = 0; i < units; ++i)
            text[i] = QChar(u16(at + 2 * i));
        return text;
    }

    OV_Result<> entries()
    {
        // Sized when the root entry is handled. The root is entry 0, so this happens before any
        // small stream needs it. With an empty root the map stays empty and a small stream with
        // content fails.
        QList<quint32> miniOwners;
        for (quint32 i = 0; i < m_entries; ++i) {
            const quint8 kind = type(i);
            if (kind != Unused && kind != Storage && kind != Stream && kind != Root)
                return entryProblem(i, QStringLiteral("has the unknown type %1").arg(kind));
            if (kind == Root && i != 0)
                return entryProblem(i, QStringLiteral("is a second root entry"));
            const OV_Result<QString> named = entryName(i);
            if (!named)
                return named.error();
            const QString name = *named;
            if (kind == Unused)
                continue;
            const qint64 at = entryOffset(i);
            // Two sibling links and the child link. tree uses them as indexes without testing the
            // range again.
            for (int link = 0; link < 3; ++link) {
                const quint32 other = u32(at + 0x44 + 4 * link);
                if (other != NoStream && other >= m_entries)
                    return entryProblem(i, QStringLiteral("links to entry %1 of %2").arg(other).arg(m_entries));
            }
            if (kind == Storage)
                continue;
            const quint64 size = entrySize(i);
            // Besides catching false sizes, this keeps the size small enough for the signed cast
            // and the rounding below.
            if (size > quint64(m_data.size()))
                return entryProblem(i, QStringLiteral("claims %1 bytes in a file of %2").arg(size).arg(m_data.size()));
            // An empty stream has no chain, so its start sector is not looked at. An empty
            // "Workbook" does not count as the workbook stream.
            if (size == 0)
                continue;
            const quint32 start = u32(at + 0x74);
            QList<quint32> units;
            OV_Result<> chain;
            const QString what = QStringLiteral("entry %1").arg(i);
            qint64 unitBytes = m_sectorBytes;
            // The root's stream holds the mini sectors of the small streams. Its size is rounded
            // up to whole ones: 100 bytes make 2 mini sectors of 64.
            if (kind == Root) {
                chain = follow(start, m_fat, m_owners, MiniStream, units, what);
                m_miniSectors = quint32(qMin<quint64>((size + MiniSectorBytes - 1) / MiniSectorBytes, 0xFFFFFFF0));
                miniOwners = QList<quint32>(m_miniSectors, Free);
            } else if (qint64(size) < MiniCutoff) {
                chain = follow(start, m_miniFat, miniOwners, FirstEntryOwner + i, units, what);
                unitBytes = MiniSectorBytes;
            } else {
                // A stream of 4095 bytes lies in mini sectors, one of 4096 in ordinary sectors.
                // The owner number contains the entry index, so two streams that share a sector
                // are told apart.
                chain = follow(start, m_fat, m_owners, FirstEntryOwner + i, units, what);
            }
            if (!chain)
                return chain;
            // A chain may be longer than the size needs, but not shorter: 5000 bytes need 10
            // sectors of 512, as 9 hold only 4608.
            if (quint64(units.size()) * quint64(unitBytes) < size)
                return entryProblem(i, QStringLiteral("claims %1 bytes, its sectors hold %2")
                                           .arg(size)
                                           .arg(quint64(units.size()) * quint64(unitBytes)));
            if (kind == Stream
                && (name.compare(QLatin1String("Workbook"), Qt::CaseInsensitive) == 0
                    || name.compare(QLatin1String("Book"), Qt::CaseInsensitive) == 0))
                m_workbook = true;
        }
        return {};
    }

    // The siblings and children from the root: in range, used entries, no
    // entry reached twice.
    OV_Result<> tree() const
    {
        QList<bool> seen(m_entries, false);
        // A list of pending entries instead of recursion, so a deep tree does not use up the call
        // stack.
        QList<quint32> pending{0};
        seen[0] = true;
        while (!pending.isEmpty()) {
            const quint32 index = pending.takeLast();
            const qint64 at = entryOffset(index);
            for (int link = 0; link < 3; ++link) {
                const quint32 other = u32(at + 0x44 + 4 * link);
                // For the root only the child link counts; its sibling links are passed over.
                if (other == NoStream || (index == 0 && link < 2))
                    continue;
                // Entries are marked when they are put on the list, so each is visited at most
                // once and a loop ends in this error.
                if (seen.at(other))
                    return OV_ResultError(QStringLiteral("the directory tree reaches entry %1 twice").arg(other));
                if (type(other) == Unused)
                    return OV_ResultError(QStringLiteral("the directory tree reaches the unused entry %1").arg(other));
                seen[other] = true;
                pending.append(other);
            }
        }
        return {};
    }

    QByteArrayView m_data;
    bool m_version4 = false;
    qint64 m_sectorBytes = 512;
    quint32 m_sectors = 0;
    quint32 m_entries = 0;
    quint32 m_miniSectors = 0;
    bool m_workbook = false;
    // By sector number: who holds the sector, as a value of Owner or FirstEntryOwner plus the
    // entry index.
    QList<quint32> m_owners;
    QList<quint32> m_fat;
    QList<quint32> m_miniFat;
    // The directory's sectors in chain order, which need not be their order in the file.
    QList<quint32> m_directory;
};

} // namespace compoundcheck
} // namespace

namespace OV_CompoundFileCheck {

// The bytes are not copied, so data must stay valid until the call returns.
OV_Result<> check(QByteArrayView data)
{
    return compoundcheck::Checker(data).run();
}

} // namespace OV_CompoundFileCheck
