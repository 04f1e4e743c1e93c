#pragma once
// With IV_SHOT_DIR set, a widget as a PNG file there, for a person to look
// at (the scripts/screenshots-*.sh scripts set it).

#include <QGraphicsEffect>
#include <QString>
#include <QTest>
#include <QWidget>

#include <algorithm>

namespace IvTest {

inline bool shotsWanted()
{
    return !qEnvironmentVariableIsEmpty("IV_SHOT_DIR");
}

// Whether a page of the widget is still fading in (the desktop look fades a
// page it switches to through an opacity effect).
inline bool fading(const QWidget *widget)
{
    const QList<QWidget *> children = widget->findChildren<QWidget *>();
    return widget->graphicsEffect()
        || std::any_of(children.cbegin(), children.cend(), [](const QWidget *w) { return w->graphicsEffect(); });
}

// False when the picture could not be saved.
inline bool shoot(QWidget *widget, const char *fileName)
{
    if (!shotsWanted() || !widget)
        return true;
    // A shot is taken also when the fade has not ended.
    (void)QTest::qWaitFor([widget] { return !fading(widget); }, 2000);
    return widget->grab().save(qEnvironmentVariable("IV_SHOT_DIR") + QLatin1Char('/') + QLatin1String(fileName));
}

} // namespace IvTest
