#pragma once
// The GUI tests' own main: a QApplication in a private HOME. Each test class
// registers itself with GUI_TEST_CLASS(Class).

#include <QObject>
#include <QStringList>
#include <functional>
#include <vector>

namespace GuiTest {

using Factory = std::function<QObject *()>;
std::vector<std::pair<const char *, Factory>> &registry();

struct Registrar
{
    Registrar(const char *name, Factory f) { registry().emplace_back(name, std::move(f)); }
};

// While it lives, answers every message box that opens (from a timer, so
// boxes shown with exec() inside the code under test are reached) and keeps
// their titles and texts in order.
class MessageBoxAnswerer : public QObject
{
public:
    explicit MessageBoxAnswerer(int button = 0x00000400 /* QMessageBox::Ok */);
    QStringList titles;
    QStringList texts;
    // The answer for the next boxes (QMessageBox::StandardButton).
    int button;

private:
    void poll();
};

// Answers the next folder chooser with dir (an empty text cancels it) and
// keeps its title and start folder.
class FolderChooserAnswer : public QObject
{
public:
    explicit FolderChooserAnswer(const QString &dir);
    QString title;
    QString start;
    bool seen = false;

private:
    QString m_dir;
    void poll();
};

} // namespace GuiTest

#define GUI_TEST_CLASS(Class) \
    static GuiTest::Registrar guiTestRegistrar_##Class(#Class, [] { return new Class; });
