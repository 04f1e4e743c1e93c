/*
 * Posts the box through a zero timer with window as its context, so a window destroyed first shows
 * none.
 */
#include "gui/dialogs/OV_ReadFailureBox.h"

#include <QCoreApplication>
#include <QMessageBox>
#include <QString>
#include <QTimer>
#include <QWidget>

void showReadFailureLater(QWidget *window, const QString &text)
{
    QTimer::singleShot(0, window, [window, text] {
        QMessageBox::critical(window, QCoreApplication::translate("OV_ReadFailureBox", "Error"), text);
    });
}
