#pragma once

#include "import/OV_ImportReplaceList.h"
#include "models/OV_StringPairModel.h"

#include <QModelIndex>
#include <QPointer>
#include <QWidget>

class QAbstractItemModel;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QGroupBox;
class QLineEdit;
class QListView;
class QPushButton;
class QRadioButton;
class QStandardItem;
class QStandardItemModel;
class QTableView;

// Lists every replace list of the database and edits the selected one: its
// pairs and otherwise text, or its calculation. The list shown is stored
// when another one is selected and by saveCurrentList.
class FormEditImportReplaceMapping : public QWidget
{
    Q_OBJECT
public:
    explicit FormEditImportReplaceMapping(QWidget *parent = nullptr);
    ~FormEditImportReplaceMapping() override;

    // Rows carry the source column's id in role 356, its name in column 1.
    void setColumnModel(QAbstractItemModel *model);
    // Stores the form into the current list and writes it; false when the
    // write failed (after the message).
    bool saveCurrentList();
    OV_ImportReplaceList currentList() const { return m_current; }
    // The names of the stored import mappings with a column using the list.
    static QStringList mappingsUsing(const QUuid &listId);

    QStandardItemModel *listModel() const { return m_lists; }
    OV_StringPairModel *pairModel() { return &m_pairs; }

public Q_SLOTS:
    void currentListChanged(const QModelIndex &current, const QModelIndex &previous);
    void on_btAddReplaceEntry_clicked();
    void on_btDeleteReplaceEntry_clicked();
    void on_btAddReplaceText_clicked();
    void on_btDeleetReplaceText_clicked();
    void on_replaceGroupBox_clicked();
    void on_calculateGroupBox_clicked();
    void on_valueGroupBox_clicked();
    void on_columnGroupBox_clicked();
    void on_BothGroupBox_clicked();
    void on_cbColumnBothGb_activated(int index);
    void on_cbOperator_activated(int index);

private:
    void buildForm();
    void reloadLists();
    void loadList(const OV_ImportReplaceList &list);
    void fillOperators();
    void resetBothBox(bool columnEnabled);
    QUuid columnIdAt(int row) const;
    void selectColumn(QComboBox *box, const QUuid &id);
    void listRenamed(QStandardItem *item);

    OV_StringPairModel m_pairs;
    OV_ImportReplaceList m_current;
    QPointer<QAbstractItemModel> m_columnModel;
    QStandardItemModel *m_lists = nullptr;
    QButtonGroup *m_operators = nullptr;
    bool m_reloading = false;

    QListView *lvReplceListEntries = nullptr;
    QPushButton *btDeleteReplaceEntry = nullptr;
    QPushButton *btAddReplaceEntry = nullptr;
    QGroupBox *replaceGroupBox = nullptr;
    QCheckBox *cbUseOtherWise = nullptr;
    QLineEdit *edOtherwise = nullptr;
    QTableView *tvRepleceEntries = nullptr;
    QPushButton *btDeleetReplaceText = nullptr;
    QPushButton *btAddReplaceText = nullptr;
    QGroupBox *calculateGroupBox = nullptr;
    QRadioButton *rbAdd = nullptr;
    QRadioButton *rbSub = nullptr;
    QRadioButton *rbMul = nullptr;
    QRadioButton *rbDiv = nullptr;
    QGroupBox *valueGroupBox = nullptr;
    QDoubleSpinBox *edCalcValue = nullptr;
    QGroupBox *columnGroupBox = nullptr;
    QComboBox *cbColumns = nullptr;
    QGroupBox *BothGroupBox = nullptr;
    QComboBox *cbColumnBothGb = nullptr;
    QComboBox *cbOperator = nullptr;
    QDoubleSpinBox *edCalcValueBothgb = nullptr;
    QCheckBox *ValBeforColCheckbox = nullptr;
};
