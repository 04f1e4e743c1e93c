/*
 * Keeps what is already known about each top-level row in parallel columns that share one index:
 * its node, its EAN and joined texts, and its match answer. A row is taken first, then its texts
 * are read once, and matchRead can decide it from those copies without touching the row. Bits in
 * tests tell which copies are valid, so the columns must grow and shift together.
 */
#include "articlelist/OV_ArticleListKnownRows.h"

#include "articlelist/OV_ArticleListPortions.h"
#include "articlelist/OV_ArticleRowFilter.h"

// A row is recognised by its address. With 3 rows known, taking row 5 grows the columns to 6 and
// leaves rows 3 and 4 without a node. When another row takes the place, clearing tests is enough
// to make the old EAN and texts count as unread.
void OV_ArticleListKnownRows::take(size_t r, const OV_ArticleListItem &row)
{
    if (r >= node.size()) {
        node.resize(r + 1, nullptr);
        tests.resize(r + 1, 0);
        match.resize(r + 1, Unknown);
        ean.resize(r + 1);
        texts.resize(r + 1);
        childShown.resize(r + 1, Unknown);
    }
    if (node[r] != &row) {
        node[r] = &row;
        tests[r] = 0;
        match[r] = Unknown;
        childShown[r] = Unknown;
    }
}

void OV_ArticleListKnownRows::readEan(size_t r, const OV_ArticleListItem &row)
{
    quint8 &rowTests = tests[r];
    if (rowTests & EanRead)
        return;
    const QVariant *stored = OV_ArticleRowFilter::storedValue(row, int(OV_ArticleListItem::FieldEan));
    // A stored string is taken as it is, anything else is converted. Only the first case sets
    // EanIsText, and matchRead leaves the other rows unanswered while EANs are searched.
    const bool eanIsText = stored && stored->typeId() == QMetaType::QString;
    ean[r] = eanIsText ? *static_cast<const QString *>(stored->constData())
                       : row.value(int(OV_ArticleListItem::FieldEan)).toString();
    rowTests |= EanRead | (eanIsText ? EanIsText : 0);
}

void OV_ArticleListKnownRows::readTexts(size_t r, const OV_ArticleListItem &row, const QList<int> &textFieldIds)
{
    quint8 &rowTests = tests[r];
    if (rowTests & JoinedRead)
        return;
    texts[r] = OV_ArticleRowMatcher::joinedFields(row, textFieldIds);
    rowTests |= JoinedRead;
}

void OV_ArticleListKnownRows::insert(size_t first, size_t count)
{
    // Positions past the end need no shift, since take grows the columns on demand. Otherwise
    // later rows move back: inserting 3 rows at 2 turns row 2 into row 5.
    if (first >= node.size())
        return;
    const auto at = [first](auto &column) { return column.begin() + std::ptrdiff_t(first); };
    node.insert(at(node), count, nullptr);
    tests.insert(at(tests), count, quint8(0));
    match.insert(at(match), count, qint8(Unknown));
    ean.insert(at(ean), count, QString());
    texts.insert(at(texts), count, QString());
    childShown.insert(at(childShown), count, qint8(Unknown));
}

// Clears the other test bits but keeps those that vouch for the copied EAN and texts, so these
// need not be read again.
void OV_ArticleListKnownRows::forgetTests()
{
    for (quint8 &rowTests : tests)
        rowTests &= EanRead | EanIsText | JoinedRead | TextsTried;
}

void OV_ArticleListKnownRows::forgetMatches(bool narrowing)
{
    // What a pattern rejected, a narrower one rejects too.
    for (qint8 &rowMatch : match) {
        // If "12" was not found in a row, "123" cannot be found either, so NoMatch stays. A row
        // that did match has to be tested again.
        if (!narrowing || rowMatch != NoMatch)
            rowMatch = Unknown;
    }
}

void OV_ArticleListKnownRows::matchRead(const OV_ArticleRowMatcher &pattern, bool eanSearched)
{
    // As the filter run decides, for the rows it would decide without
    // reading the row; each portion writes only its own rows' answers. The
    // texts are read only (a shared list is not detached).
    const QList<QString> &eans = ean;
    const QList<QString> &joined = texts;
    const auto matchRows = [&](size_t first, size_t end) {
        for (size_t r = first; r < end; ++r) {
            const quint8 rowTests = tests[r];
            // Skips rows that already have an answer or whose copies are incomplete; the latter
            // stay Unknown.
            if (match[r] != Unknown || !node[r] || !(rowTests & EanRead) || !(rowTests & JoinedRead)
                || (eanSearched && !(rowTests & EanIsText)))
                continue;
            const qsizetype i = qsizetype(r);
            // The EAN is tried first, so a row that matches both ways counts as ByEan. If the
            // joined text cannot settle the pattern, the row stays Unknown.
            if (eanSearched && pattern.matches(eans[i]))
                match[r] = ByEan;
            else if (pattern.answersFromJoined(joined[i]))
                match[r] = pattern.matches(joined[i]) ? ByText : NoMatch;
        }
    };
    ovInRowPortions(match.size(), true, matchRows);
}
