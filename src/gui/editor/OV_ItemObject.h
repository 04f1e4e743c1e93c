#pragma once

#include "core/items/OV_FlagEntry.h"
#include "core/items/OV_UiParameter.h"
#include "core/items/OV_UiParameterSet.h"
#include "editor/OV_UiEntry.h"
#include "gui/editor/uikit/OV_TableView.h"
#include "models/OV_DynamicRowsModel.h"

#include <QHash>
#include <QList>
#include <QMultiHash>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUuid>
#include <QVariant>

#include <functional>
#include <memory>
#include <vector>

class OrveloItem;
class Orvelo_Artikel;
class Orvelo_Artikel_Db_Object;
class OV_CheckBox;
class OV_DateEdit;
class OV_LineEdit;
class OV_TextEdit;
class OV_UiBinding;
class OV_UiComboBox;
class OV_UiFieldControl;
class OV_DynamicObjectModel;
class QAbstractItemModel;
class QItemSelectionModel;
class QModelIndex;
class QAbstractItemView;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTextEdit;
class QWidget;

// The binding of the generated article editor: each control is handed over
// with its UI entry, bound to a field by the entry's data-definition id, shows
// the current article's value and writes every edit back into the article,
// which is saved at once (one transaction per edit). Requests of the controls
// (mass data change, editor actions, buttons) travel on as signals.
class OV_ItemObject : public QObject, public OV_TableViewHost
{
    Q_OBJECT
public:
    using BindingSet = QMultiHash<OV_UiBinding *, QWidget *>;
    // The code-list model of a data-definition id, or null. The
    // classification layer installs the lookup; until then there is none and
    // code-list combo boxes take free text.
    using CodeListLookup = std::function<QAbstractItemModel *(const QString &dataDefId)>;

    explicit OV_ItemObject(QObject *parent = nullptr);
    ~OV_ItemObject() override;

    static void setCodeListLookup(const CodeListLookup &lookup);

    void setTableObject(Orvelo_Artikel_Db_Object *tableObject) { m_tableObject = tableObject; }

    void connectLineEdit(const OV_UiEntry &entry, OV_LineEdit *edit);
    void connectTextEdit(const OV_UiEntry &entry, OV_TextEdit *edit);
    void connectComboBox(const OV_UiEntry &entry, OV_UiComboBox *comboBox);
    void connectCheckBox(const OV_UiEntry &entry, OV_CheckBox *checkBox);
    void connectDateEdit(const OV_UiEntry &entry, OV_DateEdit *dateEdit);
    void connectButton(const OV_UiEntry &entry, QPushButton *button);
    void connectParameterComboBox(const OV_UiEntry &entry, QComboBox *comboBox);
    void connectContainer(const OV_UiEntry &entry, QWidget *container);
    // A list of the article, or of the current row of its parent list.
    void connectTableView(const OV_UiEntry &entry, OV_TableView *view);

    // The form builder's tables of maximum lengths and size counters.
    void setLineEditMaxLengths(const QHash<QLineEdit *, int> &lengths) { m_lineEditMaxLengths = lengths; }
    void setLineEditCounters(const QHash<QLineEdit *, QLabel *> &counters) { m_lineEditCounters = counters; }
    void setTextEditMaxLengths(const QHash<QTextEdit *, int> &lengths) { m_textEditMaxLengths = lengths; }
    void setTextEditCounters(const QHash<QTextEdit *, QLabel *> &counters) { m_textEditCounters = counters; }

    // Forgets every control and binding before the form is built again; the
    // values of the UI parameters stay.
    void clearBindings();

    void setFlagEntries(const QList<OV_FlagEntry> &entries) { m_flagEntries = entries; }
    QList<OV_FlagEntry> flagEntries() const { return m_flagEntries; }
    void setArticle(OrveloItem *article, int keyFieldId);
    OrveloItem *article() const { return m_article; }
    bool isAlternativeMode() const override { return m_alternativeMode; }
    OrveloItem *massChangeRowItem() const { return m_massChangeRowItem; }

    // The UI parameters by name (for example the chosen text language).
    QHash<QString, OV_UiParameter> &uiParameters() { return m_uiParameters; }
    const QHash<QString, OV_UiParameter> &uiParameters() const { return m_uiParameters; }

    // Lookups; null when absent.
    OV_UiBinding *bindingForWidget(QWidget *widget) const { return m_widgetBindings.value(widget); }
    // A null entry when the object has none.
    OV_UiEntry entryForWidget(QObject *object) const { return m_entries.value(object); }
    QAbstractItemView *viewForListModelId(const QString &id) const override { return m_viewsByListModelId.value(id); }
    QString listDescription(const QString &listModelId) const override;
    QAbstractItemView *viewForDataDefId(const QString &dataDefId) const { return m_viewsByDataDefId.value(dataDefId); }
    // The list model of a data-definition number; null before a view of it
    // was bound. The models live as long as this object.
    QAbstractItemModel *modelForDataDefNo(int dataDefNo) const;
    QList<QAbstractItemView *> tableViews() const { return m_tableViews; }
    // The first bound control of the data-definition id whose level-0
    // parameter has the id parameterValue.
    QWidget *widgetForDataDefId(const QString &dataDefId, const QString &parameterValue) const;
    QList<OV_UiBinding *> bindingsForKey(const QString &key) const { return m_bindingsByKey.values(key); }

signals:
    void massDataChange(const QString &dataDefId, const QString &parentDataDefId,
                        OV_DataDefinitionParameterList *pParamList, const QString &input_value);
    void massDataChangeCheckBox(const QString &dataDefId, const QString &parentDataDefId,
                                OV_DataDefinitionParameterList *pParamList, const QString &input_value);
    void localActionEvent(const QString &dataDefId, const QString &parentDataDefId,
                          OV_DataDefinitionParameterList *pParamList, int actionId, QWidget *pWidget);
    void dataChanged();
    void saveUiState();
    void customAction(int actionId);
    void articleDataChanged(Orvelo_Artikel *article);
    void articleBAandVPEChanged(const QString &val);
    void currentArticleIdForFlags(const QUuid &articleId);
    void flagEntriesSignal(const QList<OV_FlagEntry> &flagEntries);

public slots:
    void sl_massDataChange(const QString &dataDefId, const QString &parentDataDefId,
                           OV_DataDefinitionParameterList *pParamList, const QString &input_value);
    void sl_massDataChangeCheckBox(const QString &dataDefId, const QString &parentDataDefId,
                                   OV_DataDefinitionParameterList *pParamList, const QString &input_value);
    void checkBoxClicked();
    void comboLineEditEditingFinished();
    void editingFinished();
    void pe_DateEditingFinished();
    void lineEditTextChanged(const QString &text);
    void textEditTextChanged();
    void comboBoxIndexChanged();
    void languageComboBoxIndexChanged(int index);
    void buttonClicked(bool val);
    void clearAlternativData(bool checked);
    void tableViewCurrentChanged(const QModelIndex &current, const QModelIndex &previous);
    // Errors of the list models: a box with the error text.
    void modelError(const QString &sError, const QString &errorDetails, int errorCode);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    OV_UiBinding *bindingFor(const OV_UiEntry &entry);
    OV_UiBinding *bindParameter(const OV_UiEntry &entry);
    // Identity, registries and parent list of a bound control.
    void bindControl(const OV_UiEntry &entry, QWidget *widget, OV_UiFieldControl *control, OV_UiBinding *binding,
                     BindingSet &kindRegistry);

    void refreshControl(OV_UiBinding *binding);
    void refreshKey(OV_UiBinding *binding);
    void showValue(OV_UiBinding *binding, const QVariant &value, bool own);
    // Writes and saves; false when the edit was refused or the save failed
    // (the article and the controls then show the stored value again).
    bool writeValue(OV_UiBinding *binding, const QVariant &value);
    bool writeRowValue(OV_UiBinding *binding, const QVariant &value);
    bool saveArticle(OV_UiBinding *binding, const QVariant &value);
    QVariant articleValue(OV_UiBinding *binding, bool *own) const;
    void setClearAction(QLineEdit *lineEdit, bool show);
    // A text longer than a positive maximum is refused with a message.
    bool refuseOverLong(QWidget *control, const QString &text, int maxLength);
    void showCounterAndColour(QWidget *control, QLabel *counter, int length, int maxLength, bool own);
    // Texts edited in a line or text edit: the creation state after a save.
    template <class Edit>
    void afterTextSaved(Edit *edit);
    void critical(QWidget *near, const QString &title, const QString &text);
    OV_DynamicObjectModel *detailModel(int dataDefNo);
    // Shows a row (null: none) in the controls and child lists of a list.
    void showListRow(const QString &listModelId, OrveloItem *row, bool own);
    void selectFirstRow(QAbstractItemView *view);
    void restoreSelections();
    void storeListsInArticle();

    Orvelo_Artikel_Db_Object *m_tableObject = nullptr;
    OrveloItem *m_article = nullptr;
    OrveloItem *m_massChangeRowItem = nullptr;
    bool m_alternativeMode = false;

    // Binding records by key; the records are owned here.
    QHash<QString, OV_UiBinding *> m_bindings;
    std::vector<std::unique_ptr<OV_UiBinding>> m_ownedBindings;
    QHash<QString, OV_UiParameter> m_uiParameters;

    QHash<QString, QAbstractItemView *> m_viewsByListModelId;
    QHash<QWidget *, OV_UiBinding *> m_widgetBindings;
    QHash<QTextEdit *, OV_UiBinding *> m_textEditBindings;
    QHash<QLineEdit *, QString> m_codeListLineEdits;
    QHash<QComboBox *, QString> m_codeListComboBoxes;
    BindingSet m_lineEdits;
    BindingSet m_textEdits;
    BindingSet m_containers;
    BindingSet m_comboBoxes;
    BindingSet m_checkBoxes;
    BindingSet m_dateEdits;
    QHash<QTextEdit *, int> m_textEditMaxLengths;
    QHash<QLineEdit *, int> m_lineEditMaxLengths;
    QHash<QTextEdit *, bool> m_textEditOwnFlags;
    QHash<QLineEdit *, bool> m_lineEditOwnFlags;
    QHash<QLineEdit *, QLabel *> m_lineEditCounters;
    QHash<QTextEdit *, QLabel *> m_textEditCounters;
    QList<OV_FlagEntry> m_flagEntries;
    QMultiHash<QString, OV_UiBinding *> m_bindingsByKey;
    QMultiHash<QString, OV_UiBinding *> m_bindingsByParentList;
    QHash<QObject *, OV_UiEntry> m_entries;
    QHash<QComboBox *, QString> m_parameterComboBoxes;
    QMultiHash<QString, OV_UiBinding *> m_bindingsByParameter;
    // The path levels at which a binding's list holds a UI parameter.
    QMultiHash<OV_UiBinding *, int> m_parameterLevels;
    QPointer<QTextEdit> m_lastChangedTextEdit;
    QHash<QAbstractItemView *, OV_UiBinding *> m_viewBindings;
    QHash<QString, QAbstractItemView *> m_viewsByDataDefId;
    QMultiHash<int, QAbstractItemView *> m_viewsByDataDefNo;
    QHash<QItemSelectionModel *, QAbstractItemView *> m_selectionViews;
    QHash<QItemSelectionModel *, OV_DynamicObjectModeltListEntry> m_savedSelections;
    QList<QAbstractItemView *> m_tableViews;
    // Survive clearBindings: the views of a rebuilt form take them again.
    QHash<int, OV_DynamicObjectModel *> m_detailModels;
    // While setArticle fills the lists, selections are not remembered.
    bool m_fillingLists = false;
    // The number of rows each article list had when it was shown.
    QHash<int, qsizetype> m_shownRowCounts;
};
