#pragma once
// The classification attributes of the current article: one row per
// property of the class-system manager's current class, then rows for the
// article's attributes outside that class (one per stored value). Columns:
// the eight table-view fields of "ClassifiAttribs", then one value column per
// classification language (field 50001 + k). A value typed into a language
// cell is written at once (saveItem).

#include "classsystem/OV_ClassificationAttribute_2.h"
#include "core/datadef/OV_DataDef.h"
#include "models/OV_DynamicTreeModel.h"

#include <QHash>
#include <QList>
#include <QModelIndexList>
#include <QString>
#include <QUuid>

template<typename DbItem>
class Orvelo_DB_Object;

class OV_ClassificationAttributeModel_2 : public OV_DynamicTreeModel
{
    Q_OBJECT
public:
    OV_ClassificationAttributeModel_2();
    ~OV_ClassificationAttributeModel_2() override;

    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

    // One transaction: on failure the database and the row stay as they were.
    bool saveItem(OV_TreeItem *item) override;
    void setItems(const QList<OrveloItem> &records) override;
    QList<OrveloItem> items() const override;

    QList<OrveloItem> attributeRecords(const QModelIndexList &indexes) const;
    OrveloItem attributeRecord(const OV_ClassificationAttribute_2 *row) const;
    // The language code of a language column, numbered from 1 (the first
    // language column is 9); empty for any other number.
    QString languageOfColumn(int number) const;
    // Deletes the stored attribute (and with it its values) of each row.
    void removeAttributeValues(const QModelIndexList &indexes);
    void removeValues(const QList<QModelIndex> &rows) { removeAttributeValues(rows); }

    // Attribute id -> data-type text with " - Codelist" of the attributes
    // shown as code lists (process-wide; emptied by every new model).
    static QHash<QString, QString> codeListAttributes();

    // Field ids (of "ClassifiAttribs"; of "ClassAttribValues" plus 20000).
    static int attributeIdField() { return s_attributeId; }
    static int lengthField() { return s_length; }
    static int dataTypeField() { return s_dataType; }
    static int descriptionField() { return s_description; }
    static int valueField() { return s_value; }
    static int languageField() { return s_language; }
    static int sequenceField() { return s_sequence; }

public Q_SLOTS:
    // Rebuilds the tree from its own content for the current class and languages.
    void updateModelData();

Q_SIGNALS:
    void classificationAttribValueChanged();

private:
    struct Summary
    {
        QString text;
        bool multiValued = false;
        QString joined;
    };

    void setupColumns();
    void buildTree();
    void addClassAttributes(OV_TreeItem *root);
    void mergeArticleAttributes(OV_TreeItem *root);
    // The stored values of every attribute record in one select, by its Id.
    void loadStoredValues();
    Summary storedValueSummary(const QUuid &attributeId, const QString &language) const;
    void rebuildIndex();
    OV_ClassificationAttribute_2 *rowNode(const QModelIndex &index) const;
    bool reportSqlError(Orvelo_DB_BaseObject *table);
    // The statements of saveItem, run inside its transaction.
    bool writeItem(OV_ClassificationAttribute_2 *row, const QHash<QString, OV_TreeItemPtr> &entries,
                   bool *valuesChanged, bool *attributeDeleted, QUuid *deletedId);
    void reportMissingTable(const QString &name);
    QString dataTypeText(const OV_ClassificationAttribute_2 *row) const;

    QList<OrveloItem> m_records;
    QHash<QString, int> m_index;
    QHash<int, QString> m_languageColumns;
    QHash<QString, OV_TreeItemPtr> m_classRows;
    QHash<QUuid, QList<OrveloItem>> m_storedValues;
    Orvelo_DB_Object<OrveloItem> *m_valuesTable = nullptr;
    OV_DataDef m_valueDef;

    static inline int s_attributeId = -1;
    static inline int s_length = -1;
    static inline int s_dataType = -1;
    static inline int s_description = -1;
    static inline int s_value = -1;
    static inline int s_language = -1;
    static inline int s_sequence = -1;
    static inline int s_mandatory = -1;
    static inline int s_unit = -1;
    static inline int s_attributeSequence = -1;
    static inline int s_multivalent = -1;
};
