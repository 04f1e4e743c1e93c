#pragma once
// The models of the attribute value wizard. The article list: one row per
// class-migration row and language, the fixed columns EAN, Text1, GroupId
// and Language, then one column per attribute label (those with values to
// decide first) showing the row's values in its language; its search
// filter. The incompatible values of one article row: one entry per value,
// the user's inputs, and the write of the article's decisions.

#include "core/datadef/OV_DataDef.h"
#include "core/items/OrveloItem.h"
#include "eclassmigration/OV_eClassMigration_Items.h"
#include "models/OV_ItemModel.h"

#include <QHash>
#include <QList>
#include <QRegularExpression>
#include <QSortFilterProxyModel>
#include <QString>
#include <QStringList>

class OV_AttributeWizard_Article_Model : public OV_ItemModel<OV_ClassMigration_Item>
{
    Q_OBJECT
public:
    // Column ids of the fixed columns; attribute columns have their
    // position as id.
    enum Column { ColumnEan = 357, ColumnText1 = 358, ColumnGroupId = 359, ColumnLanguage = 360 };
    enum { FixedColumns = 4 };

    explicit OV_AttributeWizard_Article_Model(QObject *parent = nullptr);

    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    // Role 363 sets the row's needsValueWizard (no change signal, answer
    // false); display, edit and check roles as the generic model.
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

    // The rows (one per article and language) and their attribute columns.
    void setRows(const QList<OV_ClassMigration_Item> &items);
    // The columns of attributes with values to decide.
    QList<int> incompatibleColumns() const { return incompatibleColumnIds; }
    // The article's EAN and TEXT1 as the run loaded them.
    static QString articleEan(const QUuid &articleId);
    static QString articleText1(const QUuid &articleId);

    OV_DataDef classificationDef;
    OV_DataDef attributesDef;
    OV_DataDef valuesDef;
    // Key: attribute label, article id text, language.
    QHash<QStringList, QList<OV_AttributeMigration_Item>> incompatibleAttributes;
    QHash<QStringList, QList<OV_AttributeMigration_Item>> otherAttributes;
    QList<int> incompatibleColumnIds;
    QList<int> otherColumnIds;

private:
    QString attributeCell(const OV_ClassMigration_Item &row, int column) const;
};

// A row passes when the wildcard pattern (case-sensitive) matches its whole
// EAN, TEXT1 or GroupId; an empty pattern passes every row.
class OV_AttributeWizard_Article_Model_Proxy : public QSortFilterProxyModel
{
    Q_OBJECT
public:
    using QSortFilterProxyModel::QSortFilterProxyModel;

    void setFilterPattern(const QString &pattern);

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const override;

private:
    QString m_pattern;
    QRegularExpression m_expression;
};

// One incompatible value of an article row and the user's decision.
class OV_AttributeWizard_Incompatible_Model_Entry : public OrveloItem
{
public:
    // Numbers of the value lookup (the delegate's roles).
    enum Field {
        FieldNeedsValueWizard = 363,
        FieldTargetDataType = 1369,
        FieldTargetLength = 1370,
        FieldTargetGroupId = 1371,
        FieldPropertyCode = 1372,
        FieldHasValueList = 1373
    };

    OV_AttributeWizard_Incompatible_Model_Entry() = default;
    OV_AttributeWizard_Incompatible_Model_Entry(const OV_AttributeWizard_Incompatible_Model_Entry &other) = default;
    OV_AttributeWizard_Incompatible_Model_Entry &operator=(const OV_AttributeWizard_Incompatible_Model_Entry &other) = default;
    ~OV_AttributeWizard_Incompatible_Model_Entry() override;

    using OrveloItem::value;
    QVariant value(int fieldId) const override;

    OV_ClassMigration_Item migrationRow;
    OV_AttributeMigration_Item attributeRow;
    OrveloItem oldValue;
    OrveloItem newValue;
    bool noValue = false;
    bool hasValueList = false;
    QString newValueText;
    QString targetGroupId;
    QString propertyCode;
};

class OV_AttributeWizard_Incompatible_Model : public OV_ItemModel<OV_AttributeWizard_Incompatible_Model_Entry>
{
    Q_OBJECT
public:
    enum Column {
        ColumnAttributeId = 1361,
        ColumnDescription = 1362,
        ColumnUnit = 1363,
        ColumnIncompatibleValue = 1364,
        ColumnNewValue = 1368
    };

    explicit OV_AttributeWizard_Incompatible_Model(QObject *parent = nullptr);

    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    // The edit role takes the user's new value: a value-list text is
    // stored as its code, refused (errorMessage) when another value of the
    // same property holds that code already.
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

    // Every value has a new value or "no value".
    bool allValuesSet() const;
    // Writes the article's decisions in one transaction; false with the
    // error text when a table refused them (nothing stays written).
    bool saveValues(QString &error);
    void setNoValue(const QModelIndex &index);
    // The values given a new value ("no value" not counted).
    int doneCount() const;

    // The value code of a value-list text ("<code> - <name>").
    static QString valueCodeOf(const QString &text);

    QString articleKey;
    OV_DataDef classificationDef;
    OV_DataDef attributesDef;
    OV_DataDef valuesDef;

Q_SIGNALS:
    void errorMessage(QString message);

private:
    QString valueText(const OrveloItem &value) const;
    // The refusal of the code for the entry of the row; empty when free.
    QString duplicateCodeMessage(int row, const QString &code) const;
};
