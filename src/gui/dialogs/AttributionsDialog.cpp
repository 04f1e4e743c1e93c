/*
 * Shows the OpenSSL and Qt notices, each read from disk while the dialog is being built.
 * installedNotice turns a list of candidate paths into the text for one tab, so the tab gets
 * either a file's content or a sentence naming where to look.
 */
#include "gui/dialogs/AttributionsDialog.h"

#include "ui_AttributionsDialog.h"

#include <QFile>
#include <QPlainTextEdit>

namespace {

// The notice as installed with the library (Debian keeps it beside the
// package's documentation); the place to find it when it is not installed.
QString installedNotice(const QStringList &files, const QString &library)
{
    // The order of the paths is the preference: the first file that opens wins, even if it is
    // empty.
    for (const QString &path : files) {
        QFile f(path);
        if (f.open(QIODevice::ReadOnly))
            return QString::fromUtf8(f.readAll());
    }
    return AttributionsDialog::tr("The licence notice of %1 is distributed with it (%2).")
        .arg(library, files.join(QLatin1String(", ")));
}

} // namespace

AttributionsDialog::AttributionsDialog(QWidget *parent)
    : QDialog(parent)
    , ui(new Ui::AttributionsDialog)
{
    ui->setupUi(this);
    ui->txtOpenSSL->setPlainText(installedNotice(
        { QStringLiteral("/usr/share/doc/libssl3/copyright"), QStringLiteral("/usr/share/doc/openssl/copyright") },
        QStringLiteral("OpenSSL")));
    ui->txtQt->setPlainText(installedNotice(
        { QStringLiteral("/usr/share/doc/libqt6core6/copyright"), QStringLiteral("/usr/share/doc/qt6-base-dev/copyright") },
        QStringLiteral("Qt")));
    ui->tabWidget->setCurrentIndex(0);
    // Freezes the size that setupUi gave the dialog, so it has to come after that call.
    setFixedSize(size());
}

AttributionsDialog::~AttributionsDialog()
{
    delete ui;
}

void AttributionsDialog::on_pbClose_clicked()
{
    close();
}
