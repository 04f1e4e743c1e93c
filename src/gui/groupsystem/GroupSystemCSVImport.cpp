/*
 * Collects the file, group system, option and encoding for a CSV import, checks them and hands
 * them to a job on the global thread pool. The job reports through queued signals, so its answers
 * run on the dialog's own thread. Answers that open a window pass through one queue, inOrder,
 * while progress and label updates go straight to their widgets. Import and Cancel are disabled
 * while the job runs; an error enables them again, a finished import closes the dialog.
 */
#include "gui/groupsystem/GroupSystemCSVImport.h"

#include "articlelist/OV_GroupSystemModel.h"
#include "db/ORV_Db_Controller.h"
#include "groupsystem/OV_GroupSystemCSVImport.h"
#include "gui/groupsystem/GroupMapImportWarnings.h"
#include "gui/groupsystem/GroupSystemErrorLogDialog.h"
#include "gui/widgets/OV_SmoothProgressBar.h"

#include "ui_GroupSystemCSVImport.h"

#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QThreadPool>

#include <algorithm>

namespace {

// Beyond this the combo box elides a name; its tool tip holds it whole.
constexpr int kWidestSystemCombo = 700;

// The combo box wide enough for its longest name (measured with the
// fallback fonts an emoji is drawn with).
void fitSystemCombo(QComboBox *combo)
{
    const QFontMetrics metrics = combo->fontMetrics();
    int widest = 0;
    for (int i = 0; i < combo->count(); ++i)
        widest = std::max(widest, metrics.horizontalAdvance(combo->itemText(i)));
    QStyleOptionComboBox option;
    option.initFrom(combo);
    const QSize size = combo->style()->sizeFromContents(QStyle::CT_ComboBox, &option, QSize(widest, metrics.height()), combo);
    // The style has added its frame and arrow to the text width by now. A result of 300 becomes
    // the minimum as it is, a result of 820 is held at 700.
    combo->setMinimumWidth(std::min(size.width(), kWidestSystemCombo));
}

} // namespace

GroupSystemCSVImport::GroupSystemCSVImport(const QUuid &groupSystemId, QAbstractItemModel *codecNames, QWidget *parent)
    : QDialog(parent)
    , ui(std::make_unique<Ui::GroupSystemCSVImport>())
    , m_groupSystemId(groupSystemId)
{
    ui->setupUi(this);
    // The progress signals are later connected to the bar returned here, not to ui->progressBar.
    m_progress = OV_SmoothProgressBar::replace(ui->progressBar);
    m_groupSystems = new OV_GroupSystemModel(this);
    m_groupSystems->reload(false);
    ui->cbGroupSystem->setModel(m_groupSystems);
    QComboBox *systems = ui->cbGroupSystem;
    fitSystemCombo(systems);
    // The names can change after construction, so these signals measure them again. The combo box
    // is the context object, which ends the connections when it is destroyed.
    const auto refit = [systems] { fitSystemCombo(systems); };
    connect(m_groupSystems, &QAbstractItemModel::modelReset, systems, refit);
    connect(m_groupSystems, &QAbstractItemModel::rowsInserted, systems, refit);
    connect(m_groupSystems, &QAbstractItemModel::dataChanged, systems, refit);
    connect(systems, &QComboBox::currentTextChanged, systems, &QComboBox::setToolTip);
    // currentTextChanged reports changes only, so the name that is already current needs its tool
    // tip set once by hand.
    systems->setToolTip(systems->currentText());
    ui->cbEncoding->setModel(codecNames);
    // findText gives -1 when the list has no UTF-8, which leaves no encoding chosen.
    ui->cbEncoding->setCurrentIndex(
        ui->cbEncoding->findText(QStringLiteral("UTF-8"), Qt::MatchExactly | Qt::MatchCaseSensitive));
    using P = OV_GroupSystemCSVImportParams;
    m_options.insert(ui->rbCreateOrUpdate, P::CreateOrUpdate);
    m_options.insert(ui->rbDeleteCreate, P::DeleteAndCreate);
    m_options.insert(ui->rbDelete, P::DeleteExisting);
}

GroupSystemCSVImport::~GroupSystemCSVImport() = default;

void GroupSystemCSVImport::selectGroupSystem(const QString &name)
{
    ui->cbGroupSystem->setCurrentIndex(ui->cbGroupSystem->findText(name, Qt::MatchExactly | Qt::MatchCaseSensitive));
}

// Runs the step at once when none is running; otherwise the step waits for the loop further up the
// call stack. If importDone arrives while the warnings window is in exec(), its step is appended
// and the call returns, and the outer loop runs it after that window closes. Neither the list nor
// the flag is locked, so calls must come from the dialog's thread.
void GroupSystemCSVImport::inOrder(std::function<void()> step)
{
    m_pending.append(std::move(step));
    if (m_stepRunning)
        return;
    m_stepRunning = true;
    // takeFirst removes the step before it runs, so the list then holds only waiting steps, in the
    // order they arrived.
    while (!m_pending.isEmpty())
        m_pending.takeFirst()();
    m_stepRunning = false;
}

void GroupSystemCSVImport::showErrorLogFile(const QString &message, const QString &path)
{
    // Message and path are captured by copy, because the step may run after this slot has
    // returned.
    inOrder([this, message, path] {
        GroupSystemErrorLogDialog dialog(this);
        dialog.setErrorText(message);
        dialog.setLogFile(path);
        dialog.exec();
    });
}

void GroupSystemCSVImport::on_pbCancel_clicked()
{
    close();
}

void GroupSystemCSVImport::on_pbImport_clicked()
{
    const QString path = ui->leImportPath->text();
    const int row = ui->cbGroupSystem->currentIndex();
    // No current entry gives a null id, which is refused below.
    m_groupSystemId = row < 0 ? QUuid() : m_groupSystems->idAt(row);
    // Only the last suffix counts, in upper or lower case: groups.v2.CSV passes, groups.csv.txt
    // does not. An empty path has no suffix and stops here too.
    if (QFileInfo(path).suffix().compare(QLatin1String("csv"), Qt::CaseInsensitive) != 0) {
        QMessageBox::information(this, tr("No file"), tr("Please select a csv file."));
        return;
    }
    if (m_groupSystemId.isNull()) {
        QMessageBox::information(this, tr("No System"), tr("Please select a group system."));
        return;
    }
    OV_GroupSystemCSVImportParams params;
    // Falls back to CreateOrUpdate when no button is checked.
    params.option = m_options.value(ui->bGOption->checkedButton(), OV_GroupSystemCSVImportParams::CreateOrUpdate);
    params.filePath = path;
    params.groupSystemId = m_groupSystemId;
    params.codecName = ui->cbEncoding->currentText();
    params.documentsFilePath = ui->leImportPath_2->text();
    // Comes before the start, so a second click cannot begin another import beside this one.
    setRunning(true);
    auto *job = new OV_GroupSystemCSVImport_Async(params, ORV_Db_Controller::instance()->connection());
    using A = OV_GroupSystemCSVImport_Async;
    // The connections are made before start(), because the job may emit as soon as a pool thread
    // takes it. They are queued because the receivers touch widgets, which belong to the GUI
    // thread.
    connect(job, &A::error, this, &GroupSystemCSVImport::error, Qt::QueuedConnection);
    connect(job, &A::done, this, &GroupSystemCSVImport::importDone, Qt::QueuedConnection);
    connect(job, &A::itemsProcessed, m_progress, &QProgressBar::setValue, Qt::QueuedConnection);
    connect(job, &A::itemsToProcess, m_progress, &QProgressBar::setMaximum, Qt::QueuedConnection);
    connect(job, &A::sendLabelString, ui->labelProgress, &QLabel::setText, Qt::QueuedConnection);
    connect(job, &A::warnings, this, &GroupSystemCSVImport::warnings, Qt::QueuedConnection);
    connect(job, &A::errorLogFile, this, &GroupSystemCSVImport::showErrorLogFile, Qt::QueuedConnection);
    // The job must not be used after this call: the pool may run it at any moment and, by default,
    // deletes it afterwards.
    QThreadPool::globalInstance()->start(job, 0);
}

void GroupSystemCSVImport::on_pbFileSelect_clicked()
{
    selectFile(ui->leImportPath);
}

void GroupSystemCSVImport::on_pbFileSelect_2_clicked()
{
    selectFile(ui->leImportPath_2);
}

// Serves both file buttons, so the folder of one choice is where the other one starts.
void GroupSystemCSVImport::selectFile(QLineEdit *target)
{
    if (m_lastFolder.isEmpty())
        m_lastFolder = QStringLiteral("/home");
    const QString file = QFileDialog::getOpenFileName(this, tr("Open File"), m_lastFolder, QStringLiteral("*.csv"));
    // A cancelled choice empties the field and starts the next one at /home.
    m_lastFolder = file.isEmpty() ? QString() : QFileInfo(file).absolutePath();
    target->setText(file);
}

void GroupSystemCSVImport::setRunning(bool running)
{
    ui->pbImport->setEnabled(!running);
    ui->pbCancel->setEnabled(!running);
}

void GroupSystemCSVImport::error(const QString &message)
{
    // The reset is part of the step, so the buttons come back only after windows queued earlier
    // are closed.
    inOrder([this, message] {
        ui->labelProgress->clear();
        m_progress->setValue(0);
        setRunning(false);
        QMessageBox::critical(this, tr("Error"), message);
    });
}

void GroupSystemCSVImport::importDone()
{
    // Goes through the queue as well, so the dialog does not close under a warnings or error-log
    // window that arrived earlier.
    inOrder([this] {
        QMessageBox::information(this, tr("Done"), tr("Import finished!"));
        close();
    });
}

void GroupSystemCSVImport::warnings(const QStringList &warnings)
{
    if (warnings.isEmpty())
        return;
    // The step captures only the list, and the window has no parent; being application modal, it
    // still blocks the import dialog.
    inOrder([warnings] {
        GroupMapImportWarnings window(warnings);
        window.setWindowModality(Qt::ApplicationModal);
        window.exec();
    });
}
