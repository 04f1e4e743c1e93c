#include "gui/widgets/OV_NewEntryRow.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QEvent>
#include <QLayout>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Follows the add button's enabled state.
class NewEntryRowFollower : public QObject
{
public:
    NewEntryRowFollower(QAbstractButton *button, QPushButton *row)
        : QObject(row)
        , m_row(row)
    {
        button->installEventFilter(this);
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::EnabledChange && m_row)
            m_row->setEnabled(static_cast<QWidget *>(watched)->isEnabled());
        return false;
    }

private:
    QPointer<QPushButton> m_row;
};

// The layout below root that holds the widget directly, or none.
QLayout *newEntryRowHolder(QLayout *root, QWidget *widget)
{
    if (!root)
        return nullptr;
    if (root->indexOf(widget) >= 0)
        return root;
    for (int i = 0; i < root->count(); ++i) {
        if (QLayout *found = newEntryRowHolder(root->itemAt(i)->layout(), widget))
            return found;
    }
    return nullptr;
}

} // namespace

QPushButton *OV_NewEntryRow::attachWithButton(QAbstractItemView *view, QAbstractButton *button, const QString &text)
{
    QWidget *parent = view->parentWidget();
    auto *row = new QPushButton(text, parent);
    row->setObjectName(QStringLiteral("newEntryRow"));
    row->setFlat(true);
    // In a dialog a push button is auto-default: Return in a field would
    // start a new entry instead of ending the edit.
    row->setAutoDefault(false);
    row->setStyleSheet(QStringLiteral("text-align: left; padding: 3px 6px;"));
    row->setCursor(Qt::PointingHandCursor);
    row->setEnabled(button->isEnabled());
    QObject::connect(row, &QPushButton::clicked, button, &QAbstractButton::click);
    QObject::connect(button, &QObject::destroyed, row, &QObject::deleteLater);
    new NewEntryRowFollower(button, row);

    QLayout *holder = parent ? newEntryRowHolder(parent->layout(), view) : nullptr;
    if (!holder)
        return row;
    // The view and the row share the view's place in the layout.
    auto *pair = new QWidget(parent);
    auto *column = new QVBoxLayout(pair);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    delete holder->replaceWidget(view, pair);
    column->addWidget(view);
    column->addWidget(row);
    if (parent->isVisible())
        pair->show();
    return row;
}
