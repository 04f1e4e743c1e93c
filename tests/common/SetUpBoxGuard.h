#pragma once
// For a GUI test's set-up (initTestCase, init, a fixture's set-up): while
// the guard lives, every message box that comes up is closed at once
// (rejected) and its "title|text" kept, so a set-up that hits an error
// goes on instead of waiting for a box nobody sees offscreen. When the
// guard ends, the running test fails with the boxes' texts unless take()
// took them. For tests that link QtWidgets.

#include <QApplication>
#include <QEvent>
#include <QMessageBox>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QTest>

class SetUpBoxGuard : public QObject
{
public:
    SetUpBoxGuard() { qApp->installEventFilter(this); }
    ~SetUpBoxGuard() override
    {
        qApp->removeEventFilter(this);
        if (!m_boxes.isEmpty())
            QTest::qFail(qPrintable(QStringLiteral("message box during set-up: ") + take()), __FILE__, __LINE__);
    }
    SetUpBoxGuard(const SetUpBoxGuard &) = delete;
    SetUpBoxGuard &operator=(const SetUpBoxGuard &) = delete;

    // The boxes so far ("title|text", joined by "; "), which then no
    // longer fail the test; empty when none came.
    QString take()
    {
        const QString text = m_boxes.join(QStringLiteral("; "));
        m_boxes.clear();
        return text;
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show) {
            if (auto *box = qobject_cast<QMessageBox *>(watched)) {
                m_boxes << box->windowTitle() + QLatin1Char('|') + box->text();
                // Closed from the box's own event loop, once it runs.
                QMetaObject::invokeMethod(
                    box, [box = QPointer<QMessageBox>(box)] {
                        if (box)
                            box->done(QDialog::Rejected);
                    },
                    Qt::QueuedConnection);
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QStringList m_boxes;
};
