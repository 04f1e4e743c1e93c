/*
 * Implements OV_UiEntry as a light handle on a shared record: a change through one copy is seen by
 * all, while a null handle ignores writes and its plain getters give defaults. A record holds its
 * children through handles and its parent by a plain pointer, which avoids a cycle of references.
 * JSON is read and written by mutual recursion between the entry and the list functions. Beside
 * the tree stand process-wide vocabularies of control types, list-model ids and parameter-type
 * ids, each with an item model for views.
 */
#include "editor/OV_UiEntry.h"

#include "articletools/OV_Actions.h"
#include "core/Uuid.h"
#include "datadefadmin/OV_DataDefinitionRegistry.h"

#include <QCoreApplication>
#include <QJsonValue>
#include <QSharedData>
#include <QStandardItem>
#include <QStandardItemModel>
#include <QStringList>
#include <QStringListModel>

#include <algorithm>

// The record behind the handles, freed when the last handle lets go. Copying is deleted, so
// handles that share a record cannot split into separate copies.
class OV_UiEntryData : public QSharedData
{
public:
    OV_UiEntryData() = default;
    OV_UiEntryData(const OV_UiEntryData &) = delete;
    ~OV_UiEntryData()
    {
        // Children that outlive this record through other handles lose their parent.
        for (const OV_UiEntry &c : std::as_const(children)) {
            // A child that has been given another parent in the meantime keeps that one.
            if (c.d && c.d->parent == this)
                c.d->parent = nullptr;
        }
    }

    QString description;
    // Kept in memory only: neither the JSON functions nor the roles of value() carry it.
    int gridRow = 0;
    int col = 0;
    // Stored as given; colSpan() turns 0 and negative numbers into 1.
    int colSpan = 1;
    int maxWidth = OV_UiEntry::NoSizeLimit;
    int minWidth = 0;
    int maxHeight = OV_UiEntry::NoSizeLimit;
    int minHeight = 0;
    int labelMaxWidth = OV_UiEntry::NoSizeLimit;
    int labelMinWidth = 0;
    // This and maxLength stay at -1 until set; fromJson() sets them to 0 when their keys are
    // missing.
    int labelTextCount = -1;
    int maxLength = -1;
    bool acceptDrops = false;
    bool hasMinMax = false;
    int minValue = 0;
    int maxValue = 0;
    QString styleSheet;
    bool readOnly = false;
    QUuid id;
    QString toolTip;
    QString dataDefId;
    QString listModelId;
    QString parentListModelId;
    QString parameterType;
    QString parameterTypeId;
    QString buttonAction;
    int buttonActionId = -1;
    // Parameter-type id by level. QMap keeps the levels in ascending order, which makes
    // parameterTypeMapText() repeatable.
    QMap<int, QString> parameterTypeMap;
    int controlType = OV_UiEntry::Tab;
    QList<OV_UiEntry> children;
    // Not counted: a handle here would let parent and child keep each other alive. The parent's
    // destructor sets it to null.
    OV_UiEntryData *parent = nullptr;
    QList<OV_UiAction> actions;

    static OV_UiEntryData *emptyRecord()
    {
        // Supplies the defaults that getters return for a null handle; created once and kept until
        // the process ends.
        static OV_UiEntryData *record = new OV_UiEntryData;
        return record;
    }
};

namespace {

// The id sets are the source from which their models are filled. The model pointers stay null
// until first needed.
struct OV_UiEntryVocabulary
{
    QMap<int, QString> controlTypeNames;
    QHash<QString, int> controlTypeIds;
    QStandardItemModel *controlTypeModel = nullptr;
    QSet<QString> listModelIds;
    QStringListModel *listModelIdModel = nullptr;
    QSet<QString> parameterTypeIds;
    QStringListModel *parameterTypeIdModel = nullptr;
};

OV_UiEntryVocabulary &uiEntryVocabulary()
{
    // Lives until the process ends: models handed out stay valid.
    static OV_UiEntryVocabulary *v = new OV_UiEntryVocabulary;
    return *v;
}

void uiEntryRefreshModel(QStringListModel *&model, const QSet<QString> &ids)
{
    // The pointer is taken by reference, so a model made here is kept in the vocabulary.
    if (!model)
        model = new QStringListModel;
    // The set has no order, so the ids are sorted for display. The model object stays the same,
    // and views attached to it follow the change.
    QStringList list(ids.cbegin(), ids.cend());
    std::sort(list.begin(), list.end());
    model->setStringList(list);
}

bool uiEntryRegister(QSet<QString> &ids, QStringListModel *&model, const QString &id)
{
    // False means the id is in use; neither the set nor the model changes then.
    if (ids.contains(id))
        return false;
    ids.insert(id);
    uiEntryRefreshModel(model, ids);
    return true;
}

void uiEntryRelease(QSet<QString> &ids, QStringListModel *&model, const QString &id)
{
    // Releasing an id that is not registered, such as an empty one, does not rebuild the model.
    if (ids.remove(id))
        uiEntryRefreshModel(model, ids);
}

// Releases the old id and takes the new one; an id in use is refused and the
// old id is taken back. An empty id means none and is never registered.
bool uiEntrySwapId(QSet<QString> &ids, QStringListModel *&model, QString &current, const QString &next)
{
    const QString old = current;
    // Released before the test, so setting an entry's own id again succeeds. With "A" held and "B"
    // in use elsewhere, "A" is released, "B" refused, "A" registered again, and current stays "A".
    uiEntryRelease(ids, model, old);
    if (next.isEmpty() || uiEntryRegister(ids, model, next)) {
        current = next;
        return true;
    }
    if (!old.isEmpty())
        uiEntryRegister(ids, model, old);
    return false;
}

void uiEntryRegisterAtStartup() { OV_UiEntry::registerControlTypes(); }

} // namespace

// Runs when the application object is constructed. The control-type accessors call the same
// function, so they also work if used earlier.
Q_COREAPP_STARTUP_FUNCTION(uiEntryRegisterAtStartup)

// ---- handle ----

OV_UiEntry::OV_UiEntry() = default;
// The reference count lives in the record itself, so a new handle can be made from a plain pointer
// as long as the record lives; parent() relies on this.
OV_UiEntry::OV_UiEntry(OV_UiEntryData *data) : d(data) {}
OV_UiEntry::OV_UiEntry(const OV_UiEntry &other) : TreeItemBase<OV_UiEntry>(), d(other.d) {}
OV_UiEntry &OV_UiEntry::operator=(const OV_UiEntry &other)
{
    d = other.d;
    return *this;
}
OV_UiEntry::~OV_UiEntry() = default;

OV_UiEntry OV_UiEntry::create()
{
    auto *data = new OV_UiEntryData;
    // A fresh id, which stays unless the document or the caller supplies another.
    data->id = createUuid(1);
    return OV_UiEntry(data);
}

// Getter: a null handle answers from the empty record, for example with Tab as its control type.
#define OV_UI_ENTRY_GET(type, name, field) \
    type OV_UiEntry::name() const { return d ? d->field : OV_UiEntryData::emptyRecord()->field; }
// Setter: does nothing on a null handle and otherwise writes to the record that all copies share.
#define OV_UI_ENTRY_SET(type, name, field) \
    void OV_UiEntry::name(type v)               \
    {                                           \
        if (d)                                  \
            d->field = v;                       \
    }

// storeListModelId and storeParameterTypeId only write the field; setListModelId and
// setParameterTypeId below also keep the vocabularies and may refuse an id. storedColSpan gives
// the raw number, which may be 0.
OV_UI_ENTRY_GET(QString, description, description)
OV_UI_ENTRY_SET(const QString &, setDescription, description)
OV_UI_ENTRY_GET(QString, toolTip, toolTip)
OV_UI_ENTRY_SET(const QString &, setToolTip, toolTip)
OV_UI_ENTRY_GET(QString, dataDefId, dataDefId)
OV_UI_ENTRY_SET(const QString &, setDataDefId, dataDefId)
OV_UI_ENTRY_GET(QString, listModelId, listModelId)
OV_UI_ENTRY_SET(const QString &, storeListModelId, listModelId)
OV_UI_ENTRY_GET(QString, parentListModelId, parentListModelId)
OV_UI_ENTRY_SET(const QString &, setParentListModelId, parentListModelId)
OV_UI_ENTRY_GET(QString, parameterType, parameterType)
OV_UI_ENTRY_SET(const QString &, setParameterType, parameterType)
OV_UI_ENTRY_GET(QString, parameterTypeId, parameterTypeId)
OV_UI_ENTRY_SET(const QString &, storeParameterTypeId, parameterTypeId)
OV_UI_ENTRY_GET(QString, buttonAction, buttonAction)
OV_UI_ENTRY_SET(const QString &, setButtonAction, buttonAction)
OV_UI_ENTRY_GET(int, buttonActionId, buttonActionId)
OV_UI_ENTRY_SET(int, setButtonActionId, buttonActionId)
OV_UI_ENTRY_GET(QString, styleSheet, styleSheet)
OV_UI_ENTRY_SET(const QString &, setStyleSheet, styleSheet)
OV_UI_ENTRY_GET(QUuid, id, id)
OV_UI_ENTRY_SET(const QUuid &, setId, id)
OV_UI_ENTRY_GET(int, col, col)
OV_UI_ENTRY_SET(int, setCol, col)
OV_UI_ENTRY_GET(int, storedColSpan, colSpan)
OV_UI_ENTRY_SET(int, setColSpan, colSpan)
OV_UI_ENTRY_GET(int, gridRow, gridRow)
OV_UI_ENTRY_SET(int, setGridRow, gridRow)
OV_UI_ENTRY_GET(int, minWidth, minWidth)
OV_UI_ENTRY_SET(int, setMinWidth, minWidth)
OV_UI_ENTRY_GET(int, maxWidth, maxWidth)
OV_UI_ENTRY_SET(int, setMaxWidth, maxWidth)
OV_UI_ENTRY_GET(int, minHeight, minHeight)
OV_UI_ENTRY_SET(int, setMinHeight, minHeight)
OV_UI_ENTRY_GET(int, maxHeight, maxHeight)
OV_UI_ENTRY_SET(int, setMaxHeight, maxHeight)
OV_UI_ENTRY_GET(int, labelMinWidth, labelMinWidth)
OV_UI_ENTRY_SET(int, setLabelMinWidth, labelMinWidth)
OV_UI_ENTRY_GET(int, labelMaxWidth, labelMaxWidth)
OV_UI_ENTRY_SET(int, setLabelMaxWidth, labelMaxWidth)
OV_UI_ENTRY_GET(int, maxLength, maxLength)
OV_UI_ENTRY_SET(int, setMaxLength, maxLength)
OV_UI_ENTRY_GET(int, labelTextCount, labelTextCount)
OV_UI_ENTRY_SET(int, setLabelTextCount, labelTextCount)
OV_UI_ENTRY_GET(int, minValue, minValue)
OV_UI_ENTRY_SET(int, setMinValue, minValue)
OV_UI_ENTRY_GET(int, maxValue, maxValue)
OV_UI_ENTRY_SET(int, setMaxValue, maxValue)
OV_UI_ENTRY_GET(bool, hasMinMax, hasMinMax)
OV_UI_ENTRY_SET(bool, setHasMinMax, hasMinMax)
OV_UI_ENTRY_GET(bool, acceptDrops, acceptDrops)
OV_UI_ENTRY_SET(bool, setAcceptDrops, acceptDrops)
OV_UI_ENTRY_GET(bool, readOnly, readOnly)
OV_UI_ENTRY_SET(bool, setReadOnly, readOnly)
OV_UI_ENTRY_GET(int, controlType, controlType)
OV_UI_ENTRY_SET(int, setControlType, controlType)
OV_UI_ENTRY_GET(QList<OV_UiAction>, actions, actions)
OV_UI_ENTRY_SET(const QList<OV_UiAction> &, setActions, actions)

#undef OV_UI_ENTRY_GET
#undef OV_UI_ENTRY_SET

int OV_UiEntry::colSpan() const
{
    // An entry read without a "colSpan" stores 0, which counts as 1 here; 3 stays 3.
    const int span = storedColSpan();
    return span <= 0 ? 1 : span;
}

void OV_UiEntry::setParameterTypeMap(const QMap<int, QString> &map)
{
    if (d)
        d->parameterTypeMap = map;
}

QString OV_UiEntry::controlName() const { return controlTypeName(controlType()); }

bool OV_UiEntry::setListModelId(const QString &id)
{
    if (!d)
        return false;
    // Returns false if the id is in use, and the entry then keeps its old one. An empty id clears
    // the field and is not refused.
    OV_UiEntryVocabulary &v = uiEntryVocabulary();
    return uiEntrySwapId(v.listModelIds, v.listModelIdModel, d->listModelId, id);
}

bool OV_UiEntry::setParameterTypeId(const QString &id)
{
    if (!d)
        return false;
    // Same rules as for the list-model id, but with a vocabulary of its own, so one text can serve
    // as both kinds of id.
    OV_UiEntryVocabulary &v = uiEntryVocabulary();
    return uiEntrySwapId(v.parameterTypeIds, v.parameterTypeIdModel, d->parameterTypeId, id);
}

QMap<int, QString> OV_UiEntry::parameterTypeMap() const
{
    return d ? d->parameterTypeMap : QMap<int, QString>();
}

QString OV_UiEntry::parameterTypeMapText() const
{
    QString text;
    if (!d)
        return text;
    // Level and id are joined in ascending order of the levels: 0 with "A" and 1 with "B" give
    // "0A1B".
    for (auto it = d->parameterTypeMap.cbegin(); it != d->parameterTypeMap.cend(); ++it)
        text += QString::number(it.key()) + it.value();
    return text;
}

// Joined without separators, so the order of the parts matters. A dataDefId "X" with level 0 set
// to "A" and no parameterTypeId gives "X0A".
QString OV_UiEntry::bindingKey() const { return dataDefId() + parameterTypeMapText() + parameterTypeId(); }

// ---- tree ----

void OV_UiEntry::appendChild(const OV_UiEntry &child) { appendChildCopy(child); }

void OV_UiEntry::appendChildCopy(const OV_UiEntry &child)
{
    // A null handle on either side is ignored without a message, so no null entry gets into the
    // tree.
    if (!d || child.isNull())
        return;
    // A second handle on the same record: the parent set here is also seen through the caller's
    // handle, and later changes by the caller show in the tree.
    OV_UiEntry c = child;
    c.setParent(*this);
    d->children.append(c);
}

void OV_UiEntry::insertChild(int position, const OV_UiEntry &child)
{
    if (!d || child.isNull())
        return;
    OV_UiEntry c = child;
    c.setParent(*this);
    // Positions out of range are pulled in: with three children, -1 inserts at the front and 9 at
    // the end.
    d->children.insert(qBound(0, position, int(d->children.size())), c);
}

OV_UiEntry OV_UiEntry::takeChild(int position)
{
    if (!d || position < 0 || position >= d->children.size())
        return OV_UiEntry();
    // The local handle keeps the record alive once the list lets go of it. Clearing the parent
    // then makes the entry a root, for which row() gives -1.
    OV_UiEntry c = d->children.takeAt(position);
    c.setParent(OV_UiEntry());
    return c;
}

void OV_UiEntry::setParent(const OV_UiEntry &parent)
{
    // Sets only the link upward; the child list has to be changed separately, as appendChildCopy,
    // insertChild and takeChild do. A null parent stores a null pointer.
    if (d)
        d->parent = parent.d.data();
}

QList<OV_UiEntry> OV_UiEntry::children() const { return d ? d->children : QList<OV_UiEntry>(); }

OV_UiEntry OV_UiEntry::child(int position) const
{
    return d && position >= 0 && position < d->children.size() ? d->children.at(position) : OV_UiEntry();
}

int OV_UiEntry::childCount() const { return d ? int(d->children.size()) : 0; }
// Control name and description, the two columns that data() fills.
int OV_UiEntry::columnCount() const { return 2; }

int OV_UiEntry::row() const
{
    // A null entry and a root have no position.
    if (!d || !d->parent)
        return -1;
    return int(d->parent->children.indexOf(*this));
}

// For a root the wrapped pointer is null, so the result is a null entry.
OV_UiEntry OV_UiEntry::parent() const { return d ? OV_UiEntry(d->parent) : OV_UiEntry(); }

QVariant OV_UiEntry::value(int role) const
{
    if (!d)
        return QVariant();
    // Numbers are returned as stored, so a span of 0 appears as 0 here, unlike in colSpan().
    switch (role) {
    case UiDescriptionRole: return d->description;
    case UiColRole: return d->col;
    case UiColSpanRole: return d->colSpan;
    case UiMinWidthRole: return d->minWidth;
    case UiMaxWidthRole: return d->maxWidth;
    case UiMinHeightRole: return d->minHeight;
    case UiMaxHeightRole: return d->maxHeight;
    case UiReadOnlyRole: return d->readOnly;
    case UiLabelMinWidthRole: return d->labelMinWidth;
    case UiLabelMaxWidthRole: return d->labelMaxWidth;
    case UiToolTipRole: return d->toolTip;
    case UiDataDefIdRole: return d->dataDefId;
    case UiControlTypeRole: return d->controlType;
    case UiControlNameRole: return controlTypeName(d->controlType);
    case UiListModelIdRole: return d->listModelId;
    case UiParentListModelIdRole: return d->parentListModelId;
    case UiParameterTypeRole: return d->parameterType;
    // Both roles read the same id; setValue() accepts only UiParameterTypeIdRole.
    case UiParameterTypeIdViewRole:
    case UiParameterTypeIdRole: return d->parameterTypeId;
    case UiParameterRole:
        // The designer reads this of its current entry: level 0 exists from then on.
        if (!d->parameterTypeMap.contains(0))
            d->parameterTypeMap.insert(0, QString());
        return d->parameterTypeMap.value(0);
    case UiLabelTextCountRole: return d->labelTextCount;
    case UiMaxLengthRole: return d->maxLength;
    case UiButtonActionRole: return d->buttonAction;
    case UiButtonActionIdRole: return d->buttonActionId;
    case UiAcceptDropsRole: return d->acceptDrops;
    case UiActionsRole: return QVariant::fromValue(d->actions);
    case UiMinValueRole: return d->minValue;
    case UiMaxValueRole: return d->maxValue;
    case UiHasMinMaxRole: return d->hasMinMax;
    case UiStyleSheetRole: return d->styleSheet;
    default: return QVariant();
    }
}

bool OV_UiEntry::setValue(int role, const QVariant &value)
{
    if (!d)
        return false;
    // True tells that the role is handled here. Roles meant only for reading, such as
    // UiControlNameRole, reach the default and give false. Text that is not a number is stored as
    // 0 by the numeric roles.
    switch (role) {
    case UiDescriptionRole: d->description = value.toString(); return true;
    case UiColRole: d->col = value.toInt(); return true;
    case UiColSpanRole: d->colSpan = value.toInt(); return true;
    case UiMinWidthRole: d->minWidth = value.toInt(); return true;
    case UiMaxWidthRole: d->maxWidth = value.toInt(); return true;
    case UiMinHeightRole: d->minHeight = value.toInt(); return true;
    case UiMaxHeightRole: d->maxHeight = value.toInt(); return true;
    case UiReadOnlyRole: d->readOnly = value.toBool(); return true;
    case UiLabelMinWidthRole: d->labelMinWidth = value.toInt(); return true;
    case UiLabelMaxWidthRole: d->labelMaxWidth = value.toInt(); return true;
    case UiToolTipRole: d->toolTip = value.toString(); return true;
    case UiDataDefIdRole: d->dataDefId = value.toString(); return true;
    case UiControlTypeRole: d->controlType = value.toInt(); return true;
    // Goes through the registering setter, so the vocabulary and its model follow the edit.
    case UiListModelIdRole: setListModelId(value.toString()); return true;
    case UiParentListModelIdRole: d->parentListModelId = value.toString(); return true;
    case UiParameterTypeRole: d->parameterType = value.toString(); return true;
    case UiParameterTypeIdRole: setParameterTypeId(value.toString()); return true;
    case UiParameterRole: {
        const QString text = value.toString();
        // Empty text leaves level 0 as it was; the other levels are not touched.
        if (!text.isEmpty())
            d->parameterTypeMap.insert(0, text);
        return true;
    }
    case UiLabelTextCountRole: d->labelTextCount = value.toInt(); return true;
    case UiMaxLengthRole: d->maxLength = value.toInt(); return true;
    case UiButtonActionRole: d->buttonAction = value.toString(); return true;
    case UiButtonActionIdRole: d->buttonActionId = value.toInt(); return true;
    case UiAcceptDropsRole: d->acceptDrops = value.toBool(); return true;
    // A variant that cannot be converted to this list type gives an empty list, which removes the
    // actions.
    case UiActionsRole: d->actions = value.value<QList<OV_UiAction>>(); return true;
    case UiMinValueRole: d->minValue = value.toInt(); return true;
    case UiMaxValueRole: d->maxValue = value.toInt(); return true;
    case UiHasMinMaxRole: d->hasMinMax = value.toBool(); return true;
    case UiStyleSheetRole: d->styleSheet = value.toString(); return true;
    default: return false;
    }
}

QVariant OV_UiEntry::data(int column, int role) const
{
    // Roles from UiDescriptionRole upward are the entry's own and ignore the column; lower ones,
    // such as Qt::DisplayRole, choose their text by column.
    if (role >= UiDescriptionRole)
        return value(role);
    if (column == 0)
        return value(UiControlNameRole);
    if (column == 1)
        return value(UiDescriptionRole);
    return QVariant();
}

// ---- reading and writing ----

void OV_UiEntry::fromJson(const QJsonObject &o, OV_UiEntry entry)
{
    // The entry is passed by value but shares its record, so the caller sees what is read here. A
    // null entry has no record to fill.
    if (entry.isNull())
        return;
    OV_UiEntryData *e = entry.d.data();
    // Without an "id" key the entry keeps the one it has, which for a new entry comes from
    // create().
    if (o.contains(QLatin1String("id")))
        e->id = QUuid::fromString(o.value(QLatin1String("id")).toString());
    auto text = [&o](const char *key) { return o.value(QLatin1String(key)).toString(); };
    // The fallback serves for a missing key and for a value of the wrong type alike, so one wrong
    // value does not stop the reading.
    auto number = [&o](const char *key, int fallback) { return o.value(QLatin1String(key)).toInt(fallback); };
    auto flag = [&o](const char *key) { return o.value(QLatin1String(key)).toBool(false); };
    e->description = text("description");
    e->col = number("col", 0);
    e->colSpan = number("colSpan", 0);
    e->dataDefId = text("dataDefId");
    e->parameterType = text("parameterType");
    e->parameterTypeId = text("parameterTypeId");
    e->toolTip = text("toolTip");
    // A missing maximum has to become NoSizeLimit; the 0 used for the minimums would be a maximum
    // of nothing.
    e->maxHeight = number("maxHeight", NoSizeLimit);
    e->minHeight = number("minHeight", 0);
    e->maxWidth = number("maxWidth", NoSizeLimit);
    e->minWidth = number("minWidth", 0);
    e->labelMaxWidth = number("labelMaxWidth", NoSizeLimit);
    e->labelMinWidth = number("labelMinWidth", 0);
    e->labelTextCount = number("labelTextCount", 0);
    e->maxLength = number("maxLength", 0);
    e->readOnly = flag("readOnly");
    e->buttonAction = text("buttonAction");
    e->buttonActionId = number("buttonActionId", -1);
    e->acceptDrops = flag("acceptDrops");
    e->hasMinMax = flag("has_min_max");
    e->minValue = number("min_value", 0);
    e->maxValue = number("max_value", 0);
    e->styleSheet = text("style_sheet");
    // Written straight to the field and not through setListModelId, so an id that is already in
    // use is accepted from a document.
    e->listModelId = text("listModelId");
    e->parentListModelId = text("parentListModelId");

    OV_UiEntryVocabulary &v = uiEntryVocabulary();
    if (!e->listModelId.isEmpty() && !e->dataDefId.isEmpty()) {
        // Only ids bound to a detail definition join the vocabulary, so the registry must know the
        // definitions before a document is read. Inserting an id the set already holds changes
        // nothing.
        const OV_DataDefinitionItem *item = OV_DataDefinitionRegistry::instance()->definitionItem(e->dataDefId);
        if (item && item->isDetail()) {
            v.listModelIds.insert(e->listModelId);
            uiEntryRefreshModel(v.listModelIdModel, v.listModelIds);
        }
    }

    // The spelling of this key belongs to the document format, and toJson() writes the same. JSON
    // keys are text, so level 0 arrives as "0".
    const QJsonObject levels = o.value(QLatin1String("paramterTypeMap")).toObject();
    for (auto it = levels.constBegin(); it != levels.constEnd(); ++it)
        e->parameterTypeMap.insert(it.key().toInt(), it.value().toString());

    e->actions.clear();
    const QJsonArray actionKeys = o.value(QLatin1String("actions")).toArray();
    // The document names actions by key, and only the id found for it is kept; the title stays
    // empty.
    for (const QJsonValue &key : actionKeys)
        e->actions.append(OV_UiAction{QString(), OV_Actions::actionIdForKey(key.toString())});

    // An unknown or missing name becomes Tab. This must come before the test below, which depends
    // on the type.
    e->controlType = controlTypeId(text("uicontrol"));
    if (e->controlType == PraramComboBox && !e->parameterTypeId.isEmpty()) {
        v.parameterTypeIds.insert(e->parameterTypeId);
        uiEntryRefreshModel(v.parameterTypeIdModel, v.parameterTypeIds);
    }

    // Each child is read with its whole subtree first, then appended in document order behind
    // those the entry already has.
    const QList<OV_UiEntry> read = listFromJson(o.value(QLatin1String("childs")).toArray());
    for (const OV_UiEntry &c : read)
        entry.appendChildCopy(c);
}

QList<OV_UiEntry> OV_UiEntry::listFromJson(const QJsonArray &array)
{
    QList<OV_UiEntry> entries;
    entries.reserve(array.size());
    for (const QJsonValue &element : array) {
        OV_UiEntry e = create();
        // An element that is not an object reads as an empty one and still gives an entry with the
        // fallbacks, so the result has as many entries as the array.
        fromJson(element.toObject(), e);
        entries.append(e);
    }
    return entries;
}

QJsonObject OV_UiEntry::toJson(const OV_UiEntry &entry)
{
    QJsonObject o;
    if (entry.isNull())
        return o;
    const OV_UiEntryData *e = entry.d.data();
    o.insert(QLatin1String("id"), e->id.toString(QUuid::WithBraces));
    o.insert(QLatin1String("description"), e->description);
    o.insert(QLatin1String("col"), e->col);
    // The stored number and not colSpan(), so a 0 is still 0 after writing and reading.
    o.insert(QLatin1String("colSpan"), e->colSpan);
    o.insert(QLatin1String("dataDefId"), e->dataDefId);
    // Left out when empty; fromJson() reads a missing key as empty text, so nothing is lost.
    if (!e->parameterType.isEmpty())
        o.insert(QLatin1String("parameterType"), e->parameterType);
    if (!e->parameterTypeId.isEmpty())
        o.insert(QLatin1String("parameterTypeId"), e->parameterTypeId);
    o.insert(QLatin1String("toolTip"), e->toolTip);
    o.insert(QLatin1String("maxHeight"), e->maxHeight);
    o.insert(QLatin1String("minHeight"), e->minHeight);
    o.insert(QLatin1String("maxWidth"), e->maxWidth);
    o.insert(QLatin1String("minWidth"), e->minWidth);
    o.insert(QLatin1String("labelMaxWidth"), e->labelMaxWidth);
    o.insert(QLatin1String("labelMinWidth"), e->labelMinWidth);
    o.insert(QLatin1String("labelTextCount"), e->labelTextCount);
    o.insert(QLatin1String("maxLength"), e->maxLength);
    o.insert(QLatin1String("readOnly"), e->readOnly);
    o.insert(QLatin1String("buttonAction"), e->buttonAction);
    o.insert(QLatin1String("buttonActionId"), e->buttonActionId);
    o.insert(QLatin1String("acceptDrops"), e->acceptDrops);
    o.insert(QLatin1String("has_min_max"), e->hasMinMax);
    o.insert(QLatin1String("min_value"), e->minValue);
    o.insert(QLatin1String("max_value"), e->maxValue);
    o.insert(QLatin1String("style_sheet"), e->styleSheet);
    if (!e->listModelId.isEmpty())
        o.insert(QLatin1String("listModelId"), e->listModelId);
    if (!e->parentListModelId.isEmpty())
        o.insert(QLatin1String("parentListModelId"), e->parentListModelId);
    QJsonObject levels;
    for (auto it = e->parameterTypeMap.cbegin(); it != e->parameterTypeMap.cend(); ++it)
        levels.insert(QString::number(it.key()), it.value());
    o.insert(QLatin1String("paramterTypeMap"), levels);
    QJsonArray actionKeys;
    for (const OV_UiAction &a : e->actions)
        actionKeys.append(OV_Actions::actionKey(a.id));
    o.insert(QLatin1String("actions"), actionKeys);
    o.insert(QLatin1String("uicontrol"), controlTypeName(e->controlType));
    // The recursion through listToJson ends at entries without children, which get no "childs"
    // key.
    if (!e->children.isEmpty())
        o.insert(QLatin1String("childs"), listToJson(e->children));
    return o;
}

QJsonArray OV_UiEntry::listToJson(const QList<OV_UiEntry> &entries)
{
    QJsonArray array;
    for (const OV_UiEntry &e : entries)
        array.append(toJson(e));
    return array;
}

// ---- vocabularies ----

void OV_UiEntry::registerControlTypes()
{
    OV_UiEntryVocabulary &v = uiEntryVocabulary();
    // The filled name map doubles as the mark that the work is done. Without this test a repeated
    // call would build another model and leave earlier callers with the old one.
    if (!v.controlTypeNames.isEmpty())
        return;
    OV_UiAction::registerMetaTypes();
    qRegisterMetaType<OV_UiEntry>("OV_UiEntry");
    // These names are written to the documents and looked up when reading, so a renamed type would
    // be read as Tab from documents that still use the old name.
    v.controlTypeNames = {
        {Tab, QStringLiteral("Tab")},
        {LineEdit, QStringLiteral("LineEdit")},
        {ComboBox, QStringLiteral("ComboBox")},
        {VertSpacer, QStringLiteral("VertSpacer")},
        {HorzSpacer, QStringLiteral("HorzSpacer")},
        {GroupBox, QStringLiteral("GroupBox")},
        {TableView, QStringLiteral("TableView")},
        {TreeView, QStringLiteral("TreeView")},
        {NewRow, QStringLiteral("NewRow")},
        {PraramComboBox, QStringLiteral("PraramComboBox")},
        {Image, QStringLiteral("Image")},
        {TextEditor, QStringLiteral("TextEditor")},
        {Checkbox, QStringLiteral("Checkbox")},
        {DateEdit, QStringLiteral("DateEdit")},
        {Button, QStringLiteral("Button")},
        {Label, QStringLiteral("Label")},
        {TabWidget, QStringLiteral("TabWidget")},
    };
    v.controlTypeModel = new QStandardItemModel;
    // QMap runs by type number, which fixes the order of the model's rows. The same pass fills the
    // reverse map that controlTypeId() searches.
    for (auto it = v.controlTypeNames.cbegin(); it != v.controlTypeNames.cend(); ++it) {
        v.controlTypeIds.insert(it.value(), it.key());
        auto *item = new QStandardItem(it.value());
        // The type number travels with the row, so a view can get it without relying on the row's
        // position.
        item->setData(it.key(), Qt::UserRole + 1);
        v.controlTypeModel->appendRow(item);
    }
}

QMap<int, QString> OV_UiEntry::controlTypeNames()
{
    registerControlTypes();
    return uiEntryVocabulary().controlTypeNames;
}

QHash<QString, int> OV_UiEntry::controlTypeIds()
{
    registerControlTypes();
    return uiEntryVocabulary().controlTypeIds;
}

QString OV_UiEntry::controlTypeName(int type)
{
    registerControlTypes();
    // A number without a name gives an empty string.
    return uiEntryVocabulary().controlTypeNames.value(type);
}

int OV_UiEntry::controlTypeId(const QString &name)
{
    registerControlTypes();
    // Tab serves as the fallback and is also the default type of a new record.
    return uiEntryVocabulary().controlTypeIds.value(name, Tab);
}

QStandardItemModel *OV_UiEntry::controlTypeModel()
{
    registerControlTypes();
    return uiEntryVocabulary().controlTypeModel;
}

// A copy: ids registered later do not appear in it, unlike in the model below.
QSet<QString> OV_UiEntry::listModelIds() { return uiEntryVocabulary().listModelIds; }

QStringListModel *OV_UiEntry::listModelIdModel()
{
    OV_UiEntryVocabulary &v = uiEntryVocabulary();
    // Built on first request if no id has been registered before. The pointer stays the same from
    // then on and belongs to the vocabulary, so callers must not delete it.
    if (!v.listModelIdModel)
        uiEntryRefreshModel(v.listModelIdModel, v.listModelIds);
    return v.listModelIdModel;
}

bool OV_UiEntry::registerListModelId(const QString &id)
{
    OV_UiEntryVocabulary &v = uiEntryVocabulary();
    // Reserves an id without tying it to an entry; setListModelId() then refuses it for others.
    return uiEntryRegister(v.listModelIds, v.listModelIdModel, id);
}

QSet<QString> OV_UiEntry::parameterTypeIds() { return uiEntryVocabulary().parameterTypeIds; }

QStringListModel *OV_UiEntry::parameterTypeIdModel()
{
    OV_UiEntryVocabulary &v = uiEntryVocabulary();
    // Built and owned in the same way as the list-model id model.
    if (!v.parameterTypeIdModel)
        uiEntryRefreshModel(v.parameterTypeIdModel, v.parameterTypeIds);
    return v.parameterTypeIdModel;
}

bool OV_UiEntry::registerParameterTypeId(const QString &id)
{
    OV_UiEntryVocabulary &v = uiEntryVocabulary();
    return uiEntryRegister(v.parameterTypeIds, v.parameterTypeIdModel, id);
}
