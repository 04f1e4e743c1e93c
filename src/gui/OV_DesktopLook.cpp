/*
 * Sets the application's style, then the style sheet if its resource opens, then the animation
 * filter; QApplication takes ownership of the style.
 */
#include "gui/OV_DesktopLook.h"

#include "gui/OV_DesktopStyle.h"
#include "gui/OV_GlobalAnimationFilter.h"

#include <QApplication>
#include <QFile>

void applyDesktopLook(QApplication &app)
{
    app.setStyle(new OV_DesktopStyle);
    QFile file(QStringLiteral(":/files/orvelo_style.qss"));
    if (file.open(QIODevice::ReadOnly | QIODevice::Text))
        app.setStyleSheet(QString::fromUtf8(file.readAll()));
    installGlobalAnimationFilter();
}
