#pragma once

#include <QString>

class QHBoxLayout;
class QPushButton;
class QWidget;

// A button of a chooser dialog's bottom row: named, 24 px high, never the
// default button; a closing one shows the cancel icon.
QPushButton *addChooserButton(QWidget *dialog, QHBoxLayout *row, const char *name, const QString &text,
                              bool closing = false);
