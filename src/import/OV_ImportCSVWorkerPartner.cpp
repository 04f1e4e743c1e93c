// The partner path of the CSV import worker: each XML row's partner
// document read by the run's importer, its articles put into the run's
// temporary store, and at the end of the run the articles of every imported
// document (one per EAN by the leader rules) written into the pool slice by
// slice and linked into their assortments, their GS1 media and the status
// of pool packages no longer delivered, in one transaction. Until they are
// written only what the finish decides on is held of each article.
#include "import/OV_ImportCSVWorker.h"
#include "import/OV_ImportPartnerRun.h"

#include "core/OV_PathHelper.h"
#include "db/OV_TableObjectOn.h"
#include "db/OV_TransactionScope.h"
#include "db/tables/OV_ImportLogEntry_Db_Object.h"
#include "db/tables/Orvelo_Artikel_Db_Object.h"
#include "db/tables/Orvelo_Assortment_Db_Object.h"
#include "db/tables/Orvelo_Medien_DB_Object.h"

#include <QCoreApplication>
#include <QDataStream>
#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QSet>

#include <algorithm>
#include <type_traits>
#include <utility>

namespace {
namespace csvpartner {

constexpr int mappingTableErrorType = 17;
constexpr int assortmentErrorType = 4;
constexpr int writeErrorType = 12;
// How long the log entries of partner rows wait at most (ms).
constexpr qint64 logEntryInterval = 250;

// The worker's name of a required mapping table in its message.
QString tableName(const QString &section)
{
    // Two sections are reported under other names, "SDPriorityList" as "salesDataIds" for
    // instance; any other section name goes through unchanged.
    if (section == QLatin1String("SDPriorityList"))
        return QStringLiteral("salesDataIds");
    if (section == QLatin1String("PackagesTypesMapping"))
        return QStringLiteral("PackagesTypes");
    return section;
}

OV_ImportError rowError(int type, const QString &message, const QString &fileName)
{
    OV_ImportError error;
    error.setErrorType(type);
    error.setMessage(message);
    error.setFileName(fileName);
    return error;
}

// The files a row names: the file itself, or a folder's XML files by name.
QStringList filesOf(const QString &path)
{
    const QFileInfo info(path);
    // Anything that is not a folder, a path that does not exist included, is passed on as it
    // stands, so it is left to the importer to accept or refuse it. A folder is listed without its
    // subfolders, and one without XML files gives an empty list, with which the row ends as
    // finished.
    if (!info.isDir())
        return {path};
    QStringList files;
    const QFileInfoList entries =
        QDir(path).entryInfoList({QStringLiteral("*.xml"), QStringLiteral("*.XML")}, QDir::Files, QDir::Name);
    for (const QFileInfo &entry : entries)
        files.append(entry.absoluteFilePath());
    return files;
}

// The GS1 media rows the importer queued for the articles written: the
// updates, then the deletions; empty, or what failed.
QString writeGs1Media(Orvelo_Medien_DB_Object &table, const CorvanaXMLImport &importer, const QSet<QUuid> &written)
{
    // Both queues are keyed by article id. Rows of articles that the leader rules or the pool's
    // stored articles dropped are still queued, so they are filtered by the ids really written;
    // otherwise media would change for articles the run left alone.
    QList<Orvelo_Medien> updates;
    QList<Orvelo_Medien> deletions;
    const auto collect = [&written](const CorvanaXMLImport::MediaQueue &queue, QList<Orvelo_Medien> &rows) {
        for (auto it = queue.cbegin(); it != queue.cend(); ++it)
            if (written.contains(it.key()))
                rows += it.value();
    };
    collect(importer.gs1MediaUpdates(), updates);
    collect(importer.gs1MediaDeletions(), deletions);
    // Only the GS1 columns: the rows were read before the run wrote the
    // articles' new media values.
    if (!updates.isEmpty()
        && !table.updateColumns(updates, {Orvelo_Medien::FieldGs1FileName, Orvelo_Medien::FieldGs1Sequence}))
        return QStringLiteral("GS1 media update: ") + table.lastError();
    // Deleted one by one, since each row needs its own pair of article id and sequence. The first
    // failure ends the function with a text, on which the caller fails the whole transaction.
    for (const Orvelo_Medien &row : std::as_const(deletions)) {
        if (!table.deleteRecords(-1, {{Orvelo_Medien::FieldArticleId, QVariant(row.articleId())},
                                      {Orvelo_Medien::FieldSequence, row.sequence()}}))
            return QStringLiteral("GS1 media deletion: ") + table.lastError();
    }
    return QString();
}

const QString kNumber = QStringLiteral("ARTIKELNUMMERHST");
const QString kUndeliveredStatus = QStringLiteral("91E");

QString numberOf(const Orvelo_Artikel &article)
{
    return article.value(kNumber).toString();
}

// An article with an outer package EAN counts as a package, one without as a base article. The
// keys make the same distinction with outerEan.size != 0, because an empty text is packed with
// size 0.
bool isPackage(const Orvelo_Artikel &article)
{
    return !article.outerPackageEan().isEmpty();
}

// The pool's base articles by EAN and, per base EAN, the pool packages of
// the base article's product number.
struct PoolIndex
{
    // One base article per EAN; the leader rules and the comparison with the stored articles both
    // look up the pool through this table.
    QHash<QString, Orvelo_Artikel> baseOfEan;
    QMap<QString, QList<Orvelo_Artikel>> packagesOfBase;
};

// Goes through the pool twice, because a package may stand before its base article in the list:
// first the packages are grouped by product number, then each base article picks up the group of
// its number.
PoolIndex indexPool(const QList<Orvelo_Artikel> &pool)
{
    QMap<QString, QList<Orvelo_Artikel>> packagesOfNumber;
    for (const Orvelo_Artikel &article : pool)
        if (isPackage(article))
            packagesOfNumber[numberOf(article)].append(article);
    PoolIndex index;
    for (const Orvelo_Artikel &article : pool) {
        // The first base article of an EAN wins, and the packages follow it. With two bases of EAN
        // E, number 10 and then number 20, only the packages of number 10 are filed under E.
        if (isPackage(article) || index.baseOfEan.contains(article.ean()))
            continue;
        index.baseOfEan.insert(article.ean(), article);
        const QList<Orvelo_Artikel> packages = packagesOfNumber.value(numberOf(article));
        if (!packages.isEmpty())
            index.packagesOfBase.insert(article.ean(), packages);
    }
    return index;
}

// Whether the article of the EAN and product number stays after the leader
// rules; an EAN outside the pool whose only entries are followers takes its
// first follower as leader.
bool keptByLeaderRules(const QString &ean, const QString &number, CorvanaXMLImport::LeaderTable &leaders,
                       CorvanaXMLImport::FollowerTable &followers,
                       const QHash<QString, Orvelo_Artikel> &poolBases)
{
    // An empty follower list counts as no entry at all. It is removed first, as the code below
    // calls first() and treats an existing group as real followers.
    auto group = followers.find(ean);
    if (group != followers.end() && group->isEmpty()) {
        followers.erase(group);
        group = followers.end();
    }
    // The promotion changes the caller's tables, so later articles of the same EAN are judged with
    // the new leader. Example: followers [A, B], no leader, EAN not in the pool: A becomes leader
    // and [B] remains, so an article with number A stays and one with number B is dropped,
    // whichever of them comes first.
    if (group != followers.end() && !leaders.contains(ean) && !poolBases.contains(ean)) {
        leaders.insert(ean, group->first());
        group->erase(group->begin());
        if (group->isEmpty()) {
            followers.erase(group);
            group = followers.end();
        }
    }
    const auto leader = leaders.constFind(ean);
    const bool hasLeader = leader != leaders.cend();
    const bool hasFollowers = group != followers.end();
    // With a leader and no followers, an EAN new to the pool keeps each of its articles, while an
    // EAN the pool already has keeps just those with the leader's number.
    if (hasLeader && !hasFollowers)
        return !poolBases.contains(ean) || *leader == number;
    // After the promotion above this case is left only for EANs the pool has. The article stays if
    // each follower entry carries its own number: [A, A] keeps A, [A, B] keeps neither.
    if (hasFollowers && !hasLeader)
        return std::all_of(group->cbegin(), group->cend(), [&number](const QString &key) { return key == number; });
    // With both present, being listed as a follower is what drops an article; a number that is
    // neither leader nor follower stays.
    if (hasFollowers)
        return !group->contains(number);
    return true;
}

// The run's articles (their keys' indices) less those the leader rules
// drop (none without leaders).
QList<int> applyLeaderRules(const OV_PartnerKeys &articles, const CorvanaXMLImport &importer,
                            const QHash<QString, Orvelo_Artikel> &poolBases)
{
    QList<int> kept;
    kept.reserve(articles.size());
    // Followers alone do not switch the rules on. The result holds indices into the keys in
    // ascending order, thus in the order the documents were read, which keeps later reads of the
    // store sequential.
    const bool rules = !importer.leaders().isEmpty();
    // Working copies: the promotions made during the loop must not reach the importer, whose
    // unchanged tables are read again by withoutOutranked().
    CorvanaXMLImport::LeaderTable leaders = importer.leaders();
    CorvanaXMLImport::FollowerTable followers = importer.followers();
    for (int i = 0; i < int(articles.size()); ++i)
        if (!rules || keptByLeaderRules(articles.ean(i), articles.number(i), leaders, followers, poolBases))
            kept.append(i);
    return kept;
}

// Whether the pool's base article of the article's EAN outranks it: the
// run's leader of that EAN has another product number, or (no leader) a
// follower of that EAN has another number than the stored article.
bool outrankedByStored(const QString &ean, const QString &number, const QHash<QString, Orvelo_Artikel> &stored,
                       const CorvanaXMLImport::LeaderTable &leaders, const CorvanaXMLImport::FollowerTable &followers)
{
    const auto found = stored.constFind(ean);
    if (found == stored.cend())
        return false;
    // A leader decides alone, and the number of the stored article plays no part: with leader 20,
    // an article with number 10 is outranked and one with number 20 is not, whatever number the
    // pool has.
    const auto leader = leaders.constFind(ean);
    if (leader != leaders.cend())
        return *leader != number;
    const auto group = followers.constFind(ean);
    if (group == followers.cend())
        return false;
    // Without a leader the followers are compared with the stored article, not with the article
    // asked about, so the answer is the same for each article of the EAN. Stored number 10 with
    // followers [10, 20] gives true, with [10] false.
    const QString storedNumber = numberOf(*found);
    return std::any_of(group->cbegin(), group->cend(),
                       [&storedNumber](const QString &key) { return key != storedNumber; });
}

// The run's articles less those the pool's stored base articles outrank
// (each position once however many numbers mark it) and less the packages
// of the dropped documents; goneBaseEans: the base EANs left without a
// base article, whose delivered packages then say nothing.
struct OutrankFilter
{
    // Indices into the run's keys, in the order of the accepted list.
    QList<int> kept;
    QSet<QString> goneBaseEans;
};

// Works in two passes: the first judges each article by its own EAN and number and notes the base
// articles dropped and kept, the second also removes packages by what happened to their base. One
// pass would not do, as a package can stand in the list before its base.
OutrankFilter withoutOutranked(const QList<int> &accepted, const OV_PartnerKeys &keys,
                               const QHash<QString, Orvelo_Artikel> &stored, const CorvanaXMLImport &importer)
{
    using Key = std::pair<QString, QString>;
    QList<bool> dropped(accepted.size(), false);
    QSet<Key> droppedBases;
    QSet<Key> keptBases;
    QSet<QString> keptBaseEans;
    for (qsizetype i = 0; i < accepted.size(); ++i) {
        const int index = accepted.at(i);
        const Key key{keys.ean(index), keys.number(index)};
        dropped[i] = outrankedByStored(key.first, key.second, stored, importer.leaders(), importer.followers());
        // Only base articles fill the sets below; a package can still be dropped through its own
        // EAN.
        if (keys.at(index).outerEan.size != 0)
            continue;
        if (dropped.at(i)) {
            droppedBases.insert(key);
        } else {
            keptBases.insert(key);
            keptBaseEans.insert(key.first);
        }
    }
    // A document's packages carry its base article's EAN and number.
    const QSet<Key> orphaned = droppedBases - keptBases;
    OutrankFilter result;
    for (qsizetype i = 0; i < accepted.size(); ++i) {
        const int index = accepted.at(i);
        if (dropped.at(i)
            || (keys.at(index).outerEan.size != 0 && orphaned.contains({keys.outerEan(index), keys.number(index)})))
            continue;
        result.kept.append(accepted.at(i));
    }
    // An EAN is gone only if no other base article of it was kept: with number 20 dropped and
    // number 10 kept under E, E is not listed. The finish takes the listed EANs out of the
    // delivered ones, so the pool's packages under them keep their status.
    for (const Key &key : droppedBases)
        if (!keptBaseEans.contains(key.first))
            result.goneBaseEans.insert(key.first);
    return result;
}

// The slices the kept articles are written in, in their order: at most
// size articles of those without origin each, and each article with origin
// in the slice of the article without origin of its EAN (after it, as
// both are merged into one), else in the slices after those.
QList<QList<int>> slicesOf(const QList<int> &kept, const QSet<int> &withOrigin, const OV_PartnerKeys &keys,
                           int size)
{
    // Example with size 2: articles without origin of EAN 1, 2 and 3, then two with origin of EAN
    // 2 and 9. The first three give [1, 2] and [3]; the one of EAN 2 joins the first slice, which
    // then holds three, and the one of EAN 9 opens a third slice.
    QList<QList<int>> slices;
    QHash<QString, qsizetype> sliceOfEan;
    QList<int> later;
    for (int index : kept) {
        if (withOrigin.contains(index)) {
            later.append(index);
            continue;
        }
        if (slices.isEmpty() || slices.last().size() >= size)
            slices.append(QList<int>());
        slices.last().append(index);
        // The EAN is looked up only if an article with origin may ask for it. If several articles
        // without origin share an EAN, the last one's slice counts.
        if (!withOrigin.isEmpty())
            sliceOfEan.insert(keys.ean(index), slices.size() - 1);
    }
    const qsizetype withoutSlices = slices.size();
    for (int index : std::as_const(later)) {
        const auto found = sliceOfEan.constFind(keys.ean(index));
        if (found != sliceOfEan.cend()) {
            slices[found.value()].append(index);
            continue;
        }
        // The first comparison opens a new slice even if the last one still has room, so articles
        // with origin and no partner are not mixed into the slices built above.
        if (slices.size() == withoutSlices || slices.last().size() >= size)
            slices.append(QList<int>());
        slices.last().append(index);
    }
    // An empty list of kept articles gives no slice at all; the caller then adds an empty one
    // itself.
    return slices;
}


// The EANs of the packages delivered per base EAN, for the base EANs the
// pool holds packages of (the others mark nothing).
using DeliveredEans = QMap<QString, QSet<QString>>;

DeliveredEans deliveredEans(const CorvanaXMLImport::PackagesByBaseEan &packages,
                            const QMap<QString, QList<Orvelo_Artikel>> &poolPackages)
{
    DeliveredEans eans;
    for (auto it = packages.cbegin(); it != packages.cend(); ++it) {
        if (!poolPackages.contains(it.key()))
            continue;
        // The entry is made even if the base EAN was delivered with no packages. Its empty set
        // then marks each of the pool's packages under that EAN as undelivered, whereas a base EAN
        // without an entry leaves its packages untouched.
        QSet<QString> &of = eans[it.key()];
        for (const QString &package : it.value())
            of.insert(package);
    }
    return eans;
}

// The pool packages of each delivered base EAN that the partner files no
// longer deliver, with the undelivered status.
QList<Orvelo_Artikel> undeliveredPackages(const DeliveredEans &delivered,
                                          const QMap<QString, QList<Orvelo_Artikel>> &poolPackages)
{
    QList<Orvelo_Artikel> marked;
    for (auto it = delivered.cbegin(); it != delivered.cend(); ++it) {
        const QSet<QString> &eans = it.value();
        // Taken by value, since the status is changed on the copy and the pool index stays as
        // read. Example: the pool has P1 and P2 under a base EAN and the files deliver P1; P2 is
        // returned with the new status.
        for (Orvelo_Artikel package : poolPackages.value(it.key())) {
            if (eans.contains(package.ean()))
                continue;
            package.setValue(QStringLiteral("STATUS"), kUndeliveredStatus);
            marked.append(package);
        }
    }
    return marked;
}

} // namespace csvpartner
} // namespace

// Keys are written to their file and read back as their bytes.
static_assert(std::is_trivially_copyable_v<OV_PartnerArticleKey>);

OV_PartnerKeys::OV_PartnerKeys() = default;
OV_PartnerKeys::~OV_PartnerKeys() = default;

// Adds one key; its index is the count before the call. False is returned once, by the write that
// failed: from then on m_fileFailed answers first, the tail grows without a limit and the caller
// logs no second warning. The key itself is kept in either case.
bool OV_PartnerKeys::append(const Orvelo_Artikel &article, int document, int position)
{
    OV_PartnerArticleKey key;
    key.ean = pack(article.ean());
    key.number = pack(csvpartner::numberOf(article));
    key.outerEan = pack(article.outerPackageEan());
    const QUuid assortment = article.assortmentId();
    // Each assortment id is held once and the key stores its index. The search starts at the end,
    // where the assortment of the documents read last is found at once.
    qsizetype at = m_assortments.lastIndexOf(assortment);
    if (at < 0) {
        m_assortments.append(assortment);
        at = m_assortments.size() - 1;
    }
    key.assortment = qint32(at);
    key.document = document;
    key.position = position;
    // Room for a whole block is taken at once, as the tail is normally written when it reaches
    // that size.
    if (m_tail.isEmpty())
        m_tail.reserve(blockKeys);
    m_tail.append(key);
    ++m_count;
    return m_fileFailed || m_tail.size() < blockKeys || writeTail();
}

// Appends the tail to the temporary file, which is created at the first full block, so a small run
// needs no file. If this fails, m_inFile and m_tail stay unchanged and at() finds the keys in
// memory.
bool OV_PartnerKeys::writeTail()
{
    constexpr qint64 keyBytes = qint64(sizeof(OV_PartnerArticleKey));
    // The place is worked out from the number of keys written, not taken from the file position,
    // because at() moves that position when it reads a block back.
    const qint64 position = qint64(m_inFile) * keyBytes;
    const qint64 bytes = qint64(m_tail.size()) * keyBytes;
    if (!m_file) {
        m_file = std::make_unique<QTemporaryFile>(
            OV_PathHelper::childPath(QDir::tempPath(), QStringLiteral("itemvault-partnerkeys-XXXXXX")));
        if (!m_file->open()) {
            m_writeError = QCoreApplication::translate("OV_ImportCSVWorker",
                                                       "Temporary file for the partner article keys not opened: %1")
                               .arg(m_file->errorString());
            // Nothing has been written at this point, so m_inFile is 0 and at() answers from the
            // tail without touching the file.
            m_file.reset();
            m_fileFailed = true;
            return false;
        }
    }
    // Flushed at once: a full disk shows here, not at the read back.
    if (!m_file->seek(position)
        || m_file->write(reinterpret_cast<const char *>(m_tail.constData()), bytes) != bytes
        || !m_file->flush()) {
        m_writeError = QCoreApplication::translate("OV_ImportCSVWorker",
                                                   "Partner article keys not written to the temporary file %1: %2")
                           .arg(m_file->fileName(), m_file->errorString());
        // Closing drops what the buffer still holds; the keys before are
        // read back from the same file (a failed reopen fails their read),
        // these and the later ones are held.
        m_file->close();
        m_file->open();
        m_fileFailed = true;
        return false;
    }
    // Advanced only after the flush succeeded. As keys are appended one by one and written at a
    // full block, this count stays a multiple of blockKeys, on which the block arithmetic in at()
    // relies.
    m_inFile += m_tail.size();
    m_tail.clear();
    return true;
}

// Returns a key from the tail or from the one cached block, loading another block when needed.
// Going through the indices in order reads each block once; jumping between blocks reads them
// again. The call changes the cache and the file position although it is const, so it must not run
// on two threads at once.
OV_PartnerArticleKey OV_PartnerKeys::at(qsizetype i) const
{
    if (i >= m_inFile)
        return m_tail.at(i - m_inFile);
    // If blockKeys were 1000, index 2345 would give start 2000, load keys 2000 to 2999 and return
    // entry 345 of the block.
    const qsizetype start = i - i % blockKeys;
    if (start != m_blockStart) {
        constexpr qint64 keyBytes = qint64(sizeof(OV_PartnerArticleKey));
        const qsizetype count = qMin(blockKeys, m_inFile - start);
        m_block.resize(count);
        // Marked invalid before the read: after a failed read the half-filled block must not be
        // taken for the cached one, and the next call tries again.
        m_blockStart = -1;
        const qint64 bytes = qint64(count) * keyBytes;
        if (!m_file->seek(qint64(start) * keyBytes)
            || m_file->read(reinterpret_cast<char *>(m_block.data()), bytes) != bytes) {
            // The first problem is kept, as it is the one the run reports.
            if (m_readError.isEmpty())
                m_readError = QCoreApplication::translate("OV_ImportCSVWorker",
                                                          "Partner article keys not read back from the temporary "
                                                          "file %1: %2")
                                  .arg(m_file->fileName(), m_file->errorString());
            // Document -1 marks a key that could not be read: the article reader answers it with a
            // null pointer and assortmentId() with a null id. Loops that use other parts of a key
            // have to look at readError() afterwards, as the finish does.
            OV_PartnerArticleKey missing;
            missing.document = -1;
            return missing;
        }
        m_blockStart = start;
    }
    return m_block.at(i - start);
}

QUuid OV_PartnerKeys::assortmentId(qsizetype i) const
{
    const OV_PartnerArticleKey key = at(i);
    return key.document < 0 ? QUuid() : m_assortments.at(key.assortment);
}

// Stores a text of up to 19 digits as a number with its length, so most numeric EANs need no
// string: "0012" becomes value 12 with size 4. Other texts go into m_texts and are referred to by
// a negative size. An empty text has size 0.
OV_PartnerKeyText OV_PartnerKeys::pack(const QString &text)
{
    OV_PartnerKeyText packed;
    constexpr qsizetype maxDigits = 19; // below 2^64
    bool digits = text.size() <= maxDigits;
    for (qsizetype i = 0; digits && i < text.size(); ++i) {
        const char16_t c = text.at(i).unicode();
        digits = c >= u'0' && c <= u'9';
        packed.value = packed.value * 10 + (c - u'0');
    }
    if (digits) {
        packed.size = qint32(text.size());
        return packed;
    }
    // The loop may have added up digits, and the first other character, before it stopped.
    packed.value = 0;
    // A document's packages carry its base article's number and EAN: the
    // texts read last are not held twice.
    const qsizetype from = qMax<qsizetype>(0, m_texts.size() - 2);
    qsizetype at = -1;
    // Only the last two texts are compared, which keeps the call cheap in long runs. The same text
    // can therefore be held more than once under different indices, so packed forms must not be
    // compared with each other; compare what text() returns.
    for (qsizetype i = m_texts.size() - 1; i >= from && at < 0; --i)
        if (m_texts.at(i) == text)
            at = i;
    if (at < 0) {
        m_texts.append(text);
        at = m_texts.size() - 1;
    }
    // Index 0 is stored as -1, index 1 as -2, so that an index can't be confused with size 0 of
    // the empty text; text() turns it back with the same formula.
    packed.size = qint32(-1 - at);
    return packed;
}

QString OV_PartnerKeys::text(const OV_PartnerKeyText &packed) const
{
    if (packed.size < 0)
        return m_texts.at(-1 - packed.size);
    if (packed.size == 0)
        return QString();
    const QString digits = QString::number(packed.value);
    // The stored length brings leading zeros back: value 12 with size 4 gives two zeros and "12",
    // thus "0012".
    return digits.size() < packed.size ? QString(packed.size - digits.size(), QLatin1Char('0')) + digits : digits;
}

OV_PartnerProtocolRows::OV_PartnerProtocolRows() = default;
OV_PartnerProtocolRows::~OV_PartnerProtocolRows() = default;

void OV_PartnerProtocolRows::append(const QList<OV_ImportProtocol> &rows)
{
    if (rows.isEmpty())
        return;
    m_count += rows.size();
    // Held in memory as well, so the row a refused file is reported with is at hand without
    // reading the file.
    m_last = rows.last();
    if (!m_file && !m_fileFailed) {
        m_file = std::make_unique<QTemporaryFile>(QDir::tempPath() + QStringLiteral("/itemvault-protocol-XXXXXX"));
        m_fileFailed = !m_file->open();
        if (m_fileFailed)
            m_file.reset();
    }
    if (m_file) {
        // The start of this batch: if writing fails, the file is cut back to it, so that no
        // half-written row is left for all() to read.
        const qint64 start = m_file->pos();
        QDataStream out(m_file.get());
        // The order and types of these fields are the file's format; all() has to read them in the
        // same way.
        for (const OV_ImportProtocol &row : rows)
            out << qint32(row.status()) << row.fileName() << row.ean() << row.imported() << row.error();
        if (out.status() == QDataStream::Ok)
            return;
        // Those rows and the later ones are held.
        m_file->resize(start);
        m_file->seek(start);
        m_fileFailed = true;
    }
    m_held += rows;
}

// Puts the rows from the file first and the held ones after them. On a read error the rows read so
// far and the held ones are still handed over, with false and the error text, and the caller
// writes a protocol from what it got.
bool OV_PartnerProtocolRows::all(QList<OV_ImportProtocol> *rows, QString *error)
{
    rows->clear();
    rows->reserve(m_count);
    bool ok = true;
    if (m_file) {
        // What is still buffered has to be in the file before its size is taken as the end of the
        // reading.
        ok = m_file->flush();
        const qint64 written = m_file->size();
        ok = m_file->seek(0) && ok;
        QDataStream in(m_file.get());
        // Stops at the end of the file or once the file's share of the rows is read, which is
        // m_count less those held in memory.
        while (ok && m_file->pos() < written && rows->size() + m_held.size() < m_count) {
            qint32 status = 0;
            QString fileName;
            QString ean;
            QString imported;
            QString text;
            in >> status >> fileName >> ean >> imported >> text;
            ok = in.status() == QDataStream::Ok;
            if (!ok)
                break;
            OV_ImportProtocol row;
            row.setStatus(status);
            row.setFileName(fileName);
            row.setEan(ean);
            row.setImported(imported);
            row.setError(text);
            rows->append(row);
        }
        if (!ok)
            *error = m_file->errorString();
    }
    *rows += m_held;
    return ok;
}

OV_PartnerArticleReader::OV_PartnerArticleReader(OV_PartnerDocuments &documents, CorvanaArticleStore &store)
    : m_documents(documents), m_store(store)
{
}

// Holds one document's articles at a time, so keys in document order load each document once. The
// pointer is valid until an article of another document is asked for. Null means a key that could
// not be read, a failed store read or a position the document does not have.
Orvelo_Artikel *OV_PartnerArticleReader::article(const OV_PartnerArticleKey &key)
{
    if (key.document < 0 || key.document >= m_documents.size())
        return nullptr;
    if (key.document != m_document) {
        // Forgotten before loading, so that after a failed read the empty list is not taken for
        // the document's articles.
        m_document = -1;
        m_articles.clear();
        // A negative record number means that the store did not take the document and its articles
        // are in the held table instead.
        const qint64 record = m_documents.records.at(key.document);
        if (record < 0)
            m_articles = m_documents.held.value(key.document);
        else if (!m_store.read(record, &m_articles))
            return nullptr;
        m_document = key.document;
    }
    return key.position < m_articles.size() ? &m_articles[key.position] : nullptr;
}

// Moves the article out so that its memory goes to the caller. Each key should be taken once: as
// long as the document stays loaded, a second take gives an empty article, and for a held document
// it does so for good.
bool OV_PartnerArticleReader::take(const OV_PartnerArticleKey &key, Orvelo_Artikel *taken)
{
    Orvelo_Artikel *found = article(key);
    if (!found)
        return false;
    *taken = std::exchange(*found, Orvelo_Artikel());
    // A held document's list was copied into the cache, so the article has to be emptied in the
    // held table too; otherwise its data would stay in memory until the run ends.
    const auto held = m_documents.held.find(key.document);
    if (held != m_documents.held.end())
        (*held)[key.position] = Orvelo_Artikel();
    return true;
}

QString OV_PartnerArticleReader::error() const
{
    return m_store.error().isEmpty() ? QStringLiteral("article missing") : m_store.error();
}

// Sets up the state that the rows share until the finish; it has to run before the first row, as
// importPartnerXmlFileRow() uses m_partnerRun without a check.
void OV_ImportCSVWorker::startPartnerRun()
{
    m_partnerRun = std::make_unique<PartnerRun>();
    m_partnerRun->finishedStatus = tr("Finished");
    m_partnerRun->notImportedStatus = tr("Partner file not imported");
    // The same flag decides in finishPartnerRun() whether duplicates are reported.
    m_partnerRun->importer->setDuplicateCheck(optionFlag());
    m_partnerRun->importer->setConnection(dbConnection());
    const auto media = tableObjectOn<Orvelo_Medien_DB_Object>(dbConnection());
    const OV_Result<CorvanaXMLImport::StoredMediaIndex> stored =
        CorvanaXMLImport::loadStoredMediaIndex(*media, resolvePoolId());
    // A failed read of the stored media does not stop the run: the importer works with an empty
    // index and the problem is logged.
    m_partnerRun->importer->setStoredMediaIndex(stored.value_or(CorvanaXMLImport::StoredMediaIndex()));
    if (!stored)
        qWarning().noquote() << tr("Stored media of the pool not read: %1").arg(stored.errorMessage());
}

bool OV_ImportCSVWorker::importPartnerXmlFileRow(int index, OV_ImportCsvEntry &row)
{
    PartnerRun &run = *m_partnerRun;
    // Set before anything is reported, since holdPartnerLogEntry() holds back the log entries of
    // just this row.
    run.readingRow = index;
    const QStringList empty = run.importer->mappingTables().emptyRequiredSections();
    if (!empty.isEmpty()) {
        const QString mappingFile = CorvanaXMLImport::mappingFilePath();
        const OV_ImportError error = csvpartner::rowError(
            csvpartner::mappingTableErrorType,
            tr("Error while reading %1 from settings file %2").arg(csvpartner::tableName(empty.first()), mappingFile),
            mappingFile);
        reportRowErrors(index, row, {error});
        row.setStatus(error.message());
        return false;
    }
    // The assortment found here stays in the run, so later rows that name none of their own use it
    // too. An id that is not found leaves the present one in place.
    if (row.assortmentNotFromHeader() && !row.assortmentId().isNull()) {
        const QList<Orvelo_Assortment> found = assortmentTable()->select({row.assortmentId()}, Orvelo_Assortment_Db_Object::ById);
        if (!found.isEmpty())
            run.assortment = found.first();
    }
    // The pool assortment is looked up only while no assortment is set, so for at most one
    // successful row of the run.
    if (run.assortment.id().isNull()) {
        const QList<Orvelo_Assortment> pool =
            assortmentTable()->select({Orvelo_Assortment_Db_Object::poolAssortmentCode(), clientId()},
                                      Orvelo_Assortment_Db_Object::ByAssortmentIdAndClient);
        if (pool.isEmpty()) {
            const OV_ImportError error = csvpartner::rowError(
                csvpartner::assortmentErrorType,
                tr("Assortment not found : %1").arg(Orvelo_Assortment_Db_Object::poolAssortmentCode()), row.fileName());
            reportRowErrors(index, row, {error});
            row.setStatus(error.message());
            return false;
        }
        run.assortment = pool.first();
    }
    if (row.filePath().isEmpty())
        return false;
    bool ok = true;
    // The file is read before ok is tested: with the operands swapped, the first refused file of a
    // folder would keep the remaining ones from being read.
    for (const QString &path : csvpartner::filesOf(row.filePath()))
        ok = readPartnerFile(index, row, path) && ok;
    const QUuid id = run.assortment.id();
    // Collects the assortments the finish links articles into. The pool is left out, because the
    // articles are written into it anyway.
    if (!run.assortments.contains(id) && id != poolId())
        run.assortments.insert(id, run.assortment);
    row.setStatus(ok ? run.finishedStatus : run.notImportedStatus);
    return ok;
}

bool OV_ImportCSVWorker::readPartnerFile(int index, OV_ImportCsvEntry &row, const QString &path)
{
    PartnerRun &run = *m_partnerRun;
    ++run.files;
    Orvelo_Artikel base;
    base.setId(QUuid::createUuid());
    base.setAssortmentId(run.assortment.id());
    // The importer starts from one article that already has a new id and the assortment; what the
    // list holds after a successful import is kept as this document's articles.
    QList<Orvelo_Artikel> articles{base};
    QList<OV_ImportError> errors;
    run.importer->setAssortmentId(run.assortment.id());
    run.importer->setFileName(QFileInfo(path).fileName());
    QList<OV_ImportProtocol> protocol;
    const bool imported = run.importer->importFile(path, errors, protocol, articles);
    // Appended before the errors are looked at, because a refused file without errors is reported
    // with the last protocol row.
    run.protocol.append(protocol);
    if (imported)
        keepPartnerArticles(articles);
    reportRowErrors(index, row, errors);
    if (!imported && errors.isEmpty() && !run.protocol.isEmpty()) {
        // A refused file reports its protocol row as the row's error.
        const OV_ImportProtocol &last = run.protocol.last();
        reportRowErrors(index, row, {csvpartner::rowError(FileErrorType, last.error(), last.fileName())});
    }
    if (imported)
        row.setNewItems(row.newItems() + int(articles.size()));
    return imported;
}

void OV_ImportCSVWorker::keepPartnerArticles(QList<Orvelo_Artikel> &articles)
{
    PartnerRun &run = *m_partnerRun;
    // The document's number is its index in records. Each call therefore has to append exactly one
    // record at its end, even if the store refused the articles; otherwise the keys would point to
    // another document.
    const int document = int(run.documents.size());
    for (qsizetype i = 0; i < articles.size(); ++i) {
        if (!run.keys.append(articles.at(i), document, int(i)))
            qWarning().noquote() << tr("Partner article keys are held in memory: %1").arg(run.keys.writeError());
    }
    const qint64 record = run.store.append(articles);
    if (record < 0) {
        // Logged once per run, while the later documents are held without further warnings.
        if (!run.store.error().isEmpty() && !run.storeProblemLogged) {
            qWarning().noquote() << tr("Partner articles are held in memory: %1").arg(run.store.error());
            run.storeProblemLogged = true;
        }
        // Held until the finish: without the room the reading left.
        for (Orvelo_Artikel &article : articles)
            article.squeeze();
        run.documents.held.insert(document, articles);
    }
    // A negative value is stored too, as the sign that the articles are in the held table.
    run.documents.records.append(record);
}

void OV_ImportCSVWorker::reportPartnerDuplicates(const QUuid &pool)
{
    // Before the run's articles are stored: afterwards each would find itself.
    qInfo().noquote() << QStringLiteral("Checking for Duplicates... ");
    QList<OV_ImportHstDuplicatesReport> rows;
    m_partnerRun->importer->checkDuplicateProductNumbers(pool, rows, *articleTable());
    if (rows.isEmpty()) {
        qInfo().noquote() << QStringLiteral("No duplicates found. ");
        return;
    }
    qInfo().noquote() << QStringLiteral("Duplicates found.");
    if (writeDuplicateReport(rows))
        qInfo().noquote() << QStringLiteral("Duplicated Product Number Report created: %1").arg(duplicateReportPath());
}

bool OV_ImportCSVWorker::holdPartnerLogEntry(int rowIndex)
{
    // False leaves the entry to the caller: there is no partner run, or the entry belongs to
    // another row than the one being read.
    if (!m_partnerRun || m_partnerRun->readingRow != rowIndex)
        return false;
    PartnerRun &run = *m_partnerRun;
    if (run.heldLogRows.isEmpty())
        run.heldSince.start();
    run.heldLogRows.append(rowIndex);
    // Checked only when a further entry arrives, there is no timer. What is still held after the
    // last row is written at the start of the finish.
    if (run.heldSince.elapsed() >= csvpartner::logEntryInterval)
        writeHeldLogEntries();
    return true;
}

void OV_ImportCSVWorker::writeHeldLogEntries()
{
    if (!m_partnerRun || m_partnerRun->heldLogRows.isEmpty())
        return;
    QList<OrveloItem> entries;
    entries.reserve(m_partnerRun->heldLogRows.size());
    // Written in full: the entries are not needed again.
    for (int rowIndex : std::as_const(m_partnerRun->heldLogRows)) {
        // A row reported several times is in the list several times; its entry is written at the
        // first and no longer found at the others.
        const auto it = m_importLogEntries.find(rowIndex);
        if (it == m_importLogEntries.end())
            continue;
        entries.append(logEntryRow(*it));
        m_importLogEntries.erase(it);
    }
    m_partnerRun->heldLogRows.clear();
    // A failed update is only logged. The entries have already left m_importLogEntries, so they
    // are not tried again.
    if (!entries.isEmpty() && !importLogEntryTable()->update(entries))
        qWarning().noquote() << "import log entry could not be updated:" << importLogEntryTable()->lastError();
}

// Decides which articles are written, writes them and reports the outcome. The order matters: the
// pool is read before anything is written, the leader rules and the pool comparison need the
// importer's tables before they are cleared, and the duplicate check comes before the write.
bool OV_ImportCSVWorker::finishPartnerRun()
{
    // The rows' log entries before the long finish.
    writeHeldLogEntries();
    PartnerRun &run = *m_partnerRun;
    qInfo().noquote() << QStringLiteral("XMLs for import: %1").arg(run.files);
    qInfo().noquote() << QStringLiteral("Corvana products for import count: %1").arg(run.keys.size());
    QList<OV_ImportError> errors;
    const QUuid pool = resolvePoolId();
    QList<Orvelo_Artikel> stored;
    // A failed pool read is only a warning, and the run goes on with what the list holds.
    if (!pool.isNull() && !articleTable()->selectAssortmentArticles(stored, pool))
        qWarning().noquote() << tr("Pool articles not read: %1").arg(articleTable()->lastError());
    const csvpartner::PoolIndex poolIndex = csvpartner::indexPool(stored);
    stored.clear();
    // The filter restricts the delivered packages to base EANs under which the pool has packages,
    // as only those can lead to an undelivered status.
    csvpartner::DeliveredEans delivered =
        csvpartner::deliveredEans(run.importer->takePackagesByBaseEan([&poolIndex](const QString &baseEan) {
                                      return poolIndex.packagesOfBase.contains(baseEan);
                                  }),
                                  poolIndex.packagesOfBase);
    OV_PartnerArticleReader reader(run.documents, run.store);
    QList<int> accepted;
    QSet<int> withOrigin;
    bool ok = checkPartnerArticles(csvpartner::applyLeaderRules(run.keys, *run.importer, poolIndex.baseOfEan),
                                   reader, &accepted, &withOrigin, &errors);
    if (optionFlag())
        reportPartnerDuplicates(pool);
    // Without accepted articles or without a pool nothing is written, so no pool package gets the
    // undelivered status either.
    if (ok && !accepted.isEmpty() && !pool.isNull()) {
        // The stored base articles come from the one pool read above (none
        // when it failed: nothing is dropped then).
        if (partnerImportEnabled() && !poolIndex.baseOfEan.isEmpty()) {
            csvpartner::OutrankFilter filter =
                csvpartner::withoutOutranked(accepted, run.keys, poolIndex.baseOfEan, *run.importer);
            accepted = std::move(filter.kept);
            for (const QString &ean : std::as_const(filter.goneBaseEans))
                delivered.remove(ean);
        }
        // Not held while the articles are written.
        run.importer->clearRunTables();
        // The GS1 media queues are read during this call, after clearRunTables(), so that function
        // has to leave them in place.
        ok = writePartnerArticles(accepted, withOrigin, reader, delivered, poolIndex.packagesOfBase, &errors);
    }
    if (!errors.isEmpty()) {
        m_jobErrors += int(errors.size());
        m_runErrors += errors;
        Q_EMIT progressInfo(jobId(), OV_WorkerInfo(errors));
    }
    // Written whether the import succeeded or not, so that refused files appear in the protocol
    // too.
    if (!run.protocol.isEmpty()) {
        QList<OV_ImportProtocol> rows;
        QString problem;
        if (!run.protocol.all(&rows, &problem))
            qWarning().noquote() << tr("Product data protocol incomplete: %1").arg(problem);
        writeProductDataProtocol(rows);
    }
    return ok;
}

// Checks the articles in two rounds: the first gives each a verdict and fills check, the second
// decides on those without origin. The second has to wait until check has seen all selected
// articles, as it may depend on some that come later in the list. False means that something could
// not be read, and nothing is written then.
bool OV_ImportCSVWorker::checkPartnerArticles(const QList<int> &selected, OV_PartnerArticleReader &reader,
                                              QList<int> *accepted, QSet<int> *withOrigin,
                                              QList<OV_ImportError> *errors)
{
    PartnerRun &run = *m_partnerRun;
    setDetailMaximum(int(selected.size()));
    PartnerCheck check;
    QList<int> without;
    const auto unread = [&] {
        const QString why = run.keys.readError().isEmpty() ? reader.error() : run.keys.readError();
        errors->append(csvpartner::rowError(
            csvpartner::writeErrorType,
            tr("Error while importing articles: %1; nothing of the run was written.").arg(why), QString()));
        return false;
    };
    // The leader rules read every key.
    if (!run.keys.readError().isEmpty())
        return unread();
    for (qsizetype i = 0; i < selected.size(); ++i) {
        emitProgress(OV_WorkerInfo::DetailValue, int(i));
        const int index = selected.at(i);
        Orvelo_Artikel *article = reader.article(run.keys.at(index));
        if (!article)
            return unread();
        const PartnerVerdict verdict = checkPartnerArticle(*article, check);
        if (verdict == PartnerVerdict::WithOrigin)
            withOrigin->insert(index);
        else if (verdict == PartnerVerdict::WithoutOrigin)
            without.append(index);
    }
    // Articles with a verdict other than the two above are in neither collection and drop out
    // here.
    for (int index : std::as_const(without)) {
        if (partnerBaseAccepted(run.keys.ean(index), run.keys.outerEan(index), check))
            accepted->append(index);
    }
    // The texts asked for in the loop above may have failed to load without a sign in their
    // values.
    if (!run.keys.readError().isEmpty())
        return unread();
    // Those without origin first, then those with, each in list order.
    for (int index : selected)
        if (withOrigin->contains(index))
            accepted->append(index);
    *errors += check.found;
    run.protocol.append(check.rows);
    return true;
}

bool OV_ImportCSVWorker::writePartnerArticles(const QList<int> &accepted, const QSet<int> &withOrigin,
                                              OV_PartnerArticleReader &reader,
                                              const QMap<QString, QSet<QString>> &delivered,
                                              const QMap<QString, QList<Orvelo_Artikel>> &poolPackages,
                                              QList<OV_ImportError> *errors)
{
    PartnerRun &run = *m_partnerRun;
    Orvelo_Assortment poolAssortment;
    poolAssortment.setId(resolvePoolId());
    poolAssortment.setGln(Orvelo_Assortment_Db_Object::poolAssortmentCode());
    poolAssortment.setClientId(clientId());
    const CorvanaXMLImport::MediaQueue &updates = run.importer->gs1MediaUpdates();
    const CorvanaXMLImport::MediaQueue &deletions = run.importer->gs1MediaDeletions();
    // Opened before the first write, so that slices, links, media and package status are kept or
    // undone together.
    OV_TransactionScope scope(dbConnection());
    QString logName = poolAssortment.gln();
    int newCount = 0;
    int changedCount = 0;
    bool ok = true;
    QString readProblem;
    // The written articles with queued GS1 media.
    QSet<QUuid> written;
    // One import log for all slices.
    beginImportLog();
    QList<QList<int>> slices = csvpartner::slicesOf(accepted, withOrigin, run.keys, sliceSize());
    // None left after the pool's stored articles: the pool write still
    // runs once (its import log is written).
    if (slices.isEmpty())
        slices.append(QList<int>());
    readProblem = run.keys.readError();
    ok = readProblem.isEmpty();
    // Only one slice's articles are in memory in full at a time; they are released at the end of
    // each pass.
    for (const QList<int> &slice : std::as_const(slices)) {
        if (!ok)
            break;
        QList<Orvelo_Artikel> articles;
        articles.reserve(slice.size());
        for (int index : slice) {
            Orvelo_Artikel article;
            // Taken in slice order, so articles.at(i) belongs to slice.at(i). The linking below
            // relies on this, which is why mergeAndSaveArticles() must not reorder or shorten the
            // list.
            if (!reader.take(run.keys.at(index), &article)) {
                readProblem = run.keys.readError().isEmpty() ? reader.error() : run.keys.readError();
                break;
            }
            articles.append(article);
        }
        ok = readProblem.isEmpty()
             && mergeAndSaveArticles(articles, poolAssortment, logName, &newCount, &changedCount, MergeInput::Taken);
        // The condition tests ok first, so a failed merge or a failed link ends the linking at
        // once.
        for (auto it = run.assortments.begin(); ok && it != run.assortments.end(); ++it) {
            QList<Orvelo_Artikel> linked;
            for (qsizetype i = 0; i < articles.size(); ++i) {
                if (run.keys.assortmentId(slice.at(i)) != it.key())
                    continue;
                // The links read the id and the EAN of their sources.
                const Orvelo_Artikel &article = articles.at(i);
                Orvelo_Artikel source;
                source.setId(article.id());
                source.setEan(article.ean());
                source.setBaseArticleId(article.id());
                linked.append(source);
            }
            if (!linked.isEmpty())
                ok = importArticlesAsReference(linked, it.value(), false, true, QStringList());
        }
        // assortmentId() gives a null id for a key it can't read, which matches no assortment:
        // without this test the article would be written without its link and no error.
        if (ok && !run.keys.readError().isEmpty()) {
            readProblem = run.keys.readError();
            ok = false;
        }
        // Only ids are carried over to the media step, and only those with queued rows, since the
        // articles themselves are gone by then.
        for (const Orvelo_Artikel &article : std::as_const(articles))
            if (updates.contains(article.id()) || deletions.contains(article.id()))
                written.insert(article.id());
        if (!ok)
            break;
    }
    endImportLog();
    // The import log is kept as when it was written in one piece, whatever the end.
    settleImportLogs(true);
    QString mediaProblem;
    if (ok) {
        const auto media = tableObjectOn<Orvelo_Medien_DB_Object>(dbConnection());
        // Runs after the last slice, when written is complete.
        mediaProblem = csvpartner::writeGs1Media(*media, *run.importer, written);
        ok = mediaProblem.isEmpty();
    }
    QString statusProblem;
    if (ok) {
        const QList<Orvelo_Artikel> undelivered = csvpartner::undeliveredPackages(delivered, poolPackages);
        if (!undelivered.isEmpty()
            && !articleTable()->updateColumns(undelivered, {Orvelo_Artikel_Db_Object::FieldStatus})) {
            statusProblem = articleTable()->lastError();
            ok = false;
        }
    }
    if (!ok)
        scope.fail();
    // end() stands first so that the transaction is closed after a failure too. It can also turn a
    // good run into a failed one, when it returns false.
    ok = scope.end() && ok;
    if (ok) {
        // Emitted only after the transaction has ended well, so that listeners do not reload data
        // that is then undone.
        Q_EMIT refresh_articles(newCount, changedCount);
        for (auto it = run.assortments.cbegin(); it != run.assortments.cend(); ++it)
            Q_EMIT assortmentUpdated(it.key());
    } else if (!readProblem.isEmpty()) {
        errors->append(csvpartner::rowError(csvpartner::writeErrorType,
                                            tr("Error while importing articles: %1; nothing of the run was written.")
                                                .arg(readProblem),
                                            QString()));
    } else if (!statusProblem.isEmpty()) {
        errors->append(csvpartner::rowError(csvpartner::writeErrorType,
                                            tr("Error while updating Packages STATUS : %1").arg(statusProblem),
                                            QString()));
    } else if (!mediaProblem.isEmpty()) {
        errors->append(csvpartner::rowError(csvpartner::writeErrorType,
                                            tr("Error while writing the media of the partner files (%1); "
                                               "nothing of the run was written.")
                                                .arg(mediaProblem),
                                            QString()));
    } else {
        errors->append(csvpartner::rowError(csvpartner::writeErrorType,
                                            tr("Error while importing articles. Details in Logfile."), QString()));
    }
    return ok;
}
