/*
 * Implements schema nodes as light handles on shared data. Children and type links own their
 * targets, while the parent link is weak, so a plain tree frees itself from the top. attach() is
 * the common path for appending and keeps the child list, the name map and the sequence order in
 * step; lookups read those structures and descend through structural children. Type links and
 * expanded declarations can close ownership cycles, which releaseTree() has to cut.
 */
#include "xml/Xsd_Object.h"

#include <QSet>

#include <utility>

// The data behind one or more handles. It lives as long as a handle, a parent's child list or a
// type link refers to it.
class Xsd_ObjectData
{
public:
    int kind = Xsd_Object::KindUnknown;
    QString type;
    QString name;
    // Names in the order of appending, filled only while the node's kind is KindSequence; the name
    // map cannot serve for this because it sorts by key.
    QStringList sequenceOrder;
    QMap<QString, Xsd_Object> childrenByName;
    Xsd_Object typeNode;
    QHash<int, QString> attributes;
    QList<Xsd_Object> children;
    // Weak, because the parent already owns the child; a strong link would keep both alive for
    // good.
    std::weak_ptr<Xsd_ObjectData> parent;
};

namespace {

const QHash<QString, int> &elementKinds()
{
    static const QHash<QString, int> table = {
        {QStringLiteral("schema"), Xsd_Object::KindSchema},
        {QStringLiteral("complexType"), Xsd_Object::KindComplexType},
        {QStringLiteral("simpleType"), Xsd_Object::KindSimpleType},
        {QStringLiteral("sequence"), Xsd_Object::KindSequence},
        {QStringLiteral("choice"), Xsd_Object::KindChoice},
        {QStringLiteral("all"), Xsd_Object::KindAll},
        {QStringLiteral("documentation"), Xsd_Object::KindDocumentation},
        {QStringLiteral("attribute"), Xsd_Object::KindAttribute},
        {QStringLiteral("element"), Xsd_Object::KindElement},
        {QStringLiteral("restriction"), Xsd_Object::KindRestriction},
        {QStringLiteral("annotation"), Xsd_Object::KindAnnotation},
        {QStringLiteral("appinfo"), Xsd_Object::KindAppinfo},
        {QStringLiteral("enumeration"), Xsd_Object::KindEnumeration},
        {QStringLiteral("maxLength"), Xsd_Object::KindMaxLength},
        {QStringLiteral("length"), Xsd_Object::KindLength},
    };
    return table;
}

const QHash<int, QString> &kindNames()
{
    static const QHash<int, QString> table = [] {
        // Built by reversing elementKinds(), so a new element needs an entry in one table only.
        // This works because the kind values there are distinct.
        QHash<int, QString> reversed;
        const auto &kinds = elementKinds();
        for (auto it = kinds.cbegin(); it != kinds.cend(); ++it)
            reversed.insert(it.value(), it.key());
        reversed.insert(Xsd_Object::KindUnknown, QStringLiteral("unkown Tag"));
        return reversed;
    }();
    return table;
}

const QHash<QString, int> &attributeRoles()
{
    static const QHash<QString, int> table = {
        {QStringLiteral("name"), Xsd_Object::RoleName},
        {QStringLiteral("base"), Xsd_Object::RoleBase},
        {QStringLiteral("value"), Xsd_Object::RoleValue},
        {QStringLiteral("type"), Xsd_Object::RoleType},
        {QStringLiteral("minOccurs"), Xsd_Object::RoleMinOccurs},
        {QStringLiteral("maxOccurs"), Xsd_Object::RoleMaxOccurs},
        {QStringLiteral("use"), Xsd_Object::RoleUse},
    };
    return table;
}

bool isAttributeRole(int role)
{
    // Names and types have fields of their own and are left out here. The range covers 380 to 382,
    // so new attribute roles need a look at this test as well.
    return role == Xsd_Object::RoleBase || role == Xsd_Object::RoleValue
        || (role >= Xsd_Object::RoleMinOccurs && role <= Xsd_Object::RoleUse);
}

} // namespace

Xsd_Object::Xsd_Object() = default;
Xsd_Object::Xsd_Object(const Xsd_Object &other) = default;
Xsd_Object &Xsd_Object::operator=(const Xsd_Object &other) = default;
Xsd_Object::~Xsd_Object() = default;

Xsd_Object::Xsd_Object(std::shared_ptr<Xsd_ObjectData> data)
    : d(std::move(data))
{
}

Xsd_Object Xsd_Object::create()
{
    return Xsd_Object(std::make_shared<Xsd_ObjectData>());
}

// Does nothing when either handle is null. The parent's kind has to be set beforehand, since it
// decides on the sequence entry and the type link.
void Xsd_Object::attach(const Xsd_Object &child, bool elementRule)
{
    if (!d || child.isNull())
        return;
    d->children.append(child);
    child.d->parent = d;
    // Unnamed children are reachable by position only. Of two children with the same name, the
    // later one takes the map entry while both stay in the list.
    if (!child.d->name.isEmpty())
        d->childrenByName.insert(child.d->name, child);
    if (d->kind == KindSequence)
        d->sequenceOrder.append(child.d->name);
    if (elementRule && d->kind == KindElement && child.d->kind == KindComplexType)
        setTypeNode(child);
}

void Xsd_Object::appendChild(const Xsd_Object &child)
{
    attach(child, false);
}

// The child's data is shared here too, not duplicated. The difference from appendChild() is that
// an element takes a complexType child as its type node.
void Xsd_Object::appendChildCopy(const Xsd_Object &child)
{
    attach(child, true);
}

void Xsd_Object::insertChild(int position, const Xsd_Object &child)
{
    if (!d || child.isNull())
        return;
    // Positions out of range are clamped: with three children, -1 inserts at 0 and 9 inserts at 3.
    d->children.insert(qBound(0, position, int(d->children.size())), child);
    child.d->parent = d;
    if (!child.d->name.isEmpty())
        d->childrenByName.insert(child.d->name, child);
    if (d->kind == KindSequence)
        d->sequenceOrder.append(child.d->name);
}

Xsd_Object Xsd_Object::takeChild(int position)
{
    if (!d || position < 0 || position >= d->children.size())
        return Xsd_Object();
    Xsd_Object child = d->children.takeAt(position);
    d->childrenByName.remove(child.d->name);
    child.d->parent.reset();
    if (d->kind == KindSequence)
        d->sequenceOrder.removeOne(child.d->name);
    return child;
}

void Xsd_Object::setParent(const Xsd_Object &parent)
{
    if (d)
        d->parent = parent.d;
}

QList<Xsd_Object> Xsd_Object::children() const
{
    return d ? d->children : QList<Xsd_Object>();
}

Xsd_Object Xsd_Object::child(int position) const
{
    if (!d || position < 0 || position >= d->children.size())
        return Xsd_Object();
    return d->children.at(position);
}

int Xsd_Object::childCount() const
{
    return d ? int(d->children.size()) : 0;
}

QVariant Xsd_Object::value(int role) const
{
    if (role == RoleKindName)
        return kindName(kind());
    if (role == RoleName)
        return name();
    return QVariant();
}

QVariant Xsd_Object::data(int column, int role) const
{
    Q_UNUSED(column);
    return value(role);
}

// Searches the parent's list for the same node data, so the cost grows with the number of
// siblings. A node without a parent gives -1.
int Xsd_Object::row() const
{
    const Xsd_Object up = parent();
    if (up.isNull())
        return -1;
    for (int i = 0; i < up.d->children.size(); ++i) {
        if (up.d->children.at(i).d == d)
            return i;
    }
    return -1;
}

Xsd_Object Xsd_Object::parent() const
{
    if (!d)
        return Xsd_Object();
    // Gives a null handle once the parent's data has been freed.
    return Xsd_Object(d->parent.lock());
}

void Xsd_Object::setText(int role, const QString &text)
{
    if (!d)
        return;
    // Keeps what follows the last colon: "xs:string" becomes "string", and a text without a colon
    // stays whole.
    const QString last = text.section(QLatin1Char(':'), -1);
    if (role == RoleName)
        d->name = last;
    else if (role == RoleType)
        d->type = last;
    else if (isAttributeRole(role))
        d->attributes.insert(role, last);
}

QString Xsd_Object::text(int role) const
{
    if (!d)
        return QString();
    if (role == RoleName)
        return d->name;
    if (role == RoleType)
        return d->type;
    if (isAttributeRole(role))
        return d->attributes.value(role);
    return QString();
}

int Xsd_Object::kind() const
{
    return d ? d->kind : int(KindUnknown);
}

void Xsd_Object::setKind(int kind)
{
    if (d)
        d->kind = kind;
}

QString Xsd_Object::name() const
{
    return d ? d->name : QString();
}

QString Xsd_Object::type() const
{
    return d ? d->type : QString();
}

QMap<QString, Xsd_Object> Xsd_Object::childrenByName() const
{
    return d ? d->childrenByName : QMap<QString, Xsd_Object>();
}

Xsd_Object Xsd_Object::typeNode() const
{
    return d ? d->typeNode : Xsd_Object();
}

void Xsd_Object::setTypeNode(const Xsd_Object &node)
{
    if (d)
        d->typeNode = node;
}

// When the name is not among the direct children, the search goes on through the first child only,
// level by level. A miss gives a new empty node, so calls can be chained without a null test.
Xsd_Object Xsd_Object::childByName(const QString &name) const
{
    if (!d)
        return create();
    const auto it = d->childrenByName.constFind(name);
    if (it != d->childrenByName.cend())
        return *it;
    if (!d->children.isEmpty())
        return d->children.first().childByName(name);
    return create();
}

Xsd_Object Xsd_Object::firstStructuralChild() const
{
    if (d) {
        for (const Xsd_Object &c : std::as_const(d->children)) {
            if (c.kind() == KindSequence || c.kind() == KindComplexType)
                return c;
        }
    }
    return Xsd_Object();
}

// Descends through the first sequence or complexType child, so a field is found from its element
// across element, complexType and sequence. Other branches are not searched.
Xsd_Object Xsd_Object::findByName(const QString &name) const
{
    if (!d)
        return create();
    const auto it = d->childrenByName.constFind(name);
    if (it != d->childrenByName.cend())
        return *it;
    const Xsd_Object structural = firstStructuralChild();
    return structural.isNull() ? create() : structural.findByName(name);
}

bool Xsd_Object::isComplexType() const
{
    if (!d)
        return false;
    // A linked type decides before the node's own kind: an element linked to a simple type is not
    // complex.
    if (!d->typeNode.isNull())
        return d->typeNode.kind() == KindComplexType;
    return d->kind == KindComplexType;
}

QStringList Xsd_Object::sequenceNames() const
{
    if (!d)
        return QStringList();
    if (d->kind == KindSequence)
        return d->sequenceOrder;
    const Xsd_Object structural = firstStructuralChild();
    return structural.isNull() ? QStringList() : structural.sequenceNames();
}

void Xsd_Object::initTables()
{
    elementKinds();
    kindNames();
    attributeRoles();
}

int Xsd_Object::kindForElement(const QString &localName)
{
    return elementKinds().value(localName, KindUnknown);
}

QString Xsd_Object::kindName(int kind)
{
    return kindNames().value(kind);
}

int Xsd_Object::roleForAttribute(const QString &localName)
{
    return attributeRoles().value(localName, RoleOther);
}

void Xsd_Object::releaseTree()
{
    // Iterative, with a visited set: an expanded tree may hold cycles.
    QSet<const void *> seen;
    QList<std::shared_ptr<Xsd_ObjectData>> pending;
    if (d)
        pending.append(d);
    while (!pending.isEmpty()) {
        // Holding the node here keeps it alive while its lists are cleared.
        std::shared_ptr<Xsd_ObjectData> node = pending.takeLast();
        if (!node || seen.contains(node.get()))
            continue;
        seen.insert(node.get());
        // Children are queued before the list is cleared, so the queue owns them and freeing a
        // deep tree does not recurse. Null type links are queued as well and dropped by the check
        // above.
        for (const Xsd_Object &c : std::as_const(node->children))
            pending.append(c.d);
        pending.append(node->typeNode.d);
        node->children.clear();
        node->childrenByName.clear();
        node->typeNode = Xsd_Object();
    }
}
