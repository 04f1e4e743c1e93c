#pragma once
// What the article list filter learned about its rows, per row slot with
// the row's node to tell stale entries: the results of the tests but the
// free text, the row's EAN and searched texts as read, its own free-text
// match under the current pattern, and for a top-level row whether a row
// below it passes. Plain values: a copy (the texts shared) may be matched
// on another thread.

#include "articlelist/OV_ArticleRowMatcher.h"
#include "core/items/OV_ArticleListItem.h"

#include <QList>
#include <QString>

#include <cstddef>
#include <vector>

struct OV_ArticleListKnownRows
{
    enum Test : quint8 {
        BeforeTested = 1, PassesBefore = 2, AfterTested = 4, PassesAfter = 8, EanRead = 16, EanIsText = 32,
        JoinedRead = 64, TextsTried = 128
    };
    enum Match : qint8 { Unknown = -1, NoMatch = 0, ByText = 1, ByEan = 2 };
    std::vector<const void *> node;
    std::vector<quint8> tests;
    std::vector<qint8> match;
    // Shared lists: a background match takes them without a copy.
    QList<QString> ean;
    QList<QString> texts;
    // Top-level rows: whether a row below passes (Unknown: not asked).
    std::vector<qint8> childShown;

    // The entry at slot, made or renewed (nothing known) for that row.
    void take(size_t slot, const OV_ArticleListItem &row);
    // Reads the row's EAN, or its searched texts (textFieldIds), once.
    void readEan(size_t slot, const OV_ArticleListItem &row);
    void readTexts(size_t slot, const OV_ArticleListItem &row, const QList<int> &textFieldIds);
    // Empty entries for rows inserted at first; the entries after move.
    void insert(size_t first, size_t count);
    // Forgets the tests' results but keeps what was read.
    void forgetTests();
    // Forgets the free-text matches; narrowing (a narrower pattern next)
    // keeps the rows that did not match, as they do not match it either.
    void forgetMatches(bool narrowing);
    // Matches the rows whose EAN and texts are read and whose answer needs
    // no other reading of the row against pattern, on several threads;
    // the pattern needs no regular expression. Reads the texts only.
    void matchRead(const OV_ArticleRowMatcher &pattern, bool eanSearched);
};
