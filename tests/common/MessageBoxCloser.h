#pragma once
// Closes every modal message box as it appears and records "title|text":
// with the given button when the box has it, else as if Ok was pressed.
// For tests that link QtWidgets.

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QObject>
#include <QStringList>
#include <QTimer>

class MessageBoxCloser
{
public:
    explicit MessageBoxCloser(QMessageBox::StandardButton answer = QMessageBox::Ok)
    {
        QObject::connect(&m_timer, &QTimer::timeout, [this, answer] {
            if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
                boxes << box->windowTitle() + QLatin1Char('|') + box->text();
                if (QAbstractButton *button = answer == QMessageBox::Ok ? nullptr : box->button(answer))
                    button->click();
                else
                    box->done(QMessageBox::Ok);
            }
        });
        m_timer.start(10);
    }
    QStringList boxes;

private:
    QTimer m_timer;
};
