/*
 * Builds one button, adds it to the given row and returns it; the dialog passed in is its parent
 * and owner.
 */
#include "gui/profileeditors/ChooserButtons.h"

#include <QHBoxLayout>
#include <QIcon>
#include <QPushButton>

QPushButton *addChooserButton(QWidget *dialog, QHBoxLayout *row, const char *name, const QString &text, bool closing)
{
    auto *button = new QPushButton(text, dialog);
    button->setObjectName(QLatin1String(name));
    button->setMinimumHeight(24);
    // Otherwise Enter in a field of the dialog could press it.
    button->setAutoDefault(false);
    if (closing) {
        button->setIcon(QIcon(QStringLiteral(":/images/Icons/other_rightspacer/cancel.png")));
        button->setIconSize(QSize(24, 16));
    }
    row->addWidget(button);
    return button;
}
