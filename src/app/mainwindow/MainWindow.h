#pragma once

#include "core/OV_Version.h"
#include "articlelist/OV_CheckedRowNode.h"
#include "core/items/ExpertSearchDef.h"
#include "core/items/OV_Error.h"
#include "core/items/OV_Result.h"
#include "core/items/OV_UiParameterSet.h"
#include "core/items/OrveloItem.h"
#include "core/items/Orvelo_Artikel.h"
#include "core/items/Orvelo_Assortment.h"

#include <QElapsedTimer>
#include <QHash>
#include <QJsonArray>
#include <QList>
#include <QModelIndex>
#include <QPersistentModelIndex>
#include <QPointer>
#include <QSet>
#include <QMainWindow>
#include <QSortFilterProxyModel>
#include <QString>
#include <QTimer>
#include <QTranslator>

#include "app/mainwindow/OV_MainWindowArea.h"
#include "articlelist/OV_ArticleListTreeModel.h"
#include <QUuid>

#include <optional>

class QAction;
class ORVMapEntry;
class QDialog;
class QActionGroup;
class QLabel;
class QMimeData;
class QUrl;
class QPushButton;
class QSpacerItem;
class ClickableLabel;
class OV_EClasses;
class ExpertSearchDef;
class OV_ArticleListTreeModel;
class OV_ArticleListTreeProxyModel;
class OV_AssortmentDelegate;
class QCheckBox;
class QMenu;
class OV_MaintenanceLogDialog;
class Orvelo_Artikel;
class OV_SmoothProgressBar;
class UIWidgetsDialog;
class MaintenanceMenu;

namespace Ui {
class MainWindow;
}

// The desktop program's main window, a shell over the process-wide
// MainController: it shows the controller's models and reports its errors.
class MainWindow : public QMainWindow
{
    Q_OBJECT
public:
    // article id -> text key -> id -> text, as a data-status check gives it.
    using ClassificationResults = QHash<QUuid, QHash<QString, QHash<QUuid, QString>>>;

    static QString versionText() { return OV_Version::program; }
    static QString processVersion();
    // The folder of the translation files: "Languages" beside the program.
    static QString languageFolder();
    // Writes the editor's view states as the whole UI-state file: an object
    // with "TreeViews" and "TableViews". An error when the file could not
    // be written; the former file is kept then.
    static OV_Result<> saveUiState(const QString &path, const QJsonArray &treeViews, const QJsonArray &tableViews);
    // The UI-state file of the system folder.
    static QString uiStateFile();
    // The data-status area's merge of classification results.
    static void mergeClassificationResults(ClassificationResults &into, const ClassificationResults &from);

    explicit MainWindow(const QString &connectionText, QWidget *parent = nullptr);
    ~MainWindow() override;

    Ui::MainWindow *form() const { return ui; }
    QString currentLanguage() const { return m_currentLanguage; }
    QPushButton *disableExpertSearchButton() const { return m_pBtDisableExpertSearch; }
    QLabel *expertSearchLabel() const { return m_pLbExpertSearchEnabled; }
    QUuid currentAssortmentId() const { return m_currentAssortmentId; }
    QString currentAssortmentGln() const { return m_currentAssortmentGln; }
    QString currentManufacturerShortName() const { return m_currentManufacturerShortName; }
    QString currentDataExchangeReference() const { return m_currentDataExchangeReference; }
    bool assortmentChanged() const { return m_assortmentChanged; }
    QUuid currentArticleId() const { return m_currentArticleId; }
    Orvelo_Artikel *currentArticle() const { return m_pCurrentArticle; }
    // A data-status run of given articles has not ended yet.
    bool dataStatusRunning() const;
    // The columns of the built-in default view.
    static QStringList defaultViewFields();
    // "Showing N of M products (filter: ...)" with N shown rows and M the
    // top-level rows of the loaded list.
    void setArticleCountLabel(int shown);
    // Reloads the current assortment from the database, keeping the current
    // row and the expanded rows.
    void reloadArticleList();
    void applyDefaultView();
    void setSelectedFields(const QStringList &fields, int assortmentIdColumn);

    // Entries of the article list's context menu (the action's data).
    enum ArticleMenuEntry {
        MenuAddToAssortment,
        MenuDelete,
        MenuRecover,
        MenuEnableEdit,
        MenuMarkSelected,
        MenuMarkShown,
        MenuUnmarkAll,
        MenuExpandAll,
        MenuCollapseAll,
        MenuCleanUpLists,
        MenuExportSelectedCsv,
        MenuUpdateDataStatus,
        MenuEClassMigration,
        MenuShopPreview
    };
    // The menu with its entries enabled for the current state; the caller
    // owns it.
    QMenu *buildArticleContextMenu();
    void runArticleMenuEntry(int entry);

    // The list's state for the areas: the selected rows of tvArticles as
    // rows of the list model, and their ids.
    QModelIndexList selectedListRows() const;
    QList<QUuid> selectedArticleIds() const;
    // The fields of the view in use.
    const QStringList &viewFields() const { return m_viewFields; }
    bool viewHasDataStatusColumn() const { return m_viewHasDataStatusColumn; }
    bool currentAssortmentGhKatalog() const { return m_currentAssortmentGhKatalog; }
    // The column that shows assortment ids by name (-1: none) and its delegate.
    int assortmentColumn() const { return m_assortmentDelegateColumn; }
    OV_AssortmentDelegate *assortmentColumnDelegate() const { return m_pAssortmentDelegate; }
    // The delegate that shows assortment ids by name, made on first use.
    OV_AssortmentDelegate *assortmentDelegate();
    // The counter of the shown rows.
    void showArticleCount();
    // The editor shows the current article again (its lists read anew).
    void showCurrentArticleAgain();
    // Deleted or flagged articles leave the list (or stay, flagged, while
    // deleted rows are shown) and the editor; the counter follows.
    void followDeletion(const QList<QUuid> &ids, bool permanently);
    // The data-status area's handlers under the window's names; no slots,
    // since the form would connect the assortment run's name as well.
    void on_actionAssortment_Data_Status_triggered();
    bool dataStatusAvailable() const;
    void updateDataStatusActions();
    void updateDataStatus(QList<Orvelo_Artikel> articles, QString eClassMainVersion);
    // "Update Data Status" of the list's context menu.
    void updateSelectedDataStatus();
    // "Export selected rows as csv" (the CSV export area).
    void exportSelectedRowsCsv();

    // The window's area of that type (null when it has none).
    template <typename Area> Area *area() const
    {
        for (OV_MainWindowArea *each : m_areas) {
            if (auto *found = qobject_cast<Area *>(each))
                return found;
        }
        return nullptr;
    }
    // Handlers of the areas under the window's names, for its callers. The
    // areas connect the actions: these are no slots, since the form would
    // connect a slot of such a name as well.
    void on_actionScopes_triggered();
    void on_actioneClass_Migration_triggered();
    void on_actionContinue_eCl_ss_Migration_triggered();
    // The marked products' migration of the article list's context menu.
    void startMigrationForMarked();
    void on_actionExport_eClass_Template_triggered();
    void on_actionClean_up_lists_all_products_triggered();
    void on_actionClean_up_classification_properties_triggered();
    void on_actionConsistency_check_triggered();
    void runConsistencyCheck();
    // Entries of actions that areas handle, kept for their callers; each
    // runs its area's handler. No slots: the form must not connect them to
    // their actions beside the areas.
    void on_actionFlags_triggered();
    void on_actionTable_Definitions_triggered();
    void on_actionReplace_triggered();
    void on_actionCSV_Export_Profiles_triggered();
    void on_actionImport_GroupSystem_triggered();
    void on_actionExport_Groupsystem_triggered();
    void on_actionedit_Groupsystems_triggered();
    void on_actioncsv_txt_triggered();
    void on_actionExport_Images_to_local_directory_triggered();
    void on_actionEdit_Export_Profiles_triggered();
    void on_actionPflegestatus_triggered();
    void on_actionDataTypes_triggered();
    void on_actionUI_Elements_triggered();
    void on_actionMassdata_change_triggered();
    void on_actionSearch_triggered();
    void on_lvProductFilter_doubleClicked(const QModelIndex &index);
    void on_actionxml_triggered();
    void on_actionImport_Log_triggered();
    void on_actionCSV_Import_Profiles_triggered();
    // Imports the first of the files and remembers its folder.
    void importXmlFiles(const QStringList &files);

signals:
    void close_Splashscreen();
    void updateProgressBar(int value);
    void updateLabel(QString text);
    void setProgressBarMax(int maximum);
    // Lines of a data-status run: the controller relays the checks' lines
    // to these, the run's message window lists them.
    void articleDataStatusErrorMsg(QString time, QString ean, QString methode, QString error);
    void articleDataStatusInfoMsg(QString time, QString ean, QString methode, QString info);
    void articleDataStatusSuccessMsg(QString time, QString ean, QString methode, QString msg);
    void setProgressValue(int value);
    void setProgressLabel(QString text);
    // The collection of a run's base articles and their classification.
    void progressValueChangedBA(int value);
    void progressTextChangedBA(QString text);
    void doneBA();
    void startedBA();

public slots:
    void showError(int id, const QString &error);
    void showError(QUuid id, OV_Error error);
    void modelError(QString error, QString errorDetails, int errorId);
    void articleCacheError(QString sError, int errorCode);
    void setStatus(const QString &status);
    void dbConnected(bool ok);
    void on_ToolBarToggle_changed();
    void columnSequenceChanged(int logicalIndex, int oldVisualIndex, int newVisualIndex);
    void slotLanguageChanged(QAction *action);
    void on_actionQuit_triggered();
    void on_actionRefresh_triggered();
    void refreshAll(QUuid jobId = QUuid());
    void assortmentLoaded();
    void assortmentIndexChanged(int index);
    void setAssortmentIndex(int index);
    void filterResetAll();
    void on_cbViews_activated(int index);
    // Runs the view editor on the controller's views.
    void on_btEditView_clicked();
    // Applies the view chosen in cbViews again.
    void refrechViews();
    // Reloads the list, applies the view again and updates the data-status
    // column and actions.
    void resetDataStatusFilter();
    void on_btRefresh_clicked();
    void refreshProducts();
    void currentArticleChanged(const QModelIndex &current, const QModelIndex &previous);
    void articleLoaded(QUuid id);
    void articlesRemovedFromCache(QList<QUuid> articleIds);
    // The editor saved the article: its list rows show the stored values.
    void articleStored(const QUuid &articleId);
    void articleLoadStarted();
    void articleLoadRowsInserted(const QModelIndex &parent, int first, int last);
    void articleLoadProgress(int shown, int expected);
    void loadArticleFinished();
    void updateArticleRowCount();
    // Chooses the current row when none is (the editor then reads and
    // shows its article).
    void chooseCurrentArticleRow();
    void on_basicArticle_rb_clicked();
    void on_PackagingArticle_rb_clicked();
    void on_sparPart_rb_clicked();
    void on_rbActiveArticle_clicked();
    void on_deletedArticle_rb_clicked();
    void on_rbRestorableArticle_clicked();
    void on_cb_EOL_Products_clicked(bool checked);
    void on_btShowOnlyMerked_stateChanged(int state);
    void on_edSearch_textChanged(const QString &text);
    void on_edSearch_returnPressed();
    void on_pb_Search_Grid_clicked();
    void currentFilerChanged(const QModelIndex &current, const QModelIndex &previous);
    void on_cB_Show_Filters_clicked(bool checked);
    void on_splitter_3_splitterMoved(int pos, int index);
    void setExpertSearchDef(ExpertSearchDef def);
    void resetExpertSearchFilter();
    void ShowAddDeleteProductContextMenu(const QPoint &pos);
    void deleteArticles();
    void on_deleteArticle_btn_clicked();
    // A new article in the pool and, based on it, in the current assortment.
    void on_addArticle_btn_clicked();
    void restoreSelectedProducts();
    void on_actionPaths_triggered();
    void on_actionAboutIV_triggered();
    void on_actionORVN_Support_triggered();
    void on_actionAttributions_triggered();
    // The article grid following a validation run's findings.
    void showArticleInGrid(const QSet<QUuid> &articleIds);
    void currentErrorArticleIdChanged(const QUuid &articleId);
    void on_actionview_Assortment_triggered();
    void on_actionAssortment_triggered();
    void on_actionSupplier_triggered();
    // The publishing area's export of an assortment through the import/export
    // controller.
    void saveXML();
    // A single-article data-status result merged into the collected
    // classification results (only once those hold entries).
    void singleArticlePsResult(ClassificationResults articleClassificationHash);
    ClassificationResults classificationResults() const;

    // The web service area's code-list question: true when the lists were
    // updated.
    bool onGetConfigSuccess(QString type, QString version, QString url);
    // The data-status area's handlers under the window's names. The editor's
    // package change and the outdated current article are slots.
    void articleBAandVPEChanged(QString val);
    void articleDataChangedWhenInactiv();
    // The outcome of the clean-up area's classification clean-up.
    void classificationCleanupFinished(QList<QString> success, QList<QString> errorsDeleting);
    void classificationCleanupError(QString message);

    // ---- generated article editor ----
    // Builds the editor from the UI description into ArtikelTab, a portion
    // an event-loop turn; the current article is shown once it is complete.
    void loadUi();
    // The editor of the last loadUi is not complete yet.
    bool editorBuildPending() const;
    // Builds the editor again from the loaded description, keeping the page,
    // the view states and the current article.
    void updateUi();
    // The designer of the UI description, made on first use and kept; its
    // layout changes rebuild the editor.
    void openGuiEditor();
    UIWidgetsDialog *guiEditor() const;
    // Ctrl+L: the maintenance menu area's one menu, made on first use.
    void showUiDialog();
    MaintenanceMenu *maintenanceMenu() const;
    // Button actions of the editor (ids of OV_Actions).
    void UICustomAction(int actionId);
    // Button action 11: the languages of the eCLASS texts.
    void selectEclassLanguages();
    void localActionEvent(const QString &dataDefId, const QString &parentDataDefId,
                          OV_DataDefinitionParameterList *pParamList, int actionId, QWidget *pWidget);
    void massDataChange(const QString &dataDefId, const QString &parentDataDefId,
                        OV_DataDefinitionParameterList *pParameterList, const QString &input_value);
    void massDataChangeCheckBox(const QString &dataDefId, const QString &parentDataDefId,
                                OV_DataDefinitionParameterList *pParameterList, const QString &input_value);
    // Entries of an editor list (or flags) copied to the marked articles.
    void copyItems(const QList<OrveloItem> &items);
    void copyFlags(const QList<OrveloItem> &items);
    // Copy class (16) and copy class with attribute values (17).
    void copyClassification(QWidget *pWidget, bool withValues);
    // Copy attribute values (14): the selected attributes of the current
    // class into the marked articles of the same class.
    void copyAttributeValues(QWidget *pWidget);
    // Remove classification value (15): the selected attribute rows lose
    // their stored values.
    void removeClassificationValues(QWidget *widget);
    // Insert multivalent values (18); yes/no attributes are refused.
    void insertMultivalentValue(QWidget *pWidget);
    // Button action 24: a class of the current classification row's class
    // system, chosen in the class tree.
    void selectEClass();
    // The current article's product-format image from its KMZ main image.
    void generateOrveloImage();
    void currentClassificationChanged(const QModelIndex &current);
    // A double click in the attribute tree: a multi-valued attribute opens
    // its values.
    void treeViewDoubleClick(QWidget *widget);

    // ---- editor: texts from the classification (the text-generation area) ----
    void applyGeneratedTexts(QStringList types, const QString &dataDefId, const QString &mainVersion,
                             const QUuid &articleId, int languageId, QString heading, const QString &parameterId,
                             QWidget *pWidget);
    // Bulk text (13) for the marked articles.
    void bulkCreateTexts(const QString &dataDefId);
    // The current client's ECLASS main version; an error when it could not
    // be read.
    OV_Result<QString> eClassMainVersion() const;

    // ---- editor: pictures added to the media list (the media-list area) ----
    void importImages();
    void dropImage(const QMimeData *pMimeData);
    void UIMimeDataDroped(const QString &dataDefId, const QMimeData *pMimeData, QAbstractItemModel *pModel);
    static void addSiblingImageFiles(QStringList &files);
    // The image import dialog changed media: the list is read again.
    void refreshMedienVerwendung();

    // ---- editor: reference-list entries ----
    // Insert/Delete Entry (21): the entries of a reference list of the
    // current article, set by ticking the articles they refer to.
    void insertDeleteEntries(const QString &dataDefId);
    // A double click on an editor table: the reference lists open their
    // insert/delete dialog, other lists nothing.
    void tableViewDoubleClicked(const QString &dataDefId);

protected:
    void changeEvent(QEvent *event) override;
    // The list's viewport: its first paint with rows lets the editor build.
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void applyTitle();
    void hideUnusedActions();
    // Enables the actions that have a handler, then applies the actions'
    // own rules (Replace, data status).
    void applyActionStates();
    // The actions of the form: the entries of the menu bar's menus and the
    // tool bar, and the form's actions that no menu shows.
    QList<QAction *> formActions() const;
    void buildExpertSearchBar();
    void buildStatusBar();
    void readToolbarSetting();
    void restoreHeaderState();
    // "Connected to Orvelo® as ..." from the first client and the connection.
    void updateConnectionLabel();
    QUuid assortmentIdAt(int index) const;
    void attachArticleList();
    // The list model's load signals; connected before the connection
    // starts, which may load the first assortment at once.
    void connectArticleListLoad();
    // "Loading products... n of N" (at most every 200 ms unless forced).
    void showLoadProgress(bool force);
    OV_ArticleListTreeModel *listModel() const;
    OV_ArticleListTreeProxyModel *listProxy() const;
    void applyFilterBoxes();
    void liftDeletedRowsFor(const QCheckBox *box);
    void runSearch();
    void hideExpertSearchBar();
    // Runs the search on the list; a failed search is reported.
    void applyExpertSearch(ExpertSearchDef &search);
    void installAssortmentDelegate(int column);
    // Columns at the default width (none saved for them) widen to their
    // header text, EAN columns to a 13-digit EAN as well.
    void fitUnsizedColumns();
    // The view's index of a row of the list model.
    QModelIndex viewIndex(const QModelIndex &listIndex) const;
    int viewIndexOf(const QString &name) const;
    int shownArticleCount() const;
    OV_CheckedRowNode expandedRows() const;
    void restoreExpandedRows();

    // The article the editor shows (null: none); the binding follows.
    void setEditorArticle(Orvelo_Artikel *article);
    // Adds the next portion of the editor; the next one at the next turn.
    void buildEditorPage();
    void connectEditor();
    // The common start of the copy actions: false when refused or declined.
    bool confirmCopy(int itemCount);
    // True when the change was carried out (successfully or not).
    bool runMassDataChange(const QString &dataDefId, const QString &parentDataDefId,
                           OV_DataDefinitionParameterList *pParameterList, const QString &input_value,
                           bool checkBox);

    void buildLanguageMenu();
    void addLanguageAction(const QString &fileName, QActionGroup *group, bool force,
                           const QString &defaultLanguage);
    void switchLanguage(const QString &language);
    void reloadTranslator(QTranslator &translator, const QString &filePattern, const QString &language);

    // The areas that own their actions and their dialogs; made once the
    // form is set up, children of the window.
    void buildAreas();
    // The action runs a handler of one of the areas.
    bool areaHandles(const QAction *action) const;

    Ui::MainWindow *ui;
    QList<OV_MainWindowArea *> m_areas;
    QPushButton *m_pBtDisableExpertSearch = nullptr;
    QLabel *m_pLbExpertSearchEnabled = nullptr;
    QSpacerItem *m_pExpertSearchSpacer = nullptr;
    QLabel *m_pStatusLabel = nullptr;
    ClickableLabel *m_pConnectionLabel = nullptr;
    OV_MaintenanceLogDialog *m_pMaintenanceLogDialog = nullptr;
    QPointer<UIWidgetsDialog> m_pGuiEditor;
    QPointer<OV_EClasses> m_pEClasses;
    // The editor's current classification row.
    QPersistentModelIndex m_classificationEntry;
    OV_SmoothProgressBar *m_pStatusProgressBar = nullptr;
    int m_showToolbar = 0;

    QTranslator m_translator;
    QTranslator m_editorTranslator;
    QTranslator m_mapTranslator;
    QString m_currentLanguage;
    QString m_languagePath;
    bool m_languageLoaded = false;
    QString m_currentViewId;

    QUuid m_currentAssortmentId;
    QString m_currentAssortmentGln;
    QString m_currentManufacturerShortName;
    QString m_currentDataExchangeReference;
    bool m_currentAssortmentGhKatalog = false;
    QUuid m_lastAssortmentId = QUuid::createUuid();
    bool m_assortmentChanged = false;
    bool m_keepAssortmentChangedFlag = true;
    bool m_assortmentSwitched = false;
    bool m_assortmentSwitching = false;

    int m_assortmentIdColumn = -1;
    int m_assortmentDelegateColumn = -1;
    bool m_viewHasDataStatusColumn = false;
    QString m_expertSearchFilterText;

    int m_currentArticleRow = -1;
    int m_lastArticleRow = -1;
    int m_defaultArticleRow = 0;
    // A portion of the editor a turn while loadUi builds it.
    QTimer m_editorPageTimer;
    // The editor's portions wait for the list's first page to be painted
    // (or its load to end): they would come between its rows and its paint.
    bool m_editorWaitsForList = false;
    void startEditorBuildAfterList();
    // The current row is chosen at a turn of its own, not in the turn that
    // counted the first rows (often the window's first paint as well).
    QTimer m_currentRowTimer;
    QUuid m_currentArticleId;
    Orvelo_Artikel *m_pCurrentArticle = nullptr;
    // Restored when the next load has finished.
    QList<QUuid> m_selectedArticleIds;
    OV_CheckedRowNode m_expandedRows;
    OV_CheckedRowNode m_markedItems;
    QString m_searchText;
    QSortFilterProxyModel m_expertSearchProxy;
    OV_AssortmentDelegate *m_pAssortmentDelegate = nullptr;
    QStringList m_viewFields;

    QElapsedTimer m_loadTimer;
    bool m_articleLoadRunning = false;
};
