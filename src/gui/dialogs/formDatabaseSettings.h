#pragma once
// The start-up dialog: choose, edit, add, save or delete a database
// connection profile and connect with the values shown. After Connect,
// connectionString() holds the text to open (with the password: it is
// never logged or shown) and userName() the database user.

#include <QDialog>
#include <QString>

#include <memory>

namespace Ui {
class formDatabaseSettings;
}

class formDatabaseSettings : public QDialog
{
    Q_OBJECT
public:
    explicit formDatabaseSettings(QWidget *parent = nullptr);
    ~formDatabaseSettings() override;

    QString connectionString() const { return m_connectionString; }
    QString userName() const { return m_userName; }
    QString currentProfileName() const { return m_profileName; }

    // The connection text of the values; empty for an unknown type.
    static QString buildConnectionString(const QString &type, const QString &host, const QString &port,
                                         const QString &userName, const QString &password,
                                         const QString &schema);

Q_SIGNALS:
    // Emitted by Connect before the dialog closes; the main controller takes
    // it as the current database user.
    void userNameChosen(const QString &userName);

public Q_SLOTS:
    void setButtonToVisible();

private Q_SLOTS:
    void on_Connect_btn_clicked();
    void on_Save_btn_clicked();
    void on_cbProfile_activated(int index);
    void on_btAddProfile_clicked();
    void on_btDeleteProfile_clicked();
    void on_edSchema_textChanged(const QString &);
    void on_DatabaseCb_currentIndexChanged(int);
    void on_HostTb_textChanged(const QString &);
    void on_PortTb_textChanged(const QString &);
    void on_UsernameTb_textChanged(const QString &);
    void on_PwdTb_textChanged(const QString &);
    void on_PwdConfTb_textChanged(const QString &);

private:
    void loadProfile(const QString &name);
    bool saveProfile(const QString &name, const QString &type, const QString &host, const QString &port,
                     const QString &userName, const QString &password, const QString &schema);
    void removeProfile(const QString &name);
    void chooseCurrentProfile();
    void markUnsavedChanges();
    void resetUnsavedState();
    void showError(const QString &text);
    void showInfo(const QString &text);

    std::unique_ptr<Ui::formDatabaseSettings> ui;
    QString m_connectionString;
    QString m_userName;
    QString m_profileName;
    bool m_clean = true;
    bool m_loading = false;
};
