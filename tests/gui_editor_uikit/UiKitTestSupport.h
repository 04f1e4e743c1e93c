#pragma once
// Answers the message boxes and context menus that the views open with
// exec(): polled from a timer, so the code under test runs as it would.

#include <QObject>
#include <QStringList>
#include <QTimer>

class PopupAnswerer : public QObject
{
public:
    // button: the QMessageBox::StandardButton to press; menuEntry: the text
    // of the menu entry to choose (empty: close the menu without a choice).
    explicit PopupAnswerer(int button, const QString &menuEntry = QString());
    // "title|text" of each message box, in order.
    QStringList boxes;
    // The entries of each menu, joined by "|".
    QStringList menus;

private:
    void poll();
    int m_button;
    QString m_menuEntry;
    QTimer m_timer;
};
