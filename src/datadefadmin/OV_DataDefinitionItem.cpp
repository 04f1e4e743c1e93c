/*
 * Holds one node of a definition tree together with the column or constant mapped to it. Added and
 * taken children pass through fileChild and unfileChild, which keep a by-name index beside the
 * base class's child order; renumber derives the sequences from that index. Mappings are linked
 * upward by setMapEntry, rebuilt from the leaves by collectEntries and removed from a whole
 * subtree by clearColumnMapping.
 */
#include "datadefadmin/OV_DataDefinitionItem.h"

#include "core/datadef/OV_DataDef.h"
#include "core/datadef/OV_DataObjectManager.h"
#include "datadefadmin/OV_DataDefinitionRegistry.h"

#include <QSharedData>

class OV_DataDefinitionItemData : public QSharedData
{
public:
    QString displayName;
    QString ownerName;
    QString name;
    int sequence = 0;
    // Name plus sequence, such as "EAN2"; the initial "0" is the empty name with sequence 0. Code
    // that writes either value must call rebuildSequenceName.
    QString sequenceName = QStringLiteral("0");
    bool isDetail = false;
    // Used only while the node has no parent; otherwise fieldData asks the parent.
    bool ownerIsDetail = false;
    int id = -1;
    QString languageField;
    ORVMapEntry mapEntry;
    QString note;
    QList<int> pathIds;

    void rebuildSequenceName() { sequenceName = name + QString::number(sequence); }
};

namespace {

// The part after the last "__" (the whole name without one).
QString dataDefItemLastPart(const QString &name)
{
    // "article__price" gives "price" and "a__b__c" gives "c"; the 2 skips the separator.
    const int at = name.lastIndexOf(QLatin1String("__"));
    return at < 0 ? name : name.mid(at + 2);
}

} // namespace

OV_DataDefinitionItem::OV_DataDefinitionItem() : d(new OV_DataDefinitionItemData) {}

OV_DataDefinitionItem::OV_DataDefinitionItem(int id) : d(new OV_DataDefinitionItemData)
{
    d->id = id;
}

// The by-name index is not copied, because its pointers are the other node's children.
OV_DataDefinitionItem::OV_DataDefinitionItem(const OV_DataDefinitionItem &other)
    : TreeItem<OV_DataDefinitionItem>(other), OV_DataDefPath(other), d(other.d)
{
}

OV_DataDefinitionItem::~OV_DataDefinitionItem() = default;

QString OV_DataDefinitionItem::name() const { return d->name; }

void OV_DataDefinitionItem::setName(const QString &name)
{
    d->name = name;
    d->rebuildSequenceName();
}

QString OV_DataDefinitionItem::displayName() const { return d->displayName; }
void OV_DataDefinitionItem::setDisplayName(const QString &name) { d->displayName = name; }
int OV_DataDefinitionItem::id() const { return d->id; }
void OV_DataDefinitionItem::setId(int id) { d->id = id; }
bool OV_DataDefinitionItem::isDetail() const { return d->isDetail; }
void OV_DataDefinitionItem::setIsDetail(bool on) { d->isDetail = on; }
void OV_DataDefinitionItem::setOwnerIsDetail(bool on) { d->ownerIsDetail = on; }
QString OV_DataDefinitionItem::ownerName() const { return d->ownerName; }
void OV_DataDefinitionItem::setOwnerName(const QString &name) { d->ownerName = name; }
QString OV_DataDefinitionItem::languageField() const { return d->languageField; }
void OV_DataDefinitionItem::setLanguageField(const QString &name) { d->languageField = name; }
int OV_DataDefinitionItem::sequence() const { return d->sequence; }

void OV_DataDefinitionItem::setSequence(int sequence)
{
    d->sequence = sequence;
    d->rebuildSequenceName();
}

QString OV_DataDefinitionItem::sequenceName() const { return d->sequenceName; }
QString OV_DataDefinitionItem::path() const { return d->ownerName + d->name; }

QStringList OV_DataDefinitionItem::namePath() const
{
    QStringList names;
    for (const OV_DataDefinitionItem *node = this; node; node = node->parent())
        names.prepend(node->name());
    return names;
}

QList<int> OV_DataDefinitionItem::pathIds() const { return d->pathIds; }
void OV_DataDefinitionItem::setPathIds(const QList<int> &ids) { d->pathIds = ids; }
void OV_DataDefinitionItem::appendPathId(int id) { d->pathIds.append(id); }

// With path ids 4 and 9 and id 17, level 1 gives 9, while level 2 and negative levels give 17.
int OV_DataDefinitionItem::pathIdAt(int level) const
{
    return level >= 0 && level < d->pathIds.size() ? d->pathIds.at(level) : d->id;
}

OV_DataDefinitionItem *OV_DataDefinitionItem::child(const QString &name, int sequence) const
{
    for (OV_DataDefinitionItem *node : m_childrenByName.value(name)) {
        if (node->sequence() == sequence)
            return node;
    }
    return nullptr;
}

int OV_DataDefinitionItem::childCount(const QString &name) const
{
    return int(m_childrenByName.value(name).size());
}

// Calls fileChild and the base append directly, because this class's own appendChildCopy would
// renumber and overwrite the given sequence. A later append or insert of a child with that name
// does renumber the whole group, this node included.
OV_DataDefinitionItem *OV_DataDefinitionItem::addChildItem(const QString &name, int sequence)
{
    OV_DataDefinitionItem *node = OV_DataDefinitionRegistry::instance()->createDefinitionItem(name, nullptr);
    node->setSequence(sequence);
    fileChild(node);
    TreeItem<OV_DataDefinitionItem>::appendChildCopy(node);
    return node;
}

void OV_DataDefinitionItem::fileChild(OV_DataDefinitionItem *child)
{
    m_childrenByName[child->name()].append(child);
}

// Searches by pointer rather than by name, since a node renamed after filing still lies under its
// old name.
void OV_DataDefinitionItem::unfileChild(OV_DataDefinitionItem *child)
{
    for (auto it = m_childrenByName.begin(); it != m_childrenByName.end(); ++it) {
        if (it->removeOne(child)) {
            // Copied before the erase, which destroys the key that renumber still needs.
            const QString name = it.key();
            if (it->isEmpty())
                m_childrenByName.erase(it);
            renumber(name);
            return;
        }
    }
}

// Counts backwards from the last filed node: with A, B and C filed in that order, C gets 0, B 1
// and A 2. Once B is taken, C keeps 0 and A becomes 1. A name with no nodes left changes nothing.
void OV_DataDefinitionItem::renumber(const QString &name)
{
    const QList<OV_DataDefinitionItem *> filed = m_childrenByName.value(name);
    int sequence = 0;
    for (auto it = filed.crbegin(); it != filed.crend(); ++it)
        (*it)->setSequence(sequence++);
}

void OV_DataDefinitionItem::appendChildCopy(OV_DataDefinitionItem *const &child)
{
    if (!child)
        return;
    fileChild(child);
    TreeItem<OV_DataDefinitionItem>::appendChildCopy(child);
    renumber(child->name());
}

// The row affects only the base class's order. Filing appends, so a node inserted at row 0 or at
// the end is the newest of its name and gets sequence 0.
void OV_DataDefinitionItem::insertChild(int row, OV_DataDefinitionItem *const &child)
{
    if (!child)
        return;
    fileChild(child);
    renumber(child->name());
    TreeItem<OV_DataDefinitionItem>::insertChild(row, child);
}

OV_DataDefinitionItem *OV_DataDefinitionItem::takeChild(int row)
{
    OV_DataDefinitionItem *node = TreeItem<OV_DataDefinitionItem>::takeChild(row);
    if (node)
        unfileChild(node);
    return node;
}

ORVMapEntry OV_DataDefinitionItem::mapEntry() const { return d->mapEntry; }

void OV_DataDefinitionItem::setMapEntry(const ORVMapEntry &entry)
{
    d->mapEntry = entry;
    d->mapEntry.setDataDefinition(name());
    ORVMapEntry childEntry = d->mapEntry;
    // Each round hands the entry one level up: for article, price, currency, the entry of price
    // receives that of currency, then the entry of article receives that of price.
    for (OV_DataDefinitionItem *up = parent(); up; up = up->parent()) {
        ORVMapEntry upEntry = up->mapEntry();
        upEntry.setDataDefinition(up->name());
        upEntry.addChild(childEntry);
        childEntry = upEntry;
    }
}

QList<ORVMapEntry> OV_DataDefinitionItem::collectMapEntries()
{
    return collectEntries(true);
}

// Works from the leaves up and replaces the child entries of each visited node, so the result
// follows the current tree. An unmapped node returns an empty list and so drops out of its
// parent's entry. Only the starting node may keep the definition name already in its entry. The
// rebuilt entries stay stored in the nodes.
QList<ORVMapEntry> OV_DataDefinitionItem::collectEntries(bool keepOwnName)
{
    QList<ORVMapEntry> joined;
    for (OV_DataDefinitionItem *node : children())
        joined += node->collectEntries(false);
    // Set before the test because child entries count toward being mapped: a definition without a
    // column of its own survives through a mapped field.
    d->mapEntry.setChildren(joined);
    if (d->mapEntry.isUnmapped())
        return {};
    if (!keepOwnName)
        d->mapEntry.setDataDefinition(name());
    d->mapEntry.setSequence(sequence());
    return {d->mapEntry};
}

bool OV_DataDefinitionItem::clearColumnMapping(const QUuid &importColumnId,
                                               QList<OV_DataDefinitionItem *> &changed)
{
    // A null id would equal that of every entry without an import column and wipe those too.
    if (importColumnId.isNull())
        return false;
    bool cleared = false;
    for (OV_DataDefinitionItem *node : children()) {
        if (node->mapEntry().isUnmapped())
            continue;
        // The recursive call stands left of the ||; the other way round, the first hit would end
        // the search in the remaining children.
        cleared = node->clearColumnMapping(importColumnId, changed) || cleared;
        // The link filed under the child's name in this entry would keep it mapped.
        if (cleared && node->mapEntry().isUnmapped())
            d->mapEntry.removeChildren(node->name());
    }
    if (d->mapEntry.importColumnId() == importColumnId) {
        d->mapEntry = ORVMapEntry();
        // Lists only nodes whose own entry was dropped, not ancestors that merely lost a link to
        // one.
        changed.append(this);
        return true;
    }
    return cleared;
}

// The parent names the definition to ask, so a node without one answers false. Both names are cut
// to their last part: "price__amount" below "article__price" asks the definition "price" about
// "amount".
bool OV_DataDefinitionItem::isKeyField() const
{
    if (!parent())
        return false;
    const OV_DataDef def = OV_DataObjectManager::instance()->dataDefinition(dataDefItemLastPart(parent()->name()));
    return def.isKeyField(dataDefItemLastPart(name()));
}

bool OV_DataDefinitionItem::isValidListField() const
{
    if (!parent())
        return false;
    const OV_DataDef def = OV_DataObjectManager::instance()->dataDefinition(dataDefItemLastPart(parent()->name()));
    return def.isValidListField(dataDefItemLastPart(name()));
}

bool OV_DataDefinitionItem::isMapped() const
{
    for (const QList<OV_DataDefinitionItem *> &filed : m_childrenByName) {
        for (const OV_DataDefinitionItem *node : filed) {
            if (node->isMapped())
                return true;
        }
    }
    // Column 0 is a real column, so only a negative one means none; a constant alone also maps the
    // node.
    const int column = d->mapEntry.column();
    return column >= 0 || !d->mapEntry.constValue().isEmpty();
}

QVariant OV_DataDefinitionItem::fieldData(int fieldId) const
{
    switch (fieldId) {
    case FieldName:
        return d->name;
    case FieldOwnerName:
        return d->ownerName;
    case FieldNamePath:
        return namePath();
    case FieldPath:
        return path();
    case FieldIsDetail:
        return d->isDetail;
    case FieldOwnerIsDetail:
        return parent() ? parent()->isDetail() : d->ownerIsDetail;
    case FieldLanguageField:
        return d->languageField;
    case FieldDisplayName:
        return d->displayName;
    case FieldColumn:
        return d->mapEntry.column();
    case FieldConstValue:
        return d->mapEntry.constValue();
    case FieldSequence:
        return d->sequence;
    case FieldSequenceName:
        return d->sequenceName;
    case FieldImportColumnIdText:
        return d->mapEntry.importColumnId().toString();
    case FieldImportColumnId:
        return d->mapEntry.importColumnId();
    case FieldNote:
        return d->note;
    case FieldListSeparator:
        return d->mapEntry.listSeperator();
    default:
        return QVariant();
    }
}

bool OV_DataDefinitionItem::setFieldData(int fieldId, const QVariant &value)
{
    switch (fieldId) {
    case FieldName:
        setName(value.toString());
        break;
    case FieldOwnerName:
        d->ownerName = value.toString();
        break;
    case FieldIsDetail:
        d->isDetail = value.toBool();
        break;
    case FieldOwnerIsDetail:
        d->ownerIsDetail = value.toBool();
        break;
    case FieldLanguageField:
        d->languageField = value.toString();
        break;
    case FieldDisplayName:
        d->displayName = value.toString();
        break;
    case FieldColumn:
        // Changes this node's entry alone; unlike setMapEntry it links nothing into the ancestors,
        // which is left to collectEntries.
        d->mapEntry.setColumn(value.toInt());
        break;
    case FieldConstValue:
        d->mapEntry.setConstValue(value.toString());
        break;
    case FieldNote:
        d->note = value.toString();
        break;
    case FieldListSeparator:
        d->mapEntry.setListSeperator(value.toString());
        break;
    // The paths, the sequence with its name and the import column id end up here and stay
    // unchanged.
    default:
        break;
    }
    return true;
}

QVariant OV_DataDefinitionItem::data(int column, int role) const
{
    // Field ids double as item roles. The range test needs FieldName to stay the lowest and
    // FieldListSeparator the highest id.
    if (role >= FieldName && role <= FieldListSeparator)
        return fieldData(role);
    if (column == 0)
        return d->displayName;
    if (column == 1)
        return d->name;
    return QVariant();
}

bool OV_DataDefinitionItem::setData(int column, const QVariant &value, int role)
{
    Q_UNUSED(column);
    if (role == FieldNote)
        return true;
    return setFieldData(role, value);
}
