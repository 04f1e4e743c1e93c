/*
 * Runs the window around a migration: a column of step labels, a stack of pages, a row of version
 * labels and a progress area. Signals of the start page decide which page is shown, and the pages
 * report steps and progress back through the connections made in connectPage. Two states run side
 * by side: setStatus moves the highlighted step and locks the Close button, while pageStatus, set
 * separately by other slots, tells confirmQuit whether closing is allowed. The Close button and
 * the window frame both go through confirmQuit and then endRun.
 */
#include "gui/eclassmigration/OV_Migration_Main_Dialog.h"

#include "eclassmigration/OV_eClassMigration_Manager.h"
#include "gui/eclassmigration/OV_AttributeValueWizard.h"
#include "gui/eclassmigration/OV_eClassMigration_Class_Split.h"
#include "gui/eclassmigration/OV_eClassMigration_Migrated.h"
#include "gui/eclassmigration/OV_eClassMigration_RunDriver.h"
#include "gui/eclassmigration/OV_eClassMigration_Start.h"
#include "gui/widgets/OV_SmoothProgressBar.h"

#include <QCloseEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QSpacerItem>
#include <QSplitter>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

// A bare declaration without selector or closing semicolon, because styleWith later wraps the same
// text into a full QLabel rule.
const char pendingSheet[] = "background: rgb(255, 82, 0)";

// The status is the key used by setStatus and is not the number shown: there is no entry for 7, so
// status 8 reads "7:" and status 10 reads "9:".
struct StepLabel
{
    int status;
    const char *name;
    const char *text;
};

// Status, object name and text of the step labels, in their rows.
const StepLabel stepLabels[] = {
    {1, "start", QT_TRANSLATE_NOOP("OV_Migration_Main_Dialog", "1: Start")},
    {2, "copyClass", QT_TRANSLATE_NOOP("OV_Migration_Main_Dialog", "2: Copy classes")},
    {3, "showClassInfo", QT_TRANSLATE_NOOP("OV_Migration_Main_Dialog", "3: Show class migration info")},
    {4, "copyAttributes", QT_TRANSLATE_NOOP("OV_Migration_Main_Dialog", "4: Copy attributes")},
    {5, "showAttributeInfo", QT_TRANSLATE_NOOP("OV_Migration_Main_Dialog", "5: Show attribute migration info")},
    {6, "classSplit", QT_TRANSLATE_NOOP("OV_Migration_Main_Dialog", "6: Class split")},
    {8, "splitAttributeInfo", QT_TRANSLATE_NOOP("OV_Migration_Main_Dialog", "7: Split class attribute info")},
    {9, "attribtueValueWizard", QT_TRANSLATE_NOOP("OV_Migration_Main_Dialog", "8: Attribute value wizard")},
    {10, "finished", QT_TRANSLATE_NOOP("OV_Migration_Main_Dialog", "9: Finished")},
};

// Takes one declaration without its semicolon, which the template adds: "background: rgb(255, 82,
// 0)" becomes "QLabel{background: rgb(255, 82, 0); margin-left: 10px; ...}".
QString styleWith(const QString &background)
{
    return QStringLiteral("QLabel{%1; margin-left: 10px; padding: 0px 4px; border-radius: 5px; color: #4A0C46;}").arg(background);
}

OV_eClassMigration_Migrated *infoPage(QWidget *parent, const char *name)
{
    auto *page = new OV_eClassMigration_Migrated(parent);
    page->setObjectName(QLatin1String(name));
    return page;
}

} // namespace

// One table for the whole process, created on first use and shared by all dialogs. It holds plain
// pointers and owns no page, so whoever inserts a page must take it out before the page dies.
QHash<int, QWidget *> &OV_Migration_Main_Dialog::pageRegistry()
{
    static QHash<int, QWidget *> registry;
    return registry;
}

OV_Migration_Main_Dialog::OV_Migration_Main_Dialog(QWidget *parent)
    : QDialog(parent)
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("OV_Migration_Main_Dialog"));
    buildForm();
    pageRegistry().insert(1, m_start);
    // The keys of labelStyles are used throughout: 1 is the current step or version, 0 a done one,
    // 2 a pending one.
    labelStyles.insert(1, styleWith(QStringLiteral("background-color: rgba(0, 104, 255, 0.6)")));
    labelStyles.insert(0, styleWith(QStringLiteral("background-color: rgba(74, 210, 64, 0.6)")));
    // Must be read before the loop below, which overwrites the sheet of every step label;
    // afterwards the text would be a complete QLabel rule and no longer a single declaration.
    labelStyles.insert(2, styleWith(statusLabels.value(10)->styleSheet()));
    for (QLabel *label : std::as_const(statusLabels)) {
        label->setStyleSheet(labelStyles.value(2));
        label->setAlignment(Qt::AlignCenter);
    }
    // Set by hand because setStatus does not touch pageStatus. With 0 the dialog can be closed
    // without a question until a page slot changes it.
    pageStatus = 0;
    setStatus(1);
}

// Removes this dialog's start page from the shared registry while the pointer is still valid; the
// child widgets are deleted only after this body. Entries are matched by value, so a page that
// another dialog has since stored under the same key stays. erase returns the next iterator, hence
// no increment in that branch.
OV_Migration_Main_Dialog::~OV_Migration_Main_Dialog()
{
    QHash<int, QWidget *> &registry = pageRegistry();
    for (auto it = registry.begin(); it != registry.end();) {
        if (it.value() == m_start)
            it = registry.erase(it);
        else
            ++it;
    }
}

// Creates the lasting widgets and pages and wires them up. The split page and the value wizard are
// not built here but anew each time they are shown.
void OV_Migration_Main_Dialog::buildForm()
{
    resize(777, 395);
    setWindowTitle(tr("Orvelo® Itemvault - eClass migration"));
    auto *column = new QVBoxLayout(this);
    column->setObjectName(QStringLiteral("verticalLayout"));
    auto *splitter = new QSplitter(Qt::Vertical, this);
    splitter->setObjectName(QStringLiteral("splitter"));
    column->addWidget(splitter);

    auto *upper = new QWidget(splitter);
    upper->setObjectName(QStringLiteral("layoutWidget"));
    auto *grid = new QGridLayout(upper);
    grid->setObjectName(QStringLiteral("gridLayout"));
    grid->setContentsMargins(0, 0, 0, 0);
    int row = 0;
    for (const StepLabel &step : stepLabels) {
        // The table only marks its texts for translation; tr looks them up here. The context
        // written in the table must therefore stay the name of this class.
        auto *label = new QLabel(tr(step.text), upper);
        label->setObjectName(QLatin1String(step.name));
        label->setStyleSheet(QLatin1String(pendingSheet));
        grid->addWidget(label, row++, 0);
        statusLabels.insert(step.status, label);
    }
    m_stack = new QStackedWidget(upper);
    m_stack->setObjectName(QStringLiteral("stackedWidget"));
    // Spans the nine label rows 0 to 8. Another entry in stepLabels needs a larger span here and
    // higher row numbers for the progress row (9) and the line (10).
    grid->addWidget(m_stack, 0, 1, 9, 1);
    m_progressLayout = new QHBoxLayout;
    m_progressLayout->setObjectName(QStringLiteral("progressLayout"));
    // Comes first and expands, so the version labels that migrationStarted appends are pushed to
    // the right edge.
    m_progressLayout->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    grid->addLayout(m_progressLayout, 9, 0, 1, 2);
    auto *line = new QFrame(upper);
    line->setObjectName(QStringLiteral("line"));
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    grid->addWidget(line, 10, 0, 1, 2);

    auto *lower = new QWidget(splitter);
    lower->setObjectName(QStringLiteral("layoutWidget1"));
    auto *grid2 = new QGridLayout(lower);
    grid2->setObjectName(QStringLiteral("gridLayout_2"));
    grid2->setContentsMargins(0, 0, 0, 0);
    grid2->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding), 0, 0);
    auto *labels = new QHBoxLayout;
    labels->setObjectName(QStringLiteral("horizontalLayout"));
    auto *fromTo = new QLabel(lower);
    fromTo->setObjectName(QStringLiteral("labelCurrentFromToSystem"));
    m_progressLabel = new QLabel(lower);
    m_progressLabel->setObjectName(QStringLiteral("progressLabel"));
    labels->addWidget(fromTo);
    labels->addWidget(m_progressLabel);
    labels->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    grid2->addLayout(labels, 1, 0);
    auto *bar = new QProgressBar(lower);
    bar->setObjectName(QStringLiteral("progressBar"));
    bar->setValue(0);
    grid2->addWidget(bar, 3, 0);
    // Progress calls go to the bar returned here, not to the plain one built above.
    m_progressBar = OV_SmoothProgressBar::replace(bar);

    auto *buttons = new QHBoxLayout;
    buttons->setObjectName(QStringLiteral("horizontalLayout_2"));
    buttons->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    m_close = new QPushButton(tr("Close"), this);
    m_close->setObjectName(QStringLiteral("pbClose"));
    buttons->addWidget(m_close);
    column->addLayout(buttons);

    m_start = new OV_eClassMigration_Start(m_stack);
    m_start->setObjectName(QStringLiteral("MigrationStart"));
    m_classInfo = infoPage(m_stack, "ShowClassInfo");
    m_attributeInfo = infoPage(m_stack, "ShowAttributeInfo");
    m_splitInfo = infoPage(m_stack, "ShowAttributeInfoSplit");
    // The casts give the braced list a single element type; the pages have different classes and
    // the loop could not deduce one.
    for (OV_Migration_Base_Widget_Class *page :
         {static_cast<OV_Migration_Base_Widget_Class *>(m_start), static_cast<OV_Migration_Base_Widget_Class *>(m_classInfo),
          static_cast<OV_Migration_Base_Widget_Class *>(m_attributeInfo),
          static_cast<OV_Migration_Base_Widget_Class *>(m_splitInfo)}) {
        m_stack->addWidget(page);
        connectPage(page);
    }
    using S = OV_eClassMigration_Start;
    using D = OV_Migration_Main_Dialog;
    connect(m_start, &S::migrationStarted, this, &D::migrationStarted);
    connect(m_start, &S::signalShowClassInfo, this, &D::showClassInfo);
    connect(m_start, &S::signalShowAttributeInfo, this, &D::showAttributeInfo);
    // Class and attribute info answer to the start page. The split info page is left out here,
    // since it answers to the split page, which showSplitWidget creates later.
    connect(m_classInfo, &OV_eClassMigration_Migrated::nextWidget, m_start, &S::endLoop);
    connect(m_attributeInfo, &OV_eClassMigration_Migrated::nextWidget, m_start, &S::endLoop);
    connect(m_start, &S::showSplitWidget, this, &D::showSplitWidget);
    connect(m_start, &S::showAttributeValueWizard, this, &D::showAttributeValueWizard);
    connect(m_start, &S::currentFromSystem, this, &D::setFromToVersion);
    connect(m_start, &S::resetLabels, this, &D::resetLabels);
    connect(m_start, &S::migrationIsFinished, this, &D::migrationIsFinished);
    // Connects on_pbClose_clicked through the object name "pbClose", so it has to run after the
    // button exists and is named; renaming either one silently breaks the link.
    QMetaObject::connectSlotsByName(this);
}

void OV_Migration_Main_Dialog::connectPage(OV_Migration_Base_Widget_Class *page)
{
    using B = OV_Migration_Base_Widget_Class;
    using D = OV_Migration_Main_Dialog;
    // Direct, so setStatus has finished before the page's emit returns: the label and the Close
    // button are up to date when the page goes on.
    connect(page, &B::changeStatus, this, &D::setStatus, Qt::DirectConnection);
    connect(page, &B::setProgressBarValue, this, &D::setProgressBarValue);
    connect(page, &B::setProgressBarMax, this, &D::setProgressBarMax);
    connect(page, &B::setProgressLabel, this, &D::setProgressLabel);
}

// Turns the previous step to done and the new one to current: going from 6 to 8 makes label 6
// green and label 8 blue. Repeating a status leaves its label current, as the done style is
// applied first.
void OV_Migration_Main_Dialog::setStatus(int status)
{
    // Lets a page end the run and close the dialog. close() sends a close event that is not
    // spontaneous, so closeEvent accepts it without asking.
    if (status == 11) {
        endRun();
        close();
    }
    // Each step after the start locks the button. Slots where quitting is possible must enable it
    // again after calling setStatus; status 1 leaves the button as it is.
    if (status != 1)
        m_close->setEnabled(false);
    QLabel *label = statusLabels.value(status);
    if (currentLabel)
        currentLabel->setStyleSheet(labelStyles.value(0));
    // A status without a label, such as 7, only marks the previous step done; currentLabel keeps
    // pointing to it.
    if (!label)
        return;
    currentLabel = label;
    currentLabel->setStyleSheet(labelStyles.value(1));
}

void OV_Migration_Main_Dialog::setProgressBarValue(int value)
{
    m_progressBar->setValue(value);
}

void OV_Migration_Main_Dialog::setProgressBarMax(int max)
{
    m_progressBar->setMaximum(max);
}

void OV_Migration_Main_Dialog::setProgressLabel(const QString &text)
{
    m_progressLabel->setText(text);
}

// Puts the steps between start and finish back to pending so that they can be passed through
// again; labels 1 and 10 keep their style.
void OV_Migration_Main_Dialog::resetLabels()
{
    for (int status : {2, 3, 4, 5, 6, 8, 9}) {
        if (QLabel *label = statusLabels.value(status))
            label->setStyleSheet(labelStyles.value(2));
    }
    // Without this the next setStatus would paint the label that was current before the reset as
    // done.
    currentLabel = nullptr;
}

// Builds the chain of target versions, leaving out the starting one: first 5 and last 8 give
// labels for 6, 7 and 8 with two arrows between them. If both are equal, only the heading appears.
void OV_Migration_Main_Dialog::migrationStarted(int first, int last)
{
    auto *heading = new QLabel(tr("Currently migrating to version: "), this);
    heading->setFixedHeight(heading->sizeHint().height());
    m_progressLayout->addWidget(heading);
    lastVersion = last;
    // Blocks input on the pages while the run works; the slots that show a page for the user
    // enable the stack again.
    m_stack->setEnabled(false);
    const QHash<int, QString> &names = OV_eClassMigration_Manager::instance()->state().versionNames;
    for (int v = first + 1; v <= last; ++v) {
        auto *label = new QLabel(names.value(v), this);
        label->setStyleSheet(labelStyles.value(2));
        label->setFixedHeight(label->sizeHint().height());
        m_progressLayout->addWidget(label);
        if (v != last)
            m_progressLayout->addWidget(new QLabel(QStringLiteral("----->"), this));
        versionLabels.insert(v, label);
    }
}

// Moves the highlight along the version chain: release 6 makes version 7 current and version 6
// done. The starting release has no label of its own, so the second lookup finds nothing on the
// first step.
void OV_Migration_Main_Dialog::setFromToVersion(int release)
{
    if (QLabel *next = versionLabels.value(release + 1))
        next->setStyleSheet(labelStyles.value(1));
    if (QLabel *done = versionLabels.value(release))
        done->setStyleSheet(labelStyles.value(0));
}

void OV_Migration_Main_Dialog::migrationIsFinished()
{
    // The last version was only marked current, by the call for the release before it, so it is
    // set to done here.
    if (QLabel *label = versionLabels.value(lastVersion))
        label->setStyleSheet(labelStyles.value(0));
    m_progressLabel->setText(tr("Finished"));
    m_stack->setEnabled(false);
    m_close->setEnabled(true);
    // From here on confirmQuit allows closing without a question.
    pageStatus = 10;
}

void OV_Migration_Main_Dialog::showInfoPage(OV_eClassMigration_Migrated *page, const QStringList &items,
                                            const QString &heading)
{
    m_stack->setCurrentWidget(page);
    page->setMigratedItems(items);
    page->setInfoText(heading);
}

void OV_Migration_Main_Dialog::showClassInfo(const QStringList &migratedItems, bool)
{
    // With this value confirmQuit refuses to close; the same goes for 5 in showAttributeInfo.
    pageStatus = 3;
    m_stack->setEnabled(true);
    setStatus(3);
    showInfoPage(m_classInfo, migratedItems, tr("Class migration info:"));
}

void OV_Migration_Main_Dialog::showAttributeInfo(const QStringList &migratedItems, bool)
{
    pageStatus = 5;
    m_stack->setEnabled(true);
    setStatus(5);
    showInfoPage(m_attributeInfo, migratedItems, tr("Attribute migration info:"));
}

// Leaves pageStatus alone: this page belongs to the split step, so with 6 still set a close
// through the window frame asks the user rather than being refused.
void OV_Migration_Main_Dialog::showAttributeInfoSplit(const QStringList &migratedItems)
{
    setStatus(8);
    showInfoPage(m_splitInfo, migratedItems, tr("Attribute migration info for split classes:"));
}

void OV_Migration_Main_Dialog::showSplitWidget(int fromVersion_Int, const QList<OrveloItem> &fromItems,
                                               const QList<OrveloItem> &toItems)
{
    pageStatus = 6;
    setStatus(6);
    // Must follow setStatus(6), which has just disabled the button.
    m_close->setEnabled(true);
    if (m_split) {
        // removeWidget only takes the page out of the stack, so it is deleted separately. Deleting
        // it also drops its connections; otherwise nextWidget of the lasting split info page would
        // reach the old split page as well as the new one.
        m_stack->removeWidget(m_split);
        delete m_split;
    }
    m_split = new OV_eClassMigration_Class_Split(this);
    m_split->setObjectName(QStringLiteral("SplitClasses"));
    using P = OV_eClassMigration_Class_Split;
    connect(m_split, &P::splitFinished, m_start, &OV_eClassMigration_Start::endLoop);
    connect(m_split, &P::showAttributeInfoSplit, this, &OV_Migration_Main_Dialog::showAttributeInfoSplit);
    connect(m_splitInfo, &OV_eClassMigration_Migrated::nextWidget, m_split, &P::endLoop);
    // Connected before init, so that whatever the page reports from there on reaches the dialog.
    connectPage(m_split);
    // Hands over the run of the start page's driver before init is called.
    m_split->setRun(m_start->driver()->run());
    m_split->init(fromVersion_Int, fromItems, toItems);
    m_stack->addWidget(m_split);
    m_stack->setCurrentWidget(m_split);
    m_stack->setEnabled(true);
}

// Replaces the wizard of an earlier call with a new one, as showSplitWidget does, and wires it
// before init. The highlighted step is not changed here; that is left to a changeStatus signal.
void OV_Migration_Main_Dialog::showAttributeValueWizard(int release, const QList<OV_ClassMigration_Item> &rows)
{
    pageStatus = 9;
    m_close->setEnabled(true);
    if (m_wizard) {
        m_stack->removeWidget(m_wizard);
        delete m_wizard;
    }
    m_wizard = new OV_AttributeValueWizard(this);
    m_wizard->setObjectName(QStringLiteral("AttributeWizard"));
    connect(m_wizard, &OV_AttributeValueWizard::wizardFinished, m_start, &OV_eClassMigration_Start::endLoop);
    connectPage(m_wizard);
    m_wizard->init(release, rows);
    m_stack->addWidget(m_wizard);
    m_stack->setCurrentWidget(m_wizard);
    m_stack->setEnabled(true);
}

// Decides by pageStatus alone. The split page (6) and the wizard (9) ask the user, 0, 1 and 10
// pass at once, and other values such as 3 or 5 are refused with a message.
bool OV_Migration_Main_Dialog::confirmQuit()
{
    switch (pageStatus) {
    case 0:
    case 1:
    case 10:
        return true;
    case 6:
    case 9:
        if (QMessageBox::question(this, tr("Realy quit"), tr("Do you realy want to quit the migration?"),
                                  QMessageBox::Yes | QMessageBox::No)
            != QMessageBox::Yes)
            return false;
        // Reached only after a Yes; the cases that pass without a question leave the job ticket as
        // it is.
        OV_eClassMigration_Manager::instance()->updateJobTicketStatus(4);
        return true;
    default:
        QMessageBox::information(this, tr("No cancel"), tr("Cancel only possible while split or attribute-value wizard!"),
                                 QMessageBox::Ok);
        return false;
    }
}

// Tells the run to stop before resetting the manager, whose state is shared through instance().
// Callers ask for confirmation first where it is needed; nothing is asked here.
void OV_Migration_Main_Dialog::endRun()
{
    m_start->stopRun();
    OV_eClassMigration_Manager::instance()->resetRun();
}

void OV_Migration_Main_Dialog::on_pbClose_clicked()
{
    if (!confirmQuit())
        return;
    endRun();
    // The question has been answered by now; this close is not spontaneous, so closeEvent does not
    // repeat it.
    close();
}

void OV_Migration_Main_Dialog::closeEvent(QCloseEvent *event)
{
    // Spontaneous events come from the window system, for example the frame's close button. A
    // close() call from code has already confirmed and ended the run, so it passes straight
    // through.
    if (!event->spontaneous()) {
        event->accept();
        return;
    }
    if (!confirmQuit()) {
        event->ignore();
        return;
    }
    endRun();
    // The page's hook runs after endRun, so an override of cancel() finds the manager already
    // reset.
    if (auto *page = qobject_cast<OV_Migration_Base_Widget_Class *>(m_stack->currentWidget()))
        page->cancel();
    event->accept();
}
