#pragma once
// One test executable per subsystem folder: every test class of the folder
// registers itself with IV_TEST_CLASS(Class) and the shared main runs them all.

#include <QObject>
#include <functional>
#include <vector>

namespace IvTest {

using Factory = std::function<QObject *()>;
std::vector<std::pair<const char *, Factory>> &registry();

struct Registrar
{
    Registrar(const char *name, Factory f) { registry().emplace_back(name, std::move(f)); }
};

// Classes that touch no database: a program registered once per back end
// runs them with the SQLite one only.
std::vector<const char *> &backendFreeClasses();

struct BackendFreeRegistrar
{
    explicit BackendFreeRegistrar(const char *name) { backendFreeClasses().push_back(name); }
};

} // namespace IvTest

#define IV_TEST_CLASS(Class) \
    static IvTest::Registrar ivTestRegistrar_##Class(#Class, [] { return new Class; });

#define IV_TEST_CLASS_BACKEND_FREE(Class) \
    IV_TEST_CLASS(Class) \
    static IvTest::BackendFreeRegistrar ivTestBackendFree_##Class(#Class);
