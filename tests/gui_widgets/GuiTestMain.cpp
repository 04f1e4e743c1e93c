/*
 * Runs the registered GUI test classes one after another and supplies two helpers that answer
 * modal dialogs on a test's behalf. The registry is filled while static objects are constructed,
 * so main finds the classes there when it starts. It points the home and XDG variables into a
 * temporary folder before the QApplication exists, then builds the wanted classes from their
 * factories and returns how many failed. The helpers poll every 10 ms, because a dialog's exec()
 * blocks its caller but still runs timers.
 */
#include "GuiTestMain.h"

#include "startup/Initialize.h"

#include <QAbstractButton>
#include <QPushButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <cstdio>
#include <memory>

namespace GuiTest {

std::vector<std::pair<const char *, Factory>> &registry()
{
    // Built on the first call, so registrars in other source files can add to it during static
    // initialisation, whose order across files is not fixed.
    static std::vector<std::pair<const char *, Factory>> r;
    return r;
}

MessageBoxAnswerer::MessageBoxAnswerer(int answer)
    : button(answer)
{
    auto *timer = new QTimer(this);
    connect(timer, &QTimer::timeout, this, &MessageBoxAnswerer::poll);
    timer->start(10);
}

void MessageBoxAnswerer::poll()
{
    auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
    if (!box || !box->isVisible() || box->property("guiTestAnswered").toBool())
        return;
    // A clicked box can still be the active modal widget at the next tick; the mark keeps it from
    // being recorded and answered twice.
    box->setProperty("guiTestAnswered", true);
    titles << box->windowTitle();
    texts << box->text();
    QAbstractButton *b = box->button(QMessageBox::StandardButton(button));
    if (!b)
        b = box->escapeButton() ? box->escapeButton() : box->defaultButton();
    if (b)
        b->click();
    else
        box->done(0);
}

FolderChooserAnswer::FolderChooserAnswer(const QString &dir)
    : m_dir(dir)
{
    auto *timer = new QTimer(this);
    connect(timer, &QTimer::timeout, this, &FolderChooserAnswer::poll);
    timer->start(10);
}

void FolderChooserAnswer::poll()
{
    auto *chooser = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
    if (!chooser || seen)
        return;
    // One answer per object: later ticks leave further choosers alone.
    seen = true;
    title = chooser->windowTitle();
    start = chooser->directory().absolutePath();
    if (m_dir.isEmpty()) {
        QMetaObject::invokeMethod(chooser, "reject");
        return;
    }
    // In folder mode an empty name field answers the current folder; a
    // selected name would be resolved against the asynchronously filled model.
    chooser->setDirectory(m_dir);
    if (auto *name = chooser->findChild<QLineEdit *>(QStringLiteral("fileNameEdit")))
        name->clear();
    // Invoked by name because QFileDialog declares accept() protected.
    QMetaObject::invokeMethod(chooser, "accept");
}

} // namespace GuiTest

int main(int argc, char **argv)
{
    // A private HOME and XDG folders: path defaults and settings land there.
    QTemporaryDir home;
    if (!home.isValid())
        return 1;
    qputenv("HOME", home.path().toUtf8());
    for (const char *var : { "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME" })
        qputenv(var, (home.path() + QLatin1Char('/') + QLatin1String(var)).toUtf8());
    QDir(home.path()).mkdir(QStringLiteral("runtime"));
    QFile::setPermissions(home.filePath(QStringLiteral("runtime")),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    qputenv("XDG_RUNTIME_DIR", home.filePath(QStringLiteral("runtime")).toUtf8());
    // The platform plugin is chosen in the QApplication constructor, so this must come first; a
    // value set by the caller wins.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");

    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("ORVNetwork"));
    QApplication::setApplicationName(QStringLiteral("Itemvault"));
    Itemvault::initialize();

    QStringList args = app.arguments();
    QStringList only;
    // Takes out "-class Name" pairs and leaves the rest for QTest: "-class A -silent" gives only =
    // A and args = program, -silent. After a removal i stays put, as the next argument has moved
    // into its place.
    for (int i = 1; i + 1 < args.size();) {
        if (args.at(i) == QLatin1String("-class")) {
            only << args.at(i + 1);
            args.remove(i, 2);
        } else {
            ++i;
        }
    }
    int failed = 0;
    for (auto &[name, factory] : GuiTest::registry()) {
        if (!only.isEmpty() && !only.contains(QLatin1String(name)))
            continue;
        std::unique_ptr<QObject> test(factory());
        if (QTest::qExec(test.get(), args) != 0) {
            std::fprintf(stderr, "FAILED test class %s\n", name);
            ++failed;
        }
    }
    return failed;
}
