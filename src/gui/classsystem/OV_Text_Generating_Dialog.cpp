/*
 * Generates texts for a batch of articles on a pool thread while the dialog shows the progress.
 * Start hands a task copies of the inputs and shares the generator and a semaphore with it;
 * progress and outcome come back to the GUI thread through queued signals, and finished turns
 * Cancel into Close. Cancel asks the generator to stop but leaves the dialog open until finished
 * arrives. The destructor waits on the semaphore, so the run has ended before the dialog is gone.
 */
#include "gui/classsystem/OV_Text_Generating_Dialog.h"

#include "classsystem/OV_Text_Generating.h"
#include "core/items/KQ_LaguageListModel.h"
#include "gui/widgets/OV_SmoothProgressBar.h"
#include "media/OV_WorkerTask.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QSemaphore>
#include <QVBoxLayout>

namespace {

// One generateTexts on the pool; its outcome is that of the run's done.
class TextGeneratingTask : public OV_WorkerTask
{
public:
    // Copies of the inputs, so the worker thread reads none of the dialog's members.
    struct Run
    {
        QList<Orvelo_Artikel> articles;
        bool overwrite = false;
        QString version;
        int languageId = 0;
        QString textType;
    };
    TextGeneratingTask(std::shared_ptr<OV_Text_Generating> generating, Run run, std::shared_ptr<QSemaphore> ended)
        : m_generating(std::move(generating))
        , m_run(std::move(run))
        , m_ended(std::move(ended))
    {
    }

protected:
    bool execute(QString &error) override
    {
        bool ok = false;
        OV_Text_Generating *generating = m_generating.get();
        // generateTexts gives its outcome through done and not as a return value. The direct
        // connection runs the lambda in the emitting thread, so a done emitted during the call has
        // set ok and error when the call returns; without one, ok stays false.
        const QMetaObject::Connection outcome = connect(
            generating, &OV_Text_Generating::done, generating,
            [&ok, &error](bool done, const QString &text) {
                ok = done;
                error = text;
            },
            Qt::DirectConnection);
        generating->generateTexts(m_run.articles, m_run.overwrite, m_run.version, m_run.languageId, m_run.textType);
        // The lambda refers to ok, a local, and to the caller's error, so it must not outlive this
        // call.
        disconnect(outcome);
        // Lets a waiting dialog destructor go on, after the last use of the generator here.
        m_ended->release();
        return ok;
    }

private:
    std::shared_ptr<OV_Text_Generating> m_generating;
    Run m_run;
    // Shared, because the dialog may be destroyed as soon as the semaphore is released.
    std::shared_ptr<QSemaphore> m_ended;
};

} // namespace

OV_Text_Generating_Dialog::OV_Text_Generating_Dialog(const QList<Orvelo_Artikel> &articles,
                                                     const QString &mainVersion, bool overrideTexts, QWidget *parent,
                                                     const QString &textTypeName)
    : QDialog(parent)
    , m_articles(articles)
    , m_mainVersion(mainVersion)
    , m_override(overrideTexts)
    , m_textTypeName(textTypeName)
{
    setObjectName(QStringLiteral("OV_Text_Generating_Dialog"));
    setWindowTitle(tr("Generating Texts"));
    resize(501, 200);
    auto *layout = new QVBoxLayout(this);
    auto *label = new QLabel(tr("Processing Items:"), this);
    label->setObjectName(QStringLiteral("label"));
    layout->addWidget(label);
    m_bar = new QProgressBar(this);
    m_bar->setObjectName(QStringLiteral("progressBar"));
    m_bar->setValue(0);
    layout->addWidget(m_bar);
    // From here on m_bar is the bar that replace returned, the one the run's progress signals are
    // connected to.
    m_bar = OV_SmoothProgressBar::replace(m_bar);
    auto *languageRow = new QHBoxLayout;
    languageRow->addStretch();
    auto *languageLabel = new QLabel(tr("Select a language:"), this);
    languageLabel->setObjectName(QStringLiteral("label_2"));
    languageRow->addWidget(languageLabel);
    m_languages = new QComboBox(this);
    m_languages->setObjectName(QStringLiteral("cbLanguage"));
    languageRow->addWidget(m_languages);
    layout->addLayout(languageRow);
    m_result = new QLabel(this);
    m_result->setObjectName(QStringLiteral("resultLabel"));
    m_result->setWordWrap(true);
    layout->addWidget(m_result);
    layout->addStretch();
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    m_start = new QPushButton(tr("Start"), this);
    m_start->setObjectName(QStringLiteral("pB_Start"));
    m_start->setDefault(true);
    m_cancel = new QPushButton(tr("Cancel"), this);
    m_cancel->setObjectName(QStringLiteral("pB_Cancel"));
    buttons->addWidget(m_start);
    buttons->addWidget(m_cancel);
    layout->addLayout(buttons);
    // Finds slots such as on_pB_Start_clicked by object name, so the children and their names must
    // exist first; a renamed object loses its slot without a compile error.
    QMetaObject::connectSlotsByName(this);
}

OV_Text_Generating_Dialog::~OV_Text_Generating_Dialog()
{
    if (m_generating) {
        m_generating->cancel();
        // Blocks until execute releases its one permit. After an ended run the permit is already
        // there and this returns at once.
        m_runEnded->acquire();
    }
}

void OV_Text_Generating_Dialog::setLanguageModel(QAbstractItemModel *model)
{
    m_languages->setModel(model);
    // Reads the id directly, as swapping the model need not signal a changed index: row 0 may be
    // current before and after.
    on_cbLanguage_currentIndexChanged(m_languages->currentIndex());
}

bool OV_Text_Generating_Dialog::isRunning() const
{
    // m_generating stays set after the run, so m_finished is what tells an ended run from a going
    // one.
    return m_generating && !m_finished;
}

void OV_Text_Generating_Dialog::on_cbLanguage_currentIndexChanged(int index)
{
    QAbstractItemModel *model = m_languages->model();
    // No row or no model gives 0, which Start refuses as no language.
    m_languageId = index < 0 || !model ? 0 : model->index(index, 0).data(KQ_LaguageListModel::RoleLanguageId).toInt();
}

void OV_Text_Generating_Dialog::on_pB_Start_clicked()
{
    if (m_languageId <= 0) {
        QMessageBox::critical(this, tr("Select a language"), tr("Please select a Language to continue!"));
        return;
    }
    // Start is not shown again, which keeps the dialog to one run and one semaphore permit to wait
    // for.
    m_start->hide();
    m_languages->setEnabled(false);
    m_generating = std::make_shared<OV_Text_Generating>();
    m_runEnded = std::make_shared<QSemaphore>();
    OV_Text_Generating *generating = m_generating.get();
    // The run works in a pool thread, while widgets may be touched in the GUI thread only, hence
    // the queued connections.
    connect(generating, &OV_Text_Generating::max_Value, m_bar, &QProgressBar::setMaximum, Qt::QueuedConnection);
    connect(generating, &OV_Text_Generating::progress_Value, m_bar, &QProgressBar::setValue, Qt::QueuedConnection);
    auto *task = new TextGeneratingTask(
        m_generating, {m_articles, m_override, m_mainVersion, m_languageId, m_textTypeName}, m_runEnded);
    // Connected before the start, so the end of even a very short run is not missed.
    connect(task, &OV_WorkerTask::taskFinished, this, &OV_Text_Generating_Dialog::finished, Qt::QueuedConnection);
    OV_WorkerTask::start(task);
}

void OV_Text_Generating_Dialog::finished(bool ok, const QString &error)
{
    m_finished = true;
    m_outcome = ok ? OV_Result<>() : OV_Result<>(OV_ResultError(error));
    // A maximum of 0 would show the bar as busy, so 0 becomes 1 and the bar reads 1 of 1; a
    // maximum of 40 reads 40 of 40. A failed run fills the bar too.
    const int maximum = qMax(1, m_bar->maximum());
    m_bar->setMaximum(maximum);
    m_bar->setValue(maximum);
    m_result->setText(ok ? tr("The texts were generated.") : tr("No texts were written: %1").arg(error));
    // An earlier click on Cancel may have disabled the button; from now on it closes the dialog.
    m_cancel->setEnabled(true);
    m_cancel->setText(tr("Close"));
}

void OV_Text_Generating_Dialog::on_pB_Cancel_clicked()
{
    if (isRunning()) {
        // This is a request: the dialog stays open and the button stays disabled until finished
        // runs.
        m_generating->cancel();
        m_cancel->setEnabled(false);
        return;
    }
    QDialog::reject();
}

void OV_Text_Generating_Dialog::reject()
{
    // Escape and the window's close button wait for a running batch.
    if (isRunning())
        return;
    QDialog::reject();
}
