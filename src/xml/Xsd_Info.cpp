/*
 * Reads an XML schema from a file or from bytes into shared Xsd_Object nodes, then links nodes to
 * the top-level declarations their types name. parse() replaces the tree, readChildren() builds it
 * depth first, and resolveTypes() runs last because a type may be declared after its use. Lookups
 * work on the finished tree. expandedTree() goes further and hangs declarations below the nodes
 * that use them, so the tree may then hold cycles and has to be freed through Xsd_InfoData.
 */
#include "xml/Xsd_Info.h"

#include "xml/Xsd_Schema.h"
#include "xml/XmlReadLimits.h"

#include <QBuffer>
#include <QFile>
#include <QSet>
#include <QXmlStreamReader>

namespace {

void resolveTypes(const Xsd_Object &node, const QMap<QString, Xsd_Object> &topLevel)
{
    // Prefixes are already cut from type names, so "xs:string" is looked up as "string" and stays
    // unlinked unless the schema has a top-level node of that name.
    const auto it = topLevel.constFind(node.type());
    if (!node.type().isEmpty() && it != topLevel.cend())
        Xsd_Object(node).setTypeNode(*it);
    for (const Xsd_Object &c : node.children())
        resolveTypes(c, topLevel);
}

bool isInlineElement(const Xsd_Object &node)
{
    // An element whose first child was an unnamed complexType is re-marked
    // as complexType while reading.
    for (const Xsd_Object &c : node.children()) {
        if (c.kind() == Xsd_Object::KindAnnotation)
            continue;
        return c.kind() == Xsd_Object::KindComplexType && c.name().isEmpty();
    }
    return false;
}

Xsd_Object expansionStart(const Xsd_Schema &root)
{
    const QList<Xsd_Object> top = root.children();
    for (const Xsd_Object &c : top) {
        if (c.kind() == Xsd_Object::KindElement)
            return c;
    }
    // Elements with an inline type were re-marked while reading and are recognised by their shape;
    // a named complexType that starts with a sequence does not match.
    for (const Xsd_Object &c : top) {
        if (c.kind() == Xsd_Object::KindComplexType && isInlineElement(c))
            return c;
    }
    return Xsd_Object();
}

// Hangs the declaration that the node's type names below the node.
void attachDeclaration(Xsd_Object node, const QMap<QString, Xsd_Object> &topLevel,
                       const QSet<const void *> &expanded)
{
    const auto it = topLevel.constFind(node.type());
    if (node.type().isEmpty() || it == topLevel.cend() || node.kind() == Xsd_Object::KindSimpleType)
        return;
    node.setTypeNode(*it);
    // A simple type is linked but not appended. The same goes for a declaration already expanded,
    // which keeps a type that contains itself from being hung below itself again.
    if (it->kind() != Xsd_Object::KindSimpleType && !expanded.contains(it->identity()))
        node.appendChildCopy(*it);
}

void expand(const Xsd_Object &node, const QMap<QString, Xsd_Object> &topLevel,
            QSet<const void *> &expanded)
{
    // Each node is expanded once: shared declarations and types that refer
    // to themselves end here.
    if (expanded.contains(node.identity()))
        return;
    // Marked before descending, so a path that leads back to this node ends at the check above.
    expanded.insert(node.identity());
    const QList<Xsd_Object> children = node.children();
    for (const Xsd_Object &c : children) {
        attachDeclaration(c, topLevel, expanded);
        expand(c, topLevel, expanded);
    }
}

} // namespace

class Xsd_InfoData
{
public:
    ~Xsd_InfoData() { reset(); }
    void reset()
    {
        // Nodes that refer to each other hold each other alive, so the links must be cut before
        // the root handle goes. A handle kept elsewhere stays valid but loses its children and
        // type link.
        if (root)
            root->releaseTree();
        root.reset();
    }
    std::unique_ptr<Xsd_Schema> root;
};

Xsd_Info::Xsd_Info()
    : d(std::make_shared<Xsd_InfoData>())
{
}

// Only the tree is shared; the error text and the read position stay with the holder that parsed.
Xsd_Info::Xsd_Info(const Xsd_Info &other)
    : d(other.d)
{
}

Xsd_Info &Xsd_Info::operator=(const Xsd_Info &other)
{
    d = other.d;
    return *this;
}

Xsd_Info::~Xsd_Info() = default;

bool Xsd_Info::loadFile(const QString &path)
{
    QFile file(path);
    // A file that does not open leaves the earlier tree and error text as they were.
    if (!file.open(QIODevice::ReadOnly))
        return false;
    QXmlStreamReader reader(&file);
    return parse(reader);
}

bool Xsd_Info::loadData(const QByteArray &data)
{
    QXmlStreamReader reader(data);
    return parse(reader);
}

bool Xsd_Info::parse(QXmlStreamReader &reader)
{
    reader.setEntityExpansionLimit(xmlEntityExpansionLimit);
    d->reset();
    d->root = std::make_unique<Xsd_Schema>();
    cursor = Xsd_Object();
    error.clear();
    // This handle shares the root's node data but not its class: attributes go to the Xsd_Schema
    // object, which keeps the name itself, while children go to the shared node.
    Xsd_Object root = *d->root;
    while (!reader.atEnd() && !reader.hasError()) {
        if (reader.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (reader.name() == QLatin1String("schema")) {
            readAttributes(reader, *d->root);
            readChildren(reader, root);
        }
    }
    cursor = Xsd_Object();
    if (reader.hasError()) {
        error = QStringLiteral("line %1, column %2: %3")
                    .arg(reader.lineNumber())
                    .arg(reader.columnNumber())
                    .arg(reader.errorString());
    }
    // Runs after a read error too, so a partial tree is linked as far as it was read.
    resolveTypes(root, root.childrenByName());
    return !reader.hasError();
}

void Xsd_Info::readAttributes(QXmlStreamReader &reader, Xsd_Object &node)
{
    const QXmlStreamAttributes attributes = reader.attributes();
    for (const QXmlStreamAttribute &a : attributes) {
        const int role = Xsd_Object::roleForAttribute(a.name().toString());
        if (role != Xsd_Object::RoleOther)
            node.setText(role, a.value().toString());
    }
}

void Xsd_Info::readChildren(QXmlStreamReader &reader, Xsd_Object &parent)
{
    while (reader.readNextStartElement()) {
        const QString local = reader.name().toString();
        Xsd_Object node = Xsd_Object::create();
        node.setKind(Xsd_Object::kindForElement(local));
        readAttributes(reader, node);
        // The cursor is the node read just before this one, which is the parent when the
        // complexType is its first child. Re-marking happens before the append, so the element
        // rule of appendChildCopy() no longer applies to that parent.
        if (node.kind() == Xsd_Object::KindComplexType && node.name().isEmpty() && !cursor.isNull())
            cursor.setKind(Xsd_Object::KindComplexType);
        if (node.kind() == Xsd_Object::KindUnknown)
            node.setText(Xsd_Object::RoleName, local);
        // Kind and name must be set by now, because appending files the child under its current
        // name. Its own children can follow later, since the handles share data.
        parent.appendChildCopy(node);
        cursor = node;
        readChildren(reader, node);
    }
}

Xsd_Schema *Xsd_Info::schema() const
{
    return d->root.get();
}

Xsd_Object Xsd_Info::findNode(const QString &name) const
{
    if (!d->root)
        return Xsd_Object::create();
    return d->root->findByName(name);
}

QStringList Xsd_Info::enumerationValues(const QString &typeName) const
{
    QStringList values;
    if (!d->root || typeName.isEmpty())
        return values;
    // An unknown name yields a null handle here, unlike findNode(), which hands out an empty node.
    const Xsd_Object type = d->root->childrenByName().value(typeName);
    if (type.isNull() || type.kind() != Xsd_Object::KindSimpleType)
        return values;
    for (const Xsd_Object &restriction : type.children()) {
        if (restriction.kind() != Xsd_Object::KindRestriction)
            continue;
        for (const Xsd_Object &choice : restriction.children()) {
            if (choice.kind() == Xsd_Object::KindEnumeration)
                values.append(choice.text(Xsd_Object::RoleValue));
        }
    }
    return values;
}

Xsd_Object Xsd_Info::expandedTree()
{
    Xsd_Object copy = Xsd_Object::create();
    if (!d->root)
        return copy;
    const Xsd_Object start = expansionStart(*d->root);
    if (start.isNull())
        return copy;
    // This moves the start node's parent link from the schema root to the new node.
    copy.appendChildCopy(start);
    QSet<const void *> expanded;
    attachDeclaration(start, d->root->childrenByName(), expanded);
    expand(start, d->root->childrenByName(), expanded);
    return copy;
}

Xsd_Info &Xsd_Info::current()
{
    // The built-in exchange schema, read on first use.
    static Xsd_Info schema = [] {
        Xsd_Info builtin;
        builtin.loadFile(QStringLiteral(":/files/OrveloSchema.xsd"));
        return builtin;
    }();
    return schema;
}

void Xsd_Info::registerMetaType()
{
    static const int id = qRegisterMetaType<Xsd_Info>("Xsd_Info");
    Q_UNUSED(id);
}
