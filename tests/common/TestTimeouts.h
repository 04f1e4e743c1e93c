#pragma once
// The one scale of every wait a test makes for a program it starts (a child
// process, a start-up, a worker): IV_TEST_TIMEOUT_SCALE (a positive number,
// default 1) multiplies each base wait, so a slow or loaded machine raises
// all of them at once instead of meeting a fixed limit.

#include <QtGlobal>

namespace IvTest {

// The factor from IV_TEST_TIMEOUT_SCALE; 1 when unset or not a positive number.
inline double timeoutScale()
{
    bool ok = false;
    const double scale = qEnvironmentVariable("IV_TEST_TIMEOUT_SCALE").toDouble(&ok);
    return ok && scale > 0 ? scale : 1.0;
}

// The base wait in milliseconds times the scale.
inline int scaledTimeout(int baseMs)
{
    return int(qMin(double(baseMs) * timeoutScale(), 2147483647.0));
}

// The base waits: a program run that should end soon, and a run that builds
// a new database first.
constexpr int programWaitMs = 120000;
constexpr int firstStartWaitMs = 300000;

} // namespace IvTest
