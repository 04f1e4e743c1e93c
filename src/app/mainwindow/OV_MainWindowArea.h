#pragma once
// One area of the main window: the form's actions it handles and their
// handlers. The window makes its areas once its form is set up; an area
// offers exactly the actions it connects.

#include <QAction>
#include <QList>
#include <QObject>

class MainWindow;

class OV_MainWindowArea : public QObject
{
    Q_OBJECT
public:
    explicit OV_MainWindowArea(MainWindow *window);

    MainWindow *window() const { return m_window; }
    // The form's actions whose triggered signal runs a handler of this area.
    const QList<QAction *> &actions() const { return m_actions; }

protected:
    // The action runs the handler (a member of the area) when triggered.
    template <typename Area>
    void handle(QAction *action, void (Area::*handler)())
    {
        m_actions.append(action);
        connect(action, &QAction::triggered, static_cast<Area *>(this), handler);
    }

private:
    MainWindow *m_window;
    QList<QAction *> m_actions;
};
