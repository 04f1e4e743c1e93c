/*
 * Drives context menus and message boxes from inside the nested event loops they run, where the
 * test's own code is held up. Timers poll for the popup or box, record what it shows and then
 * answer it. The two menu functions differ only in the pick function they hand to the shared
 * runner; EditorBoxCloser works on its own for as long as it lives.
 */
#include "EditorTestSupport.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>
#include <QMessageBox>
#include <QAbstractScrollArea>
#include <QTest>

#include <functional>

namespace {

// Sending the event can block until the menu closes, so the timer has to be running beforehand.
// Without a popup the result is an empty list.
QStringList editorRunMenu(QWidget *target, const std::function<QAction *(QMenu *)> &pick)
{
    QStringList texts;
    QTimer timer;
    timer.setInterval(5);
    QObject::connect(&timer, &QTimer::timeout, [&]() {
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        if (!menu)
            return;
        // Stopped before the key is sent, so a later tick cannot record the entries twice.
        timer.stop();
        QList<QAction *> entries;
        for (QAction *a : menu->actions()) {
            if (!a->isSeparator()) {
                entries.append(a);
                texts.append(a->text());
            }
        }
        QAction *chosen = pick ? pick(menu) : nullptr;
        if (chosen) {
            // As the user would: the key activates the highlighted entry.
            menu->setActiveAction(chosen);
            QTest::keyClick(menu, Qt::Key_Return);
        } else {
            menu->close();
        }
    });
    timer.start();
    // Scroll areas take the event through their viewport.
    QWidget *receiver = target;
    if (auto *area = qobject_cast<QAbstractScrollArea *>(target))
        receiver = area->viewport();
    const QPoint pos(4, 4);
    QContextMenuEvent event(QContextMenuEvent::Mouse, pos, receiver->mapToGlobal(pos));
    QApplication::sendEvent(receiver, &event);
    timer.stop();
    return texts;
}

QList<QAction *> editorMenuEntries(QMenu *menu)
{
    QList<QAction *> entries;
    for (QAction *a : menu->actions()) {
        if (!a->isSeparator())
            entries.append(a);
    }
    return entries;
}

} // namespace

QStringList editorChooseFromContextMenu(QWidget *target, const QString &choice)
{
    return editorRunMenu(target, [&](QMenu *menu) -> QAction * {
        if (choice.isEmpty())
            return nullptr;
        for (QAction *a : editorMenuEntries(menu)) {
            if (a->text() == choice)
                return a;
        }
        return nullptr;
    });
}

QStringList editorChooseFromContextMenuEnd(QWidget *target, int fromEnd)
{
    return editorRunMenu(target, [&](QMenu *menu) -> QAction * {
        const QList<QAction *> entries = editorMenuEntries(menu);
        // With five entries, 0 from the end gives index 4; 5 gives -1, which closes the menu
        // without a choice.
        const qsizetype i = entries.size() - 1 - fromEnd;
        return i >= 0 && i < entries.size() ? entries.at(i) : nullptr;
    });
}

EditorBoxCloser::EditorBoxCloser(int answer)
    : m_answer(answer)
{
    connect(&m_timer, &QTimer::timeout, this, &EditorBoxCloser::poll);
    m_timer.start(10);
}

void EditorBoxCloser::poll()
{
    auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
    if (!box || !box->isVisible() || box->property("editorTestClosed").toBool())
        return;
    // A box may still be active and visible at the next tick; the mark keeps it from being
    // recorded and answered again.
    box->setProperty("editorTestClosed", true);
    boxes.append(box->windowTitle() + QLatin1Char('|') + box->text());
    if (QAbstractButton *button = box->button(QMessageBox::StandardButton(m_answer)))
        button->click();
    else
        box->done(m_answer);
}
