#pragma once
// Helpers of the editor tests: choosing from a context menu as a user would
// and closing the message boxes the editor shows.

#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>

class QWidget;

// Opens the widget's context menu (a real context-menu event), records the
// entries and chooses the one with the given text; an empty text, or one
// the menu does not hold, closes the menu without a choice.
QStringList editorChooseFromContextMenu(QWidget *target, const QString &choice);
// The same, choosing the entry at the index from the end (0: last entry).
QStringList editorChooseFromContextMenuEnd(QWidget *target, int fromEnd);

// Answers every message box as it appears with the given button (the box's
// own answer when it has no such button) and records "title|text".
class EditorBoxCloser : public QObject
{
public:
    explicit EditorBoxCloser(int answer = 0x00000400 /* QMessageBox::Ok */);
    QStringList boxes;

private:
    void poll();
    QTimer m_timer;
    int m_answer;
};
