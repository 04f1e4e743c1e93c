#pragma once
// The run of a migration as a state machine on the user-interface thread:
// the first load, the job ticket, then per release step the load, the class
// stage and its report, the attribute stage and its report, the split
// groups, the attribute value wizard and the step's ticket write; at the
// end the ticket is marked finished. Engine stages run one after another on
// the run's own thread; the machine moves on when a stage reports back
// (queued) or when the user leaves the page that shows its result
// (userContinued). stop() ends the run at the next stage boundary: nothing
// further is started and the ticket keeps the state of its last finished
// step, so the run can be continued.

#include "core/items/OrveloItem.h"
#include "eclassmigration/OV_eClassMigration_Items.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QUuid>

#include <functional>
#include <memory>

class OV_eClassMigration_Run;
class QRunnable;

class OV_eClassMigration_RunDriver : public QObject
{
    Q_OBJECT
public:
    enum class Stage {
        Idle,
        FirstLoad,
        Ticket,
        StepLoad,
        Classes,
        ClassInfo,
        Attributes,
        AttributeInfo,
        Splits,
        Wizard,
        StepDone,
        Finishing,
        Finished,
        Stopped
    };
    Q_ENUM(Stage)

    struct Setup
    {
        QList<QUuid> articleIds;
        bool newJobTicket = true;
        bool deleteExisting = false;
        bool continuation = false;
    };

    explicit OV_eClassMigration_RunDriver(QObject *parent = nullptr);
    ~OV_eClassMigration_RunDriver() override;

    // Starts the run; the manager holds the run's releases already.
    void start(const Setup &setup);
    Stage stage() const { return m_stage; }
    bool isRunning() const;
    // The release step being worked on.
    int currentStep() const { return m_current; }
    // The thread the stages run on (null before start).
    OV_eClassMigration_Run *run() const { return m_run.get(); }

public Q_SLOTS:
    // The user left the page that shows the current wait's result.
    void userContinued();
    // Nothing further is started; a stage still running ends first.
    void stop();

Q_SIGNALS:
    void changeStatus(int status);
    void setProgressBarValue(int value);
    void setProgressBarMax(int max);
    void setProgressLabel(QString text);
    void showClassInfo(QStringList migratedInfos, bool showinfo);
    void showAttributeInfo(QStringList migratedInfos, bool showinfo);
    void showSplitWidget(int fromVersion_Int, QList<OrveloItem> fromItems, QList<OrveloItem> toItems);
    void showAttributeValueWizard(int release, QList<OV_ClassMigration_Item> rows);
    void currentFromSystem(int release);
    void resetLabels();
    // An engine stage or a ticket write failed; the run has stopped.
    void errorMessage(QString text);
    // The loaded articles have no classification; the run has stopped.
    void noClassification();
    // The ticket is written finished.
    void migrationFinished();

private:
    struct SplitGroup
    {
        QList<OrveloItem> fromItems;
        QList<OrveloItem> toItems;
    };

    void setStage(Stage stage);
    void startLoad();
    void loadFinished();
    void afterTicket();
    void beginStep();
    void startClasses();
    void startAttributes();
    void stageFinished(Stage finishedStage);
    void beginUserSteps();
    void nextSplit();
    void afterSplits();
    void finishStep();
    void finishRun();
    void fail(const QString &text);
    // Runs work on the run's thread; done gets its result on this thread.
    void onRunThread(const std::function<bool()> &work, const std::function<void(bool)> &done);
    void connectProgress(QObject *engine);
    bool stopped() const { return m_stage == Stage::Stopped; }

    std::unique_ptr<OV_eClassMigration_Run> m_run;
    Setup m_setup;
    Stage m_stage = Stage::Idle;
    int m_current = 0;
    int m_target = 0;
    QString m_stageError;
    bool m_reported = false;
    QList<SplitGroup> m_splits;
};
