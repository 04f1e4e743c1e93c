/*
 * Turns a JSON description of UI entries into live editor widgets and ties them to the item data
 * through m_itemObject. beginLoadUi reads the document into the tree model and sets a build
 * target; buildNextPage is then called until it returns false, so that a caller can spread the
 * work over an event loop or, like loadUi, run it in one go. Containers do not recurse: each
 * pushes a frame onto m_frames and is finished by a callback when its last child is built. Tables
 * keyed by widget remember the source entries for retranslation, view states and lookups, and
 * clearEditor must empty them together with the widgets.
 */
#include "gui/editor/ORVUi.h"

#include "articletools/OV_Actions.h"
#include "articletools/OV_IVActionProvider.h"
#include "core/shell/OV_PathSettings.h"
#include "datadefadmin/OV_DataDefinitionItem.h"
#include "datadefadmin/OV_DataDefinitionRegistry.h"
#include "editor/OV_ActionProvider.h"
#include "editor/OV_UiTreeModel.h"
#include "gui/editor/UIWidgetsDialog.h"
#include "gui/editor/uikit/OV_CheckBox.h"
#include "gui/editor/uikit/OV_DateEdit.h"
#include "gui/editor/uikit/OV_FormScrollArea.h"
#include "gui/editor/uikit/OV_ImageLabel.h"
#include "gui/editor/uikit/OV_LineEdit.h"
#include "gui/editor/uikit/OV_TableView.h"
#include "gui/editor/uikit/OV_TextEdit.h"
#include "gui/editor/uikit/OV_TreeView.h"
#include "gui/editor/uikit/OV_UiBinding.h"
#include "gui/editor/uikit/OV_UiComboBox.h"

#include <QAbstractItemModel>
#include <QBoxLayout>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QSettings>
#include <QSpacerItem>
#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

// Looked up in the system folder by uiStateFilePath and read once, in the constructor.
const QString ORVUi::uiStateFileName = QStringLiteral("uiSettings.json");

namespace {

// Texts of the UI description are translated in the context "ORV_Ui" with
// the entry's data-definition id as disambiguation.
QString orvUiTranslate(const QString &source, const QString &dataDefId)
{
    // Both byte arrays are named locals because translate receives bare pointers into them;
    // temporaries would be gone before the call.
    const QByteArray text = source.toUtf8();
    const QByteArray disambiguation = dataDefId.toUtf8();
    // An entry without an id passes a null disambiguation, which is how Qt looks up a text that
    // was registered without one.
    return QCoreApplication::translate("ORV_Ui", text.constData(),
                                       disambiguation.isEmpty() ? nullptr : disambiguation.constData());
}

// Size limits are written unconditionally, while an empty tool tip leaves the one the widget
// already has.
void orvUiApplyGeometry(QWidget *widget, const OV_UiEntry &entry)
{
    widget->setMinimumSize(entry.minWidth(), entry.minHeight());
    widget->setMaximumSize(entry.maxWidth(), entry.maxHeight());
    if (!entry.toolTip().isEmpty())
        widget->setToolTip(entry.toolTip());
}

void orvUiApplyToLineEdit(OV_LineEdit *edit, const OV_UiEntry &entry)
{
    orvUiApplyGeometry(edit, entry);
    edit->setActions(entry.actions());
    edit->setReadOnly(entry.readOnly());
    // Without a range in the entry the edit keeps its own defaults; the flag and both bounds are
    // set together so that they never disagree.
    if (entry.hasMinMax()) {
        edit->setHasMinMax(true);
        edit->setMinValue(entry.minValue());
        edit->setMaxValue(entry.maxValue());
    }
}

void orvUiApplyToTextEdit(OV_TextEdit *edit, const OV_UiEntry &entry)
{
    orvUiApplyGeometry(edit, entry);
    edit->setActions(entry.actions());
    edit->setReadOnly(entry.readOnly());
}

// A view whose maximum height reaches NoSizeLimit can take up all spare height. Its frame then
// gets no spacer at the bottom, which would otherwise compete with the view for that space.
bool orvUiFillsHeight(const OV_UiEntry &entry)
{
    return entry.maxHeight() >= OV_UiEntry::NoSizeLimit;
}

// The widget a tab widget's pages live in, so that a page built there joins
// its tab without moving: with the application's style sheet a move
// repolishes every widget of the finished page. None when there is no such
// stack; the page is then built on its own.
QWidget *orvUiPageStack(QTabWidget *tabs)
{
    // QTabWidget keeps its pages in a QStackedWidget that is its direct child. Searching deeper
    // could return the stack of a tab widget nested in one of the pages.
    return tabs ? tabs->findChild<QStackedWidget *>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
}

bool orvUiHasCounter(int position)
{
    // Two values mean "no counter": -1 and CounterNone. Any other number gets one, even a position
    // counterLayout does not know.
    return position != -1 && position != OV_UiEntry::CounterNone;
}

} // namespace

ORVUi::ORVUi()
    : m_uiModel(std::make_unique<OV_UiTreeModel>())
{
    // An empty root lets the model be used before a description has been loaded.
    m_uiModel->setRootItem(OV_UiEntry::create());
    connect(&m_itemObject, &OV_ItemObject::saveUiState, this, &ORVUi::saveUiState);
    loadViewStates();
}

// The member provider is destroyed right after this body, so the global pointer must let go of it
// first. If another provider has been installed in the meantime, that one stays registered.
ORVUi::~ORVUi()
{
    if (m_actionProvider && OV_ActionProvider::instance() == m_actionProvider.get())
        OV_ActionProvider::setInstance(nullptr);
}

// ---- loading and building ----

QString ORVUi::defaultUiFileName()
{
    // A ui.json next to the executable takes precedence over the one in the resources, so the
    // layout can be replaced without a rebuild.
    const QString local = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("ui.json"));
    return QFileInfo::exists(local) ? local : QStringLiteral(":/files/ui.json");
}

// Blocks until the whole editor stands. A failed read returns before the loop, so nothing is built
// from a broken file.
OV_Result<> ORVUi::loadUi(QTabWidget *tabWidget, const QString &fileName)
{
    if (const OV_Result<> begun = beginLoadUi(tabWidget, fileName); !begun)
        return begun;
    while (buildNextPage()) {
    }
    return {};
}

// Reads and checks the whole file before it touches the editor: on an error the widgets and the
// model stay as they were, though the action provider has been renewed by then. Without a tab
// widget the model is loaded and no build is started.
OV_Result<> ORVUi::beginLoadUi(QTabWidget *tabWidget, const QString &fileName)
{
    // The action tables come before the file: the entries' action keys are
    // read through them.
    auto provider = std::make_unique<OV_IVActionProvider>();
    // The new provider is registered before the assignment below destroys the old one, so the
    // global instance never points at a deleted object.
    OV_ActionProvider::setInstance(provider.get());
    m_actionProvider = std::move(provider);
    OV_Actions::initActionTable();

    QString readError;
    QJsonObject document;
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) {
        readError = file.errorString();
    } else {
        QJsonParseError parseError;
        const QJsonDocument parsed = QJsonDocument::fromJson(file.readAll(), &parseError);
        // Valid JSON is not enough: a file holding just [1, 2] parses without error but has an
        // array at the top, and is turned down by the second test.
        if (parseError.error != QJsonParseError::NoError)
            readError = parseError.errorString();
        else if (!parsed.isObject())
            readError = tr("the document is not a JSON object");
        else
            document = parsed.object();
    }
    if (!readError.isEmpty()) {
        // Modal, so the call does not return to its caller until the user has closed the message.
        QMessageBox::critical(tabWidget ? tabWidget->window() : nullptr, tr("Error"),
                              tr("UI JSON read error: %1").arg(readError));
        return OV_ResultError(readError);
    }

    // Has to come before the new root and the new build: it stores the view states of the old
    // widgets, and finds their ids through the tables that beginBuild empties.
    if (tabWidget)
        clearEditor(tabWidget);
    OV_UiEntry root = OV_UiEntry::create();
    OV_UiEntry::fromJson(document, root);
    m_uiModel->setRootItem(root);
    m_editorTabWidget = tabWidget;
    if (tabWidget) {
        beginBuild(tabWidget);
        // Set after beginBuild, which resets this flag.
        m_restoreStatesAfterBuild = true;
    }
    return {};
}

// Builds from the entries already in the model and appends to the tabs present. Unlike a load it
// neither clears the editor first nor restores view states afterwards.
void ORVUi::buildTabs(QTabWidget *tabWidget)
{
    beginBuild(tabWidget);
    while (buildNextPage()) {
    }
}

// Prepares a build without creating a widget. A target that is not null is what marks a build as
// running; buildNextPage does nothing without one.
void ORVUi::beginBuild(QTabWidget *tabWidget)
{
    m_labelSources.clear();
    m_widgetEntries.clear();
    m_tabPageSources.clear();
    m_lineEditCounters.clear();
    m_textEditCounters.clear();
    m_lineEditMaxLengths.clear();
    m_textEditMaxLengths.clear();
    m_buildTarget = tabWidget;
    m_nextPage = 0;
    m_restoreStatesAfterBuild = false;
}

// One call does one step: it works on the open frames for a while, starts the next page, or
// finishes the build. True means "call again", not that a page was completed; false comes once the
// target is cleared.
bool ORVUi::buildNextPage()
{
    QTabWidget *tabWidget = m_buildTarget;
    if (!tabWidget)
        return false;
    // A portion: entries of the page in progress for a few milliseconds.
    if (!m_frames.empty()) {
        QElapsedTimer portion;
        portion.start();
        // The time is checked after an entry, so a portion builds at least one and a slow entry
        // may run past portionMs. When the frames run out the call still returns true, and the
        // next call looks for another page.
        while (buildNextEntry() && portion.elapsed() < portionMs) {
        }
        return true;
    }
    // Fetched from the model anew at each step; m_nextPage is an index into this list, so the
    // root's children must keep their order while a build runs.
    const QList<OV_UiEntry> pages = m_uiModel->rootEntry().isNull() ? QList<OV_UiEntry>()
                                                                    : m_uiModel->rootEntry().children();
    // Root children that are not tabs are passed over. With the children Label, Tab, Tab the first
    // search moves from 0 to 1, builds position 1 and leaves m_nextPage at 2.
    while (m_nextPage < pages.size() && pages.at(m_nextPage).controlType() != OV_UiEntry::Tab)
        ++m_nextPage;
    if (m_nextPage < pages.size()) {
        const int position = m_nextPage++;
        const OV_UiEntry child = pages.at(position);
        // The page joins the tab widget once it is complete.
        beginTabPage(child, position, tabWidget, [this, tabWidget, child](QWidget *page) {
            // The untranslated description is kept, since retranslateUi needs the source text to
            // look up another language.
            m_tabPageSources.insert(page, child.description());
            m_widgetEntries.insert(page, child);
            tabWidget->addTab(page, orvUiTranslate(child.description(), child.dataDefId()));
        });
        return true;
    }
    // Reached once per build, when no frame is open and no page is left.
    tabWidget->setElideMode(Qt::ElideNone);
    tabWidget->setUsesScrollButtons(true);
    // The code-list fields get their completers once every control is bound.
    m_itemObject.installCompleters();
    // The build counts as finished before the states go back into the views, so a further call
    // returns false at once.
    m_buildTarget = nullptr;
    if (m_restoreStatesAfterBuild) {
        m_restoreStatesAfterBuild = false;
        restoreViewStates();
    }
    return false;
}

// Sets up the empty page and queues its entries; on return the page has no fields yet. The
// callback receives the scroll area after the last nested entry is built, and until then the
// frame's root is what dropFrames uses to delete it.
void ORVUi::beginTabPage(const OV_UiEntry &entry, int position, QTabWidget *into,
                         const std::function<void(QWidget *)> &done)
{
    auto *scroll = new OV_FormScrollArea(orvUiPageStack(into));
    // Set before the fields join, so that none is polished twice.
    scroll->setStyleSheet(entry.styleSheet());
    scroll->setWidgetResizable(true);
    auto *content = new QWidget;
    auto *vertical = new QVBoxLayout(content);
    vertical->setSpacing(6);
    vertical->setContentsMargins(11, 11, 11, 11);
    vertical->setObjectName(QStringLiteral("verticalLayout_%1").arg(position));
    auto *grid = new QGridLayout;
    vertical->addLayout(grid);
    scroll->setWidget(content);
    pushChildren(grid, entry.children(), scroll, [scroll, done] { done(scroll); });
}

// The new frame lies on top, so these entries are built before the remaining ones of the frame
// below: the tree is walked depth first. A null root means there is nothing to delete if the build
// is abandoned, because the container already sits in a layout.
void ORVUi::pushChildren(QGridLayout *grid, const QList<OV_UiEntry> &entries, QWidget *root,
                         const std::function<void()> &done)
{
    BuildFrame frame;
    frame.grid = grid;
    frame.entries = entries;
    frame.root = root;
    frame.done = done;
    m_frames.push_back(std::move(frame));
}

// Either builds one entry of the topmost frame or closes that frame when its entries are used up.
// False means that no frame is open.
bool ORVUi::buildNextEntry()
{
    if (m_frames.empty())
        return false;
    // An index rather than a reference, as a pushed frame may make the vector reallocate.
    const size_t index = m_frames.size() - 1;
    if (m_frames[index].position >= m_frames[index].entries.size()) {
        // Taken off the stack before its callback runs, so the callback finds the enclosing frame
        // on top and may push frames itself.
        BuildFrame frame = std::move(m_frames[index]);
        m_frames.pop_back();
        // An expanding spacer below the last row pushes the fields to the top. With the frame's
        // row at 3 it goes into row 4; it is left out when a view or tab widget takes the spare
        // height.
        if (!frame.fillsHeight)
            frame.grid->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding),
                                frame.row + 1, 0, 1, 1);
        if (frame.done)
            frame.done();
        return true;
    }
    // Advanced before the entry is built, because a container puts its own frame on top and this
    // one is resumed later at the next position.
    const int position = m_frames[index].position++;
    buildEntry(index, m_frames[index].entries.at(position), position);
    return true;
}

// The entry is taken by value: setGridRow changes this copy and not the list in the frame, and the
// copy survives a reallocation of m_frames.
void ORVUi::buildEntry(size_t frameIndex, OV_UiEntry entry, int position)
{
    // Entries with children push a frame: nothing here holds a reference
    // into m_frames across that.
    QGridLayout *grid = m_frames[frameIndex].grid;
    const int row = m_frames[frameIndex].row;
    {
        const int col = entry.col();
        const int span = entry.colSpan();
        switch (entry.controlType()) {
        case OV_UiEntry::Tab: {
            // A nested tab joins the tab widget created last, so one that appears before any tab
            // widget is skipped.
            if (!m_currentTabWidget)
                break;
            entry.setGridRow(row);
            // Runs many entries later, possibly in another event, hence the copied entry and the
            // second check of the tab widget. A page that has lost its host is deleted, since
            // nobody else would take it.
            beginTabPage(entry, position, m_currentTabWidget, [this, entry](QWidget *page) {
                orvUiApplyGeometry(page, entry);
                m_itemObject.connectContainer(entry, page);
                if (m_currentTabWidget)
                    m_currentTabWidget->addTab(page, entry.description());
                else
                    delete page;
            });
            break;
        }
        case OV_UiEntry::LineEdit:
            entry.setGridRow(row);
            addLineEdit(grid, entry);
            break;
        case OV_UiEntry::ComboBox: {
            entry.setGridRow(row);
            auto *combo = new OV_UiComboBox;
            combo->setStyleSheet(entry.styleSheet());
            orvUiApplyGeometry(combo, entry);
            m_itemObject.connectComboBox(entry, combo);
            QLabel *label = createLabel(entry);
            label->setStyleSheet(entry.styleSheet());
            label->setBuddy(combo);
            // Label and control share the row: with col 2 and span 3 the label takes column 2 and
            // the box columns 3 to 5. The span counts the control alone.
            grid->addWidget(label, row, col, 1, 1, Qt::AlignTop);
            grid->addWidget(combo, row, col + 1, 1, span, Qt::AlignTop);
            break;
        }
        case OV_UiEntry::GroupBox: {
            entry.setGridRow(row);
            // The callback runs after buildEntry has returned, so it captures position and entry
            // by value. The box enters the grid when its contents are complete.
            beginGroupBox(entry, grid, [entry, grid, row, col, span](QGroupBox *box) {
                orvUiApplyGeometry(box, entry);
                box->setTitle(entry.description());
                grid->addWidget(box, row, col, 1, span);
            });
            break;
        }
        case OV_UiEntry::TableView:
            entry.setGridRow(row);
            addTableView(grid, entry);
            // One view that can grow is enough for the whole frame; later views with a limited
            // height do not take the mark back.
            m_frames[frameIndex].fillsHeight = m_frames[frameIndex].fillsHeight || orvUiFillsHeight(entry);
            break;
        case OV_UiEntry::TreeView:
            entry.setGridRow(row);
            addTreeView(grid, entry);
            m_frames[frameIndex].fillsHeight = m_frames[frameIndex].fillsHeight || orvUiFillsHeight(entry);
            break;
        case OV_UiEntry::NewRow:
            // Nothing else moves the row on: entries share one row until a NewRow entry comes, and
            // their columns have to keep them apart.
            ++m_frames[frameIndex].row;
            break;
        case OV_UiEntry::PraramComboBox: {
            entry.setGridRow(row);
            auto *combo = new QComboBox;
            combo->setStyleSheet(entry.styleSheet());
            orvUiApplyGeometry(combo, entry);
            QLabel *label = createLabel(entry);
            label->setStyleSheet(entry.styleSheet());
            label->setBuddy(combo);
            grid->addWidget(label, row, col);
            grid->addWidget(combo, row, col + 1, 1, span);
            // A parameter type name missing from the table gives 0 and so no model. The language
            // model has to be known before the build; a box built earlier is not filled later
            // here.
            if (uiParameterTypeByName().value(entry.parameterType()) == 1 && m_languageModel)
                combo->setModel(m_languageModel);
            m_itemObject.connectParameterComboBox(entry, combo);
            break;
        }
        case OV_UiEntry::Image: {
            entry.setGridRow(row);
            auto *image = new OV_ImageLabel;
            image->setObjectName(QStringLiteral("imageLabel"));
            image->setStyleSheet(entry.styleSheet());
            orvUiApplyGeometry(image, entry);
            image->setScaledContents(false);
            m_itemObject.connectImage(entry, image);
            m_widgetEntries.insert(image, entry);
            grid->addWidget(image, row, col, 1, span, Qt::AlignTop);
            break;
        }
        case OV_UiEntry::TextEditor:
            entry.setGridRow(row);
            addTextEditor(grid, entry);
            break;
        case OV_UiEntry::Checkbox: {
            entry.setGridRow(row);
            auto *check = new OV_CheckBox;
            // The third state lets the box show a value that is neither checked nor unchecked.
            check->setTristate(true);
            check->setStyleSheet(entry.styleSheet());
            m_itemObject.connectCheckBox(entry, check);
            QLabel *label = createLabel(entry);
            label->setStyleSheet(entry.styleSheet());
            label->setBuddy(check);
            grid->addWidget(label, row, col, 1, 1, Qt::AlignTop);
            grid->addWidget(check, row, col + 1, 1, span, Qt::AlignTop);
            break;
        }
        case OV_UiEntry::DateEdit: {
            entry.setGridRow(row);
            auto *date = new OV_DateEdit;
            date->setCalendarPopup(true);
            date->setStyleSheet(entry.styleSheet());
            m_itemObject.connectDateEdit(entry, date);
            // Has no label of its own, so it starts in the entry's column and not one to the
            // right. A caption needs a separate Label entry.
            grid->addWidget(date, row, col, 1, span, Qt::AlignTop);
            break;
        }
        case OV_UiEntry::Button: {
            entry.setGridRow(row);
            auto *button = new QPushButton;
            button->setStyleSheet(entry.styleSheet());
            orvUiApplyGeometry(button, entry);
            button->setText(entry.description());
            m_itemObject.connectButton(entry, button);
            grid->addWidget(button, row, col);
            break;
        }
        case OV_UiEntry::Label: {
            entry.setGridRow(row);
            QLabel *label = createLabel(entry);
            label->setStyleSheet(entry.styleSheet());
            grid->addWidget(label, row, col, 1, 1, Qt::AlignTop);
            break;
        }
        case OV_UiEntry::TabWidget:
            entry.setGridRow(row);
            // Marked before the tab widget pushes the frame of its pages; the index still means
            // the frame that contains the tab widget.
            m_frames[frameIndex].fillsHeight = true;
            addTabWidget(grid, entry);
            break;
        default:
            // Spacers and unknown types build nothing.
            break;
        }
    }
}

// The edit is the counter's parent just for the start: once the counter's layout joins the grid,
// Qt hands the label to the widget that owns the grid. The object name lets style sheets address
// all counters.
QLabel *ORVUi::createCounter(QWidget *edit, const QString &text)
{
    auto *counter = new QLabel(text, edit);
    counter->setObjectName(QStringLiteral("sizeCounter"));
    counter->setBuddy(edit);
    return counter;
}

// Returns a layout without a parent; the caller must add it to the grid, which then takes it over.
// The order of the two addWidget calls decides which side the counter is on.
QLayout *ORVUi::counterLayout(QWidget *edit, QLabel *counter, int position)
{
    QBoxLayout *box = nullptr;
    switch (position) {
    case OV_UiEntry::CounterLeft:
        box = new QHBoxLayout;
        box->addWidget(counter, 0, Qt::AlignRight);
        box->addWidget(edit);
        break;
    case OV_UiEntry::CounterRight:
        box = new QHBoxLayout;
        box->addWidget(edit);
        box->addWidget(counter, 0, Qt::AlignRight);
        break;
    case OV_UiEntry::CounterAbove:
        box = new QVBoxLayout;
        box->addWidget(counter, 0, Qt::AlignTop);
        box->addWidget(edit);
        break;
    case OV_UiEntry::CounterBelow:
        box = new QVBoxLayout;
        box->addWidget(edit);
        box->addWidget(counter, 0, Qt::AlignBottom);
        break;
    default:
        // An unknown position: the counter sits right of the edit.
        box = new QHBoxLayout;
        box->addWidget(edit);
        box->addWidget(counter, 0, Qt::AlignRight);
        break;
    }
    return box;
}

namespace {
// The maximum length and counter of one edit in the builder's tables.
template<class Edit>
void orvUiRememberLimits(Edit *edit, const OV_UiEntry &entry, QLabel *counter, QHash<Edit *, int> &maxLengths,
                         QHash<Edit *, QLabel *> &counters)
{
    // An edit without a counter gets no key, so a lookup tells the two kinds apart.
    if (counter)
        counters.insert(edit, counter);
    // A maximum below 1 means "no limit": 40 is stored, whereas 0 removes the key instead of
    // storing a limit that would forbid all text.
    if (entry.maxLength() >= 1)
        maxLengths.insert(edit, entry.maxLength());
    else
        maxLengths.remove(edit);
}
} // namespace

// Common placement for line and text edits. Returns the counter it made, or null when the entry
// asks for none, for the caller to pass on to orvUiRememberLimits.
QLabel *ORVUi::placeField(QGridLayout *grid, const OV_UiEntry &entry, QWidget *edit, const QString &counterFormat)
{
    edit->setStyleSheet(entry.styleSheet());
    QLabel *label = createLabel(entry);
    label->setStyleSheet(entry.styleSheet());
    label->setBuddy(edit);

    const int row = entry.gridRow();
    const int col = entry.col();
    grid->addWidget(label, row, col, 1, 1, Qt::AlignTop);
    // Without a counter the edit goes straight into the grid; with one, a small layout holding
    // both takes the same cells.
    if (!orvUiHasCounter(entry.labelTextCount())) {
        grid->addWidget(edit, row, col + 1, 1, entry.colSpan(), Qt::AlignTop);
        return nullptr;
    }
    // Starts at zero characters: with the format "%1 of %2" and a maximum of 40 the label reads "0
    // of 40".
    QLabel *counter = createCounter(edit, counterFormat.arg(0).arg(entry.maxLength()));
    grid->addLayout(counterLayout(edit, counter, entry.labelTextCount()), row, col + 1, 1, entry.colSpan(),
                    Qt::AlignTop);
    return counter;
}

void ORVUi::addLineEdit(QGridLayout *grid, const OV_UiEntry &entry)
{
    auto *edit = new OV_LineEdit;
    orvUiApplyToLineEdit(edit, entry);
    m_itemObject.connectLineEdit(entry, edit);
    QLabel *counter = placeField(grid, entry, edit, tr("%1 of %2"));
    // The tables are keyed by the Qt base class. The cast is needed because the template would
    // otherwise deduce two different types from the edit and from the hashes.
    orvUiRememberLimits(static_cast<QLineEdit *>(edit), entry, counter, m_lineEditMaxLengths, m_lineEditCounters);
    // The binding is given the complete tables after each added edit, so it knows the limits of
    // the fields built so far even while the build is still going on.
    m_itemObject.setLineEditMaxLengths(m_lineEditMaxLengths);
    m_itemObject.setLineEditCounters(m_lineEditCounters);
    // Applied once more after placeField has set the style sheet, so that the entry's size limits
    // are the last ones written.
    orvUiApplyGeometry(edit, entry);
}

void ORVUi::addTextEditor(QGridLayout *grid, const OV_UiEntry &entry)
{
    auto *edit = new OV_TextEdit;
    orvUiApplyToTextEdit(edit, entry);
    m_itemObject.connectTextEdit(entry, edit);
    QLabel *counter = placeField(grid, entry, edit, tr("%1 von %2"));
    orvUiRememberLimits(static_cast<QTextEdit *>(edit), entry, counter, m_textEditMaxLengths, m_textEditCounters);
    m_itemObject.setTextEditMaxLengths(m_textEditMaxLengths);
    m_itemObject.setTextEditCounters(m_textEditCounters);
    // Repeats geometry, actions and read-only state after the edit was bound, styled and placed,
    // so the values of the entry have the last word.
    orvUiApplyToTextEdit(edit, entry);
}

void ORVUi::addTableView(QGridLayout *grid, const OV_UiEntry &entry)
{
    auto *view = new OV_TableView;
    view->setStyleSheet(entry.styleSheet());
    view->setDataDefId(entry.dataDefId());
    view->setParentListModelId(entry.parentListModelId());
    orvUiApplyGeometry(view, entry);
    // With no actions in the entry the view keeps those it was created with, instead of having
    // them replaced by an empty list.
    if (!entry.actions().isEmpty())
        view->setActions(entry.actions());
    view->setAcceptDrops(entry.acceptDrops());
    view->setReadOnly(entry.readOnly());
    grid->addWidget(view, entry.gridRow(), entry.col(), 1, entry.colSpan());
    m_itemObject.connectTableView(entry, view);
    // Both records are needed later: the list finds the view when states are kept or restored, and
    // the entry supplies the id they are stored under.
    m_widgetEntries.insert(view, entry);
    m_tableViews.append(view);
}

void ORVUi::addTreeView(QGridLayout *grid, const OV_UiEntry &entry)
{
    auto *view = new OV_TreeView;
    view->setStyleSheet(entry.styleSheet());
    view->setSelectionBehavior(QAbstractItemView::SelectItems);
    // Editing starts with a double click, a click on an item already selected, or the platform's
    // edit key; a first click just selects.
    view->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::SelectedClicked
                          | QAbstractItemView::EditKeyPressed);
    view->setSelectionMode(QAbstractItemView::ExtendedSelection);
    view->setDataDefId(entry.dataDefId());
    orvUiApplyGeometry(view, entry);
    view->setActions(entry.actions());
    view->setReadOnly(entry.readOnly());
    grid->addWidget(view, entry.gridRow(), entry.col(), 1, entry.colSpan());
    m_widgetEntries.insert(view, entry);
    m_treeViews.append(view);
    m_itemObject.connectTreeView(entry, view);
}

void ORVUi::addTabWidget(QGridLayout *grid, const OV_UiEntry &entry)
{
    auto *tabs = new QTabWidget;
    // The first nested tab widget also lends its style sheet to the editor's outer tab widget. The
    // flag keeps later ones from replacing it, which would restyle all pages finished so far.
    if (!m_editorStyleApplied && m_editorTabWidget) {
        m_editorTabWidget->setStyleSheet(entry.styleSheet());
        m_editorStyleApplied = true;
    }
    tabs->setStyleSheet(entry.styleSheet());
    orvUiApplyGeometry(tabs, entry);
    m_itemObject.connectContainer(entry, tabs);
    tabs->tabBar()->setExpanding(true);
    // Must be set before the children are queued: their Tab entries find their host through this
    // member.
    m_currentTabWidget = tabs;
    grid->addWidget(tabs, entry.gridRow(), entry.col());
    // Its pages go into the same grid's frame order, as nested entries.
    pushChildren(grid, entry.children(), nullptr, {});
}

// Like beginTabPage, returns with an empty box whose entries are still queued. The target grid
// must already belong to a widget for the box to get its parent here.
void ORVUi::beginGroupBox(const OV_UiEntry &entry, QGridLayout *into, const std::function<void(QGroupBox *)> &done)
{
    // Built where it will be shown (hidden until it joins the grid), its
    // style sheet set first: no finished box moves or is polished again.
    auto *box = new QGroupBox(orvUiTranslate(entry.description(), entry.dataDefId()), into->parentWidget());
    box->setStyleSheet(entry.styleSheet());
    m_widgetEntries.insert(box, entry);
    m_groupBoxSources.insert(box, entry.description());
    auto *vertical = new QVBoxLayout(box);
    vertical->setSpacing(6);
    vertical->setContentsMargins(11, 11, 11, 11);
    vertical->setObjectName(QStringLiteral("groupBox_%1").arg(0));
    auto *grid = new QGridLayout;
    vertical->addLayout(grid);
    // The box is the frame's root, so an abandoned build deletes it even though it has not been
    // placed in the grid.
    pushChildren(grid, entry.children(), box, [box, done] { done(box); });
}

// Registers the label with its entry and its untranslated text, which is what retranslateUi works
// from. The label has no parent yet; the caller must put it into a layout.
QLabel *ORVUi::createLabel(const OV_UiEntry &entry)
{
    auto *label = new QLabel(orvUiTranslate(entry.description(), entry.dataDefId()));
    m_widgetEntries.insert(label, entry);
    m_labelSources.insert(label, entry.description());
    label->setMinimumWidth(entry.labelMinWidth());
    label->setMaximumWidth(entry.labelMaxWidth());
    return label;
}

// ---- tearing down ----

void ORVUi::dropFrames()
{
    // The stack is emptied first, so whatever the deletions set off sees no open frame. The
    // callbacks are not run: an unfinished page must not join its tabs. Outer frames come first,
    // and a box under an outer page goes with it, so its own root must read as null by then.
    std::vector<BuildFrame> frames;
    frames.swap(m_frames);
    for (const BuildFrame &frame : frames)
        delete frame.root.data();
}

QString ORVUi::viewDataDefId(QAbstractItemView *view) const
{
    // An unknown or null view yields a null entry and thus an empty id, so callers may ask before
    // checking the view.
    const OV_UiEntry entry = m_widgetEntries.value(view);
    return entry.isNull() ? QString() : entry.dataDefId();
}

// Copies the states of the views that still exist into the store by data-definition id, from where
// restoreViewStates gives them to the views of the next build.
void ORVUi::keepViewStates()
{
    for (const QPointer<OV_TreeView> &view : std::as_const(m_treeViews))
        if (view)
            setViewState(viewDataDefId(view), view->viewState().toJson());
    for (const QPointer<OV_TableView> &view : std::as_const(m_tableViews))
        if (view)
            setViewState(viewDataDefId(view), view->viewState().toJson());
}

// The order matters throughout: stop the build, save the states, release the bindings, delete the
// pages, and empty the tables last.
void ORVUi::clearEditor(QTabWidget *tabWidget)
{
    // A build in progress ends with the editor it was building; the pages
    // and boxes it had not placed yet go.
    m_buildTarget = nullptr;
    m_restoreStatesAfterBuild = false;
    dropFrames();
    // Needs living views and m_widgetEntries for their ids, so it cannot move below the deletion.
    keepViewStates();
    // The binding forgets its controls first, so nothing a control sends
    // while it goes reaches a binding.
    m_itemObject.clearBindings();
    // removeTab takes a page out but does not delete it. Index 0 is right each time, as the
    // remaining pages move down.
    while (tabWidget->count() > 0) {
        QWidget *page = tabWidget->widget(0);
        tabWidget->removeTab(0);
        delete page;
    }
    // The tables are keyed by widgets that no longer exist; a lookup or retranslation after this
    // point must not find them.
    m_tableViews.clear();
    m_treeViews.clear();
    m_groupBoxSources.clear();
    m_labelSources.clear();
    m_tabPageSources.clear();
    m_widgetEntries.clear();
    m_lineEditCounters.clear();
    m_textEditCounters.clear();
    m_lineEditMaxLengths.clear();
    m_textEditMaxLengths.clear();
}

// ---- view states ----

void ORVUi::restoreViewStates()
{
    for (const QPointer<OV_TreeView> &view : std::as_const(m_treeViews)) {
        const QJsonObject state = viewState(viewDataDefId(view));
        // No stored state is normal for a view shown for the first time; it then keeps its
        // defaults. readJson fills the view's own state object, and applyViewState brings it to
        // the display.
        if (view && !state.isEmpty()) {
            view->viewState().readJson(state);
            view->applyViewState();
        }
    }
    for (const QPointer<OV_TableView> &view : std::as_const(m_tableViews)) {
        const QJsonObject state = viewState(viewDataDefId(view));
        if (view && !state.isEmpty()) {
            view->viewState().readJson(state);
            view->applyViewState();
        }
    }
}

QList<QAbstractItemView *> ORVUi::tableViews() const
{
    QList<QAbstractItemView *> views;
    // The list can hold pointers to views deleted elsewhere; those are left out, so callers get no
    // null entries.
    for (const QPointer<OV_TableView> &view : m_tableViews)
        if (view)
            views.append(view);
    return views;
}

QAbstractItemModel *ORVUi::modelForDataDef(const QString &dataDefId) const
{
    // Translates the textual id into the definition's own id, under which the binding keeps its
    // models. An id the registry does not know gives null.
    const OV_DataDefinitionItem *item = OV_DataDefinitionRegistry::instance()->definitionItem(dataDefId);
    return item ? m_itemObject.modelForDataDefNo(item->id()) : nullptr;
}

QList<QAbstractItemView *> ORVUi::treeViews() const
{
    QList<QAbstractItemView *> views;
    for (const QPointer<OV_TreeView> &view : m_treeViews)
        if (view)
            views.append(view);
    return views;
}

// Tables are searched before trees, so when both show the same definition the table is returned.
// Null when no view shows it.
QAbstractItemView *ORVUi::viewForDataDef(const QString &dataDefId) const
{
    for (const QPointer<OV_TableView> &view : m_tableViews)
        if (view && viewDataDefId(view) == dataDefId)
            return view;
    for (const QPointer<OV_TreeView> &view : m_treeViews)
        if (view && viewDataDefId(view) == dataDefId)
            return view;
    return nullptr;
}

// Written in the form loadViewStates reads, with the same two keys. It covers the views that exist
// now, not stored states of views that are gone.
QJsonObject ORVUi::viewStatesDocument() const
{
    QJsonArray trees;
    for (const QPointer<OV_TreeView> &view : m_treeViews)
        if (view)
            trees.append(view->viewState().toJson());
    QJsonArray tables;
    for (const QPointer<OV_TableView> &view : m_tableViews)
        if (view)
            tables.append(view->viewState().toJson());
    return QJsonObject{{QStringLiteral("TreeViews"), trees}, {QStringLiteral("TableViews"), tables}};
}

QString ORVUi::uiStateFilePath() const
{
    const QString folder = OV_PathSettings::instance()->value(OV_PathSettings::SystemPath).toString();
    return QDir::toNativeSeparators(QDir(folder).filePath(uiStateFileName));
}

// Fills the store before any view exists; the states reach the views at the end of a load. A
// missing file passes silently, while one that cannot be opened is reported and the program goes
// on without states.
void ORVUi::loadViewStates()
{
    QFile file(uiStateFilePath());
    if (!file.exists())
        return;
    if (!file.open(QIODevice::ReadOnly)) {
        QMessageBox::warning(nullptr, tr("File error"),
                             tr("Settings file can not be opened \n %1").arg(file.errorString()));
        return;
    }
    // Broken JSON yields an empty document and then an empty object, so the loops below find
    // nothing and no message appears.
    const QJsonObject document = QJsonDocument::fromJson(file.readAll()).object();
    // Both lists go into the same store; after reading, a state is found by its data-definition id
    // and no longer by the kind of view.
    for (const QString &key : {QStringLiteral("TreeViews"), QStringLiteral("TableViews")}) {
        const QJsonArray states = document.value(key).toArray();
        for (const QJsonValue &state : states) {
            const QJsonObject object = state.toObject();
            setViewState(object.value(QStringLiteral("DataDefId")).toString(), object);
        }
    }
}

// ---- translation ----

void ORVUi::retranslateUi()
{
    // Starts from the stored source texts, not from what the labels show, because a text already
    // translated would not be found again. A label without an entry is looked up without
    // disambiguation.
    for (auto it = m_labelSources.cbegin(); it != m_labelSources.cend(); ++it)
        it.key()->setText(orvUiTranslate(it.value(), m_widgetEntries.value(it.key()).isNull()
                                                         ? QString()
                                                         : m_widgetEntries.value(it.key()).dataDefId()));
    for (auto it = m_groupBoxSources.cbegin(); it != m_groupBoxSources.cend(); ++it)
        it.key()->setTitle(orvUiTranslate(it.value(), m_widgetEntries.value(it.key()).isNull()
                                                          ? QString()
                                                          : m_widgetEntries.value(it.key()).dataDefId()));
    for (auto it = m_tabPageSources.cbegin(); it != m_tabPageSources.cend(); ++it) {
        QWidget *page = it.key();
        // A page's parent is the tab widget's inner stack, and the tab widget is one level further
        // up. A page that sits in no tab widget gives null and is skipped.
        auto *tabs = page->parentWidget() ? qobject_cast<QTabWidget *>(page->parentWidget()->parentWidget())
                                          : nullptr;
        if (!tabs)
            continue;
        const OV_UiEntry entry = m_widgetEntries.value(page);
        tabs->setTabText(tabs->indexOf(page),
                         orvUiTranslate(it.value(), entry.isNull() ? QString() : entry.dataDefId()));
    }
}

// ---- UI parameters ----

QByteArray ORVUi::saveUiParameters() const
{
    const QJsonArray parameters = OV_UiParameter::listToJson(m_itemObject.uiParameters().values());
    return QJsonDocument(QJsonObject{{QStringLiteral("comboBoxParams"), parameters}}).toJson(QJsonDocument::Indented);
}

// Bytes that do not parse leave the present parameters untouched. Valid JSON without the
// comboBoxParams key does replace them, with an empty set, and returns true.
bool ORVUi::restoreUiParameters(const QByteArray &bytes)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError)
        return false;
    QHash<QString, OV_UiParameter> &parameters = m_itemObject.uiParameters();
    parameters.clear();
    const QList<OV_UiParameter> read =
        OV_UiParameter::listFromJson(document.object().value(QStringLiteral("comboBoxParams")).toArray());
    // When an id occurs twice, the later parameter replaces the earlier one.
    for (const OV_UiParameter &parameter : read)
        parameters.insert(parameter.id(), parameter);
    return true;
}

void ORVUi::storeUiState() const
{
    // loadUiState must open the settings with the same two names and the same key, or it will not
    // find what is stored here.
    QSettings settings(QStringLiteral("ORVNetwork"), QStringLiteral("Itemvault"));
    settings.setValue(QStringLiteral("ui/state"), saveUiParameters());
}

bool ORVUi::loadUiState()
{
    QSettings settings(QStringLiteral("ORVNetwork"), QStringLiteral("Itemvault"));
    // If nothing was stored yet, the value is an empty byte array, which is not valid JSON: the
    // result is false and the parameters stay as they are.
    return restoreUiParameters(settings.value(QStringLiteral("ui/state")).toByteArray());
}

// The pointer leads into the binding's hash, so use it at once and do not keep it: inserting a
// parameter or calling restoreUiParameters can invalidate it. Null for an unknown id.
OV_UiParameter *ORVUi::uiParameter(const QString &id)
{
    QHash<QString, OV_UiParameter> &parameters = m_itemObject.uiParameters();
    const auto it = parameters.find(id);
    return it == parameters.end() ? nullptr : &it.value();
}

OV_UiBinding *ORVUi::binding(const QString &key) const
{
    // Several controls may share a key; the first binding is returned, and null when there is
    // none.
    return m_itemObject.bindingsForKey(key).value(0);
}

// Works on the entries in the model, not on widgets, so the texts can be collected without
// building an editor.
void ORVUi::collectTranslations(OV_TranslationCreator &creator) const
{
    UIWidgetsDialog::collectUiTranslations(m_uiModel->rootEntry(), creator);
}
