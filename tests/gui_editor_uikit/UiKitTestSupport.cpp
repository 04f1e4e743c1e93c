/*
 * Answers menus and message boxes that block in exec(): a 10 ms timer keeps firing in their nested
 * event loop, and a tick handles at most one popup, an open menu before a box. The object has to
 * exist before the blocking call is made; afterwards its lists tell what was opened.
 */
#include "UiKitTestSupport.h"

#include "DesktopApplication.h"
#include "TestApplication.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>

IV_TEST_APPLICATION(IvTest::DesktopApplication)

PopupAnswerer::PopupAnswerer(int button, const QString &menuEntry)
    : m_button(button)
    , m_menuEntry(menuEntry)
{
    connect(&m_timer, &QTimer::timeout, this, &PopupAnswerer::poll);
    m_timer.start(10);
}

void PopupAnswerer::poll()
{
    if (auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget())) {
        // The mark keeps a menu that is still open at the next tick from being recorded and
        // answered twice.
        if (menu->property("ivAnswered").toBool())
            return;
        menu->setProperty("ivAnswered", true);
        QStringList texts;
        QAction *chosen = nullptr;
        for (QAction *action : menu->actions()) {
            texts << action->text();
            if (!m_menuEntry.isEmpty() && action->text() == m_menuEntry && !chosen)
                chosen = action;
        }
        menus << texts.join(QLatin1Char('|'));
        if (chosen) {
            menu->setActiveAction(chosen);
            QTest::keyClick(menu, Qt::Key_Return);
        } else {
            menu->close();
        }
        return;
    }
    auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
    if (!box || !box->isVisible() || box->property("ivAnswered").toBool())
        return;
    box->setProperty("ivAnswered", true);
    boxes << box->windowTitle() + QLatin1Char('|') + box->text();
    QAbstractButton *b = box->button(QMessageBox::StandardButton(m_button));
    // Without the wanted button the escape button is pressed, else the default one; a box with
    // neither is ended by done(0).
    if (!b)
        b = box->escapeButton() ? box->escapeButton() : static_cast<QAbstractButton *>(box->defaultButton());
    if (b)
        b->click();
    else
        box->done(0);
}
