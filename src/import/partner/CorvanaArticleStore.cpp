/*
 * Keeps lists of articles in a temporary file and rebuilds them on demand. append() lets
 * storable() walk the items, then writes one record made of a length, an article count and the
 * nested items, and returns its start, which read() takes as position. writeItem() and
 * readItemBody() mirror each other field by field, so a change to one needs the same change in the
 * other. The file is made when first needed and goes away with the object. After a failed write
 * that could not be undone, append() refuses for good, while read() still tries earlier records.
 */
#include "import/partner/CorvanaArticleStore.h"

#include "core/QtCompat.h"
#include "core/items/OV_DefinitionLookup.h"
#include "core/items/OV_GroupItem.h"
#include "core/items/OV_GroupMap.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QDataStream>
#include <QDir>
#include <QMetaType>
#include <QTemporaryFile>
#include <QtEndian>

namespace {
namespace articlestore {

// Writer and reader must set the same version, since the encoding of streamed values depends on
// it.
constexpr QDataStream::Version streamVersion = QDataStream::Qt_6_4;

QString tr(const char *text)
{
    return QCoreApplication::translate("CorvanaArticleStore", text);
}

bool hasDefinition(const OrveloItem &item)
{
    return !item.dataDefName().isEmpty();
}

// A record holds just the definition's number, so that number alone must lead back to the same
// definition, name included. An item without a definition passes, as there is nothing to look up.
bool definitionFound(const OrveloItem &item)
{
    if (!hasDefinition(item))
        return true;
    const OV_DataDef registered = OV_DefinitionLookup::byNumber(item.dataDefNo());
    return registered.id() == item.dataDefNo() && registered.dataDefId() == item.dataDefName();
}

bool streamable(const QVariant &value)
{
    return Qt5Compat::isKeptValue(value) && value.metaType().hasRegisteredDataStreamOperators();
}

// A fixed head of type, state, ownership, definition flag and number is followed by counted
// values, lists, items and groups. Children are whole items, written by recursion.
void writeItem(QDataStream &out, const OrveloItem &item)
{
    out << qint32(item.itemType()) << qint32(item.state()) << item.packageOwn() << hasDefinition(item)
        << qint32(item.dataDefNo());
    const OV_ValueMap &values = item.values();
    out << quint32(values.size());
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        out << qint32(it.key()) << it.value();
    const OV_ListMap &lists = item.dynamicLists();
    out << quint32(lists.size());
    for (auto it = lists.cbegin(); it != lists.cend(); ++it) {
        out << qint32(it.key()) << quint32(it.value().size());
        for (const OrveloItem &entry : it.value())
            writeItem(out, entry);
    }
    const OV_ItemMap &items = item.items();
    out << quint32(items.size());
    for (auto it = items.cbegin(); it != items.cend(); ++it) {
        out << qint32(it.key());
        writeItem(out, it.value());
    }
    const OV_GroupMap &groups = item.groups();
    out << quint32(groups.size());
    // Group keys are not written: the reader takes them from the payload's groupKey(), which is
    // why storable() insists that the two are equal.
    for (auto it = groups.cbegin(); it != groups.cend(); ++it)
        writeItem(out, it.value());
}

// The item's type comes first in its record: the caller makes the item.
qint32 readItemType(QDataStream &in)
{
    qint32 type = 0;
    in >> type;
    return type;
}

bool readItemBody(QDataStream &in, OrveloItem &item);

bool readChild(QDataStream &in, OrveloItem *child)
{
    *child = OrveloItem(int(readItemType(in)));
    return readItemBody(in, *child);
}

bool readItemBody(QDataStream &in, OrveloItem &item)
{
    qint32 state = 0;
    bool packageOwn = false;
    bool withDefinition = false;
    qint32 dataDefNo = 0;
    in >> state >> packageOwn >> withDefinition >> dataDefNo;
    if (withDefinition) {
        // The definition's defaults and auto id give way to the values read.
        item.setDataDef(OV_DefinitionLookup::byNumber(dataDefNo));
        item.removeAllValues();
    }
    // Before any detail exists: a new state reaches no child.
    item.setState(state);
    if (item.packageOwn() != packageOwn)
        item.setPackageOwn(packageOwn);
    quint32 count = 0;
    in >> count;
    item.reserveValues(count);
    // The status test stops a damaged count at the first failed read instead of running through
    // it.
    for (quint32 i = 0; i < count && in.status() == QDataStream::Ok; ++i) {
        qint32 id = 0;
        QVariant value;
        in >> id >> value;
        // The base write: stores the value as read, no class rules.
        item.OrveloItem::setValue(int(id), value);
    }
    in >> count;
    OV_ListMap lists;
    for (quint32 i = 0; i < count && in.status() == QDataStream::Ok; ++i) {
        qint32 number = 0;
        quint32 size = 0;
        in >> number >> size;
        QList<OrveloItem> entries;
        // A damaged size must not reserve memory for entries that do not exist: 3 reserves 3, four
        // billion reserves 4096, and the list grows as entries really arrive.
        entries.reserve(qMin<quint32>(size, 4096));
        for (quint32 k = 0; k < size && in.status() == QDataStream::Ok; ++k) {
            OrveloItem entry;
            if (!readChild(in, &entry))
                return false;
            entries.append(entry);
        }
        lists.insert(int(number), entries);
    }
    if (!lists.isEmpty())
        item.setLists(lists);
    in >> count;
    for (quint32 i = 0; i < count && in.status() == QDataStream::Ok; ++i) {
        qint32 key = 0;
        in >> key;
        OrveloItem sub;
        if (!readChild(in, &sub))
            return false;
        item.setItem(int(key), sub);
    }
    in >> count;
    OV_GroupMap groups;
    for (quint32 i = 0; i < count && in.status() == QDataStream::Ok; ++i) {
        OrveloItem payload;
        if (!readChild(in, &payload))
            return false;
        const OV_GroupItem group(payload);
        groups.insert(group.groupKey(), group);
    }
    if (!groups.isEmpty())
        item.addGroupMap(groups);
    // The loops above also end quietly on a stream error, so a cut-off record is noticed here. The
    // item may be partly filled by then.
    return in.status() == QDataStream::Ok;
}

} // namespace articlestore
} // namespace

// Defined here, where QTemporaryFile is complete: the header only declares it, and unique_ptr
// needs the full type to delete it.
CorvanaArticleStore::CorvanaArticleStore() = default;
CorvanaArticleStore::~CorvanaArticleStore() = default;

bool CorvanaArticleStore::storable(const OrveloItem &item)
{
    // Original values have no place in the record, so an item holding any would come back changed.
    if (!item.originalValues().isEmpty() || !articlestore::definitionFound(item))
        return false;
    const OV_ValueMap &values = item.values();
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        if (!articlestore::streamable(it.value()))
            return false;
    for (const QList<OrveloItem> &list : item.dynamicLists())
        for (const OrveloItem &entry : list)
            if (!storable(entry))
                return false;
    for (const OrveloItem &sub : item.items())
        if (!storable(sub))
            return false;
    const OV_GroupMap &groups = item.groups();
    for (auto it = groups.cbegin(); it != groups.cend(); ++it)
        if (!(it.key() == it.value().groupKey()) || !storable(it.value()))
            return false;
    return true;
}

bool CorvanaArticleStore::open()
{
    // A file that could not be cut back holds no further records: the
    // caller keeps them.
    if (m_broken)
        return false;
    if (m_file)
        return true;
    auto file = std::make_unique<QTemporaryFile>(QDir::tempPath() + QStringLiteral("/itemvault-partner-XXXXXX"));
    if (!file->open()) {
        m_error = articlestore::tr("Temporary file for the partner articles not opened: %1").arg(file->errorString());
        return false;
    }
    // Taken over only once open, so after a failure m_file is still null and the next append tries
    // anew.
    m_file = std::move(file);
    return true;
}

qint64 CorvanaArticleStore::append(const QList<Orvelo_Artikel> &articles)
{
    // Checked before the file is touched, so one unfit article keeps the whole document out of it.
    for (const Orvelo_Artikel &article : articles)
        if (!storable(article))
            return -1;
    if (!open())
        return -1;
    QByteArray record;
    {
        QDataStream out(&record, QIODevice::WriteOnly);
        out.setVersion(articlestore::streamVersion);
        // The first number holds the place of the length, known only when the items are written.
        out << quint32(0) << quint32(articles.size());
        for (const Orvelo_Artikel &article : articles)
            articlestore::writeItem(out, article);
        if (out.status() != QDataStream::Ok)
            return -1;
    }
    // The length leaves out its own four bytes: an empty list makes a record of 8 bytes and stores
    // 4. The byte order is the one read() decodes.
    qToBigEndian(quint32(record.size() - qsizetype(sizeof(quint32))), record.data());
    // read() moves the file position, so each append has to seek to the end itself.
    const qint64 position = m_file->size();
    // Flushed at once: a full disk must fail this document, not its read-back.
    if (!m_file->seek(position) || m_file->write(record) != record.size() || !m_file->flush()) {
        m_error = articlestore::tr("Partner articles not written to the temporary file %1: %2")
                      .arg(m_file->fileName(), m_file->errorString());
        // Closing drops what the file's buffer still holds; the same file
        // opens again, cut back to the records before this one.
        m_file->close();
        if (!m_file->open() || !m_file->resize(position))
            m_broken = true;
        return -1;
    }
    return position;
}

bool CorvanaArticleStore::read(qint64 position, QList<Orvelo_Artikel> *articles)
{
    articles->clear();
    const auto failed = [this](const QString &why) {
        m_error = articlestore::tr("Partner articles not read back from the temporary file: %1").arg(why);
        return false;
    };
    if (!m_file || !m_file->seek(position))
        return failed(m_file ? m_file->errorString() : QStringLiteral("no file"));
    const QByteArray head = m_file->read(qint64(sizeof(quint32)));
    if (head.size() != qsizetype(sizeof(quint32)))
        return failed(m_file->errorString());
    const quint32 size = qFromBigEndian<quint32>(head.constData());
    // The record is cut out by its length before decoding, so a damaged one cannot run on into the
    // next.
    const QByteArray record = m_file->read(size);
    if (record.size() != qsizetype(size))
        return failed(m_file->errorString());
    QDataStream in(record);
    in.setVersion(articlestore::streamVersion);
    quint32 count = 0;
    in >> count;
    articles->reserve(qMin<quint32>(count, 4096));
    for (quint32 i = 0; i < count; ++i) {
        Orvelo_Artikel article;
        // The type has to be read first, both to check it and to bring the stream to the body. On
        // failure the articles read so far stay in the list.
        if (articlestore::readItemType(in) != article.itemType() || !articlestore::readItemBody(in, article))
            return failed(QStringLiteral("record at %1 is damaged").arg(position));
        articles->append(article);
    }
    return true;
}
