/*
 * Defines the palette as namespace-scope objects; the extern declarations in the included header
 * give these const definitions external linkage, so without that include they would be private to
 * this file and fail to link elsewhere.
 */
#include "gui/OV_GuiConstants.h"

const QColor progressGrooveBorderColor(213, 217, 222);
const QColor progressGrooveColor(234, 237, 240);
const QColor progressChunkTopColor(84, 162, 239);
const QColor progressChunkBottomColor(25, 118, 210);
const QColor progressTextColor(31, 35, 40);
const QColor progressTextOnChunkColor(255, 255, 255);

const QColor importLogProblemColor(192, 57, 43);

const QColor newEntryRowColor(250, 251, 252);
const QColor newEntryRowHoverColor(232, 242, 253);
const QColor newEntryRowBorderColor(213, 217, 222);
const QColor newEntryRowTextColor(92, 102, 112);
const QColor newEntryRowAccentColor(20, 101, 192);

const QColor editorTextBlue(Qt::blue);
const QColor editorTextRed(Qt::red);
const QColor editorTextBlack(Qt::black);
