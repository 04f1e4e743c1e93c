#pragma once

#include <QString>

class QAbstractButton;
class QAbstractItemView;
class QPushButton;

// A "+ New entry" row below a list: activating it clicks the add button of
// the list; it is enabled exactly when that button is and goes with it.
namespace OV_NewEntryRow {

// Puts the row below the view (the view and the row take the view's place in
// its layout) and returns it.
QPushButton *attachWithButton(QAbstractItemView *view, QAbstractButton *button, const QString &text);

} // namespace OV_NewEntryRow
