/*
 * Lets the user pick a validation profile and an assortment, then runs the validation and keeps
 * its findings. Each combo box slot turns the current row into an id, and OK starts the run only
 * when both ids are set. Errors reported by the run are shown as messages, while the findings are
 * copied to m_errors before the dialog is accepted.
 */
#include "gui/validation/ExecuteValidationDialog.h"

#include "gui/dialogs/OV_ReadFailureBox.h"
#include "gui/validation/OV_ValidationRunProgress.h"
#include "ui_ExecuteValidationDialog.h"
#include "validation/OV_ValidationProfileEntryModel.h"
#include "validation/OV_ValidationStore.h"

#include <QMessageBox>

ExecuteValidationDialog::ExecuteValidationDialog(const Orvelo_DB_Connection &connection,
                                                 QAbstractItemModel *assortments, QWidget *parent)
    : QDialog(parent)
    , ui(std::make_unique<Ui::ExecuteValidationDialog>())
    , m_connection(connection)
    , m_store(std::make_unique<OV_ValidationStore>(connection))
    , m_profileModel(new OV_ValidationProfileEntryModel(this))
    , m_assortments(assortments)
    , m_run(new OV_ValidationRunProgress(this))
{
    // setupUi connects the slots by name, so setting a model below can already call them; the
    // members they read are set in the initializer list.
    ui->setupUi(this);
    // The store is lent to the model just for load().
    m_profileModel->setStore(m_store.get());
    if (!m_profileModel->load()) {
        // Said once the dialog is up: an empty list is no missing profile.
        showReadFailureLater(this, tr("The validation profiles could not be read: %1").arg(m_profileModel->lastError));
    }
    // Read only here: the list is no place to edit profiles.
    m_profileModel->setStore(nullptr);
    connect(m_run, &OV_ValidationRunProgress::errorReported, this, &ExecuteValidationDialog::onValidationError);
    ui->ProfileCb->setModel(m_profileModel);
    ui->ProfileCb->setModelColumn(0);
    if (m_assortments) {
        ui->AssotmentCb->setModel(m_assortments);
        ui->AssotmentCb->setModelColumn(1);
    }
    // Called directly so that both ids match the boxes from the start, even if no change signal
    // was emitted.
    on_ProfileCb_currentIndexChanged(ui->ProfileCb->currentIndex());
    on_AssotmentCb_currentIndexChanged(ui->AssotmentCb->currentIndex());
}

ExecuteValidationDialog::~ExecuteValidationDialog() = default;

void ExecuteValidationDialog::on_ProfileCb_currentIndexChanged(int index)
{
    m_profileId = m_profileModel->index(index, 0).data(OV_ValidationProfileEntry::FieldId).toUuid();
}

void ExecuteValidationDialog::on_AssotmentCb_currentIndexChanged(int index)
{
    // The box shows column 1, but the id comes from column 0 under role 357. Without an assortment
    // model the id is null and OK does nothing.
    m_assortmentId = m_assortments ? m_assortments->index(index, 0).data(357).toUuid() : QUuid();
}

void ExecuteValidationDialog::on_OkBtn_clicked()
{
    if (m_profileId.isNull() || m_assortmentId.isNull())
        return;
    // Keeps a second click from starting another run.
    ui->OkBtn->setEnabled(false);
    m_run->run(m_connection, m_assortmentId, m_profileId);
    slotForErrors(m_run->findings());
    accept();
}

void ExecuteValidationDialog::on_cancelBtn_clicked()
{
    reject();
}

void ExecuteValidationDialog::onValidationError(const OV_Error &error)
{
    QMessageBox::critical(this, tr("Fatal error while validating"), error.message(), QMessageBox::Ok);
}

void ExecuteValidationDialog::slotForErrors(const QList<OV_ValidationError> &errors)
{
    m_errors = errors;
}
