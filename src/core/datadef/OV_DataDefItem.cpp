/*
 * Implements a tree node whose id, description and dataDefId sit in an implicitly shared record
 * beside the values of the base item. The integer setValue() writes these three to both places,
 * while value() answers them from the record. The base class keeps the children in row order, and
 * a hash in the record finds them by dataDefId; appendChild(), insertChild() and takeChild()
 * change both together. The JSON functions recurse through the tree, whereas the stream operators
 * carry a flat list of nodes.
 */
#include "core/datadef/OV_DataDefItem.h"

#include "core/items/OV_UuidValue.h"

#include <QDataStream>
#include <QHash>
#include <QJsonArray>
#include <QSharedData>

// A default-constructed node draws a new UUID here. A copied node shares its source's record and
// so keeps the same UUID, even after a write has separated the two.
class OV_DataDefItemData : public QSharedData
{
public:
    QUuid id = QUuid::createUuid();
    QString description;
    QString dataDefId;
    QHash<QString, OV_TreeItemPtr> childrenByDataDefId;
};

OV_DataDefItem::OV_DataDefItem() : p(new OV_DataDefItemData) {}

// Defaulted here and not in the header, because copying or destroying p needs the complete
// OV_DataDefItemData.
OV_DataDefItem::OV_DataDefItem(const OV_DataDefItem &other) = default;

// A hand-written assignment does not assign the base by itself, hence the explicit call.
OV_DataDefItem &OV_DataDefItem::operator=(const OV_DataDefItem &other)
{
    OV_TreeItem::operator=(other);
    p = other.p;
    return *this;
}

OV_DataDefItem::~OV_DataDefItem() = default;

bool OV_DataDefItem::setValue(int fieldId, const QVariant &value)
{
    switch (fieldId) {
    case FieldId:
        p->id = OV_UuidValue::read(value);
        break;
    case FieldDataDefId:
        p->dataDefId = value.toString();
        break;
    case FieldDescription:
        p->description = value.toString();
        break;
    default:
        break;
    }
    // The base gets the value too, whatever the field, and its answer is the result. FieldPath has
    // no case above: a value set for it never changes the path that value() computes.
    return OV_TreeItem::setValue(fieldId, value);
}

// Overriding the integer overload alone would hide this one for callers that hold an
// OV_DataDefItem.
bool OV_DataDefItem::setValue(const QString &name, const QVariant &value)
{
    return OV_TreeItem::setValue(name, value);
}

QVariant OV_DataDefItem::value(int fieldId) const
{
    switch (fieldId) {
    case FieldId:
        return p->id;
    case FieldDataDefId:
        return p->dataDefId;
    case FieldDescription:
        return p->description;
    // Only the direct parent counts: "price" below "article" gives "article_price", however deep
    // "article" lies. A root gives its own dataDefId alone.
    case FieldPath:
        if (const OV_TreeItem *parent = parentItem())
            return QString(parent->value(FieldDataDefId).toString() + QLatin1Char('_') + p->dataDefId);
        return p->dataDefId;
    default:
        return OV_TreeItem::value(fieldId);
    }
}

QVariant OV_DataDefItem::value(const QString &name) const
{
    return OV_TreeItem::value(name);
}

void OV_DataDefItem::setDataDef(const QString &dataDefId)
{
    p->dataDefId = dataDefId;
}

int OV_DataDefItem::dataDefNo() const
{
    return 0;
}

void OV_DataDefItem::appendChild(const OV_TreeItemPtr &child)
{
    OV_TreeItem::appendChild(child);
    fileChild(child);
}

void OV_DataDefItem::insertChild(int row, const OV_TreeItemPtr &child)
{
    OV_TreeItem::insertChild(row, child);
    fileChild(child);
}

OV_TreeItemPtr OV_DataDefItem::takeChild(int row)
{
    // The base must remove the child first, or the search below would find it again in children().
    OV_TreeItemPtr child = OV_TreeItem::takeChild(row);
    if (!child)
        return child;
    const QString key = child->value(FieldDataDefId).toString();
    // When the hash names a different child for this key, that entry is still right and stays.
    if (p->childrenByDataDefId.value(key) != child)
        return child;
    // Another child of that dataDefId, the last one in row order, is found now.
    p->childrenByDataDefId.remove(key);
    // With the dataDefIds a, b, a in rows 0 to 2, taking row 2 makes the hash point to row 0.
    const QVector<OV_TreeItemPtr> rest = children();
    for (auto it = rest.crbegin(); it != rest.crend(); ++it) {
        if ((*it)->value(FieldDataDefId).toString() == key) {
            p->childrenByDataDefId.insert(key, *it);
            break;
        }
    }
    return child;
}

// The key is read once, so a child needs its dataDefId before it is attached. A later child
// replaces an earlier one of the same dataDefId, even when insertChild() put it at row 0.
void OV_DataDefItem::fileChild(const OV_TreeItemPtr &child)
{
    if (child)
        p->childrenByDataDefId.insert(child->value(FieldDataDefId).toString(), child);
}

QUuid OV_DataDefItem::id() const
{
    return p->id;
}

QString OV_DataDefItem::dataDefId() const
{
    return p->dataDefId;
}

QString OV_DataDefItem::description() const
{
    return p->description;
}

void OV_DataDefItem::setDescription(const QString &description)
{
    p->description = description;
}

OV_DataDefItem *OV_DataDefItem::childByDataDefId(const QString &dataDefId) const
{
    // Null both for an unknown dataDefId and for a child of another type. The raw pointer holds no
    // reference.
    return dynamic_cast<OV_DataDefItem *>(p->childrenByDataDefId.value(dataDefId).data());
}

QList<OV_DataDefItem *> OV_DataDefItem::childItems() const
{
    QList<OV_DataDefItem *> items;
    for (const OV_TreeItemPtr &child : children()) {
        if (auto *node = dynamic_cast<OV_DataDefItem *>(child.data()))
            items.append(node);
    }
    return items;
}

void OV_DataDefItem::fromJson(const QJsonObject &object, OV_DataDefItem *node)
{
    // A missing or unreadable "id" reaches setValue() as the null UUID.
    node->setValue(FieldId, QUuid(object.value(QStringLiteral("id")).toString()));
    node->setValue(FieldDescription, object.value(QStringLiteral("description")).toString());
    node->setValue(FieldDataDefId, object.value(QStringLiteral("dataDefId")).toString());
    const QJsonArray childs = object.value(QStringLiteral("childs")).toArray();
    for (const QJsonValue &element : childs) {
        OV_DataDefItemPtr child(new OV_DataDefItem);
        // The child is filled before it is attached, because appendChild() files it under its
        // dataDefId.
        fromJson(element.toObject(), child.data());
        // The reference count lives in the node itself, so a second smart pointer made from the
        // raw pointer shares it.
        node->appendChild(OV_TreeItemPtr(child.data()));
    }
}

void OV_DataDefItem::toJson(QJsonObject &object, const OV_DataDefItem *node)
{
    object.insert(QStringLiteral("id"), node->id().toString(QUuid::WithoutBraces));
    object.insert(QStringLiteral("description"), node->description());
    object.insert(QStringLiteral("dataDefId"), node->dataDefId());
    QJsonArray childs;
    // Children of other item types are left out of the JSON.
    for (const OV_DataDefItem *child : node->childItems()) {
        QJsonObject childObject;
        toJson(childObject, child);
        childs.append(childObject);
    }
    object.insert(QStringLiteral("childs"), childs);
}

QDataStream &operator<<(QDataStream &out, const QList<OV_DataDefItemPtr> &nodes)
{
    // The fixed width keeps the layout independent of the platform's size type.
    out << qint32(nodes.size());
    for (const OV_DataDefItemPtr &node : nodes)
        out << node->id() << node->description() << node->dataDefId();
    return out;
}

// Nodes are added to those already in the list, and the ones read before an error stay there.
QDataStream &operator>>(QDataStream &in, QList<OV_DataDefItemPtr> &nodes)
{
    qint32 count = 0;
    in >> count;
    // A truncated or foreign payload ends the loop with the stream's error.
    for (qint32 i = 0; i < count && in.status() == QDataStream::Ok; ++i) {
        QUuid id;
        QString description;
        QString dataDefId;
        in >> id >> description >> dataDefId;
        // Checked again after the read, so that a half-read node is not appended.
        if (in.status() != QDataStream::Ok)
            break;
        OV_DataDefItemPtr node(new OV_DataDefItem);
        node->setValue(OV_DataDefItem::FieldId, id);
        node->setValue(OV_DataDefItem::FieldDescription, description);
        node->setValue(OV_DataDefItem::FieldDataDefId, dataDefId);
        nodes.append(node);
    }
    return in;
}
