/*
 * Asks for a target file and writes the assortment's values to it through OV_eClassExport. The
 * file field is the only place the target is kept: proposeFileName() and chooseFile() write it,
 * and runExport() reads it back through fileName(). The export runs synchronously on the GUI
 * thread, and the dialog stays open afterwards.
 */
#include "gui/eclass/OV_eClassExportDialog.h"

#include "core/OV_PathHelper.h"
#include "core/shell/OV_PathSettings.h"
#include "db/ORV_Db_Controller.h"
#include "eclass/OV_eClassExport.h"

#include <QDate>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

OV_eClassExportDialog::OV_eClassExportDialog(const QUuid &assortmentId, QWidget *parent)
    : QDialog(parent)
    , m_assortmentId(assortmentId)
{
    setWindowTitle(tr("Export eClass"));
    auto *layout = new QVBoxLayout(this);
    auto *form = new QFormLayout;
    layout->addLayout(form);
    // A null assortment adds this hint and leaves Export disabled, so the dialog still opens but
    // cannot export.
    if (assortmentId.isNull())
        form->addRow(new QLabel(tr("Please choose an assortment first.")));
    auto *fileRow = new QHBoxLayout;
    // Created without a parent; the layouts hand the widgets to the dialog, which then owns and
    // deletes them.
    m_file = new QLineEdit;
    m_file->setObjectName(QStringLiteral("fileName"));
    m_file->setMinimumWidth(380);
    auto *browse = new QToolButton;
    browse->setObjectName(QStringLiteral("chooseFile"));
    browse->setText(QStringLiteral("..."));
    fileRow->addWidget(m_file);
    fileRow->addWidget(browse);
    form->addRow(tr("File:"), fileRow);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Close);
    m_export = buttons->addButton(tr("Export"), QDialogButtonBox::ActionRole);
    m_export->setObjectName(QStringLiteral("exportButton"));
    m_export->setEnabled(!assortmentId.isNull());
    layout->addWidget(buttons);

    connect(browse, &QToolButton::clicked, this, &OV_eClassExportDialog::chooseFile);
    connect(m_export, &QPushButton::clicked, this, &OV_eClassExportDialog::runExport);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // The first proposal is made with an empty GLN. setAssortmentGln() replaces it.
    proposeFileName();
}

// Overwrites the whole file field, including a path already typed or picked, so call it before the
// user works with the dialog.
void OV_eClassExportDialog::setAssortmentGln(const QString &gln)
{
    m_gln = gln;
    proposeFileName();
}

QString OV_eClassExportDialog::fileName() const
{
    return m_file->text().trimmed();
}

void OV_eClassExportDialog::proposeFileName()
{
    const QString folder = OV_PathSettings::instance()->value(OV_PathSettings::ExportCSV).toString();
    const QString name = OV_eClassExport::proposedFileName(m_gln, QDate::currentDate());
    // Without a configured export folder, or when childPath() returns an empty path, the bare file
    // name is proposed.
    const QString path = folder.isEmpty() ? QString() : OV_PathHelper::childPath(folder, name);
    m_file->setText(path.isEmpty() ? name : path);
}

void OV_eClassExportDialog::chooseFile()
{
    // The picker starts at the current target. Cancelling returns an empty string and keeps the
    // field.
    const QString chosen = QFileDialog::getSaveFileName(this, tr("Export eClass"), fileName(), tr("*.csv"));
    if (!chosen.isEmpty())
        m_file->setText(chosen);
}

void OV_eClassExportDialog::runExport()
{
    const QString target = fileName();
    if (target.isEmpty()) {
        QMessageBox::information(this, tr("Export eClass"), tr("Please choose a file."));
        return;
    }
    OV_eClassExport exporter(ORV_Db_Controller::instance()->connection());
    // The result carries the number of exported values on success and the error text on failure.
    const OV_Result<int> lines = exporter.exportFile(m_assortmentId, target);
    if (!lines) {
        QMessageBox::critical(this, tr("Export eClass"),
                              tr("Could not write file \"%1\":\n%2").arg(target, lines.errorMessage()));
        return;
    }
    QMessageBox::information(this, tr("Export eClass"),
                             tr("%1 values exported:\n%2").arg(*lines).arg(target));
}
