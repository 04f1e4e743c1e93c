/*
 * Asks for user name and password and lets OV_AccessRights decide. The two static functions are
 * the entry points: one first finds out whether a sign-in is needed, the other asks at once. Both
 * run the dialog modally and read the outcome from exec(), which is Accepted only after a
 * successful signIn().
 */
#include "gui/users/OV_SignInDialog.h"

#include "users/OV_AccessRights.h"

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

OV_SignInDialog::OV_SignInDialog(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("OV_SignInDialog"));
    setWindowTitle(tr("Orvelo® Itemvault - Sign in"));
    m_userName = new QLineEdit(this);
    m_userName->setObjectName(QStringLiteral("userName_tb"));
    m_password = new QLineEdit(this);
    m_password->setObjectName(QStringLiteral("password_tb"));
    m_password->setEchoMode(QLineEdit::Password);
    m_message = new QLabel(this);
    m_message->setObjectName(QStringLiteral("message_lb"));
    m_message->setWordWrap(true);
    m_message->setStyleSheet(QStringLiteral("color: #b00020;"));
    auto *form = new QFormLayout;
    form->addRow(tr("User name:"), m_userName);
    form->addRow(tr("Password:"), m_password);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->setObjectName(QStringLiteral("buttons"));
    buttons->button(QDialogButtonBox::Ok)->setText(tr("Sign in"));
    buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("signIn_btn"));
    buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("cancel_btn"));
    // OK leads to attempt() and not to accept(), so the dialog stays open until the sign-in
    // succeeds or the attempts are used up.
    connect(buttons, &QDialogButtonBox::accepted, this, &OV_SignInDialog::attempt);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto *layout = new QVBoxLayout(this);
    auto *intro = new QLabel(tr("Access rights are in force for this client. Sign in with your user name."), this);
    intro->setWordWrap(true);
    layout->addWidget(intro);
    layout->addLayout(form);
    layout->addWidget(m_message);
    layout->addWidget(buttons);
    // Comes last because sizeHint() needs the finished layout.
    resize(420, sizeHint().height());
}

void OV_SignInDialog::attempt()
{
    QString message;
    const OV_AccessRights::SignIn result =
        OV_AccessRights::instance()->signIn(m_userName->text(), m_password->text(), &message);
    // Emptied after success and failure alike, so the password does not linger in the field.
    m_password->clear();
    if (result == OV_AccessRights::SignIn::SignedIn) {
        accept();
        return;
    }
    // Failures one and two show the message and leave the dialog open; the third makes m_failed 3,
    // which reaches maxAttempts and rejects without a message. The count belongs to this dialog
    // object, so a new dialog starts at 0.
    ++m_failed;
    if (m_failed >= maxAttempts) {
        reject();
        return;
    }
    m_message->setText(message);
    m_password->setFocus();
}

bool OV_SignInDialog::signInAfterConnect(QWidget *parent)
{
    OV_AccessRights *rights = OV_AccessRights::instance();
    // inForceAtRefresh() reports what the last refresh found, so the refresh has to come first.
    rights->refresh();
    if (!rights->inForceAtRefresh())
        return true;
    OV_SignInDialog dialog(parent);
    return dialog.exec() == QDialog::Accepted;
}

bool OV_SignInDialog::signInNowInForce(QWidget *parent)
{
    OV_SignInDialog dialog(parent);
    if (dialog.exec() == QDialog::Accepted)
        return true;
    // Borrows the translation context of OV_RightsGuard, so the title matches that of its refusal
    // boxes.
    QMessageBox::information(parent, QCoreApplication::translate("OV_RightsGuard", "Access rights"),
                             tr("Access rights are now in force and nobody is signed in: the guarded entries "
                                "stay refused until you sign in at the next start of the program."));
    return false;
}
