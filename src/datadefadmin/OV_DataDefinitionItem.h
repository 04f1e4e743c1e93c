#pragma once

#include "core/TreeItem.h"
#include "core/items/ORVMapEntry.h"
#include "core/items/OV_DataDefPath.h"

#include <QExplicitlySharedDataPointer>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QUuid>
#include <QVariant>

class OV_DataDefinitionItemData;

// A node of a data-definition tree: a definition (its detail definitions
// below it) or a field. The node's values live in one shared block: a copy
// starts without children and parent but shares the block, so a change
// through either is seen by both. Children are also filed by name; children
// of one name are numbered (sequence) newest first.
class OV_DataDefinitionItem : public TreeItem<OV_DataDefinitionItem>, public OV_DataDefPath
{
public:
    enum Field {
        FieldName = 356,
        FieldOwnerName = 357,
        FieldNamePath = 358,
        FieldPath = 359,
        FieldIsDetail = 360,
        FieldOwnerIsDetail = 361,
        FieldLanguageField = 362,
        FieldDisplayName = 363,
        FieldColumn = 364,
        FieldConstValue = 365,
        FieldSequence = 366,
        FieldSequenceName = 367,
        FieldImportColumnIdText = 368,
        FieldImportColumnId = 369,
        FieldNote = 370,
        FieldListSeparator = 371
    };

    OV_DataDefinitionItem();
    explicit OV_DataDefinitionItem(int id);
    OV_DataDefinitionItem(const OV_DataDefinitionItem &other);
    ~OV_DataDefinitionItem() override;

    QString name() const;
    void setName(const QString &name);
    QString displayName() const;
    void setDisplayName(const QString &name);
    int id() const;
    void setId(int id);
    bool isDetail() const;
    void setIsDetail(bool on);
    void setOwnerIsDetail(bool on);
    QString ownerName() const;
    void setOwnerName(const QString &name);
    QString languageField() const;
    void setLanguageField(const QString &name);
    int sequence() const;
    void setSequence(int sequence);
    QString sequenceName() const;
    // Owner name followed directly by the name ("article" + "EAN").
    QString path() const;
    // The names from the root down to this node.
    QStringList namePath() const;

    QList<int> pathIds() const;
    void setPathIds(const QList<int> &ids);
    void appendPathId(int id);
    // The path id at a level; the node's own id past the last level.
    int pathIdAt(int level) const;

    // Path walks: the levels are the path ids, the field is the node's id.
    int dataDefNoAt(int level) const override { return pathIdAt(level); }
    int fieldId() const override { return id(); }

    OV_DataDefinitionItem *child(const QString &name, int sequence) const;
    int childCount(const QString &name) const;
    // A new tree of the definition `name`, filed with the given sequence;
    // the other children of that name keep their numbers.
    OV_DataDefinitionItem *addChildItem(const QString &name, int sequence);
    using TreeItem<OV_DataDefinitionItem>::child;
    using TreeItem<OV_DataDefinitionItem>::childCount;

    ORVMapEntry mapEntry() const;
    // Takes the entry and links it into the entries of every ancestor.
    void setMapEntry(const ORVMapEntry &entry);
    QList<ORVMapEntry> collectMapEntries();
    bool clearColumnMapping(const QUuid &importColumnId, QList<OV_DataDefinitionItem *> &changed);

    bool isKeyField() const;
    bool isValidListField() const;
    bool isMapped() const;

    QVariant fieldData(int fieldId) const;
    // Stores the writable values; true for every id, also ones not stored.
    bool setFieldData(int fieldId, const QVariant &value);

    // ---- node interface ----
    void appendChildCopy(OV_DataDefinitionItem *const &child) override;
    void insertChild(int row, OV_DataDefinitionItem *const &child) override;
    OV_DataDefinitionItem *takeChild(int row) override;
    int columnCount() const override { return 3; }
    QVariant value(int fieldId) const override { return fieldData(fieldId); }
    bool setValue(int fieldId, const QVariant &value) override { return setFieldData(fieldId, value); }
    QVariant data(int column, int role) const override;
    bool setData(int column, const QVariant &value, int role) override;

private:
    void fileChild(OV_DataDefinitionItem *child);
    void unfileChild(OV_DataDefinitionItem *child);
    void renumber(const QString &name);
    QList<ORVMapEntry> collectEntries(bool keepOwnName);

    QExplicitlySharedDataPointer<OV_DataDefinitionItemData> d;
    // Children filed by name, in filing order (not owned).
    QHash<QString, QList<OV_DataDefinitionItem *>> m_childrenByName;
};
