/*
 * Asks for one line of text in a dialog whose minimum width is raised until the window title fits.
 * getText fills in title, label, text and mode first, because fitTitle measures the title and
 * looks up the line edit.
 */
#include "gui/widgets/OV_TextInput.h"

#include <QFontMetrics>
#include <QInputDialog>
#include <QLayout>
#include <QLineEdit>

#include <algorithm>

namespace OV_TextInput {

void fitTitle(QInputDialog &dialog)
{
    const int title = QFontMetrics(dialog.font()).horizontalAdvance(dialog.windowTitle()) + titleBarRoom;
    // The box takes the size of its layout: the line edit carries the width.
    auto *edit = dialog.findChild<QLineEdit *>();
    const QMargins margins = dialog.layout() ? dialog.layout()->contentsMargins() : QMargins();
    // A title of 300 pixels gives 440; with side margins of 9 each the edit gets at least 422. A
    // larger minimum already set is kept.
    if (edit)
        edit->setMinimumWidth(std::max(edit->minimumWidth(), title - margins.left() - margins.right()));
    else
        dialog.setMinimumWidth(std::max(dialog.minimumWidth(), title));
}

QString getText(QWidget *parent, const QString &title, const QString &label, QLineEdit::EchoMode mode,
                const QString &text, bool *ok)
{
    QInputDialog dialog(parent);
    dialog.setWindowTitle(title);
    dialog.setLabelText(label);
    dialog.setTextValue(text);
    dialog.setTextEchoMode(mode);
    fitTitle(dialog);
    const bool accepted = dialog.exec() == QDialog::Accepted;
    if (ok)
        *ok = accepted;
    return accepted ? dialog.textValue() : QString();
}

} // namespace OV_TextInput
