/*
 * Builds a tree of mapping entries, each a handle on a reference-counted record, and converts it
 * to and from JSON. A parent holds its children in lists grouped by their data definition name,
 * while a child refers back through a weak link that path and parent lookups follow upwards.
 * Setters write into the record in place; detach() is the separate step that gives a handle its
 * own record. JSON reading and writing recurse through the list functions, and a child is read
 * completely before it is filed under its name.
 */
#include "core/items/ORVMapEntry.h"

#include <QCoreApplication>
#include <QJsonValue>

struct ORVMapEntry::Record
{
    QString dataDefinition;
    QStringList parentDataDefs;
    QUuid importColumnId;
    int sequence = 0;
    bool sourceIsListEntry = false;
    // Any value below 0 means no column to isUnmapped(); column 0 is a real one and counts as
    // mapped.
    int column = -1;
    // Not part of the JSON, so an entry made by listFromJson() keeps this default.
    int maxLength = -2;
    QString constValue;
    QUuid constraintId;
    int exportType = 0;
    QString columnName;
    QString constraintSource;
    QVariant constraintContent;
    int occurrence = 1;
    bool mustfeld = false;
    QString listSeperator;
    // The keys of children, once each, in the order they were first filed, because QHash keeps no
    // order of its own. Code that changes one must change the other.
    QStringList groupOrder;
    QHash<QString, QList<ORVMapEntry>> children;
    // Weak because the parent's lists already hold the child; a strong link back would form a
    // cycle that keeps both records from being freed.
    std::weak_ptr<Record> parent;
};

namespace {

struct MapEntryExportTypeRow
{
    int code;
    const char *name;
};

// The names serve both as JSON values and as source texts for translation, so renaming one makes
// readJson() take existing data with the old name as ExportNone.
constexpr MapEntryExportTypeRow mapEntryExportTypes[] = {
    {ORVMapEntry::ExportColumns, "ExportColumns"},
    {ORVMapEntry::ExportSeparatedString, "ExportSeparatedString"},
    {ORVMapEntry::ExportRows, "ExportRows"},
};

} // namespace

ORVMapEntry::ORVMapEntry() : d(std::make_shared<Record>()) {}

// Weak links do not count in use_count(), so the parent links of an entry's children alone do not
// cause a copy here.
void ORVMapEntry::detach()
{
    if (d.use_count() > 1)
        d = std::make_shared<Record>(*d);
}

QString ORVMapEntry::dataDefinition() const { return d->dataDefinition; }
// Like the other setters, this does not call detach(): handles on the same record see the change.
// Set the name before addChild(), since a later change does not move the entry to another group of
// its parent.
void ORVMapEntry::setDataDefinition(const QString &name) { d->dataDefinition = name; }
QStringList ORVMapEntry::parentDataDefs() const { return d->parentDataDefs; }
void ORVMapEntry::setParentDataDefs(const QStringList &names) { d->parentDataDefs = names; }
QUuid ORVMapEntry::importColumnId() const { return d->importColumnId; }
void ORVMapEntry::setImportColumnId(const QUuid &id) { d->importColumnId = id; }
int ORVMapEntry::maxLength() const { return d->maxLength; }
void ORVMapEntry::setMaxLength(int length) { d->maxLength = length; }
int ORVMapEntry::sequence() const { return d->sequence; }
void ORVMapEntry::setSequence(int sequence) { d->sequence = sequence; }
bool ORVMapEntry::sourceIsListEntry() const { return d->sourceIsListEntry; }
void ORVMapEntry::setSourceIsListEntry(bool on) { d->sourceIsListEntry = on; }
int ORVMapEntry::column() const { return d->column; }
void ORVMapEntry::setColumn(int column) { d->column = column; }
QString ORVMapEntry::constValue() const { return d->constValue; }
void ORVMapEntry::setConstValue(const QString &value) { d->constValue = value; }
QUuid ORVMapEntry::constraintId() const { return d->constraintId; }
void ORVMapEntry::setConstraintId(const QUuid &id) { d->constraintId = id; }
int ORVMapEntry::exportType() const { return d->exportType; }
void ORVMapEntry::setExportType(int type) { d->exportType = type; }
QString ORVMapEntry::columnName() const { return d->columnName; }
void ORVMapEntry::setColumnName(const QString &name) { d->columnName = name; }
QString ORVMapEntry::constraintSource() const { return d->constraintSource; }
void ORVMapEntry::setConstraintSource(const QString &source) { d->constraintSource = source; }
QVariant ORVMapEntry::constraintContent() const { return d->constraintContent; }
void ORVMapEntry::setConstraintContent(const QVariant &content) { d->constraintContent = content; }
int ORVMapEntry::occurrence() const { return d->occurrence; }
void ORVMapEntry::setOccurrence(int occurrence) { d->occurrence = occurrence; }
bool ORVMapEntry::mustfeld() const { return d->mustfeld; }
void ORVMapEntry::setMustfeld(bool on) { d->mustfeld = on; }
QString ORVMapEntry::listSeperator() const { return d->listSeperator; }
void ORVMapEntry::setListSeperator(const QString &separator) { d->listSeperator = separator; }

QString ORVMapEntry::exportTypeText() const
{
    const QString name = exportTypeName(d->exportType);
    // The name is looked up at run time in the context "ORVMapEntry"; with no translation
    // installed, the name itself comes back.
    return name.isEmpty() ? QString() : QCoreApplication::translate("ORVMapEntry", name.toUtf8().constData());
}

int ORVMapEntry::exportTypeCode(const QString &name)
{
    for (const MapEntryExportTypeRow &row : mapEntryExportTypes) {
        if (name == QLatin1String(row.name))
            return row.code;
    }
    return ExportNone;
}

// A code outside the table gives an empty name. writeJson() stores that as it is, and
// exportTypeCode() turns it into ExportNone on reading.
QString ORVMapEntry::exportTypeName(int code)
{
    for (const MapEntryExportTypeRow &row : mapEntryExportTypes) {
        if (row.code == code)
            return QLatin1String(row.name);
    }
    return QString();
}

QHash<QString, QList<ORVMapEntry>> ORVMapEntry::children() const
{
    return d->children;
}

// Groups come in the order of their first entry, and entries within a group in the order added.
// Adding A1, B1, A2 with the names A, B, A gives A1, A2, B1, which is also the order writeJson()
// uses.
QList<ORVMapEntry> ORVMapEntry::childList() const
{
    QList<ORVMapEntry> all;
    for (const QString &name : d->groupOrder)
        all += d->children.value(name);
    return all;
}

bool ORVMapEntry::hasChildren() const
{
    // Every filed group holds at least one entry.
    return !d->children.isEmpty();
}

void ORVMapEntry::addChild(const ORVMapEntry &child)
{
    // An entry filed under itself would own its own record and make isUnmapped() and writeJson()
    // recurse without end.
    if (child.isNull() || child.d == d)
        return;
    // Possible on a const child because only the handle is const, not the record it points to.
    child.d->parent = d;
    const QString name = child.dataDefinition();
    if (!d->children.contains(name))
        d->groupOrder.append(name);
    d->children[name].append(child);
}

void ORVMapEntry::setChildren(const QList<ORVMapEntry> &entries)
{
    // Entries may be children already: keep them alive while the lists go.
    const QList<ORVMapEntry> keep = entries;
    d->children.clear();
    d->groupOrder.clear();
    for (const ORVMapEntry &entry : keep)
        addChild(entry);
}

void ORVMapEntry::removeChildren(const QString &name)
{
    // The order list is touched only if the group existed; its name is there once, so removeOne()
    // is enough.
    if (d->children.remove(name))
        d->groupOrder.removeOne(name);
}

// For a root, or when the parent's record is gone, lock() gives a null pointer and the result has
// no record. Test it with isNull() before using the getters, which dereference d.
ORVMapEntry ORVMapEntry::parentEntry() const
{
    return ORVMapEntry(d->parent.lock());
}

// Walks up from this entry and prepends each name, so the root comes first: Price below Item below
// Order gives Order, Item, Price.
QStringList ORVMapEntry::dataDefPath() const
{
    QStringList path{d->dataDefinition};
    // The parent links form a tree; the depth bound guards a foreign cycle.
    std::shared_ptr<Record> up = d->parent.lock();
    for (int depth = 0; up && depth < 10000; ++depth) {
        path.prepend(up->dataDefinition);
        up = up->parent.lock();
    }
    return path;
}

// One column or constant anywhere below makes the whole branch mapped; the search stops at the
// first one found. An entry without children is judged by its own two values.
bool ORVMapEntry::isUnmapped() const
{
    if (d->column >= 0 || !d->constValue.isEmpty())
        return false;
    // A const method still reaches a non-const record through d, so without as_const the loop
    // could detach and copy the hash.
    for (const QList<ORVMapEntry> &group : std::as_const(d->children)) {
        for (const ORVMapEntry &child : group) {
            if (!child.isUnmapped())
                return false;
        }
    }
    return true;
}

// Overwrites the record's plain values but adds to children that are already there, so pass a
// fresh entry to get exactly what the object holds.
void ORVMapEntry::readJson(const QJsonObject &object, ORVMapEntry &entry)
{
    Record &r = *entry.d;
    r.dataDefinition = object.value(QLatin1String("dataDefinition")).toString();
    r.columnName = object.value(QLatin1String("columnName")).toString();
    r.constraintSource = object.value(QLatin1String("constraintSource")).toString();
    r.constValue = object.value(QLatin1String("constValue")).toString();
    r.listSeperator = object.value(QLatin1String("listSeperator")).toString();
    r.importColumnId = QUuid(object.value(QLatin1String("importColumnId")).toString());
    // writeJson() leaves this key out for a null id; without it, the entry keeps the id it had.
    if (object.contains(QLatin1String("constraintId")))
        r.constraintId = QUuid(object.value(QLatin1String("constraintId")).toString());
    // A missing number reads as 0, not as the default in Record, so an object without "column"
    // gives column 0.
    r.column = object.value(QLatin1String("column")).toInt();
    r.occurrence = object.value(QLatin1String("occurrence")).toInt();
    r.sequence = object.value(QLatin1String("sequence")).toInt();
    r.mustfeld = object.value(QLatin1String("mustfeld")).toBool();
    r.sourceIsListEntry = object.value(QLatin1String("sourceIsListEntry")).toBool();
    r.constraintContent = object.value(QLatin1String("constraintContent")).toVariant();
    QList<ORVMapEntry> children;
    listFromJson(object.value(QLatin1String("children")).toArray(), children);
    for (const ORVMapEntry &child : children)
        entry.addChild(child);
    r.exportType = exportTypeCode(object.value(QLatin1String("exportType")).toString());
    r.parentDataDefs.clear();
    for (const QJsonValue &name : object.value(QLatin1String("parentDataDefs")).toArray())
        r.parentDataDefs.append(name.toString());
}

QJsonObject ORVMapEntry::writeJson(const ORVMapEntry &entry)
{
    const Record &r = *entry.d;
    QJsonObject object;
    object.insert(QLatin1String("importColumnId"), r.importColumnId.toString());
    if (!r.constraintId.isNull())
        object.insert(QLatin1String("constraintId"), r.constraintId.toString());
    object.insert(QLatin1String("dataDefinition"), r.dataDefinition);
    object.insert(QLatin1String("column"), r.column);
    object.insert(QLatin1String("columnName"), r.columnName);
    object.insert(QLatin1String("constraintSource"), r.constraintSource);
    // Stored as text, so the number 5 comes back from readJson() as the string "5".
    object.insert(QLatin1String("constraintContent"), r.constraintContent.toString());
    object.insert(QLatin1String("mustfeld"), r.mustfeld);
    object.insert(QLatin1String("occurrence"), r.occurrence);
    object.insert(QLatin1String("sourceIsListEntry"), r.sourceIsListEntry);
    object.insert(QLatin1String("constValue"), r.constValue);
    object.insert(QLatin1String("sequence"), r.sequence);
    object.insert(QLatin1String("listSeperator"), r.listSeperator);
    object.insert(QLatin1String("parentDataDefs"), QJsonArray::fromStringList(r.parentDataDefs));
    object.insert(QLatin1String("children"), listToJson(entry.childList()));
    object.insert(QLatin1String("exportType"), exportTypeName(r.exportType));
    return object;
}

void ORVMapEntry::listFromJson(const QJsonArray &array, QList<ORVMapEntry> &list)
{
    for (const QJsonValue &element : array) {
        // Must be created inside the loop: setters and readJson() write in place, so each element
        // needs its own record. An element that is no object reads as an empty one and still adds
        // an entry.
        ORVMapEntry entry;
        readJson(element.toObject(), entry);
        list.append(entry);
    }
}

QJsonArray ORVMapEntry::listToJson(const QList<ORVMapEntry> &list)
{
    QJsonArray array;
    for (const ORVMapEntry &entry : list)
        array.append(writeJson(entry));
    return array;
}
