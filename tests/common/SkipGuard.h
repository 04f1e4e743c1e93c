#pragma once
// The one guard for tests that need something this machine may lack (a
// database server, a Qt SQL driver, a server feature such as triggers): it
// skips the test here, and fails it when CI=true, where everything must be
// present.

#include <QString>
#include <QTest>

namespace IvTest {

inline bool inCi()
{
    return qEnvironmentVariable("CI") == QLatin1String("true");
}

} // namespace IvTest

// Skips the test with the message; fails it in CI.
#define IV_SKIP_OR_FAIL_IN_CI(message)                                                             \
    do {                                                                                           \
        const QString ivWhyMissing_ = (message);                                                   \
        if (IvTest::inCi())                                                                        \
            QFAIL(qPrintable(ivWhyMissing_));                                                      \
        QSKIP(qPrintable(ivWhyMissing_));                                                          \
    } while (false)

// The same when the problem text is not empty (a fixture's set-up result).
#define IV_REQUIRE_NO_PROBLEM(problem)                                                             \
    do {                                                                                           \
        const QString ivProblem_ = (problem);                                                      \
        if (!ivProblem_.isEmpty())                                                                 \
            IV_SKIP_OR_FAIL_IN_CI(ivProblem_);                                                     \
    } while (false)
