#pragma once
// Colours of the custom-painted widgets, all fully opaque. Initialised before
// main, never written afterwards.

#include <QColor>

// Smooth progress bar.
extern const QColor progressGrooveBorderColor;
extern const QColor progressGrooveColor; // lighter(103) when disabled
extern const QColor progressChunkTopColor;
extern const QColor progressChunkBottomColor;
extern const QColor progressTextColor;
extern const QColor progressTextOnChunkColor;

// Import log rows of runs with problems.
extern const QColor importLogProblemColor;

// The editor's row for adding a new entry: rest, hover, border, text, accent.
extern const QColor newEntryRowColor;
extern const QColor newEntryRowHoverColor;
extern const QColor newEntryRowBorderColor;
extern const QColor newEntryRowTextColor; // lighter(140) when disabled
extern const QColor newEntryRowAccentColor;

// Text colours of the editor's fields by their state.
extern const QColor editorTextBlue;
extern const QColor editorTextRed;
extern const QColor editorTextBlack;
