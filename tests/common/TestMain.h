#pragma once
// One test executable per subsystem folder: every test class of the folder
// registers itself with IV_TEST_CLASS(Class) and the shared main runs them all.

#include <QObject>
#include <functional>
#include <memory>
#include <vector>

class QCoreApplication;

namespace IvTest {

using Factory = std::function<QObject *()>;
std::vector<std::pair<const char *, Factory>> &registry();

// The application object the shared main creates; a QCoreApplication unless a
// folder registers another one with IV_TEST_APPLICATION (e.g. QApplication).
using AppFactory = std::function<std::unique_ptr<QCoreApplication>(int &, char **)>;
AppFactory &applicationFactory();

struct AppRegistrar
{
    explicit AppRegistrar(AppFactory f) { applicationFactory() = std::move(f); }
};

struct Registrar
{
    Registrar(const char *name, Factory f) { registry().emplace_back(name, std::move(f)); }
};

} // namespace IvTest

#define IV_TEST_CLASS(Class) \
    static IvTest::Registrar ivTestRegistrar_##Class(#Class, [] { return new Class; });

#define IV_TEST_APPLICATION(AppClass)                                                  \
    static IvTest::AppRegistrar ivTestAppRegistrar([](int &argc, char **argv) {        \
        return std::unique_ptr<QCoreApplication>(new AppClass(argc, argv));            \
    });
