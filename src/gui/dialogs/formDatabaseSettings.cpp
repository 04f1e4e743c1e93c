/*
 * Edits the connection profiles held in OV_ProfileStore and builds the connection string for the
 * login. Choosing a profile loads it into the fields and remembers it as the last one; an edit
 * marks the form as changed, which reveals Save and the password confirmation. Two flags steer
 * this: m_loading silences the change slots while a profile is being filled in, and m_clean is
 * true while no change is marked. Connect uses the fields as they stand, saved or not. setupUi
 * connects the slots named on_widget_signal by name, so widget and slot names must change
 * together.
 */
#include "gui/dialogs/formDatabaseSettings.h"

#include "gui/widgets/OV_TextInput.h"
#include "db/profiles/OV_ProfileStore.h"
#include "ui_formDatabaseSettings.h"

#include <QDebug>
#include <QInputDialog>
#include <QMessageBox>

namespace {

const QString ErrorTitle = QStringLiteral("Orvelo Itemvault - Error");
const QString InfoTitle = QStringLiteral("Orvelo Itemvault - Info");
constexpr int DbVersion = 1;

} // namespace

formDatabaseSettings::formDatabaseSettings(QWidget *parent)
    : QDialog(parent)
    , ui(std::make_unique<Ui::formDatabaseSettings>())
{
    ui->setupUi(this);
    raise();
    m_profileName = OV_ProfileStore::lastProfile();
    ui->cbProfile->addItems(OV_ProfileStore::profileNames());
    ui->DatabaseCb->addItems(OV_ProfileStore::types());
    ui->labelDBVersion->setText(QStringLiteral("DB Version of executable: %1").arg(DbVersion));
    ui->Save_btn->hide();
    connect(ui->Cancel_btn, &QPushButton::clicked, this, &QDialog::reject);
    for (QLineEdit *edit : {ui->edSchema, ui->HostTb, ui->PortTb, ui->UsernameTb, ui->PwdTb, ui->PwdConfTb})
        connect(edit, &QLineEdit::textChanged, this, &formDatabaseSettings::setButtonToVisible);
    // Filling the combo boxes above already ran the slots connected by name; the reset at the end
    // of the constructor undoes their marks.
    for (QComboBox *combo : {ui->cbProfile, ui->DatabaseCb})
        connect(combo, &QComboBox::currentTextChanged, this, &formDatabaseSettings::setButtonToVisible);

    // A profile deleted since the last use is not found, and the first in the list is taken
    // instead.
    const int remembered = ui->cbProfile->findText(m_profileName, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (remembered >= 0) {
        ui->cbProfile->setCurrentIndex(remembered);
        // setCurrentIndex does not emit activated, so the profile has to be loaded explicitly.
        chooseCurrentProfile();
    } else if (ui->cbProfile->count() > 0) {
        ui->cbProfile->setCurrentIndex(0);
        chooseCurrentProfile();
    } else {
        // An empty store proposes the embedded database; nothing is stored
        // until Save.
        m_profileName.clear();
        ui->DatabaseCb->setCurrentText(OV_ProfileStore::proposedType());
    }
    // Must stay last, because filling the fields shows Save and the notice.
    resetUnsavedState();
}

formDatabaseSettings::~formDatabaseSettings() = default;

QString formDatabaseSettings::buildConnectionString(const QString &type, const QString &host, const QString &port,
                                                    const QString &userName, const QString &password,
                                                    const QString &schema)
{
    return OV_ProfileStore::connectionString(type, host, port, userName, password, schema);
}

// Shows Save without looking at m_loading, so code that fills the fields has to call
// resetUnsavedState afterwards.
void formDatabaseSettings::setButtonToVisible()
{
    ui->Save_btn->show();
}

void formDatabaseSettings::on_Connect_btn_clicked()
{
    // Both members are set before the signal and accept, so whoever reacts to either finds them
    // filled. Nothing is stored here.
    m_userName = ui->UsernameTb->text();
    m_connectionString = buildConnectionString(ui->DatabaseCb->currentText(), ui->HostTb->text(),
                                               ui->PortTb->text(), m_userName, ui->PwdTb->text(),
                                               ui->edSchema->text());
    Q_EMIT userNameChosen(m_userName);
    accept();
}

void formDatabaseSettings::on_Save_btn_clicked()
{
    // Compared on every save, not only after a new password. Loading a profile does not fill the
    // confirmation, so changing just the host also means typing the password again.
    if (ui->PwdTb->text() != ui->PwdConfTb->text()) {
        showError(QStringLiteral("Password and Password Confirmation are different."));
        return;
    }
    // Without a selected profile the name is empty, and the store's save decides the outcome.
    const QString name = ui->cbProfile->currentIndex() >= 0 ? ui->cbProfile->currentText() : QString();
    if (!saveProfile(name, ui->DatabaseCb->currentText(), ui->HostTb->text(), ui->PortTb->text(),
                     ui->UsernameTb->text(), ui->PwdTb->text(), ui->edSchema->text()))
        return;
    m_profileName = name;
    // Clearing emits textChanged and shows Save again, so resetUnsavedState has to follow it.
    ui->PwdConfTb->clear();
    showInfo(QStringLiteral("Database Settings saved successfully."));
    resetUnsavedState();
}

// activated comes only from a choice by the user, not from setCurrentIndex.
void formDatabaseSettings::on_cbProfile_activated(int)
{
    chooseCurrentProfile();
}

// Also runs for the fallback to the first profile, so merely opening the dialog can change the
// remembered one.
void formDatabaseSettings::chooseCurrentProfile()
{
    m_profileName = ui->cbProfile->currentText();
    loadProfile(m_profileName);
    OV_ProfileStore::setLastProfile(m_profileName);
}

void formDatabaseSettings::on_btAddProfile_clicked()
{
    bool ok = false;
    const QString name = OV_TextInput::getText(this, QStringLiteral("Save login info"),
                                               QStringLiteral("Save the login info under this profile name:"),
                                               QLineEdit::Normal, QString(), &ok);
    if (!ok || name.isEmpty())
        return;
    OV_DbProfile probe;
    probe.name = name;
    // Names with a slash or backslash are refused before they enter the list; canSave is asked
    // only for the wording of the message.
    if (name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\'))) {
        showError(OV_ProfileStore::canSave(probe).errorMessage());
        return;
    }
    // An existing name is selected, not listed twice.
    int index = ui->cbProfile->findText(name, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (index < 0) {
        ui->cbProfile->addItem(name);
        index = ui->cbProfile->count() - 1;
    }
    // Selecting by code does not load the profile, so the login data already typed stays in the
    // fields and Save puts it under this name, also when the name existed before.
    ui->cbProfile->setCurrentIndex(index);
    m_profileName = name;
    markUnsavedChanges();
}

void formDatabaseSettings::on_btDeleteProfile_clicked()
{
    if (ui->cbProfile->currentIndex() < 0) {
        showError(QStringLiteral("No profile selected."));
        return;
    }
    if (QMessageBox::question(this, QStringLiteral("Delete Profile"), QStringLiteral("Delete Profile?"),
                              QMessageBox::Yes | QMessageBox::No)
        != QMessageBox::Yes)
        return;
    // The name is read before removeItem, which moves the selection to another entry.
    const QString name = ui->cbProfile->currentText();
    removeProfile(name);
    // loadProfile leaves the fields untouched when it fails, so without this the deleted profile's
    // data could stay on screen under another name.
    for (QLineEdit *edit : {ui->HostTb, ui->PortTb, ui->UsernameTb, ui->PwdTb, ui->PwdConfTb, ui->edSchema})
        edit->clear();
    ui->cbProfile->removeItem(ui->cbProfile->currentIndex());
    showInfo(QStringLiteral("Database Settings removed successfully."));
    if (ui->cbProfile->count() > 0) {
        ui->cbProfile->setCurrentIndex(0);
        chooseCurrentProfile();
    } else {
        m_profileName.clear();
    }
}

// This slot and the similar ones below only mark the form; markUnsavedChanges decides whether the
// change counts.
void formDatabaseSettings::on_edSchema_textChanged(const QString &)
{
    markUnsavedChanges();
}

void formDatabaseSettings::on_DatabaseCb_currentIndexChanged(int)
{
    markUnsavedChanges();
}

void formDatabaseSettings::on_HostTb_textChanged(const QString &)
{
    markUnsavedChanges();
}

void formDatabaseSettings::on_PortTb_textChanged(const QString &)
{
    markUnsavedChanges();
}

void formDatabaseSettings::on_UsernameTb_textChanged(const QString &)
{
    markUnsavedChanges();
}

void formDatabaseSettings::on_PwdTb_textChanged(const QString &)
{
    markUnsavedChanges();
}

void formDatabaseSettings::on_PwdConfTb_textChanged(const QString &)
{
    markUnsavedChanges();
}

void formDatabaseSettings::loadProfile(const QString &name)
{
    OV_DbProfile profile;
    // On failure the fields and the unsaved state stay as they were.
    if (!OV_ProfileStore::load(name, &profile))
        return;
    m_loading = true;
    const int type = ui->DatabaseCb->findText(profile.type, Qt::MatchExactly | Qt::MatchCaseSensitive);
    // A stored type that the combo box does not offer leaves the current selection in place.
    if (type >= 0)
        ui->DatabaseCb->setCurrentIndex(type);
    ui->HostTb->setText(profile.host);
    ui->PortTb->setText(profile.port);
    ui->UsernameTb->setText(profile.user);
    ui->PwdTb->setText(profile.password);
    ui->edSchema->setText(profile.schema);
    m_loading = false;
    // The fields now show what is stored.
    resetUnsavedState();
}

// Reports a failure to the user itself, so the caller only has to stop on false.
bool formDatabaseSettings::saveProfile(const QString &name, const QString &type, const QString &host,
                                       const QString &port, const QString &userName, const QString &password,
                                       const QString &schema)
{
    // The struct takes schema third, before host, unlike the parameter list. All seven are
    // strings, so a wrong order would still compile.
    const OV_DbProfile profile{name, type, schema, host, port, userName, password};
    const OV_Result<> saved = OV_ProfileStore::save(profile);
    if (!saved) {
        showError(saved.error().message());
        return false;
    }
    return true;
}

void formDatabaseSettings::removeProfile(const QString &name)
{
    OV_ProfileStore::remove(name);
}

void formDatabaseSettings::markUnsavedChanges()
{
    // Once a change is marked, further edits have nothing to add until resetUnsavedState sets
    // m_clean again.
    if (!m_clean || m_loading)
        return;
    ui->unsavedChangesLb->setText(QStringLiteral("You have unsaved changes!") + QStringLiteral(" - "));
    ui->PwdConfLb->show();
    ui->PwdConfTb->show();
    ui->Save_btn->show();
    m_clean = false;
}

// The counterpart of markUnsavedChanges. It only hides the confirmation field and does not clear
// its text.
void formDatabaseSettings::resetUnsavedState()
{
    ui->unsavedChangesLb->clear();
    ui->PwdConfLb->hide();
    ui->PwdConfTb->hide();
    ui->Save_btn->hide();
    m_clean = true;
}

// Also writes the text to the debug output, which showInfo does not.
void formDatabaseSettings::showError(const QString &text)
{
    qDebug().noquote() << text;
    QMessageBox::information(this, ErrorTitle, text);
}

void formDatabaseSettings::showInfo(const QString &text)
{
    QMessageBox::information(this, InfoTitle, text);
}
