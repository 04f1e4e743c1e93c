/*
 * Ties actions, widgets and item views to an access scope. The three guards share one pattern: a
 * step asks OV_AccessRights::may(), runs once when the guard is set and again on its changed
 * signal. Views and actions keep what they need in a lambda, while a widget gets a guard object
 * that also listens to its events. Tool tip, shortcut and edit triggers are read once, so the
 * caller sets them before guarding. allowed() stands apart: it asks require() at the moment of a
 * write and shows the refusal.
 */
#include "gui/users/OV_RightsGuard.h"

#include <QAbstractItemView>
#include <QAction>
#include <QCoreApplication>
#include <QEvent>
#include <QMessageBox>
#include <QPointer>
#include <QShortcut>
#include <QWidget>

namespace {

// Keeps a control disabled while its scope is refused. What the window
// wants (its last setEnabled) is followed through the control's
// EnabledChange events and given back once the scope is held.
class WidgetGuard : public QObject
{
public:
    // The widget is parent of the guard, so the guard lives exactly as long as the control.
    // WA_ForceDisabled is set by an explicit setEnabled(false), so a control that is grey just
    // because its parent is disabled still counts as wanted.
    WidgetGuard(QWidget *widget, OV_AccessRights::Scope scope)
        : QObject(widget)
        , m_widget(widget)
        , m_scope(scope)
        , m_ownTip(widget->toolTip())
        , m_wanted(!widget->testAttribute(Qt::WA_ForceDisabled))
    {
        widget->installEventFilter(this);
        connect(OV_AccessRights::instance(), &OV_AccessRights::changed, this, &WidgetGuard::apply);
        apply();
    }

    // Example: while refused, the window calls setEnabled(true); m_wanted becomes true and apply()
    // disables the control again, but the wish stays stored for the day the scope is held.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_widget && event->type() == QEvent::EnabledChange && !m_applying) {
            m_wanted = !m_widget->testAttribute(Qt::WA_ForceDisabled);
            if (m_wanted && refused())
                apply();
        }
        // The filter just watches; the control must still get its own event.
        return false;
    }

private:
    bool refused() const { return !OV_AccessRights::instance()->may(m_scope); }

    void apply()
    {
        // setEnabled() sends EnabledChange straight back into eventFilter(). Without this flag the
        // guard's own switching off would be stored as the window's wish.
        m_applying = true;
        const QString refusal = OV_AccessRights::refusalText(m_scope);
        if (refused()) {
            m_widget->setEnabled(false);
            m_widget->setToolTip(refusal);
        } else {
            m_widget->setEnabled(m_wanted);
            // A tip that someone else has set in the meantime is left alone.
            if (m_widget->toolTip() == refusal)
                m_widget->setToolTip(m_ownTip);
        }
        m_applying = false;
    }

    QWidget *m_widget;
    OV_AccessRights::Scope m_scope;
    QString m_ownTip;
    bool m_wanted;
    bool m_applying = false;
};

} // namespace

namespace OV_RightsGuard {

void guardAction(QAction *action, OV_AccessRights::Scope scope)
{
    OV_AccessRights *rights = OV_AccessRights::instance();
    const QString ownTip = action->toolTip();
    const QPointer<QAction> guarded(action);
    const auto apply = [guarded, scope, rights, ownTip] {
        if (!guarded)
            return;
        const bool refused = !rights->may(scope);
        // Only what the guard turned off is turned on again.
        if (refused) {
            // The mark is kept on the action itself, so it lasts between calls. An action that was
            // already off when the scope was refused gets no mark and stays off afterwards.
            if (guarded->isEnabled())
                guarded->setProperty("ivRightsDisabled", true);
            guarded->setEnabled(false);
            guarded->setToolTip(OV_AccessRights::refusalText(scope));
        } else {
            if (guarded->property("ivRightsDisabled").toBool()) {
                guarded->setProperty("ivRightsDisabled", false);
                guarded->setEnabled(true);
            }
            if (guarded->toolTip() == OV_AccessRights::refusalText(scope))
                guarded->setToolTip(ownTip);
        }
    };
    QObject::connect(rights, &OV_AccessRights::changed, action, apply);
    apply();
    // A disabled action's shortcut does nothing: one that stands in for it
    // while the scope is refused tells why.
    auto *window = qobject_cast<QWidget *>(action->parent());
    if (!window || action->shortcut().isEmpty())
        return;
    // Key and context are copied here once. follow() enables this shortcut just while the scope is
    // refused, so it does not compete with the action for the same key.
    auto *refusing = new QShortcut(action->shortcut(), window);
    refusing->setContext(action->shortcutContext());
    const auto follow = [refusing, rights, scope] { refusing->setEnabled(!rights->may(scope)); };
    QObject::connect(rights, &OV_AccessRights::changed, refusing, follow);
    // The shortcut belongs to the window, which may outlive the action, so it has to go with the
    // action explicitly.
    QObject::connect(action, &QObject::destroyed, refusing, &QObject::deleteLater);
    QObject::connect(refusing, &QShortcut::activated, window, [window, scope] { allowed(window, scope); });
    follow();
}

void guardWidget(QWidget *widget, OV_AccessRights::Scope scope)
{
    new WidgetGuard(widget, scope);
}

void guardWidgets(std::initializer_list<QWidget *> widgets, OV_AccessRights::Scope scope)
{
    for (QWidget *widget : widgets)
        guardWidget(widget, scope);
}

void guardView(QAbstractItemView *view, OV_AccessRights::Scope scope)
{
    OV_AccessRights *rights = OV_AccessRights::instance();
    // These triggers come back when the scope is held; different ones set later are overwritten at
    // the next change of the rights.
    const QAbstractItemView::EditTriggers own = view->editTriggers();
    const QPointer<QAbstractItemView> guarded(view);
    const auto apply = [guarded, scope, rights, own] {
        if (guarded)
            guarded->setEditTriggers(rights->may(scope) ? own : QAbstractItemView::NoEditTriggers);
    };
    QObject::connect(rights, &OV_AccessRights::changed, view, apply);
    apply();
}

bool allowed(QWidget *parent, OV_AccessRights::Scope scope)
{
    const OV_Result<> allowed = OV_AccessRights::instance()->require(scope);
    if (allowed)
        return true;
    QMessageBox::warning(parent, QCoreApplication::translate("OV_RightsGuard", "Access rights"), allowed.errorMessage());
    return false;
}

} // namespace OV_RightsGuard
