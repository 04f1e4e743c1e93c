/*
 * Shows four contact entries as clickable labels over a background picture. The constructor keeps
 * each visible text beside its link target, and showLink builds the anchor and sets up the label.
 */
#include "gui/dialogs/SupportDialog.h"

#include "ui_SupportDialog.h"

#include <QLabel>

namespace {

const QSize kFixedSize(500, 500);

void showLink(QLabel *label, const QString &target, const QString &text)
{
    label->setTextFormat(Qt::RichText);
    // Makes the label hand a clicked link to the desktop itself, instead of emitting
    // linkActivated.
    label->setOpenExternalLinks(true);
    label->setTextInteractionFlags(Qt::TextBrowserInteraction);
    // Escaping keeps quotes and ampersands from breaking the anchor. The two-argument arg fills
    // both places in one pass, so a percent sequence in the target is not replaced.
    label->setText(QStringLiteral("<a href=\"%1\">%2</a>").arg(target.toHtmlEscaped(), text.toHtmlEscaped()));
}

} // namespace

SupportDialog::SupportDialog(QWidget *parent)
    : QDialog(parent)
    , ui(new Ui::SupportDialog)
{
    ui->setupUi(this);
    setStyleSheet(QStringLiteral("QDialog {background-image: url(:/images/Splashscreens/support.jpg);}"));
    setFixedSize(kFixedSize);
    const QString phone = QStringLiteral("+49 30 555 0123");
    const QString mail = QStringLiteral("support@orvelo.example");
    const QString desk = QStringLiteral("https://servicedesk.orvelo.example/");
    const QString web = QStringLiteral("https://www.orvelo.example/contact");
    // remove changes the string in place, so it works on a copy; the label keeps the spaces that
    // the tel target drops.
    showLink(ui->lbPhoneNumber, QLatin1String("tel:") + QString(phone).remove(QLatin1Char(' ')), phone);
    showLink(ui->lbEmailAddress, QLatin1String("mailto:") + mail, mail);
    showLink(ui->lbTicketSystem, desk, desk);
    showLink(ui->lbWebsite, web, web);
}

SupportDialog::~SupportDialog()
{
    delete ui;
}

