#pragma once
// Triggers an action and runs steps on the modal dialog of the given class
// it opens; the dialog is rejected after them unless they closed it. For
// tests that link QtWidgets.

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QTimer>

#include <functional>

// True when the dialog came and the steps ran.
template <class Dialog> bool runInModalDialog(QAction *action, const std::function<void(Dialog *)> &steps)
{
    bool ran = false;
    QTimer::singleShot(0, [&] {
        auto *dialog = qobject_cast<Dialog *>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        ran = true;
        steps(dialog);
        if (dialog->isVisible())
            dialog->reject();
    });
    action->trigger();
    return ran;
}
