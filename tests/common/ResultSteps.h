#pragma once
// Set-up steps of a test that each give a result.

#include "core/items/OV_Result.h"

#include <QString>

#include <initializer_list>
#include <optional>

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

// What a load found, into value: false for a failed read and for no row.
template<typename T>
bool loadedInto(const OV_Result<std::optional<T>> &loaded, T &value)
{
    if (!loaded || !loaded.value())
        return false;
    value = *loaded.value();
    return true;
}

// Whether a load read and found no row.
template<typename T>
bool foundNone(const OV_Result<std::optional<T>> &loaded)
{
    return loaded && !loaded.value();
}

// A walk that goes on past missing rows: "complete", "incomplete" (a row
// was missing), or the message of the read that failed.
inline QString walkOutcome(const OV_Result<bool> &walk)
{
    if (!walk)
        return walk.errorMessage();
    return walk.value() ? QStringLiteral("complete") : QStringLiteral("incomplete");
}

// QVERIFY of a result, its error message shown when it failed.
#define IV_VERIFY_RESULT(expression)                                                                   \
    do {                                                                                               \
        const auto ivResult = (expression);                                                            \
        QVERIFY2(ivResult.ok(), qPrintable(ivResult.errorMessage()));                                  \
    } while (false)
