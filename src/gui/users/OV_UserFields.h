#pragma once

#include "core/items/OV_UserDefinition.h"

class QLineEdit;
class QWidget;

// The five line edits of a user's names and new password.
struct OV_UserFields
{
    QLineEdit *name = nullptr;
    QLineEdit *familyName = nullptr;
    QLineEdit *nickname = nullptr;
    QLineEdit *userName = nullptr;
    QLineEdit *password = nullptr;

    // The names of the user; the password field empty (never the stored form).
    void show(const OV_UserDefinition &user) const;
    // The names typed into the user; the password is not touched.
    void applyTo(OV_UserDefinition *user) const;
    void clear() const;
    void setEnabled(bool enabled) const;
    // Password echo on the password field.
    void maskPassword() const;
    // Writes the typed names and, when one is typed, the new password into
    // *user and stores it; a refusal is shown over parent and leaves *user
    // as it was. Nothing is done for a user without an id.
    bool save(OV_UserDefinition *user, QWidget *parent) const;
};

class QFrame;
class QLabel;
class QPushButton;
class QString;
class QWidget;

// Widgets the administration dialogs build by object name.
namespace OV_UsersForm {
QLabel *label(QWidget *parent, const char *name, const QString &text);
QFrame *verticalLine(QWidget *parent, const char *name);
// An icon-only button at most 50 pixels wide.
QPushButton *iconButton(QWidget *parent, const char *name, const QString &icon, const QString &tip);
// A button with text and a 24 x 16 icon.
QPushButton *textButton(QWidget *parent, const char *name, const QString &text, const QString &icon);
} // namespace OV_UsersForm
