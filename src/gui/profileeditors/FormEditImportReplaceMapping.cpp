/*
 * Edits the replace lists of imports: a list either swaps texts by a table of pairs or calculates
 * with a value, a column or both. m_lists shows names and ids, and m_current is the working copy
 * of the list in the form. When the selection moves, saveCurrentList collects the widgets into
 * m_current and saves it, then loadList fills the widgets from the next list. Renaming, adding and
 * deleting a list go to the controller at once instead. The clicked slots keep the group boxes
 * exclusive, and m_reloading mutes the list slots while rows are filled in code.
 */
#include "gui/profileeditors/FormEditImportReplaceMapping.h"

#include "gui/widgets/OV_TextInput.h"
#include "gui/users/OV_RightsGuard.h"
#include "core/Uuid.h"
#include "gui/widgets/OV_NewEntryRow.h"
#include "import/OV_ImportColumnDef.h"
#include "import/OV_ImportMappingController.h"
#include "models/OV_MappingController.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDebug>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSpacerItem>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// The same role number reads the id of a replace list from m_lists and the id of a column from the
// column model, so both models have to supply their ids under it.
constexpr int rlIdRole = OV_ImportColumnDef::FieldId;
constexpr double rlValueLimit = 9999999999999.99;

QPushButton *rlIconButton(QWidget *parent, const char *name, const QString &icon, const QString &tip)
{
    auto *button = new QPushButton(parent);
    // connectSlotsByName ties the button to its slot through this name, for example
    // btDeleetReplaceText to on_btDeleetReplaceText_clicked. The odd spellings are part of the
    // match and must stay equal on both sides.
    button->setObjectName(QLatin1String(name));
    button->setIcon(QIcon(icon));
    button->setMaximumWidth(50);
    button->setToolTip(tip);
    return button;
}

QHBoxLayout *rlButtonRow(const char *name, QPushButton *first, QPushButton *second)
{
    // The row has no parent yet; addLayout at the caller takes it over. The buttons already belong
    // to their panel.
    auto *row = new QHBoxLayout;
    row->setObjectName(QLatin1String(name));
    row->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    row->addWidget(first);
    row->addWidget(second);
    return row;
}

QDoubleSpinBox *rlValueBox(QWidget *parent, const char *name)
{
    auto *box = new QDoubleSpinBox(parent);
    box->setObjectName(QLatin1String(name));
    // A QDoubleSpinBox runs from 0 to 99.99 by default. A stored 150 would show as 99.99, and the
    // next saveCurrentList would write that back.
    box->setRange(-rlValueLimit, rlValueLimit);
    return box;
}

QGroupBox *rlCheckableBox(QWidget *parent, const char *name, const QString &title, bool checked)
{
    auto *box = new QGroupBox(title, parent);
    box->setObjectName(QLatin1String(name));
    // An unticked group box disables what it contains. Qt does not make such boxes exclude each
    // other; the clicked slots do that for the user's clicks, and loadList does it for loaded
    // lists.
    box->setCheckable(true);
    box->setChecked(checked);
    return box;
}

// The box between two vertical spacers.
void rlCentred(QGroupBox *box, QWidget *content)
{
    auto *layout = new QVBoxLayout(box);
    layout->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding));
    layout->addWidget(content);
    layout->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding));
}

} // namespace

FormEditImportReplaceMapping::FormEditImportReplaceMapping(QWidget *parent)
    : QWidget(parent)
    , m_lists(new QStandardItemModel(this))
{
    buildForm();
    OV_NewEntryRow::attachWithButton(lvReplceListEntries, btAddReplaceEntry, tr("+ New replace list"));
    OV_NewEntryRow::attachWithButton(tvRepleceEntries, btAddReplaceText, tr("+ New replacement"));
    tvRepleceEntries->setModel(&m_pairs);
    tvRepleceEntries->horizontalHeader()->setStretchLastSection(true);
    // Filled before the connects below, so the first load reaches neither listRenamed nor
    // currentListChanged. No list is selected here, and saveCurrentList has nothing to save until
    // one is.
    reloadLists();
    lvReplceListEntries->setModel(m_lists);
    connect(m_lists, &QStandardItemModel::itemChanged, this, &FormEditImportReplaceMapping::listRenamed);
    // The selection model belongs to the model set above. A later setModel on the view would
    // replace it and lose this connection.
    connect(lvReplceListEntries->selectionModel(), &QItemSelectionModel::currentChanged, this,
            &FormEditImportReplaceMapping::currentListChanged);
    m_operators = new QButtonGroup(this);
    // The ids 0 to 3 are the values stored as calcOperator and follow the same order as the
    // entries of fillOperators. Changing them would change the meaning of stored lists.
    m_operators->addButton(rbAdd, 0);
    m_operators->addButton(rbSub, 1);
    m_operators->addButton(rbMul, 2);
    m_operators->addButton(rbDiv, 3);
    // Needs the finished widgets with their object names, so it comes last.
    QMetaObject::connectSlotsByName(this);
}

FormEditImportReplaceMapping::~FormEditImportReplaceMapping() = default;

void FormEditImportReplaceMapping::buildForm()
{
    setObjectName(QStringLiteral("FormEditImportReplaceMapping"));
    setWindowTitle(tr("Orvelo® Itemvault - Edit Import Replace Mapping"));
    resize(1227, 592);
    auto *grid = new QGridLayout(this);
    grid->setObjectName(QStringLiteral("gridLayout"));

    auto *panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("widget"));
    panel->setMaximumWidth(200);
    auto *panelLayout = new QVBoxLayout(panel);
    panelLayout->setObjectName(QStringLiteral("verticalLayout_2"));
    panelLayout->setContentsMargins(0, 0, 0, 0);
    panelLayout->addWidget(new QLabel(tr("Replace lists:"), panel));
    lvReplceListEntries = new QListView(panel);
    lvReplceListEntries->setObjectName(QStringLiteral("lvReplceListEntries"));
    lvReplceListEntries->setMaximumWidth(200);
    panelLayout->addWidget(lvReplceListEntries);
    btDeleteReplaceEntry = rlIconButton(panel, "btDeleteReplaceEntry", QStringLiteral(":/images/Icons/other/minus_1.png"),
                                      tr("Delete replace list"));
    btAddReplaceEntry = rlIconButton(panel, "btAddReplaceEntry", QStringLiteral(":/images/Icons/other/plus_1.png"),
                                   tr("Add new replace list"));
    panelLayout->addLayout(rlButtonRow("horizontalLayout_2", btDeleteReplaceEntry, btAddReplaceEntry));
    grid->addWidget(panel, 0, 0);

    auto *right = new QVBoxLayout;
    right->setObjectName(QStringLiteral("verticalLayout_3"));
    // Replace starts ticked and Calculate unticked; from then on the clicked slots of the two keep
    // them opposite.
    replaceGroupBox = rlCheckableBox(this, "replaceGroupBox", tr("Replace"), true);
    auto *replaceLayout = new QVBoxLayout(replaceGroupBox);
    replaceLayout->setContentsMargins(0, 0, 0, 0);
    auto *otherwiseRow = new QHBoxLayout;
    cbUseOtherWise = new QCheckBox(tr("Use other:"), replaceGroupBox);
    cbUseOtherWise->setObjectName(QStringLiteral("cbUseOtherWise"));
    edOtherwise = new QLineEdit(replaceGroupBox);
    edOtherwise->setObjectName(QStringLiteral("edOtherwise"));
    otherwiseRow->addWidget(cbUseOtherWise);
    otherwiseRow->addWidget(edOtherwise);
    replaceLayout->addLayout(otherwiseRow);
    replaceLayout->addWidget(new QLabel(tr("Replace entries:"), replaceGroupBox));
    tvRepleceEntries = new QTableView(replaceGroupBox);
    tvRepleceEntries->setObjectName(QStringLiteral("tvRepleceEntries"));
    replaceLayout->addWidget(tvRepleceEntries);
    btDeleetReplaceText = rlIconButton(replaceGroupBox, "btDeleetReplaceText",
                                     QStringLiteral(":/images/Icons/other/delete.png"), tr("Delete replace entry"));
    btAddReplaceText = rlIconButton(replaceGroupBox, "btAddReplaceText", QStringLiteral(":/images/Icons/other/plus_1.png"),
                                  tr("Add new replace entry"));
    replaceLayout->addLayout(rlButtonRow("horizontalLayout_3", btDeleetReplaceText, btAddReplaceText));
    right->addWidget(replaceGroupBox);

    calculateGroupBox = rlCheckableBox(this, "calculateGroupBox", tr("Calculate "), false);
    calculateGroupBox->setMaximumHeight(200);
    auto *calcLayout = new QHBoxLayout(calculateGroupBox);
    auto *operatorBox = new QGroupBox(tr("Operator:"), calculateGroupBox);
    operatorBox->setObjectName(QStringLiteral("groupBox_3"));
    auto *operatorLayout = new QVBoxLayout(operatorBox);
    // The lambda only names and places a radio button. The operator numbers are given in the
    // constructor, by the button group.
    const auto radio = [operatorBox, operatorLayout](const char *name, const QString &text) {
        auto *button = new QRadioButton(text, operatorBox);
        button->setObjectName(QLatin1String(name));
        operatorLayout->addWidget(button);
        return button;
    };
    rbAdd = radio("rbAdd", QStringLiteral("+"));
    rbSub = radio("rbSub", QStringLiteral("-"));
    rbMul = radio("rbMul", QStringLiteral("*"));
    rbDiv = radio("rbDiv", QStringLiteral("/"));
    calcLayout->addWidget(operatorBox);
    // Value, Column and Both form a choice of one operand, with Value ticked at the start. A click
    // on one of them unticks the other two.
    valueGroupBox = rlCheckableBox(calculateGroupBox, "valueGroupBox", tr("Value"), true);
    edCalcValue = rlValueBox(valueGroupBox, "edCalcValue");
    rlCentred(valueGroupBox, edCalcValue);
    calcLayout->addWidget(valueGroupBox);
    columnGroupBox = rlCheckableBox(calculateGroupBox, "columnGroupBox", tr("Column"), false);
    cbColumns = new QComboBox(columnGroupBox);
    cbColumns->setObjectName(QStringLiteral("cbColumns"));
    rlCentred(columnGroupBox, cbColumns);
    calcLayout->addWidget(columnGroupBox);
    BothGroupBox = rlCheckableBox(calculateGroupBox, "BothGroupBox", tr("Both"), false);
    auto *both = new QGridLayout(BothGroupBox);
    cbColumnBothGb = new QComboBox(BothGroupBox);
    cbColumnBothGb->setObjectName(QStringLiteral("cbColumnBothGb"));
    // Stays empty until fillOperators runs, either when a list with both operands is loaded or
    // when a column is chosen.
    cbOperator = new QComboBox(BothGroupBox);
    cbOperator->setObjectName(QStringLiteral("cbOperator"));
    edCalcValueBothgb = rlValueBox(BothGroupBox, "edCalcValueBothgb");
    ValBeforColCheckbox = new QCheckBox(tr("Value before Column"), BothGroupBox);
    ValBeforColCheckbox->setObjectName(QStringLiteral("ValBeforColCheckbox"));
    both->addWidget(new QLabel(tr("Column"), BothGroupBox), 0, 0);
    both->addWidget(cbColumnBothGb, 0, 1);
    both->addWidget(new QLabel(tr("Operator"), BothGroupBox), 1, 0);
    both->addWidget(cbOperator, 1, 1);
    both->addWidget(new QLabel(tr("Value"), BothGroupBox), 2, 0);
    both->addWidget(edCalcValueBothgb, 2, 1);
    both->addWidget(ValBeforColCheckbox, 3, 1);
    calcLayout->addWidget(BothGroupBox);
    right->addWidget(calculateGroupBox);
    grid->addLayout(right, 0, 1);
}

void FormEditImportReplaceMapping::reloadLists()
{
    OV_ImportMappingController *controller = OV_ImportMappingController::instance();
    controller->dbConnected();
    // Clearing and refilling could otherwise look like a change of selection or a rename, and both
    // of those lead to a save.
    m_reloading = true;
    m_lists->clear();
    for (const OV_ImportReplaceList &list : controller->replaceListRows()) {
        // Name and id are set before the item joins the model, so the row is complete when the
        // view first sees it.
        auto *item = new QStandardItem(list.name());
        item->setData(list.id(), rlIdRole);
        m_lists->appendRow(item);
    }
    m_reloading = false;
}

void FormEditImportReplaceMapping::setColumnModel(QAbstractItemModel *model)
{
    // To be set before a list that uses a column is loaded. Without a model selectColumn does
    // nothing, and loadList skips the inputs of the Both box.
    m_columnModel = model;
}

QUuid FormEditImportReplaceMapping::columnIdAt(int row) const
{
    // Gives a null id without a model and for -1, the index of a box with no choice. A row past
    // the end also ends in a null id, because an invalid index has no data.
    if (!m_columnModel || row < 0)
        return QUuid();
    // The combo boxes show the column model itself, so a box's currentIndex is also the row here
    // and can be passed in directly.
    return m_columnModel->index(row, 0).data(rlIdRole).toUuid();
}

void FormEditImportReplaceMapping::selectColumn(QComboBox *box, const QUuid &id)
{
    if (!m_columnModel)
        return;
    // The box shows column 1, while the id is taken from column 0 of the same row.
    box->setModel(m_columnModel);
    box->setModelColumn(1);
    // The first match ends the search. With no match -1 remains and the box is left empty;
    // saveCurrentList then keeps the column id the list already has instead of losing it.
    int found = -1;
    for (int row = 0; row < m_columnModel->rowCount() && found < 0; ++row) {
        if (columnIdAt(row) == id)
            found = row;
    }
    box->setCurrentIndex(found);
}

bool FormEditImportReplaceMapping::saveCurrentList()
{
    // A null id means that no list is loaded or that the loaded one was deleted. There is nothing
    // to save then, which counts as success.
    if (m_current.id().isNull())
        return true;
    // A hash holds one value for a key, so a key entered twice is stored as one pair. The pairs
    // are collected in calculating mode too, so they survive a switch between the modes.
    const QHash<QString, QString> pairs = m_pairs.toHash();
    // An emptied table stores no pairs.
    if (pairs.isEmpty())
        m_current.clearReplaceStrings();
    else
        m_current.setReplaceStrings(pairs);
    // The branch not taken leaves its fields in m_current as they were loaded. A list switched to
    // replacing thus keeps its operator and operands.
    if (replaceGroupBox->isChecked()) {
        m_current.setMapAction(OV_ImportReplaceList::ReplaceStrings);
    } else {
        m_current.setMapAction(OV_ImportReplaceList::Calculate);
        // checkedId is -1 when no operator button is checked; loadList shows that value as no
        // choice again.
        m_current.setCalcOperator(m_operators->checkedId());
        // With none of the three boxes ticked, the operand kind and its values stay as they were.
        if (valueGroupBox->isChecked()) {
            m_current.setSecondOperandKind(OV_ImportReplaceList::ConstantOperand);
            m_current.setConstantValue(edCalcValue->value());
        } else if (columnGroupBox->isChecked()) {
            m_current.setSecondOperandKind(OV_ImportReplaceList::ColumnOperand);
            if (cbColumns->currentIndex() >= 0 && m_columnModel)
                m_current.setColumnId(columnIdAt(cbColumns->currentIndex()));
        } else if (BothGroupBox->isChecked()) {
            m_current.setSecondOperandKind(OV_ImportReplaceList::ColumnAndConstant);
            if (cbColumnBothGb->currentIndex() >= 0 && m_columnModel)
                m_current.setColumnId(columnIdAt(cbColumnBothGb->currentIndex()));
            // The index doubles as the operator number because fillOperators adds its entries as 0
            // to 3; without a choice it is -1.
            m_current.setSecondOperator(cbOperator->currentIndex());
            m_current.setConstantValue(edCalcValueBothgb->value());
            m_current.setValueBeforeColumn(ValBeforColCheckbox->isChecked() ? 1 : 0);
        }
    }
    // An empty text stands for the unticked box, so no separate flag is stored. Ticking the box
    // without typing a text saves the same as leaving it unticked.
    m_current.setOtherwise(cbUseOtherWise->isChecked() ? edOtherwise->text() : QString());
    OV_ImportMappingController *controller = OV_ImportMappingController::instance();
    // m_current already carries the values of the form here. A refusal or a failed update returns
    // false but does not take them back.
    if (!OV_RightsGuard::allowed(this, OV_AccessRights::Scope::ImportSetup))
        return false;
    if (!controller->updateReplaceList(m_current)) {
        QMessageBox::critical(this, tr("Error"), tr("can not update entry, error : %1").arg(controller->lastError()));
        return false;
    }
    return true;
}

void FormEditImportReplaceMapping::currentListChanged(const QModelIndex &current, const QModelIndex &)
{
    if (m_reloading)
        return;
    // Has to run before loadList, which overwrites both the widgets and m_current. The result is
    // not looked at, so the selection moves on even when the save was refused.
    saveCurrentList();
    OV_ImportReplaceList list;
    // With no current row, or a list the controller can not deliver, the form and m_current stay
    // on the previous list.
    if (current.isValid()
        && OV_ImportMappingController::instance()->replaceList(current.data(rlIdRole).toUuid(), &list))
        loadList(list);
}

void FormEditImportReplaceMapping::fillOperators()
{
    // The box is refilled each time a column is chosen; without clear the second call would leave
    // eight entries instead of four.
    cbOperator->clear();
    const QStringList texts{tr("+"), tr("-"), tr("*"), tr("/")};
    // Adding to an empty combo box makes the first entry current. Callers therefore set the index
    // afterwards: loadList to the stored operator, on_cbColumnBothGb_activated to -1.
    for (int i = 0; i < texts.size(); ++i)
        cbOperator->addItem(texts.at(i), i);
}

void FormEditImportReplaceMapping::loadList(const OV_ImportReplaceList &list)
{
    if (list.mapAction() == OV_ImportReplaceList::Calculate) {
        // setChecked does not emit clicked, so the slots that keep the boxes exclusive do not run.
        // The boxes have to be set one by one here.
        replaceGroupBox->setChecked(false);
        calculateGroupBox->setChecked(true);
        // An operator outside 0..3 leaves every button unchecked.
        m_operators->setExclusive(false);
        // An exclusive group does not let its checked button be unchecked, hence the switch around
        // this loop. For calcOperator 2 only rbMul ends up checked. For 7 none does, where an
        // exclusive group would keep the button of the list shown before.
        for (QAbstractButton *button : m_operators->buttons())
            button->setChecked(m_operators->id(button) == list.calcOperator());
        m_operators->setExclusive(true);
        // An unknown kind unticks all three boxes, and saveCurrentList then leaves the kind as it
        // is.
        const int kind = list.secondOperandKind();
        valueGroupBox->setChecked(kind == OV_ImportReplaceList::ConstantOperand);
        columnGroupBox->setChecked(kind == OV_ImportReplaceList::ColumnOperand);
        BothGroupBox->setChecked(kind == OV_ImportReplaceList::ColumnAndConstant);
        if (kind == OV_ImportReplaceList::ConstantOperand) {
            edCalcValue->setValue(list.constantValue());
        } else if (kind == OV_ImportReplaceList::ColumnOperand) {
            selectColumn(cbColumns, list.columnId());
        } else if (kind == OV_ImportReplaceList::ColumnAndConstant && m_columnModel) {
            // resetBothBox may have disabled these inputs after an earlier click on Column or
            // Both. A loaded list brings values for all of them, so none has to wait for the step
            // before it.
            for (QWidget *w : {static_cast<QWidget *>(cbColumnBothGb), static_cast<QWidget *>(cbOperator),
                               static_cast<QWidget *>(edCalcValueBothgb), static_cast<QWidget *>(ValBeforColCheckbox)})
                w->setEnabled(true);
            selectColumn(cbColumnBothGb, list.columnId());
            fillOperators();
            // Must follow fillOperators, which empties the box and leaves its first entry current.
            cbOperator->setCurrentIndex(list.secondOperator());
            edCalcValueBothgb->setValue(list.constantValue());
            ValBeforColCheckbox->setChecked(list.valueBeforeColumn() != 0);
        }
    } else {
        replaceGroupBox->setChecked(true);
        calculateGroupBox->setChecked(false);
    }
    // From here on this is the list that saveCurrentList writes. The whole list is taken over, so
    // what the widgets do not cover, such as its id, survives the next save.
    m_current = list;
    m_pairs.setPairs(list.replaceStrings(), true);
    // The tick is derived from the text, the counterpart of the rule in saveCurrentList.
    cbUseOtherWise->setChecked(!list.otherwise().isEmpty());
    edOtherwise->setText(list.otherwise());
}

void FormEditImportReplaceMapping::listRenamed(QStandardItem *item)
{
    if (m_reloading || !item)
        return;
    const QUuid id = item->data(rlIdRole).toUuid();
    OV_ImportMappingController *controller = OV_ImportMappingController::instance();
    OV_ImportReplaceList list;
    // The loaded list is taken from m_current, another one is fetched. Pairs and settings still
    // being edited are not collected here; they wait for saveCurrentList.
    if (id == m_current.id()) {
        list = m_current;
    } else if (!controller->replaceList(id, &list)) {
        return;
    }
    // itemChanged also reports changes other than the text, so an equal name ends here without a
    // save.
    if (list.name() == item->text())
        return;
    list.setName(item->text());
    if (!OV_RightsGuard::allowed(this, OV_AccessRights::Scope::ImportSetup))
        return;
    if (!controller->updateReplaceList(list)) {
        QMessageBox::critical(this, tr("Error"), tr("can not update entry, error : %1").arg(controller->lastError()));
        return;
    }
    // Without this the next saveCurrentList would write the old name back from m_current.
    if (id == m_current.id())
        m_current.setName(item->text());
}

void FormEditImportReplaceMapping::on_btAddReplaceEntry_clicked()
{
    const QString name = OV_TextInput::getText(this, tr("Replace List"), tr("Enter list name :"), QLineEdit::Normal,
                                               QString());
    if (name.isEmpty())
        return;
    OV_ImportReplaceList list;
    // The id is made before the save, because the new item needs the same id to find its list
    // again later.
    list.setId(createUuid());
    list.setName(name);
    OV_ImportMappingController *controller = OV_ImportMappingController::instance();
    if (!OV_RightsGuard::allowed(this, OV_AccessRights::Scope::ImportSetup))
        return;
    if (!controller->addReplaceList(list)) {
        QMessageBox::critical(this, tr("Error"), tr("can not create entry, error : %1").arg(controller->lastError()));
        return;
    }
    // The row appears only after the controller has accepted the list. It is not made current
    // here, so the list in the form stays open.
    m_reloading = true;
    auto *item = new QStandardItem(name);
    item->setData(list.id(), rlIdRole);
    m_lists->appendRow(item);
    m_reloading = false;
}

QStringList FormEditImportReplaceMapping::mappingsUsing(const QUuid &listId)
{
    // A controller of its own reads the mappings over the import controller's connection, so the
    // state of this form is not touched.
    OV_MappingController mappings;
    mappings.setDbConnection(OV_ImportMappingController::instance()->dbConnection());
    mappings.dbConnected();
    QStringList names;
    OV_MappingDefinitionModel *model = mappings.importMappingModel();
    for (int row = 0; row < model->rowCount(); ++row) {
        const auto mapping =
            model->index(row, 0).data(OV_MappingDefinition::FieldDefinition).value<OV_MappingDefinition>();
        for (const OV_ImportColumnDef &column : mapping.importColumns()) {
            if (column.mappingId() == listId) {
                names.append(mapping.name());
                // One hit is enough: a mapping with three columns on this list is named once, not
                // three times.
                break;
            }
        }
    }
    return names;
}

void FormEditImportReplaceMapping::on_btDeleteReplaceEntry_clicked()
{
    const QModelIndex current = lvReplceListEntries->currentIndex();
    if (!current.isValid())
        return;
    const QUuid id = current.data(rlIdRole).toUuid();
    // The use is only reported in the question. A yes deletes the list all the same, and the
    // mappings themselves are not changed here.
    const QStringList users = mappingsUsing(id);
    QString question = tr("Delete the replace list \"%1\"?").arg(current.data().toString());
    if (!users.isEmpty())
        question += QLatin1Char('\n') + tr("It is used by the import mappings: %1").arg(users.join(QStringLiteral(", ")));
    if (QMessageBox::question(this, tr("Delete replace list"), question) != QMessageBox::Yes)
        return;
    OV_ImportMappingController *controller = OV_ImportMappingController::instance();
    if (!OV_RightsGuard::allowed(this, OV_AccessRights::Scope::ImportSetup))
        return;
    if (!controller->deleteReplaceList(id)) {
        QMessageBox::critical(this, tr("Error"), tr("can not delete entry, error : %1").arg(controller->lastError()));
        return;
    }
    // The deleted list is not written again by the change of row.
    if (m_current.id() == id)
        m_current = OV_ImportReplaceList();
    // m_reloading is off, so removing the current row runs currentListChanged. If the deleted list
    // was the loaded one, its save ends at the null id; the list that becomes current is then
    // loaded.
    m_lists->removeRow(current.row());
}

void FormEditImportReplaceMapping::on_btAddReplaceText_clicked()
{
    // Adds a blank pair to the table alone; nothing is stored until saveCurrentList collects the
    // pairs.
    m_pairs.insertRow(9999, OV_StringPairEntry(), true);
}

void FormEditImportReplaceMapping::on_btDeleetReplaceText_clicked()
{
    // No question is asked, and the stored list keeps the pair until the next saveCurrentList.
    const QModelIndex current = tvRepleceEntries->currentIndex();
    if (current.isValid())
        m_pairs.removeRow(current.row());
}

void FormEditImportReplaceMapping::on_replaceGroupBox_clicked()
{
    // clicked comes after the box has changed, so isChecked is the new state. Unticking Replace
    // ticks Calculate, which leaves exactly one of the two on. setChecked emits no clicked, so the
    // two slots do not call each other.
    calculateGroupBox->setChecked(!replaceGroupBox->isChecked());
}

void FormEditImportReplaceMapping::on_calculateGroupBox_clicked()
{
    // The mirror image: unticking Calculate brings Replace back.
    replaceGroupBox->setChecked(!calculateGroupBox->isChecked());
}

void FormEditImportReplaceMapping::on_valueGroupBox_clicked()
{
    // A click on the ticked Value box unticks it and leaves none of the three on. The inputs of
    // Both keep their contents here, unlike after a click on Column.
    columnGroupBox->setChecked(false);
    BothGroupBox->setChecked(false);
}

void FormEditImportReplaceMapping::resetBothBox(bool columnEnabled)
{
    // Puts the Both box back to its first step. Its inputs open one after the other: choosing a
    // column enables the operator, and choosing an operator enables the value and its position.
    cbColumnBothGb->setEnabled(columnEnabled);
    cbColumnBothGb->setCurrentIndex(-1);
    cbOperator->setCurrentIndex(-1);
    cbOperator->setEnabled(false);
    edCalcValueBothgb->setValue(0);
    edCalcValueBothgb->setEnabled(false);
    ValBeforColCheckbox->setChecked(false);
    ValBeforColCheckbox->setEnabled(false);
}

void FormEditImportReplaceMapping::on_columnGroupBox_clicked()
{
    valueGroupBox->setChecked(false);
    BothGroupBox->setChecked(false);
    // The column model may be set after the form was built, so the box gets it here or in
    // selectColumn.
    if (m_columnModel) {
        cbColumns->setModel(m_columnModel);
        cbColumns->setModelColumn(1);
    }
    // The inputs of Both are emptied and its column box is disabled, so no half-made choice is
    // left behind there.
    resetBothBox(false);
}

void FormEditImportReplaceMapping::on_BothGroupBox_clicked()
{
    columnGroupBox->setChecked(false);
    valueGroupBox->setChecked(false);
    if (m_columnModel) {
        cbColumnBothGb->setModel(m_columnModel);
        cbColumnBothGb->setModelColumn(1);
    }
    // Comes after setModel, because attaching a model can make its first row current. The reset to
    // -1 leaves the column to the user, whose choice then enables the operator.
    resetBothBox(true);
}

void FormEditImportReplaceMapping::on_cbColumnBothGb_activated(int)
{
    // activated comes from a choice by the user, not from setCurrentIndex, so loadList does not
    // pass through here.
    cbOperator->setEnabled(true);
    fillOperators();
    // fillOperators leaves + current. Without the -1 the box would show an operator nobody picked.
    // Choosing another column therefore also clears an operator chosen earlier.
    cbOperator->setCurrentIndex(-1);
}

void FormEditImportReplaceMapping::on_cbOperator_activated(int)
{
    // The last step of the sequence: a value and its position need an operator to apply to.
    edCalcValueBothgb->setEnabled(true);
    ValBeforColCheckbox->setEnabled(true);
}
