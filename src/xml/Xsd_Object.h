#pragma once

#include "core/TreeItemBase.h"

#include <QHash>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>

class Xsd_ObjectData;

// One node of a schema tree. A handle on shared node data: copies see every
// change at once, and two handles are the same node when they share the data.
// A default-constructed handle is null; lookups hand out empty nodes instead.
class Xsd_Object : public TreeItemBase<Xsd_Object>
{
public:
    enum Kind {
        KindSchema = 356,
        KindComplexType = 357,
        KindSimpleType = 358,
        KindSequence = 359,
        KindChoice = 360,
        KindAll = 361,
        KindDocumentation = 362,
        KindAttribute = 363,
        KindElement = 364,
        KindRestriction = 365,
        KindAnnotation = 366,
        KindAppinfo = 367,
        KindEnumeration = 368,
        KindMaxLength = 369,
        KindLength = 370,
        KindUnknown = 374
    };
    enum Role {
        RoleKindName = 375,
        RoleName = 376,
        RoleBase = 377,
        RoleValue = 378,
        RoleType = 379,
        RoleMinOccurs = 380,
        RoleMaxOccurs = 381,
        RoleUse = 382,
        RoleOther = 383
    };

    Xsd_Object();
    Xsd_Object(const Xsd_Object &other);
    Xsd_Object &operator=(const Xsd_Object &other);
    ~Xsd_Object() override;

    // A handle on a new empty node (kind 374, no name, no children).
    static Xsd_Object create();

    bool isNull() const { return !d; }
    // Identity of the node data, for caches keyed on the node.
    const void *identity() const { return d.get(); }
    bool isSameNode(const Xsd_Object &other) const { return d == other.d; }

    // Tree operations (the node interface of TreeModel).
    void appendChild(const Xsd_Object &child) override;
    void appendChildCopy(const Xsd_Object &child) override;
    void insertChild(int position, const Xsd_Object &child) override;
    Xsd_Object takeChild(int position) override;
    void setParent(const Xsd_Object &parent) override;
    QList<Xsd_Object> children() const override;
    Xsd_Object child(int position) const override;
    int childCount() const override;
    QVariant value(int role) const override;
    QVariant data(int column, int role) const override;
    int row() const override;
    Xsd_Object parent() const override;
    virtual void setText(int role, const QString &text);
    QString text(int role) const;

    int kind() const;
    void setKind(int kind);
    QString name() const;
    QString type() const;
    QMap<QString, Xsd_Object> childrenByName() const;
    Xsd_Object typeNode() const;
    void setTypeNode(const Xsd_Object &node);

    // Lookups used by the exchange writer and reader.
    Xsd_Object childByName(const QString &name) const;
    Xsd_Object findByName(const QString &name) const;
    bool isComplexType() const;
    QStringList sequenceNames() const;

    // Name tables: element local name -> kind, kind -> kind name,
    // attribute local name -> role.
    static void initTables();
    static int kindForElement(const QString &localName);
    static QString kindName(int kind);
    static int roleForAttribute(const QString &localName);

    // Drops the child lists and type links below this node, so that nodes
    // referring to each other are freed.
    void releaseTree();

protected:
    explicit Xsd_Object(std::shared_ptr<Xsd_ObjectData> data);

private:
    void attach(const Xsd_Object &child, bool elementRule);
    Xsd_Object firstStructuralChild() const;

    std::shared_ptr<Xsd_ObjectData> d;
};
