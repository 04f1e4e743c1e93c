/*
 * Puts a tree into a combo box, which by itself lists only the children of one root index.
 * showPopup() opens at the top of the tree, and hidePopup() moves the root to the chosen node's
 * parent. The event filter marks presses that should leave the pop-up open.
 */
#include "gui/widgets/KQTreeBox.h"

#include <QDebug>
#include <QMouseEvent>
#include <QTreeView>

KQTreeBox::KQTreeBox(QWidget *parent)
    : QComboBox(parent)
{
    auto *tree = new QTreeView(this);
    setView(tree);
    tree->viewport()->installEventFilter(this);
    resize(200, 30);
}

bool KQTreeBox::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonPress && watched == view()->viewport()) {
        const QPoint pos = static_cast<QMouseEvent *>(event)->position().toPoint();
        const QModelIndex index = view()->indexAt(pos);
        // Outside the row's own rectangle: the branch mark or empty space.
        if (!view()->visualRect(index).contains(pos))
            m_skipNextHide = true;
    }
    // The press is only observed; the tree still gets it and can expand the branch.
    return false;
}

void KQTreeBox::showPopup()
{
    setRootModelIndex(QModelIndex());
    QComboBox::showPopup();
}

void KQTreeBox::hidePopup()
{
    const QModelIndex current = view()->currentIndex();
    qDebug() << "--- current index :  " << current;
    qDebug() << "--- parent index :  " << current.parent();
    // The row counts below the root, so the root is set first: for the third child of a branch,
    // the branch becomes root and row 2 current.
    setRootModelIndex(current.parent());
    setCurrentIndex(current.row());
    if (m_skipNextHide) {
        m_skipNextHide = false;
        return;
    }
    QComboBox::hidePopup();
}
