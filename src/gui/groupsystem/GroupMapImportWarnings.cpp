/*
 * Joins the warnings into one text when the dialog is built; the copy button later reads that text
 * back from the widget, so no list is kept.
 */
#include "gui/groupsystem/GroupMapImportWarnings.h"

#include "ui_GroupMapImportWarnings.h"

#include <QClipboard>
#include <QGuiApplication>

GroupMapImportWarnings::GroupMapImportWarnings(const QStringList &warnings, QWidget *parent)
    : QDialog(parent)
    , ui(std::make_unique<Ui::GroupMapImportWarnings>())
{
    ui->setupUi(this);
    QString text;
    for (const QString &warning : warnings)
        text += warning + QLatin1Char('\n');
    // Set as plain text, so characters such as a less-than sign in a warning show as they are.
    ui->teWarnings->setPlainText(text);
}

GroupMapImportWarnings::~GroupMapImportWarnings() = default;

void GroupMapImportWarnings::on_pbOk_clicked()
{
    close();
}

void GroupMapImportWarnings::on_pbCopyToClipboard_clicked()
{
    QGuiApplication::clipboard()->setText(ui->teWarnings->toPlainText());
}
