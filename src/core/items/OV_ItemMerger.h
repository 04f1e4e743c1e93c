#pragma once

#include <QSet>

class OrveloItem;

// Merges an imported item tree into a stored one: field values with change
// tracking; detail lists, groups and sub-items entry by entry, marking what
// was added, changed, kept or is to be removed, and counting it.
class OV_ItemMerger
{
public:
    static bool copyFrom(OrveloItem &item, const OrveloItem &other);
    // copyFrom for items whose values are read and changed by field id as
    // OrveloItem's own (no override of value(int), changeValue(int, ...) or
    // fieldIdList): changeValue runs only for the fields it changes, found
    // in one pass over both items' values.
    static bool copyPlainFrom(OrveloItem &item, const OrveloItem &other);
    static bool mergeFrom(OrveloItem &item, const OrveloItem &other, int mode, QSet<int> &lists,
                          bool takeEmpty);
    static bool mergeDynamicLists(OrveloItem &item, const OrveloItem &other, int mode,
                                  QSet<int> &lists, bool takeEmpty);
    static bool mergeGroups(OrveloItem &item, const OrveloItem &other, int mode, QSet<int> &lists,
                            bool takeEmpty);
    static bool mergeItems(OrveloItem &item, const OrveloItem &other, int mode, QSet<int> &lists,
                           bool takeEmpty);

private:
    // copyFrom's lists, groups with data and sub-items of other.
    static void copyChildrenFrom(OrveloItem &item, const OrveloItem &other);
};
