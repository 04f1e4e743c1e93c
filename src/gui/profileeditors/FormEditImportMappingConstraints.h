#pragma once

#include "import/OV_ImportConstraint.h"
#include "models/OV_ImportConstraintModels.h"

#include <QHash>
#include <QPointer>
#include <QStringListModel>
#include <QStyledItemDelegate>
#include <QUuid>
#include <QDialog>
#include <QWidget>

class QAbstractItemModel;
class QPushButton;
class QTableView;
class QTreeView;

// The operator of a condition: a choice of the eleven operators, shown by
// their texts.
class OV_OperatorDelegate : public QStyledItemDelegate
{
public:
    explicit OV_OperatorDelegate(QObject *parent = nullptr, int role = OV_ImportConstraintEntry::FieldOperator)
        : QStyledItemDelegate(parent), m_role(role) {}
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override;
    // The operator's text for a known number, else the text unchanged.
    static QString shownText(const QString &text);

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override;

private:
    int m_role;
};

// A source column of a condition: a choice of the column model's rows,
// shown as number and name.
class OV_SelectColumnDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    int valueRole = 360;
    int nameRole = 359;
    int modelColumn = 0;
    QPointer<QAbstractItemModel> columnModel;
    int targetRole = OV_ImportConstraintEntry::FieldColumn;

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override;
    // "<number>  <name>" for a number the column model holds exactly.
    QString shownText(const QString &text) const;

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override;
};

// Every import constraint of the database, the conditions of the selected
// one and the value list of the selected condition. Each change is
// written at once through the import mapping controller.
class FormEditImportMappingConstraints : public QWidget
{
    Q_OBJECT
public:
    explicit FormEditImportMappingConstraints(QWidget *parent = nullptr);
    ~FormEditImportMappingConstraints() override;

    void setColumnModel(QAbstractItemModel *model);
    void setSecondColumnModel(QAbstractItemModel *model);
    // Reloads all constraints and makes the one with the id current.
    void loadConstraints(const QUuid &id);
    QUuid currentConstraintId() const { return m_currentId; }
    // The write-back now, for an edit whose queued write-back is pending.
    void storeEdits() { writeBack(); }

    OV_ImportConstraintModel *constraintModel() { return &m_constraints; }
    OV_ImportConstraintEntryModel *conditionModel() { return &m_conditions; }
    QStringListModel *valueModel() { return &m_values; }
    OV_SelectColumnDelegate *columnDelegate() const { return m_columnDelegate; }
    OV_SelectColumnDelegate *secondColumnDelegate() const { return m_secondColumnDelegate; }

Q_SIGNALS:
    // A constraint was written (inserted or updated).
    void constraintStored(const QUuid &id);

public Q_SLOTS:
    void currentContraintChanged(const QModelIndex &current, const QModelIndex &previous);
    void currentContraintEntryChanged(const QModelIndex &current, const QModelIndex &previous);
    void on_btAddConstraintEntry_clicked();
    void on_btDeleteConstraintEntry_clicked();
    void on_btAddConstraint_clicked();
    void on_btDeleteConstraint_clicked();
    void on_btAddLitsItem_clicked();
    void on_btDeleteListItem_clicked();
    void error(const QString &error, int errorId);
    void stringDataChanged(const QModelIndex &, const QModelIndex &, const QVector<int> &);

private:
    void buildForm();
    void writeBack();
    QList<OV_ImportConstraintEntry> conditionRows() const;
    void setConditionRows(const QList<OV_ImportConstraintEntry> &entries);
    // Stores the entries and name of the constraint row when they differ
    // from what is stored.
    void storeRow(int row, const QList<OV_ImportConstraintEntry> &entries);
    void nameEdited(const QModelIndex &topLeft, const QModelIndex &bottomRight, const QList<int> &roles);
    bool confirm(const QString &question);

    OV_ImportConstraintModel m_constraints;
    OV_ImportConstraintEntryModel m_conditions;
    QStringListModel m_values;
    QHash<QUuid, OV_ImportConstraint> m_stored;
    QUuid m_currentId;
    bool m_loading = false;
    QPointer<QAbstractItemModel> m_columnModel;
    QPointer<QAbstractItemModel> m_secondColumnModel;
    OV_SelectColumnDelegate *m_columnDelegate = nullptr;
    OV_SelectColumnDelegate *m_secondColumnDelegate = nullptr;

    QTableView *tvConstrainModel = nullptr;
    QTreeView *tvConstraintEntries = nullptr;
    QTreeView *tvValues = nullptr;
    QPushButton *btDeleteConstraint = nullptr;
    QPushButton *btAddConstraint = nullptr;
    QPushButton *btDeleteConstraintEntry = nullptr;
    QPushButton *btAddConstraintEntry = nullptr;
    QPushButton *btDeleteListItem = nullptr;
    QPushButton *btAddLitsItem = nullptr;
};

// Hosts the constraint editor: "Use selected constraint" ends with 101,
// "Use without constraint" with 102, "Close" with 0. Edits are stored
// whichever way it ends.
class DialogSelectConstraint : public QDialog
{
    Q_OBJECT
public:
    enum Result { UseSelected = 101, UseWithout = 102 };
    explicit DialogSelectConstraint(QWidget *parent = nullptr);

    void setColumnModel(QAbstractItemModel *model);
    void setSecondColumnModel(QAbstractItemModel *model);
    void setCurrentConstraint(const QUuid &id);
    QUuid selectedConstraintId() const;
    FormEditImportMappingConstraints *editor() const { return m_editor; }

public Q_SLOTS:
    void on_btUseSelectedConstraint_clicked();
    void on_btUseWithoutConstraint_clicked();
    void on_pbClose_clicked();
    // Escape and the window's close button too keep what was edited.
    void reject() override;

private:
    FormEditImportMappingConstraints *m_editor = nullptr;
};
