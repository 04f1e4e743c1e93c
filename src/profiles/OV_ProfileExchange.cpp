/*
 * Writes an import profile, with the constraints, replace lists, mappings and assortments it uses,
 * to one JSON file, and reads such a file back as a new profile. An export collects the stored
 * parts in a fixed order and streams the replace lists straight from the connection into the text.
 * An import first writes replace lists in a transaction while another thread still parses; when
 * that cannot go on, the transaction is rolled back and importParts runs from the start.
 * importParts checks the whole document, maps the file's ids to stored or fresh ones and writes
 * the rows all or none.
 */
#include "profiles/OV_ProfileExchange.h"

#include "core/OV_TextLength.h"
#include "core/FileHelpers.h"
#include "core/OV_JsonText.h"
#include "core/items/OV_ImportProfile.h"
#include "core/items/OV_ImportProfileEntry.h"
#include "core/items/Orvelo_Assortment.h"
#include "db/OV_TableFailure.h"
#include "db/OV_TransactionScope.h"
#include "db/tables/OV_ImportConstraint_Db_Object.h"
#include "db/tables/OV_ImportProfileEntry_DB_Object.h"
#include "db/tables/OV_ImportProfile_DB_Object.h"
#include "db/tables/OV_ImportReplaceList_Db_Object.h"
#include "db/tables/OV_Mapping_Db_Object.h"
#include "db/tables/Orvelo_Assortment_Db_Object.h"
#include "import/OV_ImportMappingController.h"
#include "import/OV_ImportReplaceList.h"
#include "import/OV_JsonView.h"
#include "profiles/OV_ImportProfileStore.h"
#include "profiles/OV_MappingStore.h"
#include "profiles/OV_ProfileExchangeText.h"

#include <QCoreApplication>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSemaphore>
#include <QMutex>
#include <QSet>
#include <QThread>
#include <QThreadPool>
#include <QWaitCondition>
#include <QtConcurrentMap>
#include <QtConcurrentRun>

#if defined(Q_OS_LINUX)
#include <fcntl.h>
#endif

#include <algorithm>
#include <deque>
#include <memory>
#include <optional>

namespace {
namespace profileexchange {

// Gives the free functions the translation context "OV_ProfileExchange", as a plain function has
// no context of its own to look a text up in.
QString tr(const char *text) { return QCoreApplication::translate("OV_ProfileExchange", text); }

// A QSet has no dependable order, so its members are put into a sorted list that can be compared
// or shown. Letter case counts: "A" and "a" stay two different values.
QStringList sortedValues(const QSet<QString> &values)
{
    QStringList list(values.cbegin(), values.cend());
    list.sort(Qt::CaseSensitive);
    return list;
}

// The mapping entries with the constraint ids in the map replaced, children
// included; true when one changed.
bool remapEntries(QList<ORVMapEntry> &entries, const QHash<QUuid, QUuid> &map)
{
    bool changed = false;
    for (ORVMapEntry &entry : entries) {
        entry.detach();
        const auto found = map.constFind(entry.constraintId());
        // A null id means that the entry has no constraint. It is left alone even if the map holds
        // a null key, which a file constraint without an id would put there.
        if (found != map.cend() && !entry.constraintId().isNull()) {
            entry.setConstraintId(found.value());
            changed = true;
        }
        // The recursion works on a list of the children, which is put back only when something
        // below changed. So a change at any depth is reported up to the caller, which stores the
        // list only on true.
        QList<ORVMapEntry> children = entry.childList();
        if (remapEntries(children, map)) {
            entry.setChildren(children);
            changed = true;
        }
    }
    return changed;
}

// The columns with an id (constraint or replace list) in the map replaced.
template<typename Get, typename Set>
bool remapColumns(QList<OV_ImportColumnDef> &columns, const QHash<QUuid, QUuid> &map, Get get, Set set)
{
    bool changed = false;
    for (OV_ImportColumnDef &column : columns) {
        // get and set are member function pointers, so the one loop serves constraint ids and
        // replace list ids alike. A null id stands for "none" and is not looked up as a reference.
        const QUuid id = (column.*get)();
        const auto found = map.constFind(id);
        if (!id.isNull() && found != map.cend()) {
            (column.*set)(found.value());
            changed = true;
        }
    }
    return changed;
}

// A mapping keeps its columns in two lists, the imported ones and the constant ones, and both can
// refer to an id in the map. Each list is written back only when one of its columns changed.
template<typename Get, typename Set>
void remapMappingColumns(OV_MappingDefinition &mapping, const QHash<QUuid, QUuid> &map, Get get, Set set)
{
    QList<OV_ImportColumnDef> columns = mapping.importColumns();
    if (remapColumns(columns, map, get, set))
        mapping.setImportColumns(columns);
    QList<OV_ImportColumnDef> constants = mapping.constValues();
    if (remapColumns(constants, map, get, set))
        mapping.setConstValues(constants);
}

// The excerpt is a window of 80 bytes that starts 40 bytes before the error: offset 100 shows
// bytes 60 to 139, offset 10 is clamped and shows 0 to 79. The cut can fall inside a UTF-8
// sequence, so the bytes are read as Latin-1, where each byte gives one character.
QString parseErrorText(const QString &fileName, const QByteArray &content, const QJsonParseError &error)
{
    const qsizetype start = std::max<qsizetype>(0, error.offset - 40);
    const QString excerpt = QString::fromLatin1(content.mid(start, 80));
    return tr("Error while importing profile: %1")
        .arg(QStringLiteral("%1 parser error : %2 \r\n, at offset: %3\r\nContent: %4")
                 .arg(fileName, error.errorString(), QString::number(error.offset), excerpt));
}

// An empty list passes, since all_of holds for no elements. An undefined value does not, so
// callers that allow a missing part test isUndefined() first.
bool isListOfObjects(const QJsonValue &value)
{
    if (!value.isArray())
        return false;
    const QJsonArray list = value.toArray();
    return std::all_of(list.begin(), list.end(), [](const QJsonValue &v) { return v.isObject(); });
}

// Success when every text of the row fits its column, else the first
// longer one as a refusal ("what: column has n characters, ...").
template<typename Item>
OV_Result<> checkLengths(const OV_TableDef &def, const Item &row, const QString &what)
{
    for (const OV_SqlField &field : def.fields()) {
        // A field whose definition has no positive length has no limit to check.
        if (field.length() <= 0)
            continue;
        const QVariant value = row.value(def.fieldId(field.name()));
        // Values that are not a QString are passed over. The replace list pairs that planList puts
        // into a row as a QByteArray are therefore not measured here.
        if (value.typeId() != QMetaType::QString || !OV_TextLength::exceeds(value.toString(), field.length()))
            continue;
        return OV_ResultError(tr("%1: %2 has %3 characters, its column takes %4")
                                  .arg(what, field.name())
                                  .arg(OV_TextLength::characterCount(value.toString()))
                                  .arg(field.length()));
    }
    return {};
}

// Stops at the first row that does not fit, so the message names one column of one row and not the
// whole list of them.
template<typename Item>
OV_Result<> checkLengthsIn(const OV_TableDef &def, const QList<Item> &rows, const QString &what)
{
    for (const Item &row : rows) {
        if (OV_Result<> fits = checkLengths(def, row, what); !fits)
            return fits;
    }
    return {};
}

// A text longer than its column, as the import's refusal.
OV_Error overlongRefusal(const OV_Result<> &fits)
{
    return OV_ResultError(tr("Error while importing profile: %1").arg(fits.errorMessage()), QString(),
                          OV_ProfileExchange::Refused);
}

constexpr qsizetype kStatementBytes = 4 * 1024 * 1024;

// The end of the statement that starts at row from: at least one row, at
// most about 4 MB of the field's text (a server's packet limit is often
// 16 MB).
qsizetype statementEnd(const QList<OrveloItem> &rows, qsizetype from, int largeField)
{
    // The size is counted in bytes, not characters: a QString in a QVariant becomes UTF-8 here.
    // Only the large field is counted, so the other columns come on top of the limit.
    const auto size = [&](qsizetype row) { return rows.at(row).value(largeField).toByteArray().size(); };
    qsizetype bytes = size(from);
    // The first row is taken whatever its size, or a row above the limit would never be sent. With
    // rows of 3, 2 and 1 MB the first statement ends after row 0, as 3 + 2 is over 4, and the
    // second takes the other two. A row of 6 MB goes alone.
    qsizetype to = from + 1;
    for (; to < rows.size(); ++to) {
        const qsizetype next = size(to);
        if (bytes + next > kStatementBytes)
            break;
        bytes += next;
    }
    return to;
}

// Multi-row inserts of the rows from row from on; with filledOnly only
// the statements a later row closes (from is left at the first row not
// inserted).
template<typename Table>
bool insertInStatementsBySize(Table &table, const QList<OrveloItem> &rows, int largeField, qsizetype &from,
                              bool filledOnly = false)
{
    while (from < rows.size()) {
        const qsizetype to = statementEnd(rows, from, largeField);
        // Reaching the end of the rows means that the statement ended for want of rows, not of
        // room, so a row planned later may still join it. It stays unsent and from keeps pointing
        // at its first row.
        if (filledOnly && to == rows.size())
            return true;
        if (!table.insertMulti(rows.mid(from, to - from)))
            return false;
        // Moved on only after the insert succeeded, so that a later call with the same from goes
        // on exactly behind the rows already sent.
        from = to;
    }
    return true;
}

// For rows that are complete from the start: all are sent from row 0 on and no position is kept
// for a later call.
template<typename Table>
bool insertInStatementsBySize(Table &table, const QList<OrveloItem> &rows, int largeField)
{
    qsizetype from = 0;
    return insertInStatementsBySize(table, rows, largeField, from);
}

// The "fieldMapping" elements handed from the parsing thread, in order.
class PieceQueue
{
public:
    void put(OV_ProfileExchangeText::ListPiece &&piece)
    {
        // The mutex guards both the pieces and the closed flag. One thread puts and one takes, so
        // waking a single waiter is enough.
        QMutexLocker lock(&m_mutex);
        m_pieces.push_back(std::move(piece));
        m_changed.wakeOne();
    }
    void close()
    {
        QMutexLocker lock(&m_mutex);
        m_closed = true;
        m_changed.wakeOne();
    }
    // Whether the next piece waits with its rule text made.
    bool nextReady()
    {
        QMutexLocker lock(&m_mutex);
        // An invalid future means that the piece has no rule text to wait for. An empty queue
        // gives false, also after close(), and then the import sends the rows it has instead of
        // holding them back for a next list.
        return !m_pieces.empty() && (!m_pieces.front().rule.isValid() || m_pieces.front().rule.isFinished());
    }
    // The next piece; none once closed and all taken.
    std::optional<OV_ProfileExchangeText::ListPiece> take()
    {
        QMutexLocker lock(&m_mutex);
        // A loop and not a single test, because a wait condition can wake without a reason.
        // Closing only ends the waiting: pieces put before close() are still handed out, and
        // nullopt comes once the queue is empty.
        while (m_pieces.empty() && !m_closed)
            m_changed.wait(&m_mutex);
        if (m_pieces.empty())
            return std::nullopt;
        OV_ProfileExchangeText::ListPiece piece = std::move(m_pieces.front());
        m_pieces.pop_front();
        return piece;
    }

private:
    QMutex m_mutex;
    QWaitCondition m_changed;
    std::deque<OV_ProfileExchangeText::ListPiece> m_pieces;
    bool m_closed = false;
};

// One "fieldMapping" element's text read as Qt's parser reads it.
bool listOfText(const QByteArray &text, OV_ImportReplaceList &list)
{
    // Text that does not parse gives a null document, which is no object, so false covers broken
    // text and text of another kind alike. The import then leaves the early way.
    const QJsonDocument document = QJsonDocument::fromJson(text);
    if (!document.isObject())
        return false;
    list.fromJson(document.object());
    return true;
}

bool sameLists(const QList<OV_ImportReplaceList> &a, const QList<OV_ImportReplaceList> &b)
{
    // With both ends given, std::equal is false for lists of different length. The order counts as
    // well, since the lists' positions are the keys of the pairs cut out of the file.
    return std::equal(a.cbegin(), a.cend(), b.cbegin(), b.cend(),
                      [](const OV_ImportReplaceList &x, const OV_ImportReplaceList &y) {
                          return x.toJson() == y.toJson();
                      });
}

// The disk's writes of what was written to the file begin now, so that the
// sync at the end waits for less.
void startWriteback(QIODevice &device, qint64 from, qint64 length)
{
#if defined(Q_OS_LINUX)
    // The system call works on what the kernel holds, so Qt's own buffer is flushed first. It
    // starts the writes without waiting for them, and its result is ignored: it only saves time
    // and does not replace the sync at the end. Devices that are no file are passed over.
    auto *file = qobject_cast<QFileDevice *>(&device);
    if (file && file->flush() && file->handle() >= 0)
        ::sync_file_range(file->handle(), from, length, SYNC_FILE_RANGE_WRITE);
#else
    Q_UNUSED(device);
    Q_UNUSED(from);
    Q_UNUSED(length);
#endif
}

// The file's bytes read into one buffer of its size (readAll grows its
// buffer piece by piece); what the file holds beyond that size is read on.
QByteArray readWhole(QFile &file)
{
    const qint64 size = std::max<qint64>(file.size(), 0);
    QByteArray content(qsizetype(size), Qt::Uninitialized);
    // The buffer is not initialised, so it is cut to the bytes really read. A failed read returns
    // -1 and leaves an empty buffer, not one of random bytes.
    const qint64 read = size > 0 ? file.read(content.data(), size) : 0;
    content.truncate(qsizetype(std::max<qint64>(read, 0)));
    const QByteArray more = file.readAll();
    if (!more.isEmpty())
        content += more;
    return content;
}

// The text as Qt's parser would read it, by rapidjson: the mappings
// straight into definitions (unless read apart), the other members into
// Qt's values; false for text only Qt's parser reads alike.
bool readDom(const OV_JsonDom &dom, QJsonObject &document, QList<OV_MappingDefinition> &mappings,
             std::optional<QList<OV_MappingDefinition>> &&readApart = std::nullopt)
{
    const OV_JsonView root = dom.root();
    document = root.toQtObjectWithout(QLatin1String("mappings"));
    // A part of another shape stays in the document, for the import to
    // refuse.
    const OV_JsonView mappingsPart = root.value(QLatin1String("mappings"));
    // An empty "mappings" list counts as a list of objects and adds nothing to the document, just
    // as a missing one. A value such as a number or a list with a text in it is put back, so that
    // checkShape sees and refuses it.
    bool listOfObjects = mappingsPart.isArray();
    for (const OV_JsonView element : mappingsPart.toArray())
        listOfObjects = listOfObjects && element.isObject();
    if (!mappingsPart.isUndefined() && !listOfObjects)
        document.insert(QLatin1String("mappings"), mappingsPart.toQt());
    if (readApart)
        mappings = std::move(*readApart);
    else
        OV_MappingDefinition::fromJsonArray(root.value(QLatin1String("mappings")).toArray(), mappings);
    // Tested last, when the document and the mappings are already filled. A caller that gets false
    // has to drop both before it reads the text in another way.
    return !dom.ambiguous();
}

bool readFast(const QByteArray &text, QJsonObject &document, QList<OV_MappingDefinition> &mappings)
{
    OV_JsonDom dom;
    return dom.parse(text) && readDom(dom, document, mappings);
}

} // namespace profileexchange
} // namespace

using namespace profileexchange;

OV_ProfileExchange::OV_ProfileExchange(const Orvelo_DB_Connection &connection) : m_connection(connection) {}

// The code travels inside the error, which is how importWhileParsing tells AskInOrder from a real
// failure and failureTitle picks a title.
OV_Error OV_ProfileExchange::failure(Failure code, const QString &message, const QString &detail)
{
    return OV_ResultError(message, detail, code);
}

QString OV_ProfileExchange::failureTitle(const OV_Error &error)
{
    switch (error.code()) {
    case Refused:
        return QStringLiteral("error");
    case NameTaken:
        return tr("Profile already exists");
    case Cancelled:
        // A cancelled import has an empty title to go with its empty message.
        return QString();
    default:
        return tr("Error");
    }
}

// What the file holds, in the file's order, and what the replace lists are
// read by.
struct OV_ProfileExchange::Parts
{
    QJsonObject profile;
    QList<OV_ImportConstraint> constraints;
    // Filled only by exportDocument. The export to a file leaves it empty and streams the lists,
    // so that they are not all held in memory at once.
    QList<OV_ImportReplaceList> lists;
    QList<OV_MappingDefinition> mappings;
    QList<Orvelo_Assortment> assortments;
    OV_ImportProfile stored; // entries by sequence
    // The same mappings as in the list above, by id, as the store needs them to find the replace
    // lists that the profile's mappings refer to.
    QHash<QUuid, OV_MappingDefinition> mappingsById;
};

// The file's replace lists as they go to the database.
struct OV_ProfileExchange::ListRows
{
    // One object for reading, planning and writing the lists. The early import hands it on to
    // importParts, so the rows planned and sent while parsing are known there.
    OV_ImportReplaceList_Db_Object table;
    QSet<QString> names; // lower case, stored and planned
    QSet<QUuid> storedIds;
    QHash<QUuid, QUuid> ids; // file's id to the fresh one
    QList<OrveloItem> rows;  // to insert
    // An index into rows: the rows before it are already in the open transaction. importParts goes
    // on from here, otherwise the lists sent while parsing would be inserted twice.
    qsizetype inserted = 0;  // rows inserted so far
};

OV_Result<> OV_ProfileExchange::readOutcome(const OV_Result<bool> &read)
{
    // Ids without a row are left out; a failed read is not.
    if (read)
        return {};
    return failure(Failed, read.errorMessage());
}

// Fills all parts but the replace lists, which each kind of export reads in its own way. The
// profile is loaded first, because its entries name the mappings and assortments to read.
OV_Result<> OV_ProfileExchange::collect(const QUuid &profileId, Parts &parts)
{
    OV_ImportProfileStore store(m_connection);
    OV_Result<std::optional<OV_ImportProfile>> loaded = store.load(profileId);
    if (!loaded)
        return failure(Failed, loaded.errorMessage());
    // The read itself worked but found no row, which is told apart from a failed read above.
    if (!loaded.value())
        return failure(Failed, tr("The import profile is not stored."));
    OV_ImportProfile &profile = parts.stored;
    profile = std::move(*loaded.value());
    QList<OV_ImportProfileEntry> entries = profile.entries();
    std::sort(entries.begin(), entries.end(), [](const OV_ImportProfileEntry &a, const OV_ImportProfileEntry &b) {
        return a.sequence() < b.sequence();
    });
    profile.setEntries(entries);

    QHash<QUuid, Orvelo_Assortment> assortments;
    if (const OV_Result<> read = readOutcome(store.collectMappingsAndConstraints(profile, parts.mappingsById,
                                                                                   parts.constraints));
        !read)
        return read;
    if (const OV_Result<> read = readOutcome(store.collectAssortments(profile, assortments)); !read)
        return read;

    parts.profile = profile.writeJson();
    // The entries are inserted from the sorted list, and insert() replaces a member of that name
    // if the profile's own JSON has one.
    parts.profile.insert(QLatin1String("entries"), OV_ImportProfileEntry::listToJson(entries));
    parts.mappings = parts.mappingsById.values();
    // A QHash gives its values in a changing order. Sorted by id, the same stored profile gives
    // the same order in each export, and two files can be compared; the assortments below are
    // sorted for the same reason.
    std::sort(parts.mappings.begin(), parts.mappings.end(),
              [](const OV_MappingDefinition &a, const OV_MappingDefinition &b) { return a.id() < b.id(); });
    parts.assortments = assortments.values();
    std::sort(parts.assortments.begin(), parts.assortments.end(),
              [](const Orvelo_Assortment &a, const Orvelo_Assortment &b) { return a.id() < b.id(); });
    return {};
}

// Builds the whole document in memory, replace lists included. It holds the same five members as
// the text that writeText streams, so a new part has to be added in both places.
OV_Result<QJsonObject> OV_ProfileExchange::exportDocument(const QUuid &profileId)
{
    Parts parts;
    if (const OV_Result<> collected = collect(profileId, parts); !collected)
        return collected.error();
    OV_ImportProfileStore store(m_connection);
    if (const OV_Result<> read = readOutcome(store.collectReplaceLists(parts.stored, parts.mappingsById, parts.lists));
        !read)
        return read.error();
    QJsonObject document;
    document.insert(QLatin1String("profile"), parts.profile);
    document.insert(QLatin1String("constraints"), OV_ImportConstraint::listToJson(parts.constraints));
    document.insert(QLatin1String("fieldMapping"), OV_ImportReplaceList::listToJson(parts.lists));
    document.insert(QLatin1String("mappings"), OV_MappingDefinition::toJsonArray(parts.mappings));
    document.insert(QLatin1String("assortments"), Orvelo_Assortment::listToJson(parts.assortments));
    return document;
}

OV_Result<bool> OV_ProfileExchange::writeText(const Parts &parts, QIODevice &device, OV_ImportProfileStore &store)
{
    // The members in Qt's (sorted) order; the replace lists, most of the
    // file, are written without a document as they are read. The text goes
    // out whenever it passes a megabyte: the buffer stays small.
    constexpr qsizetype pieceBytes = 1024 * 1024;
    QByteArray text;
    // A piece is sent only after the list that took it past a megabyte was appended, so there is
    // room for twice that before the buffer has to grow.
    text.reserve(2 * pieceBytes);
    bool written = true;
    const auto flush = [&text, &device, &written] {
        // The position is taken before the write, as the start of the range whose disk writes
        // begin. A failure sticks: once written is false nothing more goes to the device, and the
        // last flush still reports it. The text is truncated, not cleared, to keep the reserved
        // memory.
        const qint64 at = device.pos();
        written = written && device.write(text) == text.size();
        if (written)
            startWriteback(device, at, text.size());
        text.truncate(0);
        return written;
    };
    const auto member = [&text](const char *key) {
        OV_JsonText::appendIndent(text, 1);
        text += '"';
        text += key;
        text += "\": ";
    };
    // The mappings' text is made while the lists are read.
    QFuture<QByteArray> mappingsText = QtConcurrent::run([&parts] {
        QByteArray out;
        OV_MappingDefinition::appendJsonText(out, parts.mappings, 1);
        return out;
    });
    text += "{\n";
    member("assortments");
    OV_JsonText::appendValue(text, Orvelo_Assortment::listToJson(parts.assortments), 1);
    text += ",\n";
    member("constraints");
    OV_JsonText::appendValue(text, OV_ImportConstraint::listToJson(parts.constraints), 1);
    text += ",\n";
    member("fieldMapping");
    text += "[\n";
    bool first = true;
    OV_Result<bool> read = true;
    const auto appendList = [&](const OV_ImportReplaceList &list, const QByteArray &rule) {
        // After a failed write the remaining lists are dropped at once, or the text would grow
        // without being sent.
        if (!written)
            return;
        // The comma goes before each list but the first, since it is not known while streaming
        // whether another one follows.
        if (!first)
            text += ",\n";
        first = false;
        OV_JsonText::appendIndent(text, 2);
        // The stored pairs as they are when in the writer's form.
        if (!list.appendJsonTextWithRule(text, 2, rule)) {
            // Otherwise the pairs are parsed into a copy of the list and the whole list is written
            // anew.
            OV_ImportReplaceList whole = list;
            whole.setRuleJson(rule);
            whole.appendJsonText(text, 2);
        }
        if (text.size() >= pieceBytes)
            flush();
    };
    {
        // The text is made and written on a thread of its own, in read
        // order, while the connection reads on; at most 16 lists wait.
        QThreadPool writer;
        // With one thread the tasks run one after another in the order they were started, which
        // keeps the lists in read order. It also means that text, first and written need no lock:
        // they belong to this thread alone until waitForDone() returns.
        writer.setMaxThreadCount(1);
        QSemaphore room(16);
        read = store.streamReplaceLists(parts.stored, parts.mappingsById,
                                        [&](const OV_ImportReplaceList &list, const QByteArray &rule) {
                                            // Blocks the reading when 16 lists are waiting, so a
                                            // slow disk cannot fill the memory with lists. The
                                            // task takes copies of the list and its rule, because
                                            // it may run after the callback has returned.
                                            room.acquire();
                                            writer.start([&appendList, &room, list, rule] {
                                                appendList(list, rule);
                                                room.release();
                                            });
                                        });
        writer.waitForDone();
    }
    // Fetched before the error return below, on purpose: result() waits for the task, which still
    // reads parts.
    const QByteArray mappings = mappingsText.result();
    if (!read)
        return read.error();
    // Ends the line of the last list. Without lists the opening bracket's own line break is
    // enough.
    if (!first)
        text += '\n';
    OV_JsonText::appendIndent(text, 1);
    text += "],\n";
    member("mappings");
    text += mappings;
    text += ",\n";
    member("profile");
    OV_JsonText::appendValue(text, parts.profile, 1);
    text += "\n}\n";
    return flush();
}

OV_Result<OV_ProfileExchange::Done> OV_ProfileExchange::exportProfile(const QUuid &profileId, const QString &fileName)
{
    Parts parts;
    if (const OV_Result<> collected = collect(profileId, parts); !collected)
        return collected.error();
    const QString name = parts.profile.value(QLatin1String("name")).toString();
    OV_ImportProfileStore store(m_connection);
    // The writer is not called when the file cannot be opened.
    OV_Result<bool> written = true;
    const OV_Result<> saved = saveFileContent(fileName, [&](QIODevice &device) {
        // A failed read of the lists and a failed write both make the callback return false, so
        // the save fails in either case. The reason is kept in written for the checks that follow.
        written = writeText(parts, device, store);
        return written.value_or(false);
    });
    // Asked before saved, so that a database error is not told as a file that can't be written. A
    // plain false, from a failed write, passes here and is reported by the next check.
    if (const OV_Result<> listsRead = readOutcome(written); !listsRead)
        return listsRead.error();
    if (!saved)
        return failure(Failed, tr("Can't write file: %1").arg(fileName), saved.errorMessage());
    return Done{tr("Export profile"), tr("The import profile \"%1\" was exported to %2.").arg(name, fileName), QUuid()};
}

// Tries three ways in turn: writing while the text is parsed, then rapidjson on the text without
// the pairs, then Qt's parser. Each later way starts from the same bytes, and only the last one
// produces the parse error the user sees.
OV_Result<OV_ProfileExchange::Done> OV_ProfileExchange::importProfile(const QString &fileName, const QUuid &clientId,
                                                                      const ClashQuestion &ask)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return failure(Failed, tr("Can't open file: %1").arg(fileName));
    const QByteArray content = readWhole(file);
    // No value means that the text could not be read this way and that nothing of it was kept. Any
    // value is final, a refusal or failure included.
    if (std::optional<OV_Result<Done>> imported = importWhileParsing(content, clientId, ask))
        return std::move(*imported);
    QJsonObject fastDocument;
    QList<OV_MappingDefinition> mappings;
    // Qt's parser reads the file without the replace lists' pairs.
    const OV_ProfileExchangeText text = OV_ProfileExchangeText::split(content);
    if (readFast(text.rest, fastDocument, mappings))
        return importParts(fastDocument, mappings, text.ruleJson, clientId, ask);
    // readFast may have filled the list before it gave up, and the mappings would be in it twice
    // after the next read.
    mappings.clear();
    QJsonParseError error;
    QJsonDocument document = QJsonDocument::fromJson(text.rest, &error);
    // The message names the place in the file.
    if (error.error != QJsonParseError::NoError && !text.ruleJson.isEmpty())
        document = QJsonDocument::fromJson(content, &error);
    if (error.error != QJsonParseError::NoError)
        return failure(Refused, parseErrorText(fileName, content, error));
    if (!document.isObject())
        return failure(Refused,
                       tr("Error while importing profile: %1").arg(tr("%1 holds no JSON object").arg(fileName)));
    const QJsonObject object = document.object();
    OV_MappingDefinition::fromJsonArray(object.value(QLatin1String("mappings")).toArray(), mappings);
    return importParts(object, mappings, text.ruleJson, clientId, ask);
}

// One thread parses while this one plans and inserts the replace lists. Returns nullopt when the
// text could not be read, otherwise the outcome of the import, whether it went the early way or
// fell back to importParts from the start.
std::optional<OV_Result<OV_ProfileExchange::Done>>
OV_ProfileExchange::importWhileParsing(const QByteArray &content, const QUuid &clientId, const ClashQuestion &ask)
{
    // A rollback to go on in the usual order must not end an outer
    // transaction.
    const bool early = OV_TransactionScope::depth(m_connection.connectionName()) == 0;
    std::optional<OV_TransactionScope> scope;
    const auto rollBack = [&scope] {
        if (scope) {
            scope->fail();
            scope->end();
        }
    };
    ListRows lists;
    if (early) {
        scope.emplace(m_connection);
        // Read inside the transaction and before the parser starts, as planList needs the stored
        // names and ids for the first list that arrives.
        if (const OV_Result<> read = readStoredLists(lists); !read) {
            rollBack();
            return OV_Result<Done>(read.error());
        }
    }
    PieceQueue queue;
    OV_JsonDom dom;
    QHash<qsizetype, QByteArray> ruleJson;
    std::optional<QList<OV_MappingDefinition>> readApart;
    QJsonObject document;
    QList<OV_MappingDefinition> mappings;
    QList<OV_ImportReplaceList> fileLists;
    bool parsed = false;
    // The document and its lists are read here too, while the connection writes.
    const std::unique_ptr<QThread> parser(QThread::create([&] {
        OV_ProfileExchangeText::ListSink sink;
        if (early)
            sink = [&queue](OV_ProfileExchangeText::ListPiece &&piece) { queue.put(std::move(piece)); };
        parsed = OV_ProfileExchangeText::read(content, dom, ruleJson, readApart, sink)
                 && readDom(dom, document, mappings, std::move(readApart));
        // The lists are read a second time, out of the finished document, to compare them later
        // with those planned from the single pieces.
        if (parsed && early)
            OV_ImportReplaceList::listFromJson(document.value(QLatin1String("fieldMapping")).toArray(), fileLists);
        // Reached whether the parsing worked or not. Without it take() would wait for ever after
        // the last piece.
        queue.close();
    }));
    parser->start();
    // Each list planned as its element comes. The server is kept busy: a
    // statement goes out when full, or with the rows planned so far when
    // the next element is not ready yet.
    QList<OV_ImportReplaceList> planned;
    bool fits = early;
    QString writeError;
    while (std::optional<OV_ProfileExchangeText::ListPiece> piece = queue.take()) {
        OV_ImportReplaceList list;
        // The piece's position must equal the number of lists planned so far, so no list is
        // missing or out of order. If piece 2 came while only one list is planned, the early way
        // would be given up.
        fits = fits && writeError.isEmpty() && piece->list == planned.size() && listOfText(piece->text, list);
        QByteArray rule;
        const bool cut = piece->rule.isValid();
        if (fits && cut)
            fits = !(rule = piece->rule.result()).isEmpty();
        if (!fits)
            continue;
        planned.append(list);
        // The cut text is stored as it is only for lists that replace strings. importParts makes
        // the same choice, so both ways plan the same row.
        const bool useRule = cut && list.mapAction() == OV_ImportReplaceList::ReplaceStrings;
        // A refusal is told when the usual order meets it again.
        fits = planList(lists, list, useRule ? &rule : nullptr).ok();
        // Say three rows of 1 MB are planned and none is sent. With the next piece ready they
        // wait, since a fourth still fits; with it not ready all three go out now and inserted
        // becomes 3.
        if (fits && !insertInStatementsBySize(lists.table, lists.rows, OV_ImportReplaceList_Db_Object::FieldJson,
                                              lists.inserted, queue.nextReady()))
            writeError = OV_TableFailure(lists.table).message();
    }
    parser->wait();
    // Asked before the write error: for a file that does not parse, the caller's next reading
    // tells what is wrong with it.
    if (!parsed) {
        rollBack();
        return std::nullopt;
    }
    if (!writeError.isEmpty()) {
        rollBack();
        return OV_Result<Done>(failure(Failed, tr("Import error : %1").arg(writeError), writeError));
    }
    // A refused list, an unusable piece or a difference between the two readings ends the early
    // way. The rows sent so far are undone first, or importParts would find them as stored lists.
    if (!fits || !sameLists(planned, fileLists)) {
        rollBack();
        return importParts(document, mappings, ruleJson, clientId, ask);
    }
    // The mappings are passed by value. importParts gives its copy fresh ids, and the second call
    // below still needs the ids of the file.
    OV_Result<Done> imported = importParts(document, mappings, ruleJson, clientId, ask, &lists);
    if (imported) {
        // importParts ran in a scope of its own inside this one, so its success is final only when
        // this outer scope ends well. The constraint cache is cleared again, because the first
        // clearing came while the transaction was still open.
        if (scope->end()) {
            OV_ImportMappingController::instance()->clearConstraints();
            return imported;
        }
        const QString error = scope->lastError().isEmpty() ? tr("the transaction was rolled back") : scope->lastError();
        return OV_Result<Done>(failure(Failed, tr("Import error : %1").arg(error), error));
    }
    rollBack();
    // AskInOrder is a signal between the two methods and is not passed to the caller. The import
    // is run again without early rows, so the user can take time over the question with no
    // transaction open.
    if (imported.error().code() != AskInOrder)
        return imported;
    return importParts(document, mappings, ruleJson, clientId, ask);
}

// Collects the names and ids that planList checks each list against. Names are kept in lower case,
// because two that differ only in letter case count as the same.
OV_Result<> OV_ProfileExchange::readStoredLists(ListRows &lists)
{
    lists.table.setConnection(m_connection);
    QList<OrveloItem> rows;
    if (!lists.table.select(rows, QVariantList(), OV_ImportReplaceList_Db_Object::WhereNameList))
        return failure(Failed, tr("Import error : %1").arg(lists.table.lastError()));
    for (const OrveloItem &row : std::as_const(rows)) {
        lists.names.insert(row.value(OV_ImportReplaceList_Db_Object::FieldName).toString().toLower());
        lists.storedIds.insert(OV_ImportMappingController::replaceListOf(row).id());
    }
    return {};
}

// Decides what becomes of one list: nothing when the same one is stored, otherwise a row to
// insert, if need be with a fresh id and a free name. The list comes by value as both may change.
// It writes nothing itself; the callers send lists.rows.
OV_Result<> OV_ProfileExchange::planList(ListRows &lists, OV_ImportReplaceList list, const QByteArray *rule)
{
    const QUuid fileId = list.id();
    // Only an id that is taken is read whole.
    QList<OrveloItem> stored;
    if (lists.storedIds.contains(fileId)
        && !lists.table.select(stored, {QVariant(fileId)}, OV_ImportReplaceList_Db_Object::WhereById))
        return failure(Failed, tr("Import error : %1").arg(lists.table.lastError()));
    if (!stored.isEmpty()) {
        // The comparison needs the pairs, so those cut out of the file are put back into a copy
        // first.
        OV_ImportReplaceList whole = list;
        if (rule)
            whole.setRuleJson(*rule);
        // The stored list is used under the same id, so no entry in ids is needed and the
        // mappings' references stay as they are.
        if (OV_ImportMappingController::replaceListOf(stored.first()).toJson() == whole.toJson())
            return {};
        list.setId(QUuid::createUuid());
        lists.ids.insert(fileId, list.id());
    }
    // The names include those planned earlier from this file, so two lists of one name are kept
    // apart too. With "Colours" stored, the file's "colours" becomes "colours (1)".
    if (lists.names.contains(list.name().toLower())) {
        const QString name = uniqueName(list.name(), lists.names);
        if (name.isEmpty())
            return failure(Refused,
                           tr("Can not create a unique name for the replace list \"%1\".").arg(list.name()));
        list.setName(name);
    }
    lists.names.insert(list.name().toLower());
    OrveloItem row = OV_ImportMappingController::rowOf(list);
    // The text goes into the row as it was cut from the file, so a large list need not be parsed
    // into pairs and written out again.
    if (rule)
        row.setValue(OV_ImportReplaceList_Db_Object::FieldJson, *rule);
    // The name is cut to 50 characters for the message, since it may be the very text that is too
    // long.
    const OV_Result<> fits = checkLengths(lists.table.tableDef(), row,
                                          tr("The replace list \"%1\"").arg(OV_TextLength::leftCharacters(list.name(), 50)));
    if (!fits)
        return overlongRefusal(fits);
    lists.rows.append(row);
    return {};
}

// For a document that is already parsed: nothing was cut out of it, so the map of pairs is empty
// and each list keeps the pairs the document holds.
OV_Result<OV_ProfileExchange::Done> OV_ProfileExchange::importDocument(const QJsonObject &document,
                                                                       const QUuid &clientId, const ClashQuestion &ask)
{
    QList<OV_MappingDefinition> mappings;
    OV_MappingDefinition::fromJsonArray(document.value(QLatin1String("mappings")).toArray(), mappings);
    return importParts(document, mappings, {}, clientId, ask);
}

// Works in three stages: read and check the document, plan the rows and the new ids, then write in
// one transaction. Given early, the replace lists are already planned and partly sent in the
// caller's transaction, and only the rest of them is written here.
OV_Result<OV_ProfileExchange::Done> OV_ProfileExchange::importParts(const QJsonObject &document,
                                                                    QList<OV_MappingDefinition> mappings,
                                                                    const QHash<qsizetype, QByteArray> &ruleJson,
                                                                    const QUuid &clientId, const ClashQuestion &ask,
                                                                    ListRows *early)
{
    // Everything of the file first: a refusal writes nothing.
    if (const OV_Result<> shape = checkShape(document); !shape)
        return failure(Refused, tr("Error while importing profile: %1").arg(shape.errorMessage()));
    const QJsonObject profileObject = document.value(QLatin1String("profile")).toObject();
    OV_ImportProfile read;
    read.readJson(profileObject);
    // Only the name and the description are taken over from the file's profile. The id is fresh,
    // so importing a file twice cannot overwrite the first profile.
    OV_ImportProfile profile;
    profile.setId(QUuid::createUuid());
    profile.setName(read.name());
    profile.setDescription(read.description());
    QList<OV_ImportProfileEntry> entries;
    OV_ImportProfileEntry::listFromJson(profileObject.value(QLatin1String("entries")).toArray(), entries);
    QList<OV_ImportReplaceList> lists;
    // With early the list stays empty, and the planning loop below has nothing to do.
    if (!early)
        OV_ImportReplaceList::listFromJson(document.value(QLatin1String("fieldMapping")).toArray(), lists);
    QList<OV_ImportConstraint> constraints;
    if (const OV_Result<> constraintsRead
        = OV_ImportConstraint::listFromJson(document.value(QLatin1String("constraints")).toArray(), constraints);
        !constraintsRead)
        return failure(Refused, tr("Error while importing profile: %1").arg(constraintsRead.errorMessage()));
    QList<Orvelo_Assortment> assortments;
    Orvelo_Assortment::listFromJson(document.value(QLatin1String("assortments")).toArray(), assortments);

    // Every mapping and assortment an entry names comes with the file (an
    // id of the target database would reach past the client's assortments).
    QSet<QUuid> fileMappings;
    for (const OV_MappingDefinition &mapping : std::as_const(mappings))
        fileMappings.insert(mapping.id());
    QSet<QUuid> fileAssortments;
    for (const Orvelo_Assortment &assortment : std::as_const(assortments))
        fileAssortments.insert(assortment.id());
    for (const OV_ImportProfileEntry &entry : std::as_const(entries)) {
        // A null id is allowed, as an entry need not name a mapping or an assortment.
        if (!entry.mappingId().isNull() && !fileMappings.contains(entry.mappingId()))
            return failure(Refused, tr("The profile entry %1 uses the mapping %2, which is not in the file.")
                                        .arg(entry.sequence())
                                        .arg(entry.mappingId().toString(QUuid::WithoutBraces)));
        if (!entry.assortmentId().isNull() && !fileAssortments.contains(entry.assortmentId()))
            return failure(Refused, tr("The profile entry %1 uses the assortment %2, which is not in the file.")
                                        .arg(entry.sequence())
                                        .arg(entry.assortmentId().toString(QUuid::WithoutBraces)));
    }

    OV_ImportProfile_DB_Object profileTable;
    profileTable.setConnection(m_connection);
    QList<OV_ImportProfile> sameName;
    if (!profileTable.select(sameName, {QVariant(profile.name())}, 1))
        return failure(Failed, tr("Import error : %1").arg(profileTable.lastError()));
    for (const OV_ImportProfile &stored : std::as_const(sameName)) {
        // Only a name that is equal to the letter is a clash; other rows the select may return are
        // passed over.
        if (stored.name() == profile.name())
            return failure(NameTaken, tr("Profile name already exists. Please choose another Profile name."));
    }

    // Replace lists: one stored under the file's id with the same content is
    // used; with other content the file's list gets a fresh id (and a free
    // name), so that no list other mappings use is overwritten.
    ListRows plannedHere;
    ListRows &listRows = early ? *early : plannedHere;
    if (!early) {
        if (const OV_Result<> read = readStoredLists(plannedHere); !read)
            return read.error();
    }
    for (qsizetype i = 0; i < lists.size(); ++i) {
        // The pairs cut out of the file, as stored.
        const auto rule = lists.at(i).mapAction() == OV_ImportReplaceList::ReplaceStrings ? ruleJson.constFind(i)
                                                                                          : ruleJson.cend();
        if (const OV_Result<> planned
            = planList(plannedHere, lists.at(i), rule != ruleJson.cend() ? &rule.value() : nullptr);
            !planned)
            return planned.error();
    }
    const QHash<QUuid, QUuid> &listIds = listRows.ids;

    // Constraints: by name (any letter case), then by conditions.
    OV_ImportConstraint_Db_Object constraintTable;
    constraintTable.setConnection(m_connection);
    QList<OrveloItem> rows;
    if (!constraintTable.select(rows, QVariantList(), -1))
        return failure(Failed, tr("Import error : %1").arg(constraintTable.lastError()));
    // Several stored constraints can share a name in lower case, so a plain hash would lose all
    // but one of them.
    QMultiHash<QString, OV_ImportConstraint> byName;
    QSet<QString> constraintNames;
    QSet<QUuid> constraintIdsTaken;
    for (const OrveloItem &row : std::as_const(rows)) {
        const OV_ImportConstraint stored = OV_ImportMappingController::constraintOf(row);
        byName.insert(stored.name().toLower(), stored);
        constraintNames.insert(stored.name().toLower());
        constraintIdsTaken.insert(stored.id());
    }
    QHash<QUuid, QUuid> constraintIds;
    QList<OrveloItem> constraintsToInsert;
    for (OV_ImportConstraint constraint : std::as_const(constraints)) {
        const QUuid fileId = constraint.id();
        // Names may differ in letter case only: one with the same
        // conditions is taken before any other is asked about.
        const QList<OV_ImportConstraint> named = byName.values(constraint.name().toLower());
        const auto same = std::find_if(named.cbegin(), named.cend(), [&](const OV_ImportConstraint &stored) {
            return sameConstraintDefinition(constraint, stored);
        });
        if (same != named.cend()) {
            // The file's constraint is not inserted; references to it are turned to the stored
            // one.
            constraintIds.insert(fileId, same->id());
            continue;
        }
        if (!named.isEmpty()) {
            const auto existing = named.cbegin();
            // No question while written rows wait in the transaction.
            if (early && ask)
                return OV_ResultError(QString(), QString(), AskInOrder);
            // Without a question function a clash is settled by a new name: with "Price" stored
            // under other conditions, the file's "price" becomes "price (1)".
            const Clash answer = ask ? ask(constraint.name()) : Clash::NewName;
            if (answer == Clash::Cancel)
                return failure(Cancelled, QString());
            if (answer == Clash::UseExisting) {
                constraintIds.insert(fileId, existing->id());
                continue;
            }
            const QString name = uniqueName(constraint.name(), constraintNames);
            if (name.isEmpty())
                return failure(Refused,
                               tr("Can not create a unique name for the constraint \"%1\".").arg(constraint.name()));
            constraint.setName(name);
        }
        // A free name does not make the id free, so the id is checked on its own. References are
        // entered in the map in both cases, even when the id stays the same.
        if (constraintIdsTaken.contains(constraint.id()))
            constraint.setId(QUuid::createUuid());
        constraintNames.insert(constraint.name().toLower());
        constraintIdsTaken.insert(constraint.id());
        constraintIds.insert(fileId, constraint.id());
        constraintsToInsert.append(OV_ImportMappingController::rowOf(constraint));
    }

    // Mappings always new; the profile id map takes mappings and assortments.
    QHash<QUuid, QUuid> profileIds;
    for (OV_MappingDefinition &mapping : mappings) {
        const QUuid fresh = QUuid::createUuid();
        // The file's id is noted before it is replaced, as the entries still name the mapping by
        // it.
        profileIds.insert(mapping.id(), fresh);
        mapping.setId(fresh);
        remapConstraintIds(mapping, constraintIds);
        remapReplaceListIds(mapping, listIds);
    }

    // Assortments by code among the current client's only.
    Orvelo_Assortment_Db_Object assortmentTable;
    assortmentTable.setConnection(m_connection);
    QList<Orvelo_Assortment> assortmentsToInsert;
    for (Orvelo_Assortment assortment : std::as_const(assortments)) {
        QList<Orvelo_Assortment> stored;
        if (!assortmentTable.select(stored, {QVariant(assortment.gln()), QVariant(clientId)},
                                    Orvelo_Assortment_Db_Object::ByAssortmentIdAndClient))
            return failure(Failed, tr("Import error : %1").arg(assortmentTable.lastError()));
        if (!stored.isEmpty()) {
            // An assortment of this client with the same code is used as it is stored; the other
            // content of the file's assortment is not taken over.
            profileIds.insert(assortment.id(), stored.first().id());
            continue;
        }
        const QUuid fresh = QUuid::createUuid();
        profileIds.insert(assortment.id(), fresh);
        assortment.setId(fresh);
        assortment.setClientId(clientId);
        assortmentsToInsert.append(assortment);
    }

    for (OV_ImportProfileEntry &entry : entries) {
        if (!entry.mappingId().isNull())
            entry.setMappingId(profileIds.value(entry.mappingId()));
        if (!entry.assortmentId().isNull())
            entry.setAssortmentId(profileIds.value(entry.assortmentId()));
        entry.setId(QUuid::createUuid());
        entry.setProfileId(profile.id());
    }
    profile.setEntries(entries);

    // Texts longer than their columns are refused, as the other imports do.
    OV_ImportProfileEntry_DB_Object entryTable;
    entryTable.setConnection(m_connection);
    OV_Result<> fits = checkLengths(profileTable.tableDef(), profile, tr("The profile"));
    // Each check runs only when those before it passed, so the message is about the first text
    // that does not fit. The mappings are missing here, since their rows are made later.
    if (fits)
        fits = checkLengthsIn(entryTable.tableDef(), entries, tr("A profile entry"));
    if (fits)
        fits = checkLengthsIn(constraintTable.tableDef(), constraintsToInsert, tr("A constraint"));
    if (fits)
        fits = checkLengthsIn(assortmentTable.tableDef(), assortmentsToInsert, tr("An assortment"));
    OV_Mapping_Db_Object mappingTable;
    mappingTable.setConnection(m_connection);
    if (!fits)
        return overlongRefusal(fits);

    // Each mapping row's text is made on the pool's threads (from a copy of
    // the mappings) while the connection writes the lists and constraints.
    QFuture<OrveloItem> mappingRowsMade = QtConcurrent::mapped(QList(mappings), &OV_MappingStore::toRow);
    // The writes, all or none.
    OV_TransactionScope scope(m_connection);
    QString writeError;
    // Starts at listRows.inserted: 0 in the usual order, behind the rows already sent in the early
    // one.
    if (!insertInStatementsBySize(listRows.table, listRows.rows, OV_ImportReplaceList_Db_Object::FieldJson,
                                  listRows.inserted))
        writeError = OV_TableFailure(listRows.table).message();
    // From here on a step runs only while writeError is empty, so the first failure is the one
    // reported and no later insert follows it.
    if (writeError.isEmpty() && !constraintTable.insertMulti(constraintsToInsert))
        writeError = OV_TableFailure(constraintTable).message();
    // Waits for all the rows. It is fetched even after a failed insert, so the work on the pool is
    // over before the function goes on.
    const QList<OrveloItem> mappingRows = mappingRowsMade.results();
    // The mapping rows are checked as they come, before they are written.
    fits = checkLengthsIn(mappingTable.tableDef(), mappingRows, tr("A mapping"));
    // Lists and constraints are already written at this point, so the refusal has to roll back
    // before it returns. A write error takes precedence and is handled at the end.
    if (writeError.isEmpty() && !fits) {
        scope.fail();
        scope.end();
        return overlongRefusal(fits);
    }
    if (writeError.isEmpty() && !insertInStatementsBySize(mappingTable, mappingRows, OV_Mapping_Db_Object::FieldJson))
        writeError = OV_TableFailure(mappingTable).message();
    if (writeError.isEmpty() && !assortmentsToInsert.isEmpty() && !assortmentTable.insert(assortmentsToInsert))
        writeError = OV_TableFailure(assortmentTable).message();
    // The profile and its entries are new: plain multi-row inserts, no
    // update of stored rows.
    if (writeError.isEmpty() && !profileTable.insertMulti({profile}))
        writeError = OV_TableFailure(profileTable).message();
    // The entries come last: they name the profile, the mappings and the assortments, which are in
    // place by then.
    if (writeError.isEmpty() && !entries.isEmpty() && !entryTable.insertMulti(entries))
        writeError = OV_TableFailure(entryTable).message();
    if (!writeError.isEmpty())
        scope.fail();
    // end() is called after a failure too, to close the transaction. Its result counts only when
    // no insert failed, so that it does not hide the first error.
    if (!scope.end() && writeError.isEmpty())
        writeError = scope.lastError().isEmpty() ? tr("the transaction was rolled back") : scope.lastError();
    if (!writeError.isEmpty())
        return failure(Failed, tr("Import error : %1").arg(writeError), writeError);

    // Cached reads of the ids written may be stale.
    OV_ImportMappingController::instance()->clearConstraints();
    return Done{tr("Import profile"),
                tr("The import profile \"%1\" was imported with %2 entries.").arg(profile.name()).arg(entries.size()),
                profile.id()};
}

// Compares the conditions alone, not the name or id. The entries must stand in the same order,
// while the values of one entry are compared as a set. Compare values are compared as text, so the
// number 5 and the text "5" are equal.
bool OV_ProfileExchange::sameConstraintDefinition(const OV_ImportConstraint &a, const OV_ImportConstraint &b)
{
    const QList<OV_ImportConstraintEntry> left = a.entries();
    const QList<OV_ImportConstraintEntry> right = b.entries();
    if (left.size() != right.size())
        return false;
    for (qsizetype i = 0; i < left.size(); ++i) {
        const OV_ImportConstraintEntry &x = left.at(i);
        const OV_ImportConstraintEntry &y = right.at(i);
        if (x.column() != y.column() || x.column2() != y.column2() || x.op() != y.op()
            || x.compareValue().toString() != y.compareValue().toString()
            || sortedValues(x.values()) != sortedValues(y.values()))
            return false;
    }
    return true;
}

// A constraint can be named by a column, by a constant or by a mapping entry at any depth, so all
// three places are gone through. An id missing from the map stays as it is.
void OV_ProfileExchange::remapConstraintIds(OV_MappingDefinition &mapping, const QHash<QUuid, QUuid> &constraintIds)
{
    if (constraintIds.isEmpty())
        return;
    remapMappingColumns(mapping, constraintIds, &OV_ImportColumnDef::constraintId,
                        &OV_ImportColumnDef::setConstraintId);
    QList<ORVMapEntry> entries = mapping.mappingEntries();
    if (remapEntries(entries, constraintIds))
        mapping.setMappingEntries(entries);
}

// Replace lists are named by columns and constants only, so the mapping entries are not touched.
// The column's mappingId is the id of a replace list here, not that of a mapping.
void OV_ProfileExchange::remapReplaceListIds(OV_MappingDefinition &mapping, const QHash<QUuid, QUuid> &listIds)
{
    if (!listIds.isEmpty())
        remapMappingColumns(mapping, listIds, &OV_ImportColumnDef::mappingId, &OV_ImportColumnDef::setMappingId);
}

// Expects the taken names in lower case and does not add its result to them; the caller does that.
// The base is cut to 80 characters, so with the longest suffix, " (999)", a name has at most 86.
// The plain name is not tried, and an empty text means that all 999 are taken.
QString OV_ProfileExchange::uniqueName(const QString &name, const QSet<QString> &takenLower)
{
    const QString base = OV_TextLength::leftCharacters(name, 80);
    for (int n = 1; n <= 999; ++n) {
        const QString candidate = QStringLiteral("%1 (%2)").arg(base).arg(n);
        if (!takenLower.contains(candidate.toLower()))
            return candidate;
    }
    return QString();
}

// Checks only the outer shape, so that the readers after it can take each part as a list of
// objects. A missing list is accepted and read as empty, but a part that is null is refused, as
// null is not undefined.
OV_Result<> OV_ProfileExchange::checkShape(const QJsonObject &document)
{
    const QJsonValue profile = document.value(QLatin1String("profile"));
    if (!profile.isObject())
        return OV_ResultError(tr("the part \"profile\" is not an object"));
    const QJsonValue entries = profile.toObject().value(QLatin1String("entries"));
    if (!entries.isUndefined() && !isListOfObjects(entries))
        return OV_ResultError(tr("the part \"profile/entries\" is not a list of objects"));
    for (const char *key : {"constraints", "fieldMapping", "mappings", "assortments"}) {
        const QJsonValue part = document.value(QLatin1String(key));
        if (!part.isUndefined() && !isListOfObjects(part))
            return OV_ResultError(tr("the part \"%1\" is not a list of objects").arg(QLatin1String(key)));
    }
    // A name of blanks only is refused as well. The trimmed text serves the test alone; the name
    // is stored as the file has it.
    if (!profile.toObject().value(QLatin1String("name")).isString()
        || profile.toObject().value(QLatin1String("name")).toString().trimmed().isEmpty())
        return OV_ResultError(tr("the profile has no name"));
    return {};
}
