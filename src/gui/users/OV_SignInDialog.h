#pragma once
// Sign-in of the desktop program once access rights are in force: user name
// and password, three attempts; one message for an unknown name and a wrong
// password.

#include <QDialog>

class QLabel;
class QLineEdit;

class OV_SignInDialog : public QDialog
{
    Q_OBJECT
public:
    static constexpr int maxAttempts = 3;

    explicit OV_SignInDialog(QWidget *parent = nullptr);

    // Asks when the rights are in force for the connected client; true when
    // nobody needs to sign in or a user signed in, false after three failed
    // attempts or a cancel (the program then ends).
    static bool signInAfterConnect(QWidget *parent = nullptr);

    int failedAttempts() const { return m_failed; }

private Q_SLOTS:
    void attempt();

private:
    QLineEdit *m_userName = nullptr;
    QLineEdit *m_password = nullptr;
    QLabel *m_message = nullptr;
    int m_failed = 0;
};

class QAction;

// Guards for actions of the desktop program: a guarded action is disabled,
// with a tool tip naming its scope, while the signed-in user lacks the
// scope, and follows every change of the rights. The slot behind it checks
// again before it writes:
//     OV_RightsGuard::guardAction(ui->actionTable_Definitions, OV_AccessRights::Scope::DataModel);
//     ...
//     if (!OV_RightsGuard::allowed(this, OV_AccessRights::Scope::DataModel))
//         return;
#include "users/OV_AccessRights.h"

namespace OV_RightsGuard {
void guardAction(QAction *action, OV_AccessRights::Scope scope);
// require() now; a refusal is shown over parent.
bool allowed(QWidget *parent, OV_AccessRights::Scope scope);
} // namespace OV_RightsGuard
