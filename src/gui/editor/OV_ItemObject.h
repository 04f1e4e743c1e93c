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
#include <utility>
#include <vector>

class OrveloItem;
class Orvelo_Artikel;
class Orvelo_Artikel_Db_Object;
class OV_CheckBox;
class OV_ClassificationAttributeModel_2;
class OV_ItemDelegate;
class OV_TreeView;
class OV_UiClassSystemClassesModel;
class OV_DateEdit;
class OV_LineEdit;
class OV_TextEdit;
class OV_UiBinding;
class OV_UiComboBox;
class OV_UiFieldControl;
class OV_DynamicObjectModel;
class OV_ItemObjectMediaModel;
class OV_ItemModelBase;
class OV_DataDef;
class Orvelo_Medien_DB_Object;
class OV_UiFlagsModel;
class OV_ArticleXFlags_DB_Object;
class QAbstractItemModel;
class QItemSelectionModel;
class QModelIndex;
class QAbstractItemView;
class QComboBox;
class QLabel;
class OV_ImageLabel;
class QMimeData;
class QLineEdit;
class QPushButton;
class QTableView;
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

    // The article's table object; the detail lists write their rows through
    // its detail table objects. Null: edits stay in memory.
    void setTableObject(Orvelo_Artikel_Db_Object *tableObject);

    void connectLineEdit(const OV_UiEntry &entry, OV_LineEdit *edit);
    void connectTextEdit(const OV_UiEntry &entry, OV_TextEdit *edit);
    void connectComboBox(const OV_UiEntry &entry, OV_UiComboBox *comboBox);
    void connectCheckBox(const OV_UiEntry &entry, OV_CheckBox *checkBox);
    void connectDateEdit(const OV_UiEntry &entry, OV_DateEdit *dateEdit);
    void connectButton(const OV_UiEntry &entry, QPushButton *button);
    void connectParameterComboBox(const OV_UiEntry &entry, QComboBox *comboBox);
    void connectContainer(const OV_UiEntry &entry, QWidget *container);
    // A picture label shows the picture its field's text names.
    void connectImage(const OV_UiEntry &entry, OV_ImageLabel *label);
    // A list of the article, or of the current row of its parent list.
    void connectTableView(const OV_UiEntry &entry, OV_TableView *view);
    // The classification attribute tree of the current classification row.
    void connectTreeView(const OV_UiEntry &entry, OV_TreeView *view);

    // The form builder's tables of maximum lengths and size counters.
    void setLineEditMaxLengths(const QHash<QLineEdit *, int> &lengths) { m_lineEditMaxLengths = lengths; }
    void setLineEditCounters(const QHash<QLineEdit *, QLabel *> &counters) { m_lineEditCounters = counters; }
    void setTextEditMaxLengths(const QHash<QTextEdit *, int> &lengths) { m_textEditMaxLengths = lengths; }
    void setTextEditCounters(const QHash<QTextEdit *, QLabel *> &counters) { m_textEditCounters = counters; }

    // Code-list completion of the bound line edits and combo boxes; the
    // value lists again after the code lists changed.
    void installCompleters();
    void refreshValueLists();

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
    QList<QAbstractItemView *> treeViews() const { return m_treeViews; }
    // The item shown by a list row: the pointer of role 256, else the
    // record pointer of role 362 (a classification row); null without one.
    static OrveloItem *rowItem(const QModelIndex &index);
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
    // The current article was saved; the article cache's entry (the current
    // article) holds what was stored.
    void articleStored(const QUuid &articleId);
    void articleBAandVPEChanged(const QString &val);
    void currentArticleIdForFlags(const QUuid &articleId);
    void flagEntriesSignal(const QList<OV_FlagEntry> &flagEntries);
    void flagChanged();
    // Files or addresses dropped onto a picture label.
    void dropImageData(const QMimeData *pMimeData);
    void tableViewDoubleClicked(const QString &dataDefId);
    void mimeDataDroped(const QString &dataDefId, const QMimeData *pMimeData, QAbstractItemModel *pModel);
    void treeViewDoubleClickWithWidget(QWidget *pWidget);
    // The class of a classification row changed: attribute trees rebuild.
    void classificationClassChanged();
    void classificationAttribValueChanged();
    void currentClassificationChanged(const QModelIndex &current);

public slots:
    // The binding's own texts (size counters, list headers) in the current
    // language.
    void retranslateUi();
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
    // A class was chosen in a classification row.
    void sl_classificationClassChanged(const QModelIndex &current);
    void deleteClassificationAttributeValue(const QModelIndex &index);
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
    // The bits of the kinds of control a binding has (OV_UiBinding::controlKinds).
    enum ControlKind {
        KindLineEdit = 0x01,
        KindTextEdit = 0x02,
        KindContainer = 0x04,
        KindComboBox = 0x08,
        KindCheckBox = 0x10,
        KindDateEdit = 0x20,
        KindImageLabel = 0x40
    };
    // The bit of a registry of controls below.
    int controlKind(const BindingSet &kindRegistry) const;

    void refreshControl(OV_UiBinding *binding);
    void refreshKey(OV_UiBinding *binding);
    void showValue(OV_UiBinding *binding, const QVariant &value, bool own);
    // Writes and saves; false when the edit was refused or the save failed
    // (the article and the controls then show the stored value again).
    bool writeValue(OV_UiBinding *binding, const QVariant &value);
    bool writeRowValue(OV_UiBinding *binding, const QVariant &value);
    bool saveArticle(OV_UiBinding *binding, const QVariant &value);
    // After a refused save: the article as stored.
    void restoreArticle(const OrveloItem &stored);
    // Reads the current article from the database into the same object;
    // false when there is none or it could not be read.
    bool rereadArticle();
    // After list rows were written: the article as stored, then articleStored.
    void rowsStored();
    // The creation state (0 auto, 1 user, 2 translated) of a saved text.
    void markTextCreationState(OV_UiBinding *binding, int state);
    QVariant articleValue(OV_UiBinding *binding, bool *own) const;
    void setClearAction(QLineEdit *lineEdit, bool show);
    // A text longer than a positive maximum is refused with a message.
    bool refuseOverLong(QWidget *control, const QString &text, int maxLength);
    // The number type (QMetaType id) of a binding's field: its column's when
    // that is a number, else its data parameter's; 0 for other fields. Such a
    // field shows its number by the control's locale and takes the number
    // that the typed text reads as (OV_NumberText::parseInput).
    int numberType(const OV_UiBinding *binding) const;
    // The refusal of a typed value, with m_refusingInput set while it shows.
    void refuseInput(QWidget *edit, const QString &title, const QString &text);
    void lineEditTextChangedOf(QLineEdit *edit, const QString &text);
    void tableViewCurrentChangedIn(QItemSelectionModel *selection, const QModelIndex &current);
    void textEditTextChangedOf(OV_TextEdit *edit);
    void showCounterAndColour(QWidget *control, QLabel *counter, int length, int maxLength, bool own);
    // Texts edited in a line or text edit: the creation state after a save.
    template <class Edit>
    void afterTextSaved(Edit *edit);
    void critical(QWidget *near, const QString &title, const QString &text);
    OV_DynamicObjectModel *detailModel(int dataDefNo);
    // The media list ("Medien") of a number, created on first use.
    OV_ItemObjectMediaModel *mediaModel(int dataDefNo);
    // The media table takes the article table's connection when that was
    // opened or changed after the table object was set.
    void followTableConnection();
    // The classification list and the attribute trees, one model per number.
    OV_UiClassSystemClassesModel *classesModel(int dataDefNo);
    OV_ClassificationAttributeModel_2 *attributeModel(int dataDefNo);
    OV_ItemDelegate *newDelegate(QAbstractItemView *view, OV_UiBinding *binding);
    // The class of the current classification row becomes the manager's
    // current class.
    void currentClassificationEntryChanged(const QModelIndex &current);
    void classificationSaved();
    void expandClassificationTrees();
    // Attribute rows wait until a tree of their model is shown (or the
    // model is asked for).
    bool attributeTreeVisible(const OV_ClassificationAttributeModel_2 *model) const;
    void fillPendingAttributes(OV_ClassificationAttributeModel_2 *model) const;
    void fillAllPendingAttributes();
    void attachTableObject(int dataDefNo, OV_DynamicObjectModel *model);
    // The flags list of a number, created on first use.
    OV_UiFlagsModel *flagsModel(int dataDefNo);
    void attachFlagTable(OV_UiFlagsModel *model);
    void showFlags();
    // The link values a new row of the list takes from its parent (the
    // article or the parent list's current row).
    void setListParent(OV_ItemModelBase *model, const OV_DataDef &def, const OrveloItem *parent);
    // An article list shown in its model (null article: no rows), and the
    // model's rows written back into the article when they changed.
    void showArticleList(int dataDefNo, OV_ItemModelBase *model, const OV_DataDef &def, const QList<int> &details,
                         const QVariant &parentValue);
    void storeArticleList(int dataDefNo, OV_ItemModelBase *model);
    // One row write of a detail list with the article's "LastChanged" in
    // one transaction; on failure the article is put back and the user told.
    bool writeListRow(const std::function<bool()> &write);
    // Shows a row (null: none) in the controls and child lists of a list.
    void showListRow(const QString &listModelId, OrveloItem *row, bool own);
    void selectFirstRow(QAbstractItemView *view);
    // The current row of a list shown in its child lists and controls (what
    // a change of the current row runs).
    void currentRowShown(QItemSelectionModel *selection, const QModelIndex &current, bool classification);
    // Columns take the width of their contents; a hidden view takes it when
    // it is shown (the same widths, without the cost per article).
    // Commits an open cell editor of any list into its row and closes it.
    void finishCellEditing();
    void resizeColumnsWhenShown(QTableView *table);
    // Before a model loses its rows: pending widths from the rows it had.
    void settlePendingResizes(const QAbstractItemModel *model);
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
    BindingSet m_imageLabels;
    // Always empty: the controls of a kind a binding does not have.
    const BindingSet m_noControls;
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
    QHash<int, OV_ItemObjectMediaModel *> m_mediaModels;
    // The media rows on the table object's connection.
    std::unique_ptr<Orvelo_Medien_DB_Object> m_mediaTable;
    // While setArticle fills the lists, selections are not remembered.
    bool m_fillingLists = false;
    QHash<int, OV_UiFlagsModel *> m_flagModels;
    QHash<int, OV_UiClassSystemClassesModel *> m_classModels;
    QHash<int, OV_ClassificationAttributeModel_2 *> m_attributeModels;
    QList<QAbstractItemView *> m_treeViews;
    QList<QPointer<OV_TreeView>> m_classificationTrees;
    struct PendingAttributes
    {
        QVariant parentValue;
        QList<OrveloItem> rows;
    };
    mutable QHash<OV_ClassificationAttributeModel_2 *, PendingAttributes> m_pendingAttributes;
    // The article's flag rows on the table object's connection.
    std::unique_ptr<OV_ArticleXFlags_DB_Object> m_articleFlagTable;
    // Errors of the list models during a row write: shown once, as the
    // save error.
    bool m_inRowWrite = false;
    // The creation state of the text being saved; -1 for other values.
    int m_pendingCreationState = -1;
    // A refusal of a typed number is on screen: the focus it takes from the
    // line edit refuses nothing more.
    bool m_refusingInput = false;
    QString m_rowWriteError;
    // Hidden table views whose columns take their contents' widths when shown.
    QHash<QAbstractItemView *, QPointer<QAbstractItemView>> m_pendingResizes;
    // The number of rows each article list had when it was shown.
    QHash<int, qsizetype> m_shownRowCounts;
    // What a new row of a list takes, read from its definition once per
    // model: the default values, the master-key field and the pairs of
    // parent field and detail field.
    struct ListLinks
    {
        QHash<int, QVariant> defaults;
        int masterKeyFieldId = -1;
        QList<std::pair<int, int>> foreignKeys;
    };
    QHash<const OV_ItemModelBase *, ListLinks> m_listLinks;
};
