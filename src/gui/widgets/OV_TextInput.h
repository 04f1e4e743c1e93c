#pragma once
// A one-line text question as QInputDialog::getText asks it, in a box wide
// enough for its title: a window manager cuts the title of a narrower box
// ("Get Pr…Name").

#include <QLineEdit>
#include <QString>

class QInputDialog;
class QWidget;

namespace OV_TextInput {

// Room a title bar takes besides the title: the icon and the buttons.
constexpr int titleBarRoom = 140;

// Sizes the box so that its title fits; call it once its text and mode
// are set (its line edit exists then).
void fitTitle(QInputDialog &dialog);

// The text entered; a null text when the box was cancelled (ok false).
QString getText(QWidget *parent, const QString &title, const QString &label,
                QLineEdit::EchoMode mode = QLineEdit::Normal, const QString &text = QString(), bool *ok = nullptr);

} // namespace OV_TextInput
