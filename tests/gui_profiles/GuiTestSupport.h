#pragma once
// Drives the modal boxes a dialog opens while a test clicks its buttons.

#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>

class ModalAnswerer : public QObject
{
    Q_OBJECT
public:
    // inputText answers an input dialog; yes answers a question box.
    explicit ModalAnswerer(const QString &inputText = QString(), bool yes = true);

    // Titles and texts of the message boxes seen, "title|text".
    QStringList seen;

private:
    void poll();
    QTimer m_timer;
    QString m_inputText;
    bool m_yes;
};

// A fresh HOME, XDG folders and settings files for the whole process.
void isolateUserFolders();
QString testHome();
