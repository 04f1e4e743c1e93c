/*
 * A front end for OV_SyncService: the buttons call the service, and the service's log model and
 * running signal update the dialog. The constructor reads the current settings and state first,
 * and later edits are written back and saved at once, without an OK step. The dialog does not own
 * the service, which must outlive it because nearly every slot calls it.
 */
#include "gui/dialogs/SynchronisationDialog.h"

#include "gui/dialogs/OV_SyncService.h"

#include "ui_SynchronisationDialog.h"

#include <QAbstractItemModel>
#include <QClipboard>
#include <QDebug>
#include <QFileDialog>
#include <QGuiApplication>
#include <QMessageBox>

SynchronisationDialog::SynchronisationDialog(OV_SyncService *sync, QWidget *parent)
    : QDialog(parent)
    , ui(new Ui::SynchronisationDialog)
    , m_sync(sync)
{
    ui->setupUi(this);
    ui->edDestPath->setText(m_sync->destinationDir());
    ui->edSubDirTemplate->setText(m_sync->subDirTemplate());
    ui->lvSyncMessages->setModel(m_sync->messageLog());
    connect(m_sync->messageLog(), &QAbstractItemModel::rowsAboutToBeInserted, this,
            &SynchronisationDialog::messageLogRowsInserted);
    // Called directly for the starting state, since the signal reports only later changes. The
    // connection is queued, so the slot runs from this dialog's event loop even if the signal
    // comes from another thread.
    SyncRunningChanged(m_sync->isRunning());
    connect(m_sync, &OV_SyncService::SyncRunningChanged, this, &SynchronisationDialog::SyncRunningChanged,
            Qt::QueuedConnection);
}

SynchronisationDialog::~SynchronisationDialog()
{
    delete ui;
}

void SynchronisationDialog::messageLogRowsInserted(const QModelIndex &parent, int, int last)
{
    // Runs before the insert: row last - 1 is the last row so far.
    const QModelIndex previous = m_sync->messageLog()->index(last - 1, 0, parent);
    // With five rows, appending one gives last = 5 and selects row 4. The first row of an empty
    // log gives last = 0 and thus row -1, which is invalid, so the selection is cleared.
    if (!previous.isValid()) {
        qDebug() << "not valid" << previous;
        ui->lvSyncMessages->setCurrentIndex(QModelIndex());
        return;
    }
    ui->lvSyncMessages->setCurrentIndex(previous);
}

void SynchronisationDialog::SyncRunningChanged(bool running)
{
    ui->edSyncStatus->setText(running ? QStringLiteral("running") : QStringLiteral("stopped"));
}

void SynchronisationDialog::on_btStartSync_clicked()
{
    m_sync->startSync();
}

void SynchronisationDialog::on_btStopSync_clicked()
{
    m_sync->requestStop();
}

void SynchronisationDialog::on_btDropTables_clicked()
{
    const auto answer = QMessageBox::question(this, tr("drop tables"),
                                              tr("warning all tables are dropped! drop tables now ?"),
                                              QMessageBox::Yes | QMessageBox::No);
    // Any answer but Yes leaves the tables alone.
    if (answer == QMessageBox::Yes)
        m_sync->dropTables();
}

void SynchronisationDialog::on_btCreateTables_clicked()
{
    m_sync->createTables();
}

void SynchronisationDialog::on_btAddVariable_clicked()
{
    const QString variable = m_sync->selectVariable(this);
    if (variable.isEmpty())
        return;
    qDebug() << "icursorpos" << ui->edSubDirTemplate->cursorPosition();
    // A chosen variable EAN is inserted as $EAN$. Going through the clipboard replaces what the
    // user had copied there; paste puts the text at the cursor and overwrites a selection.
    QGuiApplication::clipboard()->setText(QLatin1Char('$') + variable + QLatin1Char('$'));
    // Pasting does not emit editingFinished, so the template is stored only when the user finishes
    // editing the field.
    ui->edSubDirTemplate->paste();
}

void SynchronisationDialog::on_btSelecteDestDir_clicked()
{
    const QString dir = QFileDialog::getExistingDirectory(this, tr("Select sync destination directory"),
                                                          m_sync->destinationDir(), QFileDialog::ShowDirsOnly);
    if (dir.isEmpty())
        return;
    // setText does not emit editingFinished either, so the folder is passed on and saved
    // explicitly.
    ui->edDestPath->setText(dir);
    m_sync->setDestinationDir(dir);
    m_sync->saveSettings();
}

void SynchronisationDialog::on_edDestPath_editingFinished()
{
    m_sync->setDestinationDir(ui->edDestPath->text());
    m_sync->saveSettings();
}

void SynchronisationDialog::on_edSubDirTemplate_editingFinished()
{
    m_sync->setSubDirTemplate(ui->edSubDirTemplate->text());
    m_sync->saveSettings();
}
