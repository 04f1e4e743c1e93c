/*
 * Moves a user's names between an OV_UserDefinition and five line edits, and stores the edits
 * through OV_UserAdmin. The edits belong to the dialog that fills in the pointers, and they must
 * be set before the methods here run. The password travels apart from the names. The functions at
 * the end build named child widgets.
 */
#include "gui/users/OV_UserFields.h"

#include "users/OV_UserAdmin.h"

#include <QFrame>
#include <QIcon>
#include <QLabel>
#include <QCoreApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>

void OV_UserFields::show(const OV_UserDefinition &user) const
{
    // Setting text from code does not emit editingFinished, so slots that save on that signal stay
    // quiet here.
    userName->setText(user.userName());
    // A password typed for the previous user must not reach the next one.
    password->clear();
    familyName->setText(user.familyName());
    nickname->setText(user.nickname());
    name->setText(user.name());
}

void OV_UserFields::applyTo(OV_UserDefinition *user) const
{
    user->setName(name->text());
    user->setFamilyName(familyName->text());
    user->setUserName(userName->text());
    user->setNickname(nickname->text());
}

void OV_UserFields::clear() const
{
    for (QLineEdit *edit : {userName, password, familyName, nickname, name})
        edit->clear();
}

void OV_UserFields::setEnabled(bool enabled) const
{
    for (QLineEdit *edit : {userName, password, familyName, nickname, name})
        edit->setEnabled(enabled);
}

void OV_UserFields::maskPassword() const
{
    password->setEchoMode(QLineEdit::Password);
}

bool OV_UserFields::save(OV_UserDefinition *user, QWidget *parent) const
{
    if (user->id().isNull())
        return false;
    // The copy takes the edits: if "Ann" is changed to "Anna" and refused, *user still holds "Ann"
    // while the field keeps "Anna" for another try.
    OV_UserDefinition edited = *user;
    applyTo(&edited);
    const OV_Result<> saved = OV_UserAdmin::saveUser(&edited, password->text());
    if (!saved) {
        QMessageBox::critical(parent, QCoreApplication::translate("OV_UserFields", "Error updating user"),
                              saved.errorMessage());
        return false;
    }
    *user = edited;
    // Otherwise the next save of a name would send the same password again.
    password->clear();
    return true;
}

namespace OV_UsersForm {

QLabel *label(QWidget *parent, const char *name, const QString &text)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    return label;
}

QFrame *verticalLine(QWidget *parent, const char *name)
{
    auto *line = new QFrame(parent);
    line->setObjectName(QString::fromLatin1(name));
    line->setFrameShape(QFrame::VLine);
    line->setFrameShadow(QFrame::Sunken);
    return line;
}

// A dialog using connectSlotsByName finds the button by this object name, so it must match the
// name inside the slot.
QPushButton *iconButton(QWidget *parent, const char *name, const QString &icon, const QString &tip)
{
    auto *button = new QPushButton(QIcon(icon), QString(), parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setMaximumWidth(50);
    button->setToolTip(tip);
    return button;
}

QPushButton *textButton(QWidget *parent, const char *name, const QString &text, const QString &icon)
{
    auto *button = new QPushButton(QIcon(icon), text, parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setIconSize(QSize(24, 16));
    return button;
}

} // namespace OV_UsersForm
