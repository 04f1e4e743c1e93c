#pragma once
// The models of the class split page: the source classification rows (one
// per product) with the columns EAN, Text-1, GroupDescription and Target,
// then one column per chosen attribute showing its "DE" value; the search
// over them; the delegate that draws the product's EAN.

#include "core/datadef/OV_DataDef.h"
#include "core/items/OrveloItem.h"
#include "models/OV_ItemModel.h"

#include <QHash>
#include <QList>
#include <QRegularExpression>
#include <QSortFilterProxyModel>
#include <QString>
#include <QStringList>
#include <QStyledItemDelegate>
#include <QUuid>

class OV_eClassMigration_ClassWizard_Model : public OV_ItemModel<OrveloItem>
{
    Q_OBJECT
public:
    // Key of the "Text-1" column (no field of the rows) and of "Target".
    enum { Text1Key = 395, TargetKey = -2 };

    explicit OV_eClassMigration_ClassWizard_Model(QObject *parent = nullptr);

    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

    // The source rows; targets and attribute cells start empty.
    void setSourceRows(const QList<OrveloItem> &items);
    // AttributesValues rows by InternalAttrId.
    void setAttributeValues(const QHash<QUuid, QList<OrveloItem>> &values);
    // Attribute rows by classification Id: a column per AttributeId and
    // Description (one for equal titles), the "DE" value in its cells.
    void addAttributeColumns(const QHash<QUuid, QList<OrveloItem>> &attributes);
    // Shows the target text in the row's "Target" cell.
    void setTarget(int row, const QString &text);
    int targetColumn() const { return m_targetColumn; }
    QStringList titles() const { return attributeTitles; }
    // The article's EAN and TEXT1 as the run loaded them.
    static QString articleEan(const QUuid &articleId);
    static QString articleText1(const QUuid &articleId);

    OV_DataDef classificationDef;
    OV_DataDef attributesDef;
    OV_DataDef valuesDef;
    int text1Column = 1;
    QHash<QUuid, QList<OrveloItem>> attributeValues;
    QStringList attributeTitles;
    // Per classification Id: the text of each attribute column by its key.
    QHash<QUuid, QHash<int, QString>> attributeCells;

private:
    QUuid articleIdOf(int row) const;
    QString field(const OrveloItem &row, const char *name) const;

    int m_targetColumn = 3;
    QHash<int, QString> m_targets;
};

// A row passes when the wildcard pattern (case-sensitive) matches the whole
// EAN or TEXT1 of its product or its GroupDescription.
class OV_eClassMigration_ClassWizard_Model_Proxy : public QSortFilterProxyModel
{
    Q_OBJECT
public:
    explicit OV_eClassMigration_ClassWizard_Model_Proxy(QObject *parent = nullptr);

    void setSearchPattern(const QString &pattern);

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const override;

private:
    QString m_pattern;
    QRegularExpression searchPattern;
    OV_DataDef classificationDef;
};

// Draws the EAN of the product whose id the row's ArticleId holds.
class OV_ClassWizard_EAN_Delegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override;
};
