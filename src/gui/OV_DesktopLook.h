#pragma once

class QApplication;

// The desktop program's look: its style, its style sheet (empty, see
// OV_DesktopStyle) and its animation filter.
void applyDesktopLook(QApplication &app);
