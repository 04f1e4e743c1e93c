/*
 * Implements an item of a data-definition tree: values by field id plus children held as detail
 * lists, groups and items, all in one record that copies share. Methods that call detach() first
 * write to their own record; the Shared variants and the writes made through forEachChild() reach
 * every copy. setValue() stores a value and then passes keys and master values down to the
 * children, while changeValue() also remembers the original for change tracking. The definition
 * set by applyDataDef() supplies names, keys and defaults. Merging, the change log and text output
 * are delegated to helper classes.
 */
#include "core/items/OrveloItem.h"

#include "core/items/OV_KeyValue.h"

#include "core/FileHelpers.h"
#include "core/QtCompat.h"
#include "core/Uuid.h"
#include "core/datadef/OV_DataDef.h"
#include "core/items/OV_ChangeLog.h"
#include "core/items/OV_DataDefPath.h"
#include "core/items/OV_DefinitionLookup.h"
#include "core/items/OV_GroupItem.h"
#include "core/items/OV_ItemMerger.h"
#include "core/items/OV_ItemText.h"
#include "core/items/OV_UiParameterSet.h"
#include "core/items/OrveloItemData.h"

#include <QJsonDocument>
#include <QMutex>

#include <algorithm>
#include <utility>

// ---------------------------------------------------------------------------
// Construction and sharing

OrveloItem::OrveloItem()
    : d(new OrveloItemData(TypeItem))
{
}

OrveloItem::OrveloItem(int itemType)
    : d(new OrveloItemData(itemType))
{
}

OrveloItem::OrveloItem(const QString &dataDefId)
    : d(new OrveloItemData(TypeItem))
{
    // Applies the definition's defaults as well and, when it has an auto-id field that is still
    // null, creates an id.
    setDataDef(OV_DefinitionLookup::byName(dataDefId));
}

OrveloItem::OrveloItem(const OrveloItem &other) = default;
OrveloItem &OrveloItem::operator=(const OrveloItem &other) = default;
OrveloItem::~OrveloItem() = default;

// Separates this item from copies sharing its record. Writing to d without this call changes those
// copies too, which the Shared methods rely on.
void OrveloItem::detach()
{
    d.detach();
}

bool OrveloItem::isSharedWith(const OrveloItem &other) const
{
    return d == other.d;
}

OrveloItemData *OrveloItem::data()
{
    return d.data();
}

const OrveloItemData *OrveloItem::constData() const
{
    return d.constData();
}

int OrveloItem::itemType() const
{
    return d->itemType;
}

void OrveloItem::reservedHook(const QVariant &)
{
}

// ---------------------------------------------------------------------------
// Values

QVariant OrveloItem::value(int fieldId) const
{
    return d->values.value(fieldId);
}

QVariant OrveloItem::value(const QString &name) const
{
    return value(idForName(name, 0));
}

QVariant OrveloItem::effectiveValue(int fieldId, bool *packageOwn) const
{
    // The value is this item's own here, so the flag is cleared whatever the caller had in it.
    if (packageOwn)
        *packageOwn = false;
    return value(fieldId);
}

QVariant OrveloItem::contextValue(int fieldId, const OV_UiParameter *) const
{
    return value(fieldId);
}

namespace {

OrveloItem::PathParameter parametersOf(const OV_UiParameterSet *parameters)
{
    // An empty function stands for "no parameters"; walkPath() tests for it before calling.
    if (!parameters)
        return nullptr;
    // The function holds the bare pointer, so the parameter set must outlive the walk.
    return [parameters](int level) { return parameters->parameter(level); };
}

OrveloItem *walkDataDefPath(OrveloItem *item, const OV_DataDefPath &path,
                            const OV_UiParameterSet *parameters, bool forWrite,
                            const OV_UiParameter **lastParameter = nullptr)
{
    // Adapts a path object and a parameter set to the per-level functions walkPath() expects.
    return OrveloItem::walkPath(item, [&path](int level) { return path.dataDefNoAt(level); },
                                parametersOf(parameters), forWrite, lastParameter);
}

} // namespace

QVariant OrveloItem::valueByPath(const OV_DataDefPath *path, const OV_UiParameterSet *parameters,
                                 bool *packageOwn)
{
    // Cleared up front so that the early returns, and the branch through contextValue(), leave a
    // defined result.
    if (packageOwn)
        *packageOwn = false;
    if (!path)
        return QVariant();
    const OV_UiParameter *parameter = nullptr;
    // Walks for reading, and also fetches the parameter of the level where the walk ended.
    const OrveloItem *reached = walkDataDefPath(this, *path, parameters, false, &parameter);
    if (!reached)
        return QVariant();
    // A parameter on the last level selects the value for that context; without one the effective
    // value is read, which may also report packageOwn.
    if (parameter)
        return reached->contextValue(path->fieldId(), parameter);
    return reached->effectiveValue(path->fieldId(), packageOwn);
}

OrveloItem *OrveloItem::itemByPath(OrveloItem *item, const OV_DataDefPath *path,
                                   const OV_UiParameterSet *parameters)
{
    if (!item || !path)
        return nullptr;
    // Walks with itemForWrite(), since the caller may change the item returned.
    return walkDataDefPath(item, *path, parameters, true);
}

bool OrveloItem::changeValueByPath(OrveloItem *item, int fieldId, const QVariant &value,
                                   const OV_DataDefPath *path, const OV_UiParameterSet *parameters)
{
    OrveloItem *reached = itemByPath(item, path, parameters);
    // Forced, so that a null value can empty the field. False means the path led nowhere or the
    // field already held an equal value.
    return reached && reached->changeValue(fieldId, value, true);
}

OrveloItem *OrveloItem::itemForRead(int, const OV_UiParameter *)
{
    // Returning the item itself is what ends walkPath(); a plain item therefore is the end of any
    // path.
    return this;
}

OrveloItem *OrveloItem::itemForWrite(int, const OV_UiParameter *)
{
    return this;
}

// Asks each item for the next one until an item returns itself, which is the result, or a null
// pointer, which makes the result null. With A leading to B at level 0, B to C at level 1 and C to
// itself at level 2, the result is C and lastParameter receives the parameter of level 2.
OrveloItem *OrveloItem::walkPath(OrveloItem *item, const PathLevel &dataDefNoAt,
                                 const PathParameter &parameterAt, bool forWrite,
                                 const OV_UiParameter **lastParameter)
{
    const OV_UiParameter *parameter = nullptr;
    for (int level = 0; item; ++level) {
        // Fetched before the step, so that on leaving the loop it belongs to the level that ended
        // the walk. A null start item never enters the loop and leaves it null.
        parameter = parameterAt ? parameterAt(level) : nullptr;
        const int dataDefNo = dataDefNoAt(level);
        OrveloItem *next = forWrite ? item->itemForWrite(dataDefNo, parameter)
                                    : item->itemForRead(dataDefNo, parameter);
        if (next == item)
            break;
        item = next;
    }
    if (lastParameter)
        *lastParameter = parameter;
    return item;
}

QVariant OrveloItem::valueOf(const QString &parentDataDefId, const QString &fieldName) const
{
    // The item's own definition name reads from the item itself. Any other name is taken as a
    // group definition, and the field name is resolved in the newest group of that definition, not
    // here.
    if (parentDataDefId == dataDefName())
        return value(idForName(fieldName, 0));
    const int groupNo = OV_DefinitionLookup::numberOf(parentDataDefId, 0);
    const OV_GroupItem group = d->groups.newest(groupNo);
    return group.value(group.idForName(fieldName, 0));
}

bool OrveloItem::setValue(int fieldId, const QVariant &value)
{
    detach();
    // A value that isKeptValue() turns down removes the entry, so the field then reads as an
    // invalid variant.
    if (Qt5Compat::isKeptValue(value))
        d->values.insert(fieldId, value);
    else
        d->values.remove(fieldId);
    // Must follow the store: passing on foreign keys reads the master value back from this item.
    afterValueWritten(fieldId, value);
    return true;
}

bool OrveloItem::setValue(const QString &name, const QVariant &value)
{
    detach();
    return setValue(idForName(name, 0), value);
}

bool OrveloItem::setValueShared(const QString &name, const QVariant &value)
{
    return setValueShared(idForName(name, 0), value);
}

// Writes without detaching, so every copy sharing the record sees the value. A null always removes
// the entry here, whereas setValue() keeps those nulls that isKeptValue() accepts.
bool OrveloItem::setValueShared(int fieldId, const QVariant &value)
{
    if (Qt5Compat::isNull(value))
        d->values.remove(fieldId);
    else
        d->values.insert(fieldId, value);
    afterValueWritten(fieldId, value);
    return true;
}

void OrveloItem::afterValueWritten(int fieldId, const QVariant &value)
{
    // Values pass on to details only: an item read row by row has none yet.
    if (!d->hasChildren())
        return;
    propagateMasterValue(fieldId, value);
    // updateDetailForeignKeys() rewrites all keys in all children, so it runs only when the
    // written field is one of them.
    if (d->dataDef.isKeyUsedByDetails(fieldId))
        updateDetailForeignKeys();
}

bool OrveloItem::storeValue(const QString &name, const QVariant &value)
{
    detach();
    // Looks only at the definition's names, not at the item's own table as idForName() does, and
    // the insert below stores the value even when it is null.
    const int id = d->dataDef.fieldIdsByName().value(name, 0);
    d->values.insert(id, value);
    afterValueWritten(id, value);
    return true;
}

int OrveloItem::fieldType(int fieldId) const
{
    return d->dataDef.fieldType(fieldId);
}

// Writes a value and keeps the first one for change tracking; true only if the value differed.
// When a field goes from "A" to "B" to "C", the original stays "A"; setting "A" again removes the
// original, and the field no longer counts as modified.
bool OrveloItem::changeValue(int fieldId, const QVariant &value, bool force)
{
    // Without force a null means "nothing to write", so it cannot empty a field by accident.
    if (!force && Qt5Compat::isNull(value))
        return false;
    const QVariant current = this->value(fieldId);
    if (Qt5Compat::equals(current, value))
        return false;
    // Must precede the lookup: detaching may replace the record, and an iterator taken earlier
    // would point into the old one.
    detach();
    const auto kept = d->originalValues.constFind(fieldId);
    if (kept == d->originalValues.constEnd())
        d->originalValues.insert(fieldId, current);
    else if (Qt5Compat::equals(kept.value(), value))
        d->originalValues.remove(fieldId);
    // Stored through the overridable setValue(), so a subclass that keeps fields in members gets
    // the value there.
    setValue(fieldId, value);
    return true;
}

bool OrveloItem::changeValue(const QString &name, const QVariant &value, bool force)
{
    detach();
    return changeValue(idForName(name, 0), value, force);
}

void OrveloItem::reserveValues(qsizetype n)
{
    detach();
    d->values.reserve(n);
}

void OrveloItem::squeeze()
{
    // No detach is needed, since giving back spare capacity alters no value that another copy
    // reads.
    d->values.squeeze();
    d->originalValues.squeeze();
    d->dynamicLists.squeeze();
    for (QList<OrveloItem> &list : d->dynamicLists)
        list.squeeze();
    forEachChild([](OrveloItem &child) { child.squeeze(); });
}

void OrveloItem::removeAllValues()
{
    detach();
    // Only the value map is emptied; children, original values and the definition stay, and
    // nothing is passed on to details.
    d->values.clear();
}

// Removes the values of the definition's data fields here and in the whole subtree. Ids outside
// fieldIdList() stay, and neither original values nor foreign keys are touched.
void OrveloItem::clearFieldValues()
{
    detach();
    const QList<int> ids = fieldIdList();
    for (int id : ids)
        d->values.remove(id);
    for (QList<OrveloItem> &list : d->dynamicLists) {
        for (OrveloItem &entry : list)
            entry.clearFieldValues();
    }
    for (OV_GroupItem &group : d->groups)
        group.clearFieldValues();
    for (OrveloItem &item : d->items)
        item.clearFieldValues();
}

const OV_ValueMap &OrveloItem::originalValues() const { return d->originalValues; }
const OV_ValueMap &OrveloItem::values() const { return d->values; }
const OV_ItemMap &OrveloItem::items() const { return d->items; }
const OV_GroupMap &OrveloItem::groups() const { return d->groups; }
const OV_DataDef &OrveloItem::dataDef() const { return d->dataDef; }

void OrveloItem::clearOriginalValues()
{
    // Works on the shared record, so change tracking starts afresh for every copy that shares it.
    d->originalValues.clear();
}

void OrveloItem::clearOriginalValuesRecursive()
{
    clearOriginalValues();
    forEachChild([](OrveloItem &child) { child.clearOriginalValuesRecursive(); });
}

QVariant OrveloItem::originalValue(int fieldId) const
{
    const auto kept = d->originalValues.constFind(fieldId);
    // A field without a kept original has not been changed, so its current value is the original.
    return kept != d->originalValues.constEnd() ? kept.value() : value(fieldId);
}

// ---------------------------------------------------------------------------
// Field and definition access

int OrveloItem::fieldId(const QString &name) const
{
    // Answers -1 for an unknown name, where the value accessors by name fall back to id 0.
    return idForName(name, -1);
}

// The definition is the authority for names (an article's linked column ids
// win over its built-in field table); items without such a name (record-backed
// classes with fixed ids) answer through their own table.
int OrveloItem::idForName(const QString &name, int unknown) const
{
    const QHash<QString, int> &defIds = d->dataDef.fieldIdsByName();
    const auto it = defIds.constFind(name);
    if (it != defIds.constEnd())
        return it.value();
    return fieldIdsByName().value(name, unknown);
}

QList<int> OrveloItem::keyFieldIds() const { return d->dataDef.keyFieldIds(); }
QHash<QString, int> OrveloItem::fieldIdsByName() const { return d->dataDef.fieldIdsByName(); }
QHash<int, QString> OrveloItem::fieldNamesById() const { return d->dataDef.fieldNamesById(); }
QList<int> OrveloItem::fieldIdList() const { return d->dataDef.dataFieldIds(); }
QStringList OrveloItem::fieldNames() const { return QStringList(); }
int OrveloItem::fieldIndex(const QString &) const { return -1; }
int OrveloItem::dataDefNo() const { return d->dataDef.id(); }
QString OrveloItem::dataDefName() const { return d->dataDef.dataDefId(); }

void OrveloItem::setDataDef(const QString &dataDefId)
{
    setDataDef(OV_DefinitionLookup::byName(dataDefId));
}

void OrveloItem::setDataDef(const OV_DataDef &dataDef)
{
    applyDataDef(dataDef, true);
}

void OrveloItem::applyDataDef(const OV_DataDef &dataDef, bool makeAutoId)
{
    applyDataDef(dataDef, dataDef.defaultValuesById(), makeAutoId);
}

// Sets the definition, then fills in defaults, then the id. Only fields that are null now receive
// a default, so applying a definition to an item with data overwrites no value.
void OrveloItem::applyDataDef(const OV_DataDef &dataDef, const QMap<int, QVariant> &defaults, bool makeAutoId)
{
    detach();
    // Set before any value is written, because each write consults the definition for the keys it
    // has to pass on.
    d->dataDef = dataDef;
    for (auto it = defaults.constBegin(); it != defaults.constEnd(); ++it) {
        if (Qt5Compat::isNull(value(it.key())))
            setValue(it.key(), it.value());
    }
    const int autoId = dataDef.autoIdFieldId();
    // Comes after the defaults, so a default or an existing value in the id field prevents a new
    // id.
    if (makeAutoId && autoId != -1 && Qt5Compat::isNull(value(autoId)))
        setValue(autoId, createUuid(1));
}

// Gathers what is the same for all rows of one result, so that setReadRow() need not work it out
// per row. Column k of a row belongs to field ids[k], and nulls, where given, follow the same
// order.
OrveloItem::RowShape::RowShape(const OV_DataDef *dataDef, const QList<int> &ids, const QVariantList &nulls)
    : dataDef(dataDef), ids(ids), idsInOrder(std::is_sorted(ids.cbegin(), ids.cend())), nulls(nulls)
{
    keptNulls.reserve(nulls.size());
    // Keeps one entry per column, an invalid variant marking a null that is not to be stored, so
    // that the index still matches ids.
    for (const QVariant &null : nulls)
        keptNulls.append(Qt5Compat::isKeptValue(null) ? null : QVariant());
    if (!dataDef)
        return;
    defaults = dataDef->defaultValuesById();
    const int autoId = dataDef->autoIdFieldId();
    // When the row brings the id field itself, creating an id beforehand would be wasted. With no
    // auto-id field (-1) the flag has no effect, as applyDataDef() tests for that again.
    makeAutoId = autoId == -1 || !ids.contains(autoId);
}

namespace {

// The merge of setReadRow: held and the row's cells into target, the cells
// it keeps moved out.
template<bool InOrder>
void mergeReadRow(const OrveloItem::RowShape &shape, const OV_ValueMap &held, QVariant *cells, OV_ValueMap &target)
{
    // With ids in order the keys arrive ascending, so an entry can go to the end without a search.
    const auto put = [&target](int id, QVariant &&value) {
        if constexpr (InOrder)
            target.insertLast(id, std::move(value));
        else
            target.insert(id, std::move(value));
    };
    const QList<int> &ids = shape.ids;
    auto next = held.cbegin();
    for (qsizetype k = 0; k < ids.size(); ++k) {
        const int id = ids.at(k);
        // Copies the held entries below this id and steps over one with the same id, since the row
        // decides that field. With held 3 and 7 and row ids 5 and 7, the result is filled as 3, 5,
        // 7, the 7 coming from the row.
        for (; next != held.cend() && next.key() <= id; ++next) {
            if (next.key() < id)
                put(next.key(), QVariant(next.value()));
        }
        QVariant &value = cells[k];
        if (!Qt5Compat::isValid(value) && k < shape.keptNulls.size()) {
            // A null cell: the shape's null, when kept, is copied.
            const QVariant &null = shape.keptNulls.at(k);
            if (Qt5Compat::isValid(null)) {
                // Copied and not moved, because the shape serves further rows.
                put(id, QVariant(null));
                continue;
            }
        } else if (Qt5Compat::isKeptValue(value)) {
            // Texts, most cells, are kept whatever they hold.
            put(id, std::move(value));
            continue;
        }
        // The cell has nothing to store, so a held value merged earlier under this id must go.
        // With unsorted ids 7 and 5, a held 5 was already copied while 7 was handled.
        if constexpr (InOrder)
            target.removeLast(id);
        else
            target.remove(id);
    }
    // Held entries above the last id visited have not been copied yet.
    for (; next != held.cend(); ++next)
        put(next.key(), QVariant(next.value()));
}

} // namespace

// Fills the item from one database row; the row's cells win over defaults. Cells may be moved out
// of values, so the caller must refill that list before reading it again.
void OrveloItem::setReadRow(const RowShape &shape, QVariantList &values)
{
    if (shape.dataDef)
        applyDataDef(*shape.dataDef, shape.defaults, shape.makeAutoId);
    detach();
    const QList<int> &ids = shape.ids;
    // Children need each value passed on, which the direct merge further down does not do.
    if (d->hasChildren()) {
        // Values pass on to the details as setValue passes them.
        for (qsizetype k = 0; k < ids.size(); ++k)
            OrveloItem::setValue(ids.at(k), shape.cell(values, k));
        return;
    }
    // The values held (defaults, an id) and the row's merge in key order:
    // rows in key order append every entry without a search.
    const OV_ValueMap held = std::exchange(d->values, OV_ValueMap());
    // Room for both sources together is an upper bound, as ids present in both take one entry.
    d->values.reserve(held.size() + ids.size());
    if (shape.idsInOrder)
        mergeReadRow<true>(shape, held, values.data(), d->values);
    else
        mergeReadRow<false>(shape, held, values.data(), d->values);
}

// A shortcut for empty items: the definition's prepared defaults are taken over as a whole instead
// of being inserted one by one.
void OrveloItem::setDataDefOnNewItem(const OV_DataDef &dataDef, qsizetype valueRoom)
{
    // The shortcut replaces the value map and passes nothing on, so an item with values or
    // children takes the ordinary way.
    if (!d->values.isEmpty() || d->hasChildren()) {
        setDataDef(dataDef);
        return;
    }
    detach();
    d->dataDef = dataDef;
    d->values = dataDef.keptDefaultValues();
    if (valueRoom > d->values.size())
        d->values.reserve(valueRoom);
    const int autoId = dataDef.autoIdFieldId();
    if (autoId != -1 && Qt5Compat::isNull(value(autoId)))
        setValue(autoId, createUuid(1));
}

// ---------------------------------------------------------------------------
// States and flags

int OrveloItem::state() const
{
    return d->state;
}

// Without recursive a state is set on this item alone, except StateNew, which goes down to the
// children in either case.
void OrveloItem::setState(int state, bool recursive)
{
    if (state != StateNew && !recursive) {
        d->state = state;
        return;
    }
    // An invalid or duplicate item keeps its state, and its subtree is not visited either. The
    // non-recursive branch above does not apply this rule.
    if (d->state == StateInvalid || d->state == StateDuplicate)
        return;
    d->state = state;
    forEachChild([state, recursive](OrveloItem &child) { child.setState(state, recursive); });
}

// The flags are entries in the value map: true when set, no entry when not. They are written to
// the shared record, so all copies of the item show them.
void OrveloItem::setNew(bool on) { setValueShared(FieldNewFlag, on ? QVariant(true) : QVariant()); }
void OrveloItem::setChanged(bool on) { setValueShared(FieldChangedFlag, on ? QVariant(true) : QVariant()); }
void OrveloItem::setDeleted(bool on) { setValueShared(FieldDeletedFlag, on ? QVariant(true) : QVariant()); }
bool OrveloItem::isNew() const { return flag(FieldNewFlag); }
bool OrveloItem::isChanged() const { return flag(FieldChangedFlag); }
bool OrveloItem::isDeleted() const { return flag(FieldDeletedFlag); }

bool OrveloItem::flag(int fieldId) const
{
    // Reads the map directly, past any value() override, matching setValueShared(), which writes
    // there.
    const QVariant v = d->values.value(fieldId);
    return !Qt5Compat::isNull(v) && v.toBool();
}

void OrveloItem::addToCounter(int fieldId, int n)
{
    // A counter not yet present reads as 0, so the first addition creates it.
    setValue(fieldId, value(fieldId).toInt() + n);
}

void OrveloItem::addNewCount(int n)
{
    if (n > 0)
        addToCounter(FieldAddedCount, n);
}

void OrveloItem::addChangeCount(int n)
{
    if (n > 0)
        addToCounter(FieldChangedCount, n);
}

int OrveloItem::changeCountTotal() const
{
    // Sums the three counters over the whole subtree: 2 added and 1 changed here plus 3 removed in
    // a child give 6.
    int total = value(FieldAddedCount).toInt() + value(FieldChangedCount).toInt()
        + value(FieldRemovedCount).toInt();
    forEachChild([&total](OrveloItem &child) { total += child.changeCountTotal(); });
    return total;
}

void OrveloItem::resetChangeInfo()
{
    // The deleted flag is not in this list and stays set.
    for (int id : {FieldNewFlag, FieldChangedFlag, FieldChangedCount, FieldAddedCount, FieldRemovedCount})
        setValueShared(id, QVariant());
    forEachChild([](OrveloItem &child) { child.resetChangeInfo(); });
}

void OrveloItem::setPackageOwn(bool on)
{
    detach();
    d->packageOwn = on;
}

bool OrveloItem::packageOwn() const
{
    return d->packageOwn;
}

// ---------------------------------------------------------------------------
// Walking the tree

void OrveloItem::forEachChild(const std::function<void(OrveloItem &)> &fn) const
{
    // Each child is passed as a copy that shares the stored child's record. Writes that do not
    // detach therefore reach the tree, although this method is const; a callback that detaches
    // changes just its temporary copy.
    for (const QList<OrveloItem> &list : std::as_const(d->dynamicLists)) {
        for (OrveloItem entry : list)
            fn(entry);
    }
    for (OV_GroupItem group : std::as_const(d->groups))
        fn(group);
    for (OrveloItem item : std::as_const(d->items))
        fn(item);
}

bool OrveloItem::anyChild(const std::function<bool(const OrveloItem &)> &test) const
{
    // Hands out references without copying and stops at the first hit, for tests that write
    // nothing.
    for (const QList<OrveloItem> &list : d->dynamicLists) {
        for (const OrveloItem &entry : list) {
            if (test(entry))
                return true;
        }
    }
    for (const OV_GroupItem &group : d->groups) {
        if (test(group))
            return true;
    }
    for (const OrveloItem &item : d->items) {
        if (test(item))
            return true;
    }
    return false;
}

// ---------------------------------------------------------------------------
// Checks and clearing

bool OrveloItem::isValid() const
{
    return true;
}

bool OrveloItem::hasData() const
{
    const OV_DataDef &def = d->dataDef;
    const QHash<int, QString> &names = def.fieldNamesById();
    for (auto it = names.constBegin(); it != names.constEnd(); ++it) {
        // Internal fields do not count, so an item holding nothing else is treated as empty.
        if (!def.isInternalField(it.value()) && !Qt5Compat::isNull(value(it.key())))
            return true;
    }
    // An item entry counts by being there, and so does a list entry below, whereas a group must
    // hold data itself.
    if (!d->items.isEmpty())
        return true;
    for (const OV_GroupItem &group : d->groups) {
        if (group.hasData())
            return true;
    }
    for (const QList<OrveloItem> &list : d->dynamicLists) {
        if (!list.isEmpty())
            return true;
    }
    return false;
}

bool OrveloItem::hasMandatoryValues() const
{
    // A definition without mandatory fields makes the result true.
    const QList<int> &ids = d->dataDef.mandatoryFieldIds();
    for (int id : ids) {
        if (Qt5Compat::isNull(value(id)))
            return false;
    }
    return true;
}

// Collects the names of missing keys by definition and marks the items concerned invalid. It goes
// on after a failure, so one call reports the missing keys of the whole subtree.
bool OrveloItem::checkKeyFields(QHash<QString, QStringList> &missing)
{
    bool ok = true;
    const OV_DataDef &def = d->dataDef;
    const QList<int> &ids = def.keyFieldIds();
    for (int id : ids) {
        if (Qt5Compat::isNull(value(id))) {
            missing[def.dataDefId()].append(def.fieldNamesById().value(id));
            // Not recursive: children with complete keys keep their state. The shared record is
            // written, so the mark shows in the tree.
            setState(StateInvalid, false);
            ok = false;
        }
    }
    forEachChild([&missing, &ok](OrveloItem &child) {
        if (!child.checkKeyFields(missing))
            ok = false;
    });
    return ok;
}

namespace {

// Guards the source below, which is held once for all items; both are created on first use.
QMutex &validListSourceLock()
{
    static QMutex lock;
    return lock;
}

OrveloItem::ValidListValuesSource &validListSource()
{
    static OrveloItem::ValidListValuesSource source;
    return source;
}

} // namespace

void OrveloItem::setValidListValuesSource(const ValidListValuesSource &source)
{
    QMutexLocker locker(&validListSourceLock());
    validListSource() = source;
}

OrveloItem::ValidListValuesSource OrveloItem::validListValuesSource()
{
    QMutexLocker locker(&validListSourceLock());
    // Returns a copy made under the lock, so a later replacement does not disturb a caller already
    // using it.
    return validListSource();
}

bool OrveloItem::checkValidListValues(QHash<QString, QStringList> &invalid)
{
    const ValidListValuesSource source = validListValuesSource();
    // Called after the lock is released, so a slow source does not hold up others. With no source
    // the table is empty and every value passes.
    return checkValidListValues(invalid, source ? source() : QHash<QString, QStringList>());
}

bool OrveloItem::checkValidListValues(QHash<QString, QStringList> &invalid,
                                      const QHash<QString, QStringList> &validValues)
{
    bool ok = true;
    const OV_DataDef def = d->dataDef;
    const QString defId = def.dataDefId();
    const QHash<QString, int> &ids = def.fieldIdsByName();
    for (auto it = ids.constBegin(); it != ids.constEnd(); ++it) {
        const QString text = value(it.key()).toString();
        // A null text means no value and is not checked; an empty text that is not null is.
        if (text.isNull())
            continue;
        // The table is keyed by definition name directly followed by field name, for example
        // "MedienDOKUMENTART". A field without an entry accepts any value.
        const auto valid = validValues.constFind(defId + it.key());
        if (valid == validValues.constEnd() || valid.value().contains(text))
            continue;
        // Reported as "field,text" under the definition's name.
        invalid[defId].append(it.key() + QLatin1Char(',') + text);
        d->values.insert(it.value(), QVariant());
        ok = false;
    }
    // The loop needs its own copy, as the member is cleared and rebuilt with the entries that
    // pass.
    const OV_ListMap lists = d->dynamicLists;
    d->dynamicLists.clear();
    for (auto it = lists.constBegin(); it != lists.constEnd(); ++it) {
        QList<OrveloItem> passed;
        for (OrveloItem entry : it.value()) {
            // A failing entry is left out and its values are listed in invalid, but ok stays as it
            // is: the result speaks for this item's own values only.
            if (entry.checkValidListValues(invalid, validValues))
                passed.append(entry);
        }
        if (!passed.isEmpty())
            d->dynamicLists.insert(it.key(), passed);
    }
    return ok;
}

bool OrveloItem::isModified() const
{
    // An item marked new or for removal counts as modified even with no original value kept.
    if (d->state == StateNew || d->state == StateRemove || !d->originalValues.isEmpty())
        return true;
    return anyChild([](const OrveloItem &child) { return child.isModified(); });
}

// Empties the fields and marks the children for removal, recursively. With clear false the values
// stay and only the marking takes place.
void OrveloItem::clearValues(int mode, QSet<int> &lists, bool clear)
{
    static const QSet<QString> protectedArticleFields = {
        QStringLiteral("Id"), QStringLiteral("AssortmentId"), QStringLiteral("BaseArticleId"),
        QStringLiteral("EAN"), QStringLiteral("Published"), QStringLiteral("Deleted"),
        QStringLiteral("CreateDate"), QStringLiteral("LastDataStatusCalc"), QStringLiteral("DeleteDate")};
    const bool article = dataDefName().toLower() == QLatin1String("article");
    const QList<int> keys = keyFieldIds();
    const QHash<int, QString> names = fieldNamesById();
    const QList<int> ids = fieldIdList();
    for (int id : ids) {
        // Keys stay so that the item can still be identified; an article also keeps the fields
        // listed above.
        if (keys.contains(id) || (article && protectedArticleFields.contains(names.value(id))))
            continue;
        // Goes through changeValue(), forced because the new value is null, so the former value is
        // kept as the original and the clearing counts as a change.
        if (clear && value(id).isValid())
            changeValue(id, QVariant(), true);
    }
    clearDynamicLists(mode, lists, clear);
    clearGroups(mode, lists, clear);
    clearItems(mode, lists, clear);
}

namespace {

// Tells which list entries a mode spares. OptionReplaceExistingByDokArt keeps Medien entries whose
// DOKUMENTART is "ORV"; OptionReplaceExistingByDokArtAndSystem keeps these and also Classification
// entries of the system "eClass 6.2".
bool keptByMode(const OrveloItem &entry, int mode)
{
    const QString defId = entry.dataDefName();
    if (mode == OrveloItem::OptionReplaceExistingByDokArtAndSystem
        && defId == QLatin1String("Classification")
        && entry.value(QStringLiteral("System")).toString() == QLatin1String("eClass 6.2"))
        return true;
    return (mode == OrveloItem::OptionReplaceExistingByDokArtAndSystem
            || mode == OrveloItem::OptionReplaceExistingByDokArt)
        && defId == QLatin1String("Medien")
        && entry.value(QStringLiteral("DOKUMENTART")).toString() == QLatin1String("ORV");
}

} // namespace

void OrveloItem::clearDynamicLists(int mode, QSet<int> &lists, bool clear)
{
    detach();
    for (QList<OrveloItem> &list : d->dynamicLists) {
        for (OrveloItem &entry : list) {
            // Spared entries are skipped with their whole subtree. The others stay in the list,
            // marked for removal, so that later steps can still see them.
            if (entry.state() == StateNew || keptByMode(entry, mode))
                continue;
            // Clearing comes before marking, so nested entries still in StateNew are skipped by it
            // and keep their values; the recursive setState() then marks them all the same.
            entry.clearValues(mode, lists, clear);
            entry.setState(StateRemove, true);
            entry.setValueShared(FieldDeletedFlag, true);
        }
    }
}

void OrveloItem::clearGroups(int mode, QSet<int> &lists, bool clear)
{
    detach();
    for (OV_GroupItem &group : d->groups) {
        // Marking comes first here, unlike for list entries: nested entries that were StateNew no
        // longer are, so clearDynamicLists() does not spare them for that reason.
        group.setState(StateRemove, true);
        group.setValueShared(FieldDeletedFlag, true);
        group.clearValues(mode, lists, clear);
    }
}

void OrveloItem::clearItems(int mode, QSet<int> &lists, bool clear)
{
    detach();
    for (OrveloItem &item : d->items) {
        // Same order as for groups, with the same effect on nested new entries.
        item.setState(StateRemove, true);
        item.setValueShared(FieldDeletedFlag, true);
        item.clearValues(mode, lists, clear);
    }
}

// ---------------------------------------------------------------------------
// Detail lists and sequences

const OV_ListMap &OrveloItem::dynamicLists() const
{
    return d->dynamicLists;
}

QList<OrveloItem> OrveloItem::list(int dataDefNo) const
{
    return d->dynamicLists.value(dataDefNo);
}

QList<OrveloItem> OrveloItem::list(int dataDefNo, bool *packageOwn) const
{
    if (packageOwn)
        *packageOwn = false;
    return list(dataDefNo);
}

QList<OrveloItem> OrveloItem::list(const QString &dataDefId) const
{
    // An unknown definition name gives -1.
    return list(OV_DefinitionLookup::numberOf(dataDefId, -1));
}

QList<OrveloItem *> OrveloItem::children(int dataDefNo)
{
    // Detaching first makes the pointers refer to this item's own entries. They hold until the
    // list changes or the item detaches again.
    detach();
    QList<OrveloItem *> result;
    auto it = d->dynamicLists.find(dataDefNo);
    if (it == d->dynamicLists.end())
        return result;
    for (OrveloItem &entry : it.value())
        result.append(&entry);
    return result;
}

QList<OrveloItem *> OrveloItem::children(const QString &dataDefId)
{
    return children(OV_DefinitionLookup::numberOf(dataDefId, 0));
}

int OrveloItem::sequence() const
{
    const int field = d->dataDef.sequenceFieldId();
    // An item whose definition has no sequence field reports 0.
    return field == -1 ? 0 : value(field).toInt();
}

void OrveloItem::setSequence(int sequence)
{
    detach();
    const int field = d->dataDef.sequenceFieldId();
    if (field != -1)
        setValue(field, sequence);
}

// Writes to the shared record, so an entry can be numbered through a copy of it.
void OrveloItem::setSequenceShared(int sequence)
{
    const int field = d->dataDef.sequenceFieldId();
    if (field != -1)
        setValueShared(field, sequence);
}

int OrveloItem::maxSequence(int dataDefNo) const
{
    // Starting at 0 lets the first entry of an empty list receive number 1.
    int result = 0;
    const QList<OrveloItem> entries = d->dynamicLists.value(dataDefNo);
    for (const OrveloItem &entry : entries)
        result = qMax(result, entry.sequence());
    return result;
}

void OrveloItem::numberEntry(int dataDefNo, OrveloItem *entry)
{
    // Continues after the highest number, not after the count: entries 1, 2 and 5 are followed by
    // 6. Must run before the entry is filed.
    if (OV_DefinitionLookup::byNumber(dataDefNo).sequenceFieldId() != -1)
        entry->setSequenceShared(maxSequence(dataDefNo) + 1);
}

void OrveloItem::appendList(int dataDefNo, const QList<OrveloItem> &entries)
{
    detach();
    if (OV_DefinitionLookup::byNumber(dataDefNo).sequenceFieldId() != -1) {
        // Read once, as the new entries are not filed yet. With a highest number of 3, two entries
        // get 4 and 5.
        const int first = maxSequence(dataDefNo) + 1;
        for (qsizetype i = 0; i < entries.size(); ++i) {
            OrveloItem entry = entries.at(i);
            // The local copy shares its record with the list's entry, so the number is present in
            // what is appended below, and in the caller's entries too.
            entry.setSequenceShared(first + int(i));
        }
    }
    d->dynamicLists[dataDefNo].append(entries);
    updateDetailForeignKeys();
}

// Stores a copy sharing the entry's record and returns a pointer to the stored one, which holds
// only until the container changes. The list number is not used for a group.
OrveloItem *OrveloItem::fileEntry(int dataDefNo, OrveloItem *entry)
{
    if (entry->itemType() == TypeGroup) {
        // Nothing is replaced when the key is taken: the group already there absorbs the entry's
        // items instead.
        const auto [it, filed] = d->groups.tryInsert(entry->groupKey(), OV_GroupItem(*entry));
        if (!filed)
            it.value().joinGroupEntries(entry);
        return &it.value();
    }
    QList<OrveloItem> &list = d->dynamicLists[dataDefNo];
    list.append(*entry);
    return &list.last();
}

// Takes ownership of the entry and deletes it, so the caller must go on with the returned pointer.
OrveloItem *OrveloItem::addToList(int dataDefNo, OrveloItem *entry)
{
    detach();
    // Keys and master values have to be in place before filing, because a group is filed under a
    // key computed from its values.
    copyForeignKeysTo(entry);
    copyMasterValuesTo(entry);
    numberEntry(dataDefNo, entry);
    OrveloItem *stored = fileEntry(dataDefNo, entry);
    delete entry;
    return stored;
}

// Unlike addToList() this leaves the entry with the caller, who still has to delete it. The stored
// entry shares its record.
OrveloItem *OrveloItem::addToListSequenced(int dataDefNo, OrveloItem *entry)
{
    detach();
    numberEntry(dataDefNo, entry);
    copyForeignKeysTo(entry);
    copyMasterValuesTo(entry);
    return fileEntry(dataDefNo, entry);
}

void OrveloItem::setLists(const OV_ListMap &lists)
{
    detach();
    // Replaces the lists given and leaves others alone. No keys or master values are passed to the
    // entries, which setList() and setDynamicLists() do.
    for (auto it = lists.constBegin(); it != lists.constEnd(); ++it)
        d->dynamicLists.insert(it.key(), it.value());
}

void OrveloItem::setList(int dataDefNo, const QList<OrveloItem> &entries)
{
    detach();
    d->dynamicLists.insert(dataDefNo, entries);
    // The new entries may carry values of another master, so both kinds of reference are rewritten
    // from this item.
    updateDetailMasterValues();
    updateDetailForeignKeys();
}

void OrveloItem::setDynamicLists(const OV_ListMap &lists)
{
    detach();
    // Replaces the whole map, so lists missing from the argument are gone.
    d->dynamicLists = lists;
    updateDetailMasterValues();
    updateDetailForeignKeys();
}

void OrveloItem::setItem(int key, const OrveloItem &item)
{
    detach();
    d->items.insert(key, item);
}

bool OrveloItem::addGroups(const QHash<OV_GroupKey, OV_GroupItem> &groups)
{
    detach();
    for (auto it = groups.constBegin(); it != groups.constEnd(); ++it)
        d->insertGroup(it.key(), it.value());
    // Filed one at a time, as groups held here may have the same keys.
    return true;
}

bool OrveloItem::addGroupMap(const OV_GroupMap &groups)
{
    detach();
    // Distinct keys filed one by one into no groups give the same array.
    if (d->groups.isEmpty()) {
        d->groups = groups;
        return true;
    }
    for (auto it = groups.constBegin(); it != groups.constEnd(); ++it)
        d->insertGroup(it.key(), it.value());
    return true;
}

QList<OV_GroupItem *> OrveloItem::groupList(int groupDataDefNo)
{
    // Does not detach, so the pointers lead into a record that copies may share.
    return d->groupList(groupDataDefNo);
}

QList<OV_GroupItem> OrveloItem::groupsOf(int groupDataDefNo) const
{
    return d->groups.newestCopies(groupDataDefNo);
}

// ---------------------------------------------------------------------------
// Keys and master values passed to details

bool OrveloItem::setForeignKeyValue(int masterFieldId, const QVariant &value)
{
    // The detail's own definition translates the master's field id into the matching field here;
    // -1 means it does not refer to that field.
    const int field = d->dataDef.foreignKeyFieldId(masterFieldId);
    if (field == -1)
        return false;
    setValueShared(field, value);
    return true;
}

// Offers each key to one detail, which ignores those it has no field for. Meant for an entry not
// yet filed; updateDetailForeignKeys() serves the stored ones.
void OrveloItem::copyForeignKeysTo(OrveloItem *detail) const
{
    for (int master : d->dataDef.keysUsedByDetailsList())
        detail->setForeignKeyValue(master, value(master));
}

void OrveloItem::updateDetailForeignKeys()
{
    if (!d->hasChildren())
        return;
    const QSet<int> keys = d->dataDef.keysUsedByDetails();
    for (int master : keys) {
        const QVariant v = value(master);
        // The children share their records with the copies passed in, so the shared write inside
        // setForeignKeyValue() reaches the stored ones.
        forEachChild([master, &v](OrveloItem &child) { child.setForeignKeyValue(master, v); });
    }
}

void OrveloItem::copyMasterValuesTo(OrveloItem *detail) const
{
    const int detailNo = detail->dataDefNo();
    for (const OV_DataDef::DetailKeyField &field : d->dataDef.detailKeyFieldList()) {
        // The table covers all detail definitions, so entries for other ones are passed over.
        if (field.detailDataDefNo == detailNo)
            detail->setValueShared(field.detailFieldId, value(field.masterFieldId));
    }
}

// Writes one master value into the children that repeat it. The table maps a master field to
// detail definition numbers and their fields: with 5 leading to 20 and that to 7, a write to field
// 5 goes to field 7 of children with definition 20. setValueShared() passes it on from there.
void OrveloItem::propagateMasterValue(int fieldId, const QVariant &value)
{
    const QHash<int, QHash<int, int>> &fields = d->dataDef.detailKeyFields();
    const auto found = fields.constFind(fieldId);
    if (found == fields.constEnd() || !d->hasChildren())
        return;
    const QHash<int, int> targets = found.value();
    auto writeInto = [&targets, &value](OrveloItem &child) {
        const auto target = targets.constFind(child.dataDefNo());
        if (target != targets.constEnd())
            child.setValueShared(target.value(), value);
    };
    for (OV_GroupItem group : std::as_const(d->groups))
        writeInto(group);
    // Lists are filed by definition number, so they can be fetched directly, without testing each
    // entry.
    for (auto it = targets.constBegin(); it != targets.constEnd(); ++it) {
        const QList<OrveloItem> entries = d->dynamicLists.value(it.key());
        for (OrveloItem entry : entries)
            entry.setValueShared(it.value(), value);
    }
    for (OrveloItem item : std::as_const(d->items))
        writeInto(item);
}

void OrveloItem::updateDetailMasterValues()
{
    const QList<int> masters = d->dataDef.detailKeyFields().keys();
    // A master field without a value is passed on too and removes the value from the details.
    for (int master : masters)
        propagateMasterValue(master, value(master));
}

void OrveloItem::assignNewIds(OrveloItem &item)
{
    // Detaching keeps the item this one was copied from on its old ids; the recursion does the
    // same for each list entry.
    item.detach();
    for (QList<OrveloItem> &list : item.d->dynamicLists) {
        for (OrveloItem &entry : list)
            assignNewIds(entry);
    }
    const int autoId = item.d->dataDef.autoIdFieldId();
    // Replaces an id already present, whereas applyDataDef() only fills an empty one.
    if (autoId != -1)
        item.setValueShared(autoId, createUuid(1));
    // Runs once the new id is stored, so that children refer to it. Groups and items get no new
    // ids here, but their references are updated.
    item.updateDetailMasterValues();
    item.updateDetailForeignKeys();
}

bool OrveloItem::removeDuplicateEntries(OrveloItem &item, QList<OrveloItem> &duplicates)
{
    item.detach();
    QList<OrveloItem> deeper;
    for (auto it = item.d->dynamicLists.begin(); it != item.d->dynamicLists.end(); ++it) {
        // Without key fields there is nothing to tell repeated entries by, so such a list is left
        // as it is.
        if (OV_DefinitionLookup::byNumber(it.key()).keyFieldIds().isEmpty())
            continue;
        QList<OrveloItem> &list = it.value();
        QSet<OV_GroupKey> seen;
        QList<OrveloItem> firstOfKey;
        bool repeated = false;
        for (OrveloItem &entry : list) {
            if (entry.state() == StateInvalid)
                continue;
            removeDuplicateEntries(entry, deeper);
            const OV_GroupKey key = entry.groupKey();
            // The first entry of a key stays. Keys A, B, A leave A and B in the list, and the
            // third entry goes to duplicates in StateDuplicate.
            if (seen.contains(key)) {
                entry.setState(StateDuplicate, false);
                duplicates.append(entry);
                repeated = true;
            } else {
                seen.insert(key);
                firstOfKey.append(entry);
            }
        }
        // The list is rewritten only when something was repeated.
        if (repeated)
            list = firstOfKey;
    }
    for (OV_GroupItem &group : item.d->groups)
        removeDuplicateEntries(group, deeper);
    for (OrveloItem &sub : item.d->items)
        removeDuplicateEntries(sub, deeper);
    // Duplicates found deeper follow those of this level. The list is never emptied here, so
    // entries passed in by the caller also make the result true.
    duplicates.append(deeper);
    return !duplicates.isEmpty();
}

// ---------------------------------------------------------------------------
// Group entries

OrveloItem *OrveloItem::groupEntry(int fieldId)
{
    const OV_DataDef def = d->dataDef;
    // Several fields can lead to one group column, so they reach the same entry. A column that is
    // no group field gives a null pointer.
    const int column = def.linkedGroupFieldId(fieldId);
    if (!def.isGroupField(column))
        return nullptr;
    // Done before the lookup, so that the iterator and the pointer returned belong to this item's
    // own record.
    detach();
    auto it = d->items.find(column);
    if (it == d->items.end()) {
        OrveloItem *created = OV_DefinitionLookup::createItem(def.groupEntryDataDefId());
        if (!created)
            return nullptr;
        // A new entry starts in StateNew, names its column in the type field and receives the
        // master values, as an entry filed by addToList() would.
        created->setState(StateNew);
        created->setValue(def.groupEntryTypeFieldId(), column);
        copyMasterValuesTo(created);
        // The copy keeps the record alive when the created object is deleted on the next line.
        OrveloItem entry = *created;
        delete created;
        entry.detach();
        it = d->items.insert(column, entry);
    }
    return &it.value();
}

bool OrveloItem::joinGroupEntries(OrveloItem *other)
{
    // An item without a definition takes over the other's record by sharing it, not by copying;
    // later shared writes show in both.
    if (dataDefName().isEmpty()) {
        d = other->d;
        return true;
    }
    // Groups of different definitions are not mixed; this item then stays unchanged.
    if (dataDefName() != other->dataDefName())
        return false;
    detach();
    // A key this group already holds takes the joined entry: a lookup by
    // the key finds the entry just added.
    const OV_ItemMap &entries = other->d->items;
    for (auto it = entries.constBegin(); it != entries.constEnd(); ++it)
        d->items.insert(it.key(), it.value());
    return true;
}

// ---------------------------------------------------------------------------
// Comparisons

OV_GroupKey OrveloItem::groupKey() const
{
    // Uses the value map directly, so fields that a subclass keeps in members do not enter the
    // key.
    return OV_GroupKey(d->values, d->dataDef.keyFieldIds(), d->dataDef.fallbackKeyFieldIds(),
                       d->dataDef.id());
}

bool OrveloItem::isEqual(const OrveloItem &other) const
{
    // With named fields only those are compared, so flags and other unnamed values make no
    // difference.
    const QList<int> ids = fieldIdsByName().values();
    if (!ids.isEmpty()) {
        for (int id : ids) {
            if (!Qt5Compat::equals(other.value(id), value(id)))
                return false;
        }
        return true;
    }
    const OV_ValueMap &mine = d->values;
    const OV_ValueMap &theirs = other.d->values;
    if (!mine.isEmpty() && theirs.isEmpty())
        return false;
    // Without named fields each value held here must be found in the other item; further values
    // there are not looked at. {1: a} equals {1: a, 2: b}, but not the other way round.
    for (auto it = mine.constBegin(); it != mine.constEnd(); ++it) {
        const auto found = theirs.constFind(it.key());
        if (found == theirs.constEnd() || !Qt5Compat::equals(found.value(), it.value()))
            return false;
    }
    return true;
}

quint32 OrveloItem::keyHash() const
{
    quint32 hash = 0;
    const QHash<QString, int> ids = fieldIdsByName();
    for (int id : ids)
        hash ^= quint32(qHash(value(id)));
    return hash;
}

bool OrveloItem::differsFrom(const OrveloItem &other) const
{
    const QHash<QString, int> ids = fieldIdsByName();
    for (int id : ids) {
        if (!Qt5Compat::equals(other.value(id), value(id)))
            return true;
    }
    return false;
}

bool OrveloItem::hasSameContent(const OrveloItem &other) const
{
    const bool media = dataDefName() == QLatin1String("Medien");
    const QHash<int, QString> names = fieldNamesById();
    const QList<int> ids = fieldIdList();
    for (int id : ids) {
        // The "Changed" field of a Medien item is left out, so a difference in it alone is no
        // difference in content.
        if (media && names.value(id) == QLatin1String("Changed"))
            continue;
        // Compared as text, so the number 5 and the text "5" count as the same.
        if (value(id).toString() != other.value(id).toString())
            return false;
    }
    return dynamicListsEqual(*this, other) && groupsEqual(other) && itemsEqual(other);
}

bool OrveloItem::dynamicListsEqual(const OrveloItem &item, const OrveloItem &other)
{
    // Entries are matched by key, so their order in the list is irrelevant. Of several entries
    // with one key the last remains in the index.
    auto indexByKey = [](const QList<OrveloItem> &list) {
        QHash<OV_GroupKey, OrveloItem> index;
        for (const OrveloItem &entry : list)
            index.insert(entry.groupKey(), entry);
        return index;
    };
    const OV_ListMap &lists = other.d->dynamicLists;
    for (auto it = lists.constBegin(); it != lists.constEnd(); ++it) {
        const QHash<OV_GroupKey, OrveloItem> theirs = indexByKey(it.value());
        QHash<OV_GroupKey, OrveloItem> mine = indexByKey(item.d->dynamicLists.value(it.key()));
        for (auto entry = theirs.constBegin(); entry != theirs.constEnd(); ++entry) {
            const auto match = mine.constFind(entry.key());
            if (match == mine.constEnd() || !match.value().hasSameContent(entry.value()))
                return false;
            // Matched entries are taken out, so whatever is left after the loop exists only on
            // this side.
            mine.erase(match);
        }
        if (!mine.isEmpty())
            return false;
    }
    return true;
}

// Treats a group without data like a missing one, so an empty group on one side only is no
// difference.
bool OrveloItem::groupsEqual(const OrveloItem &other) const
{
    const OV_GroupMap &theirs = other.d->groups;
    qsizetype emptyOnlyThere = 0;
    for (auto it = theirs.constBegin(); it != theirs.constEnd(); ++it) {
        const auto mine = d->groups.constFind(it.key());
        if (mine != d->groups.constEnd()) {
            if (!mine.value().hasSameContent(it.value()))
                return false;
        } else if (it.value().hasData()) {
            return false;
        } else {
            ++emptyOnlyThere;
        }
    }
    // The right side is the number of groups found on both sides. If the other item has 3, one of
    // them empty and only there, 2 are matched; holding 3 here means that one exists only here and
    // must be checked for data.
    if (d->groups.size() > theirs.size() - emptyOnlyThere) {
        for (auto it = d->groups.constBegin(); it != d->groups.constEnd(); ++it) {
            if (!theirs.contains(it.key()) && it.value().hasData())
                return false;
        }
    }
    return true;
}

bool OrveloItem::itemsEqual(const OrveloItem &other) const
{
    const OV_ItemMap &theirs = other.d->items;
    if (d->items.size() != theirs.size())
        return false;
    for (auto it = theirs.constBegin(); it != theirs.constEnd(); ++it) {
        const auto mine = d->items.constFind(it.key());
        if (mine != d->items.constEnd() && !mine.value().hasSameContent(it.value()))
            return false;
    }
    return true;
}

// ---------------------------------------------------------------------------
// Merging (OV_ItemMerger) and the change log (OV_ChangeLog)

bool OrveloItem::copyFrom(const OrveloItem &other)
{
    return OV_ItemMerger::copyFrom(*this, other);
}

bool OrveloItem::mergeFrom(const OrveloItem &other, int mode, QSet<int> &lists, bool takeEmpty)
{
    return OV_ItemMerger::mergeFrom(*this, other, mode, lists, takeEmpty);
}

bool OrveloItem::mergeDynamicLists(const OrveloItem &other, int mode, QSet<int> &lists, bool takeEmpty)
{
    return OV_ItemMerger::mergeDynamicLists(*this, other, mode, lists, takeEmpty);
}

bool OrveloItem::mergeGroups(const OrveloItem &other, int mode, QSet<int> &lists, bool takeEmpty)
{
    return OV_ItemMerger::mergeGroups(*this, other, mode, lists, takeEmpty);
}

bool OrveloItem::mergeItems(const OrveloItem &other, int mode, QSet<int> &lists, bool takeEmpty)
{
    return OV_ItemMerger::mergeItems(*this, other, mode, lists, takeEmpty);
}

void OrveloItem::writeChangeLog(const QString &prefix, QIODevice *device, bool parentNew)
{
    OV_ChangeLog::write(*this, prefix, device, parentNew);
}

// ---------------------------------------------------------------------------
// JSON and text forms

QJsonObject OrveloItem::toJson() const
{
    return d->toJson();
}

void OrveloItem::fromJson(const QJsonObject &object)
{
    // Detached first, so reading JSON into one copy leaves the others unchanged.
    detach();
    d->fromJson(object);
}

// A failed write leaves the former file as it was (saveFileContent).
bool OrveloItem::saveToFile(const QString &path) const
{
    return saveFileContent(path, QJsonDocument(toJson()).toJson(QJsonDocument::Indented)).ok();
}

QJsonArray OrveloItem::listToJson(const QList<OrveloItem> &items)
{
    QJsonArray array;
    for (const OrveloItem &item : items)
        array.append(item.toJson());
    return array;
}

QList<OrveloItem> OrveloItem::listFromJson(const QJsonArray &array)
{
    QList<OrveloItem> items;
    items.reserve(array.size());
    for (const QJsonValue &element : array) {
        OrveloItem item;
        // An element that is no object is read as an empty one, so the list has as many items as
        // the array.
        item.fromJson(element.toObject());
        items.append(item);
    }
    return items;
}

QString OrveloItem::valuesToString(const OrveloItem &item)
{
    return OV_ItemText::valuesToString(item);
}

QString OrveloItem::listToText(const QList<OrveloItem> &items)
{
    return OV_ItemText::listToText(items);
}

QDebug operator<<(QDebug debug, const OrveloItem &item)
{
    return OV_ItemText::dump(debug, item);
}
