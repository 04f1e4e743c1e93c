/*
 * Lets the minimum date-time stand for "no date": textFromDateTime turns it into an empty text,
 * dateTimeFromText turns the empty text back, and validate accepts that text. m_shownDateTime is a
 * snapshot taken when the field or its calendar appears; when either hides, finishIfChanged
 * compares the value with it and reports a difference through editingFinished.
 */
#include "gui/editor/uikit/OV_DateEdit.h"

#include <QCalendarWidget>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QSignalBlocker>

#include <memory>

OV_DateEdit::OV_DateEdit(QWidget *parent)
    : QDateEdit(parent)
{
    // Set before the popup so that the calendar knows the range.
    setMinimumDateTime(emptyDateTime());
    // calendarWidget() returns null while the popup is off, so this must come before
    // preselectToday and the event filter.
    setCalendarPopup(true);
    setButtonSymbols(QAbstractSpinBox::NoButtons);
    preselectToday();
    calendarWidget()->installEventFilter(this);
}

QDateTime OV_DateEdit::emptyDateTime()
{
    return QDateTime(QDate(1752, 9, 14), QTime(0, 0));
}

void OV_DateEdit::clearDate()
{
    // Uses the current minimum, as isEmptyDate and textFromDateTime do, so all three stay in step
    // if the minimum is changed.
    setDateTime(minimumDateTime());
}

void OV_DateEdit::preselectToday()
{
    // The popup takes a selection in the calendar as the new value: only
    // highlight today, the value stays empty until the user picks a day.
    const QSignalBlocker block(calendarWidget());
    calendarWidget()->setSelectedDate(QDate::currentDate());
}

void OV_DateEdit::finishIfChanged()
{
    if (dateTime() == m_shownDateTime)
        return;
    // Set before the signal, so that a slot checking the line edit's modified flag sees an edit.
    lineEdit()->setModified(true);
    emit editingFinished();
}

bool OV_DateEdit::event(QEvent *event)
{
    switch (event->type()) {
    case QEvent::KeyPress: {
        auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Backspace || key->key() == Qt::Key_Delete) {
            const QString shown = lineEdit()->text();
            // Only a fully selected text is emptied. With just the day selected the key is
            // swallowed and the date stays.
            if (!shown.isEmpty() && lineEdit()->selectedText() == shown) {
                clearDate();
                lineEdit()->setModified(true);
                emit editingFinished();
            }
            event->accept();
            return true;
        }
        // The digit still reaches QDateEdit below: today's date is filled in, its first two
        // characters are selected, and the digit is typed over them.
        if (key->key() >= Qt::Key_0 && key->key() <= Qt::Key_9 && lineEdit()->text().isEmpty()) {
            setDate(QDate::currentDate());
            lineEdit()->setSelection(0, 2);
        }
        break;
    }
    case QEvent::Wheel:
        if (!hasFocus()) {
            // An ignored wheel event goes on to the parent, so a page can scroll past the field
            // without changing its date.
            event->ignore();
            return false;
        }
        break;
    case QEvent::Show:
        m_shownDateTime = dateTime();
        break;
    case QEvent::Hide:
        finishIfChanged();
        break;
    default:
        break;
    }
    return QDateEdit::event(event);
}

bool OV_DateEdit::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == calendarWidget()) {
        if (event->type() == QEvent::Show) {
            m_shownDateTime = dateTime();
            if (isEmptyDate())
                preselectToday();
        } else if (event->type() == QEvent::Hide) {
            finishIfChanged();
        }
    }
    return QDateEdit::eventFilter(watched, event);
}

void OV_DateEdit::contextMenuEvent(QContextMenuEvent *event)
{
    // The caller owns the standard menu, hence the unique_ptr.
    std::unique_ptr<QMenu> menu(lineEdit()->createStandardContextMenu());
    QAction *massChange = addMassChangeEntry(menu.get());
    QAction *chosen = menu->exec(event->globalPos());
    if (chosen && chosen == massChange)
        emit massDataChange(dataDefId(), parentDataDefId(), paramList(), lineEdit()->text());
}

bool OV_DateEdit::focusNextPrevChild(bool next)
{
    // QDateEdit would step through the date's sections first; an empty field has none to visit, so
    // Tab leaves it at once.
    if (lineEdit()->text().isEmpty())
        return QWidget::focusNextPrevChild(next);
    return QDateEdit::focusNextPrevChild(next);
}

QValidator::State OV_DateEdit::validate(QString &input, int &pos) const
{
    if (input.isEmpty())
        return QValidator::Acceptable;
    // An input of exactly two characters is replaced by today's full text before the base class
    // judges it.
    if (input.size() == 2)
        input = QDateEdit::textFromDateTime(QDateTime::currentDateTime());
    return QDateEdit::validate(input, pos);
}

QDateTime OV_DateEdit::dateTimeFromText(const QString &text) const
{
    if (text.isEmpty())
        return minimumDateTime();
    return QDateEdit::dateTimeFromText(text);
}

QString OV_DateEdit::textFromDateTime(const QDateTime &value) const
{
    if (value == minimumDateTime())
        return QString();
    return QDateEdit::textFromDateTime(value);
}
