/*
 * Loads a classification dictionary from an XML file into the class-system tables within one
 * transaction. A Run streams the file in up to three passes, as a list is read only after the
 * lists its rows refer to. Each element becomes a row whose UUID is computed from the release and
 * the element's identifier, so links need no look-up. Rows wait in one DictBatch per table and are
 * written with referenced tables first. header() has to come before all other elements, because it
 * settles the release id that their ids build on.
 */
#include "import/eclass/OV_EClassDictionaryImport.h"

#include "core/OV_TextLength.h"
#include "core/items/OV_ClassSystem.h"
#include "core/items/OV_EClassDefVersion.h"
#include "core/items/OV_Result.h"
#include "core/items/OrveloItem.h"
#include "core/shell/OV_Constants.h"
#include "db/OV_TableObjectOn.h"
#include "db/OV_TransactionScope.h"
#include "db/tables/OV_ClassSystemCCxPRxVA_Db_Object.h"
#include "db/tables/OV_ClassSystemClassXKeywords.h"
#include "db/tables/OV_ClassSystemClassesXProperties.h"
#include "db/tables/OV_ClassSystemClasses_Db_Object.h"
#include "db/tables/OV_ClassSystemDataTypes_Db_Object.h"
#include "db/tables/OV_ClassSystemKeywords_Db_Object.h"
#include "db/tables/OV_ClassSystemPropertiesGroups_DB_Object.h"
#include "db/tables/OV_ClassSystemPropertiesXValues.h"
#include "db/tables/OV_ClassSystemProperty_Db_Object.h"
#include "db/tables/OV_ClassSystemTranslations_Db_Object.h"
#include "db/tables/OV_ClassSystemUnits_Db_Object.h"
#include "db/tables/OV_ClassSystemValue_Db_Object.h"
#include "db/tables/OV_ClassSystem_Db_Object.h"
#include "db/tables/OV_EClassDefVersion_Db_Object.h"

#include <QCoreApplication>
#include <QFile>
#include <QHash>
#include <QList>
#include <QMetaType>
#include <QSet>
#include <QXmlStreamReader>

#include <deque>
#include <memory>
#include <vector>

namespace EClassDictImport {

constexpr int idField = 10306;

// Columns of the class-system tables by field id (Id 10306, SystemId 10307).
enum : int {
    // The names follow the ending of the id and not a meaning, since one id is a different column
    // in each table: f8 holds the language of a translation but the identifier of a class.
    fSystem = 10307,
    f8 = 10308,
    f9 = 10309,
    f10 = 10310,
    f11 = 10311,
    f12 = 10312,
    f13 = 10313,
    f14 = 10314,
    f15 = 10315,
    f16 = 10316,
    f17 = 10317,
    f18 = 10318,
    f19 = 10319,
    f20 = 10320,
    f21 = 10321
};

bool dictFlag(const QStringView text)
{
    // The word matches in any case. A missing attribute arrives as an empty view and counts as
    // false, as does a text like "yes".
    return text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0 || text == QLatin1String("1");
}

// The Qt type name stored beside a dictionary data-type code.
QString dictQtTypeName(const QString &code)
{
    // Numeric families are recognised by prefix: "Integer_Measure" becomes "INTEGER_MEASURE" and
    // gives "int". The boolean, date and time codes must match in full, and whatever is left, an
    // empty code included, is kept as text.
    const QString c = code.toUpper();
    if (c.startsWith(QLatin1String("INTEGER")))
        return QStringLiteral("int");
    if (c.startsWith(QLatin1String("REAL")) || c.startsWith(QLatin1String("RATIONAL")))
        return QStringLiteral("double");
    if (c == QLatin1String("BOOLEAN"))
        return QStringLiteral("bool");
    if (c == QLatin1String("DATE"))
        return QStringLiteral("QDate");
    if (c == QLatin1String("TIME"))
        return QStringLiteral("QTime");
    if (c == QLatin1String("TIMESTAMP"))
        return QStringLiteral("QDateTime");
    return QStringLiteral("QString");
}

// The rows of one table waiting to be written, at most one per id.
class DictBatch
{
public:
    DictBatch(std::unique_ptr<Orvelo_DB_BaseObject> table, int idWhere)
        : m_table(std::move(table))
        , m_idWhere(idWhere)
    {
        const OV_TableDef def = m_table->tableDef();
        for (const OV_SqlField &field : def.fields()) {
            // Only text columns with a declared length are noted, so add() has a short list to
            // check for each row instead of the whole table definition.
            if (field.type() == QMetaType::QString && field.length() > 0) {
                m_lengths.append({def.fieldId(field.name()), int(field.length())});
                m_columnNames.insert(def.fieldId(field.name()), field.name());
            }
        }
    }
    // Where the texts cut to their columns' lengths are named.
    void setCutTexts(QStringList *cut) { m_cut = cut; }

    Orvelo_DB_BaseObject *table() const { return m_table.get(); }
    QString name() const { return m_table->tableName(); }
    qsizetype size() const { return m_rows.size(); }
    int written() const { return m_written; }
    // Stored rows whose text column differs are updated (translations).
    void setUpdateColumn(int fieldId, const QVariantList &fixed)
    {
        m_updateColumn = fieldId;
        m_fixed = fixed;
    }

    void add(OrveloItem &&row)
    {
        // The first row of an id wins; later ones are dropped silently. Testing this before the
        // cutting keeps a dropped row from adding a line to the cut texts.
        const QUuid id = row.value(idField).toUuid();
        if (m_keys.contains(id))
            return;
        for (const auto &[fieldId, length] : std::as_const(m_lengths)) {
            // This copy still holds the whole text after the row has been changed; the message
            // below takes the full character count and the first 40 characters from it.
            const QVariant v = row.value(fieldId);
            if (v.typeId() == QMetaType::QString && OV_TextLength::exceeds(v.toString(), length)) {
                row.setValue(fieldId, OV_TextLength::leftCharacters(v.toString(), length));
                // The text is filled in last, so that a "%1" inside it is not taken for a place
                // marker by a later arg().
                if (m_cut)
                    m_cut->append(QCoreApplication::translate("OV_EClassDictionaryImport",
                                                              "%1.%2: a text of %3 characters was cut to %4: \"%5…\"")
                                      .arg(m_table->tableName(), m_columnNames.value(fieldId))
                                      .arg(OV_TextLength::characterCount(v.toString()))
                                      .arg(length)
                                      .arg(OV_TextLength::leftCharacters(v.toString(), 40)));
            }
        }
        m_keys.insert(id);
        m_rows.push_back(std::move(row));
    }

    // Batches whose rows this batch's rows refer to (written before it).
    void setReferences(const QList<DictBatch *> &references) { m_references = references; }
    const QList<DictBatch *> &references() const { return m_references; }
    // Nothing refers to this table's rows: a flush on the way may keep back
    // the rows that do not fill a whole statement.
    void setKeepsRemainder() { m_keepsRemainder = true; }
    // Rows per INSERT statement: the table's limit, at most batchRows.
    void setBatchRows(int batchRows) { m_perStatement = qMax(1, qMin(m_table->rowsPerInsert(-1), batchRows)); }

    // Writes the rows (with wholeStatements, those that fill whole
    // statements when the batch keeps a remainder); checkAll: rows already
    // stored are left out, or updated where the update column differs.
    OV_Result<> flush(bool checkAll, bool wholeStatements)
    {
        std::size_t count = m_rows.size();
        // With 500 rows waiting and 90 per statement, 500 % 90 = 50 rows stay behind and 450 go
        // out in five full statements.
        if (wholeStatements && m_keepsRemainder)
            count -= count % std::size_t(m_perStatement);
        if (count == 0)
            return {};
        QHash<QUuid, QVariant> stored;
        // Without checkAll the hash stays empty, so every row below counts as fresh and is
        // inserted without a look-up.
        if (checkAll) {
            OV_Result<QHash<QUuid, QVariant>> read = readStored(count);
            if (!read)
                return read.error();
            stored = std::move(*read);
        }
        // Both lists hold pointers into m_rows, so the vector must not change until the insert and
        // the update are through.
        Orvelo_DB_BaseObject::RowList fresh;
        Orvelo_DB_BaseObject::RowList changed;
        for (std::size_t i = 0; i < count; ++i) {
            const OrveloItem &row = m_rows[i];
            // An id that is not stored is inserted. A stored one is updated only if the batch has
            // an update column and its value differs; otherwise the row is passed over and not
            // counted as written.
            const auto it = stored.constFind(row.value(idField).toUuid());
            if (it == stored.constEnd())
                fresh.append(&row);
            else if (m_updateColumn > 0 && it.value() != row.value(m_updateColumn))
                changed.append(&row);
        }
        bool ok = m_table->insertMultiRows(m_perStatement, fresh, -1, {});
        if (ok && !changed.isEmpty())
            ok = m_table->updateListRows(changed, m_idWhere, {});
        if (!ok)
            return tableError();
        m_written += int(fresh.size() + changed.size());
        m_rows.erase(m_rows.begin(), m_rows.begin() + qsizetype(count));
        // The keys cover waiting rows only: ids just written are forgotten and those kept back are
        // entered again. Code that can meet an id again after a flush has to remember it itself,
        // as keyword() does.
        m_keys.clear();
        for (const OrveloItem &row : m_rows)
            m_keys.insert(row.value(idField).toUuid());
        return {};
    }

private:
    // The table's last error, after its name.
    OV_Error tableError() const
    {
        return OV_ResultError(m_table->tableName() + QStringLiteral(": ") + m_table->lastError());
    }

    // Stored rows among the batch's ids: id -> the update column's value.
    OV_Result<QHash<QUuid, QVariant>> readStored(std::size_t count)
    {
        // Short IN lists: SQLite matches each placeholder against those before it.
        constexpr qsizetype idsPerSelect = 500;
        // The first where element takes the id list; those after it are paired in order with
        // m_fixed. For translations that is the language, so the same id stored in another
        // language does not count as found.
        const QList<OV_WhereElement> where = m_table->tableDef().whereElements(m_idWhere);
        // Growing a deque at its end leaves existing elements in place, so the pointers sink has
        // handed out stay valid.
        std::deque<OrveloItem> found;
        const auto sink = [&found]() -> OrveloItem * {
            found.emplace_back();
            return &found.back();
        };
        // For 1200 rows this makes three selects with 500, 500 and 200 ids, all collected in
        // found.
        for (std::size_t from = 0; from < count; from += idsPerSelect) {
            QVariantList ids;
            for (std::size_t i = from; i < qMin(count, from + std::size_t(idsPerSelect)); ++i)
                ids.append(m_rows[i].value(idField));
            QHash<QString, QVariantList> values{{QStringLiteral("Id"), ids}};
            for (qsizetype i = 1; i < where.size() && i - 1 < m_fixed.size(); ++i)
                values.insert(where.at(i).fieldName, {m_fixed.at(i - 1)});
            if (!m_table->selectRowsByValues(values, int(ids.size()), m_idWhere, sink))
                return tableError();
        }
        QHash<QUuid, QVariant> stored;
        // Without an update column the value is an invalid QVariant, and flush() looks only at
        // whether the id is present.
        for (const OrveloItem &row : found)
            stored.insert(row.value(idField).toUuid(), m_updateColumn > 0 ? row.value(m_updateColumn) : QVariant());
        return stored;
    }

    std::unique_ptr<Orvelo_DB_BaseObject> m_table;
    int m_idWhere;
    // Rows in the order add() took them; flush() writes from the front, so what it keeps back is
    // the newest part.
    std::vector<OrveloItem> m_rows;
    QSet<QUuid> m_keys;
    // Pairs of field id and greatest length, counted in characters as OV_TextLength does.
    QList<std::pair<int, int>> m_lengths;
    QHash<int, QString> m_columnNames;
    // Not owned. While it is null, texts are still cut but the cuts are not reported.
    QStringList *m_cut = nullptr;
    int m_written = 0;
    // Must stay at 1 or above, because flush() takes a remainder by it.
    int m_perStatement = 1;
    bool m_keepsRemainder = false;
    // Not owned; the batches belong to Run::m_batches.
    QList<DictBatch *> m_references;
    // Zero means that rows already stored are left as they are.
    int m_updateColumn = 0;
    QVariantList m_fixed;
};

} // namespace EClassDictImport

using namespace EClassDictImport;

// The state of one import: the release, the batches in writing order and
// the file position for progress.
class OV_EClassDictionaryImport::Run
{
public:
    // The lists, each read in the first pass that finds its references
    // written (properties need units; classes need properties and values).
    enum List { Units = 0, Values = 1, Properties = 2, Classes = 3, ListCount = 4 };

    Run(OV_EClassDictionaryImport &owner, const QString &fileName, OV_EClassDictionaryImportResult &result)
        : q(owner)
        , m_fileName(fileName)
        , r(result)
    {
    }

    bool execute();

private:
    template<typename Table>
    DictBatch &batch(DictBatch *&slot, int idWhere)
    {
        m_batches.emplace_back(std::make_unique<DictBatch>(tableObjectOn<Table>(q.m_connection), idWhere));
        // The vector owns the batch through a unique_ptr, so the pointer kept in slot stays good
        // when the vector grows. The order of these calls is the order in which a full flush
        // writes the tables.
        slot = m_batches.back().get();
        slot->setBatchRows(q.m_batchRows);
        slot->setCutTexts(&r.cutTexts);
        return *slot;
    }
    void makeBatches();
    bool fail(const QString &text, qint64 line = 0)
    {
        if (r.error.isEmpty()) {
            r.error = line > 0 ? QObject::tr("Line %1: %2").arg(line).arg(text) : text;
            r.errorLine = line;
        }
        return false;
    }
    // Without a flag the import cannot be cancelled. Callers that stop because of it set no error
    // text, and by that execute() tells a cancellation from a failure.
    bool cancelled() const { return q.m_cancelled && q.m_cancelled->load(); }
    static int listOf(QStringView name);
    bool dependenciesDone(int list) const;
    bool readPass();
    bool entry(QXmlStreamReader &xml);
    bool header(const QXmlStreamAttributes &a, qint64 line);
    bool release();
    bool writeVersion();
    bool writeGroups();
    bool flushAll(bool full);
    OV_Result<> flushWithReferences(DictBatch *batch, bool due);
    // Usable only after release() has set r.systemId; before that the ids would belong to no
    // release.
    QUuid id(const QString &kind, const QString &element) const { return elementId(r.systemId, kind, element); }
    QUuid id(const QString &kind, QStringView element) const { return id(kind, element.toString()); }
    OrveloItem row(const QUuid &rowId) const
    {
        OrveloItem item;
        item.setValue(idField, rowId);
        item.setValue(fSystem, r.systemId);
        return item;
    }
    void addText(const QUuid &textId, const QString &text);
    void addRoot();
    void progress(qint64 position);

    void unit(const QXmlStreamAttributes &a);
    void value(const QXmlStreamAttributes &a);
    void property(const QXmlStreamAttributes &a);
    void classEntry(const QXmlStreamAttributes &a);
    void keyword(const QXmlStreamAttributes &a);
    void classProperty(const QXmlStreamAttributes &a);
    void classPropertyValue(const QXmlStreamAttributes &a);
    void formatTemplate(const QXmlStreamAttributes &a);

    OV_EClassDictionaryImport &q;
    QString m_fileName;
    OV_EClassDictionaryImportResult &r;
    QString m_systemName;
    QString m_url;
    bool m_licenseRequired = false;
    QList<OrveloItem> m_groups;
    qint64 m_fileSize = 1;
    int m_lastProgress = -1;
    std::vector<std::unique_ptr<DictBatch>> m_batches;
    DictBatch *m_units = nullptr;
    DictBatch *m_dataTypes = nullptr;
    DictBatch *m_values = nullptr;
    DictBatch *m_properties = nullptr;
    DictBatch *m_propertyValues = nullptr;
    DictBatch *m_classes = nullptr;
    DictBatch *m_classProperties = nullptr;
    DictBatch *m_classPropertyValues = nullptr;
    DictBatch *m_keywords = nullptr;
    DictBatch *m_classKeywords = nullptr;
    DictBatch *m_texts = nullptr;
    // Codes that already have a data-type row. The rows come from the properties themselves, when
    // a code is first met.
    QSet<QString> m_dataTypeCodes;
    QSet<QUuid> m_keywordsSeen; // keywords of the file read so far
    QString m_propertyId; // the "pr" whose "pr-va" entries are read
    QString m_classId;    // the "cc" whose entries are read
    bool m_headerSeen = false;
    int m_pass = 0;
    // An estimate used by progress() alone; readPass() corrects it at the end of each pass.
    int m_passesExpected = 2;
    // The list whose entries are being taken, or ListCount while the reader is outside such a
    // list.
    int m_reading = ListCount;
    // Lists met in the file, whether read or skipped.
    QSet<int> m_seen;
    // Lists read to their end or found to be absent; execute() stops making passes when all of
    // them are in here.
    QSet<int> m_done;
};

int OV_EClassDictionaryImportResult::total() const
{
    int sum = 0;
    for (int n : written)
        sum += n;
    return sum;
}

OV_EClassDictionaryImport::OV_EClassDictionaryImport(const Orvelo_DB_Connection &connection, QObject *parent)
    : QObject(parent)
    , m_connection(connection)
{
}

OV_EClassDictionaryImport::~OV_EClassDictionaryImport() = default;

QUuid OV_EClassDictionaryImport::elementId(const QUuid &systemId, const QString &kind, const QString &element)
{
    // The same element of the same release gets the same id in every import, which is how stored
    // rows are recognised. The kind in front keeps equal identifiers apart: "pr:X" and "va:X" give
    // different ids.
    return QUuid::createUuidV5(systemId, kind + QLatin1Char(':') + element);
}

QUuid OV_EClassDictionaryImport::releaseId(const QString &system, const QString &version)
{
    // The system is lowercased because release() compares it in any case: "ABC" and "abc" with
    // version "2.0" both hash "abc 2.0". Changing the fixed namespace would give the same release
    // a different id.
    static const QUuid releases(QStringLiteral("{6f1c2a9e-3b7d-5e40-9a61-2d8c4b0e7f13}"));
    return QUuid::createUuidV5(releases, system.toLower() + QLatin1Char(' ') + version);
}

bool OV_EClassDictionaryImport::importFile(const QString &fileName, OV_EClassDictionaryImportResult &result)
{
    // Cleared first, so that errors and counts of an earlier import do not show up in this one.
    // The Run is new for each call for the same reason.
    result = OV_EClassDictionaryImportResult();
    Run run(*this, fileName, result);
    return run.execute();
}

bool OV_EClassDictionaryImport::Run::execute()
{
    QFile probe(m_fileName);
    if (!probe.open(QIODevice::ReadOnly))
        return fail(QObject::tr("The file %1 cannot be read: %2").arg(m_fileName, probe.errorString()));
    // progress() divides by the size, so an empty file counts as one byte.
    m_fileSize = qMax<qint64>(1, probe.size());
    probe.close();
    emit q.progressMaximum(1000);
    // Opened before the first pass because header() already writes the release's row, which has to
    // go with the rest when a later list fails.
    OV_TransactionScope scope(q.m_connection);
    bool ok = scope.ok() || fail(QObject::tr("No transaction: %1").arg(scope.lastError()));
    // A file with its lists in the order units, values, properties, classes needs one pass. The
    // full flush at the end of each pass leaves no row waiting when the next one starts.
    for (m_pass = 0; ok && m_done.size() < ListCount; ++m_pass)
        ok = readPass() && flushAll(true);
    // Catches a cancellation that came after the last element, while the remaining rows were being
    // written. After this point the flag is not looked at again.
    if (ok && cancelled())
        ok = false;
    if (!ok) {
        scope.fail();
        scope.end();
        // An error takes precedence: if one was recorded, the run counts as failed even when the
        // flag is set too.
        r.cancelled = r.error.isEmpty() && cancelled();
        if (r.cancelled)
            r.error = QObject::tr("The import was cancelled; nothing was written.");
        // Drops the counts already entered, since their rows are given up with the transaction.
        r.written.clear();
        return false;
    }
    if (!scope.end()) {
        r.written.clear();
        return fail(QObject::tr("The import could not be committed: %1").arg(scope.lastError()));
    }
    // The release, its version and the format templates have entered their counts themselves; the
    // batches add theirs only after the commit. A batch that wrote nothing still gets an entry for
    // its table, with 0.
    for (const auto &b : m_batches)
        r.written[b->name()] += b->written();
    emit q.progressValueChanged(1000);
    return true;
}

void OV_EClassDictionaryImport::Run::progress(qint64 position)
{
    // Each expected pass has an equal share of the 1000 steps: halfway through the second of two
    // passes this gives (1 + 0.5) / 2 * 1000 = 750.
    const qint64 value = (qint64(m_pass) * m_fileSize + position) * 1000 / (qint64(m_passesExpected) * m_fileSize);
    // Only a rise is reported, so the bar never runs backwards when the number of expected passes
    // grows. The value 1000 is left for execute() to send after the commit.
    if (value > m_lastProgress && value < 1000) {
        m_lastProgress = int(value);
        emit q.progressValueChanged(m_lastProgress);
    }
}

// The list an element opens, or ListCount.
int OV_EClassDictionaryImport::Run::listOf(QStringView name)
{
    if (name == eclassUnList)
        return Units;
    if (name == eclassVaList)
        return Values;
    if (name == eclassPrList)
        return Properties;
    if (name == eclassCcList)
        return Classes;
    return ListCount;
}

// A list counts as done once it has been read, even if its rows still wait in their batch:
// flushWithReferences() writes them ahead of the rows that point to them.
bool OV_EClassDictionaryImport::Run::dependenciesDone(int list) const
{
    switch (list) {
    case Properties:
        return m_done.contains(Units);
    case Classes:
        return m_done.contains(Properties) && m_done.contains(Values);
    default:
        return true;
    }
}

bool OV_EClassDictionaryImport::Run::readPass()
{
    QFile file(m_fileName);
    if (!file.open(QIODevice::ReadOnly))
        return fail(QObject::tr("The file %1 cannot be read: %2").arg(m_fileName, file.errorString()));
    // Each pass reads the file from its start with a new reader, while m_done, m_seen and the
    // batches carry over.
    QXmlStreamReader xml(&file);
    m_reading = ListCount;
    while (!xml.atEnd()) {
        xml.readNext();
        // Only the end of the list being read marks it done. The end tag of a skipped list does
        // not arrive here, because skipCurrentElement() stops on it and the next readNext() moves
        // past it.
        if (xml.isEndElement() && m_reading != ListCount && listOf(xml.name()) == m_reading) {
            m_done.insert(m_reading);
            m_reading = ListCount;
            continue;
        }
        if (!xml.isStartElement())
            continue;
        if (cancelled())
            return false;
        // The reader fetches the file in blocks, so this position runs somewhat ahead of the
        // current element, which is close enough for a progress display.
        progress(file.pos());
        if (!entry(xml))
            return false;
    }
    // Malformed XML ends the loop as well, so this has to be asked before the lists are judged, or
    // half a file would pass for a complete one.
    if (xml.hasError())
        return fail(xml.errorString(), xml.lineNumber());
    if (!m_headerSeen)
        return fail(QObject::tr("The file holds no classification dictionary (no \"%1\" element).")
                        .arg(eclassClassSystem));
    // A list the file lacks has nothing to wait for.
    for (int list = 0; list < ListCount; ++list) {
        // If a file has properties but no units, the first pass skips the properties, Units is
        // marked done here, and the second pass reads them.
        if (!m_seen.contains(list))
            m_done.insert(list);
    }
    const int left = ListCount - int(m_done.size());
    m_passesExpected = m_pass + 1 + (left == 0 ? 0 : (dependenciesDone(Classes) || !m_done.contains(Properties) ? 1 : 2));
    // Passes count from 0, so this is the end of the third. The longest regular case is the order
    // classes, properties, units: units are read in pass 0, properties in pass 1 and classes in
    // pass 2. Without this stop, a list that never gets done would keep execute() looping.
    if (left > 0 && m_pass >= 2)
        return fail(QObject::tr("The lists of the file cannot be read in order."));
    return true;
}

bool OV_EClassDictionaryImport::Run::entry(QXmlStreamReader &xml)
{
    // Indexed by the List values, so both must keep the same order.
    static const QStringList texts{QObject::tr("Reading units ..."), QObject::tr("Reading values ..."),
                                   QObject::tr("Reading properties ..."), QObject::tr("Reading classes ...")};
    const QStringView name = xml.name();
    const QXmlStreamAttributes a = xml.attributes();
    // The first start element has to be the dictionary's own. The flag outlives the pass, so in
    // later passes that element runs through the switch without effect and the release is set up
    // once.
    if (!m_headerSeen) {
        if (name != eclassClassSystem)
            return fail(QObject::tr("The file holds no classification dictionary (no \"%1\" element).")
                            .arg(eclassClassSystem),
                        xml.lineNumber());
        m_headerSeen = true;
        return header(a, xml.lineNumber());
    }
    const int list = listOf(name);
    if (list != ListCount) {
        // Noted even if the list is skipped now, so that readPass() does not take it for one the
        // file lacks.
        m_seen.insert(list);
        // A list read before, or whose references are not written yet, is
        // skipped (the reader still checks it).
        if (m_done.contains(list) || !dependenciesDone(list)) {
            xml.skipCurrentElement();
            return true;
        }
        m_reading = list;
        emit q.progressTextChanged(texts.at(list));
        return true;
    }
    // The row ids are computed from this attribute; with it empty, all such elements of one kind
    // would share a single UUID.
    const bool needsId = name == eclassUn || name == eclassVa || name == eclassPr || name == eclassCc
                         || name == eclassKw;
    if (needsId && a.value(eclassAttrId).isEmpty())
        return fail(QObject::tr("\"%1\" without \"%2\"").arg(name.toString(), eclassAttrId), xml.lineNumber());
    // An entry counts only inside its own list; other elements are passed over without an error.
    switch (m_reading) {
    case Units:
        if (name == eclassUn)
            unit(a);
        break;
    case Values:
        if (name == eclassVa)
            value(a);
        break;
    case Properties:
        if (name == eclassPr) {
            property(a);
        } else if (name == eclassPrVa && !m_propertyId.isEmpty()) {
            // A "pr-va" entry belongs to the "pr" read last. The '|' keeps the two parts of the
            // key apart: "a" with "bc" and "ab" with "c" give different ids.
            const QStringView valueIrdi = a.value(eclassAttrVaId);
            OrveloItem link = row(id(QStringLiteral("pr-va"), m_propertyId + QLatin1Char('|') + valueIrdi));
            link.setValue(f8, id(QStringLiteral("pr"), m_propertyId));
            link.setValue(f9, id(QStringLiteral("va"), valueIrdi));
            m_propertyValues->add(std::move(link));
        }
        break;
    case Classes:
        if (name == eclassCc)
            classEntry(a);
        else if (name == eclassKw)
            keyword(a);
        else if (name == eclassCcPr)
            classProperty(a);
        else if (name == eclassCcPrVa)
            classPropertyValue(a);
        break;
    default:
        // Templates are taken outside the lists being read, and in the first pass only, so a
        // second pass does not collect them again.
        if (name == eclassFormatTemplate && m_pass == 0)
            formatTemplate(a);
        break;
    }
    // One element adds at most one row to a table, so checking after each keeps a batch from
    // growing past m_batchRows.
    return flushAll(false);
}

bool OV_EClassDictionaryImport::Run::header(const QXmlStreamAttributes &a, qint64 line)
{
    r.system = a.value(eclassAttrSystem).toString().trimmed();
    r.version = a.value(eclassAttrVersion).toString().trimmed();
    // A tag such as "de-DE" becomes "DE"; a single letter or nothing is refused below.
    r.language = a.value(eclassAttrLang).toString().trimmed().left(2).toUpper();
    if (r.system.isEmpty() || r.version.isEmpty())
        return fail(QObject::tr("\"%1\" names no system or version").arg(eclassClassSystem), line);
    if (r.language.size() != 2)
        return fail(QObject::tr("\"%1\" names no language").arg(eclassClassSystem), line);
    m_url = a.value(eclassAttrUrl).toString();
    m_licenseRequired = dictFlag(a.value(eclassAttrLicenseRequired));
    // release() goes first, as it sets the id and the new-release flag that the version row, the
    // element ids and the flushes rely on. The address and the licence flag must be read before
    // it, because it stores them.
    if (!release() || !writeVersion())
        return false;
    // Needs r.language for the translations' look-up, and must precede addRoot(), which already
    // adds rows to two of the batches.
    makeBatches();
    addRoot();
    return true;
}

// Finds the release's row (System in any case, Version) or writes a new one,
// with its EClassDefVersion row.
bool OV_EClassDictionaryImport::Run::release()
{
    auto systems = tableObjectOn<OV_ClassSystem_Db_Object>(q.m_connection);
    QList<OV_ClassSystem> rows;
    if (!systems->select(rows, {}, -1))
        return fail(systems->lastError());
    for (const OV_ClassSystem &s : std::as_const(rows)) {
        if (s.system().compare(r.system, Qt::CaseInsensitive) == 0 && s.version() == r.version) {
            // The stored id and name are taken over and the row itself is left alone. r.newRelease
            // stays false, so every flush looks for stored rows before it writes.
            r.systemId = s.id();
            m_systemName = s.name();
            return true;
        }
    }
    // With this set, flushes insert straight away and save the look-up of stored rows.
    r.newRelease = true;
    r.systemId = releaseId(r.system, r.version);
    m_systemName = r.system + QLatin1Char(' ') + r.version;
    OV_ClassSystem s;
    s.setValue(OV_ClassSystem::FieldId, r.systemId);
    s.setValue(OV_ClassSystem::FieldName, OV_TextLength::leftCharacters(m_systemName, 80));
    s.setValue(OV_ClassSystem::FieldSystem, OV_TextLength::leftCharacters(r.system, 50));
    s.setValue(OV_ClassSystem::FieldVersion, OV_TextLength::leftCharacters(r.version, 10));
    s.setValue(OV_ClassSystem::FieldUrl, OV_TextLength::leftCharacters(m_url, 500));
    s.setValue(OV_ClassSystem::FieldLicenseRequired, m_licenseRequired);
    s.setValue(OV_ClassSystem::FieldPropertiesPresent, true);
    if (!systems->insertItem(s))
        return fail(systems->tableName() + QStringLiteral(": ") + systems->lastError());
    r.written[systems->tableName()] += 1;
    return true;
}

bool OV_EClassDictionaryImport::Run::writeVersion()
{
    auto versions = tableObjectOn<OV_EClassDefVersion_Db_Object>(q.m_connection);
    QList<OV_EClassDefVersion> rows;
    if (!versions->select(rows, {}, -1))
        return fail(versions->tableName() + QStringLiteral(": ") + versions->lastError());
    for (const OV_EClassDefVersion &v : std::as_const(rows)) {
        // A version already on record gets no second row; a new row takes the release's own id.
        if (v.value(OV_EClassDefVersion::FieldVersion).toString() == r.version)
            return true;
    }
    OV_EClassDefVersion v;
    v.setValue(OV_EClassDefVersion::FieldId, r.systemId);
    v.setValue(OV_EClassDefVersion::FieldVersion, OV_TextLength::leftCharacters(r.version, 30));
    if (!versions->insertItem(v))
        return fail(versions->tableName() + QStringLiteral(": ") + versions->lastError());
    r.written[versions->tableName()] += 1;
    return true;
}

// Format templates of the file's language: new and changed ones written.
bool OV_EClassDictionaryImport::Run::writeGroups()
{
    // Called at the end of each pass, but the templates are collected in the first only and the
    // list is emptied below, so later calls end here.
    if (m_groups.isEmpty())
        return true;
    using G = OV_ClassSystemPropertiesGroups_DB_Object;
    auto groups = tableObjectOn<G>(q.m_connection);
    QList<OrveloItem> stored;
    if (!groups->select(stored, {r.language, m_systemName}, G::WhereLanguageSystem))
        return fail(groups->tableName() + QStringLiteral(": ") + groups->lastError());
    QHash<int, std::pair<QVariant, QVariant>> byId;
    for (const OrveloItem &g : std::as_const(stored))
        byId.insert(g.value(idField).toInt(), {g.value(f8), g.value(f9)});
    QList<OrveloItem> changed;
    for (const OrveloItem &g : std::as_const(m_groups)) {
        const auto it = byId.constFind(g.value(idField).toInt());
        // Name and template are compared; an entry stored with the same two is not written again
        // and does not count as written.
        if (it == byId.constEnd() || it->first != g.value(f8) || it->second != g.value(f9))
            changed.append(g);
    }
    m_groups.clear();
    if (changed.isEmpty())
        return true;
    QSqlQuery query(q.m_connection.database());
    if (!groups->insertOrUpdate(query, changed, -1, {}))
        return fail(groups->tableName() + QStringLiteral(": ") + groups->lastError());
    r.written[groups->tableName()] += int(changed.size());
    return true;
}

// Sets up the batch pointers, their writing order and their references. The number beside each
// slot selects the where clause with which stored rows are found by id.
void OV_EClassDictionaryImport::Run::makeBatches()
{
    using K = OV_ClassSystemKeywords_Db_Object;
    // Writing order: a row's references are written before it.
    batch<OV_ClassSystemUnits_Db_Object>(m_units, 0);
    batch<OV_ClassSystemDataTypes_Db_Object>(m_dataTypes, 0);
    batch<OV_ClassSystemValue_Db_Object>(m_values, 6);
    batch<OV_ClassSystemProperty_Db_Object>(m_properties, 8);
    batch<OV_ClassSystemPropertiesXValues>(m_propertyValues, 0);
    batch<OV_ClassSystemClasses_Db_Object>(m_classes, 0);
    batch<OV_ClassSystemClassesXProperties>(m_classProperties, 0);
    batch<OV_ClassSystemCCxPRxVA_Db_Object>(m_classPropertyValues, 6);
    batch<K>(m_keywords, K::WhereId);
    batch<OV_ClassSystemClassXKeywords>(m_classKeywords, OV_ClassSystemClassXKeywords::WhereId);
    // The translations are the one batch that changes stored rows: a text that differs in f9 is
    // updated. In the other batches a stored row stays as it is, even if the file now says
    // something else.
    batch<OV_ClassSystemTranslations_Db_Object>(m_texts, OV_ClassSystemTranslations_Db_Object::WhereIdLanguage)
        .setUpdateColumn(f9, {r.language});
    // Direct references are enough, since flushWithReferences() follows them further: the values
    // of a class's property lead to the properties, and those to units and data types.
    m_properties->setReferences({m_units, m_dataTypes});
    m_propertyValues->setReferences({m_properties, m_values});
    m_classProperties->setReferences({m_classes, m_properties});
    m_classPropertyValues->setReferences({m_classes, m_properties, m_values});
    m_classKeywords->setReferences({m_classes, m_keywords});
    // No batch lists one of these as a reference, so rows they keep back cannot be missed by a row
    // written earlier.
    for (DictBatch *leaf : {m_propertyValues, m_classProperties, m_classPropertyValues, m_classKeywords, m_texts})
        leaf->setKeepsRemainder();
}

bool OV_EClassDictionaryImport::Run::flushAll(bool full)
{
    if (full) {
        // The batches stand in writing order, so going through them once puts references first.
        // With false, incomplete statements are written too and nothing stays behind.
        for (const auto &b : m_batches) {
            if (const OV_Result<> flushed = b->flush(!r.newRelease, false); !flushed)
                return fail(flushed.errorMessage());
        }
        return writeGroups();
    }
    for (const auto &b : m_batches) {
        // The limit is tested on each batch, yet a full batch also sends out smaller ones: with
        // 500 class keywords waiting at a limit of 500, the few classes and keywords they point to
        // go first.
        if (b->size() < q.m_batchRows)
            continue;
        if (const OV_Result<> flushed = flushWithReferences(b.get(), true); !flushed)
            return fail(flushed.errorMessage());
    }
    return true;
}

OV_Result<> OV_EClassDictionaryImport::Run::flushWithReferences(DictBatch *batch, bool due)
{
    for (DictBatch *reference : batch->references()) {
        // References are written completely, never just in whole statements, because a row kept
        // back might be the very one the waiting rows point to.
        const OV_Result<> flushed = flushWithReferences(reference, false);
        if (!flushed)
            return flushed;
    }
    return batch->flush(!r.newRelease, due);
}

void OV_EClassDictionaryImport::Run::addText(const QUuid &textId, const QString &text)
{
    // A text is stored under the id of the element it names, so id and language together identify
    // it.
    OrveloItem t = row(textId);
    t.setValue(f8, r.language);
    t.setValue(f9, text);
    m_texts->add(std::move(t));
}

void OV_EClassDictionaryImport::Run::addRoot()
{
    // The root class is made here and not read from the file; classes without a parent are hung
    // under it by classEntry(). Its own parent, f9, stays unset.
    const QUuid rootId = id(QStringLiteral("cc"), eclassRootClassCode);
    OrveloItem c = row(rootId);
    c.setValue(f8, eclassRootClassCode);
    c.setValue(f10, eclassRootClassCode);
    c.setValue(f11, rootId);
    c.setValue(f12, eclassRootClassName);
    m_classes->add(std::move(c));
    addText(rootId, eclassRootClassName);
}

void OV_EClassDictionaryImport::Run::unit(const QXmlStreamAttributes &a)
{
    const QStringView irdi = a.value(eclassAttrId);
    OrveloItem u = row(id(QStringLiteral("un"), irdi));
    u.setValue(f8, a.value(eclassAttrStructuredName).toString());
    u.setValue(f9, a.value(eclassAttrShortName).toString());
    u.setValue(f10, a.value(eclassAttrDefinition).toString());
    u.setValue(f11, a.value(eclassAttrSource).toString());
    u.setValue(f13, a.value(eclassAttrSiNotation).toString());
    u.setValue(f14, a.value(eclassAttrSiName).toString());
    u.setValue(f15, a.value(eclassAttrDinNotation).toString());
    u.setValue(f16, a.value(eclassAttrEceName).toString());
    u.setValue(f17, a.value(eclassAttrEceCode).toString());
    // Where the file gives no unit code, the identifier stands in, so f20 is never empty.
    const QStringView code = a.value(eclassAttrUnitId);
    u.setValue(f20, (code.isEmpty() ? irdi : code).toString());
    u.setValue(f21, a.value(eclassAttrNameOfUnit).toString());
    m_units->add(std::move(u));
}

void OV_EClassDictionaryImport::Run::value(const QXmlStreamAttributes &a)
{
    const QUuid valueId = id(QStringLiteral("va"), a.value(eclassAttrId));
    const QString name = a.value(eclassAttrName).toString();
    OrveloItem v = row(valueId);
    v.setValue(f8, a.value(eclassAttrId).toString());
    v.setValue(f9, a.value(eclassAttrCode).toString());
    // The row's own id is repeated here; addText() below files the value's name under the same id.
    v.setValue(f10, valueId);
    v.setValue(f11, name);
    m_values->add(std::move(v));
    addText(valueId, name);
}

void OV_EClassDictionaryImport::Run::property(const QXmlStreamAttributes &a)
{
    // Remembered for the "pr-va" entries that follow, which carry only the value's identifier.
    m_propertyId = a.value(eclassAttrId).toString();
    const QUuid propertyId = id(QStringLiteral("pr"), m_propertyId);
    const QString name = a.value(eclassAttrName).toString();
    const QString dataType = a.value(eclassAttrDataType).toString();
    const QUuid dataTypeId = id(QStringLiteral("dt"), dataType);
    // Many properties share a code, and the batch forgets its ids after a flush, so this set is
    // what keeps a type from being added twice.
    if (!m_dataTypeCodes.contains(dataType)) {
        m_dataTypeCodes.insert(dataType);
        OrveloItem t = row(dataTypeId);
        t.setValue(f8, dataType);
        t.setValue(f9, dictQtTypeName(dataType));
        m_dataTypes->add(std::move(t));
    }
    OrveloItem p = row(propertyId);
    p.setValue(f8, m_propertyId);
    p.setValue(f9, a.value(eclassAttrCode).toString());
    p.setValue(f10, propertyId);
    p.setValue(f11, name);
    p.setValue(f12, a.value(eclassAttrDefinition).toString());
    const QStringView unit = a.value(eclassAttrUnitIdLower);
    // A property without a unit gets a null of UUID type, not an id computed from an empty
    // identifier, which would point to no unit row. The unit's id can be computed without reading
    // its row.
    p.setValue(f13, unit.isEmpty() ? QVariant(QMetaType::fromType<QUuid>()) : QVariant(id(QStringLiteral("un"), unit)));
    p.setValue(f14, dictFlag(a.value(eclassAttrEnum)));
    p.setValue(f15, dictFlag(a.value(eclassAttrMultivalent)));
    p.setValue(f16, dataTypeId);
    p.setValue(f17, a.value(eclassAttrOrgDataType).toString());
    bool isNumber = false;
    // A missing or non-numeric length is stored as null, so it stays distinct from a real 0: "12"
    // gives 12, an empty text gives null.
    const int length = a.value(eclassAttrLength).toInt(&isNumber);
    p.setValue(f18, isNumber ? QVariant(length) : QVariant(QMetaType::fromType<int>()));
    p.setValue(f20, a.value(eclassAttrVersion).toString());
    m_properties->add(std::move(p));
    addText(propertyId, name);
}

void OV_EClassDictionaryImport::Run::classEntry(const QXmlStreamAttributes &a)
{
    // Kept for the entries that follow, whose rows are all keyed by the class they stand under.
    m_classId = a.value(eclassAttrId).toString();
    const QUuid classId = id(QStringLiteral("cc"), m_classId);
    const QStringView parent = a.value(eclassAttrParentId);
    const QString name = a.value(eclassAttrName).toString();
    OrveloItem c = row(classId);
    c.setValue(f8, m_classId);
    // The parent's id is computed from its identifier, so a class may come before its parent in
    // the file.
    c.setValue(f9, id(QStringLiteral("cc"), parent.isEmpty() ? QStringView(eclassRootClassCode) : parent));
    c.setValue(f10, a.value(eclassAttrCode).toString());
    c.setValue(f11, classId);
    c.setValue(f12, name);
    m_classes->add(std::move(c));
    addText(classId, name);
}

void OV_EClassDictionaryImport::Run::keyword(const QXmlStreamAttributes &a)
{
    const QStringView irdi = a.value(eclassAttrId);
    const QUuid keywordId = id(QStringLiteral("kw"), irdi);
    const QString name = a.value(eclassAttrName).toString();
    // A class named by the entry itself takes precedence over the class read last.
    const QStringView ofClass = a.value(eclassAttrCcId).isEmpty() ? QStringView(m_classId) : a.value(eclassAttrCcId);
    // A keyword may stand under several classes: its first entry in the
    // file gives its row and text.
    if (!m_keywordsSeen.contains(keywordId)) {
        // The batch cannot be relied on here: flushing class links also flushes the keywords and
        // clears their ids, and for a new release a repeated row would then be inserted again
        // without a look-up.
        m_keywordsSeen.insert(keywordId);
        OrveloItem k = row(keywordId);
        k.setValue(f8, irdi.toString());
        k.setValue(f9, keywordId);
        k.setValue(f10, name);
        k.setValue(f11, a.value(eclassAttrCode).toString());
        m_keywords->add(std::move(k));
        addText(keywordId, name);
    }
    // Made for every entry, repeated keywords included: one keyword under two classes gives one
    // keyword row and two links.
    OrveloItem link = row(id(QStringLiteral("cc-kw"), ofClass.toString() + QLatin1Char('|') + irdi));
    link.setValue(f8, id(QStringLiteral("cc"), ofClass));
    link.setValue(f9, keywordId);
    m_classKeywords->add(std::move(link));
}

void OV_EClassDictionaryImport::Run::classProperty(const QXmlStreamAttributes &a)
{
    const QStringView property = a.value(eclassAttrPrId);
    // Class and property together form the key, so a property listed twice under one class gets
    // the same id both times.
    OrveloItem cp = row(id(QStringLiteral("cc-pr"), m_classId + QLatin1Char('|') + property));
    cp.setValue(f8, id(QStringLiteral("cc"), m_classId));
    cp.setValue(f9, id(QStringLiteral("pr"), property));
    cp.setValue(f10, dictFlag(a.value(eclassAttrMandatory)));
    cp.setValue(f11, a.value(eclassAttrGroup).toString());
    bool isNumber = false;
    const int sequence = a.value(eclassAttrSeq).toInt(&isNumber);
    // An entry without a usable sequence number gets a null, not position 0.
    cp.setValue(f12, isNumber ? QVariant(sequence) : QVariant(QMetaType::fromType<int>()));
    m_classProperties->add(std::move(cp));
}

void OV_EClassDictionaryImport::Run::classPropertyValue(const QXmlStreamAttributes &a)
{
    const QStringView property = a.value(eclassAttrPrId);
    const QStringView valueIrdi = a.value(eclassAttrVaId);
    // The key needs all three parts, because the same value may be listed for several properties
    // and classes. The references are the reason why classes, properties and values are written
    // before this table.
    OrveloItem v = row(id(QStringLiteral("cc-pr-va"),
                          m_classId + QLatin1Char('|') + property + QLatin1Char('|') + valueIrdi));
    v.setValue(f8, id(QStringLiteral("cc"), m_classId));
    v.setValue(f9, id(QStringLiteral("pr"), property));
    v.setValue(f10, id(QStringLiteral("va"), valueIrdi));
    v.setValue(f11, dictFlag(a.value(eclassAttrConstraint)));
    m_classPropertyValues->add(std::move(v));
}

void OV_EClassDictionaryImport::Run::formatTemplate(const QXmlStreamAttributes &a)
{
    bool isNumber = false;
    const int groupId = a.value(eclassAttrGroupId).toInt(&isNumber);
    // The group number is the row's id, so an entry without one is skipped and the import goes on.
    if (!isNumber)
        return;
    OrveloItem g;
    g.setValue(idField, groupId);
    // Written as a number because field 10307 holds the language in this table, not the release id
    // that fSystem stands for. The ids here are integers, so these rows do not go through a
    // DictBatch, which keys its rows by UUID.
    g.setValue(10307, r.language);
    g.setValue(f10, OV_TextLength::leftCharacters(m_systemName, 80));
    g.setValue(f8, OV_TextLength::leftCharacters(a.value(eclassAttrGroupName).toString(), 250));
    g.setValue(f9, OV_TextLength::leftCharacters(a.value(eclassAttrGroupTemplate).toString(), 4000));
    m_groups.append(g);
}
