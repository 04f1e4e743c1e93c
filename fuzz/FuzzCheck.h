#pragma once
// What the fuzz targets share: the application object Qt needs, and a check
// that stops the run (libFuzzer reports the input) when a promise breaks.

#include <QCoreApplication>

#include <cstdlib>

inline void fuzzStartApplication(int *argc, char ***argv)
{
    static QCoreApplication *app = new QCoreApplication(*argc, *argv);
    Q_UNUSED(app);
}

inline void require(bool condition)
{
    if (!condition)
        std::abort();
}
