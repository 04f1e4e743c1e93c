/*
 * Keeps the editor's controls, its list views and the current article in step, in both directions.
 * The connect methods give each control a binding record made from its UI entry and file it by
 * kind, key, parameter and parent list. setArticle stores the lists of the article being left,
 * then shows the new one through refreshControl, showValue and the list models. Edit slots check
 * the input and hand it to writeValue, which sends it to a list row or saves the article in a
 * transaction and puts the article back when that fails. clearBindings empties the registries for
 * a rebuilt form.
 */
#include "gui/editor/OV_ItemObject.h"
#include "gui/editor/uikit/OV_CellValidators.h"
#include "gui/editor/uikit/OV_ListViewSupport.h"
#include "classsystem/OV_ClassSystemManager.h"
#include "core/OV_TextLength.h"
#include "classsystem/OV_ClassificationAttributeModel_2.h"
#include "classsystem/OV_UiClassSystemClassesModel.h"
#include "gui/editor/uikit/OV_ItemDelegate.h"
#include <QAbstractItemDelegate>
#include "gui/editor/uikit/OV_TreeView.h"

#include "core/OV_NumberText.h"
#include "core/QtCompat.h"
#include "core/datadef/OV_DataDef.h"
#include "core/items/OV_GroupItem.h"
#include "core/items/OV_GroupMap.h"
#include "core/items/OrveloItem.h"
#include "core/items/Orvelo_Artikel.h"
#include "core/items/Orvelo_Text.h"
#include "datadefadmin/OV_DataDefinitionItem.h"
#include "datadefadmin/OV_DataDefinitionRegistry.h"
#include "db/OV_TransactionScope.h"
#include "db/OV_DynamicDbObject.h"
#include "db/tables/OV_ArticleXFlags_DB_Object.h"
#include "db/tables/Orvelo_Medien_DB_Object.h"
#include "models/OV_UiFlagsModel.h"
#include "db/tables/Orvelo_Artikel_Db_Object.h"
#include "core/datadef/OV_DataObjectManager.h"
#include "editor/OV_UiEntry.h"
#include "models/OV_DynamicObjectModel.h"
#include "gui/editor/OV_ItemObjectRowsModel.h"
#include "gui/editor/uikit/OV_CheckBox.h"
#include "gui/editor/uikit/OV_DateEdit.h"
#include "gui/editor/uikit/OV_ImageLabel.h"
#include "gui/editor/uikit/OV_LineEdit.h"
#include "gui/editor/uikit/OV_TextEdit.h"
#include "gui/editor/uikit/OV_UiBinding.h"
#include "gui/editor/uikit/OV_UiComboBox.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QCompleter>
#include <QCoreApplication>
#include <QAbstractProxyModel>
#include <QHeaderView>
#include <QSortFilterProxyModel>
#include <QDateTime>
#include <QDebug>
#include <QEvent>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMessageBox>
#include <QPalette>
#include <QPushButton>
#include <QSet>
#include <QStyle>
#include <QTextEdit>

#include <utility>

namespace {

// A function-local static exists from its first use, whichever code installs the lookup. It starts
// empty, and itemObjectCodeList then answers null, which the connect methods read as "no code
// list".
OV_ItemObject::CodeListLookup &itemObjectCodeListLookup()
{
    static OV_ItemObject::CodeListLookup lookup;
    return lookup;
}

QAbstractItemModel *itemObjectCodeList(const QString &dataDefId)
{
    const OV_ItemObject::CodeListLookup &lookup = itemObjectCodeListLookup();
    return lookup ? lookup(dataDefId) : nullptr;
}

const char *const kItemObjectClearAction = "clearAlternativData";

// Own values blue, over-long texts red, everything else black.
QColor itemObjectTextColour(bool own, bool overLong)
{
    if (overLong)
        return QColor(Qt::red);
    return own ? QColor(Qt::blue) : QColor(Qt::black);
}

void itemObjectApplyColour(QWidget *widget, const QColor &colour)
{
    // An own palette with that colour already: setting it again costs a
    // palette change on the whole widget.
    if (widget->testAttribute(Qt::WA_SetPalette) && widget->palette().color(QPalette::Text) == colour)
        return;
    // Only the text colour changes, on a copy of the widget's own palette, so its other colours
    // stay as they are.
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Text, colour);
    widget->setPalette(palette);
}

// The values of a key of a multi-hash, walked in place (no list copied).
template<typename Set, typename Key>
auto itemObjectValuesOf(const Set &set, const Key &key)
{
    // A range-based loop needs begin() and end(), while equal_range gives a pair. The iterators
    // point into the set itself, so the set must outlive the loop and must not be changed inside
    // it.
    struct Range
    {
        typename Set::const_iterator first;
        typename Set::const_iterator last;
        auto begin() const { return first; }
        auto end() const { return last; }
    };
    const auto range = set.equal_range(key);
    return Range{range.first, range.second};
}

QString itemObjectText(const QVariant &value)
{
    return Qt5Compat::isNull(value) ? QString() : value.toString();
}

// A write of an empty text removes the value.
QVariant itemObjectStoredForm(const QVariant &value)
{
    // Only an empty QString turns into the null variant. A number 0, a false or a date passes
    // through unchanged.
    if (value.typeId() == QMetaType::QString && value.toString().isEmpty())
        return QVariant();
    return value;
}

// Null and empty text both count as "no value", so leaving an empty field starts no save. Two
// filled values are the same when they are equal as variants or read the same as text: a stored
// number 5 matches a typed "5".
bool itemObjectSameValue(const QVariant &stored, const QVariant &edited)
{
    const bool storedEmpty = Qt5Compat::isNull(stored) || itemObjectText(stored).isEmpty();
    const bool editedEmpty = Qt5Compat::isNull(edited) || itemObjectText(edited).isEmpty();
    if (storedEmpty || editedEmpty)
        return storedEmpty == editedEmpty;
    return Qt5Compat::equals(stored, edited) || itemObjectText(stored) == itemObjectText(edited);
}

// After a save the new and changed entries of the article are stored ones:
// a later save must not insert them again. Copies share the state.
void itemObjectMarkStored(const OrveloItem &item)
{
    OrveloItem shared = item;
    if (shared.state() == OrveloItem::StateNew || shared.state() == OrveloItem::StateModified)
        shared.setState(OrveloItem::StateUnchanged);
    shared.clearOriginalValues();
    // Goes down into the dynamic lists, the groups and the groups' entries, because each of them
    // has a state of its own. An entry that is neither new nor modified keeps its state.
    for (const QList<OrveloItem> &list : item.dynamicLists()) {
        for (const OrveloItem &entry : list)
            itemObjectMarkStored(entry);
    }
    for (const OV_GroupItem &group : item.groups()) {
        itemObjectMarkStored(group);
        for (const OrveloItem &entry : group.items())
            itemObjectMarkStored(entry);
    }
}

// Column headers: the field names, translated in their own context.
QHash<int, QString> itemObjectHeaderTexts(const OV_DataDef &def, const QList<int> &columns)
{
    QHash<int, QString> texts;
    const QHash<int, QString> &names = def.fieldNamesById();
    // A column id without a field name gets no text, so the result can have fewer entries than
    // there are columns.
    for (int fieldId : columns) {
        const QString name = names.value(fieldId);
        if (!name.isEmpty())
            texts.insert(fieldId, QCoreApplication::translate("orvUiTableHeaders", name.toUtf8().constData()));
    }
    return texts;
}

} // namespace

OV_ItemObject::OV_ItemObject(QObject *parent)
    : QObject(parent)
{
    // Registered by name, so that the meta-object system finds these pointer types when a
    // signature spells them this way, as a queued connection needs it.
    qRegisterMetaType<OV_UiParameterSet *>("OV_DataDefinitionParameterList*");
    qRegisterMetaType<QWidget *>("QWidget*");
}

OV_ItemObject::~OV_ItemObject() = default;

void OV_ItemObject::setCodeListLookup(const CodeListLookup &lookup)
{
    itemObjectCodeListLookup() = lookup;
}

void OV_ItemObject::setTableObject(Orvelo_Artikel_Db_Object *tableObject)
{
    m_tableObject = tableObject;
    // The flag models may still read pending flags from the old table while
    // they switch: it goes only after the new one is attached.
    const std::unique_ptr<OV_ArticleXFlags_DB_Object> oldFlagTable = std::move(m_articleFlagTable);
    if (m_tableObject) {
        m_articleFlagTable = std::make_unique<OV_ArticleXFlags_DB_Object>();
        m_articleFlagTable->setConnection(m_tableObject->connection());
    }
    // The old media table is held here until the method ends. The loop below can so point the
    // models to the new table while the old one still exists. Without a table object the models
    // get null.
    const std::unique_ptr<Orvelo_Medien_DB_Object> oldMediaTable = std::move(m_mediaTable);
    if (m_tableObject) {
        m_mediaTable = std::make_unique<Orvelo_Medien_DB_Object>();
        m_mediaTable->setConnection(m_tableObject->connection());
    }
    for (OV_ItemObjectMediaModel *model : std::as_const(m_mediaModels))
        model->dbObject = m_mediaTable.get();
    for (auto it = m_detailModels.cbegin(); it != m_detailModels.cend(); ++it)
        attachTableObject(it.key(), it.value());
    for (OV_UiFlagsModel *model : std::as_const(m_flagModels))
        attachFlagTable(model);
}

// ---- binding records ----

OV_UiBinding *OV_ItemObject::bindingFor(const OV_UiEntry &entry)
{
    // One record serves all controls with the same binding key: the first control makes it and
    // later ones find it here, which is how two controls on one field show the same value. An
    // entry without data definition gives null, and nothing is filed for it.
    const QString key = entry.bindingKey();
    if (OV_UiBinding *found = m_bindings.value(key))
        return found;
    OV_UiBinding *binding = bindParameter(entry);
    if (binding) {
        binding->setBindingKey(key);
        m_bindingsByKey.insert(key, binding);
    }
    return binding;
}

OV_UiBinding *OV_ItemObject::bindParameter(const OV_UiEntry &entry)
{
    if (entry.dataDefId().isEmpty())
        return nullptr;
    // m_ownedBindings owns the records, and all the other registries hold bare pointers to them. A
    // record therefore lives until clearBindings or the end of this object, not until its control
    // goes.
    m_ownedBindings.push_back(std::make_unique<OV_UiBinding>());
    OV_UiBinding *binding = m_ownedBindings.back().get();
    OV_DataDefinitionRegistry *registry = OV_DataDefinitionRegistry::instance();
    registry->articleDefinitionItem();
    OV_DataDefinitionItem *item = registry->definitionItem(entry.dataDefId());
    // An unknown definition still gives a record, but one without definition item. articleValue
    // then answers null and the article branch of writeValue refuses, so the control stays empty
    // and nothing is saved to the article.
    if (!item) {
        qDebug().noquote() << QStringLiteral("bindParamter Error, data def id %1  not found").arg(entry.dataDefId());
    } else {
        binding->setDefinitionItem(item);
        const auto levels = entry.parameterTypeMap();
        OV_DataDefinitionParameterList params;
        for (auto it = levels.cbegin(); it != levels.cend(); ++it) {
            // Each level of the entry names a UI parameter, such as the language. A level whose
            // parameter is not known yet is left out for good, so the parameter has to be there,
            // from its combo box or from stored values, before the fields that depend on it are
            // connected.
            const auto known = m_uiParameters.constFind(it.value());
            if (known == m_uiParameters.constEnd())
                continue;
            params.setParameter(it.key(), known.value());
            // Filed both ways, from parameter to record and from record to level, so that
            // languageComboBoxIndexChanged can find each copy of the parameter that needs the new
            // value.
            m_bindingsByParameter.insert(it.value(), binding);
            m_parameterLevels.insert(binding, it.key());
        }
        if (!params.isEmpty())
            binding->setParamList(params);
    }
    // Filed under the entry's whole key, so that every control of the key
    // finds the record again.
    m_bindings.insert(entry.bindingKey(), binding);
    return binding;
}

void OV_ItemObject::bindControl(const OV_UiEntry &entry, QWidget *widget, OV_UiFieldControl *control,
                                OV_UiBinding *binding, BindingSet &kindRegistry)
{
    // A control without record is only filed with its entry, as it has no field to show or save.
    // kindRegistry is the set for this kind of control; the record is also given the matching kind
    // flag. showValue looks only into sets whose flag is set, so a control put into a set without
    // its flag would not be filled.
    if (binding) {
        if (control) {
            control->setFieldReadOnly(entry.readOnly());
            control->setDataDefId(binding->dataDefId());
            control->setParentDataDefId(binding->parentDataDefId());
            control->setParamList(binding->paramList());
        }
        m_widgetBindings.insert(widget, binding);
        kindRegistry.insert(binding, widget);
        binding->addControlKinds(controlKind(kindRegistry));
        if (!entry.parentListModelId().isEmpty()) {
            binding->setParentListModelId(entry.parentListModelId());
            // Several controls can share one record. It is filed once per parent list, because a
            // second entry would make showListRow show the same value twice for every change of
            // row.
            if (!m_bindingsByParentList.contains(entry.parentListModelId(), binding))
                m_bindingsByParentList.insert(entry.parentListModelId(), binding);
        }
    }
    m_entries.insert(widget, entry);
}

int OV_ItemObject::controlKind(const BindingSet &kindRegistry) const
{
    const std::pair<const BindingSet *, ControlKind> kinds[] = {
        {&m_lineEdits, KindLineEdit}, {&m_textEdits, KindTextEdit}, {&m_containers, KindContainer},
        {&m_comboBoxes, KindComboBox}, {&m_checkBoxes, KindCheckBox}, {&m_dateEdits, KindDateEdit},
        {&m_imageLabels, KindImageLabel}};
    // The sets are told apart by address, not by content, so the caller must pass the member
    // itself and not a copy. A set that is not in the table gives 0, which means no kind.
    for (const auto &[set, kind] : kinds) {
        if (set == &kindRegistry)
            return kind;
    }
    return 0;
}

// ---- connecting controls ----

namespace {

// Input restriction from the field's data parameter: integer (2) and double
// (6) fields get the number validators (which drop nothing; the number is
// read when editing ends, see editingFinished), text fields (10) the
// parameter's input mask. Ranges stay with the min/max check so an
// out-of-range value is reported.
void itemObjectRestrictInput(QLineEdit *edit, const QString &dataDefId)
{
    // A field without data parameter takes any text. The validators belong to the edit and are
    // destroyed with it.
    const QHash<QString, OV_DataParameter> parameters = OV_DataObjectManager::instance()->dataParameters();
    const auto it = parameters.constFind(dataDefId);
    if (it == parameters.constEnd())
        return;
    switch (it->variantType()) {
    case 2:
        edit->setValidator(new OV_IntValidator(edit));
        break;
    case 6:
        edit->setValidator(new OV_DoubleValidator(edit));
        break;
    case 10:
        if (!it->inputMask().isEmpty())
            edit->setInputMask(it->inputMask());
        break;
    default:
        break;
    }
}

// A table shows its model through a sorting proxy (a child of the model):
// the rows keep the model's order until the user sorts by a column.
// Trees sort their rows under each parent the same way.
template <typename View>
void itemObjectShowSortedIn(View *view, QHeaderView *header, QAbstractItemModel *model)
{
    auto *proxy = new QSortFilterProxyModel(model);
    proxy->setSourceModel(model);
    view->setModel(proxy);
    // Section -1 means that no column is sorted. It has to be set before sorting is enabled,
    // because setSortingEnabled sorts at once by the section the header names; with -1 the proxy
    // keeps the source order. The other way round a new list could appear sorted by its first
    // column.
    header->setSortIndicator(-1, Qt::AscendingOrder);
    header->setSortIndicatorShown(true);
    view->setSortingEnabled(true);
}

void itemObjectShowSorted(QTableView *view, QAbstractItemModel *model)
{
    itemObjectShowSortedIn(view, view->horizontalHeader(), model);
}

void itemObjectShowSorted(QTreeView *view, QAbstractItemModel *model)
{
    itemObjectShowSortedIn(view, view->header(), model);
}

// A source model's index as the view shows it, through the view's proxies.
QModelIndex itemObjectViewIndex(const QAbstractItemView *view, const QModelIndex &source)
{
    // The proxies are found from the view inward and prepended, so the one next to the source
    // comes first. For a view on P2 over P1 over the source the list is P1, P2, and the index is
    // mapped in that order. A row that a proxy filters out ends as an invalid index.
    QList<const QAbstractProxyModel *> proxies;
    for (auto *proxy = qobject_cast<const QAbstractProxyModel *>(view->model()); proxy;
         proxy = qobject_cast<const QAbstractProxyModel *>(proxy->sourceModel()))
        proxies.prepend(proxy);
    QModelIndex index = source;
    for (const QAbstractProxyModel *proxy : std::as_const(proxies))
        index = proxy->mapFromSource(index);
    return index;
}

// The model behind a view's proxies.
const QAbstractItemModel *itemObjectSourceModel(const QAbstractItemView *view)
{
    // A null view, or a view without model, gives null: the cast of a null model ends the loop at
    // once.
    const QAbstractItemModel *model = view ? view->model() : nullptr;
    while (const auto *proxy = qobject_cast<const QAbstractProxyModel *>(model))
        model = proxy->sourceModel();
    return model;
}

// The row a list shows first: in the media list the first main image (-1:
// none), else row 0.
int itemObjectFirstShownRow(const QAbstractItemView *view, const QAbstractItemModel *model)
{
    // The rows are counted in the view's own model, so the result is a row in the order shown, not
    // one of the source. A media list that has rows but no main image gives -1, and selectFirstRow
    // then leaves no row current.
    if (!dynamic_cast<const OV_MediaObjectModel *>(itemObjectSourceModel(view)))
        return 0;
    for (int row = 0; row < model->rowCount(); ++row) {
        const OrveloItem *item = OV_ListViewSupport::rowItem(model->index(row, 0));
        if (item && item->value(OV_MediaObjectModel::FieldMainImage).toBool())
            return row;
    }
    return -1;
}

// The value a control bound to a field of a list row shows: a media file
// that was downloaded shows the downloaded file instead of its source.
QVariant itemObjectRowValue(const OrveloItem &row, int fieldId)
{
    // The replacement applies to the QUELLE field of a "Medien" row alone. Rows of the types "STR"
    // and "URL" keep their source, and so does a row whose downloaded name is empty.
    if (row.dataDef().dataDefId() == QLatin1String("Medien") && fieldId >= 0
        && fieldId == row.fieldId(QStringLiteral("QUELLE"))) {
        const QString downloaded = itemObjectText(row.value(QStringLiteral("DownloadedFileName")));
        const QString type = itemObjectText(row.value(QStringLiteral("DOKUMENTTYP")));
        if (!downloaded.isEmpty() && type != QLatin1String("STR") && type != QLatin1String("URL"))
            return downloaded;
    }
    return row.value(fieldId);
}

QCompleter *itemObjectNewCompleter(QAbstractItemModel *model, QWidget *owner)
{
    // The match is made anywhere in an entry and without regard to case, so "bolt" also offers
    // "Hex Bolt". The completer belongs to its control and goes with it.
    auto *completer = new QCompleter(model, owner);
    completer->setCaseSensitivity(Qt::CaseInsensitive);
    completer->setCompletionMode(QCompleter::PopupCompletion);
    completer->setFilterMode(Qt::MatchContains);
    return completer;
}

} // namespace

void OV_ItemObject::connectLineEdit(const OV_UiEntry &entry, OV_LineEdit *edit)
{
    // The signals are connected whether or not the entry has a record. A line edit without one
    // still updates its counter, while editingFinished finds no record and returns before saving.
    connect(edit, &OV_LineEdit::massDataChange, this, &OV_ItemObject::sl_massDataChange);
    connect(edit, &QLineEdit::editingFinished, this, &OV_ItemObject::editingFinished);
    // The control is captured: sender() walks every connection to this object.
    connect(edit, &QLineEdit::textChanged, this,
            [this, edit](const QString &text) { lineEditTextChangedOf(edit, text); });
    connect(edit, &OV_LineEdit::localActionEvent, this, &OV_ItemObject::localActionEvent);
    OV_UiBinding *binding = bindingFor(entry);
    if (binding) {
        if (entry.hasMinMax()) {
            edit->setHasMinMax(true);
            edit->setMinValue(entry.minValue());
            edit->setMaxValue(entry.maxValue());
        }
        itemObjectRestrictInput(edit, entry.dataDefId());
        // The edit is only noted here. installCompleters goes over the noted edits later and looks
        // the list up again, so it takes the list as it is at that time.
        if (itemObjectCodeList(entry.dataDefId()))
            m_codeListLineEdits.insert(edit, entry.dataDefId());
    }
    bindControl(entry, edit, edit, binding, m_lineEdits);
}

void OV_ItemObject::installCompleters()
{
    auto codeListCompleter = [](QAbstractItemModel *model, QWidget *owner) {
        QCompleter *completer = itemObjectNewCompleter(model, owner);
        completer->setMaxVisibleItems(20);
        // Tells the completer not to count on an order. If it were told of an order the list does
        // not have, its search could pass over entries.
        completer->setModelSorting(QCompleter::UnsortedModel);
        completer->setCompletionRole(360);
        completer->setCompletionColumn(4);
        return completer;
    };
    for (auto it = m_codeListLineEdits.cbegin(); it != m_codeListLineEdits.cend(); ++it) {
        if (QAbstractItemModel *codes = itemObjectCodeList(it.value())) {
            it.key()->setCompleter(codeListCompleter(codes, it.key()));
        }
    }
    for (auto it = m_codeListComboBoxes.cbegin(); it != m_codeListComboBoxes.cend(); ++it) {
        if (QAbstractItemModel *codes = itemObjectCodeList(it.value())) {
            it.key()->setCompleter(codeListCompleter(codes, it.key()));
            // Takes away the chosen entry, so a value shown before this call is gone from the box
            // until the record is shown again.
            it.key()->setCurrentIndex(-1);
        }
    }
}

void OV_ItemObject::refreshValueLists()
{
    // Only combo boxes with a record are visited. The parameter boxes are kept in
    // m_parameterComboBoxes instead, so their language lists stay as they are.
    for (QWidget *widget : std::as_const(m_comboBoxes)) {
        auto *combo = qobject_cast<QComboBox *>(widget);
        const OV_UiEntry entry = m_entries.value(widget);
        if (!combo || entry.isNull())
            continue;
        QAbstractItemModel *codes = itemObjectCodeList(entry.dataDefId());
        if (!codes) {
            combo->setCompleter(nullptr);
            continue;
        }
        combo->setModel(codes);
        combo->setModelColumn(2);
        if (!combo->completer()) {
            QCompleter *completer = itemObjectNewCompleter(codes, combo);
            completer->setModelSorting(QCompleter::CaseInsensitivelySortedModel);
            combo->setCompleter(completer);
        }
    }
}

void OV_ItemObject::retranslateUi()
{
    // A counter is finished text, not a template, so it is made again from the characters now in
    // the control. For 12 characters and a maximum of 80 that is "12 of 80" in the new language.
    for (auto it = m_lineEditCounters.cbegin(); it != m_lineEditCounters.cend(); ++it) {
        if (it.value())
            it.value()->setText(
                tr("%1 of %2").arg(OV_TextLength::characterCount(it.key()->text())).arg(m_lineEditMaxLengths.value(it.key(), 0)));
    }
    for (auto it = m_textEditCounters.cbegin(); it != m_textEditCounters.cend(); ++it) {
        if (it.value())
            it.value()->setText(
                tr("%1 of %2").arg(OV_TextLength::characterCount(it.key()->toPlainText())).arg(m_textEditMaxLengths.value(it.key(), 0)));
    }
    OV_DataObjectManager *manager = OV_DataObjectManager::instance();
    // The models keep their header texts, so a new language needs new texts and then a signal that
    // makes the views read them. The signal names the first and last section; a model without
    // columns is skipped, because its last section would be -1.
    for (auto it = m_detailModels.cbegin(); it != m_detailModels.cend(); ++it) {
        OV_DynamicObjectModel *model = it.value();
        model->headerTexts = itemObjectHeaderTexts(manager->dataDefById(it.key()), model->columns);
        if (model->columnCount() > 0)
            emit model->headerDataChanged(Qt::Horizontal, 0, model->columnCount() - 1);
    }
    for (auto it = m_flagModels.cbegin(); it != m_flagModels.cend(); ++it) {
        OV_UiFlagsModel *model = it.value();
        model->headerTexts = itemObjectHeaderTexts(manager->dataDefById(it.key()), model->columns);
        if (model->columnCount() > 0)
            emit model->headerDataChanged(Qt::Horizontal, 0, model->columnCount() - 1);
    }
}

void OV_ItemObject::connectTextEdit(const OV_UiEntry &entry, OV_TextEdit *edit)
{
    // QTextEdit has no signal for the end of editing. The event filter watches for the focus
    // leaving the control instead, and the text is saved there.
    edit->installEventFilter(this);
    connect(edit, &OV_TextEdit::massDataChange, this, &OV_ItemObject::sl_massDataChange);
    connect(edit, &OV_TextEdit::localActionEvent, this, &OV_ItemObject::localActionEvent);
    connect(edit, &QTextEdit::textChanged, this, [this, edit] { textEditTextChangedOf(edit); });
    OV_UiBinding *binding = bindingFor(entry);
    if (binding) {
        itemObjectApplyColour(edit, Qt::black);
        m_textEditBindings.insert(edit, binding);
    }
    bindControl(entry, edit, edit, binding, m_textEdits);
}

void OV_ItemObject::connectComboBox(const OV_UiEntry &entry, OV_UiComboBox *comboBox)
{
    // activated comes only when the user picks an entry. A row set from code, as showValue does,
    // therefore starts no write.
    connect(comboBox, &QComboBox::activated, this, &OV_ItemObject::comboBoxIndexChanged);
    connect(comboBox, &OV_UiComboBox::massDataChange, this, &OV_ItemObject::sl_massDataChange);
    OV_UiBinding *binding = bindingFor(entry);
    if (binding) {
        if (QAbstractItemModel *codes = itemObjectCodeList(entry.dataDefId())) {
            m_codeListComboBoxes.insert(comboBox, entry.dataDefId());
            comboBox->setModel(codes);
            comboBox->setModelColumn(4);
            comboBox->setFocusPolicy(Qt::StrongFocus);
            comboBox->setSizeAdjustPolicy(QComboBox::AdjustToContentsOnFirstShow);
        }
        // A combo box has a line edit only once it is editable, so this must stand before the
        // connection to lineEdit() below, which would otherwise get null.
        comboBox->setEditable(true);
        connect(comboBox->lineEdit(), &QLineEdit::editingFinished, this,
                &OV_ItemObject::comboLineEditEditingFinished);
        // No entry is chosen until a value is shown. With a model just set, the box could
        // otherwise show its first code as if the article had it.
        comboBox->setCurrentIndex(-1);
    }
    bindControl(entry, comboBox, comboBox, binding, m_comboBoxes);
}

void OV_ItemObject::connectCheckBox(const OV_UiEntry &entry, OV_CheckBox *checkBox)
{
    // clicked comes from the user alone, while a state set by showValue does not emit it. With a
    // signal for every change of state, showing an article would write to it.
    connect(checkBox, &QCheckBox::clicked, this, &OV_ItemObject::checkBoxClicked);
    connect(checkBox, &OV_CheckBox::massDataChange, this, &OV_ItemObject::sl_massDataChangeCheckBox);
    bindControl(entry, checkBox, checkBox, bindingFor(entry), m_checkBoxes);
}

void OV_ItemObject::connectDateEdit(const OV_UiEntry &entry, OV_DateEdit *dateEdit)
{
    connect(dateEdit, &QAbstractSpinBox::editingFinished, this, &OV_ItemObject::pe_DateEditingFinished);
    connect(dateEdit, &OV_DateEdit::massDataChange, this, &OV_ItemObject::sl_massDataChange);
    OV_UiBinding *binding = bindingFor(entry);
    if (binding)
        dateEdit->setFocusPolicy(Qt::StrongFocus);
    bindControl(entry, dateEdit, dateEdit, binding, m_dateEdits);
}

void OV_ItemObject::connectContainer(const OV_UiEntry &entry, QWidget *container)
{
    OV_UiBinding *binding = bindingFor(entry);
    if (!binding)
        return;
    // A container has no value of its own. It is filed so that widgetForDataDefId can find it, but
    // its record gets no control kind here, so showValue passes it by.
    m_widgetBindings.insert(container, binding);
    m_containers.insert(binding, container);
}

void OV_ItemObject::connectImage(const OV_UiEntry &entry, OV_ImageLabel *label)
{
    if (entry.acceptDrops()) {
        label->setAcceptDrops(true);
        connect(label, &OV_ImageLabel::dropImageDataFromLabel, this, &OV_ItemObject::dropImageData);
    }
    // Passed without a field control, so bindControl sets neither read-only state nor ids on the
    // label, but still files it for showValue.
    bindControl(entry, label, nullptr, bindingFor(entry), m_imageLabels);
}

void OV_ItemObject::connectButton(const OV_UiEntry &entry, QPushButton *button)
{
    connect(button, &QPushButton::clicked, this, &OV_ItemObject::buttonClicked);
    m_entries.insert(button, entry);
}

void OV_ItemObject::connectParameterComboBox(const OV_UiEntry &entry, QComboBox *comboBox)
{
    const QString name = entry.parameterTypeId();
    m_parameterComboBoxes.insert(comboBox, name);
    const auto known = m_uiParameters.constFind(name);
    // The first box for a name creates the parameter without a value. If the parameter is known,
    // from stored settings or an earlier form, the row with the same text in role 362 is selected;
    // an empty value or one not in the list selects no row.
    if (known == m_uiParameters.constEnd()) {
        OV_UiParameter parameter;
        parameter.setId(name);
        m_uiParameters.insert(name, parameter);
    } else {
        // Compared as text: a value read back from the settings store is
        // text, the box's language ids are numbers.
        const QString wanted = itemObjectText(known->value());
        int row = -1;
        if (QAbstractItemModel *model = comboBox->model(); model && !wanted.isEmpty()) {
            for (int r = 0; r < model->rowCount() && row < 0; ++r) {
                if (itemObjectText(model->index(r, 0).data(362)) == wanted)
                    row = r;
            }
        }
        comboBox->setCurrentIndex(row);
    }
    // Connected last, so that selecting the row above does not run the slot. The slot would set
    // the parameter from the box and emit saveUiState while the form is still being built.
    connect(comboBox, &QComboBox::currentIndexChanged, this, &OV_ItemObject::languageComboBoxIndexChanged);
}

void OV_ItemObject::clearBindings()
{
    // The article is let go without storing the lists. Edits still waiting in them are carried
    // over by setArticle when it leaves an article, so that call has to come first if they are to
    // be kept.
    m_article = nullptr;
    m_viewsByListModelId.clear();
    m_widgetBindings.clear();
    m_textEditBindings.clear();
    m_codeListLineEdits.clear();
    m_codeListComboBoxes.clear();
    for (BindingSet *kind : {&m_lineEdits, &m_textEdits, &m_containers, &m_comboBoxes, &m_checkBoxes, &m_dateEdits,
                              &m_imageLabels})
        kind->clear();
    m_textEditMaxLengths.clear();
    m_lineEditMaxLengths.clear();
    m_textEditOwnFlags.clear();
    m_lineEditOwnFlags.clear();
    m_lineEditCounters.clear();
    m_textEditCounters.clear();
    m_bindingsByKey.clear();
    m_bindingsByParentList.clear();
    m_entries.clear();
    m_parameterComboBoxes.clear();
    m_bindingsByParameter.clear();
    m_parameterLevels.clear();
    m_bindings.clear();
    // Destroys the records. No pointer that bindingFor gave out before may be used from here on.
    m_ownedBindings.clear();
    m_lastChangedTextEdit = nullptr;
    m_viewBindings.clear();
    m_viewsByDataDefId.clear();
    m_viewsByDataDefNo.clear();
    m_selectionViews.clear();
    m_savedSelections.clear();
    m_tableViews.clear();
    m_treeViews.clear();
    m_classificationTrees.clear();
    m_pendingAttributes.clear();
    m_pendingResizes.clear();
    // The UI parameters keep their values: a rebuilt form shows the same
    // language as before.
}

QWidget *OV_ItemObject::widgetForDataDefId(const QString &dataDefId, const QString &parameterValue) const
{
    // parameterValue is compared with the id of the level 0 parameter, not with its value. Records
    // without parameter list are passed over, and when several controls match, the first one met
    // is returned.
    for (auto it = m_widgetBindings.cbegin(); it != m_widgetBindings.cend(); ++it) {
        OV_UiBinding *binding = it.value();
        if (binding->dataDefId() != dataDefId || !binding->paramList())
            continue;
        const OV_UiParameter *level0 = binding->paramList()->parameter(0);
        if (level0 && level0->id() == parameterValue)
            return it.key();
    }
    return nullptr;
}

// ---- the current article ----

void OV_ItemObject::storeListsInArticle()
{
    if (!m_article)
        return;
    // The models outlive a change of article, so one of them may belong to a list this article's
    // definition does not have. Only lists among its details are written back.
    const QList<int> details = m_article->dataDef().detailDataDefNos();
    for (auto it = m_detailModels.cbegin(); it != m_detailModels.cend(); ++it) {
        if (details.contains(it.key()))
            storeArticleList(it.key(), it.value());
    }
    for (auto it = m_mediaModels.cbegin(); it != m_mediaModels.cend(); ++it) {
        if (details.contains(it.key()))
            storeArticleList(it.key(), it.value());
    }
    for (auto it = m_classModels.cbegin(); it != m_classModels.cend(); ++it) {
        if (!details.contains(it.key()))
            continue;
        // Rows whose class was entered or removed in the list.
        const QList<OrveloItem> rows = it.value()->items();
        const QList<OrveloItem> stored = m_article->list(it.key());
        // Equal row counts can still hide another class in a row, so the identifying fields are
        // compared as text, row by row and in order. The size test comes first: it ends the loop
        // before it starts, which keeps the index i within both lists.
        bool differs = rows.size() != stored.size();
        for (qsizetype i = 0; !differs && i < rows.size(); ++i) {
            for (const char *field : {"Id", "System", "GroupId"}) {
                const QString name = QLatin1String(field);
                if (itemObjectText(rows.at(i).value(name)) != itemObjectText(stored.at(i).value(name)))
                    differs = true;
            }
        }
        if (differs)
            m_article->setList(it.key(), rows);
    }
}

// The count of rows comes from showArticleList, which notes it whenever it fills a list. An
// untouched list has the same count and no changed items, so the article's own list is left as it
// is.
void OV_ItemObject::storeArticleList(int dataDefNo, OV_ItemModelBase *model)
{
    // Changed or new rows, or rows removed since the list was shown.
    if (model->rowCount() != m_shownRowCounts.value(dataDefNo) || !model->changedItems().isEmpty())
        m_article->setList(dataDefNo, model->items());
}

void OV_ItemObject::showArticleList(int dataDefNo, OV_ItemModelBase *model, const OV_DataDef &def,
                                    const QList<int> &details, const QVariant &parentValue)
{
    // With no article, or with a list its definition does not have, the view is emptied. Column
    // widths still waiting are settled before the rows go, as there would be nothing left to
    // measure afterwards.
    if (!m_article || !details.contains(dataDefNo)) {
        settlePendingResizes(model);
        model->setItems({});
        return;
    }
    // The flag tells whether the rows are the article's own.
    bool own = false;
    const QList<OrveloItem> rows = m_article->list(dataDefNo, &own);
    if (rows.isEmpty())
        settlePendingResizes(model);
    model->setItems(rows);
    model->setReadOnly(own);
    model->setParentValue(parentValue);
    setListParent(model, def, m_article);
    m_shownRowCounts.insert(dataDefNo, rows.size());
}

void OV_ItemObject::finishCellEditing()
{
    for (QAbstractItemView *view : std::as_const(m_viewsByDataDefNo)) {
        // A cell editor's text reaches the model only when the delegate commits it. That is done
        // here by emitting the delegate's own signals, the commit before the close, because
        // closing first would drop the text. A view without a current cell, or without an editor
        // in it, is passed over.
        const QModelIndex index = view->currentIndex();
        QWidget *editor = index.isValid() ? view->indexWidget(index) : nullptr;
        QAbstractItemDelegate *delegate = editor ? view->itemDelegateForIndex(index) : nullptr;
        if (!delegate)
            continue;
        emit delegate->commitData(editor);
        // A persistent editor stays and shows the next article's value.
        if (!view->isPersistentEditorOpen(index))
            emit delegate->closeEditor(editor, QAbstractItemDelegate::NoHint);
    }
}

// The pointer is kept, not a copy, so the article must stay valid until another one, or null, is
// set. Null empties the form. The order of the steps counts: single fields are shown first, then
// the lists are filled, then rows are selected, since a selected row fills the fields and lists
// that hang on it.
void OV_ItemObject::setArticle(OrveloItem *article, int keyFieldId)
{
    // Rows edited in the lists, a cell still open included, go into the
    // article that is left.
    if (m_article)
        finishCellEditing();
    storeListsInArticle();
    m_article = article;
    // An article with a base article is handled in alternative mode. In it writeValue also saves
    // an input equal to the inherited value, and checkBoxClicked chooses the next state
    // differently.
    if (m_article)
        m_alternativeMode = !m_article->value(QStringLiteral("BaseArticleId")).toUuid().isNull();
    // A binding shows its value in all its controls at once.
    QSet<OV_UiBinding *> shown;
    shown.reserve(m_widgetBindings.size());
    for (auto it = m_widgetBindings.cbegin(); it != m_widgetBindings.cend(); ++it) {
        if (shown.contains(it.value()))
            continue;
        shown.insert(it.value());
        // Controls bound to a list row are only emptied here. Their value comes from the current
        // row of the parent list, and that row is chosen after the lists are filled.
        if (it.value()->isRowBound())
            showValue(it.value(), QVariant(), false);
        else
            refreshControl(it.value());
    }
    followTableConnection();
    // While this is set, a row that becomes current is not remembered. Otherwise the first rows
    // selected below would replace the saved selections before restoreSelections has read them.
    m_fillingLists = true;
    m_shownRowCounts.clear();
    const QList<int> details = m_article ? m_article->dataDef().detailDataDefNos() : QList<int>();
    const QVariant parentValue = m_article ? m_article->value(keyFieldId) : QVariant();
    for (auto it = m_detailModels.cbegin(); it != m_detailModels.cend(); ++it)
        showArticleList(it.key(), it.value(), it.value()->dataDef, details, parentValue);
    for (auto it = m_mediaModels.cbegin(); it != m_mediaModels.cend(); ++it)
        showArticleList(it.key(), it.value(), it.value()->dataDef, details, parentValue);
    for (auto it = m_classModels.cbegin(); it != m_classModels.cend(); ++it) {
        it.value()->setParentValue(parentValue);
        const QList<OrveloItem> rows =
            m_article && details.contains(it.key()) ? m_article->list(it.key()) : QList<OrveloItem>();
        if (rows.isEmpty())
            settlePendingResizes(it.value());
        it.value()->setItems(rows);
    }
    // With an article the attribute trees get their rows from the current classification row.
    // Without one no row will come, so the trees are emptied here and rows still waiting for a
    // hidden tree are dropped.
    if (!m_article) {
        m_pendingAttributes.clear();
        for (OV_ClassificationAttributeModel_2 *model : std::as_const(m_attributeModels))
            model->setItems({});
    }
    showFlags();
    if (m_article) {
        // Only lists that hang on the article itself are started here. A list bound to a row of
        // another list is filled by showListRow once its parent has a current row. The saved
        // selections come afterwards, when the lists have rows to look in.
        for (QAbstractItemView *view : std::as_const(m_tableViews)) {
            OV_UiBinding *binding = m_viewBindings.value(view);
            if (binding && !binding->isRowBound())
                selectFirstRow(view);
        }
        restoreSelections();
    }
    m_fillingLists = false;
    emit dataChanged();
}

QVariant OV_ItemObject::articleValue(OV_UiBinding *binding, bool *own) const
{
    *own = false;
    // The flag is set to false before this test, so a caller can read it after a null result too.
    // For a real value valueByPath tells through it whether the article has the value itself.
    if (!m_article || !binding->definitionItem())
        return QVariant();
    return m_article->valueByPath(binding->definitionItem(), binding->paramList(), own);
}

void OV_ItemObject::refreshControl(OV_UiBinding *binding)
{
    // A record bound to a list row is left alone, because the article has no value for it and
    // reading one here would blank what showListRow has filled in.
    if (!binding || binding->isRowBound())
        return;
    bool own = false;
    const QVariant value = articleValue(binding, &own);
    showValue(binding, value, own);
}

void OV_ItemObject::refreshKey(OV_UiBinding *binding)
{
    const QList<OV_UiBinding *> sharing = m_bindingsByKey.values(binding->bindingKey());
    if (sharing.isEmpty())
        refreshControl(binding);
    for (OV_UiBinding *b : sharing)
        refreshControl(b);
}

// Puts one value into every control of the record. own decides the colour, the check box mark and
// whether the clear button appears. Null empties the control, or sets a check box to partly
// checked. Text put in here is marked as not modified, so that the end of an edit does not save
// what the user never typed.
void OV_ItemObject::showValue(OV_UiBinding *binding, const QVariant &value, bool own)
{
    // Only the kinds of control the binding has are looked up.
    const int kinds = binding->controlKinds();
    const QString text = itemObjectText(value);
    const bool isNull = Qt5Compat::isNull(value);

    for (QWidget *w : itemObjectValuesOf((kinds & KindCheckBox) ? m_checkBoxes : m_noControls, binding)) {
        auto *box = static_cast<OV_CheckBox *>(w);
        box->setMarked(own);
        box->setUpdatesEnabled(false);
        if (isNull)
            box->setCheckState(Qt::PartiallyChecked);
        else
            box->setCheckState(value.toBool() ? Qt::Checked : Qt::Unchecked);
        box->setUpdatesEnabled(true);
    }
    const int lineNumberType = (kinds & KindLineEdit) ? numberType(binding) : 0;
    for (QWidget *w : itemObjectValuesOf((kinds & KindLineEdit) ? m_lineEdits : m_noControls, binding)) {
        auto *edit = static_cast<OV_LineEdit *>(w);
        // A number as the user reads and types it (the locale's decimal mark).
        const QString shown = lineNumberType ? OV_NumberText::inputText(value, edit->locale()) : text;
        const int maxLength = m_lineEditMaxLengths.value(edit, 0);
        // A read-only line edit keeps its colour and gets no clear button, as the user could not
        // remove the value with it.
        if (!edit->isFieldReadOnly()) {
            setClearAction(edit, own && !shown.isEmpty());
            itemObjectApplyColour(edit, itemObjectTextColour(own, OV_TextLength::exceeds(shown, maxLength)));
        }
        // Kept for every line edit: the text-changed colouring reads it, and
        // an own value without maximum length must stay blue as well.
        m_lineEditOwnFlags.insert(edit, own);
        // An equal text is not set again, because setText moves the cursor to the end and clears
        // the undo history.
        if (edit->text() != shown) {
            edit->setText(shown);
            edit->setModified(false);
        }
    }
    for (QWidget *w : itemObjectValuesOf((kinds & KindTextEdit) ? m_textEdits : m_noControls, binding)) {
        auto *edit = static_cast<OV_TextEdit *>(w);
        const int maxLength = m_textEditMaxLengths.value(edit, 0);
        itemObjectApplyColour(edit, itemObjectTextColour(own, OV_TextLength::exceeds(text, maxLength)));
        // Has to be noted before the text is set: setPlainText runs textEditTextChangedOf at once,
        // and that takes the colour from this flag.
        m_textEditOwnFlags.insert(edit, own);
        if (edit->toPlainText() != text) {
            // The text-changed handler runs inside this call and marks the edit as changed, so the
            // mark can be taken back only after it.
            edit->setPlainText(text);
            // Shown, not typed: nothing to save.
            edit->setTextChanged(false);
        }
    }
    for (QWidget *w : itemObjectValuesOf((kinds & KindImageLabel) ? m_imageLabels : m_noControls, binding)) {
        auto *label = static_cast<OV_ImageLabel *>(w);
        if (label->source() != text)
            label->setImage(text);
    }
    for (QWidget *w : itemObjectValuesOf((kinds & KindDateEdit) ? m_dateEdits : m_noControls, binding)) {
        auto *edit = static_cast<OV_DateEdit *>(w);
        const QSignalBlocker block(edit);
        if (isNull) {
            edit->clearDate();
        } else if (value.typeId() == QMetaType::QDateTime) {
            edit->setDate(value.toDateTime().date());
        } else {
            // Whatever is not a QDateTime is read as a date, ISO text included. A value that gives
            // no valid date clears the field, so the date of the article before does not stay on
            // show.
            const QDate date = value.toDate();
            if (date.isValid())
                edit->setDate(date);
            else
                edit->clearDate();
        }
        itemObjectApplyColour(edit, itemObjectTextColour(own, false));
        setClearAction(edit->innerLineEdit(), own && !edit->innerLineEdit()->text().isEmpty());
        edit->innerLineEdit()->setModified(false);
    }
    for (QWidget *w : itemObjectValuesOf((kinds & KindComboBox) ? m_comboBoxes : m_noControls, binding)) {
        auto *combo = static_cast<OV_UiComboBox *>(w);
        const QSignalBlocker block(combo);
        // The row is found by the code in role 357, and the first match ends the search. A value
        // that is not in the list is written as text into an editable box, so the user sees what
        // the article holds instead of an empty field.
        int row = -1;
        if (QAbstractItemModel *model = combo->model()) {
            for (int r = 0; r < model->rowCount() && row < 0; ++r) {
                if (model->index(r, 0).data(357).toString() == text)
                    row = r;
            }
        }
        if (combo->lineEdit())
            setClearAction(combo->lineEdit(), own && !text.isEmpty());
        if (row < 0) {
            combo->setCurrentIndex(-1);
            if (combo->isEditable())
                combo->setEditText(text);
        } else {
            combo->setCurrentIndex(row);
        }
        itemObjectApplyColour(combo, itemObjectTextColour(own, false));
        if (combo->lineEdit()) {
            itemObjectApplyColour(combo->lineEdit(), itemObjectTextColour(own, false));
            combo->lineEdit()->setModified(false);
        }
    }
}

void OV_ItemObject::setClearAction(QLineEdit *lineEdit, bool show)
{
    QAction *existing = nullptr;
    // The button is found again by its object name, so a line edit has it at most once, and a call
    // that asks for the present state changes nothing. The caller need not remember whether the
    // button is there.
    for (QAction *a : lineEdit->actions()) {
        if (a->objectName() == QLatin1String(kItemObjectClearAction))
            existing = a;
    }
    if (show == (existing != nullptr))
        return;
    if (existing) {
        lineEdit->removeAction(existing);
        delete existing;
        return;
    }
    auto *action = new QAction(lineEdit->style()->standardIcon(QStyle::SP_LineEditClearButton), QString(), lineEdit);
    action->setEnabled(!lineEdit->isReadOnly());
    action->setObjectName(QLatin1String(kItemObjectClearAction));
    connect(action, &QAction::triggered, this, &OV_ItemObject::clearAlternativData);
    lineEdit->addAction(action, QLineEdit::TrailingPosition);
}

// ---- writing ----

bool OV_ItemObject::writeValue(OV_UiBinding *binding, const QVariant &value)
{
    // True means that the value is stored or was there already, and the edit slots then refresh
    // the control. A record bound to a list row goes to that row and not through the article's
    // value path.
    if (!m_article || !binding)
        return false;
    if (binding->isRowBound())
        return writeRowValue(binding, value);
    if (!binding->definitionItem())
        return false;
    // The value shown already: nothing to save, unless an inherited value
    // is entered and so becomes the article's own.
    bool own = false;
    // Example: the base article has "10" and the shown article inherits it. Typing "10" gives the
    // same value, but own is false in alternative mode, so it is saved and becomes the article's
    // own. In an article without base the same input is skipped.
    if (itemObjectSameValue(articleValue(binding, &own), value) && (own || !m_alternativeMode))
        return true;
    return saveArticle(binding, itemObjectStoredForm(value));
}

bool OV_ItemObject::writeRowValue(OV_UiBinding *binding, const QVariant &value)
{
    QAbstractItemView *list = m_viewsByListModelId.value(binding->parentListModelId());
    if (!list || !list->model())
        return false;
    const QModelIndex current = list->currentIndex();
    // The write goes through the view's model with the record's number as role. The sorting proxy
    // maps the row to its source, so the right row is written however the user has sorted the
    // list.
    if (current.isValid())
        return list->model()->setData(current, value, binding->dataDefNo());
    // An empty field left without a current row is no input and passes without a message. With a
    // text there is nowhere to put it, so the controls are emptied and the user is told which list
    // needs a row, by its description or else by its id.
    if (itemObjectText(value).isEmpty())
        return false;
    showValue(binding, QVariant(), false);
    QString name = binding->parentListModelId();
    const OV_UiEntry listEntry = m_entries.value(list);
    if (!listEntry.isNull())
        name = listEntry.description();
    critical(list, QCoreApplication::translate("OV_TableView", "No entry selected"),
             QCoreApplication::translate("OV_TableView", "Please select an entry from '%1'!").arg(name));
    return false;
}

// Changes the article in memory, shows the value in the controls of the same key and saves the
// article in a transaction. Without table object the change stays in memory and counts as done.
// The signals at the end are sent only after the save has worked.
bool OV_ItemObject::saveArticle(OV_UiBinding *binding, const QVariant &value)
{
    // The article as stored: put back when the save fails, so that no later
    // save writes the refused value.
    const OrveloItem stored(*m_article);
    if (!OrveloItem::changeValueByPath(m_article, binding->definitionItem()->fieldId(), value,
                                       binding->definitionItem(), binding->paramList()))
        return false;
    // The member is -1 except while a line or text edit is being written, so other writes mark
    // nothing. It is applied after the value change, because the text entry that takes the mark
    // may only exist since then.
    if (m_pendingCreationState >= 0)
        markTextCreationState(binding, m_pendingCreationState);
    const QList<OV_UiBinding *> sharing = m_bindingsByKey.values(binding->bindingKey());
    // Shown as not own for the moment. The edit slots call refreshControl after the write, which
    // reads the value back from the article together with its true flag.
    for (OV_UiBinding *b : sharing)
        showValue(b, value, false);
    if (sharing.isEmpty())
        showValue(binding, value, false);
    if (!m_tableObject)
        return true;

    m_article->changeValue(QStringLiteral("LastChanged"), QDateTime::currentDateTime());
    bool saved = false;
    QString error;
    {
        OV_TransactionScope scope(m_tableObject->connection());
        saved = m_tableObject->saveItem(m_article, m_article->dataDefNo());
        if (!saved)
            scope.fail();
        // end() stands first so that it runs in any case and closes the transaction. With the
        // operands swapped a failed save would skip it. The save counts only when both the write
        // and the end of the transaction worked.
        saved = scope.end() && saved;
        // The table's message comes first. When the write itself went well and only the
        // transaction failed, the table may have none, and the scope's message is shown.
        error = saved ? QString() : (m_tableObject->lastError().isEmpty() ? scope.lastError() : m_tableObject->lastError());
    }
    if (!saved) {
        restoreArticle(stored);
        refreshKey(binding);
        critical(nullptr, tr("Save data error"), error);
        return false;
    }
    itemObjectMarkStored(*m_article);
    const QString parent = binding->parentDataDefId();
    if (parent == QLatin1String("MedienTextGroup") || parent == QLatin1String("Medien"))
        emit articleDataChanged(static_cast<Orvelo_Artikel *>(m_article));
    if (binding->definitionItem()->name().toUpper() == QLatin1String("UMVERPACKUNGEAN"))
        emit articleBAandVPEChanged(itemObjectText(value));
    emit articleStored(m_article->value(QStringLiteral("Id")).toUuid());
    return true;
}

void OV_ItemObject::restoreArticle(const OrveloItem &stored)
{
    *m_article = stored;
    // Sub-entries of the copy (texts of a group) share their data with the
    // refused edit: the stored article is read again when that works.
    rereadArticle();
}

bool OV_ItemObject::rereadArticle()
{
    // The read has to give exactly one article, otherwise the present one stays. The result is
    // copied into the object m_article points to, so the pointer itself stays the same, while
    // pointers to the article's former rows must not be used after this.
    auto *article = dynamic_cast<Orvelo_Artikel *>(m_article);
    if (!article || !m_tableObject)
        return false;
    Orvelo_Artikel_Db_Object::ArticleList read;
    if (!m_tableObject->selectByIds({article->id()}, read, true) || read.size() != 1)
        return false;
    *article = read.first();
    return true;
}

void OV_ItemObject::rowsStored()
{
    if (!m_article)
        return;
    // The lists' models hold their own copies of the rows: the article (the
    // article cache's entry) takes the stored lists, so that it is shown
    // with them again and no later write starts from the older rows.
    itemObjectMarkStored(*m_article);
    // A failed read is not reported: the article then goes on with the rows just marked as stored.
    rereadArticle();
    emit articleStored(m_article->value(QStringLiteral("Id")).toUuid());
}

void OV_ItemObject::markTextCreationState(OV_UiBinding *binding, int state)
{
    // A text of a text group is stored with the way it was made.
    OrveloItem *target = OrveloItem::itemByPath(m_article, binding->definitionItem(), binding->paramList());
    // Only a value kept as an entry of a group has a creation state. For a plain field there is no
    // entry, and the method ends without marking anything.
    OrveloItem *entry = target ? target->groupEntry(binding->definitionItem()->fieldId()) : nullptr;
    if (!entry)
        return;
    const int field = entry->fieldId(QStringLiteral("TextCreationState"));
    if (field < 0)
        return;
    // The number goes through an Orvelo_Text object first, so that the entry takes the state in
    // the form a text object gives it.
    Orvelo_Text text;
    text.setTextCreationState(state);
    const QVariant stateText = text.value(Orvelo_Text::FieldTextCreationState);
    if (entry->state() == OrveloItem::StateNew)
        entry->setValue(field, stateText);
    else
        entry->changeValue(field, stateText, true);
}

// True means that the text was too long and the user has been told; the caller has to stop then,
// as nothing is stored here.
bool OV_ItemObject::refuseOverLong(QWidget *control, const QString &text, int maxLength)
{
    if (!OV_TextLength::exceeds(text, maxLength))
        return false;
    critical(control, tr("Orvelo Itemvault - Error"),
             tr("The text has %1 characters; this field takes at most %2.\nThe text won't be saved.")
                 .arg(OV_TextLength::characterCount(text))
                 .arg(maxLength));
    return true;
}

int OV_ItemObject::numberType(const OV_UiBinding *binding) const
{
    const OV_DataDefinitionItem *item = binding ? binding->definitionItem() : nullptr;
    if (!item)
        return 0;
    const OV_DataObjectManager *manager = OV_DataObjectManager::instance();
    // The type of the table column decides. The data parameter is asked only when the definition
    // belongs to no known table or the column holds no number. The result 0 means that the field
    // is handled as text.
    if (manager->hasDataDef(item->ownerName())) {
        const int column = manager->dataDef(item->ownerName()).fieldType(item->name());
        if (OV_NumberText::isNumericType(column))
            return column;
    }
    const QHash<QString, OV_DataParameter> parameters = manager->dataParameters();
    const auto it = parameters.constFind(binding->dataDefId());
    if (it != parameters.constEnd() && OV_NumberText::isNumericType(it->variantType()))
        return it->variantType();
    return 0;
}

void OV_ItemObject::critical(QWidget *near, const QString &title, const QString &text)
{
    QMessageBox::critical(near ? near->window() : nullptr, title, text);
}

void OV_ItemObject::refuseInput(QWidget *edit, const QString &title, const QString &text)
{
    // The focus the box takes ends the editing again: that refuses nothing more.
    m_refusingInput = true;
    critical(edit, title, text);
    m_refusingInput = false;
}

template <class Edit>
void OV_ItemObject::afterTextSaved(Edit *edit)
{
    // A text set as auto created or auto translated is saved once under
    // that state; every later edit is the user's.
    edit->setTextCreationState(1);
}

// ---- edit slots ----

void OV_ItemObject::editingFinished()
{
    auto *edit = qobject_cast<OV_LineEdit *>(sender());
    OV_UiBinding *binding = edit ? m_widgetBindings.value(edit) : nullptr;
    // Passing through a field without typing ends here, because showValue leaves the text
    // unmodified.
    if (!binding || !edit->isModified())
        return;
    if (m_refusingInput)
        return;
    // The checks run in the order number, range, length. A refusal returns before the modified
    // flag is reset, so the text stays in the field and is checked again when editing next ends.
    const QString text = edit->text();
    QVariant value = text;
    bool outOfRange = false;
    if (const int type = numberType(binding)) {
        // A number field stores the number the text reads as, never the text.
        const OV_NumberText::Input input = OV_NumberText::parseInput(text, type, edit->locale());
        if (!input.ok()) {
            refuseInput(edit, OV_NumberText::refusalTitle(), input.message);
            return;
        }
        value = input.value;
        // An emptied number field skips the range check. Otherwise a field with the range 1 to 10
        // could not be cleared, since a missing value reads as 0.
        if (edit->hasMinMax() && !input.isEmpty()) {
            const double number = value.toDouble();
            outOfRange = number < edit->minValue() || number > edit->maxValue();
        }
    } else if (edit->hasMinMax()) {
        // In a text field the range counts only when the whole text is an integer. With a range of
        // 1 to 10, "12" is refused, while "12a" and "1.5" are no integers and pass.
        bool isInt = false;
        const int number = text.toInt(&isInt, 10);
        outOfRange = isInt && (number < edit->minValue() || number > edit->maxValue());
    }
    if (outOfRange) {
        refuseInput(edit, tr("Orvelo Itemvault - Error"),
                    tr("Value is not in range of the field!\nValue wont be saved!\n(min %1 / max %2)")
                        .arg(edit->minValue())
                        .arg(edit->maxValue()));
        return;
    }
    if (refuseOverLong(edit, text, m_lineEditMaxLengths.value(edit, 0)))
        return;
    // Reset before the write: a failed save opens a message box, which takes the focus and ends
    // the editing again. The flag then keeps the same text from being written a second time.
    edit->setModified(false);
    m_pendingCreationState = edit->textCreationState();
    const bool saved = writeValue(binding, value);
    m_pendingCreationState = -1;
    if (saved) {
        // Reads the value back from the article, so a number appears in the locale's form and the
        // colour and clear button follow the new state.
        refreshControl(binding);
        afterTextSaved(edit);
    }
}

// Watches views and text edits. A table that was hidden gets its column widths when it is shown, a
// hidden attribute tree gets its rows, and a text edit is saved when it loses the focus. The event
// is passed on in each case, so the widget still handles it itself.
bool OV_ItemObject::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Show && !m_pendingResizes.isEmpty()) {
        // The cast is enough because the pointer serves only as a key. A watched text edit is
        // simply not found among the waiting views.
        const auto pending = m_pendingResizes.find(static_cast<QAbstractItemView *>(watched));
        if (pending != m_pendingResizes.end()) {
            QPointer<QAbstractItemView> view = pending.value();
            m_pendingResizes.erase(pending);
            if (auto *table = qobject_cast<QTableView *>(view.data()))
                table->resizeColumnsToContents();
        }
    }
    if (event->type() == QEvent::Show && !m_pendingAttributes.isEmpty()) {
        if (auto *tree = qobject_cast<OV_TreeView *>(watched))
            fillPendingAttributes(qobject_cast<OV_ClassificationAttributeModel_2 *>(
                const_cast<QAbstractItemModel *>(itemObjectSourceModel(tree))));
    }
    if (event->type() == QEvent::FocusOut) {
        auto *edit = qobject_cast<OV_TextEdit *>(watched);
        OV_UiBinding *binding = edit ? m_textEditBindings.value(edit) : nullptr;
        if (binding && edit->isTextChanged() && edit == m_lastChangedTextEdit) {
            const QString text = edit->toPlainText();
            if (!refuseOverLong(edit, text, m_textEditMaxLengths.value(edit, 0))) {
                edit->setTextChanged(false);
                m_pendingCreationState = edit->textCreationState();
                const bool saved = writeValue(binding, text);
                m_pendingCreationState = -1;
                if (saved) {
                    refreshControl(binding);
                    afterTextSaved(edit);
                }
            }
        }
    }
    return QObject::eventFilter(watched, event);
}

void OV_ItemObject::showCounterAndColour(QWidget *control, QLabel *counter, int length, int maxLength, bool own)
{
    if (counter)
        counter->setText(tr("%1 of %2").arg(length).arg(maxLength));
    // An emptied field keeps its colour, as there is no text to show it. Otherwise, with a maximum
    // of 80, a text of 81 characters turns red while one of 80 stays blue or black. A maximum of 0
    // sets no limit here.
    if (length == 0)
        return;
    itemObjectApplyColour(control, itemObjectTextColour(own, maxLength > 0 && length > maxLength));
}

void OV_ItemObject::lineEditTextChanged(const QString &text)
{
    lineEditTextChangedOf(qobject_cast<QLineEdit *>(sender()), text);
}

void OV_ItemObject::lineEditTextChangedOf(QLineEdit *edit, const QString &text)
{
    if (!edit)
        return;
    showCounterAndColour(edit, m_lineEditCounters.value(edit), int(OV_TextLength::characterCount(text)), m_lineEditMaxLengths.value(edit, 0),
                         m_lineEditOwnFlags.value(edit, false));
}

void OV_ItemObject::textEditTextChanged()
{
    textEditTextChangedOf(qobject_cast<OV_TextEdit *>(sender()));
}

void OV_ItemObject::textEditTextChangedOf(OV_TextEdit *edit)
{
    if (!edit)
        return;
    edit->setTextChanged(true);
    m_lastChangedTextEdit = edit;
    showCounterAndColour(edit, m_textEditCounters.value(edit), int(OV_TextLength::characterCount(edit->toPlainText())),
                         m_textEditMaxLengths.value(edit, 0), m_textEditOwnFlags.value(edit, false));
}

void OV_ItemObject::checkBoxClicked()
{
    auto *box = qobject_cast<OV_CheckBox *>(sender());
    OV_UiBinding *binding = box ? m_widgetBindings.value(box) : nullptr;
    if (!binding || !m_article)
        return;
    bool own = false;
    const QVariant current = articleValue(binding, &own);
    QVariant next;
    // The state read is the one after the click. Example for an article that inherits true: a
    // click that leaves the box unchecked stores true as its own value. The next click to
    // unchecked finds an own value and stores false. A click to partly checked then removes the
    // own value, and the inherited true shows again.
    switch (box->checkState()) {
    case Qt::Checked:
        next = true;
        break;
    case Qt::Unchecked:
        next = (m_alternativeMode && !own) ? true : false;
        break;
    case Qt::PartiallyChecked:
        // Without an own value the result depends on what is there: no value becomes true, an
        // article without base loses its value, and an article with base gets the opposite of what
        // it inherits.
        if (own)
            next = QVariant();
        else if (Qt5Compat::isNull(current))
            next = true;
        else if (!m_alternativeMode)
            next = QVariant();
        else
            next = !current.toBool();
        break;
    }
    writeValue(binding, next);
    // Called whether or not the write worked. After a failed save the box goes back to the
    // article's value instead of keeping the clicked state.
    refreshControl(binding);
    box->update();
}

void OV_ItemObject::comboBoxIndexChanged()
{
    auto *combo = qobject_cast<OV_UiComboBox *>(sender());
    OV_UiBinding *binding = combo ? m_widgetBindings.value(combo) : nullptr;
    if (!binding)
        return;
    // The value written is the text in column 1 of the chosen row, not the text shown in the box.
    // With no row chosen it stays empty, and an empty text removes the value.
    QString code;
    if (combo->currentIndex() >= 0 && combo->model())
        code = combo->model()->index(combo->currentIndex(), 1).data().toString();
    writeValue(binding, code);
    refreshControl(binding);
}

void OV_ItemObject::comboLineEditEditingFinished()
{
    auto *lineEdit = qobject_cast<QLineEdit *>(sender());
    // The signal comes from the inner line edit, whose parent is the combo box, and the record is
    // filed under the box.
    auto *combo = lineEdit ? qobject_cast<OV_UiComboBox *>(lineEdit->parentWidget()) : nullptr;
    OV_UiBinding *binding = combo ? m_widgetBindings.value(combo) : nullptr;
    if (!binding || !lineEdit->isModified())
        return;
    lineEdit->setModified(false);
    const QString text = lineEdit->text();
    QAbstractItemModel *codes = m_codeListComboBoxes.contains(combo) ? combo->model() : nullptr;
    if (text.isEmpty() || !codes) {
        // Without a code list the combo box takes free text.
        writeValue(binding, text);
        refreshControl(binding);
        return;
    }
    // The part before the first dash is taken as the code, so "10 - Steel" gives "10", and a text
    // without dash is the code itself. The list entry with that code must show exactly the text
    // typed; otherwise the entry is refused and the line cleared.
    const qsizetype dash = text.indexOf(QLatin1Char('-'));
    const QString code = dash < 0 ? text : text.left(dash).trimmed();
    QString display;
    if (!code.isEmpty()) {
        for (int r = 0; r < codes->rowCount() && display.isEmpty(); ++r) {
            if (codes->index(r, 0).data(357).toString() == code)
                display = codes->index(r, 4).data().toString();
        }
    }
    if (code.isEmpty() || display != text) {
        critical(combo, tr("Orvelo Itemvault - Error"), tr("Not a valid entry, won't be saved."));
        lineEdit->clear();
    }
}

void OV_ItemObject::pe_DateEditingFinished()
{
    auto *edit = qobject_cast<OV_DateEdit *>(sender());
    OV_UiBinding *binding = edit ? m_widgetBindings.value(edit) : nullptr;
    if (!binding || !edit->innerLineEdit()->isModified())
        return;
    edit->innerLineEdit()->setModified(false);
    // An emptied field writes a null of the date type. itemObjectSameValue treats it like a
    // missing value, so clearing a date that was not set causes no save.
    writeValue(binding, edit->isEmptyDate() ? QVariant(QMetaType(QMetaType::QDate)) : QVariant(edit->dateTime()));
    refreshControl(binding);
}

void OV_ItemObject::clearAlternativData(bool checked)
{
    Q_UNUSED(checked)
    auto *action = qobject_cast<QAction *>(sender());
    // One slot serves all clear buttons, and the action's parent tells which field is meant. That
    // is a bound line edit, or the inner one of a combo box or date edit, whose record is filed
    // under the outer control. Writing an empty value removes the article's own one, so an
    // inherited value can show again.
    auto *lineEdit = action ? qobject_cast<QLineEdit *>(action->parent()) : nullptr;
    if (!lineEdit)
        return;
    if (OV_UiBinding *binding = m_widgetBindings.value(lineEdit)) {
        writeValue(binding, QString());
        refreshControl(binding);
        lineEdit->setModified(false);
        return;
    }
    if (auto *combo = qobject_cast<QComboBox *>(lineEdit->parentWidget())) {
        if (OV_UiBinding *binding = m_widgetBindings.value(combo)) {
            writeValue(binding, QString());
            refreshControl(binding);
        }
        return;
    }
    if (auto *dateEdit = qobject_cast<OV_DateEdit *>(lineEdit->parentWidget())) {
        if (OV_UiBinding *binding = m_widgetBindings.value(dateEdit)) {
            const QSignalBlocker block(dateEdit);
            writeValue(binding, QVariant());
            refreshControl(binding);
        }
    }
}

// ---- relays ----

void OV_ItemObject::sl_massDataChange(const QString &dataDefId, const QString &parentDataDefId,
                                      OV_DataDefinitionParameterList *pParamList, const QString &input_value)
{
    m_massChangeRowItem = nullptr;
    if (OV_UiBinding *binding = m_widgetBindings.value(qobject_cast<QWidget *>(sender()))) {
        QAbstractItemView *list = m_viewsByListModelId.value(binding->parentListModelId());
        // The current list row is held in the member only while the signal is being sent, for
        // receivers that are called directly. It is reset afterwards, because the row belongs to
        // the list's model and may be gone with the next filling.
        if (binding->isRowBound() && list && list->currentIndex().isValid())
            m_massChangeRowItem = rowItem(list->currentIndex());
    }
    emit massDataChange(dataDefId, parentDataDefId, pParamList, input_value);
    m_massChangeRowItem = nullptr;
}

void OV_ItemObject::sl_massDataChangeCheckBox(const QString &dataDefId, const QString &parentDataDefId,
                                              OV_DataDefinitionParameterList *pParamList,
                                              const QString &input_value)
{
    m_massChangeRowItem = nullptr;
    emit massDataChangeCheckBox(dataDefId, parentDataDefId, pParamList, input_value);
    m_massChangeRowItem = nullptr;
}

void OV_ItemObject::languageComboBoxIndexChanged(int index)
{
    auto *combo = qobject_cast<QComboBox *>(sender());
    const QString name = m_parameterComboBoxes.value(combo);
    auto known = m_uiParameters.find(name);
    if (!combo || known == m_uiParameters.end())
        return;
    const QVariant value = combo->model() ? combo->model()->index(index, 0).data(362) : QVariant();
    known->setValue(value);
    // Done in two passes: first the records' copies of the parameter take the value, then the
    // controls are read again. A refresh in the first loop could read a record whose second level
    // still holds the old value.
    const QList<OV_UiBinding *> dependent = m_bindingsByParameter.values(name);
    for (OV_UiBinding *binding : dependent) {
        // The lists hold copies of the parameter: give each the new value.
        if (OV_DataDefinitionParameterList *params = binding->paramList()) {
            for (int level : m_parameterLevels.values(binding)) {
                OV_UiParameter *p = params->parameter(level);
                if (p && p->id() == name)
                    p->setValue(value);
            }
        }
    }
    for (OV_UiBinding *binding : dependent)
        refreshControl(binding);
    emit saveUiState();
}

void OV_ItemObject::modelError(const QString &sError, const QString &errorDetails, int errorCode)
{
    Q_UNUSED(errorDetails)
    Q_UNUSED(errorCode)
    if (m_inRowWrite) {
        // During a row write the message is only kept. writeListRow shows it after the transaction
        // has ended, so no open message box holds the transaction up.
        m_rowWriteError = sError;
        return;
    }
    critical(nullptr, tr("Model error"), sError);
}

void OV_ItemObject::buttonClicked(bool val)
{
    Q_UNUSED(val)
    auto *button = qobject_cast<QPushButton *>(sender());
    const OV_UiEntry buttonEntry = m_entries.value(button);
    if (!buttonEntry.isNull())
        emit customAction(buttonEntry.buttonActionId());
}

// ---- lists ----

OV_DynamicObjectModel *OV_ItemObject::detailModel(int dataDefNo)
{
    // The model is made on first use and kept. clearBindings does not remove it, so a rebuilt form
    // gets the same model again, and lists with the same definition number share it.
    OV_DynamicObjectModel *model = m_detailModels.value(dataDefNo);
    if (!model) {
        auto *rows = new OV_ItemObjectRowsModel(this);
        // Row writes that go through this writer run in writeListRow, which puts them into one
        // transaction with the article's new "LastChanged".
        rows->setWriter([this](const std::function<bool()> &write) { return writeListRow(write); });
        model = rows;
        OV_DataObjectManager *manager = OV_DataObjectManager::instance();
        model->setTableName(manager->dataDefName(dataDefNo));
        model->dataDef = manager->dataDefById(dataDefNo);
        model->headerTexts = itemObjectHeaderTexts(model->dataDef, model->columns);
        connect(model, &OV_ItemModelBase::error, this, &OV_ItemObject::modelError);
        m_detailModels.insert(dataDefNo, model);
        attachTableObject(dataDefNo, model);
    }
    return model;
}

void OV_ItemObject::followTableConnection()
{
    if (!m_mediaTable || !m_tableObject)
        return;
    // The table object's connection may have been opened anew or changed since setTableObject. The
    // media table has its own, so it takes the current one when its connection is closed or has
    // another name; with the same open connection nothing is done.
    const Orvelo_DB_Connection &current = m_tableObject->connection();
    const Orvelo_DB_Connection &taken = m_mediaTable->connection();
    if (!taken.isOpen() || taken.connectionName() != current.connectionName())
        m_mediaTable->setConnection(current);
}

OV_ItemObjectMediaModel *OV_ItemObject::mediaModel(int dataDefNo)
{
    if (OV_ItemObjectMediaModel *model = m_mediaModels.value(dataDefNo))
        return model;
    auto *model = new OV_ItemObjectMediaModel(this);
    model->setWriter([this](const std::function<bool()> &write) { return writeListRow(write); });
    OV_DataObjectManager *manager = OV_DataObjectManager::instance();
    model->dataDef = manager->dataDefById(dataDefNo);
    model->columns = manager->tableViewFieldIds(dataDefNo);
    model->headerTexts = itemObjectHeaderTexts(model->dataDef, model->columns);
    const QHash<int, QString> &names = model->dataDef.fieldNamesById();
    // The definition names its read-only fields, while the model wants column positions. If the
    // field of the third column is in that list, 2 is added.
    for (int column = 0; column < model->columns.size(); ++column) {
        if (model->dataDef.readOnlyFields().contains(names.value(model->columns.at(column))))
            model->readOnlyColumns.insert(column);
    }
    followTableConnection();
    model->dbObject = m_mediaTable.get();
    connect(model, &OV_ItemModelBase::error, this, &OV_ItemObject::modelError);
    m_mediaModels.insert(dataDefNo, model);
    return model;
}

OV_UiFlagsModel *OV_ItemObject::flagsModel(int dataDefNo)
{
    OV_UiFlagsModel *model = m_flagModels.value(dataDefNo);
    if (model)
        return model;
    auto *flags = new OV_ItemObjectFlagsModel(this);
    flags->setWriter([this](const std::function<bool()> &write) { return writeListRow(write); });
    model = flags;
    model->headerTexts =
        itemObjectHeaderTexts(OV_DataObjectManager::instance()->dataDefById(dataDefNo), model->columns);
    connect(model, &OV_ItemModelBase::error, this, &OV_ItemObject::modelError);
    // The flag models hear of the article through these two signals, so showFlags emits once for
    // all of them. A model made after that knows nothing of the current article until showFlags
    // runs again.
    connect(this, &OV_ItemObject::flagEntriesSignal, model, &OV_UiFlagsModel::setFlagEntriesFromSignal);
    connect(this, &OV_ItemObject::currentArticleIdForFlags, model, &OV_UiFlagsModel::setCurrentArticleId);
    connect(model, &OV_UiFlagsModel::flagChanged, this, &OV_ItemObject::flagChanged);
    m_flagModels.insert(dataDefNo, model);
    attachFlagTable(model);
    return model;
}

void OV_ItemObject::attachFlagTable(OV_UiFlagsModel *model)
{
    // Without a table object the process-wide flag table stays.
    if (m_articleFlagTable)
        model->setArticleFlagTable(m_articleFlagTable.get());
}

void OV_ItemObject::showFlags()
{
    if (m_flagModels.isEmpty())
        return;
    // The flags of the article are read before the rows are set.
    emit currentArticleIdForFlags(m_article ? m_article->value(QStringLiteral("Id")).toUuid() : QUuid());
    emit flagEntriesSignal(m_flagEntries);
    for (OV_UiFlagsModel *model : std::as_const(m_flagModels)) {
        if (!m_article || m_flagEntries.isEmpty())
            settlePendingResizes(model);
        model->setItems(m_article ? QList<OrveloItem>(m_flagEntries.cbegin(), m_flagEntries.cend())
                                  : QList<OrveloItem>());
    }
}

void OV_ItemObject::attachTableObject(int dataDefNo, OV_DynamicObjectModel *model)
{
    model->dbObject = m_tableObject ? m_tableObject->tableObjectForDataDefNo(dataDefNo) : nullptr;
}

void OV_ItemObject::setListParent(OV_ItemModelBase *model, const OV_DataDef &def, const OrveloItem *parent)
{
    // The definition's default values, then for each detail field the
    // parent's value of the master field it refers to.
    auto cached = m_listLinks.constFind(model);
    if (cached == m_listLinks.constEnd()) {
        // The links are read from the definition once for each model and then kept, since this
        // method runs for lists at every change of article or row. The model's address is the key,
        // so a model must stay with one definition.
        ListLinks read;
        const QMap<int, QVariant> defaults = def.defaultValuesById();
        for (auto it = defaults.cbegin(); it != defaults.cend(); ++it)
            read.defaults.insert(it.key(), it.value());
        read.masterKeyFieldId = def.masterKeyFieldId();
        const QHash<int, int> &foreignKeys = def.foreignKeyInfo();
        for (auto it = foreignKeys.cbegin(); it != foreignKeys.cend(); ++it)
            read.foreignKeys.append({it.key(), it.value()});
        cached = m_listLinks.insert(model, read);
    }
    model->setParentField(cached->masterKeyFieldId);
    // Starts from a copy of the defaults, and a value of the parent then replaces the default of
    // the same field. With the default 0 for field 5 and the pair (1, 5), a parent whose field 1
    // holds 42 gives 42 for field 5. A null in the parent leaves the default.
    QHash<int, QVariant> links = cached->defaults;
    if (parent) {
        for (const auto &[parentField, detailField] : cached->foreignKeys) {
            const QVariant value = parent->value(parentField);
            if (!Qt5Compat::isNull(value))
                links.insert(detailField, value);
        }
    }
    model->setDefaultValues(links);
}

// Runs a row write and the article's new "LastChanged" in one transaction, so that both are stored
// or neither. Without article or table object the row is written alone. On failure the article is
// put back and one message is shown: the table's, the one modelError kept, or else the scope's.
// The message box opens only after the scope has been left.
bool OV_ItemObject::writeListRow(const std::function<bool()> &write)
{
    if (!m_tableObject || !m_article)
        return write();
    const OrveloItem stored(*m_article);
    m_inRowWrite = true;
    m_rowWriteError.clear();
    bool saved = false;
    QString error;
    {
        OV_TransactionScope scope(m_tableObject->connection());
        saved = write();
        if (saved) {
            m_article->changeValue(QStringLiteral("LastChanged"), QDateTime::currentDateTime());
            saved = m_tableObject->saveItem(m_article, m_article->dataDefNo());
            if (!saved)
                error = m_tableObject->lastError();
        } else {
            error = m_rowWriteError;
        }
        if (!saved)
            scope.fail();
        saved = scope.end() && saved;
        if (!saved && error.isEmpty())
            error = scope.lastError();
    }
    m_inRowWrite = false;
    if (!saved) {
        restoreArticle(stored);
        critical(nullptr, tr("Save data error"), error);
    } else {
        rowsStored();
    }
    return saved;
}

QAbstractItemModel *OV_ItemObject::modelForDataDefNo(int dataDefNo) const
{
    if (QAbstractItemModel *model = m_detailModels.value(dataDefNo))
        return model;
    if (QAbstractItemModel *model = m_mediaModels.value(dataDefNo))
        return model;
    if (QAbstractItemModel *model = m_classModels.value(dataDefNo))
        return model;
    // Rows waiting for a hidden tree are filled in first, so the caller does not get the rows of
    // the class selected before. The method may thus change the model although it is const.
    if (OV_ClassificationAttributeModel_2 *model = m_attributeModels.value(dataDefNo)) {
        fillPendingAttributes(model);
        return model;
    }
    return m_flagModels.value(dataDefNo);
}

OrveloItem *OV_ItemObject::rowItem(const QModelIndex &index)
{
    return OV_ListViewSupport::rowItem(index);
}

OV_UiClassSystemClassesModel *OV_ItemObject::classesModel(int dataDefNo)
{
    OV_UiClassSystemClassesModel *model = m_classModels.value(dataDefNo);
    if (model)
        return model;
    model = new OV_UiClassSystemClassesModel(this);
    model->setParentField(OV_DataObjectManager::instance()->dataDefById(dataDefNo).masterKeyFieldId());
    connect(model, &OV_ItemModelBase::error, this, &OV_ItemObject::modelError);
    connect(model, &OV_ItemModelBase::dataSaved, this, &OV_ItemObject::classificationSaved);
    m_classModels.insert(dataDefNo, model);
    return model;
}

OV_ClassificationAttributeModel_2 *OV_ItemObject::attributeModel(int dataDefNo)
{
    OV_ClassificationAttributeModel_2 *model = m_attributeModels.value(dataDefNo);
    if (model)
        return model;
    model = new OV_ClassificationAttributeModel_2;
    model->setParent(this);
    model->setParentField(OV_DataObjectManager::instance()->dataDefById(dataDefNo).masterKeyFieldId());
    connect(this, &OV_ItemObject::classificationClassChanged, model,
            &OV_ClassificationAttributeModel_2::updateModelData);
    // Qt calls slots in the order of their connection, so the relayed signal goes out before
    // classificationSaved stores the article.
    connect(model, &OV_ClassificationAttributeModel_2::classificationAttribValueChanged, this,
            &OV_ItemObject::classificationAttribValueChanged);
    // The tree writes the values itself; the article takes a new
    // "LastChanged" for them.
    connect(model, &OV_ClassificationAttributeModel_2::classificationAttribValueChanged, this,
            &OV_ItemObject::classificationSaved);
    connect(model, &OV_TreeItemModel::error, this, &OV_ItemObject::modelError);
    m_attributeModels.insert(dataDefNo, model);
    return model;
}

OV_ItemDelegate *OV_ItemObject::newDelegate(QAbstractItemView *view, OV_UiBinding *binding)
{
    auto *delegate = new OV_ItemDelegate(view);
    connect(delegate, &OV_ItemDelegate::classificationClassChanged, this, &OV_ItemObject::sl_classificationClassChanged);
    delegate->setDataDefinition(binding->dataDefId(), 0);
    // Ids and types are parallel lists: the type at position i belongs to the field at position i.
    // Callers replace them where the model shows other columns than the definition.
    QList<int> types;
    const OV_DataDef def = OV_DataObjectManager::instance()->dataDefById(binding->dataDefNo());
    for (int fieldId : def.tableViewFieldIds())
        types.append(def.fieldType(fieldId));
    delegate->setFieldIds(def.tableViewFieldIds());
    delegate->setFieldTypes(types);
    return delegate;
}

void OV_ItemObject::classificationSaved()
{
    // A class entered in the classification list or attribute values were
    // written: the article takes the rows and a new "LastChanged".
    if (!m_article || !m_tableObject)
        return;
    // The rows are taken over before the copy is made. The model has written them already, so
    // after a failed save of the article the copy still holds the new rows and not the ones from
    // before.
    storeListsInArticle();
    const OrveloItem stored(*m_article);
    m_article->changeValue(QStringLiteral("LastChanged"), QDateTime::currentDateTime());
    bool saved = false;
    QString error;
    {
        OV_TransactionScope scope(m_tableObject->connection());
        saved = m_tableObject->saveItem(m_article, m_article->dataDefNo());
        if (!saved)
            scope.fail();
        saved = scope.end() && saved;
        if (!saved)
            error = m_tableObject->lastError().isEmpty() ? scope.lastError() : m_tableObject->lastError();
    }
    if (!saved) {
        restoreArticle(stored);
        critical(nullptr, tr("Save data error"), error);
        return;
    }
    rowsStored();
}

void OV_ItemObject::currentClassificationEntryChanged(const QModelIndex &current)
{
    // A row without class system, or no row at all, leaves the manager's current class as it was.
    const QUuid systemId = current.isValid() ? current.data(OV_UiClassSystemClass::FieldSystemId).toUuid() : QUuid();
    if (!systemId.isNull())
        OV_ClassSystemManager::instance()->setCurrentClass(systemId,
                                                           current.data(OV_UiClassSystemClass::FieldClassId).toUuid());
}

void OV_ItemObject::sl_classificationClassChanged(const QModelIndex &current)
{
    const QUuid systemId = current.data(OV_UiClassSystemClass::FieldSystemId).toUuid();
    if (!systemId.isNull())
        OV_ClassSystemManager::instance()->setCurrentClass(systemId,
                                                           current.data(OV_UiClassSystemClass::FieldClassId).toUuid());
    // The trees rebuild from their rows: rows waiting for a hidden tree first.
    fillAllPendingAttributes();
    emit classificationClassChanged();
    expandClassificationTrees();
}

void OV_ItemObject::deleteClassificationAttributeValue(const QModelIndex &index)
{
    // The cell's value goes as if cleared in its editor: the model deletes
    // the value row, and the attribute row with its last value.
    QModelIndex cell = index;
    // The index may belong to the view's proxy. It is mapped down one proxy at a time, because
    // setData of the attribute model needs an index of its own.
    const QAbstractItemModel *model = cell.model();
    while (const auto *proxy = qobject_cast<const QAbstractProxyModel *>(model)) {
        cell = proxy->mapToSource(cell);
        model = proxy->sourceModel();
    }
    auto *attributes = qobject_cast<OV_ClassificationAttributeModel_2 *>(const_cast<QAbstractItemModel *>(model));
    // The request arrives through a queued connection, so the rows may have changed in the
    // meantime. A row past the end is ignored.
    if (attributes && cell.isValid() && cell.row() < attributes->rowCount(cell.parent()))
        attributes->setData(cell, QVariant(), Qt::EditRole);
    expandClassificationTrees();
}

bool OV_ItemObject::attributeTreeVisible(const OV_ClassificationAttributeModel_2 *model) const
{
    // The question is whether the tree shows within its window, not whether the window is open. A
    // tree on a tab page in the background is not visible, while one on the front page counts even
    // before the window opens.
    for (const QPointer<OV_TreeView> &tree : std::as_const(m_classificationTrees))
        if (tree && itemObjectSourceModel(tree) == model && tree->isVisibleTo(tree->window()))
            return true;
    return false;
}

void OV_ItemObject::fillPendingAttributes(OV_ClassificationAttributeModel_2 *model) const
{
    const auto pending = m_pendingAttributes.find(model);
    if (pending == m_pendingAttributes.end())
        return;
    // Copied and taken out before the model is filled, so that a call that comes back here during
    // setItems finds nothing waiting and does not fill the tree twice.
    const PendingAttributes rows = pending.value();
    m_pendingAttributes.erase(pending);
    model->setParentValue(rows.parentValue);
    model->setItems(rows.rows);
    for (const QPointer<OV_TreeView> &tree : std::as_const(m_classificationTrees))
        if (tree && itemObjectSourceModel(tree) == model)
            tree->expandAll();
}

void OV_ItemObject::fillAllPendingAttributes()
{
    // keys() gives a list of its own, which is needed because fillPendingAttributes removes
    // entries from the map.
    const QList<OV_ClassificationAttributeModel_2 *> models = m_pendingAttributes.keys();
    for (OV_ClassificationAttributeModel_2 *model : models)
        fillPendingAttributes(model);
}

void OV_ItemObject::expandClassificationTrees()
{
    // connectTreeView takes the means to expand nodes away from the user, so after a change of
    // rows the trees must be opened from here; otherwise the entries below the top level would
    // stay out of sight. Pointers to trees that have been deleted are null and passed over.
    for (const QPointer<OV_TreeView> &tree : std::as_const(m_classificationTrees))
        if (tree)
            tree->expandAll();
}

// Sets up an attribute tree. Without a record only the entry and the list id are filed. With a
// record whose definition has no number, the view gets its ids and actions but neither model nor
// delegate.
void OV_ItemObject::connectTreeView(const OV_UiEntry &entry, OV_TreeView *view)
{
    connect(view, &OV_TreeView::localActionEvent, this, &OV_ItemObject::localActionEvent);
    OV_UiBinding *binding = bindingFor(entry);
    if (!entry.listModelId().isEmpty())
        m_viewsByListModelId.insert(entry.listModelId(), view);
    m_entries.insert(view, entry);
    m_treeViews.append(view);
    if (!binding)
        return;
    view->setDataDefId(binding->dataDefId());
    view->setParentDataDefId(binding->parentDataDefId());
    view->setParamList(binding->paramList());
    if (!entry.actions().isEmpty())
        view->setActions(entry.actions());
    m_widgetBindings.insert(view, binding);
    m_viewBindings.insert(view, binding);
    m_viewsByDataDefId.insert(binding->dataDefId(), view);
    OV_ItemDelegate *delegate = newDelegate(view, binding);
    if (binding->dataDefId() == QLatin1String("ClassifiAttribs")) {
        connect(view, &OV_TreeView::treeViewDoubleClick, this, &OV_ItemObject::treeViewDoubleClickWithWidget);
        delegate->setDataDefinition(QStringLiteral("ClassAttribValues"), OV_ItemDelegate::ValueFieldOffset);
        delegate->setMode(1);
        // Queued, so that the value is removed after the delegate has finished with the event. A
        // direct call could take the row away while the delegate is still working on its cell.
        connect(delegate, &OV_ItemDelegate::removeClassificationValue, this,
                &OV_ItemObject::deleteClassificationAttributeValue, Qt::QueuedConnection);
        view->setItemsExpandable(false);
        view->setRootIsDecorated(false);
        // Brings the tree's show event to eventFilter, which fills in the rows that waited while
        // the tree was hidden.
        view->installEventFilter(this);
        m_classificationTrees.append(view);
    }
    if (!entry.parentListModelId().isEmpty()) {
        binding->setParentListModelId(entry.parentListModelId());
        if (!m_bindingsByParentList.contains(entry.parentListModelId(), binding))
            m_bindingsByParentList.insert(entry.parentListModelId(), binding);
    }
    if (binding->dataDefNo() < 0)
        return;
    OV_ClassificationAttributeModel_2 *model = attributeModel(binding->dataDefNo());
    itemObjectShowSorted(view, model);
    delegate->setFieldIds(model->valuesForKey(-1));
    view->setItemDelegate(delegate);
    m_viewsByDataDefNo.insert(binding->dataDefNo(), view);
    m_entries.insert(view->selectionModel(), entry);
}

QString OV_ItemObject::listDescription(const QString &listModelId) const
{
    // An id without a view, or a view without entry, gives a null entry, and the id itself then
    // serves as the description.
    const OV_UiEntry entry = m_entries.value(m_viewsByListModelId.value(listModelId));
    return entry.isNull() ? listModelId : entry.description();
}

// Sets up a table: signals and drop mode, then ids and actions from the record, then model and
// delegate by the name of the definition. A table without record, or one whose definition has no
// number, ends early and stays without model.
void OV_ItemObject::connectTableView(const OV_UiEntry &entry, OV_TableView *view)
{
    connect(view, &OV_TableView::localActionEvent, this, &OV_ItemObject::localActionEvent);
    connect(view, &OV_TableView::massDataChange, this, &OV_ItemObject::sl_massDataChange);
    connect(view, &OV_TableView::tableViewDoubleClicked, this, &OV_ItemObject::tableViewDoubleClicked);
    if (entry.acceptDrops()) {
        view->setAcceptDrops(true);
        view->setDragDropMode(QAbstractItemView::DropOnly);
        connect(view, &OV_TableView::mimeDataDroped, this, &OV_ItemObject::mimeDataDroped);
    } else {
        view->setAcceptDrops(false);
        // Drops on an item view arrive at its viewport, so it has to be switched off along with
        // the view.
        view->viewport()->setAcceptDrops(false);
        view->setDragDropMode(QAbstractItemView::NoDragDrop);
    }
    OV_UiBinding *binding = bindingFor(entry);
    if (!entry.listModelId().isEmpty())
        m_viewsByListModelId.insert(entry.listModelId(), view);
    m_entries.insert(view, entry);
    if (!binding)
        return;
    view->setItemObject(this);
    view->setDataDefId(binding->dataDefId());
    view->setParentDataDefId(binding->parentDataDefId());
    view->setParamList(binding->paramList());
    view->setReadOnly(entry.readOnly());
    if (!entry.actions().isEmpty())
        view->setActions(entry.actions());
    m_widgetBindings.insert(view, binding);
    m_viewBindings.insert(view, binding);
    m_viewsByDataDefId.insert(binding->dataDefId(), view);
    m_tableViews.append(view);
    if (!entry.parentListModelId().isEmpty()) {
        binding->setParentListModelId(entry.parentListModelId());
        view->setParentListModelId(entry.parentListModelId());
        if (!m_bindingsByParentList.contains(entry.parentListModelId(), binding))
            m_bindingsByParentList.insert(entry.parentListModelId(), binding);
    }
    if (binding->dataDefNo() < 0)
        return;
    m_viewsByDataDefNo.insert(binding->dataDefNo(), view);
    const QString listName = OV_DataObjectManager::instance()->dataDefName(binding->dataDefNo());
    const bool classification = listName == QLatin1String("Classification");
    OV_ItemDelegate *delegate = newDelegate(view, binding);
    // "Flags", "Classification" and "Medien" have models of their own, and any other name gets the
    // general detail model. The delegate of the classification list is given other fields as well,
    // because that model's three columns are not those of the definition.
    if (listName == QLatin1String("Flags")) {
        itemObjectShowSorted(view, flagsModel(binding->dataDefNo()));
    } else if (classification) {
        OV_UiClassSystemClassesModel *classes = classesModel(binding->dataDefNo());
        itemObjectShowSorted(view, classes);
        delegate->setDataDefinition(QStringLiteral("UiClassSystemClass"), 0);
        delegate->setFieldIds(classes->columns);
        delegate->setFieldTypes({QMetaType::QString, QMetaType::QString, QMetaType::QString});
    } else if (listName == QLatin1String("Medien")) {
        itemObjectShowSorted(view, mediaModel(binding->dataDefNo()));
    } else {
        itemObjectShowSorted(view, detailModel(binding->dataDefNo()));
    }
    view->setItemDelegate(delegate);
    // Fetched after the model is set, because setModel gives the view a new selection model. A
    // connection made earlier would watch one that is no longer in use.
    QItemSelectionModel *selection = view->selectionModel();
    m_selectionViews.insert(selection, view);
    m_entries.insert(selection, entry);
    // The selection model is captured, so the handler knows its table without sender(). That also
    // lets selectFirstRow call currentRowShown directly.
    connect(selection, &QItemSelectionModel::currentChanged, this,
            [this, selection, classification](const QModelIndex &current) {
                currentRowShown(selection, current, classification);
            });
    // Hidden views take their column widths when shown.
    view->installEventFilter(this);
}

// The order counts for the classification list: the manager learns the current class first, then
// the fields and lists below the row are filled, and only then does the signal tell others. A
// receiver therefore finds the form already showing the new row.
void OV_ItemObject::currentRowShown(QItemSelectionModel *selection, const QModelIndex &current, bool classification)
{
    if (classification)
        currentClassificationEntryChanged(current);
    tableViewCurrentChangedIn(selection, current);
    if (classification)
        emit currentClassificationChanged(current);
}

// Makes the first row current and with it fills whatever hangs on that row. showListRow calls this
// method again for each child list it fills, so one call runs down the whole chain of lists.
// Without a row to choose, the dependents are emptied in the same way.
void OV_ItemObject::selectFirstRow(QAbstractItemView *view)
{
    QAbstractItemModel *model = view->model();
    const int firstRow = model && model->rowCount() > 0 ? itemObjectFirstShownRow(view, model) : -1;
    if (firstRow < 0) {
        // No row: whatever shows the current row shows nothing.
        if (model && view->selectionModel())
            view->selectionModel()->clear();
        const OV_UiEntry entry = m_entries.value(view);
        if (!entry.isNull() && !entry.listModelId().isEmpty())
            showListRow(entry.listModelId(), nullptr, false);
        // Rows without a current one still set the column widths.
        auto *table = qobject_cast<QTableView *>(view);
        if (table && model && model->rowCount() > 0)
            resizeColumnsWhenShown(table);
        return;
    }
    QItemSelectionModel *selection = view->selectionModel();
    const QModelIndex first = model->index(firstRow, 0);
    // Rows replaced in place keep the current index: no change signal then,
    // so the row is shown here as a change would show it.
    const bool unchanged = selection->currentIndex() == first;
    selection->setCurrentIndex(first, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    if (unchanged) {
        // A new current row makes the view scroll by itself. As the index did not change, it has
        // to be done here.
        if (view->isVisible() && view->hasAutoScroll())
            view->scrollTo(first);
        const OV_UiBinding *binding = m_viewBindings.value(view);
        const bool classification =
            binding && OV_DataObjectManager::instance()->dataDefName(binding->dataDefNo()) == QLatin1String("Classification");
        currentRowShown(selection, first, classification);
    }
    if (auto *table = qobject_cast<QTableView *>(view))
        resizeColumnsWhenShown(table);
}

void OV_ItemObject::resizeColumnsWhenShown(QTableView *table)
{
    // Measuring all rows takes time, and a hidden table may be filled again many times before
    // anyone sees it. It is therefore only noted, and eventFilter sets the widths when it is
    // shown.
    if (table->isVisible()) {
        m_pendingResizes.remove(table);
        table->resizeColumnsToContents();
        return;
    }
    m_pendingResizes.insert(table, table);
}

void OV_ItemObject::settlePendingResizes(const QAbstractItemModel *model)
{
    // Called just before a model loses its rows. Tables of this model that still wait for their
    // widths take them now from the rows present, even though they are hidden. Tables on other
    // models go on waiting, and entries whose view no longer exists are dropped.
    if (m_pendingResizes.isEmpty() || !model || model->rowCount() == 0)
        return;
    for (auto it = m_pendingResizes.begin(); it != m_pendingResizes.end();) {
        QAbstractItemView *view = it.value();
        if (view && itemObjectSourceModel(view) != model) {
            ++it;
            continue;
        }
        if (auto *table = qobject_cast<QTableView *>(view))
            table->resizeColumnsToContents();
        it = m_pendingResizes.erase(it);
    }
}

void OV_ItemObject::tableViewCurrentChanged(const QModelIndex &current, const QModelIndex &previous)
{
    Q_UNUSED(previous)
    tableViewCurrentChangedIn(qobject_cast<QItemSelectionModel *>(sender()), current);
}

void OV_ItemObject::tableViewCurrentChangedIn(QItemSelectionModel *selection, const QModelIndex &current)
{
    QAbstractItemView *view = m_selectionViews.value(selection);
    if (!view)
        return;
    OrveloItem *row = rowItem(current);
    if (row && !m_fillingLists) {
        // Remembered by the row's view-key values, so that the same row is
        // current again after an article change.
        // A definition without view key is found by its key fields.
        OV_DynamicObjectModeltListEntry key;
        key.fieldIds = row->dataDef().viewKeyFieldIds();
        if (key.fieldIds.isEmpty())
            key.fieldIds = row->keyFieldIds();
        for (int fieldId : std::as_const(key.fieldIds))
            key.values.append(row->value(fieldId));
        // A row without any key field could not be found again, so a key saved earlier is removed
        // too. Otherwise the next article would go back to a row chosen before this one.
        if (key.fieldIds.isEmpty())
            m_savedSelections.remove(selection);
        else
            m_savedSelections.insert(selection, key);
    }
    // An invalid index gives a null row, and showListRow then empties what depends on the list. A
    // list without list model id has no dependents and needs no call.
    const OV_UiEntry entry = m_entries.value(view);
    const OV_ItemModelBase *model = OV_ListViewSupport::itemModel(view->model());
    if (!entry.isNull() && !entry.listModelId().isEmpty())
        showListRow(entry.listModelId(), row, row && model && model->isReadOnly());
}

// Shows one row in everything bound to the list: fields take the value of their field id, child
// lists take the rows the row keeps under their definition number. A null row empties them.
// selectFirstRow on a child list leads back here with the child's id, so the parent ids must not
// form a ring, or the calls would not end.
void OV_ItemObject::showListRow(const QString &listModelId, OrveloItem *row, bool own)
{
    for (OV_UiBinding *binding : itemObjectValuesOf(m_bindingsByParentList, listModelId)) {
        const int fieldId = binding->definitionItem() ? binding->definitionItem()->fieldId() : -1;
        showValue(binding, row && fieldId >= 0 ? itemObjectRowValue(*row, fieldId) : QVariant(), own);
        if (binding->dataDefNo() < 0)
            continue;
        const QList<QAbstractItemView *> views = m_viewsByDataDefNo.values(binding->dataDefNo());
        for (QAbstractItemView *view : views) {
            // Records with different keys can have the same definition number. Only a view made
            // for this record is filled; the others may hang on another list.
            if (m_viewBindings.value(view) != binding)
                continue;
            if (OV_ClassificationAttributeModel_2 *attributes = m_attributeModels.value(binding->dataDefNo())) {
                // Built when a tree of the model is shown: a hidden tree
                // costs nothing per article.
                m_pendingAttributes.insert(attributes, {row ? row->value(QStringLiteral("Id")) : QVariant(),
                                                        row ? row->list(binding->dataDefNo()) : QList<OrveloItem>()});
                if (attributeTreeVisible(attributes))
                    fillPendingAttributes(attributes);
                continue;
            }
            OV_DynamicObjectModel *model = detailModel(binding->dataDefNo());
            const QList<OrveloItem> rows = row ? row->list(binding->dataDefNo()) : QList<OrveloItem>();
            if (rows.isEmpty())
                settlePendingResizes(model);
            model->setItems(rows);
            model->setReadOnly(own);
            model->setParentValue(row ? row->value(QStringLiteral("Id")) : QVariant());
            setListParent(model, model->dataDef, row);
            // Comes last, because choosing the row passes its values on to the next level, and by
            // then the rows, parent value and links have to be set.
            selectFirstRow(view);
        }
    }
}

void OV_ItemObject::restoreSelections()
{
    // Runs after the lists have shown their first rows, so a list whose remembered row is missing
    // in this article keeps its first one. The views come in the order they were connected.
    // Choosing a row in a parent list fills its child list anew, so a parent connected before its
    // child is restored first, and the child is then searched in its final rows.
    for (QAbstractItemView *view : std::as_const(m_tableViews)) {
        QItemSelectionModel *selection = view->selectionModel();
        const auto saved = m_savedSelections.constFind(selection);
        const QAbstractItemModel *model = itemObjectSourceModel(view);
        if (saved == m_savedSelections.constEnd() || !model || model->rowCount() == 0)
            continue;
        // The source model finds the row by its key fields; the view's row
        // is that row through the proxy.
        const QModelIndexList hits = model->match(model->index(0, 0), Qt::UserRole + 1,
                                                  QVariant::fromValue(saved.value()), 1, Qt::MatchExactly);
        const QModelIndex shown = hits.isEmpty() ? QModelIndex() : itemObjectViewIndex(view, hits.first());
        if (shown.isValid())
            selection->setCurrentIndex(shown, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    }
}
