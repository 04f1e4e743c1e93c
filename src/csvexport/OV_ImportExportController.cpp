/*
 * Exports the articles of an assortment as a main CSV file with one further file per mapped detail
 * list, or as exchange XML. A CSV export copies the mapping, picks a database connection for its
 * thread and first tries to stream rows straight into the files; a mapping or assortment that does
 * not suit this is loaded as articles and written from them. Simple column shapes are encoded
 * directly, others go through a tree of rows. A connection must be set before either export, and
 * while a CSV export runs its helpers work on tables that live only for that run.
 */
#include "csvexport/OV_ImportExportController.h"

#include "core/OV_PathHelper.h"
#include "core/QtCompat.h"
#include "core/datadef/OV_DataDef.h"
#include "core/datadef/OV_DataObjectManager.h"
#include "core/items/KQ_LaguageListModel.h"
#include "core/items/OV_GroupItem.h"
#include "csvexport/OV_CsvWriter.h"
#include "db/ORV_Db_Controller.h"
#include "db/OV_TableFailure.h"
#include "db/tables/Orvelo_Artikel_Db_Object.h"
#include "db/tables/OV_Supplier_DB_Object.h"
#include "db/tables/Orvelo_Assortment_Db_Object.h"
#include "xml/Orvelo_Adresse.h"
#include "xml/Orvelo_Header.h"
#include "xml/Orvelo_Lieferant.h"
#include "xml/Orvelo_Sortiment.h"
#include "xml/Orveloxml_StreamWriter.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QThread>

#include <algorithm>
#include <functional>

namespace {

const QString kClassifiAttribs = QStringLiteral("ClassifiAttribs");
const QString kClassAttribValues = QStringLiteral("ClassAttribValues");

// An empty path still gives one empty part, so taking the first or last part is valid for every
// entry.
QStringList pathParts(const ORVMapEntry &entry)
{
    return entry.columnName().split(QLatin1Char(','));
}

// A plain copy of an entry shares its data, so setting a column on it or filing it under another
// parent would reach the caller's mapping as well.
ORVMapEntry detachedCopy(const ORVMapEntry &entry)
{
    ORVMapEntry copy = entry;
    copy.detach();
    return copy;
}

// Makes a column the mapping does not have from its path alone: "article,Medien,QUELLE" gives the
// data definition QUELLE with all three parts as its parent definitions.
ORVMapEntry newColumn(const QString &path, int column)
{
    ORVMapEntry entry;
    const QStringList parts = path.split(QLatin1Char(','));
    entry.setColumnName(path);
    entry.setParentDataDefs(parts);
    entry.setDataDefinition(parts.last());
    entry.setColumn(column);
    return entry;
}

// Every placed entry of the tree whose path has three parts or more, by
// column; a later entry of the same column replaces the earlier one.
void collectColumns(const ORVMapEntry &entry, QMap<int, QString> &table)
{
    if (entry.column() >= 0 && entry.columnName().count(QLatin1Char(',')) > 1)
        table.insert(entry.column(), entry.columnName());
    for (const ORVMapEntry &child : entry.childList())
        collectColumns(child, table);
}

// Writes the file through a temporary name; nothing replaces an existing file
// unless every byte was written.
class CsvFile
{
public:
    explicit CsvFile(const QString &path) : m_file(path) {}
    bool open() { return m_file.open(QIODevice::WriteOnly); }
    QIODevice *device() { return &m_file; }
    bool commit() { return m_file.commit(); }
    QString errorString() const { return m_file.errorString(); }

private:
    // Destroyed without commit() it discards what was written, so a return before that point
    // leaves the target as it was.
    QSaveFile m_file;
};

// The where definition and values reading an assortment's articles by an
// article filter (packaging filters other than "all" read the active ones).
int columnReadWhere(const QUuid &assortmentId, int articleType, int packagingType, QVariantList &values)
{
    using A = Orvelo_Artikel_Db_Object;
    using C = OV_ImportExportController;
    if (packagingType == C::PackagingAll && articleType == C::ArticlesAll) {
        values = {assortmentId};
        return A::WhereAssortment;
    }
    values = {assortmentId, false};
    if (packagingType == C::PackagingAll && articleType == C::ArticlesDeleted)
        return A::WhereAssortmentDeleted;
    return A::WhereAssortmentActive;
}

// A cell's value as its text would be written, a string read in place.
void appendValue(QByteArray &bytes, const QVariant &value, OV_CsvWriter::Encoding encoding)
{
    // The cast below is valid only because the type was checked here; other types are converted to
    // text first.
    if (value.metaType().id() == QMetaType::QString)
        OV_CsvWriter::appendCsvField(bytes, *static_cast<const QString *>(value.constData()), encoding);
    else
        OV_CsvWriter::appendCsvField(bytes, value.toString(), encoding);
}

// The main file's lines for a mapping of plain article fields: one line per
// article, its cells in the order the row builder files them, without the
// row tree.
class PlainMainLines
{
public:
    // Follows the same choices as buildMainCsvRow(): the same groups, the same depth test on the
    // first entry of a group, cells in the same order. A change to one must be made to the other,
    // or the two ways would write different files. An entry with children or a deeper path makes
    // the mapping not plain, and append() must not be used then.
    PlainMainLines(const ORVMapEntry &root, int columnCount, OV_CsvWriter::Encoding encoding)
        : m_encoding(encoding)
    {
        for (const auto &group : OV_ImportExportController::entryGroups(root)) {
            if (group.second.isEmpty() || OV_ImportExportController::depthOf(group.second.first()) != 2)
                continue;
            for (const ORVMapEntry &child : group.second) {
                if (!child.childList().isEmpty() || OV_ImportExportController::depthOf(child) > 2)
                    m_plain = false;
                m_cells.append({child.column(), child.dataDefinition()});
            }
        }
        // The cell written at each column (a later cell of a column replaces
        // an earlier one), -1 for an empty field.
        m_cellAt.fill(-1, columnCount);
        // With three columns and the cells (0, EAN), (2, Name), (2, Label) the result is 0, -1, 2:
        // column 1 stays empty and Label replaces Name. A column behind the header makes the line
        // longer, as flattening a row tree does.
        for (qsizetype i = 0; i < m_cells.size(); ++i) {
            const int column = m_cells.at(i).first;
            if (column < 0)
                continue;
            if (column >= m_cellAt.size())
                m_cellAt.resize(column + 1, -1);
            m_cellAt[column] = int(i);
        }
        m_cellIds.fill(0, m_cells.size());
    }

    bool isPlain() const { return m_plain; }

    void append(const Orvelo_Artikel &article, QByteArray &bytes)
    {
        // The cells' field ids, looked up again only for an article of
        // another definition.
        const QHash<QString, int> &ids = article.dataDef().fieldIdsByName();
        // The address of the map is compared, not its content, so a run of articles sharing one
        // map costs one comparison each. A name the definition does not know gets id 0.
        if (&ids != m_idsFrom) {
            m_idsFrom = &ids;
            for (qsizetype i = 0; i < m_cells.size(); ++i)
                m_cellIds[i] = ids.value(m_cells.at(i).second, 0);
        }
        const OV_ValueMap &values = article.values();
        for (qsizetype column = 0; column < m_cellAt.size(); ++column) {
            if (column > 0)
                bytes.append(';');
            const int cell = m_cellAt.at(column);
            if (cell < 0)
                continue;
            // An article's value(id) is its stored value: read in place.
            const auto value = values.constFind(m_cellIds.at(cell));
            if (value != values.constEnd())
                appendValue(bytes, *value, m_encoding);
        }
        bytes.append("\r\n", 2);
    }

private:
    OV_CsvWriter::Encoding m_encoding;
    bool m_plain = true;
    // Column and field name of each cell, in filing order.
    QList<QPair<int, QString>> m_cells;
    // For each column the index of its cell in m_cells.
    QList<int> m_cellAt;
    // The field id of each cell in m_cells, for the definition m_idsFrom points into.
    QList<int> m_cellIds;
    // Null until the first article, so that one looks its ids up.
    const QHash<QString, int> *m_idsFrom = nullptr;
};

// Lines gathered and written to a device in blocks.
constexpr qsizetype kFlushAt = 65536;

void flushLines(QIODevice *device, QByteArray &bytes, qsizetype at = kFlushAt)
{
    // Callers pass 0 at the end to write whatever is left; the empty check avoids a pointless
    // write then. Shrinking to zero instead of clearing keeps the reserved memory for the next
    // block.
    if (bytes.size() >= at && !bytes.isEmpty()) {
        device->write(bytes);
        bytes.resize(0);
    }
}

// The main file holds more than the EAN.
bool hasMainFile(const QStringList &header)
{
    // A header of just "article,EAN" gives no main file, since the EAN is only the key of the
    // detail files; with "article,Name" beside it there is one.
    return !header.isEmpty()
           && !(header.size() == 1 && header.first().split(QLatin1Char(',')).last().toUpper() == QLatin1String("EAN"));
}

} // namespace

// A detail file whose columns are the article's own cells and fields of one
// detail list (paths of three parts): the merged row tree gives one line per
// record of the list, or one line without records, each field at its own
// column. Not plain (the row tree then writes it) for any other shape.
struct OV_ImportExportController::PlainDetailShape
{
    // Stays false on every early return of plainDetailShape(), so a shape counts as plain only
    // after all its checks.
    bool plain = false;
    QList<ORVMapEntry> own;
    // Unmapped fields are kept here as well: their column stays empty but still belongs to the
    // line.
    QList<ORVMapEntry> fields;
    QString table;
    // Used to ask an item for group items of the list; 0 means there are none to ask for and the
    // plain list is read.
    int tableNo = 0;
};

// The encoded lines of each article, in the order they were added, held
// in one block: rows of an article may come between those of others.
class OV_ImportExportController::ListLines
{
public:
    explicit ListLines(qsizetype articles) : m_first(articles, -1), m_last(articles, -1) {}

    // Appends a line of the article encoded by encode(bytes).
    template<class Encode>
    void add(qsizetype article, const Encode &encode)
    {
        const qsizetype begin = m_bytes.size();
        encode(m_bytes);
        const qsizetype line = m_lines.size();
        m_lines.append({begin, m_bytes.size() - begin, -1});
        if (m_last.at(article) < 0)
            m_first[article] = line;
        else
            m_lines[m_last.at(article)].next = line;
        m_last[article] = line;
    }
    bool has(qsizetype article) const { return article < m_first.size() && m_first.at(article) >= 0; }
    void appendTo(qsizetype article, QByteArray &out) const
    {
        // Follows the chain until -1, so an article without lines appends nothing.
        for (qsizetype line = m_first.at(article); line >= 0; line = m_lines.at(line).next)
            out.append(m_bytes.constData() + m_lines.at(line).begin, m_lines.at(line).length);
    }

private:
    struct Line
    {
        qsizetype begin;
        qsizetype length;
        qsizetype next;
    };
    QByteArray m_bytes;
    QList<Line> m_lines;
    QList<qsizetype> m_first;
    QList<qsizetype> m_last;
};

// The encoded own cells of every article, the same count for each, in one
// block.
class OV_ImportExportController::OwnCells
{
public:
    explicit OwnCells(qsizetype perArticle) : m_perArticle(perArticle) {}

    // Appends the next cell, in article order, encoded by encode(bytes).
    template<class Encode>
    void add(const Encode &encode)
    {
        encode(m_bytes);
        m_ends.append(m_bytes.size());
    }
    void appendTo(qsizetype article, qsizetype cell, QByteArray &out) const
    {
        // Only the end of each cell is stored; it begins where the one before it ends. With two
        // cells per article, cell 0 of article 1 is entry 2 and begins at the end of entry 1. This
        // holds only if every article adds exactly m_perArticle cells, in article order.
        const qsizetype at = article * m_perArticle + cell;
        const qsizetype begin = at == 0 ? 0 : m_ends.at(at - 1);
        out.append(m_bytes.constData() + begin, m_ends.at(at) - begin);
    }

private:
    qsizetype m_perArticle;
    QByteArray m_bytes;
    QList<qsizetype> m_ends;
};

// Sorts the columns of a detail file into article cells and fields of one list, or gives up with
// plain still false. Both the streamed export and writeSeparateCsvFiles() rely on the answer to
// skip the row tree.
OV_ImportExportController::PlainDetailShape OV_ImportExportController::plainDetailShape(const ORVMapEntry &tableRoot,
                                                                                        int columnCount)
{
    using C = OV_ImportExportController;
    PlainDetailShape shape;
    const C::EntryGroups groups = C::entryGroups(tableRoot);
    // These columns need records repeated to line up with deeper lists, which the direct writer
    // does not do.
    if (C::hasClassificationColumns(groups) || !C::intermediateColumns(groups).isEmpty())
        return shape;
    QSet<int> columns;
    for (const auto &group : groups) {
        // A field twice makes a longer list of records in the row tree.
        if (group.second.size() != 1)
            return shape;
        const ORVMapEntry &child = group.second.first();
        const int column = child.column();
        // The direct writers index a line by these columns without a check, so each must lie
        // within the header and be used once.
        if (column < 0 || column >= columnCount || columns.contains(column) || !child.childList().isEmpty())
            return shape;
        columns.insert(column);
        if (C::depthOf(child) <= 2) {
            shape.own.append(child);
            continue;
        }
        const QStringList parts = pathParts(child);
        // Only fields lying directly in one and the same list qualify; a deeper path or a second
        // list would need merging.
        if (parts.size() != 3 || (!shape.fields.isEmpty() && parts.at(1) != shape.table))
            return shape;
        shape.table = parts.at(1);
        shape.fields.append(child);
    }
    const OV_DataObjectManager *manager = OV_DataObjectManager::instance();
    if (!shape.table.isEmpty() && manager->hasDataDef(shape.table))
        shape.tableNo = manager->dataDefNo(shape.table, 0);
    shape.plain = true;
    return shape;
}

OV_ImportExportController::OV_ImportExportController(QObject *parent) : QObject(parent) {}

OV_ImportExportController::~OV_ImportExportController() = default;

// The tables are created on the first call and afterwards only pointed to the new connection. Both
// exports refuse to run until this has been called, as they test for the article table.
void OV_ImportExportController::setDbConnection(const Orvelo_DB_Connection &connection)
{
    m_connection = connection;
    if (!m_assortmentTable)
        m_assortmentTable = std::make_unique<Orvelo_Assortment_Db_Object>();
    if (!m_articleTable)
        m_articleTable = std::make_unique<Orvelo_Artikel_Db_Object>();
    m_assortmentTable->setConnection(m_connection);
    m_articleTable->setConnection(m_connection);
}

// Returns false in every case, so a caller can leave with the message in one statement or use it
// as the right side of an "or".
bool OV_ImportExportController::fail(const QString &message)
{
    m_lastMessage = message;
    return false;
}

// A cancelled read can look like a successful one, so callers ask this after reading and before
// they write or commit. Either the flag of this object or that of the table is enough.
bool OV_ImportExportController::stopsOnCancel(const Orvelo_DB_BaseObject &table)
{
    if (!m_cancel && !table.isCancelled())
        return false;
    m_lastMessage = tr("CSV export cancelled");
    return true;
}

// ---------------------------------------------------------------- export

bool OV_ImportExportController::exportCsv(const QString &target, const QList<ORVMapEntry> &mapping,
                                          const QUuid &assortmentId, const QString &encodingName,
                                          int articleType, int packagingType)
{
    m_lastMessage.clear();
    m_cancel = false;
    // Returns without a message, unlike the checks that follow.
    if (assortmentId.isNull())
        return false;
    const QString encoding = OV_CsvWriter::canonicalEncoding(encodingName);
    if (encoding.isEmpty())
        return fail(tr("Unknown encoding %1").arg(encodingName));
    if (!m_articleTable)
        return fail(tr("Can not load articles, error %1").arg(tr("no database connection")));

    // The mapping's entries are shared handles: work on copies of our own.
    QList<ORVMapEntry> entries;
    for (const ORVMapEntry &entry : mapping)
        entries.append(detachedCopy(entry));

    // The statements of this export run on a connection of this thread:
    // the given one when it belongs to this thread (its page cache is warm),
    // else a clone.
    Orvelo_DB_Connection own = m_connection;
    const QSqlDriver *driver = own.database().driver();
    const bool ownThread = own.isOpen() && driver && driver->thread() == QThread::currentThread();
    // Qt allows a database connection to be used only in the thread that created it, hence the
    // clone for a foreign thread. An empty name also tells the end of the method that there is no
    // clone to remove.
    const QString cloneName = ownThread ? QString() : own.cloneConnection();
    if (!ownThread && cloneName.isEmpty())
        return fail(tr("Can not load articles, error %1").arg(own.lastError()));
    bool ok = false;
    {
        Orvelo_Artikel_Db_Object articles;
        Orvelo_Assortment_Db_Object assortments;
        articles.setConnection(own);
        assortments.setConnection(own);
        // Helpers such as isPoolAssortment() and loadExportArticles() prefer these pointers to the
        // member tables, whose connection may belong to another thread. They point to local
        // objects and must be null again before this block ends.
        m_runArticles = &articles;
        m_runAssortments = &assortments;
        // A cancel marks the table on this thread, where its reads look.
        connect(
            &articles, &Orvelo_DB_BaseObject::itemsProcessed, this,
            [this, &articles] {
                if (m_cancel)
                    articles.setCancelled(true);
            },
            Qt::DirectConnection);

        // Decides much of what follows: pool articles need no base articles, so they can be read
        // by column, streamed, or written just as they were loaded.
        const bool pool = isPoolAssortment(assortmentId);
        // Detail lists are read only when a column reaches into them, and
        // only the lists the columns reach: the others are not written.
        const bool needsDetails = std::any_of(entries.cbegin(), entries.cend(), [](const ORVMapEntry &e) {
            return e.parentDataDefs().size() != 2 || !e.childList().isEmpty();
        });
        const QStringList detailDefs = needsDetails ? mappedDetailDefs(entries) : QStringList();
        // Pool articles have no base to fill them in: a mapping needs only
        // its own article columns and those its lists link by.
        if (pool)
            m_runColumns = mappedArticleColumns(entries, articles, detailDefs);
        Q_EMIT setDialogText(tr("Laoding articles..."));
        // All rows of the assortment read: their details come in one
        // read over the assortment, not batch by batch.
        const bool whole = needsDetails && articleType == ArticlesAll && packagingType == PackagingAll;
        // Streaming is tried only when nothing has to be loaded batch by batch and the needed
        // columns are known. A true result means the export is finished, well or badly, with the
        // outcome in ok; false means no target was touched and the regular way has to run.
        const bool streamed = pool && (!needsDetails || whole) && !m_runColumns.isEmpty()
                              && exportPlainPoolCsv(target, entries, assortmentId, encoding, articleType,
                                                    packagingType, articles, detailDefs, ok);
        QString error;
        QList<Orvelo_Artikel> toLoad;
        if (!streamed)
            toLoad = loadExportArticles(assortmentId, pool, articleType, packagingType, error);
        // The column list belongs to this one read; left in place it would make a later read on
        // the run's table fetch partial rows too.
        m_runColumns.clear();
        QList<Orvelo_Artikel> exportList;
        if (!error.isEmpty()) {
            fail(tr("Can not load articles, error %1").arg(error));
        } else if (!streamed && stopsOnCancel(articles)) {
            // Nothing is written after a cancel.
        } else if (!toLoad.isEmpty()) {
            const auto toProcess = connect(&articles, &Orvelo_DB_BaseObject::itemsToProcess, this,
                                           &OV_ImportExportController::setMaximum, Qt::DirectConnection);
            const auto processed = connect(&articles, &Orvelo_DB_BaseObject::itemsProcessed, this,
                                           &OV_ImportExportController::setValue, Qt::DirectConnection);
            Q_EMIT setDialogText(tr("Loading article details..."));
            Q_EMIT setMaximum(int(toLoad.size()));
            // Pool articles (without bases) are complete as loaded, or with
            // the details of the whole pool.
            const bool asLoaded = pool && (!needsDetails || whole);
            // A cancelled load reports success with the articles unchanged.
            bool loaded = (!whole || articles.loadDynamicAssortmentData(toLoad, assortmentId, detailDefs)
                           || fail(tr("Can not load article details, error %1").arg(articles.lastError())))
                          && !stopsOnCancel(articles);
            int batchNo = 0;
            for (qsizetype from = 0; from < toLoad.size() && loaded; from += batchSize) {
                Q_EMIT setValue(++batchNo);
                // Nothing is left to load here, so the loop only reports progress; the articles
                // move to the export list in one swap afterwards.
                if (asLoaded)
                    continue;
                QList<Orvelo_Artikel> batch = toLoad.mid(from, batchSize);
                QList<QUuid> baseIds;
                // Gathers the base articles this batch refers to. Pool articles have none, so the
                // loop ends at once for them.
                for (const Orvelo_Artikel &article : batch) {
                    if (pool)
                        break;
                    const QUuid baseId = article.baseArticleId();
                    if (!baseId.isNull())
                        baseIds.append(baseId);
                }
                if (needsDetails && !whole && !articles.loadDynamicArticleData(batch, detailDefs)) {
                    loaded = fail(tr("Can not load article details, error %1").arg(articles.lastError()));
                    break;
                }
                // Articles outside the pool are completed from their base articles. The bases are
                // read once per batch, with the same detail lists as the batch if any are needed,
                // and keyed by id for the lookup.
                if (!pool) {
                    QList<Orvelo_Artikel> baseArticles;
                    if (!baseIds.isEmpty()
                        && (!articles.selectByIds(baseIds, baseArticles, false)
                            || (needsDetails && !articles.loadDynamicArticleData(baseArticles, detailDefs)))) {
                        loaded = fail(tr("Can not load base articles, error %1").arg(articles.lastError()));
                        break;
                    }
                    QHash<QUuid, Orvelo_Artikel> bases;
                    for (const Orvelo_Artikel &base : baseArticles)
                        bases.insert(base.id(), base);
                    Orvelo_Artikel::resolveOriginAndPackages(batch, bases, 2, false);
                }
                // Asked for each batch because a cancelled load reports success; without it
                // half-loaded articles would be written.
                if (stopsOnCancel(articles)) {
                    loaded = false;
                    break;
                }
                // The batch is a copy taken from toLoad and holds the loaded details, so it and
                // not the original goes into the export list.
                exportList.append(batch);
            }
            if (asLoaded)
                exportList.swap(toLoad);
            disconnect(toProcess);
            disconnect(processed);
            if (loaded && exportList.isEmpty()) {
                fail(tr("no articles to export"));
            } else if (loaded) {
                Q_EMIT setDialogText(tr("Exporting main CSV file..."));
                ok = writeMainCsv(target, exportList, entries, encoding);
                Q_EMIT setDialogText(tr("Exporting separate CSV files..."));
                // The call stands before "&& ok" so that the detail files are still written when
                // the main file failed; the result is true only if both worked.
                ok = writeSeparateCsvFiles(target, exportList, entries, encoding) && ok;
            }
        }
        m_runArticles = nullptr;
        m_runAssortments = nullptr;
    }
    // The tables went with the block above and this releases the last local handle. Qt requires
    // that nothing uses a connection any more when it is removed.
    own = Orvelo_DB_Connection();
    if (!cloneName.isEmpty())
        QSqlDatabase::removeDatabase(cloneName);
    return ok;
}

struct OV_ImportExportController::PlanFile
{
    DetailFile detail;
    PlainDetailShape shape;
    // The article field the list links by (0: the file has no list), the
    // list's field ids of the shape's mapped fields, and each own cell's
    // index in ownEntries.
    int linkField = 0;
    // Unmapped fields have no entry here, so positions in this list differ from those in
    // shape.fields when there are any.
    QList<int> fieldIds;
    QList<int> ownAt;
    // What each column of a line takes: nothing, an own cell (its
    // index in ownEntries) or a list field (its index in fieldIds; a
    // language id written as its code).
    enum class Take { Nothing, Own, Field, Language };
    // Indexed by column, with one entry for each header field.
    QList<std::pair<Take, int>> columns;
};

struct OV_ImportExportController::ByRowsPlan
{
    using File = PlanFile;
    // Every detail file in writing order (those without a header too).
    QList<File> files;
    // The article cells the files take, each once by field name.
    QList<ORVMapEntry> ownEntries;
    // Each link field once. The link values gathered while streaming are kept in one list per
    // entry here, in the same order.
    QList<int> linkFields;
};

// Works out before any row is read what every detail file takes from the article and from its
// list. It gives no plan as soon as one entry or file needs the row tree or a list has no link
// field, since either all files are written by rows or none is.
std::optional<OV_ImportExportController::ByRowsPlan>
OV_ImportExportController::byRowsPlan(const QList<ORVMapEntry> &entries, const QUuid &assortmentId,
                                      const QStringList &detailDefs)
{
    Orvelo_Artikel_Db_Object *table = m_runArticles;
    if (!table)
        return std::nullopt;
    // Every entry is a plain main column or a column of a detail file.
    for (const ORVMapEntry &entry : entries) {
        // Accepts entries without children that have either two parent definitions or a path of
        // three parts or more.
        if (!entry.childList().isEmpty() || (entry.parentDataDefs().size() != 2 && pathParts(entry).size() < 3))
            return std::nullopt;
    }
    const OV_DataObjectManager *manager = OV_DataObjectManager::instance();
    ByRowsPlan plan;
    QStringList ownNames;
    for (const DetailFile &detail : detailFiles(entries)) {
        // A file without a header is kept in the plan although it is not written, so that
        // positions and progress match the list of detail files.
        ByRowsPlan::File file{detail, {}, 0, {}, {}, {}};
        if (!detail.header.isEmpty()) {
            file.shape = plainDetailShape(detail.tableRoot, int(detail.header.size()));
            if (!file.shape.plain)
                return std::nullopt;
        }
        if (!file.shape.fields.isEmpty()) {
            // The article field whose value leads to the records of this list; with 0 there is no
            // such single field and the list cannot be read apart from its articles.
            file.linkField = table->assortmentListLinkField(assortmentId, detailDefs, file.shape.table);
            if (file.linkField == 0)
                return std::nullopt;
            // Rows come without their definition: each field by the id its
            // name has in the list's definition, as a loaded row reads it.
            const QHash<QString, int> &ids = manager->dataDef(file.shape.table).fieldIdsByName();
            for (const ORVMapEntry &field : std::as_const(file.shape.fields)) {
                if (!field.isUnmapped())
                    file.fieldIds.append(ids.value(field.dataDefinition(), 0));
            }
            if (!plan.linkFields.contains(file.linkField))
                plan.linkFields.append(file.linkField);
        }
        for (const ORVMapEntry &own : std::as_const(file.shape.own)) {
            // Files share their article cells: if two files both take the EAN, it is encoded once
            // per article and both files refer to index 0.
            qsizetype at = ownNames.indexOf(own.dataDefinition());
            if (at < 0) {
                at = ownNames.size();
                ownNames.append(own.dataDefinition());
                plan.ownEntries.append(own);
            }
            file.ownAt.append(int(at));
        }
        using Take = ByRowsPlan::File::Take;
        // Columns that nothing claims below stay Nothing and are written as empty fields.
        file.columns.fill({Take::Nothing, 0}, detail.header.size());
        for (qsizetype j = 0; j < file.shape.own.size(); ++j)
            file.columns[file.shape.own.at(j).column()] = {Take::Own, file.ownAt.at(j)};
        // Counts in step with fieldIds, which skipped the unmapped fields too. For the fields A,
        // an unmapped one and B, column A takes index 0, column B index 1, and the column between
        // them stays empty.
        int next = 0;
        for (const ORVMapEntry &field : std::as_const(file.shape.fields)) {
            if (field.isUnmapped())
                continue;
            const bool language = field.dataDefinition() == QLatin1String("LanguageId");
            file.columns[field.column()] = {language ? Take::Language : Take::Field, next++};
        }
        plan.files.append(file);
    }
    return plan;
}

// Writes the main file while the rows arrive, keeps the few values the detail files need, then
// reads and writes those files. False means the caller must run the regular way; true means the
// export was dealt with here and ok holds the result, also after an error or a cancel.
bool OV_ImportExportController::exportPlainPoolCsv(const QString &target, const QList<ORVMapEntry> &entries,
                                                   const QUuid &assortmentId, const QString &encoding,
                                                   int articleType, int packagingType,
                                                   Orvelo_Artikel_Db_Object &table, const QStringList &detailDefs,
                                                   bool &ok)
{
    // These two filters choose articles through separate id queries, see loadExportArticles(),
    // which the single read here does not cover.
    if (packagingType == PackagingBaseOnly || packagingType == PackagingPackagesOnly)
        return false;
    ORVMapEntry root;
    const QStringList header = mainCsvHeader(entries, &root);
    // Without a main file (only the key mapped) only detail files are written.
    const bool mainFile = hasMainFile(header);
    // With neither a main file nor detail lists there is nothing to stream.
    if (!mainFile && detailDefs.isEmpty())
        return false;
    const OV_CsvWriter::Encoding kind = OV_CsvWriter::encodingOf(encoding);
    PlainMainLines lines(root, int(header.size()), kind);
    if (mainFile && !lines.isPlain())
        return false;
    std::optional<ByRowsPlan> plan;
    if (!detailDefs.isEmpty()) {
        plan = byRowsPlan(entries, assortmentId, detailDefs);
        if (!plan)
            return false;
    }
    // A file that cannot be opened is reported the regular way.
    CsvFile file(target);
    if (mainFile && !file.open())
        return false;
    QByteArray bytes;
    bytes.reserve(kFlushAt + 4096);
    if (mainFile && !OV_CsvWriter::encodeCsvLine(header, kind, bytes))
        return false;
    // What the detail files take of each article: its link values (each a
    // uuid, else the regular way runs) and its own cells.
    QList<QList<QUuid>> linkIds(plan ? plan->linkFields.size() : 0);
    const QList<ORVMapEntry> ownEntries = plan ? plan->ownEntries : QList<ORVMapEntry>();
    OwnCells ownCells(ownEntries.size());
    // The own cells' field ids, looked up again only for an article of
    // another definition.
    QList<int> ownIds(ownEntries.size(), 0);
    const QHash<QString, int> *ownIdsFrom = nullptr;
    QList<bool> ownLanguage;
    for (const ORVMapEntry &own : ownEntries)
        ownLanguage.append(own.dataDefinition() == QLatin1String("LanguageId"));
    bool linked = true;
    const auto keep = [&](const Orvelo_Artikel &article) {
        for (qsizetype k = 0; k < linkIds.size(); ++k) {
            const QVariant value = article.value(plan->linkFields.at(k));
            // Once a link is no uuid, linked stays false and null ids are appended, so the cast is
            // reached only for a checked value and the lists keep one entry per article. The ids
            // are then not used, because the method returns false after the read.
            linked = linked && value.metaType().id() == QMetaType::QUuid && !Qt5Compat::isNull(value);
            linkIds[k].append(linked ? *static_cast<const QUuid *>(value.constData()) : QUuid());
        }
        if (ownEntries.isEmpty())
            return;
        const QHash<QString, int> &ids = article.dataDef().fieldIdsByName();
        if (&ids != ownIdsFrom) {
            ownIdsFrom = &ids;
            for (qsizetype j = 0; j < ownEntries.size(); ++j)
                ownIds[j] = ids.value(ownEntries.at(j).dataDefinition(), 0);
        }
        for (qsizetype j = 0; j < ownEntries.size(); ++j) {
            // Exactly one cell is added for each entry, empty values included, since OwnCells
            // finds a cell by counting.
            ownCells.add([&](QByteArray &bytes) {
                const QVariant value = article.value(ownIds.at(j));
                if (ownLanguage.at(j))
                    OV_CsvWriter::appendCsvField(bytes, languageCode(value), kind);
                else
                    appendValue(bytes, value, kind);
            });
        }
    };
    // Each row's line is written when the next row starts and after the
    // last; the file is renamed into place only when every row is in.
    Orvelo_Artikel current;
    // Each row starts from a copy of one new article: its definition is
    // looked up once, not per row.
    const Orvelo_Artikel blank;
    qint64 rows = 0;
    const auto take = [&]() {
        keep(current);
        if (!mainFile)
            return;
        lines.append(current, bytes);
        flushLines(file.device(), bytes);
    };
    // Articles keep the base row writes when their class does: the rows
    // then fill them with the definition looked up once.
    const Orvelo_DB_BaseObject::RowSink sink{[&]() -> OrveloItem * {
                                                 // For three rows the first call takes nothing, the
                                                 // second takes row one, the third row two, and the
                                                 // take() after the read adds row three. Without that
                                                 // last call the final article would be lost.
                                                 if (rows > 0)
                                                     take();
                                                 // Starting from the blank article also clears the
                                                 // fields of the previous row.
                                                 current = blank;
                                                 ++rows;
                                                 return &current;
                                             },
                                             OV_ItemClass::keepsBaseRowWrites<Orvelo_Artikel>()};
    QVariantList values;
    const int where = columnReadWhere(assortmentId, articleType, packagingType, values);
    // A failed read is final: returning true keeps the caller from reading again the regular way,
    // and the unfinished file is dropped because it is not committed.
    if (!table.selectColumnRows(m_runColumns, values, where, sink)) {
        const QString error = OV_TableFailure(table, tr("select failed")).message();
        ok = fail(tr("Can not load articles, error %1").arg(error));
        return true;
    }
    if (stopsOnCancel(table)) {
        ok = false;
        return true;
    }
    if (rows == 0) {
        // No articles: no file, as the regular way.
        ok = false;
        return true;
    }
    take();
    // Some article had no usable link, so its detail records cannot be matched here. The main file
    // written so far has only its temporary name and vanishes on return, and the regular way
    // starts over.
    if (!linked)
        return false;
    if (mainFile)
        flushLines(file.device(), bytes, 0);
    Q_EMIT setDialogText(tr("Loading article details..."));
    Q_EMIT setMaximum(int(rows));
    int batchNo = 0;
    for (qint64 from = 0; from < rows; from += batchSize)
        Q_EMIT setValue(++batchNo);
    // The lists of the detail files, before any file takes its name.
    QList<std::shared_ptr<ListLines>> listLines;
    // A failed or cancelled read of the lists therefore leaves the files of an earlier export as
    // they were.
    if ((plan && !readPlanLists(*plan, assortmentId, detailDefs, linkIds, ownCells, rows, kind, listLines))
        || stopsOnCancel(table)) {
        ok = false;
        return true;
    }
    Q_EMIT setDialogText(tr("Exporting main CSV file..."));
    if (mainFile) {
        ok = file.commit() || fail(tr("can not write file %1: %2").arg(target, file.errorString()));
    } else {
        // As writeMainCsv: an earlier main file of the target goes.
        if (QFileInfo::exists(target))
            QFile::remove(target);
        ok = true;
    }
    Q_EMIT setDialogText(tr("Exporting separate CSV files..."));
    // Written even after the main file failed, as in the regular way; ok stays false then.
    if (plan)
        ok = writePlanFiles(target, *plan, listLines, ownCells, rows, encoding) && ok;
    return true;
}

// Puts a line together from cells encoded earlier and, if there is one, a record of the list. With
// a null row the list columns stay empty but keep their separators: an own cell K followed by two
// list columns gives K;; and the line end.
void OV_ImportExportController::appendPlanLine(const PlanFile &file, const OwnCells &own,
                                               qsizetype article, const OrveloItem *row,
                                               OV_CsvWriter::Encoding kind, QByteArray &bytes)
{
    using Take = ByRowsPlan::File::Take;
    for (qsizetype c = 0; c < file.columns.size(); ++c) {
        if (c > 0)
            bytes.append(';');
        const auto [take, at] = file.columns.at(c);
        if (take == Take::Own)
            own.appendTo(article, at, bytes);
        else if (take == Take::Field && row)
            appendValue(bytes, row->value(file.fieldIds.at(at)), kind);
        else if (take == Take::Language && row)
            OV_CsvWriter::appendCsvField(bytes, languageCode(row->value(file.fieldIds.at(at))), kind);
    }
    bytes.append("\r\n", 2);
}

bool OV_ImportExportController::readPlanLists(const ByRowsPlan &plan, const QUuid &assortmentId,
                                              const QStringList &detailDefs, const QList<QList<QUuid>> &linkIds,
                                              const OwnCells &own, qint64 articles, OV_CsvWriter::Encoding kind,
                                              QList<std::shared_ptr<ListLines>> &listLines)
{
    for (const ByRowsPlan::File &file : plan.files) {
        // Every file gets an entry, null for one without a list, so that listLines and plan.files
        // share their index.
        listLines.append(nullptr);
        if (file.linkField == 0)
            continue;
        auto lines = std::make_shared<ListLines>(articles);
        // A line per row, as the row tree of a loaded list gives it.
        const auto visit = [&](qsizetype article, const OrveloItem &row) {
            // Records may arrive in any order of articles. Each is encoded at once and chained to
            // its article, so the records themselves need not be kept.
            lines->add(article, [&](QByteArray &bytes) { appendPlanLine(file, own, article, &row, kind, bytes); });
        };
        // The link values in reading order, so a position in this list is the article number that
        // visit receives.
        const QList<QUuid> &ids = linkIds.at(plan.linkFields.indexOf(file.linkField));
        if (!m_runArticles->visitAssortmentList(ids, assortmentId, detailDefs, file.shape.table, file.fieldIds,
                                                visit))
            return fail(tr("Can not load article details, error %1").arg(m_runArticles->lastError()));
        listLines.last() = lines;
    }
    return true;
}

bool OV_ImportExportController::writePlanFiles(const QString &target, const ByRowsPlan &plan,
                                               const QList<std::shared_ptr<ListLines>> &listLines,
                                               const OwnCells &own, qint64 articles, const QString &encoding)
{
    if (plan.files.isEmpty())
        return true;
    const OV_CsvWriter::Encoding kind = OV_CsvWriter::encodingOf(encoding);
    Q_EMIT setMaximum(int(plan.files.size()));
    int g = 0;
    bool ok = true;
    // A file that cannot be opened or committed does not stop the others; the method returns false
    // at the end and the message of the latest failure remains.
    for (qsizetype f = 0; f < plan.files.size(); ++f) {
        Q_EMIT setValue(++g);
        const ByRowsPlan::File &detail = plan.files.at(f);
        if (detail.detail.header.isEmpty())
            continue;
        const QString path = detailFileName(target, detail.detail.name);
        CsvFile file(path);
        if (!file.open()) {
            ok = fail(tr("can not open file %1!").arg(path));
            continue;
        }
        writeCsvLine(file.device(), detail.detail.header, encoding);
        const ListLines *lines = listLines.at(f).get();
        QByteArray bytes;
        bytes.reserve(kFlushAt + 4096);
        // Goes by article number, which gives the detail files the article order of the read and
        // so of the main file, in whatever order the records came.
        for (qsizetype article = 0; article < articles; ++article) {
            // An article without rows: one line of its own cells.
            if (lines && lines->has(article))
                lines->appendTo(article, bytes);
            else
                appendPlanLine(detail, own, article, nullptr, kind, bytes);
            flushLines(file.device(), bytes);
        }
        flushLines(file.device(), bytes, 0);
        if (!file.commit())
            ok = fail(tr("can not write file %1: %2").arg(path, file.errorString()));
    }
    return ok;
}

// ---------------------------------------------------------------- articles

bool OV_ImportExportController::isPoolAssortment(const QUuid &assortmentId)
{
    // During an export the run's table is used, as its connection fits the current thread;
    // otherwise the member table.
    Orvelo_Assortment_Db_Object *table = m_runAssortments ? m_runAssortments : m_assortmentTable.get();
    if (!table || assortmentId.isNull())
        return false;
    // A client set on this object comes first; without one the client of the database controller
    // decides whose pool is meant.
    const QUuid client = m_clientId.isNull() ? ORV_Db_Controller::instance()->clientId() : m_clientId;
    const QUuid poolId = table->poolAssortmentId(client);
    return !poolId.isNull() && poolId == assortmentId;
}

// Reads the articles the two filters ask for. Errors go into the text passed in and not into
// m_lastMessage, so an empty result with an empty error simply means there are no such articles.
QList<Orvelo_Artikel> OV_ImportExportController::loadExportArticles(const QUuid &assortmentId, bool pool,
                                                                    int articleType, int packagingType,
                                                                    QString &error)
{
    QList<Orvelo_Artikel> result;
    Orvelo_Artikel_Db_Object *table = m_runArticles ? m_runArticles : m_articleTable.get();
    if (!table) {
        error = tr("no database connection");
        return result;
    }
    const bool byPackaging = packagingType == PackagingBaseOnly || packagingType == PackagingPackagesOnly;
    if (!byPackaging) {
        bool ok = false;
        // The columns were worked out for the run's table, so they are used with that table only;
        // without them whole rows are read.
        if (!m_runColumns.isEmpty() && table == m_runArticles) {
            // Rows go straight into the result, without a list to copy from.
            const Orvelo_DB_BaseObject::RowSink sink{[&result]() -> OrveloItem * {
                                                         result.append(Orvelo_Artikel());
                                                         return &result.last();
                                                     },
                                                     OV_ItemClass::keepsBaseRowWrites<Orvelo_Artikel>()};
            QVariantList values;
            const int where = columnReadWhere(assortmentId, articleType, packagingType, values);
            ok = table->selectColumnRows(m_runColumns, values, where, sink);
            // Rows may have been appended before the failure, and a partial list must not pass for
            // the result.
            if (!ok)
                result.clear();
        } else if (packagingType != PackagingAll)
            ok = table->selectActiveAssortmentArticles(result, assortmentId);
        else if (articleType == ArticlesAll)
            ok = table->selectAssortmentArticles(result, assortmentId);
        else if (articleType == ArticlesDeleted)
            ok = table->selectDeletedAssortmentArticles(result, assortmentId);
        else
            ok = table->selectActiveAssortmentArticles(result, assortmentId);
        if (!ok)
            error = OV_TableFailure(*table, tr("select failed")).message();
        return result;
    }

    const bool packages = packagingType == PackagingPackagesOnly;
    // Both filters together choose one of six id queries. Where the article type is neither
    // deleted nor active, the queries without such a condition are used.
    const Orvelo_Artikel_Db_Object::IdList found =
        articleType == ArticlesDeleted
            ? (packages ? table->selectDeletedIdsWithOuterPackaging(assortmentId, pool)
                        : table->selectDeletedIdsWithoutOuterPackaging(assortmentId, pool))
        : articleType == ArticlesActive
            ? (packages ? table->selectActiveIdsWithOuterPackaging(assortmentId, pool)
                        : table->selectActiveIdsWithoutOuterPackaging(assortmentId, pool))
            : (packages ? table->selectIdsWithOuterPackaging(assortmentId, pool)
                        : table->selectIdsWithoutOuterPackaging(assortmentId, pool));
    if (!found) {
        error = found.error().message();
        return result;
    }
    const QList<QUuid> &ids = *found;
    if (ids.isEmpty())
        return result;

    QList<QUuid> load;
    if (pool) {
        load = ids;
    } else {
        QList<Orvelo_Artikel> own;
        if (!table->selectAssortmentArticles(own, assortmentId)) {
            error = table->lastError();
            return result;
        }
        // Outside the pool the ids found are those of base articles. If B1 was found and the
        // assortment holds A1 based on B1 and A2 based on B2, only A1 is loaded.
        const QSet<QUuid> bases(ids.cbegin(), ids.cend());
        for (const Orvelo_Artikel &article : own) {
            if (bases.contains(article.baseArticleId()))
                load.append(article.id());
        }
        if (load.isEmpty())
            return result;
    }
    QList<Orvelo_Artikel> loaded;
    // Reads whole rows by id; the articles selected above served only for choosing the ids.
    if (!table->selectByIds(load, loaded, false))
        error = table->lastError();
    result.append(loaded);
    return result;
}

QStringList OV_ImportExportController::mappedDetailDefs(const QList<ORVMapEntry> &entries)
{
    QStringList defs;
    // Names the outermost list of a path: both "article,Medien,QUELLE" and a path running through
    // ClassifiAttribs below Classification count by their second part. Paths of two parts name no
    // list, and a list is added once.
    const auto addOf = [&defs](const QStringList &parts) {
        if (parts.size() >= 3 && !parts.at(1).isEmpty() && !defs.contains(parts.at(1)))
            defs.append(parts.at(1));
    };
    const std::function<void(const ORVMapEntry &)> collect = [&](const ORVMapEntry &entry) {
        addOf(entry.parentDataDefs());
        addOf(pathParts(entry));
        for (const ORVMapEntry &child : entry.childList())
            collect(child);
    };
    for (const ORVMapEntry &entry : entries)
        collect(entry);
    return defs;
}

// Lists the table columns a pool export must read. An empty result does not mean "no columns" but
// "read whole rows", and it is returned whenever a needed field cannot be tied to a column.
QStringList OV_ImportExportController::mappedArticleColumns(const QList<ORVMapEntry> &entries,
                                                            const Orvelo_Artikel_Db_Object &table,
                                                            const QStringList &detailDefs)
{
    // Serves only to resolve field names by the definition the table uses, without reading an
    // article.
    Orvelo_Artikel probe;
    if (!table.dataDefinitionId().isNull())
        probe.setDataDef(table.dataDefinitionId());
    const QHash<QString, int> &definitionIds = probe.dataDef().fieldIdsByName();
    // Field id -> column of the table.
    QHash<int, QString> columnById;
    const OV_TableDef tableDef = table.tableDef();
    const QHash<QString, int> &tableIds = tableDef.fieldIdsByName();
    for (auto it = tableIds.cbegin(); it != tableIds.cend(); ++it)
        columnById.insert(it.value(), it.key());
    QStringList columns;
    // Returns false for a field without a column of its own in the table, which makes the method
    // fall back to whole rows; a column already listed is not added again.
    const auto addColumn = [&](int id) {
        const auto column = columnById.constFind(id);
        if (column == columnById.cend())
            return false;
        if (!columns.contains(*column))
            columns.append(*column);
        return true;
    };
    for (const ORVMapEntry &entry : entries) {
        const bool detail = entry.parentDataDefs().size() >= 3 && entry.childList().isEmpty()
                            && entry.columnName().count(QLatin1Char(',')) > 1;
        // A detail column's values come with the detail lists.
        if (detail && !detailDefs.isEmpty())
            continue;
        // What is left must be a plain article column; any other shape needs the whole row.
        if (entry.parentDataDefs().size() != 2 || !entry.childList().isEmpty()
            || entry.columnName().count(QLatin1Char(',')) > 1)
            return {};
        const int id = definitionIds.value(entry.dataDefinition(), 0);
        if (id == 0)
            continue; // no field of the article: its cells stay empty either way
        if (!addColumn(id))
            return {};
    }
    if (!detailDefs.isEmpty()) {
        // The key of the detail files, and the fields the lists link by.
        const OV_DataObjectManager *manager = OV_DataObjectManager::instance();
        QList<int> links{definitionIds.value(QStringLiteral("EAN"), 0)};
        for (const QString &def : detailDefs) {
            // A list may be kept as groups, so the link fields of its group entry definition are
            // needed as well as its own.
            for (const QString &id : {def, manager->hasDataDef(def) ? manager->dataDef(def).groupEntryDataDefId() : QString()}) {
                if (manager->hasDataDef(id))
                    links += manager->dataDef(id).masterFieldLinks().keys();
            }
        }
        for (int id : std::as_const(links)) {
            // A link or key that is not read would leave articles without their detail records, so
            // whole rows are read instead.
            if (id == 0 || !addColumn(id))
                return {};
        }
    }
    if (columns.isEmpty())
        return columns;
    // Without an order the server may read an index that holds every column
    // asked for, in that index's order; a column outside the indexes keeps
    // the whole-row reading's way and so its order.
    QSet<QString> indexed;
    for (const OV_IndexDef &index : std::as_const(tableDef.indexList())) {
        for (const QString &name : index.fieldNames())
            indexed.insert(name);
    }
    for (const OV_SqlField &key : std::as_const(tableDef.primaryKey()))
        indexed.insert(key.name());
    const bool covered = std::all_of(columns.cbegin(), columns.cend(),
                                     [&indexed](const QString &name) { return indexed.contains(name); });
    // If, for example, only the EAN is mapped and it is part of an index, the first table column
    // outside all indexes is added to the read. It is not written, as no entry maps it. If there
    // is no such column, whole rows are read.
    if (covered) {
        const QList<OV_SqlField> fields = tableDef.fields();
        const auto outside = std::find_if(fields.cbegin(), fields.cend(), [&indexed](const OV_SqlField &field) {
            return !indexed.contains(field.name()) && !field.name().contains(QLatin1Char('.'));
        });
        if (outside == fields.cend())
            return {};
        columns.append(outside->name());
    }
    return columns;
}

// ---------------------------------------------------------------- files

QString OV_ImportExportController::detailFileName(const QString &target, const QString &table)
{
    // The target /out/items.csv and the list Medien give /out/items_Medien.csv, provided the
    // cleaning leaves the list name as it is.
    const QFileInfo info(target);
    QString base = info.fileName();
    base.remove(QStringLiteral(".csv"));
    // Table names come from the mapping file: cleaned so the file stays beside the main file.
    return info.absolutePath() + QLatin1Char('/') + base + QLatin1Char('_')
        + OV_PathHelper::cleanPart(table, 255) + QStringLiteral(".csv");
}

// Writes the main file from loaded articles, directly for plain mappings and through row trees for
// others. The target is replaced only by the commit at the end.
bool OV_ImportExportController::writeMainCsv(const QString &target, const QList<Orvelo_Artikel> &articles,
                                             const QList<ORVMapEntry> &entries, const QString &encoding)
{
    if (OV_CsvWriter::canonicalEncoding(encoding).isEmpty())
        return fail(tr("Unknown encoding %1").arg(encoding));
    ORVMapEntry root;
    const QStringList header = mainCsvHeader(entries, &root);
    // Without a main file an earlier one of that name is deleted, so that it does not stand beside
    // the new detail files as if it belonged to them.
    if (!hasMainFile(header)) {
        if (QFileInfo::exists(target))
            QFile::remove(target);
        return true;
    }
    CsvFile file(target);
    if (!file.open())
        return fail(tr("can not open file %1!").arg(target));
    if (!writeCsvLine(file.device(), header, encoding))
        return fail(tr("Unknown encoding %1").arg(encoding));
    const int columnCount = int(header.size());
    PlainMainLines lines(root, columnCount, OV_CsvWriter::encodingOf(encoding));
    QByteArray bytes;
    bytes.reserve(kFlushAt + 4096);
    for (const Orvelo_Artikel &article : articles) {
        // Within one file either all articles take the row tree or none does, so the block buffer
        // and the direct writes cannot get out of order.
        if (!lines.isPlain()) {
            OV_CsvRow row;
            buildMainCsvRow(row, article, root);
            writeCsvRows(row, file.device(), columnCount, encoding);
            continue;
        }
        lines.append(article, bytes);
        flushLines(file.device(), bytes);
    }
    // Writes the last, partly filled block; it must come before the commit.
    flushLines(file.device(), bytes, 0);
    if (!file.commit())
        return fail(tr("can not write file %1: %2").arg(target, file.errorString()));
    return true;
}

// Turns the mapping into detail files, sorted by name. The order of steps matters: the key columns
// are added before the header is made, the header fixes the column numbers, and only then are the
// entries sorted by them.
QList<OV_ImportExportController::DetailFile>
OV_ImportExportController::detailFiles(const QList<ORVMapEntry> &entries)
{
    QList<DetailFile> files;
    ORVMapEntry root;
    const DetailColumns table = collectDetailColumns(root, entries);
    if (table.isEmpty())
        return files;
    QMap<QString, QList<ORVMapEntry>> groups = groupDetailColumns(root);
    addDetailKeyColumns(groups);
    // The key goes to column 0 because each detail header begins with it; the copy keeps the entry
    // under root unchanged.
    ORVMapEntry key = detachedCopy(detailKeyEntry(root));
    key.setColumn(0);
    for (auto it = groups.cbegin(); it != groups.cend(); ++it) {
        DetailFile file;
        file.name = it.key();
        // Groups named "article" or "ean" keep an empty header, and the writers skip files without
        // one.
        if (file.name.compare(QLatin1String("article"), Qt::CaseInsensitive) != 0
            && file.name.compare(QLatin1String("ean"), Qt::CaseInsensitive) != 0)
            file.header = detailCsvHeader(file.name, table, it.value());
        if (!file.header.isEmpty()) {
            const QList<ORVMapEntry> placed = assignHeaderColumns(it.value(), file.header);
            // The placed entries have columns from 1 upwards, so the key appended last moves to
            // the front.
            file.tableRoot.setChildren(orderByColumn(placed + QList<ORVMapEntry>{key}));
        }
        files.append(file);
    }
    return files;
}

bool OV_ImportExportController::writeSeparateCsvFiles(const QString &target,
                                                      const QList<Orvelo_Artikel> &articles,
                                                      const QList<ORVMapEntry> &entries,
                                                      const QString &encoding)
{
    // Only paths of three parts or more lead to a detail file; a mapping without any is done here
    // with success.
    const bool anyDetail = std::any_of(entries.cbegin(), entries.cend(), [](const ORVMapEntry &e) {
        return e.columnName().split(QLatin1Char(',')).size() >= 3;
    });
    if (!anyDetail)
        return true;
    if (OV_CsvWriter::canonicalEncoding(encoding).isEmpty())
        return fail(tr("Unknown encoding %1").arg(encoding));
    const OV_CsvWriter::Encoding kind = OV_CsvWriter::encodingOf(encoding);
    const QList<DetailFile> files = detailFiles(entries);
    if (files.isEmpty())
        return true;

    Q_EMIT setMaximum(int(files.size()));
    int g = 0;
    bool ok = true;
    for (const DetailFile &detail : files) {
        Q_EMIT setValue(++g);
        const QString &name = detail.name;
        const QStringList &header = detail.header;
        if (header.isEmpty())
            continue;
        CsvFile file(detailFileName(target, name));
        if (!file.open()) {
            ok = fail(tr("can not open file %1!").arg(detailFileName(target, name)));
            continue;
        }
        writeCsvLine(file.device(), header, encoding);
        const ORVMapEntry &tableRoot = detail.tableRoot;
        // Worked out once per file, since the shape of the columns is the same for all its
        // articles.
        const bool classification = hasClassificationColumns(entryGroups(tableRoot));
        const PlainDetailShape shape = plainDetailShape(tableRoot, int(header.size()));
        QByteArray bytes;
        if (shape.plain)
            bytes.reserve(kFlushAt + 4096);
        for (const Orvelo_Artikel &article : articles) {
            if (shape.plain) {
                appendPlainDetailLines(shape, article, kind, int(header.size()), bytes);
                flushLines(file.device(), bytes);
                continue;
            }
            OV_CsvRow row;
            if (classification) {
                // The counts belong to one article and are read by expandClassificationRows()
                // while its row is built. Left over from the article before, they would repeat
                // records the wrong number of times.
                m_attributeCounts.clear();
                m_valueCounts.clear();
                m_systemOrder.clear();
                loadArticleClassification(article);
            }
            buildDetailCsvRow(row, article, tableRoot);
            // Merging puts the records of all columns of this article side by side; without it
            // each column would give lines of its own.
            writeCsvRowsMerged(row, file.device(), int(header.size()), encoding);
        }
        flushLines(file.device(), bytes, 0);
        if (!file.commit())
            ok = fail(tr("can not write file %1: %2").arg(detailFileName(target, name), file.errorString()));
    }
    return ok;
}

// ---------------------------------------------------------------- columns

ORVMapEntry OV_ImportExportController::mainCsvColumns(const QList<ORVMapEntry> &entries)
{
    QList<ORVMapEntry> main;
    for (const ORVMapEntry &entry : entries) {
        if (entry.parentDataDefs().size() == 2)
            main.append(entry);
    }
    // A stable sort, so entries with the same column keep the order of the mapping.
    std::stable_sort(main.begin(), main.end(),
                     [](const ORVMapEntry &a, const ORVMapEntry &b) { return a.column() < b.column(); });
    ORVMapEntry root;
    // Columns are renumbered by position, and unmapped entries use up a number without being
    // added. Columns 3, 7 and 9 with 7 unmapped become 0 and 2, leaving an empty column between
    // them.
    for (int i = 0; i < main.size(); ++i) {
        if (main.at(i).isUnmapped())
            continue;
        ORVMapEntry copy = detachedCopy(main.at(i));
        copy.setColumn(i);
        root.addChild(copy);
    }
    return root;
}

QStringList OV_ImportExportController::mainCsvHeader(const QList<ORVMapEntry> &entries, ORVMapEntry *rootOut)
{
    const ORVMapEntry root = mainCsvColumns(entries);
    if (rootOut)
        *rootOut = root;
    QStringList header;
    for (const ORVMapEntry &child : root.childList()) {
        const int column = child.column();
        if (column < 0)
            continue;
        // Fills the gaps left by unmapped entries with empty names, so header and lines have the
        // same number of fields.
        while (header.size() <= column)
            header.append(QString());
        header[column] = child.columnName();
    }
    return header;
}

// Collects the children by field name, with the names in order of first appearance: EAN, Name, EAN
// gives a group of two EAN entries and then one for Name. The order matters, because a cell filed
// later replaces an earlier one of the same column.
OV_ImportExportController::EntryGroups OV_ImportExportController::entryGroups(const ORVMapEntry &entry)
{
    EntryGroups groups;
    QHash<QString, int> index;
    for (const ORVMapEntry &child : entry.childList()) {
        const QString name = child.dataDefinition();
        auto it = index.constFind(name);
        if (it == index.cend()) {
            index.insert(name, int(groups.size()));
            groups.append({name, {child}});
        } else {
            groups[*it].second.append(child);
        }
    }
    return groups;
}

QString OV_ImportExportController::tableOf(const ORVMapEntry &entry)
{
    // The second last part names the list a field lies in: "article,Medien,QUELLE" gives Medien.
    const QStringList parts = entry.parentDataDefs();
    return parts.size() >= 2 ? parts.at(parts.size() - 2) : QString();
}

// Files the item's own fields as cells and, for each entry reaching into a list, one sub-row per
// record by calling itself. The depth of a group's first entry decides whether the whole group is
// taken.
bool OV_ImportExportController::buildMainCsvRow(OV_CsvRow &row, const OrveloItem &item,
                                                const ORVMapEntry &entry) const
{
    row.setName(item.dataDefName());
    for (const auto &group : entryGroups(entry)) {
        if (group.second.isEmpty() || depthOf(group.second.first()) != 2)
            continue;
        for (const ORVMapEntry &child : group.second) {
            if (child.childList().isEmpty() && depthOf(child) <= 2) {
                row.addCell(child.column(), item.value(child.dataDefinition()), child.dataDefinition());
                continue;
            }
            const QString table = tableOf(child);
            for (const OrveloItem &record : item.list(table)) {
                OV_CsvRow sub;
                buildMainCsvRow(sub, record, child);
                row.addSubRow(child.dataDefinition(), sub);
            }
        }
    }
    return true;
}

OV_ImportExportController::DetailColumns
OV_ImportExportController::collectDetailColumns(ORVMapEntry &root, const QList<ORVMapEntry> &entries,
                                                QList<int> *indexes)
{
    // The result is also kept in the member, replacing that of an earlier call.
    m_detailColumns.clear();
    root = ORVMapEntry();
    // Copies: filing them under the root must not re-parent the caller's entries.
    for (const ORVMapEntry &entry : entries)
        root.addChild(detachedCopy(entry));
    collectColumns(root, m_detailColumns);
    // Gives the positions of the paths in the caller's list, ordered by column. A path that occurs
    // twice in the mapping adds both positions.
    if (indexes) {
        for (const QString &path : std::as_const(m_detailColumns)) {
            for (int j = 0; j < entries.size(); ++j) {
                if (entries.at(j).columnName() == path)
                    indexes->append(j);
            }
        }
    }
    return m_detailColumns;
}

QMap<QString, QList<ORVMapEntry>> OV_ImportExportController::groupDetailColumns(const ORVMapEntry &root)
{
    QMap<QString, QList<ORVMapEntry>> groups;
    for (const ORVMapEntry &child : root.childList()) {
        const QStringList parts = pathParts(child);
        const int n = int(parts.size());
        // A detail path is filed under the list right above its field, so a path ending in
        // ClassifiAttribs,AttributeId goes to ClassifiAttribs and not to Classification. Of the
        // shorter paths only the EAN forms a group.
        const QString table = n >= 3 ? parts.at(n - 2) : parts.at(n - 1);
        if (!table.isEmpty() && (n >= 3 || table.toLower() == QLatin1String("ean")))
            groups[table].append(child);
    }
    return groups;
}

// Gives files of nested lists the columns that tell which parent record a line belongs to; a line
// in the MedienVerwendung file, for example, also names the source and document type of its
// medium.
void OV_ImportExportController::addDetailKeyColumns(QMap<QString, QList<ORVMapEntry>> &groups)
{
    for (auto it = groups.begin(); it != groups.end(); ++it) {
        const QString name = it.key();
        if (name.compare(QLatin1String("EAN"), Qt::CaseInsensitive) == 0)
            continue;
        QStringList added;
        if (name == QLatin1String("MedienVerwendung") || name == QLatin1String("MedienGueltigkeit")) {
            added = {QStringLiteral("article,Medien,QUELLE"), QStringLiteral("article,Medien,DOKUMENTART")};
        } else if (name == QLatin1String("PreisStaffel") || name == QLatin1String("PriceStufe")) {
            // Price scales occur below several price lists. The second part of the group's first
            // path tells which one is meant, and that list's fields are added; other lists get
            // none.
            const QStringList first = it.value().isEmpty() ? QStringList() : pathParts(it.value().first());
            const QString price = first.size() > 1 ? first.at(1) : QString();
            if (price == QLatin1String("EK_PREIS") || price == QLatin1String("VK_PREIS")
                || price == QLatin1String("VK_M_US_Price")) {
                for (const char *field : {"PREIS", "WAEHRUNG", "GUELTIGKEITSBEGINN"})
                    added.append(QStringLiteral("article,%1,%2").arg(price, QLatin1String(field)));
            }
        } else if (name == QLatin1String("SonderVorschriften")) {
            added = {QStringLiteral("article,GefahrgutAngabenSinfos,GEFAHGUTKENNZEICHNUNG")};
        } else if (name == kClassifiAttribs) {
            added = {QStringLiteral("article,Classification,System"), QStringLiteral("article,Classification,GroupId")};
        } else if (name == kClassAttribValues) {
            added = {QStringLiteral("article,Classification,System"), QStringLiteral("article,Classification,GroupId"),
                     QStringLiteral("article,Classification,ClassifiAttribs,AttributeId")};
        }
        // Numbers the added columns after the present ones for now; assignHeaderColumns() later
        // replaces the numbers by header positions.
        int column = int(it.value().size());
        for (const QString &path : std::as_const(added))
            it.value().append(newColumn(path, column++));
    }
}

ORVMapEntry OV_ImportExportController::detailKeyEntry(const ORVMapEntry &root)
{
    for (const ORVMapEntry &child : root.childList()) {
        const QStringList parts = pathParts(child);
        // Takes the mapped EAN, if there is one, whatever its column.
        if (parts.size() <= 2 && parts.last() == QLatin1String("EAN"))
            return child;
    }
    // Without a mapped EAN the key is made up here, as the detail files carry that column in any
    // case.
    ORVMapEntry key;
    key.setDataDefinition(QStringLiteral("EAN"));
    key.setColumn(0);
    return key;
}

// Orders the columns of a detail file: the key, then the mapped columns of the list in the order
// of their numbers, then what only the entries hold. With QUELLE mapped at 4 and DOKUMENTART at 2,
// the Medien file has EAN, DOKUMENTART, QUELLE.
QStringList OV_ImportExportController::detailCsvHeader(const QString &table, const DetailColumns &detailColumns,
                                                       const QList<ORVMapEntry> &entries)
{
    QStringList header{QStringLiteral("article,EAN")};
    for (const QString &path : detailColumns) {
        if (path.isEmpty())
            continue;
        const QStringList parts = path.split(QLatin1Char(','));
        if (parts.size() >= 2 && parts.at(parts.size() - 2) == table && !header.contains(path))
            header.append(path);
    }
    // Brings in the added key columns, which are not part of the mapping's own column table.
    for (const ORVMapEntry &entry : entries) {
        if (!header.contains(entry.columnName()))
            header.append(entry.columnName());
    }
    return header;
}

// Makes each entry's column the place of its path in the header, so cells land under their names.
// A path not in the header keeps its number.
QList<ORVMapEntry> OV_ImportExportController::assignHeaderColumns(const QList<ORVMapEntry> &entries,
                                                                  const QStringList &header)
{
    QList<ORVMapEntry> result;
    for (const ORVMapEntry &entry : entries) {
        const int at = int(header.indexOf(entry.columnName()));
        if (at < 0) {
            result.append(entry);
            continue;
        }
        ORVMapEntry copy = detachedCopy(entry);
        copy.setColumn(at);
        result.append(copy);
    }
    return result;
}

// Puts each entry at the position its column names. An entry out of range or meeting a taken slot
// goes to the first free one: the columns 1, 1, 0 end up in slots 1, 0, 2. There are as many slots
// as entries, so a free one is always found. The column numbers themselves do not change.
QList<ORVMapEntry> OV_ImportExportController::orderByColumn(const QList<ORVMapEntry> &entries)
{
    QList<ORVMapEntry> placed(entries.size());
    QList<bool> taken(entries.size(), false);
    for (const ORVMapEntry &entry : entries) {
        qsizetype slot = entry.column();
        if (slot < 0 || slot >= placed.size() || taken.at(slot))
            slot = taken.indexOf(false);
        placed[slot] = entry;
        taken[slot] = true;
    }
    return placed;
}

// ---------------------------------------------------------------- detail rows

QString OV_ImportExportController::languageCode(const QVariant &languageId)
{
    // The language list may use DK where the files need DA; every other code passes as the list
    // gives it.
    const QString code = KQ_LaguageListModel::codeForId(languageId.toInt());
    if (code.toUpper() == QLatin1String("DK"))
        return QStringLiteral("DA");
    return code;
}

QVariant OV_ImportExportController::cellValue(const QString &field, const QVariant &value)
{
    if (field == QLatin1String("LanguageId"))
        return languageCode(value);
    return value;
}

// Reads one field of a record. A plain record holds the value under the field itself; in group
// mode the field leads to an entry of the group, and the value comes from that entry's value
// field.
QVariant OV_ImportExportController::leafValue(const OrveloItem &item, const ORVMapEntry &entry,
                                              bool groupMode) const
{
    const QString field = entry.dataDefinition();
    if (!groupMode)
        return cellValue(field, item.value(field));
    OrveloItem copy = item;
    // The id -1 stands for a name the item does not know.
    const int fieldId = copy.fieldIdsByName().value(field, -1);
    if (field.toUpper() == QLatin1String("SPRACHE"))
        return languageCode(copy.value(fieldId));
    OrveloItem *groupEntry = copy.groupEntry(fieldId);
    // The group has no entry for this field, so the cell stays empty.
    if (!groupEntry)
        return QString();
    return groupEntry->value(copy.dataDef().groupEntryFieldId());
}

// Finds the columns whose list lies above the deepest one in the file; their records must be
// repeated to stand beside the deeper ones. With paths at depth 3 and 4, deepest is 4 and spread
// is 1, so the depth 3 columns are returned. If all list columns lie equally deep, the result is
// empty.
QSet<QString> OV_ImportExportController::intermediateColumns(const EntryGroups &groups)
{
    int deepest = -1;
    for (const auto &group : groups) {
        for (const ORVMapEntry &entry : group.second) {
            if (depthOf(entry) > 2)
                deepest = std::max(deepest, depthOf(entry));
        }
    }
    QSet<QString> result;
    if (deepest < 0)
        return result;
    int spread = 0;
    for (const auto &group : groups) {
        for (const ORVMapEntry &entry : group.second) {
            // The EAN key lies at the top in each detail file and would otherwise make every file
            // look nested.
            if (!entry.dataDefinition().contains(QLatin1String("EAN")))
                spread = std::max(spread, deepest - depthOf(entry));
        }
    }
    if (spread <= 0)
        return result;
    for (const auto &group : groups) {
        for (const ORVMapEntry &entry : group.second) {
            const int d = depthOf(entry);
            if (d > 2 && deepest - d > 0 && deepest - d <= spread)
                result.insert(entry.columnName());
        }
    }
    return result;
}

// Repeats each record as often as it has language records, so that the merge by position puts it
// beside each of them. Two records with 2 and 3 languages become five: the first twice, the second
// three times. A record without language records is left out.
QList<OrveloItem> OV_ImportExportController::expandLanguageRows(const QList<OrveloItem> &records,
                                                                 const ORVMapEntry &parent)
{
    const QHash<QString, QList<ORVMapEntry>> children = parent.children();
    QList<ORVMapEntry> language = children.value(QStringLiteral("LanguageId"));
    if (language.isEmpty())
        language = children.value(QStringLiteral("Language"));
    if (language.isEmpty())
        return records;
    const QString table = tableOf(language.first());
    if (table.isEmpty())
        return records;
    QList<OrveloItem> result;
    for (const OrveloItem &record : records) {
        const qsizetype n = record.list(table).size();
        for (qsizetype i = 0; i < n; ++i)
            result.append(record);
    }
    return result;
}

// Follows a path of nested lists from an item and returns the records of the last list reached,
// those of all parents in order. Two classifications with 2 and 3 attributes give five attribute
// records.
QList<OrveloItem> OV_ImportExportController::resolveDetailPath(const OrveloItem &item, const QStringList &parts)
{
    const OV_DataObjectManager *manager = OV_DataObjectManager::instance();
    QList<QList<OrveloItem>> lists{{item}};
    for (const QString &part : parts) {
        // The walk ends at the first part that names no list, as the field at the end of a path
        // does when no list has its name.
        if (!manager->hasDataDef(part) || manager->dataDefNo(part, 0) == 0)
            break;
        QList<QList<OrveloItem>> next;
        for (const QList<OrveloItem> &list : std::as_const(lists)) {
            for (const OrveloItem &record : list) {
                QList<OrveloItem> found = record.list(part);
                if (!found.isEmpty())
                    next.append(found);
            }
        }
        lists = next;
        // A level without any records makes the result empty; records of the level above are not
        // returned in its place.
        if (lists.isEmpty())
            break;
    }
    QList<OrveloItem> result;
    for (const QList<OrveloItem> &list : std::as_const(lists))
        result.append(list);
    return result;
}

void OV_ImportExportController::appendPlainDetailLines(const PlainDetailShape &shape, const OrveloItem &item,
                                                       OV_CsvWriter::Encoding encoding, int columnCount,
                                                       QByteArray &bytes) const
{
    // The records as the row tree reads them: the list's group items, else
    // the list.
    QList<OrveloItem> records;
    // Decides how leafValue() reads the records: group items keep their values in entries, records
    // of the plain list in their own fields.
    bool groupMode = false;
    if (!shape.fields.isEmpty()) {
        if (shape.tableNo > 0) {
            for (const OV_GroupItem &groupItem : item.groupsOf(shape.tableNo))
                records.append(groupItem);
            groupMode = !records.isEmpty();
        }
        if (!groupMode)
            records = item.list(shape.table);
    }
    // One line serves all records. The article's own cells are set once and stay, while every list
    // field is set anew for each record, unmapped ones to an empty text, so nothing is carried
    // over.
    QStringList line(columnCount);
    for (const ORVMapEntry &own : shape.own)
        line[own.column()] = leafValue(item, own, false).toString();
    if (records.isEmpty()) {
        OV_CsvWriter::encodeCsvLine(line, encoding, bytes);
        return;
    }
    for (const OrveloItem &record : std::as_const(records)) {
        for (const ORVMapEntry &field : shape.fields)
            line[field.column()] = field.isUnmapped() ? QString() : leafValue(record, field, groupMode).toString();
        OV_CsvWriter::encodeCsvLine(line, encoding, bytes);
    }
}

// Builds the row tree of a detail file by calling itself for each record a column reaches. Every
// column brings its own list of sub-rows, and writeCsvRowsMerged() afterwards joins them by
// position, so the lists must have matching lengths and order.
bool OV_ImportExportController::buildDetailCsvRow(OV_CsvRow &row, const OrveloItem &item, const ORVMapEntry &entry,
                                                  bool groupMode)
{
    row.setName(item.dataDefName());
    const QList<ORVMapEntry> childList = entry.childList();
    // The end of the recursion: for an entry without children the row is the record itself and
    // takes one cell.
    if (childList.isEmpty()) {
        if (!entry.isUnmapped())
            row.addCell(entry.column(), leafValue(item, entry, groupMode), entry.dataDefinition());
        return true;
    }
    const EntryGroups groups = entryGroups(entry);
    const bool classification = hasClassificationColumns(groups);
    const QSet<QString> intermediate = intermediateColumns(groups);
    const OV_DataObjectManager *manager = OV_DataObjectManager::instance();
    for (const auto &group : groups) {
        for (const ORVMapEntry &child : group.second) {
            const QString field = child.dataDefinition();
            if (child.childList().isEmpty() && depthOf(child) <= 2) {
                row.addCell(child.column(), leafValue(item, child, groupMode), field);
                continue;
            }
            const QStringList parts = pathParts(child);
            const QString table = parts.size() >= 2 ? parts.at(parts.size() - 2) : QString();
            QList<OrveloItem> records;
            bool recordsInGroupMode = false;
            const int tableNo = manager->hasDataDef(table) ? manager->dataDefNo(table, 0) : 0;
            // Group items are preferred where the item has any; only without them are the plain
            // records read.
            if (tableNo > 0) {
                for (const OV_GroupItem &groupItem : item.groupsOf(tableNo))
                    records.append(groupItem);
                recordsInGroupMode = !records.isEmpty();
            }
            if (!recordsInGroupMode) {
                // A list directly below the item can be asked for by name; a path of four parts or
                // more has to pass through the lists between, without the leading "article".
                if (parts.size() < 4) {
                    records = item.list(table);
                } else {
                    records = resolveDetailPath(item, parts.mid(1));
                    if (records.isEmpty())
                        return false;
                }
            }
            if (records.isEmpty()) {
                row.addCell(child.column(), QString(), field);
                continue;
            }
            // Evens out the list lengths for the merge. Classification files repeat records by
            // their attribute and value counts, other nested files by the number of language
            // records.
            if (classification)
                records = expandClassificationRows(records, entry, child, groups);
            else if (intermediate.contains(child.columnName()))
                records = expandLanguageRows(records, entry);
            // Three records give three sub-rows under this field, each with just one cell when the
            // child has no children.
            for (const OrveloItem &record : std::as_const(records)) {
                OV_CsvRow sub;
                buildDetailCsvRow(sub, record, child, recordsInGroupMode);
                row.addSubRow(field, sub);
            }
        }
    }
    return true;
}

// ---------------------------------------------------------------- classification

bool OV_ImportExportController::hasClassificationColumns(const EntryGroups &groups)
{
    return classificationLevel(groups) > 0;
}

// Tells how deep the classification columns reach: 0 for none, 1 for attributes, 2 for attribute
// values. The first value column settles it, whatever else is mapped.
int OV_ImportExportController::classificationLevel(const EntryGroups &groups)
{
    int level = 0;
    for (const auto &group : groups) {
        for (const ORVMapEntry &entry : group.second) {
            const QString table = tableOf(entry);
            if (table.compare(kClassAttribValues, Qt::CaseInsensitive) == 0)
                return 2;
            if (table.compare(kClassifiAttribs, Qt::CaseInsensitive) == 0)
                level = 1;
        }
    }
    return level;
}

// Notes per classification system how many attributes it has and how many values to allow for
// each. It adds to what is there, so the caller clears the members before each article.
void OV_ImportExportController::loadArticleClassification(const OrveloItem &article)
{
    int maxValues = 0;
    for (const OrveloItem &classification : article.list(QStringLiteral("Classification"))) {
        const QString system = classification.value(QStringLiteral("System")).toString();
        const QList<OrveloItem> attributes = classification.list(kClassifiAttribs);
        for (const OrveloItem &attribute : attributes)
            maxValues = std::max(maxValues, int(attribute.list(kClassAttribValues).size()));
        // A system met twice keeps its first place in the order, while the counts are those of the
        // later classification.
        if (!m_attributeCounts.contains(system))
            m_systemOrder.append(system);
        m_attributeCounts.insert(system, int(attributes.size()));
        m_valueCounts.insert(system, maxValues);
    }
}

// Repeats the records of one column so that they line up with the deepest classification column.
// It uses the counts loadArticleClassification() has stored for the article and must not run
// before it.
QList<OrveloItem> OV_ImportExportController::expandClassificationRows(const QList<OrveloItem> &records,
                                                                      const ORVMapEntry &parent,
                                                                      const ORVMapEntry &entry,
                                                                      const EntryGroups &groups) const
{
    const int level = classificationLevel(groups);
    if (level == 0)
        return records;
    const bool attributeId = entry.dataDefinition().toLower() == QLatin1String("attributeid");
    if (attributeId)
        return records;
    // Repeats each record by a factor that depends on its system. A system without stored counts
    // gives 0, and the record is left out.
    auto repeated = [&](int factor(const QString &, const QHash<QString, int> &, const QHash<QString, int> &)) {
        QList<OrveloItem> result;
        for (const OrveloItem &record : records) {
            const QString system = record.value(QStringLiteral("System")).toString();
            const int n = factor(system, m_attributeCounts, m_valueCounts);
            for (int i = 0; i < n; ++i)
                result.append(record);
        }
        return result;
    };
    // With attributes as the deepest level, two systems with 2 and 3 attributes turn the records
    // S1, S2 into S1, S1, S2, S2, S2.
    if (level == 1) {
        return repeated([](const QString &system, const QHash<QString, int> &attributes, const QHash<QString, int> &) {
            return attributes.value(system, 0);
        });
    }
    int deepest = -1;
    for (const ORVMapEntry &child : parent.childList())
        deepest = std::max(deepest, depthOf(child));
    if (depthOf(entry) == deepest) {
        // One block per classification, as long as its attribute count.
        int keep = 0;
        for (const QString &system : m_systemOrder)
            keep += m_attributeCounts.value(system, 0);
        return records.mid(0, keep);
    }
    // Each record must cover all values of all attributes: 2 attributes with room for 3 values
    // each give 6 copies.
    return repeated([](const QString &system, const QHash<QString, int> &attributes,
                       const QHash<QString, int> &values) {
        return attributes.value(system, 0) * values.value(system, 0);
    });
}

// ---------------------------------------------------------------- exchange XML

QString OV_ImportExportController::xmlFileName(const QString &targetDirectory, const QString &herstellerKuerzel)
{
    // The short code comes from data: cleaned so that it names a file in the folder.
    QString folder = targetDirectory;
    // Cuts all trailing slashes, so /out// and /out both lead to /out/ABC_i.xml for the code ABC.
    while (folder.size() > 1 && folder.endsWith(QLatin1Char('/')))
        folder.chop(1);
    return folder + QLatin1Char('/') + OV_PathHelper::cleanPart(herstellerKuerzel) + QStringLiteral("_i.xml");
}

bool OV_ImportExportController::exportXml(const QString &targetDirectory, const QUuid &assortmentId)
{
    m_lastMessage.clear();
    // Testing one table is enough, as setDbConnection() creates both.
    if (!m_articleTable || assortmentId.isNull())
        return fail(tr("no assortment to export"));
    QList<Orvelo_Assortment> rows =
        m_assortmentTable->select({assortmentId}, Orvelo_Assortment_Db_Object::ByIdAll);
    if (rows.isEmpty())
        return fail(tr("Assortment not found"));
    Orvelo_Assortment assortment = rows.first();
    const QString kuerzel = assortment.herstellerKuerzel();
    Orvelo_Adresse address;
    Orvelo_Lieferant supplierRecord;
    OV_Supplier_DB_Object suppliers;
    suppliers.setConnection(m_connection);
    const QList<OV_Supplier> found = suppliers.select(
        {assortment.value(Orvelo_Assortment::FieldInternalSupplierId)}, OV_Supplier_DB_Object::WhereById);
    // Without a supplier record the address and contact stay empty and the export goes on.
    if (!found.isEmpty()) {
        const OV_Supplier &s = found.first();
        using F = OV_Supplier_DB_Object;
        address.setName1(s.value(F::FieldFirstname).toString());
        address.setName2(s.value(F::FieldLastname).toString());
        address.setStrasse(s.value(F::FieldStreet1).toString());
        address.setPlz(s.value(F::FieldZipcode).toString());
        address.setOrt(s.value(F::FieldCity).toString());
        address.setLand(s.value(F::FieldCountry).toString());
        supplierRecord.setAnsprechpartner(s.value(F::FieldContact).toString());
        supplierRecord.setTelefon(s.value(F::FieldPhone).toString());
        supplierRecord.setEmail(s.value(F::FieldEmail).toString());
        supplierRecord.setAdresse(address);
    }
    Orvelo_Sortiment sortiment;
    sortiment.setLieferant(supplierRecord);
    sortiment.setSortimentsId(assortment.sortimentsId());
    sortiment.setHerstellerKuerzel(kuerzel);
    sortiment.setLabel(assortment.label());
    sortiment.setSortimentsKurzname(assortment.value(Orvelo_Assortment::FieldKurzName).toString());
    sortiment.setLand(assortment.land());
    sortiment.setSortimentsIln(assortment.exchangeIln());
    sortiment.setExportIln(assortment.exportIln());
    // The number is only worked out here and stored after the file is in place. From a stored 41
    // the file carries 42, and after a failure 41 is still stored and 42 is used again.
    const int reference = assortment.dataExchangeReference() + 1;
    Orvelo_Header header;
    header.setDatenaustauschReferenz(reference);
    header.setSortiment(sortiment);
    header.setKatalogName(assortment.name());
    header.setAbgabewaehrung(QStringLiteral("EUR"));
    header.setErstellungsZeitpunkt(QDateTime::currentDateTime());

    const QString result = xmlFileName(targetDirectory, kuerzel);
    QSaveFile file(result);
    if (!file.open(QIODevice::WriteOnly))
        return fail(tr("can not open file %1!").arg(result));
    Orveloxml_StreamWriter writer;
    writer.setDevice(&file);
    Q_EMIT setDialogText(tr("Write xml ..."));
    writer.writeStart(header);
    QList<Orvelo_Artikel> articles;
    m_articleTable->selectAssortmentArticles(articles, assortmentId);
    Q_EMIT setMaximum(int(articles.size()));
    // Only one batch at a time has its details loaded; it is written together with its base
    // articles, keyed by id, before the next is read.
    for (qsizetype from = 0; from < articles.size(); from += batchSize) {
        QList<Orvelo_Artikel> batch = articles.mid(from, batchSize);
        QList<QUuid> baseIds;
        for (const Orvelo_Artikel &article : batch) {
            if (!article.baseArticleId().isNull())
                baseIds.append(article.baseArticleId());
        }
        if (!m_articleTable->loadDynamicArticleData(batch)) {
            // Makes sure the partly written file does not replace an existing one.
            file.cancelWriting();
            return fail(tr("Can not load article details, error %1").arg(m_articleTable->lastError()));
        }
        QList<Orvelo_Artikel> baseArticles;
        if (!baseIds.isEmpty() && !m_articleTable->selectByIds(baseIds, baseArticles, true)) {
            file.cancelWriting();
            return fail(tr("Can not load base articles, error %1").arg(m_articleTable->lastError()));
        }
        QHash<QUuid, Orvelo_Artikel> bases;
        for (const Orvelo_Artikel &base : baseArticles)
            bases.insert(base.id(), base);
        writer.writeArticles(batch, bases, false, QString());
        Q_EMIT setValue(int(from + batch.size()));
    }
    writer.writeEnd();
    // Write errors are gathered by the writer and asked for once, after the closing part and
    // before the file takes its name.
    if (writer.hasError()) {
        file.cancelWriting();
        return fail(tr("Can not write file %1: %2").arg(result, writer.errorText()));
    }
    if (!file.commit())
        return fail(tr("Can not copy file %1 to %2 ").arg(file.fileName(), result));
    // The file is in place: only now the next reference is taken.
    assortment.setValue(Orvelo_Assortment::FieldDataExchangeReference, reference);
    // The file stays in place if this fails; the next export then uses the same reference once
    // more.
    if (!m_assortmentTable->update(QList<Orvelo_Assortment>{assortment}))
        return fail(tr("Can not raise the data exchange reference, error %1").arg(m_assortmentTable->lastError()));
    m_lastMessage = tr("export done");
    return true;
}
