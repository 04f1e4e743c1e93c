#pragma once
// Helpers of the form builder tests: small descriptions and a readable
// picture of how a grid was filled.

#include "editor/OV_UiEntry.h"

#include <QByteArray>
#include <QHash>
#include <QString>

class QGridLayout;
class QWidget;

// A description with one page whose children are the given JSON array.
QByteArray formPageDocument(const QByteArray &children);
// The grid of a built page (scroll area), null when it has none.
QGridLayout *formPageGrid(QWidget *page);
// The grid's items in placement order: "what@row,col,rowSpan,colSpan",
// "/top" for top alignment; group boxes show their own grid in braces, tab
// widgets their tab texts, box layouts their items in brackets, counters
// their text and alignment.
QString formGridSignature(QGridLayout *grid);
// Entries per control type below the pages of the root.
QHash<int, int> formEntryCounts(const OV_UiEntry &root);
