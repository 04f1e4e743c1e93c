#pragma once

#include "models/OV_ItemModel.h"

#include <QHash>
#include <QRegularExpression>
#include <QSortFilterProxyModel>
#include <QUuid>

// The classes of one class system (rows of "sys_class_system_classes"):
// column 0 the class code (field 10310), column 1 the class name, also under
// role 356 (the translation when the row has one, else the name).
//
// The check state of column 0 is kept in a set of checked classes by the
// row's Id, never in the row's code.
class OV_ClassifiationClassesModel : public OV_ItemModel<OrveloItem>
{
    Q_OBJECT
public:
    enum Field { FieldId = 10306, FieldClassCode = 10310, FieldName = 10312, FieldClassName = 356 };

    explicit OV_ClassifiationClassesModel(QObject *parent = nullptr);
    ~OV_ClassifiationClassesModel() override;

    // Column 0 answers the check-state role from the checked classes when
    // it is a check column.
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    // The check-state role on column 0: Qt::Checked adds the row to the
    // checked classes, Qt::Unchecked removes it; on other columns refused.
    // Other roles as the base.
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;

    // The checked classes: a copy of each row by its Id.
    QHash<QUuid, OrveloItem> checkedClasses() const { return m_checked; }

    // The shown name of a class row.
    static QString className(const OrveloItem &row);

private:
    QHash<QUuid, OrveloItem> m_checked;
};

// Sorts a classes model for the class pickers (case-insensitive) and lets
// through the rows of which one column's field, as text, matches the
// wildcard pattern as a whole (case-insensitive); every row without one.
class OV_ClassifiationClassesModel_Proxy : public QSortFilterProxyModel
{
    Q_OBJECT
public:
    explicit OV_ClassifiationClassesModel_Proxy(QObject *parent = nullptr);
    ~OV_ClassifiationClassesModel_Proxy() override;

    // "*" and "?" as wildcards; empty lets every row pass.
    void setWildcardPattern(const QString &pattern);

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const override;

private:
    QRegularExpression m_pattern;
};
