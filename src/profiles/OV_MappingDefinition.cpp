/*
 * Holds an import or export mapping as one implicitly copied record, reads it from JSON and writes
 * it back, and answers questions about its columns, keys, constraints and replace lists. Copies
 * share the record until a setter or a read detaches it. JSON text goes first through a quick
 * parse and, if that gives no definite result, through Qt's parser; both end in the same template
 * reader. Column and entry lists above maxColumns stay raw JSON beside the built lists, so the
 * writers and the limit check have to look at both forms.
 */
#include "profiles/OV_MappingDefinition.h"

#include "core/datadef/OV_DataDef.h"
#include "core/datadef/OV_DataObjectManager.h"
#include "core/OV_JsonText.h"
#include "import/OV_JsonView.h"
#include "profiles/OV_CodeTable.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QJsonValue>
#include <QSharedData>

// Copied as a whole by detach(), so members have to be values for which a plain member copy gives
// an independent record. QSharedData starts the copy with its own reference count.
class OV_MappingDefinitionData : public QSharedData
{
public:
    QUuid id;
    QString description;
    QString name;
    QString encoding;
    QList<int> rowsToIgnore;
    int startRow = 0;
    // The 0 here and in the two article codes below is in none of the code tables (10 and 20, 100
    // to 300, 1000 to 3000). It stays until a setter runs or JSON carrying the matching key is
    // read.
    int mappingType = 0;
    int articleType = 0;
    int articlePackagingType = 0;
    QList<OV_ImportColumnDef> importColumns;
    QList<OV_ImportColumnDef> constValues;
    QString csvSeparator;
    int excelSheet = -1;
    QList<ORVMapEntry> mappingEntries;
    // Lists longer than any source file's columns, kept as read (never
    // built into entries) and written back as they were.
    QJsonArray oversizedColumns;
    // Empty means that mappingEntries is the list in force; the same holds for oversizedColumns
    // and importColumns. A non-empty array takes precedence when writing and when counting.
    QJsonArray oversizedEntries;
    QByteArray readErrorJson;
    QString readError;
    // -1 stands for no recorded error. A failed read stores Qt's parse error code, which is above
    // 0, since NoError is 0.
    int readErrorCode = -1;
    bool fixLengthFile = false;
    bool quoted = false;
};

namespace {

const OV_CodeTable &mappingTypes()
{
    static const OV_CodeTable table{{20, "Import Mapping"}, {10, "Export Mapping"}};
    return table;
}

const OV_CodeTable &articleTypes()
{
    static const OV_CodeTable table{{100, "All"}, {200, "only deleted"}, {300, "only active"}};
    return table;
}

const OV_CodeTable &packagingTypes()
{
    static const OV_CodeTable table{{1000, "All"}, {2000, "only base products"}, {3000, "only packages"}};
    return table;
}

// Reads "{...}" or the bare 36 characters; anything else is null.
QUuid mappingUuidFromText(const QString &text)
{
    return QUuid::fromString(text.trimmed());
}

} // namespace

// The one record behind every default-constructed definition, so making one allocates no record.
// Its address also serves as the mark that isEmpty() compares with, so no code may write to it
// without detaching first.
const QExplicitlySharedDataPointer<OV_MappingDefinitionData> &OV_MappingDefinition::emptyData()
{
    // Created once under the static-initialisation lock, never freed.
    static const QExplicitlySharedDataPointer<OV_MappingDefinitionData> empty(new OV_MappingDefinitionData);
    return empty;
}

OV_MappingDefinition::OV_MappingDefinition() : d(emptyData()) {}

OV_MappingDefinition::OV_MappingDefinition(const OV_MappingDefinition &other) : OrveloItem(other), d(other.d) {}

// Both parts have to be copied: the record pointer, which only raises a reference count, and the
// OrveloItem base, which holds its own state.
OV_MappingDefinition &OV_MappingDefinition::operator=(const OV_MappingDefinition &other)
{
    if (this != &other) {
        d = other.d;
        OrveloItem::operator=(other);
    }
    return *this;
}

// Defaulted here and not in the class because releasing d needs the complete
// OV_MappingDefinitionData, which is defined only above.
OV_MappingDefinition::~OV_MappingDefinition() = default;

// Must run before any write through d. An explicitly shared pointer does not copy on write access,
// so a setter that skipped this would change every copy sharing the record. When this definition
// is the sole owner, nothing is copied.
void OV_MappingDefinition::detachRecord()
{
    // The empty record is always shared with its static owner, so the first
    // setter of a default definition copies it.
    d.detach();
}

// Compares record addresses, not contents. A definition counts as empty only while it still points
// to the shared default record; after setName(QString()), for example, it has a record of its own
// and is no longer empty, although all values equal the defaults.
bool OV_MappingDefinition::isEmpty() const { return d == emptyData(); }

QUuid OV_MappingDefinition::id() const { return d->id; }
QString OV_MappingDefinition::name() const { return d->name; }
QString OV_MappingDefinition::description() const { return d->description; }
QString OV_MappingDefinition::encoding() const { return d->encoding; }
QString OV_MappingDefinition::csvSeparator() const { return d->csvSeparator; }
int OV_MappingDefinition::mappingType() const { return d->mappingType; }
int OV_MappingDefinition::articleType() const { return d->articleType; }
int OV_MappingDefinition::articlePackagingType() const { return d->articlePackagingType; }
int OV_MappingDefinition::startRow() const { return d->startRow; }
int OV_MappingDefinition::excelSheet() const { return d->excelSheet; }
bool OV_MappingDefinition::fixLengthFile() const { return d->fixLengthFile; }
bool OV_MappingDefinition::quoted() const { return d->quoted; }
QList<OV_ImportColumnDef> OV_MappingDefinition::importColumns() const { return d->importColumns; }
QList<OV_ImportColumnDef> OV_MappingDefinition::constValues() const { return d->constValues; }
QList<ORVMapEntry> OV_MappingDefinition::mappingEntries() const { return d->mappingEntries; }
// Returns a reference into the record, unlike the list getters above. It is tied to that record,
// so a caller that changes or destroys the definition while still using the rows should take a
// copy first.
const QList<int> &OV_MappingDefinition::rowsToIgnore() const { return d->rowsToIgnore; }
QString OV_MappingDefinition::readError() const { return d->readError; }
int OV_MappingDefinition::readErrorCode() const { return d->readErrorCode; }
QByteArray OV_MappingDefinition::readErrorJson() const { return d->readErrorJson; }

void OV_MappingDefinition::setId(const QUuid &id) { detachRecord(); d->id = id; }
void OV_MappingDefinition::setName(const QString &name) { detachRecord(); d->name = name; }
void OV_MappingDefinition::setDescription(const QString &description) { detachRecord(); d->description = description; }
void OV_MappingDefinition::setEncoding(const QString &encoding) { detachRecord(); d->encoding = encoding; }
void OV_MappingDefinition::setCsvSeparator(const QString &separator) { detachRecord(); d->csvSeparator = separator; }
void OV_MappingDefinition::setMappingType(int type) { detachRecord(); d->mappingType = type; }
void OV_MappingDefinition::setArticleType(int type) { detachRecord(); d->articleType = type; }
void OV_MappingDefinition::setArticlePackagingType(int type) { detachRecord(); d->articlePackagingType = type; }
void OV_MappingDefinition::setStartRow(int row) { detachRecord(); d->startRow = row; }
void OV_MappingDefinition::setExcelSheet(int sheet) { detachRecord(); d->excelSheet = sheet; }
void OV_MappingDefinition::setFixLengthFile(bool on) { detachRecord(); d->fixLengthFile = on; }
void OV_MappingDefinition::setQuoted(bool on) { detachRecord(); d->quoted = on; }
void OV_MappingDefinition::setRowsToIgnore(const QList<int> &rows) { detachRecord(); d->rowsToIgnore = rows; }
void OV_MappingDefinition::setImportColumns(const QList<OV_ImportColumnDef> &columns)
{
    detachRecord();
    d->importColumns = columns;
    // The raw array would otherwise win over the new list: both writers would put out the old
    // columns and checkColumnLimit() would count them.
    d->oversizedColumns = QJsonArray();
}
void OV_MappingDefinition::setConstValues(const QList<OV_ImportColumnDef> &values)
{
    detachRecord();
    d->constValues = values;
}
// Replaces the entries and drops a raw array kept from reading, for the same reason as in
// setImportColumns(). The length is not checked here; a list that is too long is reported by
// checkColumnLimit().
void OV_MappingDefinition::setMappingEntries(const QList<ORVMapEntry> &entries)
{
    detachRecord();
    d->mappingEntries = entries;
    d->oversizedEntries = QJsonArray();
}

QVariant OV_MappingDefinition::value(int fieldId) const
{
    switch (fieldId) {
    case FieldId:
        return QVariant::fromValue(d->id);
    case FieldName:
        return d->name;
    case FieldDescription:
        return d->description;
    case FieldEncoding:
        return d->encoding;
    case FieldArticleType:
        return d->articleType;
    case FieldFixLengthFile:
        return d->fixLengthFile;
    case FieldMappingEntries:
        return QVariant::fromValue(d->mappingEntries);
    case FieldJson:
        return jsonDocument();
    case FieldMappingType:
        return d->mappingType;
    case FieldDefinition:
        // Wraps a copy that shares this record, so the cost does not depend on the number of
        // columns. A later setter on either side detaches and leaves the other unchanged.
        return QVariant::fromValue(*this);
    default:
        return QVariant();
    }
}

// Goes through the setters, so the record is detached as for direct calls. False means either a
// field that cannot be set here, such as FieldMappingEntries, or, for FieldJson, text that did not
// parse.
bool OV_MappingDefinition::setValue(int fieldId, const QVariant &value)
{
    switch (fieldId) {
    case FieldId:
        if (value.metaType().id() == QMetaType::QUuid) {
            setId(value.toUuid());
        } else {
            // Anything but a QUuid is taken as the raw 16-byte RFC 4122 form. Another length gives
            // a null id, and so does the 36-character text form, which is not parsed here; the
            // call still returns true.
            const QByteArray bytes = value.toByteArray();
            setId(bytes.size() == 16 ? QUuid::fromRfc4122(bytes) : QUuid());
        }
        return true;
    case FieldName:
        setName(value.toString());
        return true;
    case FieldDescription:
        setDescription(value.toString());
        return true;
    case FieldEncoding:
        setEncoding(value.toString());
        return true;
    case FieldArticleType:
        setArticleType(value.toInt());
        return true;
    case FieldFixLengthFile:
        setFixLengthFile(value.toBool());
        return true;
    case FieldMappingType:
        setMappingType(value.toInt());
        return true;
    case FieldJson:
        return setJsonDocument(value.toByteArray());
    case FieldDefinition:
        // The type must match exactly. Any other value, an invalid QVariant included, resets the
        // definition to the shared empty record, after which isEmpty() holds.
        if (value.metaType() == QMetaType::fromType<OV_MappingDefinition>())
            *this = value.value<OV_MappingDefinition>();
        else
            *this = OV_MappingDefinition();
        return true;
    default:
        return false;
    }
}

namespace {
namespace mappingdefinition {

// This pair lets the reader template keep a raw array whichever parser it came from: Qt's array is
// passed through, the view's is converted into one. The using declaration in readFrom() makes both
// overloads visible there.
QJsonArray qtArray(const QJsonArray &array) { return array; }
QJsonArray qtArray(const OV_JsonView &array) { return array.toQtArray(); }

} // namespace mappingdefinition
} // namespace

// One body serves Qt's objects and the quick parser's view, so both routes apply the same rules.
// Members tested with contains() keep their present value when the key is missing. The constants,
// separator, quoting flag and sheet are assigned regardless, so a missing key resets them.
template<typename Object>
void OV_MappingDefinition::readFrom(const Object &object)
{
    using mappingdefinition::qtArray;
    // Has to come before the reference is taken. Detaching later would move d to a new record and
    // leave r pointing at the old, still shared one.
    detachRecord();
    OV_MappingDefinitionData &r = *d;
    if (object.contains(QLatin1String("id")))
        r.id = mappingUuidFromText(object.value(QLatin1String("id")).toString());
    if (object.contains(QLatin1String("description")))
        r.description = object.value(QLatin1String("description")).toString();
    if (object.contains(QLatin1String("name")))
        r.name = object.value(QLatin1String("name")).toString();
    if (object.contains(QLatin1String("encoding")))
        r.encoding = object.value(QLatin1String("encoding")).toString();
    if (object.contains(QLatin1String("fixLengthFile")))
        r.fixLengthFile = object.value(QLatin1String("fixLengthFile")).toBool();
    if (object.contains(QLatin1String("mappingType")))
        r.mappingType = mappingTypeCode(object.value(QLatin1String("mappingType")).toString());
    if (object.contains(QLatin1String("articleType")))
        r.articleType = articleTypeCode(object.value(QLatin1String("articleType")).toString());
    if (object.contains(QLatin1String("articlePackagingType")))
        r.articlePackagingType =
            articlePackagingTypeCode(object.value(QLatin1String("articlePackagingType")).toString());
    const auto rows = object.value(QLatin1String("rowsToIgnore")).toArray();
    // Rows are added to those already in the record, which is why readFast() must put the old
    // record back before the same document is read a second time.
    for (const auto &row : rows)
        r.rowsToIgnore.append(row.toInt());
    if (object.contains(QLatin1String("startRow")))
        r.startRow = object.value(QLatin1String("startRow")).toInt();
    // The entries go through Qt's values.
    const auto entries = object.value(QLatin1String("mappingEntries")).toArray();
    // Exactly maxColumns entries are still built; one more and the whole list is kept raw. The
    // emptiness of the array then decides whether entries are built at all, so a huge list costs
    // no entry objects.
    r.oversizedEntries = entries.size() > maxColumns ? qtArray(entries) : QJsonArray();
    if (r.oversizedEntries.isEmpty())
        ORVMapEntry::listFromJson(qtArray(entries), r.mappingEntries);
    const auto columns = object.value(QLatin1String("importColumns")).toArray();
    r.oversizedColumns = columns.size() > maxColumns ? qtArray(columns) : QJsonArray();
    if (r.oversizedColumns.isEmpty())
        r.importColumns = OV_ImportColumnDef::listFromJson(columns);
    r.constValues = OV_ImportColumnDef::listFromJson(object.value(QLatin1String("constValues")).toArray());
    r.csvSeparator = object.value(QLatin1String("csvSeparator")).toString();
    r.quoted = object.value(QLatin1String("Quoted")).toBool(false);
    // A missing sheet becomes 0 here, whereas a definition that was never read has -1.
    r.excelSheet = object.value(QLatin1String("excelSheetname")).toInt(0);
}

void OV_MappingDefinition::readJson(const QJsonObject &object) { readFrom(object); }

// Returns true only when the result can stand. On false the definition is as it was before the
// call, so the caller can start over with Qt's parser.
bool OV_MappingDefinition::readFast(QByteArrayView bytes)
{
    OV_JsonDom dom;
    if (!dom.parse(bytes))
        return false;
    // Kept for a document whose reading Qt's parse must redo.
    const QExplicitlySharedDataPointer<OV_MappingDefinitionData> before = d;
    // Because before holds a second reference to the record, the detach in readFrom() makes a copy
    // and the saved one stays untouched. Ambiguity is tested only after reading, when the new
    // record is already filled, so going back means swapping the pointer.
    readFrom(dom.root());
    if (!dom.ambiguous())
        return true;
    d = before;
    return false;
}

QJsonObject OV_MappingDefinition::writeJson() const
{
    const OV_MappingDefinitionData &r = *d;
    QJsonObject object;
    object.insert(QLatin1String("id"), r.id.toString(QUuid::WithBraces));
    object.insert(QLatin1String("description"), r.description);
    object.insert(QLatin1String("name"), r.name);
    object.insert(QLatin1String("encoding"), r.encoding);
    object.insert(QLatin1String("fixLengthFile"), r.fixLengthFile);
    object.insert(QLatin1String("mappingType"), mappingTypeName(r.mappingType));
    object.insert(QLatin1String("articleType"), articleTypeName(r.articleType));
    object.insert(QLatin1String("articlePackagingType"), articlePackagingTypeName(r.articlePackagingType));
    // Left out when empty, as is the separator below. A fresh definition reading the result ends
    // up with the same empty values.
    if (!r.rowsToIgnore.isEmpty()) {
        QJsonArray rows;
        for (int row : r.rowsToIgnore)
            rows.append(row);
        object.insert(QLatin1String("rowsToIgnore"), rows);
    }
    object.insert(QLatin1String("startRow"), r.startRow);
    object.insert(QLatin1String("mappingEntries"),
                  r.oversizedEntries.isEmpty() ? ORVMapEntry::listToJson(r.mappingEntries) : r.oversizedEntries);
    object.insert(QLatin1String("importColumns"),
                  r.oversizedColumns.isEmpty() ? OV_ImportColumnDef::listToJson(r.importColumns) : r.oversizedColumns);
    object.insert(QLatin1String("constValues"), OV_ImportColumnDef::listToJson(r.constValues));
    if (!r.csvSeparator.isEmpty())
        object.insert(QLatin1String("csvSeparator"), r.csvSeparator);
    object.insert(QLatin1String("Quoted"), r.quoted);
    object.insert(QLatin1String("excelSheetname"), r.excelSheet);
    return object;
}

// Builds the text directly instead of through a QJsonObject. The closing newline matches the
// indented form of QJsonDocument, which also ends with one.
QByteArray OV_MappingDefinition::jsonDocument() const
{
    QByteArray text;
    appendJsonText(text, 0);
    text += '\n';
    return text;
}

// Writes the same members under the same conditions as writeJson(), so a member added to one has
// to be added to the other. level is the nesting depth of this object; its member lists are
// written one level deeper.
void OV_MappingDefinition::appendJsonText(QByteArray &out, int level) const
{
    const OV_MappingDefinitionData &r = *d;
    // writeJson's members in Qt's order.
    OV_JsonText::ObjectText object(out, level);
    // QJsonObject sorts its keys by character code, so the capital Q comes before all lower-case
    // names, and articlePackagingType before articleType because P precedes T. A new member has to
    // go in at its sorted place, since the order here is fixed by hand.
    object.boolean("Quoted", r.quoted);
    object.string("articlePackagingType", articlePackagingTypeName(r.articlePackagingType));
    object.string("articleType", articleTypeName(r.articleType));
    OV_ImportColumnDef::appendJsonText(object.key("constValues"), r.constValues, level + 1);
    if (!r.csvSeparator.isEmpty())
        object.string("csvSeparator", r.csvSeparator);
    object.string("description", r.description);
    object.string("encoding", r.encoding);
    object.integer("excelSheetname", r.excelSheet);
    object.boolean("fixLengthFile", r.fixLengthFile);
    object.string("id", r.id.toString(QUuid::WithBraces));
    if (r.oversizedColumns.isEmpty())
        OV_ImportColumnDef::appendJsonText(object.key("importColumns"), r.importColumns, level + 1);
    else
        object.value("importColumns", r.oversizedColumns);
    object.value("mappingEntries",
                 r.oversizedEntries.isEmpty() ? ORVMapEntry::listToJson(r.mappingEntries) : r.oversizedEntries);
    object.string("mappingType", mappingTypeName(r.mappingType));
    object.string("name", r.name);
    if (!r.rowsToIgnore.isEmpty())
        OV_JsonText::appendArray(object.key("rowsToIgnore"), r.rowsToIgnore, level + 1,
                                 [](QByteArray &to, int row, int) { to += QByteArray::number(row); });
    object.integer("startRow", r.startRow);
    object.end();
}

void OV_MappingDefinition::appendJsonText(QByteArray &out, const QList<OV_MappingDefinition> &definitions, int level)
{
    OV_JsonText::appendArray(out, definitions, level, [](QByteArray &to, const OV_MappingDefinition &definition,
                                                          int at) { definition.appendJsonText(to, at); });
}

// A quick read that fails is not yet an error; Qt's parser decides and supplies the message. If it
// also rejects the text, the mapping's values stay as they were and only the three error members
// change, with the text kept in readErrorJson.
bool OV_MappingDefinition::setJsonDocument(const QByteArray &bytes)
{
    if (readFast(bytes))
        return true;
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    if (error.error == QJsonParseError::NoError) {
        readJson(document.object());
        return true;
    }
    detachRecord();
    // The name and id in the message are those held before this call, as nothing was taken from
    // the rejected text. The three-argument arg() fills all places in one pass, so a percent sign
    // in the name is not taken for a placeholder.
    d->readError = QCoreApplication::translate("OV_MappingDefinition",
                                               "Mapping definiton read error : %1 , %2 json parse error : %3")
                       .arg(d->name, d->id.toString(QUuid::WithBraces), error.errorString());
    d->readErrorCode = int(error.error);
    d->readErrorJson = bytes;
    return false;
}

// Counts whichever form of each list is in force. A count equal to maxColumns passes. Columns are
// tested first, so a mapping over both limits reports only its columns.
OV_Result<> OV_MappingDefinition::checkColumnLimit() const
{
    const qsizetype columns = d->oversizedColumns.isEmpty() ? d->importColumns.size() : d->oversizedColumns.size();
    if (columns > maxColumns)
        return OV_ResultError(
            QCoreApplication::translate("OV_MappingDefinition",
                                        "Mapping %1 has %2 import columns, more than the %3 a source file can have")
                .arg(d->name)
                .arg(columns)
                .arg(maxColumns));
    const qsizetype entries = d->oversizedEntries.isEmpty() ? d->mappingEntries.size() : d->oversizedEntries.size();
    if (entries > maxColumns)
        return OV_ResultError(
            QCoreApplication::translate("OV_MappingDefinition",
                                        "Mapping %1 has %2 mapping entries, more than the %3 columns a source file can have")
                .arg(d->name)
                .arg(entries)
                .arg(maxColumns));
    return {};
}

QJsonArray OV_MappingDefinition::toJsonArray(const QList<OV_MappingDefinition> &definitions)
{
    QJsonArray array;
    for (const OV_MappingDefinition &definition : definitions)
        array.append(definition.writeJson());
    return array;
}

// Each element is read into a new definition, so a key missing in one takes the default and not
// the value of the element before. Results are appended; what out already holds stays.
template<typename Array>
void OV_MappingDefinition::readArray(const Array &array, QList<OV_MappingDefinition> &out)
{
    for (const auto &element : array) {
        OV_MappingDefinition definition;
        definition.readFrom(element.toObject());
        out.append(definition);
    }
}

void OV_MappingDefinition::fromJsonArray(const QJsonArray &array, QList<OV_MappingDefinition> &out)
{
    readArray(array, out);
}

void OV_MappingDefinition::fromJsonArray(const OV_JsonView &array, QList<OV_MappingDefinition> &out)
{
    readArray(array, out);
}

// Looks only at the top entries, not at their children, and the first one named EAN decides. The
// result is -1 when there is none.
int OV_MappingDefinition::eanColumn() const
{
    for (const ORVMapEntry &entry : d->mappingEntries) {
        if (entry.dataDefinition() == QLatin1String("EAN"))
            return entry.column();
    }
    return -1;
}

// Takes the column's position, not its index in the list. The first column with that position
// decides, and an unknown position gives false.
bool OV_MappingDefinition::ignoreRowIfEmpty(int position) const
{
    for (const OV_ImportColumnDef &column : d->importColumns) {
        if (column.position() == position)
            return column.ignoreRowIfEmpty();
    }
    return false;
}

namespace {

// Walks down to the leaves and files each key column under the definition that directly contains
// it. A leaf in column 3 below a node "X" adds 3 to out["X"] if its field is a key of X. Nodes
// with the same definition name share one set, wherever they stand in the tree.
void collectKeyColumns(const ORVMapEntry &entry, const QString &parentName, bool alternate,
                       QHash<QString, QSet<int>> &out)
{
    const QList<ORVMapEntry> children = entry.childList();
    if (!children.isEmpty()) {
        for (const ORVMapEntry &child : children)
            collectKeyColumns(child, entry.dataDefinition(), alternate, out);
        return;
    }
    // A leaf without a source column has no position to report, so it is left out even if its
    // field is a key.
    if (entry.column() == -1)
        return;
    const OV_DataDef def = OV_DataObjectManager::instance()->dataDef(parentName);
    // The -1 stands for a name that the parent definition does not have; such a leaf is passed
    // over without an error.
    const int fieldId = def.fieldIdsByName().value(entry.dataDefinition(), -1);
    if (fieldId == -1)
        return;
    const QList<int> keys = alternate ? def.alternateKeyFieldIds() : def.keyFieldIds();
    if (keys.contains(fieldId))
        out[parentName].insert(entry.column());
}

} // namespace

QHash<QString, QSet<int>> OV_MappingDefinition::collectColumns(bool alternate) const
{
    QHash<QString, QSet<int>> out;
    // Top entries have no parent node, so their fields are looked up in the "article" definition.
    for (const ORVMapEntry &entry : d->mappingEntries)
        collectKeyColumns(entry, QStringLiteral("article"), alternate, out);
    return out;
}

QHash<QString, QSet<int>> OV_MappingDefinition::keyColumnsByDataDef() const { return collectColumns(false); }
QHash<QString, QSet<int>> OV_MappingDefinition::alternateKeyColumnsByDataDef() const { return collectColumns(true); }

// Covers the constraints set on constants and import columns. Those set on mapping entries come
// from entryConstraintIds(), so a caller needing all of them has to join both sets. Null ids mean
// no constraint and are dropped.
QSet<QUuid> OV_MappingDefinition::constraintIds() const
{
    QSet<QUuid> ids;
    for (const QList<OV_ImportColumnDef> *list : {&d->constValues, &d->importColumns}) {
        for (const OV_ImportColumnDef &column : *list) {
            if (!column.constraintId().isNull())
                ids.insert(column.constraintId());
        }
    }
    return ids;
}

namespace {
// Collects from nodes as well as leaves and goes through the whole subtree; a leaf's empty child
// list ends the recursion. The set removes ids used more than once.
void addEntryConstraintIds(const QList<ORVMapEntry> &entries, QSet<QUuid> &ids)
{
    for (const ORVMapEntry &entry : entries) {
        if (!entry.constraintId().isNull())
            ids.insert(entry.constraintId());
        addEntryConstraintIds(entry.childList(), ids);
    }
}
} // namespace

QSet<QUuid> OV_MappingDefinition::entryConstraintIds() const
{
    QSet<QUuid> ids;
    addEntryConstraintIds(d->mappingEntries, ids);
    return ids;
}

QSet<QUuid> OV_MappingDefinition::replaceListIds() const
{
    QSet<QUuid> ids;
    for (const QList<OV_ImportColumnDef> *list : {&d->constValues, &d->importColumns}) {
        for (const OV_ImportColumnDef &column : *list) {
            if (!column.mappingId().isNull())
                ids.insert(column.mappingId());
        }
    }
    return ids;
}

// Gives the column lookup in the form OV_MapEntryFiller takes. Constants are not included. If two
// columns have the same id, the later one in the list replaces the earlier.
QHash<QUuid, OV_ImportColumnDef> OV_MappingDefinition::importColumnsById() const
{
    QHash<QUuid, OV_ImportColumnDef> columns;
    for (const OV_ImportColumnDef &column : d->importColumns)
        columns.insert(column.id(), column);
    return columns;
}

QString OV_MappingDefinition::mappingTypeName(int code) { return mappingTypes().name(code); }
QString OV_MappingDefinition::articleTypeName(int code) { return articleTypes().name(code); }
QString OV_MappingDefinition::articlePackagingTypeName(int code) { return packagingTypes().name(code); }
int OV_MappingDefinition::mappingTypeCode(const QString &name) { return mappingTypes().code(name, ImportMapping); }
int OV_MappingDefinition::articleTypeCode(const QString &name) { return articleTypes().code(name, OnlyActive); }
int OV_MappingDefinition::articlePackagingTypeCode(const QString &name)
{
    return packagingTypes().code(name, AllPackaging);
}
QHash<int, QString> OV_MappingDefinition::mappingTypeNames() { return mappingTypes().names(); }
QHash<int, QString> OV_MappingDefinition::articleTypeNames() { return articleTypes().names(); }
QHash<int, QString> OV_MappingDefinition::articlePackagingTypeNames() { return packagingTypes().names(); }

// Makes both types known to Qt's meta-type system by name, as queued signal arguments given by
// name need. Calling it again does no harm, since registering the same type twice yields the same
// id.
void OV_MappingDefinition::registerMetaTypes()
{
    qRegisterMetaType<OV_MappingDefinition>("OV_MappingDefinition");
    qRegisterMetaType<QList<ORVMapEntry>>("QList<ORVMapEntry>");
}
