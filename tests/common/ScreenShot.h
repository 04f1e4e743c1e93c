#pragma once
// With IV_SHOT_DIR set, a widget as a PNG file there, for a person to look
// at (the scripts/screenshots-*.sh scripts set it).

#include <QString>
#include <QWidget>

namespace IvTest {

inline bool shotsWanted()
{
    return !qEnvironmentVariableIsEmpty("IV_SHOT_DIR");
}

inline void shoot(QWidget *widget, const char *fileName)
{
    if (shotsWanted() && widget)
        widget->grab().save(qEnvironmentVariable("IV_SHOT_DIR") + QLatin1Char('/') + QLatin1String(fileName));
}

} // namespace IvTest
