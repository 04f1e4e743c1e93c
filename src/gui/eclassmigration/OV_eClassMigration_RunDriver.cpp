/*
 * Drives a migration release by release as a state machine whose current position is m_stage.
 * Loading, class and attribute stages and ticket writes run on the run's thread and come back
 * through queued signals, so the stage changes on the driver's own thread. Between them the driver
 * waits in the report, split and wizard stages until userContinued is called. Each step ends by
 * marking the ticket and raising m_current, until the target is reached. A stop or an error sets
 * Stopped, after which late results are ignored.
 */
#include "gui/eclassmigration/OV_eClassMigration_RunDriver.h"

#include "eclassmigration/OV_eClassMigration_Attributes.h"
#include "eclassmigration/OV_eClassMigration_Classes.h"
#include "eclassmigration/OV_eClassMigration_Log.h"
#include "eclassmigration/OV_eClassMigration_Manager.h"
#include "eclassmigration/OV_eClassMigration_Run.h"

#include <QMetaObject>
#include <QRunnable>

#include <algorithm>

namespace {

// Wraps a function as a QRunnable, so that short jobs such as ticket writes can go through the
// same run as the large stages.
class DriverJob : public QRunnable
{
public:
    explicit DriverJob(std::function<void()> work)
        : m_work(std::move(work))
    {
    }
    void run() override { m_work(); }

private:
    std::function<void()> m_work;
};

OV_eClassMigration_Manager *migrationManager()
{
    return OV_eClassMigration_Manager::instance();
}

int releaseOfName(const QString &name)
{
    // An unknown name gives 0, which beginStep does not accept as a release to step from.
    return migrationManager()->state().versionNumbers.value(name, 0);
}

QString nameOfRelease(int release)
{
    return migrationManager()->state().versionNames.value(release);
}

} // namespace

OV_eClassMigration_RunDriver::OV_eClassMigration_RunDriver(QObject *parent)
    : QObject(parent)
{
}

OV_eClassMigration_RunDriver::~OV_eClassMigration_RunDriver()
{
    // The run is reset here and not left to member destruction, so that the driver is still a
    // complete QObject while a running job posts its result to it. Calls still queued afterwards
    // are discarded by QObject's destructor.
    m_stage = Stage::Stopped;
    // Waits for a stage still running on the run's thread.
    m_run.reset();
}

bool OV_eClassMigration_RunDriver::isRunning() const
{
    // Stages that wait for the user, such as Splits or Wizard, count as running too.
    return m_stage != Stage::Idle && m_stage != Stage::Finished && m_stage != Stage::Stopped;
}

void OV_eClassMigration_RunDriver::setStage(Stage stage)
{
    // Stopped is final: a stage change that comes after a stop must not revive the run.
    if (!stopped())
        m_stage = stage;
}

void OV_eClassMigration_RunDriver::start(const Setup &setup)
{
    // A driver serves one run, since nothing here leads back to Idle.
    if (m_stage != Stage::Idle)
        return;
    m_setup = setup;
    m_run = std::make_unique<OV_eClassMigration_Run>();
    setStage(Stage::FirstLoad);
    startLoad();
}

void OV_eClassMigration_RunDriver::stop()
{
    // Does not interrupt work already on the run's thread; its results are dropped on arrival by
    // the stopped() checks.
    m_stage = Stage::Stopped;
    m_splits.clear();
}

// The string form of connect lets one function serve the three engine classes through signals of
// the same name. A misspelt signature is noticed only at run time.
void OV_eClassMigration_RunDriver::connectProgress(QObject *engine)
{
    connect(engine, SIGNAL(itemsProcessed(int)), this, SIGNAL(setProgressBarValue(int)), Qt::QueuedConnection);
    connect(engine, SIGNAL(itemsToProcess(int)), this, SIGNAL(setProgressBarMax(int)), Qt::QueuedConnection);
    connect(engine, SIGNAL(sendLabelMessage(QString)), this, SIGNAL(setProgressLabel(QString)), Qt::QueuedConnection);
}

// Runs work on the run's thread and then done on the driver's thread, where members and signals
// can be used without locking. The stop check sits in the queued part, so a stop made while work
// was running still suppresses done.
void OV_eClassMigration_RunDriver::onRunThread(const std::function<bool()> &work, const std::function<void(bool)> &done)
{
    m_run->start(new DriverJob([this, work, done]() {
        const bool ok = work();
        QMetaObject::invokeMethod(
            this,
            [this, ok, done]() {
                if (!stopped())
                    done(ok);
            },
            Qt::QueuedConnection);
    }));
}

void OV_eClassMigration_RunDriver::startLoad()
{
    m_stageError.clear();
    auto *load = new OV_eClassMigration_Manager_Async(m_setup.articleIds);
    load->setRun(m_run.get());
    connectProgress(load);
    // This and finished are both queued to the same receiver, so an error emitted before finished
    // is stored by the time loadFinished looks for it.
    connect(load, &OV_eClassMigration_Manager_Async::sendError, this,
            [this](const QString &text) { m_stageError = text; }, Qt::QueuedConnection);
    connect(load, &OV_eClassMigration_Manager_Async::finished, this, [this]() {
        if (!stopped())
            loadFinished();
    }, Qt::QueuedConnection);
    m_run->start(load);
}

void OV_eClassMigration_RunDriver::loadFinished()
{
    if (!m_stageError.isEmpty()) {
        fail(m_stageError);
        return;
    }
    // The same load serves two purposes, told apart by the stage: the first one checks the
    // articles and settles the ticket, later ones open a step.
    if (m_stage == Stage::FirstLoad) {
        // Articles without classification leave no ticket behind.
        if (migrationManager()->state().classifications.isEmpty()) {
            migrationManager()->resetRun();
            m_stage = Stage::Stopped;
            emit noClassification();
            return;
        }
        // A continued run already has its ticket in the manager's state and goes straight on with
        // it.
        if (!m_setup.newJobTicket) {
            afterTicket();
            return;
        }
        setStage(Stage::Ticket);
        onRunThread([this]() { return migrationManager()->createJobTicket(m_run->tables()); },
                    [this](bool ok) {
                        if (!ok) {
                            fail(tr("The job ticket could not be written."));
                            return;
                        }
                        afterTicket();
                    });
        return;
    }
    // A step's load: its class stage follows.
    startClasses();
}

void OV_eClassMigration_RunDriver::afterTicket()
{
    // Both releases come from the ticket for new and continued runs alike, so a continued run
    // begins at the release it last reached.
    const OrveloItem &ticket = migrationManager()->state().jobTicket;
    m_current = releaseOfName(ticket.value(QStringLiteral("LastEditedVersion")).toString());
    m_target = releaseOfName(ticket.value(QStringLiteral("TargetVersion")).toString());
    beginStep();
}

void OV_eClassMigration_RunDriver::beginStep()
{
    // Each step goes up one release. From 3 to a target of 5 the steps are 3 to 4 and 4 to 5; the
    // third call finds 5 >= 5 and finishes the run.
    if (m_current >= m_target || m_current <= 0) {
        finishRun();
        return;
    }
    OV_eClassMigration_Log::info(
        tr("Currently migrating from system %1 to %2").arg(nameOfRelease(m_current), nameOfRelease(m_current + 1)));
    emit currentFromSystem(m_current);
    setStage(Stage::StepLoad);
    startLoad();
}

void OV_eClassMigration_RunDriver::startClasses()
{
    emit changeStatus(2);
    setStage(Stage::Classes);
    m_stageError.clear();
    // Cleared for each stage, because stageFinished uses it to decide whether a page is waiting
    // for the user.
    m_reported = false;
    auto *stage = new OV_eClassMigration_Classes_Async(m_current, m_current + 1);
    stage->setRun(m_run.get());
    stage->setDeleteExisting(m_setup.deleteExisting);
    stage->setResumed(m_setup.continuation);
    connectProgress(stage);
    connect(stage, &OV_eClassMigration_Classes_Async::migratedSystemsAndItems, this,
            [this](const QStringList &infos, bool show) {
                if (stopped())
                    return;
                m_reported = true;
                emit showClassInfo(infos, show);
            }, Qt::QueuedConnection);
    connect(stage, &OV_eClassMigration_Classes_Async::sendError, this,
            [this](const QString &text) { m_stageError = text; }, Qt::QueuedConnection);
    connect(stage, &OV_eClassMigration_Classes_Async::finished, this,
            [this]() { stageFinished(Stage::Classes); }, Qt::QueuedConnection);
    m_run->start(stage);
}

void OV_eClassMigration_RunDriver::startAttributes()
{
    emit changeStatus(4);
    setStage(Stage::Attributes);
    m_stageError.clear();
    m_reported = false;
    auto *stage = new OV_eClassMigration_Attributes_Async(m_current, m_current + 1);
    stage->setRun(m_run.get());
    connectProgress(stage);
    connect(stage, &OV_eClassMigration_Attributes_Async::migratedSystemsAndItems, this,
            [this](const QStringList &infos, bool show) {
                if (stopped())
                    return;
                m_reported = true;
                emit showAttributeInfo(infos, show);
            }, Qt::QueuedConnection);
    connect(stage, &OV_eClassMigration_Attributes_Async::sendError, this,
            [this](const QString &text) { m_stageError = text; }, Qt::QueuedConnection);
    connect(stage, &OV_eClassMigration_Attributes_Async::finished, this,
            [this]() { stageFinished(Stage::Attributes); }, Qt::QueuedConnection);
    m_run->start(stage);
}

void OV_eClassMigration_RunDriver::stageFinished(Stage finishedStage)
{
    // A finished signal that does not belong to the current stage must not advance the run a
    // second time.
    if (stopped() || m_stage != finishedStage)
        return;
    if (!m_stageError.isEmpty()) {
        fail(m_stageError);
        return;
    }
    setStage(finishedStage == Stage::Classes ? Stage::ClassInfo : Stage::AttributeInfo);
    // Without a report no page waits for the user.
    if (!m_reported)
        userContinued();
}

// The single way on from a waiting stage. In any other stage the call does nothing, so a stray
// Continue cannot skip work in progress.
void OV_eClassMigration_RunDriver::userContinued()
{
    switch (m_stage) {
    case Stage::ClassInfo:
        startAttributes();
        break;
    case Stage::AttributeInfo:
        beginUserSteps();
        break;
    case Stage::Splits:
        nextSplit();
        break;
    case Stage::Wizard:
        finishStep();
        break;
    default:
        break;
    }
}

void OV_eClassMigration_RunDriver::beginUserSteps()
{
    OV_eClassMigration_Manager *manager = migrationManager();
    manager->state().sourceSystemName = nameOfRelease(m_current);
    emit changeStatus(6);
    m_splits.clear();
    const QHash<QString, QList<OV_eClassMigration_SplitCase>> groups =
        manager->state().pendingSplits.value(m_current);
    QStringList sources = groups.keys();
    // Hash keys come in no fixed order; sorting presents the splits in the same order each time.
    std::sort(sources.begin(), sources.end());
    for (const QString &source : std::as_const(sources)) {
        SplitGroup group;
        // Merges the cases of one source class into a single page. Two cases with 3 and 2 products
        // give one group of 5, with the targets taken from the first case that lists some.
        for (const OV_eClassMigration_SplitCase &entry : groups.value(source)) {
            for (auto it = entry.cbegin(); it != entry.cend(); ++it) {
                group.fromItems.append(it.key());
                if (group.toItems.isEmpty())
                    group.toItems = it.value();
            }
        }
        if (!group.fromItems.isEmpty())
            m_splits.append(group);
    }
    setStage(Stage::Splits);
    nextSplit();
}

void OV_eClassMigration_RunDriver::nextSplit()
{
    if (stopped())
        return;
    if (m_splits.isEmpty()) {
        afterSplits();
        return;
    }
    // Removed before the page is shown, so the next userContinued moves on to the following group.
    // With two groups, the third call finds the list empty and opens the wizard.
    const SplitGroup group = m_splits.takeFirst();
    emit changeStatus(6);
    emit showSplitWidget(m_current, group.fromItems, group.toItems);
}

void OV_eClassMigration_RunDriver::afterSplits()
{
    emit changeStatus(8);
    const QList<OV_ClassMigration_Item> rows = migrationManager()->classRowsForWizard(m_current);
    emit changeStatus(9);
    // Set before the signal goes out, so that a receiver answering at once already finds the
    // wizard stage. Without rows there is nothing to ask and the step ends directly.
    setStage(Stage::Wizard);
    if (rows.isEmpty())
        finishStep();
    else
        emit showAttributeValueWizard(m_current, rows);
}

void OV_eClassMigration_RunDriver::finishStep()
{
    if (stopped())
        return;
    migrationManager()->clearRuleCache();
    // Leaving Wizard before the write starts keeps a second userContinued from finishing the same
    // step twice.
    setStage(Stage::StepDone);
    const int step = m_current;
    onRunThread([this, step]() { return migrationManager()->markStepDone(step, m_run->tables()); },
                [this](bool ok) {
                    if (!ok) {
                        fail(tr("The job ticket could not be written."));
                        return;
                    }
                    // Raised only after the ticket has been written, so a failed write ends the
                    // run without moving past this step.
                    ++m_current;
                    // After the last step the labels stay as they are, because no further step
                    // will fill them.
                    if (m_current < m_target)
                        emit resetLabels();
                    beginStep();
                });
}

void OV_eClassMigration_RunDriver::finishRun()
{
    setStage(Stage::Finishing);
    // The manager's state is reset only in the callback, after the ticket has been marked, because
    // the write still works on that state's ticket.
    onRunThread([this]() { return migrationManager()->updateJobTicketStatus(2, m_run->tables()); },
                [this](bool ok) {
                    if (!ok) {
                        fail(tr("The job ticket could not be written."));
                        return;
                    }
                    migrationManager()->resetRun();
                    m_stage = Stage::Finished;
                    emit changeStatus(10);
                    emit migrationFinished();
                });
}

void OV_eClassMigration_RunDriver::fail(const QString &text)
{
    // Set before the signal, so a receiver of errorMessage already sees isRunning() as false.
    m_stage = Stage::Stopped;
    m_splits.clear();
    emit errorMessage(text);
}
