/*
 * Edits a table of folder paths, where each entry ties a settings key to its line edit, browse
 * button and last saved text. The constructor fills the table, connects it and then shows the
 * stored texts, so typing, browsing and restoring defaults all pass through textChanged. That
 * handler updates the entry's valid flag and the state of the Save button. Nothing reaches
 * OV_PathSettings until Save, which checks the fields, writes them in table order and then makes
 * the edited texts the new stored ones.
 */
#include "gui/dialogs/SettingsDialog.h"

#include "core/shell/OV_PathSettings.h"

#include "ui_SettingsDialog.h"

#include <QDir>
#include <QFileDialog>
#include <QMessageBox>

SettingsDialog::SettingsDialog(QWidget *parent)
    : QDialog(parent)
    , ui(new Ui::SettingsDialog)
{
    ui->setupUi(this);
    ui->SaveBtn->setEnabled(false);

    using P = OV_PathSettings;
    // The order of saving and of "Restore to default".
    m_fields = {
        { P::ExportCSV, ui->tbExportCSV, ui->OpenExCsv_Btn, tr("Select Export CSV path") },
        { P::ExportXML, ui->tbExportXml, ui->OpenExXml_Btn, tr("Select Export XML path") },
        { P::LogExportCSV, ui->tbLogExportCSV, ui->OpenLogExCsv_Btn, tr("Select logfiles Export CSV path") },
        { P::LogExportXML, ui->tbLogExportXml, ui->OpenLogExXml_Btn, tr("Select logfiles Export XML path") },
        { P::LogImportCSV, ui->tbLogImportCSV, ui->OpenLogImCsv_Btn, tr("Select logfiles Import CSV path") },
        { P::LogImportXML, ui->tbLogImportXML, ui->OpenLogImXml_Btn, tr("Select logfiles Import XML path") },
        { P::ValidationReport, ui->tbValidationReport, ui->OpenValidaionReport_Btn,
          tr("Select Validation Report path") },
        { P::UpdatePath, ui->tbUpdatePath, ui->OpenUploadPath_Btn, tr("Select Upload path") },
        { P::IvuCookie, ui->tbIvuCookie, ui->OpenIvuCookie_Btn, tr("Select DoDororaru Cookie path") },
        { P::IvuExport, ui->tbIvuExp, ui->OpenIvuExport_Btn, tr("Select DoDororaru Export path") },
        { P::MediaPath, ui->edMediaPath, ui->btSelectMediaPath, tr("Select DoDororaru Media path") },
        { P::LocalImportPath, ui->edDefaultImportPath, ui->btDefaultImportPath,
          tr("Select default local import path") },
        { P::SystemPath, ui->le_systemdirecotry, ui->pb_select_system_path, tr("Select a system log path") },
        { P::MediaValidationPath, ui->edMediaValidation, ui->btMediaValidationPath,
          tr("Select Validation Report path") },
    };
    // Picked by position, so the media validation entry must stay last in the table. Without the
    // flag it is left out of allValid, of the defaults and of the check for empty fields.
    m_fields.last().hasFlag = false;

    OV_PathSettings *paths = OV_PathSettings::instance();
    for (Field &f : m_fields)
        f.stored = paths->value(f.kind).toString();
    // Connect after the stored values are known; showing a text runs its handler.
    for (int i = 0; i < m_fields.size(); ++i) {
        // The handlers capture the index and look the entry up again on each call, so the table
        // must not be reordered or shortened after this loop.
        connect(m_fields[i].edit, &QLineEdit::textChanged, this,
                [this, i](const QString &text) { textChanged(m_fields[i], text); });
        connect(m_fields[i].browse, &QPushButton::clicked, this, [this, i] { browse(m_fields[i]); });
    }
    for (Field &f : m_fields)
        f.edit->setText(f.stored);
    // Setting an empty text on an empty edit emits no textChanged, so the flags are set here
    // explicitly for those entries too.
    for (Field &f : m_fields)
        if (f.hasFlag)
            f.valid = checkAbsolute(f.stored);

    // removeTab takes the page out of the tab widget without deleting it, so pointers to widgets
    // on it stay valid.
    ui->tabWidget->removeTab(ui->tabWidget->indexOf(ui->updateTab));
    ui->tabWidget->setCurrentIndex(0);
}

SettingsDialog::~SettingsDialog()
{
    delete ui;
}

bool SettingsDialog::checkAbsolute(const QString &text)
{
    // Tests only the form of the path: "/data/out" passes even if the folder does not exist, while
    // "data/out" and an empty text open the box.
    if (!text.isEmpty() && QDir::isAbsolutePath(text))
        return true;
    QMessageBox::critical(this, tr("Error"), tr("Directory absolute Path not valid."), QMessageBox::Ok);
    return false;
}

bool SettingsDialog::allValid() const
{
    for (const Field &f : m_fields)
        if (f.hasFlag && !f.valid)
            return false;
    return true;
}

// With "/a" stored, "/b" enables Save if all flagged fields are valid, and going back to "/a"
// disables it. An empty text or an empty stored value leaves the button as it is.
void SettingsDialog::applySaveRule(const QString &text, const QString &stored)
{
    if (text.isEmpty() || stored.isEmpty())
        return;
    ui->SaveBtn->setEnabled(text != stored && allValid());
}

void SettingsDialog::textChanged(Field &field, const QString &text)
{
    const bool ok = checkAbsolute(text);
    // Must be set before applySaveRule, which reads the flags through allValid.
    if (field.hasFlag)
        field.valid = ok;
    if (ok)
        applySaveRule(text, field.stored);
    else
        ui->SaveBtn->setEnabled(false); // a relative path is never saved
}

void SettingsDialog::browse(Field &field)
{
    const QString dir = QFileDialog::getExistingDirectory(this, field.chooserTitle, field.edit->text(),
                                                          QFileDialog::ShowDirsOnly);
    // The chooser returns an empty string when cancelled; the field then keeps its text.
    if (dir.isEmpty())
        return;
    field.edit->setText(dir);
    if (!field.hasFlag) {
        ui->SaveBtn->setEnabled(true);
        return;
    }
    applySaveRule(dir, field.stored);
    field.valid = true;
}

// Works in three passes because applySaveRule asks for the validity of all fields: first every
// text is set, then every flag, and only then is the button decided. The stored values stay
// unchanged until Save.
void SettingsDialog::on_default_btn_clicked()
{
    OV_PathSettings *paths = OV_PathSettings::instance();
    for (Field &f : m_fields)
        if (f.hasFlag)
            f.edit->setText(paths->defaultPath(f.kind));
    for (Field &f : m_fields)
        if (f.hasFlag)
            f.valid = checkAbsolute(f.edit->text());
    for (Field &f : m_fields)
        if (f.hasFlag)
            applySaveRule(f.edit->text(), f.stored);
}

void SettingsDialog::on_SaveBtn_clicked()
{
    // Everything is checked before anything reaches the path settings.
    for (const Field &f : m_fields) {
        if (f.hasFlag && f.edit->text().isEmpty()) {
            QMessageBox::critical(this, tr("Orvelo Itemvault - Error"), tr("Please fill all Pathfields."),
                                  QMessageBox::Ok);
            return;
        }
    }
    for (const Field &f : m_fields) {
        const QString text = f.edit->text();
        // Also covers the entry without a flag, which may be empty but not relative.
        if (!text.isEmpty() && !QDir::isAbsolutePath(text)) {
            QMessageBox::critical(this, tr("Orvelo Itemvault - Error"), tr("Directory absolute Path not valid."),
                                  QMessageBox::Ok);
            return;
        }
    }

    OV_PathSettings *paths = OV_PathSettings::instance();
    for (const Field &f : m_fields) {
        const QString text = f.edit->text();
        // The path is passed on before the question about the folder, so answering No keeps the
        // setting and only leaves the folder uncreated.
        paths->setValue(f.kind, text);
        if (!f.hasFlag || text.isEmpty() || QDir(text).exists())
            continue;
        const auto answer = QMessageBox::question(
            this, tr("make Directory"), tr("A part of this path doesn't exist, do you want to create it?"),
            QMessageBox::Yes | QMessageBox::No);
        // mkpath also creates the missing parent folders.
        if (answer == QMessageBox::Yes)
            QDir().mkpath(text);
    }
    paths->save();
    // The saved texts become the new base for comparison, so a later edit is measured against
    // them.
    for (Field &f : m_fields)
        f.stored = f.edit->text();
    ui->SaveBtn->setEnabled(false);
    QMessageBox::information(this, tr("Orvelo Itemvault - Info"), tr("Paths Settings saved successfully."),
                             QMessageBox::Ok);
}

void SettingsDialog::on_CancelBtn_clicked()
{
    reject();
}
