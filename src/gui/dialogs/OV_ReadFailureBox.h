#pragma once

class QString;
class QWidget;

// A read that failed while a window was being built, told in a critical box
// "Error" once the window is up (from its constructor the box would come
// before the window).
void showReadFailureLater(QWidget *window, const QString &text);
