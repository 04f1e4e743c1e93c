#include "gui/editor/OV_ItemObject.h"

#include "core/QtCompat.h"
#include "core/items/OrveloItem.h"
#include "core/items/Orvelo_Artikel.h"
#include "datadefadmin/OV_DataDefinitionItem.h"
#include "datadefadmin/OV_DataDefinitionRegistry.h"
#include "db/OV_TransactionScope.h"
#include "db/tables/Orvelo_Artikel_Db_Object.h"
#include "core/datadef/OV_DataObjectManager.h"
#include "editor/OV_UiEntry.h"
#include "models/OV_DynamicObjectModel.h"
#include "gui/editor/uikit/OV_CheckBox.h"
#include "gui/editor/uikit/OV_DateEdit.h"
#include "gui/editor/uikit/OV_LineEdit.h"
#include "gui/editor/uikit/OV_TextEdit.h"
#include "gui/editor/uikit/OV_UiBinding.h"
#include "gui/editor/uikit/OV_UiComboBox.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDateTime>
#include <QDebug>
#include <QEvent>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPalette>
#include <QPushButton>
#include <QStyle>
#include <QTextEdit>

namespace {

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
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Text, colour);
    widget->setPalette(palette);
}

QString itemObjectText(const QVariant &value)
{
    return Qt5Compat::isNull(value) ? QString() : value.toString();
}

// A write of an empty text removes the value.
QVariant itemObjectStoredForm(const QVariant &value)
{
    if (value.typeId() == QMetaType::QString && value.toString().isEmpty())
        return QVariant();
    return value;
}

bool itemObjectSameValue(const QVariant &stored, const QVariant &edited)
{
    const bool storedEmpty = Qt5Compat::isNull(stored) || itemObjectText(stored).isEmpty();
    const bool editedEmpty = Qt5Compat::isNull(edited) || itemObjectText(edited).isEmpty();
    if (storedEmpty || editedEmpty)
        return storedEmpty == editedEmpty;
    return Qt5Compat::equals(stored, edited) || itemObjectText(stored) == itemObjectText(edited);
}

} // namespace

OV_ItemObject::OV_ItemObject(QObject *parent)
    : QObject(parent)
{
    qRegisterMetaType<OV_UiParameterSet *>("OV_DataDefinitionParameterList*");
    qRegisterMetaType<QWidget *>("QWidget*");
}

OV_ItemObject::~OV_ItemObject() = default;

void OV_ItemObject::setCodeListLookup(const CodeListLookup &lookup)
{
    itemObjectCodeListLookup() = lookup;
}

// ---- binding records ----

OV_UiBinding *OV_ItemObject::bindingFor(const OV_UiEntry &entry)
{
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
    m_ownedBindings.push_back(std::make_unique<OV_UiBinding>());
    OV_UiBinding *binding = m_ownedBindings.back().get();
    OV_DataDefinitionRegistry *registry = OV_DataDefinitionRegistry::instance();
    registry->articleDefinitionItem();
    OV_DataDefinitionItem *item = registry->definitionItem(entry.dataDefId());
    if (!item) {
        qDebug().noquote() << QStringLiteral("bindParamter Error, data def id %1  not found").arg(entry.dataDefId());
    } else {
        binding->setDefinitionItem(item);
        const auto levels = entry.parameterTypeMap();
        OV_DataDefinitionParameterList params;
        for (auto it = levels.cbegin(); it != levels.cend(); ++it) {
            const auto known = m_uiParameters.constFind(it.value());
            if (known == m_uiParameters.constEnd())
                continue;
            params.setParameter(it.key(), known.value());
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
    if (binding) {
        if (control) {
            control->setFieldReadOnly(entry.readOnly());
            control->setDataDefId(binding->dataDefId());
            control->setParentDataDefId(binding->parentDataDefId());
            control->setParamList(binding->paramList());
        }
        m_widgetBindings.insert(widget, binding);
        kindRegistry.insert(binding, widget);
        if (!entry.parentListModelId().isEmpty()) {
            binding->setParentListModelId(entry.parentListModelId());
            if (!m_bindingsByParentList.contains(entry.parentListModelId(), binding))
                m_bindingsByParentList.insert(entry.parentListModelId(), binding);
        }
    }
    m_entries.insert(widget, entry);
}

// ---- connecting controls ----

void OV_ItemObject::connectLineEdit(const OV_UiEntry &entry, OV_LineEdit *edit)
{
    connect(edit, &OV_LineEdit::massDataChange, this, &OV_ItemObject::sl_massDataChange);
    connect(edit, &QLineEdit::editingFinished, this, &OV_ItemObject::editingFinished);
    connect(edit, &QLineEdit::textChanged, this, &OV_ItemObject::lineEditTextChanged);
    connect(edit, &OV_LineEdit::localActionEvent, this, &OV_ItemObject::localActionEvent);
    OV_UiBinding *binding = bindingFor(entry);
    if (binding) {
        if (entry.hasMinMax()) {
            edit->setHasMinMax(true);
            edit->setMinValue(entry.minValue());
            edit->setMaxValue(entry.maxValue());
        }
        if (itemObjectCodeList(entry.dataDefId()))
            m_codeListLineEdits.insert(edit, entry.dataDefId());
    }
    bindControl(entry, edit, edit, binding, m_lineEdits);
}

void OV_ItemObject::connectTextEdit(const OV_UiEntry &entry, OV_TextEdit *edit)
{
    edit->installEventFilter(this);
    connect(edit, &OV_TextEdit::massDataChange, this, &OV_ItemObject::sl_massDataChange);
    connect(edit, &OV_TextEdit::localActionEvent, this, &OV_ItemObject::localActionEvent);
    connect(edit, &QTextEdit::textChanged, this, &OV_ItemObject::textEditTextChanged);
    OV_UiBinding *binding = bindingFor(entry);
    if (binding) {
        itemObjectApplyColour(edit, Qt::black);
        m_textEditBindings.insert(edit, binding);
    }
    bindControl(entry, edit, edit, binding, m_textEdits);
}

void OV_ItemObject::connectComboBox(const OV_UiEntry &entry, OV_UiComboBox *comboBox)
{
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
        comboBox->setEditable(true);
        connect(comboBox->lineEdit(), &QLineEdit::editingFinished, this,
                &OV_ItemObject::comboLineEditEditingFinished);
        comboBox->setCurrentIndex(-1);
    }
    bindControl(entry, comboBox, comboBox, binding, m_comboBoxes);
}

void OV_ItemObject::connectCheckBox(const OV_UiEntry &entry, OV_CheckBox *checkBox)
{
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
    m_widgetBindings.insert(container, binding);
    m_containers.insert(binding, container);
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
    if (known == m_uiParameters.constEnd()) {
        OV_UiParameter parameter;
        parameter.setId(name);
        m_uiParameters.insert(name, parameter);
    } else {
        int row = -1;
        if (QAbstractItemModel *model = comboBox->model()) {
            for (int r = 0; r < model->rowCount() && row < 0; ++r) {
                const QVariant data = model->index(r, 0).data(362);
                if (data.typeId() == known->value().typeId() && data == known->value())
                    row = r;
            }
        }
        comboBox->setCurrentIndex(row);
    }
    connect(comboBox, &QComboBox::currentIndexChanged, this, &OV_ItemObject::languageComboBoxIndexChanged);
}

void OV_ItemObject::clearBindings()
{
    m_article = nullptr;
    m_viewsByListModelId.clear();
    m_widgetBindings.clear();
    m_textEditBindings.clear();
    m_codeListLineEdits.clear();
    m_codeListComboBoxes.clear();
    for (BindingSet *kind : {&m_lineEdits, &m_textEdits, &m_containers, &m_comboBoxes, &m_checkBoxes, &m_dateEdits})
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
    m_ownedBindings.clear();
    m_lastChangedTextEdit = nullptr;
    m_viewBindings.clear();
    m_viewsByDataDefId.clear();
    m_viewsByDataDefNo.clear();
    m_selectionViews.clear();
    m_savedSelections.clear();
    m_tableViews.clear();
    // The UI parameters keep their values: a rebuilt form shows the same
    // language as before.
}

QWidget *OV_ItemObject::widgetForDataDefId(const QString &dataDefId, const QString &parameterValue) const
{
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
    const QList<int> details = m_article->dataDef().detailDataDefNos();
    for (auto it = m_detailModels.cbegin(); it != m_detailModels.cend(); ++it) {
        if (!details.contains(it.key()))
            continue;
        // Changed or new rows, or rows removed since the list was shown.
        const QList<OrveloItem> rows = it.value()->items();
        if (!it.value()->changedItems().isEmpty() || rows.size() != m_shownRowCounts.value(it.key()))
            m_article->setList(it.key(), rows);
    }
}

void OV_ItemObject::setArticle(OrveloItem *article, int keyFieldId)
{
    // Rows edited in the lists go into the article that is left.
    storeListsInArticle();
    m_article = article;
    if (m_article)
        m_alternativeMode = !m_article->value(QStringLiteral("BaseArticleId")).toUuid().isNull();
    for (auto it = m_widgetBindings.cbegin(); it != m_widgetBindings.cend(); ++it) {
        if (it.value()->isRowBound())
            showValue(it.value(), QVariant(), false);
        else
            refreshControl(it.value());
    }
    m_fillingLists = true;
    m_shownRowCounts.clear();
    const QList<int> details = m_article ? m_article->dataDef().detailDataDefNos() : QList<int>();
    const QVariant parentValue = m_article ? m_article->value(keyFieldId) : QVariant();
    for (auto it = m_detailModels.cbegin(); it != m_detailModels.cend(); ++it) {
        OV_DynamicObjectModel *model = it.value();
        if (!m_article || !details.contains(it.key())) {
            model->setItems({});
            continue;
        }
        // The flag tells whether the rows are the article's own.
        bool own = false;
        const QList<OrveloItem> rows = m_article->list(it.key(), &own);
        model->setItems(rows);
        model->setReadOnly(own);
        model->setParentValue(parentValue);
        m_shownRowCounts.insert(it.key(), rows.size());
    }
    if (m_article) {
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
    if (!m_article || !binding->definitionItem())
        return QVariant();
    return m_article->valueByPath(binding->definitionItem(), binding->paramList(), own);
}

void OV_ItemObject::refreshControl(OV_UiBinding *binding)
{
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

void OV_ItemObject::showValue(OV_UiBinding *binding, const QVariant &value, bool own)
{
    const QString text = itemObjectText(value);
    const bool isNull = Qt5Compat::isNull(value);

    for (QWidget *w : m_checkBoxes.values(binding)) {
        auto *box = static_cast<OV_CheckBox *>(w);
        box->setMarked(own);
        box->setUpdatesEnabled(false);
        if (isNull)
            box->setCheckState(Qt::PartiallyChecked);
        else
            box->setCheckState(value.toBool() ? Qt::Checked : Qt::Unchecked);
        box->setUpdatesEnabled(true);
    }
    for (QWidget *w : m_lineEdits.values(binding)) {
        auto *edit = static_cast<OV_LineEdit *>(w);
        const int maxLength = m_lineEditMaxLengths.value(edit, 0);
        if (!edit->isFieldReadOnly()) {
            setClearAction(edit, own && !text.isEmpty());
            itemObjectApplyColour(edit, itemObjectTextColour(own, maxLength > 0 && text.size() > maxLength));
        }
        // Kept for every line edit: the text-changed colouring reads it, and
        // an own value without maximum length must stay blue as well.
        m_lineEditOwnFlags.insert(edit, own);
        if (edit->text() != text) {
            edit->setText(text);
            edit->setModified(false);
        }
    }
    for (QWidget *w : m_textEdits.values(binding)) {
        auto *edit = static_cast<OV_TextEdit *>(w);
        const int maxLength = m_textEditMaxLengths.value(edit, 0);
        itemObjectApplyColour(edit, itemObjectTextColour(own, maxLength > 0 && text.size() > maxLength));
        m_textEditOwnFlags.insert(edit, own);
        if (edit->toPlainText() != text) {
            edit->setPlainText(text);
            // Shown, not typed: nothing to save.
            edit->setTextChanged(false);
        }
    }
    for (QWidget *w : m_dateEdits.values(binding)) {
        auto *edit = static_cast<OV_DateEdit *>(w);
        const QSignalBlocker block(edit);
        if (isNull) {
            edit->clearDate();
        } else if (value.typeId() == QMetaType::QDateTime) {
            edit->setDate(value.toDateTime().date());
        } else {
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
    for (QWidget *w : m_comboBoxes.values(binding)) {
        auto *combo = static_cast<OV_UiComboBox *>(w);
        const QSignalBlocker block(combo);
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
    if (!m_article || !binding)
        return false;
    if (binding->isRowBound())
        return writeRowValue(binding, value);
    if (!binding->definitionItem())
        return false;
    // The value shown already: nothing to save, unless an inherited value
    // is entered and so becomes the article's own.
    bool own = false;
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
    if (current.isValid())
        return list->model()->setData(current, value, binding->dataDefNo());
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

bool OV_ItemObject::saveArticle(OV_UiBinding *binding, const QVariant &value)
{
    // The article as stored: put back when the save fails, so that no later
    // save writes the refused value.
    const OrveloItem stored(*m_article);
    if (!OrveloItem::changeValueByPath(m_article, binding->definitionItem()->fieldId(), value,
                                       binding->definitionItem(), binding->paramList()))
        return false;
    const QList<OV_UiBinding *> sharing = m_bindingsByKey.values(binding->bindingKey());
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
        saved = scope.end() && saved;
        error = saved ? QString() : (m_tableObject->lastError().isEmpty() ? scope.lastError() : m_tableObject->lastError());
    }
    if (!saved) {
        *m_article = stored;
        refreshKey(binding);
        critical(nullptr, tr("Save data error"), error);
        return false;
    }
    const QString parent = binding->parentDataDefId();
    if (parent == QLatin1String("MedienTextGroup") || parent == QLatin1String("Medien"))
        emit articleDataChanged(static_cast<Orvelo_Artikel *>(m_article));
    if (binding->dataDefId().toUpper() == QLatin1String("UMVERPACKUNGEAN")
        || binding->definitionItem()->name().toUpper() == QLatin1String("UMVERPACKUNGEAN"))
        emit articleBAandVPEChanged(itemObjectText(value));
    return true;
}

bool OV_ItemObject::refuseOverLong(QWidget *control, const QString &text, int maxLength)
{
    if (maxLength <= 0 || text.size() <= maxLength)
        return false;
    critical(control, tr("Orvelo Itemvault - Error"),
             tr("The text has %1 characters; this field takes at most %2.\nThe text won't be saved.")
                 .arg(text.size())
                 .arg(maxLength));
    return true;
}

void OV_ItemObject::critical(QWidget *near, const QString &title, const QString &text)
{
    QMessageBox::critical(near ? near->window() : nullptr, title, text);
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
    if (!binding || !edit->isModified())
        return;
    const QString text = edit->text();
    if (edit->hasMinMax()) {
        bool isInt = false;
        const int number = text.toInt(&isInt, 10);
        if (isInt && (number < edit->minValue() || number > edit->maxValue())) {
            critical(edit, tr("Orvelo Itemvault - Error"),
                     tr("Value is not in range of the field!\nValue wont be saved!\n(min %1 / max %2)")
                         .arg(edit->minValue())
                         .arg(edit->maxValue()));
            return;
        }
    }
    if (refuseOverLong(edit, text, m_lineEditMaxLengths.value(edit, 0)))
        return;
    edit->setModified(false);
    if (writeValue(binding, text)) {
        refreshControl(binding);
        afterTextSaved(edit);
    }
}

bool OV_ItemObject::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusOut) {
        auto *edit = qobject_cast<OV_TextEdit *>(watched);
        OV_UiBinding *binding = edit ? m_textEditBindings.value(edit) : nullptr;
        if (binding && edit->isTextChanged() && edit == m_lastChangedTextEdit) {
            const QString text = edit->toPlainText();
            if (!refuseOverLong(edit, text, m_textEditMaxLengths.value(edit, 0))) {
                edit->setTextChanged(false);
                if (writeValue(binding, text)) {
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
    if (length == 0)
        return;
    itemObjectApplyColour(control, itemObjectTextColour(own, maxLength > 0 && length > maxLength));
}

void OV_ItemObject::lineEditTextChanged(const QString &text)
{
    auto *edit = qobject_cast<QLineEdit *>(sender());
    if (!edit)
        return;
    showCounterAndColour(edit, m_lineEditCounters.value(edit), int(text.size()), m_lineEditMaxLengths.value(edit, 0),
                         m_lineEditOwnFlags.value(edit, false));
}

void OV_ItemObject::textEditTextChanged()
{
    auto *edit = qobject_cast<OV_TextEdit *>(sender());
    if (!edit)
        return;
    edit->setTextChanged(true);
    m_lastChangedTextEdit = edit;
    showCounterAndColour(edit, m_textEditCounters.value(edit), int(edit->toPlainText().size()),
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
    switch (box->checkState()) {
    case Qt::Checked:
        next = true;
        break;
    case Qt::Unchecked:
        next = (m_alternativeMode && !own) ? true : false;
        break;
    case Qt::PartiallyChecked:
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
    refreshControl(binding);
    box->update();
}

void OV_ItemObject::comboBoxIndexChanged()
{
    auto *combo = qobject_cast<OV_UiComboBox *>(sender());
    OV_UiBinding *binding = combo ? m_widgetBindings.value(combo) : nullptr;
    if (!binding)
        return;
    QString code;
    if (combo->currentIndex() >= 0 && combo->model())
        code = combo->model()->index(combo->currentIndex(), 1).data().toString();
    writeValue(binding, code);
    refreshControl(binding);
}

void OV_ItemObject::comboLineEditEditingFinished()
{
    auto *lineEdit = qobject_cast<QLineEdit *>(sender());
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
    writeValue(binding, edit->isEmptyDate() ? QVariant(QMetaType(QMetaType::QDate)) : QVariant(edit->dateTime()));
    refreshControl(binding);
}

void OV_ItemObject::clearAlternativData(bool checked)
{
    Q_UNUSED(checked)
    auto *action = qobject_cast<QAction *>(sender());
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
        if (binding->isRowBound() && list && list->currentIndex().isValid())
            m_massChangeRowItem = list->currentIndex().data(Qt::UserRole).value<OrveloItem *>();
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
    OV_DynamicObjectModel *model = m_detailModels.value(dataDefNo);
    if (!model) {
        model = new OV_DynamicObjectModel(this);
        model->setTableName(OV_DataObjectManager::instance()->dataDefName(dataDefNo));
        connect(model, &OV_ItemModelBase::error, this, &OV_ItemObject::modelError);
        m_detailModels.insert(dataDefNo, model);
    }
    return model;
}

QAbstractItemModel *OV_ItemObject::modelForDataDefNo(int dataDefNo) const
{
    return m_detailModels.value(dataDefNo);
}

QString OV_ItemObject::listDescription(const QString &listModelId) const
{
    const OV_UiEntry entry = m_entries.value(m_viewsByListModelId.value(listModelId));
    return entry.isNull() ? listModelId : entry.description();
}

void OV_ItemObject::connectTableView(const OV_UiEntry &entry, OV_TableView *view)
{
    connect(view, &OV_TableView::localActionEvent, this, &OV_ItemObject::localActionEvent);
    connect(view, &OV_TableView::massDataChange, this, &OV_ItemObject::sl_massDataChange);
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
    view->setModel(detailModel(binding->dataDefNo()));
    QItemSelectionModel *selection = view->selectionModel();
    m_selectionViews.insert(selection, view);
    m_entries.insert(selection, entry);
    connect(selection, &QItemSelectionModel::currentChanged, this, &OV_ItemObject::tableViewCurrentChanged);
}

void OV_ItemObject::selectFirstRow(QAbstractItemView *view)
{
    QAbstractItemModel *model = view->model();
    if (!model || model->rowCount() == 0) {
        // No row: whatever shows the current row shows nothing.
        const OV_UiEntry entry = m_entries.value(view);
        if (!entry.isNull() && !entry.listModelId().isEmpty())
            showListRow(entry.listModelId(), nullptr, false);
        return;
    }
    view->selectionModel()->setCurrentIndex(model->index(0, 0),
                                            QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    if (auto *table = qobject_cast<QTableView *>(view))
        table->resizeColumnsToContents();
}

void OV_ItemObject::tableViewCurrentChanged(const QModelIndex &current, const QModelIndex &previous)
{
    Q_UNUSED(previous)
    auto *selection = qobject_cast<QItemSelectionModel *>(sender());
    QAbstractItemView *view = m_selectionViews.value(selection);
    if (!view)
        return;
    OrveloItem *row = current.isValid() ? current.data(Qt::UserRole).value<OrveloItem *>() : nullptr;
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
        if (key.fieldIds.isEmpty())
            m_savedSelections.remove(selection);
        else
            m_savedSelections.insert(selection, key);
    }
    const OV_UiEntry entry = m_entries.value(view);
    auto *model = qobject_cast<OV_ItemModelBase *>(view->model());
    if (!entry.isNull() && !entry.listModelId().isEmpty())
        showListRow(entry.listModelId(), row, row && model && model->isReadOnly());
}

void OV_ItemObject::showListRow(const QString &listModelId, OrveloItem *row, bool own)
{
    const QList<OV_UiBinding *> children = m_bindingsByParentList.values(listModelId);
    for (OV_UiBinding *binding : children) {
        const int fieldId = binding->definitionItem() ? binding->definitionItem()->fieldId() : -1;
        showValue(binding, row && fieldId >= 0 ? row->value(fieldId) : QVariant(), own);
        for (auto it = m_viewBindings.cbegin(); it != m_viewBindings.cend(); ++it) {
            if (it.value() != binding || binding->dataDefNo() < 0)
                continue;
            OV_DynamicObjectModel *model = detailModel(binding->dataDefNo());
            model->setItems(row ? row->list(binding->dataDefNo()) : QList<OrveloItem>());
            model->setReadOnly(own);
            selectFirstRow(it.key());
        }
    }
}

void OV_ItemObject::restoreSelections()
{
    for (QAbstractItemView *view : std::as_const(m_tableViews)) {
        QItemSelectionModel *selection = view->selectionModel();
        const auto saved = m_savedSelections.constFind(selection);
        QAbstractItemModel *model = view->model();
        if (saved == m_savedSelections.constEnd() || !model || model->rowCount() == 0)
            continue;
        const QModelIndexList hits = model->match(model->index(0, 0), Qt::UserRole + 1,
                                                  QVariant::fromValue(saved.value()), 1, Qt::MatchExactly);
        if (!hits.isEmpty())
            selection->setCurrentIndex(hits.first(), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    }
}
