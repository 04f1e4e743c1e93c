#pragma once
// A node of a tree that names data definitions and fields by their dataDefId
// (the column layout of a saved article-list view, the selections the
// definition administration drags between trees). It gives each node a
// description and a stable UUID, and answers them through fixed field ids:
// 356 the id, 357 the dataDefId, 358 the description, 359 the path (the
// parent's dataDefId, "_" and the own one). The node binds no definition.

#include "core/items/OV_TreeItem.h"

#include <QExplicitlySharedDataPointer>
#include <QJsonObject>
#include <QList>
#include <QMetaType>
#include <QSharedDataPointer>
#include <QString>
#include <QUuid>

class OV_DataDefItem;
class OV_DataDefItemData;
class QDataStream;

using OV_DataDefItemPtr = QExplicitlySharedDataPointer<OV_DataDefItem>;

class OV_DataDefItem : public OV_TreeItem
{
public:
    enum Field { FieldId = 356, FieldDataDefId = 357, FieldDescription = 358, FieldPath = 359 };

    // A fresh UUID, empty texts, no children.
    OV_DataDefItem();
    OV_DataDefItem(const OV_DataDefItem &other);
    OV_DataDefItem &operator=(const OV_DataDefItem &other);
    ~OV_DataDefItem() override;

    using OrveloItem::fromJson;
    using OrveloItem::toJson;

    bool setValue(int fieldId, const QVariant &value) override;
    bool setValue(const QString &name, const QVariant &value) override;
    QVariant value(int fieldId) const override;
    QVariant value(const QString &name) const override;
    // Stores the name as dataDefId; no definition is bound.
    void setDataDef(const QString &dataDefId) override;
    int dataDefNo() const override;
    // The base operation, then the child is filed under its dataDefId.
    void appendChild(const OV_TreeItemPtr &child) override;
    void insertChild(int row, const OV_TreeItemPtr &child) override;
    // The base operation; a child taken out is no longer found by dataDefId.
    OV_TreeItemPtr takeChild(int row) override;

    QUuid id() const;
    QString dataDefId() const;
    QString description() const;
    void setDescription(const QString &description);
    // The child appended last with that dataDefId; none when there is none.
    OV_DataDefItem *childByDataDefId(const QString &dataDefId) const;
    // The children that are data-definition nodes, in row order.
    QList<OV_DataDefItem *> childItems() const;

    // JSON form: "id" (without braces), "description", "dataDefId" and
    // "childs" (always written). Reading appends new child nodes.
    static void fromJson(const QJsonObject &object, OV_DataDefItem *node);
    static void toJson(QJsonObject &object, const OV_DataDefItem *node);

private:
    void fileChild(const OV_TreeItemPtr &child);

    QSharedDataPointer<OV_DataDefItemData> p;
};

// Stream form of a drag selection: a 32-bit count, then per node its UUID,
// description and dataDefId; children are not carried.
Q_DECLARE_METATYPE(OV_DataDefItem *)

QDataStream &operator<<(QDataStream &out, const QList<OV_DataDefItemPtr> &nodes);
QDataStream &operator>>(QDataStream &in, QList<OV_DataDefItemPtr> &nodes);
