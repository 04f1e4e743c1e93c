#pragma once
// Chooses a file in an open file dialog through the dialog's own API and
// returns what the dialog then holds as selected. The dialog leaves a
// focused name field as it is, and that field takes the focus whenever the
// dialog's window is activated, before or after a test answers: the focus
// is taken away first.

#include <QApplication>
#include <QFileDialog>
#include <QStringList>

inline QStringList chooseInFileDialog(QFileDialog *dialog, const QString &file)
{
    if (QWidget *focused = QApplication::focusWidget())
        focused->clearFocus();
    dialog->selectFile(file);
    return dialog->selectedFiles();
}
