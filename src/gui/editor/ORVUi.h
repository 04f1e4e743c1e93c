#pragma once

#include "core/items/OV_Result.h"
#include "core/items/OV_UiParameter.h"
#include "editor/OV_UiEntry.h"
#include "gui/editor/OV_ItemObject.h"

#include <QAbstractItemModel>
#include <QByteArray>
#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

class OV_ActionProvider;
class OV_TableView;
class OV_TreeView;
class OV_TranslationCreator;
class OV_UiTreeModel;
class QAbstractItemView;
class QGridLayout;
class QGroupBox;
class QLabel;
class QLayout;
class QLineEdit;
class QTabWidget;
class QTextEdit;
class QWidget;

// Builds the article editor from the UI description: one scroll page per
// top-level "Tab" entry, grids of labels and controls placed by column, span
// and "NewRow", group boxes, nested tab widgets, list views and buttons. Every
// control goes with its entry to the one binding object. Also keeps the view
// states of the editor's list views and the values of the parameter combo
// boxes, and translates the editor's texts again on a language change.
class ORVUi : public QObject
{
    Q_OBJECT
public:
    ORVUi();
    ~ORVUi() override;

    OV_UiTreeModel *uiModel() const { return m_uiModel.get(); }
    OV_ItemObject &itemObject() { return m_itemObject; }
    const OV_ItemObject &itemObject() const { return m_itemObject; }

    QWidget *editorTabWidget() const { return m_editorTabWidget; }
    void setEditorTabWidget(QWidget *tabWidget) { m_editorTabWidget = tabWidget; }
    // The process-wide language list the "Language" parameter combo boxes show.
    void setLanguageModel(QAbstractItemModel *model) { m_languageModel = model; }

    // Reads the description from the file and builds it into the tab widget.
    // A file that cannot be read or parsed shows "UI JSON read error: %1" and
    // leaves the editor as it was; otherwise the old editor is torn down
    // before the new one is built. The message box's parent is the tab
    // widget's window. The error is why the file was not read.
    OV_Result<> loadUi(QTabWidget *tabWidget, const QString &fileName);
    // loadUi without the build: the pages come one a buildNextPage call.
    OV_Result<> beginLoadUi(QTabWidget *tabWidget, const QString &fileName);
    // Adds the next top-level page of the build begun last; false once no
    // page is left (the build is complete, after beginLoadUi with the view
    // states restored). clearEditor ends a build in progress.
    bool buildNextPage();
    bool buildPending() const { return !m_buildTarget.isNull(); }
    // "ui.json" in the program's folder, else the built-in description.
    static QString defaultUiFileName();

    void buildTabs(QTabWidget *tabWidget);
    void clearEditor(QTabWidget *tabWidget);
    void restoreViewStates();
    void retranslateUi();

    // {"comboBoxParams": [...]} of the UI parameter values, and back; false
    // (values unchanged) for bytes that do not parse.
    QByteArray saveUiParameters() const;
    bool restoreUiParameters(const QByteArray &bytes);
    // The same through the settings store value "ui/state".
    void storeUiState() const;
    bool loadUiState();
    QHash<QString, OV_UiParameter> &uiParameters() { return m_itemObject.uiParameters(); }
    // The stored parameter, null when absent.
    OV_UiParameter *uiParameter(const QString &id);
    // The first binding record of a key, null when absent.
    OV_UiBinding *binding(const QString &key) const;

    // The combo boxes take the code lists of the mappings as they are now
    // (after the mappings were saved).
    void refreshValueLists() { m_itemObject.refreshValueLists(); }
    void refreshCodeListCombos() { refreshValueLists(); }

    // The list views of the built editor.
    QList<QAbstractItemView *> tableViews() const;
    QList<QAbstractItemView *> treeViews() const;
    QAbstractItemView *viewForDataDef(const QString &dataDefId) const;
    // The list model the binding made for a data definition, null when none.
    QAbstractItemModel *modelForDataDef(const QString &dataDefId) const;
    // Every description and tool tip of the loaded UI description.
    void collectTranslations(OV_TranslationCreator &creator) const;
    // Kept view states by data-definition id; an unknown id gives {}.
    void setViewState(const QString &dataDefId, const QJsonObject &state) { m_viewStates.insert(dataDefId, state); }
    QJsonObject viewState(const QString &dataDefId) const { return m_viewStates.value(dataDefId); }
    // {"TreeViews": [...], "TableViews": [...]} of the views' current states,
    // as the UI state file holds it.
    QJsonObject viewStatesDocument() const;
    // The UI state file in the "SystemPath" folder.
    QString uiStateFilePath() const;
    // Reads the view states of the UI state file (nothing when it is
    // missing; a warning when it cannot be opened).
    void loadViewStates();

    // The size counters and maximum lengths the last build made.
    QHash<QLineEdit *, QLabel *> lineEditCounters() const { return m_lineEditCounters; }
    QHash<QTextEdit *, QLabel *> textEditCounters() const { return m_textEditCounters; }
    QHash<QLineEdit *, int> lineEditMaxLengths() const { return m_lineEditMaxLengths; }
    QHash<QTextEdit *, int> textEditMaxLengths() const { return m_textEditMaxLengths; }
    // The entry of a label, group box or page.
    OV_UiEntry entryForWidget(QWidget *widget) const { return m_widgetEntries.value(widget); }

    static const QString uiStateFileName;

signals:
    void saveUiState();

private:
    // Forgets the last build's controls; buildNextPage adds the pages.
    void beginBuild(QTabWidget *tabWidget);
    // The build walks the description with a stack of frames, one per
    // list of entries in progress; a page or box is placed (done) once its
    // entries are built.
    struct BuildFrame
    {
        QGridLayout *grid = nullptr;
        QList<OV_UiEntry> entries;
        qsizetype position = 0;
        int row = 0;
        bool fillsHeight = false;
        // Not placed yet: deleted when the build is dropped.
        QPointer<QWidget> root;
        std::function<void()> done;
    };
    // Milliseconds of entries buildNextPage builds a call.
    static constexpr int portionMs = 8;
    void beginTabPage(const OV_UiEntry &entry, int position, QTabWidget *into,
                      const std::function<void(QWidget *)> &done);
    void beginGroupBox(const OV_UiEntry &entry, QGridLayout *into, const std::function<void(QGroupBox *)> &done);
    void pushChildren(QGridLayout *grid, const QList<OV_UiEntry> &entries, QWidget *root,
                      const std::function<void()> &done);
    // One entry of the innermost frame, or that frame's end; false when no
    // frame is left.
    bool buildNextEntry();
    void buildEntry(size_t frameIndex, OV_UiEntry entry, int position);
    void dropFrames();
    void addLineEdit(QGridLayout *grid, const OV_UiEntry &entry);
    void addTextEditor(QGridLayout *grid, const OV_UiEntry &entry);
    void addTabWidget(QGridLayout *grid, const OV_UiEntry &entry);
    QLabel *createLabel(const OV_UiEntry &entry);
    // Puts edit and counter in a box layout by the entry's counter position;
    // returns what goes into the grid (the edit alone without counter).
    QLayout *counterLayout(QWidget *edit, QLabel *counter, int position);
    QLabel *createCounter(QWidget *edit, const QString &text);
    // Label, edit and (where the entry asks for one) the size counter in the
    // grid; returns the counter or null.
    QLabel *placeField(QGridLayout *grid, const OV_UiEntry &entry, QWidget *edit, const QString &counterFormat);
    void addTableView(QGridLayout *grid, const OV_UiEntry &entry);
    void addTreeView(QGridLayout *grid, const OV_UiEntry &entry);
    void keepViewStates();
    // The data-definition id of a view's entry.
    QString viewDataDefId(QAbstractItemView *view) const;

    std::unique_ptr<OV_UiTreeModel> m_uiModel;
    OV_ItemObject m_itemObject;
    std::unique_ptr<OV_ActionProvider> m_actionProvider;

    QHash<QLabel *, QString> m_labelSources;
    QHash<QWidget *, QString> m_tabPageSources;
    QHash<QGroupBox *, QString> m_groupBoxSources;
    QHash<QWidget *, OV_UiEntry> m_widgetEntries;
    QHash<QLineEdit *, QLabel *> m_lineEditCounters;
    QHash<QTextEdit *, QLabel *> m_textEditCounters;
    QHash<QLineEdit *, int> m_lineEditMaxLengths;
    QHash<QTextEdit *, int> m_textEditMaxLengths;

    QList<QPointer<OV_TableView>> m_tableViews;
    QList<QPointer<OV_TreeView>> m_treeViews;
    QHash<QString, QJsonObject> m_viewStates;

    QPointer<QTabWidget> m_currentTabWidget;
    QPointer<QWidget> m_editorTabWidget;
    QPointer<QTabWidget> m_buildTarget;
    int m_nextPage = 0;
    std::vector<BuildFrame> m_frames;
    bool m_restoreStatesAfterBuild = false;
    QPointer<QAbstractItemModel> m_languageModel;
    bool m_editorStyleApplied = false;
};
