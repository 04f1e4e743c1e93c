#pragma once
// Set-up steps of a test that each give a result.

#include "core/items/OV_Result.h"

#include <QString>

#include <initializer_list>

// The message of the first failed step, or empty when every step succeeded.
// Every step runs (a braced list runs them in order); the first failure is
// the one told.
inline QString firstFailure(std::initializer_list<OV_Result<>> steps)
{
    for (const OV_Result<> &step : steps) {
        if (!step)
            return step.errorMessage().isEmpty() ? QStringLiteral("a step failed without a text") : step.errorMessage();
    }
    return QString();
}

// QVERIFY of a result, its error message shown when it failed.
#define IV_VERIFY_RESULT(expression)                                                                   \
    do {                                                                                               \
        const auto ivResult = (expression);                                                            \
        QVERIFY2(ivResult.ok(), qPrintable(ivResult.errorMessage()));                                  \
    } while (false)
