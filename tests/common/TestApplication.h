#pragma once
// The application object the shared main creates: a QCoreApplication, unless
// a test folder registers another one, e.g.
// IV_TEST_APPLICATION(IvTest::DesktopApplication) (DesktopApplication.h)
// in one of its sources for tests that build widgets.

#include <functional>
#include <memory>

class QCoreApplication;

namespace IvTest {

using AppFactory = std::function<std::unique_ptr<QCoreApplication>(int &, char **)>;
AppFactory &applicationFactory();

struct AppRegistrar
{
    explicit AppRegistrar(AppFactory f) { applicationFactory() = std::move(f); }
};

} // namespace IvTest

#define IV_TEST_APPLICATION(AppClass)                                           \
    static IvTest::AppRegistrar ivTestAppRegistrar([](int &argc, char **argv) { \
        return std::unique_ptr<QCoreApplication>(new AppClass(argc, argv));     \
    });
