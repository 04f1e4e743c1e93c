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
    // Rights that came into force during the session (the first holder of
    // "Administration" linked to the client) refuse every guarded entry
    // until someone signs in: asks at once. When nobody signs in, says that
    // the guarded entries stay refused until a sign-in at the next start.
    static bool signInNowInForce(QWidget *parent);

    int failedAttempts() const { return m_failed; }

private Q_SLOTS:
    void attempt();

private:
    QLineEdit *m_userName = nullptr;
    QLineEdit *m_password = nullptr;
    QLabel *m_message = nullptr;
    int m_failed = 0;
};
