/*
 * Edits the elements of a UI tree through a form: choosing a row fills the boxes while their
 * signals are blocked, and an edit goes through write() into one role of the current row. Edits of
 * type and column also emit updateLayout once the value is stored. The data-type box keeps its
 * real choice in the current index of its popup view, and that index decides which list and
 * parameter fields are visible. The tree can be saved and loaded as JSON, and its texts, table
 * headers and definition names are gathered into translation files. setUiModel has to run before
 * there are elements to edit.
 */
#include "gui/editor/UIWidgetsDialog.h"

#include "core/FileHelpers.h"
#include "core/datadef/OV_DataObjectManager.h"
#include "core/items/OV_UiParameter.h"
#include "datadefadmin/OV_DataDefinitionItem.h"
#include "datadefadmin/OV_DataDefinitionRegistry.h"
#include "editor/OV_UiTreeModel.h"
#include "gui/editor/NewUiItemDialog.h"
#include "gui/editor/OV_TranslationCreator.h"

#include "ui_UIWidgetsDialog.h"

#include <QAction>
#include <QCoreApplication>
#include <QFile>
#include <QFileDialog>
#include <QHeaderView>
#include <QJsonDocument>
#include <QMap>
#include <QMessageBox>
#include <QSignalBlocker>
#include <QStandardItemModel>

#include <memory>
#include <vector>

namespace {

// Element roles of the data-definition tree (the popup of the data-type box).
enum UiDesignerTreeRole { DesignerDefId = 356, DesignerFullId = 359, DesignerIsList = 360, DesignerInList = 361,
                          DesignerLanguageField = 362 };

// The index under parent whose role equals value, searched depth first.
QModelIndex uiDesignerFind(const QAbstractItemModel *model, int role, const QString &value,
                           const QModelIndex &parent = QModelIndex())
{
    // A row is tested before its own subtree, and that subtree before the next sibling, so among
    // duplicates the topmost in tree order wins. Rows that lack the role read as an empty string,
    // so an empty value would match the first of them; callers have to rule it out.
    for (int row = 0; row < model->rowCount(parent); ++row) {
        const QModelIndex index = model->index(row, 0, parent);
        if (index.data(role).toString() == value)
            return index;
        const QModelIndex below = uiDesignerFind(model, role, value, index);
        if (below.isValid())
            return below;
    }
    return QModelIndex();
}

// Adds the item's name before those of its children, so messages come out in tree order. A name
// that occurs at several items is kept once, because addMessage drops repeats. A null item adds
// nothing.
void uiDesignerCollectNames(const OV_DataDefinitionItem *item, OV_TranslationCreator &creator)
{
    if (!item)
        return;
    creator.addMessage(item->displayName(), QStringLiteral("dataDefItems"), QString());
    for (int row = 0; row < item->childCount(); ++row)
        uiDesignerCollectNames(item->child(row), creator);
}

// The action ids of the eight local-menu boxes.
struct UiDesignerMenuBox
{
    // A pointer to a member of the form, not to a check box: the table exists before any dialog
    // does and is resolved per dialog with ui->*entry.box.
    QCheckBox *Ui::UIWidgetsDialog::*box;
    int actionId;
};

// Boxes and ids have to agree with those in rebuildActions. A box missing here would neither start
// a rebuild when clicked nor be ticked when an element is shown. The order of the entries does not
// matter.
const UiDesignerMenuBox uiDesignerMenuBoxes[] = {
    {&Ui::UIWidgetsDialog::cbAutoCreateText, 12},      {&Ui::UIWidgetsDialog::cbBulkAutoCreateText, 13},
    {&Ui::UIWidgetsDialog::cbCopyEClassValues, 14},    {&Ui::UIWidgetsDialog::cbRemoveEclassValue, 15},
    {&Ui::UIWidgetsDialog::cbCopyEclass, 16},          {&Ui::UIWidgetsDialog::cbCopyEClassWithValues, 17},
    {&Ui::UIWidgetsDialog::cbInsertMultivalentValues, 18}, {&Ui::UIWidgetsDialog::cbInsertDeleteEntry, 21}};

} // namespace

UIWidgetsDialog::UIWidgetsDialog(QWidget *parent)
    : QDialog(parent)
    , ui(new Ui::UIWidgetsDialog)
{
    OV_UiAction::registerMetaTypes();
    m_parameterTypeModel.setStringList(uiParameterTypeByName().keys());
    // The title ends up in column 0 and the id in column 1, which is how the handler of
    // cbButtonActions reads them. An element's action is looked up by id, since the title depends
    // on the translation in use.
    const QList<std::pair<const char *, int>> buttonActions{{"no action", 25},
                                                            {"add image", 10},
                                                            {"select eclass languages", 11},
                                                            {"generate orvelo image", 23},
                                                            {"select Eclass", 24}};
    for (const auto &[title, id] : buttonActions) {
        OV_Actions row;
        row.setValue(OV_Actions::FieldTitle, tr(title));
        row.setValue(OV_Actions::FieldActionId, id);
        m_actionModel.insertRow(m_actionModel.rowCount(), row, true);
    }
    ui->setupUi(this);
    ui->tvUiItems->header()->setSectionResizeMode(QHeaderView::Stretch);
    ui->tvUiItems->setColumnWidth(0, 200);
    // Item views receive drag and drop events through their viewport, so the flag has to be set
    // there.
    ui->tvUiItems->viewport()->setAcceptDrops(true);
    const QList<std::pair<QString, void (UIWidgetsDialog::*)()>> treeActions{
        {tr("Insert Item"), &UIWidgetsDialog::insertUiItem},
        {tr("add child item"), &UIWidgetsDialog::addChildUiItem},
        {tr("delete current Item"), &UIWidgetsDialog::deleteUiItem}};
    for (const auto &[text, slot] : treeActions) {
        auto *action = new QAction(text, ui->tvUiItems);
        connect(action, &QAction::triggered, this, slot);
        ui->tvUiItems->addAction(action);
    }
    ui->cbUiElement->setModel(OV_UiEntry::controlTypeModel());
    ui->cbListIds->setModel(OV_UiEntry::listModelIdModel());
    ui->cbParameterType->setModel(&m_parameterTypeModel);
    ui->cbParameterId->setModel(OV_UiEntry::parameterTypeIdModel());
    ui->cbButtonActions->setModel(&m_actionModel);
    ui->cbBulkAutoCreateText->setEnabled(false);
    ui->cbButtonActions->setEnabled(false);
    // Connected last on purpose: setting a model moves a combo box to its first row, and with the
    // handlers in place that would already count as an edit and emit updateLayout.
    connectEditors();
    connectLocalMenu();
}

UIWidgetsDialog::~UIWidgetsDialog()
{
    // Hiding the dialog on destruction ends the edit of the focused box:
    // no write may follow once the form is gone.
    const QList<QObject *> children = findChildren<QObject *>();
    // The search is recursive, so it also reaches the tree's actions and its selection model.
    // Passing this as receiver removes the lambda connections too, because they use the dialog as
    // their context.
    for (QObject *child : children)
        disconnect(child, nullptr, this, nullptr);
    Ui::UIWidgetsDialog *form = ui;
    // Cleared before the delete so that currentElement, and with it read and write, finds no
    // element if a call still arrives. The form object holds just pointers; the widgets are
    // children of the dialog and go later, in the base destructor.
    ui = nullptr;
    delete form;
}

void UIWidgetsDialog::setUiModel(OV_UiTreeModel *model)
{
    m_uiModel = model;
    ui->tvUiItems->setModel(model);
    // The description model names no columns: the header gets its own.
    auto *labels = new QStandardItemModel(0, 2, ui->tvUiItems);
    labels->setHorizontalHeaderLabels({tr("Element"), tr("Description")});
    // Has to follow setModel of the tree, which gives the header the tree's own model. The label
    // model has no rows and serves the two titles alone; the tree owns it.
    ui->tvUiItems->header()->setModel(labels);
    ui->tvUiItems->header()->setSectionResizeMode(QHeaderView::Stretch);
    // setModel creates a new selection model, so the connection can be made only afterwards and is
    // needed again for each model set.
    connect(ui->tvUiItems->selectionModel(), &QItemSelectionModel::currentChanged, this,
            &UIWidgetsDialog::currentUiEntryChanged);
}

void UIWidgetsDialog::setDataTypeModel(QAbstractItemModel *model)
{
    ui->cbDataTypes->setModel(model);
}

// The current row as an index in column 0, whichever column was clicked, so that reading and
// writing meet the same cell. Invalid when no row is current or the form is already gone.
QModelIndex UIWidgetsDialog::currentElement() const
{
    if (!ui)
        return QModelIndex();
    const QModelIndex index = ui->tvUiItems->currentIndex();
    return index.isValid() ? index.siblingAtColumn(0) : QModelIndex();
}

QVariant UIWidgetsDialog::read(int role) const
{
    // An invalid index yields an invalid QVariant, so without a current element the result
    // converts to an empty string, 0 or false.
    return currentElement().data(role);
}

// The way by which the edit handlers reach the element. Without a model or a current element the
// value is dropped silently, so handlers need no check of their own.
void UIWidgetsDialog::write(int role, const QVariant &value)
{
    const QModelIndex element = currentElement();
    if (m_uiModel && element.isValid())
        m_uiModel->setData(element, value, role);
}

void UIWidgetsDialog::connectEditors()
{
    using E = OV_UiEntry;
    const auto text = [this](QLineEdit *edit, int role) {
        // editingFinished comes on Return or when the focus leaves, so a text is stored once and
        // not at each key. The role is captured by value because the lambda outlives this
        // function.
        connect(edit, &QLineEdit::editingFinished, this, [this, edit, role]() { write(role, edit->text()); });
    };
    text(ui->edDescription, E::UiDescriptionRole);
    text(ui->edToolTip, E::UiToolTipRole);
    text(ui->edListId, E::UiListModelIdRole);
    text(ui->edParameterId, E::UiParameterTypeIdRole);
    // With layout set, updateLayout follows the write, so whoever rebuilds the layout already
    // reads the new value. The size limits and the text length pass false and store their value
    // without asking for a layout.
    const auto number = [this](QSpinBox *box, int role, bool layout) {
        connect(box, &QSpinBox::editingFinished, this, [this, box, role, layout]() {
            write(role, box->value());
            if (layout)
                Q_EMIT updateLayout();
        });
    };
    number(ui->sbCol, E::UiColRole, true);
    number(ui->sbColSpan, E::UiColSpanRole, true);
    number(ui->spMaxWidth, E::UiMaxWidthRole, false);
    number(ui->spMinWidth, E::UiMinWidthRole, false);
    number(ui->spMaxHeight, E::UiMaxHeightRole, false);
    number(ui->spMinHeight, E::UiMinHeightRole, false);
    number(ui->spLabelMaxWidth, E::UiLabelMaxWidthRole, false);
    number(ui->spLabelMinwidth, E::UiLabelMinWidthRole, false);
    number(ui->spMaxLength, E::UiMaxLengthRole, false);
    const auto comboText = [this](QComboBox *box, int role) {
        // currentIndexChanged also fires when code moves the box, even to -1, where the text is
        // empty. currentUiEntryChanged therefore has to block these boxes, or showing an element
        // would overwrite its texts.
        connect(box, &QComboBox::currentIndexChanged, this, [this, box, role]() { write(role, box->currentText()); });
    };
    comboText(ui->cbListIds, E::UiParentListModelIdRole);
    comboText(ui->cbParameterType, E::UiParameterTypeRole);
    comboText(ui->cbParameterId, E::UiParameterRole);
    const auto check = [this](QCheckBox *box, int role) {
        // clicked comes from the user and not from setChecked, unlike the stateChanged used for
        // cb_Has_Min_Max below, which depends on being blocked while an element is shown.
        connect(box, &QCheckBox::clicked, this, [this, box, role]() { write(role, box->isChecked()); });
    };
    check(ui->cbReadOnly, E::UiReadOnlyRole);
    check(ui->cbAcceptDrops, E::UiAcceptDropsRole);
    connect(ui->cb_Has_Min_Max, &QCheckBox::stateChanged, this,
            [this]() { write(OV_UiEntry::UiHasMinMaxRole, ui->cb_Has_Min_Max->isChecked()); });
    // QPlainTextEdit has no editingFinished, so the style sheet is stored at every change of the
    // text.
    connect(ui->teStyleSheet, &QPlainTextEdit::textChanged, this,
            [this]() { write(OV_UiEntry::UiStyleSheetRole, ui->teStyleSheet->toPlainText()); });
    connect(ui->cbUiElement, &QComboBox::currentIndexChanged, this, [this]() {
        // The type shown in the box, however it was chosen.
        const int type = ui->cbUiElement->currentData(Qt::UserRole + 1).toInt();
        write(OV_UiEntry::UiControlTypeRole, type);
        if (type == OV_UiEntry::Button)
            ui->cbButtonActions->setEnabled(true);
        Q_EMIT updateLayout();
    });
    connect(ui->cbButtonActions, &QComboBox::currentIndexChanged, this, [this](int row) {
        // Row -1 means the box was emptied, not that an action was chosen; the stored action
        // stays.
        if (row < 0)
            return;
        write(OV_UiEntry::UiButtonActionRole, m_actionModel.index(row, 0).data());
        write(OV_UiEntry::UiButtonActionIdRole, m_actionModel.index(row, 1).data().toInt());
    });
    connect(ui->cbDataTypes, &QComboBox::currentIndexChanged, this, [this]() {
        // The box's own index is a row below its current root and cannot name a node of the tree,
        // so the item is taken from the popup.
        const QModelIndex item = currentDataType();
        if (item.isValid())
            write(OV_UiEntry::UiDataDefIdRole, item.data(DesignerFullId).toString());
        applyListIdRule();
        applyParameterIdRule();
    });
    for (QRadioButton *counter : {ui->noTextCountLabelRb, ui->TextCountLabelOnTopRb, ui->TextCountLabelOnButtomRb,
                                  ui->TextCountLabelLeftRb, ui->TextCountLabelRightRb})
        connect(counter, &QRadioButton::clicked, this, [this, counter]() { chooseCounter(counter); });
    // Two stages: valueChanged keeps the boxes in order while typing or stepping, and
    // editingFinished stores the value in the element.
    connect(ui->sb_Min_Value, &QSpinBox::valueChanged, this, &UIWidgetsDialog::keepRangeOrder);
    connect(ui->sb_Max_Value, &QSpinBox::valueChanged, this, &UIWidgetsDialog::keepRangeOrder);
    connect(ui->sb_Min_Value, &QSpinBox::editingFinished, this, [this]() { finishRangeEdit(true); });
    connect(ui->sb_Max_Value, &QSpinBox::editingFinished, this, [this]() { finishRangeEdit(false); });
}

// Sets all the counter buttons by hand. Radio buttons exclude one another only among siblings of
// the same parent, and this keeps a single one checked wherever they sit in the form. setChecked
// emits no clicked, so the handler does not call itself.
void UIWidgetsDialog::chooseCounter(QAbstractButton *clicked)
{
    const QList<std::pair<QRadioButton *, int>> counters{{ui->noTextCountLabelRb, OV_UiEntry::CounterNone},
                                                          {ui->TextCountLabelOnTopRb, OV_UiEntry::CounterAbove},
                                                          {ui->TextCountLabelOnButtomRb, OV_UiEntry::CounterBelow},
                                                          {ui->TextCountLabelLeftRb, OV_UiEntry::CounterLeft},
                                                          {ui->TextCountLabelRightRb, OV_UiEntry::CounterRight}};
    for (const auto &[button, value] : counters) {
        button->setChecked(button == clicked);
        if (button == clicked)
            write(OV_UiEntry::UiLabelTextCountRole, value);
    }
}

void UIWidgetsDialog::keepRangeOrder()
{
    // The box only; the element keeps its values until editing finishes.
    if (ui->sb_Min_Value->value() >= ui->sb_Max_Value->value()) {
        // Equal values count as out of order: minimum 10 with maximum 10 raises the maximum to 11.
        // The blocker keeps this change from calling the same slot again.
        const QSignalBlocker block(ui->sb_Max_Value);
        ui->sb_Max_Value->setValue(ui->sb_Min_Value->value() + 1);
    }
}

// The flag tells which box ended its edit and so which of the two roles is written.
void UIWidgetsDialog::finishRangeEdit(bool minimumBox)
{
    if (ui->sb_Min_Value->value() > ui->sb_Max_Value->value())
        ui->sb_Max_Value->setValue(ui->sb_Min_Value->value() + 1);
    if (minimumBox)
        write(OV_UiEntry::UiMinValueRole, ui->sb_Min_Value->value());
    else
        write(OV_UiEntry::UiMaxValueRole, ui->sb_Max_Value->value());
}

void UIWidgetsDialog::connectLocalMenu()
{
    // clicked rather than a state signal: currentUiEntryChanged ticks these boxes while showing an
    // element, and that must not rebuild the element's actions from half-set boxes.
    for (const UiDesignerMenuBox &entry : uiDesignerMenuBoxes)
        connect(ui->*entry.box, &QCheckBox::clicked, this, &UIWidgetsDialog::rebuildActions);
}

// Builds the whole action list anew from the boxes and replaces the element's list with it. With
// cbAutoCreateText and cbCopyEclass ticked, the list holds the ids 12 and 16.
void UIWidgetsDialog::rebuildActions()
{
    QList<OV_UiAction> actions;
    if (ui->cbAutoCreateText->isChecked()) {
        ui->cbBulkAutoCreateText->setEnabled(true);
        actions.append({tr("Auto create text"), 12});
    } else {
        // Bulk creation depends on plain creation. Unticking has to come before the test below, or
        // id 13 would stay in the list without id 12.
        ui->cbBulkAutoCreateText->setChecked(false);
    }
    if (ui->cbBulkAutoCreateText->isChecked())
        actions.append({tr("Auto create text"), 13});
    // The order here is the order in the stored list: 14, 21, 16, 17, 15, 18, after 12 and 13. It
    // differs from the order in uiDesignerMenuBoxes, which is used for lookup alone.
    const QList<std::tuple<QCheckBox *, const char *, int>> rest{
        {ui->cbCopyEClassValues, "Copy EClass Values", 14},   {ui->cbInsertDeleteEntry, "Insert/Delete Entry", 21},
        {ui->cbCopyEclass, "Copy EClass", 16},                {ui->cbCopyEClassWithValues, "Copy EClass with values", 17},
        {ui->cbRemoveEclassValue, "Remove Class value", 15}, {ui->cbInsertMultivalentValues, "Insert multivalent values", 18}};
    for (const auto &[box, title, id] : rest) {
        if (box->isChecked())
            actions.append({tr(title), id});
    }
    write(OV_UiEntry::UiActionsRole, QVariant::fromValue(actions));
}

// Returns the popup's current index, which may lie at any depth of the definition tree. The rules
// below and the handler of cbDataTypes rely on it, so code that moves the box has to move the
// popup too.
QModelIndex UIWidgetsDialog::currentDataType() const
{
    QAbstractItemView *popup = ui->cbDataTypes->view();
    return popup ? popup->currentIndex() : QModelIndex();
}

void UIWidgetsDialog::showDataType(const QString &dataDefId)
{
    QAbstractItemModel *model = ui->cbDataTypes->model();
    QModelIndex found;
    // An empty id is not searched, since it would match the first row without the role. The full
    // id has priority; the plain id is tried when no full id fits.
    if (model && !dataDefId.isEmpty()) {
        // A field is stored with its full id, a definition with its own.
        found = uiDesignerFind(model, DesignerFullId, dataDefId);
        if (!found.isValid())
            found = uiDesignerFind(model, DesignerDefId, dataDefId);
    }
    if (!found.isValid()) {
        ui->cbDataTypes->setCurrentIndex(-1);
        // The popup is reset along with the box, or the visibility rules would go on using the
        // type of the element shown before.
        ui->cbDataTypes->view()->setCurrentIndex(QModelIndex());
        return;
    }
    // A combo box counts its rows below the root index, so the root has to be the parent of the
    // item first. For a field at row 2 below a definition at row 5, the definition becomes the
    // root and the box goes to row 2; without this it would show row 2 of the former root.
    ui->cbDataTypes->setRootModelIndex(found.parent());
    ui->cbDataTypes->setCurrentIndex(found.row());
    // Moving the box does not move the popup's current index, which is what currentDataType reads.
    ui->cbDataTypes->view()->setCurrentIndex(found);
}

// A list shows the edit field for its own id, and an item inside a list shows the box that names
// the parent list. An item that is both, a list within a list, shows both. The label appears with
// either.
void UIWidgetsDialog::applyListIdRule()
{
    const QModelIndex item = currentDataType();
    const bool isList = item.isValid() && item.data(DesignerIsList).toBool();
    const bool inList = item.isValid() && item.data(DesignerInList).toBool();
    ui->lbListId->setVisible(isList || inList);
    ui->edListId->setVisible(isList);
    ui->cbListIds->setVisible(inList);
    if (!isList && !inList)
        write(OV_UiEntry::UiListModelIdRole, QString());
}

// The parameter box is shown for a type whose language field is not empty. Hiding it leaves the
// stored parameter as it is.
void UIWidgetsDialog::applyParameterIdRule()
{
    const QModelIndex item = currentDataType();
    const bool languageBound = item.isValid() && !item.data(DesignerLanguageField).toString().isEmpty();
    ui->lbParameterType->setVisible(languageBound);
    ui->cbParameterId->setVisible(languageBound);
}

void UIWidgetsDialog::currentUiEntryChanged(const QModelIndex &current, const QModelIndex &)
{
    // Without a current row the form keeps the last values shown; edits made then are dropped by
    // write().
    if (!current.isValid())
        return;
    const QModelIndex element = current.siblingAtColumn(0);
    const auto value = [&element](int role) { return element.data(role); };
    using E = OV_UiEntry;
    // Showing an element writes nothing into it.
    QList<QObject *> shown{ui->edDescription, ui->edListId, ui->edParameterId, ui->cbListIds, ui->cbParameterType,
                           ui->cbParameterId, ui->cbButtonActions, ui->edToolTip, ui->spMaxWidth, ui->spMinWidth,
                           ui->spMaxHeight, ui->spMinHeight, ui->spLabelMaxWidth, ui->spLabelMinwidth,
                           ui->cbReadOnly, ui->cbAcceptDrops, ui->spMaxLength, ui->cb_Has_Min_Max,
                           ui->sb_Max_Value, ui->sb_Min_Value, ui->cbUiElement, ui->teStyleSheet, ui->cbDataTypes,
                           ui->sbCol, ui->sbColSpan};
    // One blocker per widget, held together so that they can all be lifted at once by clear().
    // QSignalBlocker cannot be copied, hence the pointers.
    std::vector<std::unique_ptr<QSignalBlocker>> blockers;
    for (QObject *object : shown)
        blockers.push_back(std::make_unique<QSignalBlocker>(object));

    ui->cbBulkAutoCreateText->setEnabled(false);
    ui->edDescription->setText(value(E::UiDescriptionRole).toString());
    ui->edListId->setText(value(E::UiListModelIdRole).toString());
    ui->edParameterId->setText(value(E::UiParameterTypeIdRole).toString());
    // A text that the box does not offer gives -1 and leaves the box empty. As its signals are
    // blocked, the element keeps the unknown text. The next two boxes work the same way.
    ui->cbListIds->setCurrentIndex(ui->cbListIds->findText(value(E::UiParentListModelIdRole).toString(), Qt::MatchExactly | Qt::MatchCaseSensitive));
    ui->cbParameterType->setCurrentIndex(ui->cbParameterType->findText(value(E::UiParameterTypeRole).toString(), Qt::MatchExactly | Qt::MatchCaseSensitive));
    ui->cbParameterId->setCurrentIndex(ui->cbParameterId->findText(value(E::UiParameterRole).toString(), Qt::MatchExactly | Qt::MatchCaseSensitive));
    // Emptied and disabled for every element first; the branch for buttons further down fills it
    // again.
    ui->cbButtonActions->setCurrentIndex(-1);
    ui->cbButtonActions->setEnabled(false);
    ui->edToolTip->setText(value(E::UiToolTipRole).toString());
    ui->spMaxWidth->setValue(value(E::UiMaxWidthRole).toInt());
    ui->spMinWidth->setValue(value(E::UiMinWidthRole).toInt());
    ui->spMaxHeight->setValue(value(E::UiMaxHeightRole).toInt());
    ui->spMinHeight->setValue(value(E::UiMinHeightRole).toInt());
    ui->spLabelMaxWidth->setValue(value(E::UiLabelMaxWidthRole).toInt());
    ui->spLabelMinwidth->setValue(value(E::UiLabelMinWidthRole).toInt());
    ui->cbReadOnly->setChecked(value(E::UiReadOnlyRole).toBool());
    ui->cbAcceptDrops->setChecked(value(E::UiAcceptDropsRole).toBool());
    const int type = value(E::UiControlTypeRole).toInt();
    // For a NewRow element the type, data and column boxes are locked; any other type unlocks them
    // again.
    const bool placed = type != E::NewRow;
    for (QWidget *widget : QList<QWidget *>{ui->cbDataTypes, ui->cbUiElement, ui->sbCol, ui->sbColSpan})
        widget->setEnabled(placed);
    const int counter = value(E::UiLabelTextCountRole).toInt();
    const QList<std::pair<QRadioButton *, int>> counters{{ui->noTextCountLabelRb, E::CounterNone},
                                                          {ui->TextCountLabelOnTopRb, E::CounterAbove},
                                                          {ui->TextCountLabelOnButtomRb, E::CounterBelow},
                                                          {ui->TextCountLabelLeftRb, E::CounterLeft},
                                                          {ui->TextCountLabelRightRb, E::CounterRight}};
    // No blocker is needed for these buttons, since their handler listens to clicked.
    for (const auto &[button, side] : counters)
        button->setChecked(counter == side);
    ui->spMaxLength->setValue(value(E::UiMaxLengthRole).toInt());
    ui->cb_Has_Min_Max->setChecked(value(E::UiHasMinMaxRole).toBool());
    // With both boxes blocked, keepRangeOrder does not run, so a stored range of 0 to 0 is not
    // turned into 0 to 1 just by being shown.
    ui->sb_Max_Value->setValue(value(E::UiMaxValueRole).toInt());
    ui->sb_Min_Value->setValue(value(E::UiMinValueRole).toInt());
    // Finds the row by the same role from which the handler of cbUiElement reads the type.
    ui->cbUiElement->setCurrentIndex(ui->cbUiElement->findData(type, Qt::UserRole + 1));
    if (type == E::Button) {
        ui->cbButtonActions->setEnabled(true);
        const int actionId = value(E::UiButtonActionIdRole).toInt();
        // Stays -1 when no row has the stored id, and the box then shows no action.
        int row = -1;
        for (int r = 0; r < m_actionModel.rowCount(); ++r) {
            if (m_actionModel.index(r, 1).data().toInt() == actionId)
                row = r;
        }
        ui->cbButtonActions->setCurrentIndex(row);
    }
    ui->teStyleSheet->setPlainText(value(E::UiStyleSheetRole).toString());
    // Has to come before the two rules below, which read the popup index set here.
    showDataType(value(E::UiDataDefIdRole).toString());
    ui->sbCol->setValue(value(E::UiColRole).toInt());
    ui->sbColSpan->setValue(value(E::UiColSpanRole).toInt());
    const bool parameterCombo = type == E::PraramComboBox;
    for (QWidget *widget : QList<QWidget *>{ui->lbParameterType, ui->cbParameterType, ui->lbParameterID, ui->edParameterId})
        widget->setVisible(parameterCombo);
    blockers.clear();
    applyListIdRule();
    applyParameterIdRule();
    const QList<OV_UiAction> actions = value(E::UiActionsRole).value<QList<OV_UiAction>>();
    // The menu boxes are cleared first, so ticks of the former element do not remain. setChecked
    // sends no clicked, so nothing is rebuilt although the blockers are gone.
    for (const UiDesignerMenuBox &entry : uiDesignerMenuBoxes)
        (ui->*entry.box)->setChecked(false);
    // Ids 12 and 16 tick cbAutoCreateText and cbCopyEclass, and 12 also unlocks the bulk box. An
    // id that no box stands for is passed over.
    for (const OV_UiAction &action : actions) {
        for (const UiDesignerMenuBox &entry : uiDesignerMenuBoxes) {
            if (entry.actionId == action.id)
                (ui->*entry.box)->setChecked(true);
        }
        if (action.id == 12)
            ui->cbBulkAutoCreateText->setEnabled(true);
    }
}

void UIWidgetsDialog::insertUiItem()
{
    if (!m_uiModel)
        return;
    NewUiItemDialog dialog(this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    // Read after the dialog has closed, so the position is the one current at the moment of
    // inserting.
    const QModelIndex element = currentElement();
    // Without a current element the new one goes first in the top level.
    const int row = element.isValid() ? element.row() : 0;
    // The new element takes the place of the current one below the same parent: with row 3 current
    // it becomes row 3 and the old one moves to row 4.
    const QModelIndex parent = element.isValid() ? element.parent() : QModelIndex();
    // If the model refuses the row, going on would give the chosen type to the element that
    // already stands there.
    if (!m_uiModel->insertRows(row, 1, parent))
        return;
    m_uiModel->setData(m_uiModel->index(row, 0, parent), dialog.controlType(), OV_UiEntry::UiControlTypeRole);
}

// The new element becomes the first child. Without a current element the parent is invalid, which
// stands for the top level. No type is asked for here.
void UIWidgetsDialog::addChildUiItem()
{
    if (m_uiModel)
        m_uiModel->insertRows(0, 1, currentElement());
}

void UIWidgetsDialog::deleteUiItem()
{
    const QModelIndex element = currentElement();
    // Row and parent are taken from column 0 of the current row; without a current element nothing
    // is removed.
    if (m_uiModel && element.isValid())
        m_uiModel->removeRows(element.row(), 1, element.parent());
}

void UIWidgetsDialog::on_btClose_clicked()
{
    accept();
}

// Just asks for the layout to be built anew; the tree and its elements are not changed here.
void UIWidgetsDialog::on_btClearLayout_clicked()
{
    Q_EMIT updateLayout();
}

void UIWidgetsDialog::on_btSaveLayout_clicked()
{
    if (!m_uiModel)
        return;
    // The file dialog asks before it replaces a file.
    const QString fileName = QFileDialog::getSaveFileName(this, QStringLiteral("Save ui file"),
                                                          QCoreApplication::applicationDirPath());
    // An empty name means the user cancelled, which is no error.
    if (fileName.isEmpty())
        return;
    const QJsonDocument document(OV_UiEntry::toJson(m_uiModel->rootEntry()));
    // A failed write leaves the former file as it was.
    const OV_Result<> saved = saveFileContent(fileName, document.toJson(QJsonDocument::Indented));
    if (!saved)
        QMessageBox::critical(this, QStringLiteral("error"),
                              tr("can not open file: %1 ").arg(fileName) + saved.errorMessage());
}

void UIWidgetsDialog::on_btLoadLayout_clicked()
{
    if (!m_uiModel)
        return;
    const QString fileName = QFileDialog::getOpenFileName(this, QStringLiteral("Load ui file"),
                                                          QCoreApplication::applicationDirPath());
    if (fileName.isEmpty())
        return;
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) {
        QMessageBox::critical(this, QStringLiteral("error"), tr("can not open file: %1 ").arg(fileName) + file.errorString());
        return;
    }
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &parseError);
    // Whatever fails to read leaves the live tree as it is.
    QString error = parseError.error != QJsonParseError::NoError ? parseError.errorString() : QString();
    // An array is valid JSON and parses without error, but the tree needs an object at the top, so
    // it is refused here with a message of its own.
    if (error.isEmpty() && !document.isObject())
        error = tr("the document holds no JSON object");
    if (!error.isEmpty()) {
        QMessageBox::critical(this, QStringLiteral("error"), tr("ui json read error : %1").arg(error));
        return;
    }
    // The file is read into a separate root, which replaces the live one in a single step;
    // updateLayout follows when the new tree is in place.
    OV_UiEntry root = OV_UiEntry::create();
    OV_UiEntry::fromJson(document.object(), root);
    m_uiModel->setRootItem(root);
    Q_EMIT updateLayout();
}

// Collects the texts below root, not those of root itself, and takes the children of an element
// before the element. The data id serves as the comment that tells equal texts apart: Width under
// two different ids gives two messages, while a tooltip equal to the description of the same
// element is added once.
void UIWidgetsDialog::collectUiTranslations(const OV_UiEntry &root, OV_TranslationCreator &creator)
{
    if (root.isNull())
        return;
    for (int row = 0; row < root.childCount(); ++row) {
        const OV_UiEntry element = root.child(row);
        collectUiTranslations(element, creator);
        const QString dataDefId = element.value(OV_UiEntry::UiDataDefIdRole).toString();
        const QString description = element.value(OV_UiEntry::UiDescriptionRole).toString();
        const QString toolTip = element.value(OV_UiEntry::UiToolTipRole).toString();
        if (!description.isEmpty())
            creator.addMessage(description, QStringLiteral("ORV_Ui"), dataDefId);
        if (!toolTip.isEmpty())
            creator.addMessage(toolTip, QStringLiteral("ORV_Ui"), dataDefId);
    }
}

void UIWidgetsDialog::collectTableHeaders(OV_TranslationCreator &creator)
{
    const QHash<int, OV_DataDef> byNumber = OV_DataObjectManager::instance()->dataDefsById();
    // A QHash has no fixed order. Sorting by number first makes the messages come out in the same
    // order at each run.
    QMap<int, OV_DataDef> ordered;
    for (auto it = byNumber.cbegin(); it != byNumber.cend(); ++it)
        ordered.insert(it.key(), it.value());
    for (const OV_DataDef &def : ordered) {
        for (const QString &field : def.tableViewFields())
            creator.addMessage(field, QStringLiteral("orvUiTableHeaders"), QString());
    }
}

// Needs no check of the registry's item, as the helper accepts null.
void UIWidgetsDialog::collectDataDefinitionNames(OV_TranslationCreator &creator)
{
    uiDesignerCollectNames(OV_DataDefinitionRegistry::instance()->articleDefinitionItem(), creator);
}

void UIWidgetsDialog::writeTranslations(OV_TranslationCreator &creator, const QString &caption, const QString &suggested)
{
    // An existing file keeps its messages: no question before writing into it.
    const QString fileName = QFileDialog::getSaveFileName(this, caption, suggested, QString(), nullptr,
                                                          QFileDialog::DontConfirmOverwrite);
    if (fileName.isEmpty())
        return;
    // saveFile can fail while reading the existing file as well as while writing; both end in this
    // message, with the reason appended.
    if (const OV_Result<> saved = creator.saveFile(fileName); !saved)
        QMessageBox::critical(this, QStringLiteral("error"), tr("can not open file: %1 ").arg(fileName) + saved.errorMessage());
}

void UIWidgetsDialog::on_btCreateTranslationFile_clicked()
{
    OV_TranslationCreator creator;
    // Without a model the file still gets the table headers.
    if (m_uiModel)
        collectUiTranslations(m_uiModel->rootEntry(), creator);
    collectTableHeaders(creator);
    writeTranslations(creator, tr("save translationfile"), QStringLiteral("orvui_de.ts"));
}

// Writes the definition names alone, apart from the texts of the UI tree, so that they can go to a
// file of their own.
void UIWidgetsDialog::on_btMapTranlation_clicked()
{
    OV_TranslationCreator creator;
    collectDataDefinitionNames(creator);
    writeTranslations(creator, tr("save mapping translationfile"), QStringLiteral("map_en.ts"));
}
