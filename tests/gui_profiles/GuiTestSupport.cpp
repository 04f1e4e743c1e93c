/*
 * Answers modal boxes from a timer and moves the home and settings of a test process into a
 * temporary folder. A modal box runs its own event loop inside the click that opened it, so timer
 * ticks reach poll() while the test's call is still blocked. The temporary directory is created on
 * first use and removed when the process exits.
 */
#include "GuiTestSupport.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QInputDialog>
#include <QMessageBox>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>

ModalAnswerer::ModalAnswerer(const QString &inputText, bool yes)
    : m_inputText(inputText)
    , m_yes(yes)
{
    connect(&m_timer, &QTimer::timeout, this, &ModalAnswerer::poll);
    m_timer.start(5);
}

void ModalAnswerer::poll()
{
    QWidget *modal = QApplication::activeModalWidget();
    if (auto *box = qobject_cast<QMessageBox *>(modal)) {
        seen << box->windowTitle() + QLatin1Char('|') + box->text();
        // button() gives null when the box lacks that button, so a box with just OK is closed by
        // OK whatever m_yes holds.
        QAbstractButton *button = box->button(m_yes ? QMessageBox::Yes : QMessageBox::No);
        if (!button)
            button = box->button(QMessageBox::Ok);
        if (button)
            button->click();
        else
            box->reject();
    } else if (auto *input = qobject_cast<QInputDialog *>(modal)) {
        seen << input->windowTitle() + QLatin1Char('|') + input->labelText();
        input->setTextValue(m_inputText);
        input->accept();
    }
}

namespace {
QTemporaryDir *homeDir()
{
    static QTemporaryDir dir;
    return &dir;
}
} // namespace

QString testHome()
{
    return homeDir()->path();
}

void isolateUserFolders()
{
    const QString home = testHome();
    qputenv("HOME", QFile::encodeName(home));
    for (const char *var : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_RUNTIME_DIR"}) {
        const QString path = home + QLatin1Char('/') + QString::fromLatin1(var).toLower();
        QDir().mkpath(path);
        // Qt expects XDG_RUNTIME_DIR to be open to its owner alone and warns about wider
        // permissions.
        QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        qputenv(var, QFile::encodeName(path));
    }
    QStandardPaths::setTestModeEnabled(true);
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, home + QStringLiteral("/config"));
    QSettings::setPath(QSettings::NativeFormat, QSettings::SystemScope, home + QStringLiteral("/system"));
}
