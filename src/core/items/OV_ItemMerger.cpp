/*
 * Brings the content of one item into another, either by copying or by merging under a mode. The
 * copying functions take over field values and then replace child lists, groups and sub-items
 * whole. The merging one goes through the fields first and then calls the item's own list, group
 * and sub-item merges, which match children by key and call mergeFrom on each match, so the same
 * steps repeat down the tree. Mode, the set of list numbers and takeEmpty are handed down
 * unchanged on that way. The outcome is left in the children's states and flags and in the item's
 * counters.
 */
#include "core/items/OV_ItemMerger.h"

#include "core/QtCompat.h"
#include "core/datadef/OV_DataDef.h"
#include "core/items/OV_GroupItem.h"
#include "core/items/OV_Price.h"
#include "core/items/OrveloItem.h"
#include "core/items/OrveloItemData.h"

#include <QDateTime>
#include <QHash>
#include <QVarLengthArray>

#include <algorithm>

namespace {

// Decides two things for a list: which field selects the entries to replace, and whether keys and
// removal follow the price rules.
enum class ListKind { Other, Media, Classification, Price };

ListKind listKind(const QList<OrveloItem> &stored)
{
    // The kind is read from the first stored entry alone and holds for the whole list. An empty
    // list counts as Other, which does no harm to matching because it has no entry to match.
    if (stored.isEmpty())
        return ListKind::Other;
    const QString defId = stored.first().dataDefName();
    if (defId == QLatin1String("Medien"))
        return ListKind::Media;
    if (defId == QLatin1String("Classification"))
        return ListKind::Classification;
    if (defId == QLatin1String("EK_PREIS") || defId == QLatin1String("VK_PREIS")
        || defId == QLatin1String("VK_M_US_Price"))
        return ListKind::Price;
    return ListKind::Other;
}

// The field whose values decide, in mode 5, which stored entries are replaced.
QString selectingField(ListKind kind)
{
    switch (kind) {
    case ListKind::Media: return QStringLiteral("DOKUMENTART");
    case ListKind::Classification: return QStringLiteral("System");
    // Prices and other lists have no selecting field; callers test for the empty name before they
    // read a value by it.
    default: return QString();
    }
}

bool isReplacingDetailsMode(int mode)
{
    // Under these modes stored entries may be marked for removal before the incoming ones are
    // matched. Under other modes a stored entry without an incoming counterpart is just kept.
    return mode == OrveloItem::OptionReplaceDetails
        || mode == OrveloItem::OptionReplaceDetailsByDokArtAndSystem
        || mode == OrveloItem::OptionReplaceExistingWithoutFuturePrices;
}

// The entry's key; a sales price without a lower bound has the bound it
// starts from, so that it matches the same price stored with bound 1.
OV_GroupKey mergeKey(const OrveloItem &entry, ListKind kind)
{
    if (kind != ListKind::Price)
        return entry.groupKey();
    // The bound is filled in on a copy, so it only shapes the key and never reaches the entry
    // itself.
    OrveloItem probe = entry;
    if (!OV_Price::fillImpliedLowerBound(probe))
        return entry.groupKey();
    return probe.groupKey();
}

// Incoming entries by key (a later equal key replaces an earlier one), in
// the order their keys first occur.
struct KeyIndex
{
    ListKind kind = ListKind::Other;
    QList<OV_GroupKey> order;
    QHash<OV_GroupKey, OrveloItem> entries;

    void add(const OrveloItem &entry)
    {
        const OV_GroupKey key = mergeKey(entry, kind);
        // Tested before the insert below, so a repeated key keeps its first place but gets the
        // last content: keys A, B, A give the order A, B, with A holding the third entry.
        if (!entries.contains(key))
            order.append(key);
        entries.insert(key, entry);
    }
};

// Whether a stored entry in state 0 of a replaced list is marked for removal.
bool removedByReplace(const OrveloItem &entry, ListKind kind, int mode, const QSet<QString> &selected)
{
    const QString field = selectingField(kind);
    // Only entries whose selecting value also occurs among the incoming ones are replaced. If the
    // import brings one document kind, stored media of the other kinds stay. A list without a
    // selecting field falls through and is replaced as a whole.
    if (mode == OrveloItem::OptionReplaceDetailsByDokArtAndSystem && !field.isEmpty())
        return selected.contains(entry.value(field).toString());
    if (mode == OrveloItem::OptionReplaceExistingWithoutFuturePrices && kind == ListKind::Price) {
        // A price without a valid begin counts as begun.
        const QDateTime begin = entry.value(QStringLiteral("GUELTIGKEITSBEGINN")).toDateTime();
        // Only the begin counts: a price that starts later than now stays, one that has begun is
        // marked.
        return !begin.isValid() || begin < QDateTime::currentDateTime();
    }
    return true;
}

void markForRemoval(OrveloItem &entry)
{
    // The entry stays in its list; a later match with an incoming entry of the same key can take
    // the mark back.
    entry.setState(OrveloItem::StateRemove);
    entry.setValueShared(OrveloItem::FieldDeletedFlag, true);
}

void markAsNew(OrveloItem &entry)
{
    // The copy gets its own data before state and flag are written, so that the imported item it
    // was copied from is not marked as well.
    entry.detach();
    entry.setState(OrveloItem::StateNew);
    entry.setValueShared(OrveloItem::FieldNewFlag, true);
}

// A stored group or sub-item that a replacing run marked as deleted comes
// back when the import brings it again.
void restoreRemoved(OrveloItem &stored)
{
    // Both the state and the flag must say removed. The state then becomes modified whatever the
    // merge that follows finds.
    if (stored.state() == OrveloItem::StateRemove && stored.isDeleted()) {
        stored.setState(OrveloItem::StateModified);
        stored.setValueShared(OrveloItem::FieldDeletedFlag, QVariant());
    }
}

struct MergeOptions
{
    int mode;
    // Held by reference: nested merges work with the caller's set, which must outlive this object.
    QSet<int> &lists;
    bool takeEmpty;
};

// Merges incoming groups or sub-items into the stored ones of the same key,
// passing over those skip() names; one without a stored counterpart goes to
// adopt(), which says whether it took it over. Counts what was added and
// changed on the item. incoming is a copy: the item may merge from itself.
template<typename Map, typename Skip, typename Adopt>
bool mergeByKey(OrveloItem &item, Map &stored, const Map incoming,
                const MergeOptions &options, Skip skip, Adopt adopt)
{
    bool result = false;
    int added = 0;
    int changedCount = 0;
    for (auto it = incoming.constBegin(); it != incoming.constEnd(); ++it) {
        if (skip(it.value()))
            continue;
        // Looked up afresh in each round, because adopt() may insert into the stored map and so
        // invalidate earlier iterators.
        auto match = stored.find(it.key());
        if (match != stored.end()) {
            restoreRemoved(match.value());
            if (match.value().mergeFrom(it.value(), options.mode, options.lists, options.takeEmpty)) {
                result = true;
                ++changedCount;
            }
            continue;
        }
        if (adopt(it.key(), it.value())) {
            result = true;
            ++added;
        }
    }
    item.addNewCount(added);
    item.addChangeCount(changedCount);
    return result;
}

// The fields of ids (rising) whose value changeValue(id, value, false)
// changes from mine to theirs: theirs holds one that is not null and not
// equal to mine's. One pass over both value maps.
QVarLengthArray<int, 16> changedFields(const QList<int> &ids, const OV_ValueMap &mine, const OV_ValueMap &theirs)
{
    QVarLengthArray<int, 16> changed;
    // Both positions only move forward, which is why ids must rise. With ids 3, 5, 9, mine holding
    // 3 and 9 and theirs 5 and 9: 3 is passed over, 5 is compared with an empty value, and 9 is
    // compared with 9.
    auto held = mine.constBegin();
    auto given = theirs.constBegin();
    for (int id : ids) {
        while (given != theirs.constEnd() && given.key() < id)
            ++given;
        // Nothing is left to take over, so the remaining ids cannot change.
        if (given == theirs.constEnd())
            break;
        if (given.key() != id || Qt5Compat::isNull(given.value()))
            continue;
        while (held != mine.constEnd() && held.key() < id)
            ++held;
        const bool holds = held != mine.constEnd() && held.key() == id;
        if (!Qt5Compat::equals(holds ? held.value() : QVariant(), given.value()))
            changed.append(id);
    }
    return changed;
}

} // namespace

// Offers each field of the item's own field list to changeValue, so a value other holds under an
// id outside that list is not copied. The result is true even if nothing differed.
bool OV_ItemMerger::copyFrom(OrveloItem &item, const OrveloItem &other)
{
    const QList<int> ids = item.fieldIdList();
    for (int id : ids)
        item.changeValue(id, other.value(id), false);
    copyChildrenFrom(item, other);
    return true;
}

bool OV_ItemMerger::copyPlainFrom(OrveloItem &item, const OrveloItem &other)
{
    const QList<int> ids = item.fieldIdList();
    // changedFields needs rising ids; an unsorted field list takes the plain way through every
    // field.
    if (!std::is_sorted(ids.cbegin(), ids.cend()))
        return copyFrom(item, other);
    // The list of differing fields is complete before the first change, so no iterator into the
    // item's values is in use while they are written.
    for (int id : changedFields(ids, item.values(), other.values()))
        item.changeValue(id, other.value(id), false);
    copyChildrenFrom(item, other);
    return true;
}

// Replaces whole children by number or key, without matching list entries. Children that only the
// item has stay, and so do stored groups whose incoming counterpart has no data.
void OV_ItemMerger::copyChildrenFrom(OrveloItem &item, const OrveloItem &other)
{
    // Detached before d is taken: the maps are written directly through d, and data shared with
    // another item must not change along.
    item.detach();
    OrveloItemData *d = item.d.data();
    const OV_ListMap &lists = other.dynamicLists();
    for (auto it = lists.constBegin(); it != lists.constEnd(); ++it)
        d->dynamicLists.insert(it.key(), it.value());
    const OV_GroupMap &groups = other.groups();
    for (auto it = groups.constBegin(); it != groups.constEnd(); ++it) {
        if (it.value().hasData())
            d->insertGroup(it.key(), it.value());
    }
    const OV_ItemMap &items = other.items();
    for (auto it = items.constBegin(); it != items.constEnd(); ++it)
        d->items.insert(it.key(), it.value());
}

bool OV_ItemMerger::mergeFrom(OrveloItem &item, const OrveloItem &other, int mode, QSet<int> &lists,
                              bool takeEmpty)
{
    // An invalid item leaves the target untouched, children included.
    if (other.state() == OrveloItem::StateInvalid)
        return false;
    bool fieldsChanged = false;
    const QList<int> ids = item.fieldIdList();
    for (int id : ids) {
        QVariant v = other.value(id);
        bool changed = false;
        // Without takeEmpty a null value leaves the stored one alone. With it, a value that is
        // present but null is passed on too, while a field other does not hold at all is still
        // skipped.
        if (!takeEmpty) {
            changed = item.changeValue(id, v, false);
        } else if (v.isValid()) {
            // A null of type bool is passed on as a variant without a type; other nulls keep
            // theirs.
            if (Qt5Compat::isNull(v) && v.metaType().id() == QMetaType::Bool)
                v = QVariant();
            changed = item.changeValue(id, v, true);
        }
        fieldsChanged = fieldsChanged || changed;
    }
    // Set for the item's own fields only; a change in a child shows in the result but not in this
    // flag.
    if (fieldsChanged)
        item.setValueShared(OrveloItem::FieldChangedFlag, true);
    // Each result is stored first. Joined directly with ||, the first change would keep the later
    // merges from running.
    const bool listsChanged = item.mergeDynamicLists(other, mode, lists, takeEmpty);
    const bool groupsChanged = item.mergeGroups(other, mode, lists, takeEmpty);
    const bool itemsChanged = item.mergeItems(other, mode, lists, takeEmpty);
    return fieldsChanged || listsChanged || groupsChanged || itemsChanged;
}

bool OV_ItemMerger::mergeDynamicLists(OrveloItem &item, const OrveloItem &other, int mode,
                                      QSet<int> &lists, bool takeEmpty)
{
    bool changed = false;
    int newCount = 0;
    int changeCount = 0;
    item.detach();
    OrveloItemData *d = item.d.data();
    // A copy, so that writing to the item's lists cannot disturb the loop if both items share
    // them. Stored lists that other does not bring are not visited and keep their entries as they
    // are.
    const OV_ListMap incomingLists = other.dynamicLists();
    for (auto in = incomingLists.constBegin(); in != incomingLists.constEnd(); ++in) {
        const int n = in.key();
        auto storedIt = d->dynamicLists.find(n);
        const bool hasStored = storedIt != d->dynamicLists.end();
        const ListKind kind = hasStored ? listKind(storedIt.value()) : ListKind::Other;

        KeyIndex incoming;
        incoming.kind = kind;
        QSet<QString> selected;
        const QString field = selectingField(kind);
        for (const OrveloItem &entry : in.value()) {
            incoming.add(entry);
            if (mode == OrveloItem::OptionReplaceDetailsByDokArtAndSystem && !field.isEmpty())
                selected.insert(entry.value(field).toString());
        }
        // The mode alone is not enough: the list must be named in lists or be a detail list of the
        // item's data definition. Otherwise its entries are merged without any being marked.
        const bool replaced = isReplacingDetailsMode(mode)
            && (lists.contains(n) || d->dataDef.detailDataDefNos().contains(n));

        int removed = 0;
        QHash<OV_GroupKey, qsizetype> storedByKey;
        if (hasStored) {
            QList<OrveloItem> &stored = storedIt.value();
            for (qsizetype i = 0; i < stored.size(); ++i) {
                OrveloItem &entry = stored[i];
                // Entries in another state were already handled or are new, so a second merge into
                // the same item does not mark them for removal again.
                if (entry.state() == OrveloItem::StateUnchanged) {
                    if (replaced && removedByReplace(entry, kind, mode, selected)) {
                        markForRemoval(entry);
                        ++removed;
                    } else {
                        entry.setState(OrveloItem::StateKept);
                    }
                }
                // If stored entries share a key, the last one is the one matched.
                storedByKey.insert(mergeKey(entry, kind), i);
            }
        }
        if (removed > 0)
            item.addToCounter(OrveloItem::FieldRemovedCount, removed);

        // Collected here and appended once after the loop, so the positions in storedByKey hold
        // while entries are matched.
        QList<OrveloItem> added;
        int restored = 0;
        for (const OV_GroupKey &key : std::as_const(incoming.order)) {
            const OrveloItem incomingEntry = incoming.entries.value(key);
            const auto match = storedByKey.constFind(key);
            if (match == storedByKey.constEnd()) {
                // An invalid entry is not taken over; what was merged so far stays changed.
                if (incomingEntry.state() == OrveloItem::StateInvalid)
                    continue;
                OrveloItem copy = incomingEntry;
                markAsNew(copy);
                added.append(copy);
                changed = true;
                ++newCount;
                continue;
            }
            OrveloItem &entry = d->dynamicLists[n][match.value()];
            // Remembered before the steps below change the state: an entry that was new must stay
            // new and is not counted as changed.
            const int before = entry.state();
            if (replaced) {
                if (entry.isDeleted()) {
                    entry.setValueShared(OrveloItem::FieldDeletedFlag, QVariant());
                    ++restored;
                }
                if (entry.hasSameContent(incomingEntry)) {
                    // A new entry not stored yet stays new.
                    if (before != OrveloItem::StateNew)
                        entry.setState(OrveloItem::StateKept);
                } else {
                    // Emptied before the merge, so that a field the import does not bring cannot
                    // keep its old value.
                    entry.clearFieldValues();
                }
            }
            if (entry.mergeFrom(incomingEntry, mode, lists, takeEmpty)) {
                if (before != OrveloItem::StateNew) {
                    entry.setState(OrveloItem::StateModified);
                    ++changeCount;
                }
                changed = true;
            } else if (before != OrveloItem::StateNew) {
                entry.setState(OrveloItem::StateMergedUnchanged);
            }
        }
        // Takes back what was counted above: with five entries marked and three of them brought
        // again, the counter rises by 5 and falls by 3, leaving 2.
        if (restored > 0)
            item.addToCounter(OrveloItem::FieldRemovedCount, -restored);
        if (!added.isEmpty())
            item.appendList(n, added);
    }
    item.addNewCount(newCount);
    item.addChangeCount(changeCount);
    return changed;
}

bool OV_ItemMerger::mergeGroups(OrveloItem &item, const OrveloItem &other, int mode, QSet<int> &lists,
                                bool takeEmpty)
{
    item.detach();
    OrveloItemData *d = item.d.data();
    const auto skip = [](const OV_GroupItem &incoming) { return !incoming.hasData(); };
    const auto adopt = [&item, d](const OV_GroupKey &key, const OV_GroupItem &incoming) {
        OV_GroupItem copy(incoming);
        markAsNew(copy);
        // The copy comes from another item, so the keys and master values of this one are put on
        // it before it is stored.
        item.copyForeignKeysTo(&copy);
        item.copyMasterValuesTo(&copy);
        d->insertGroup(key, copy);
        return true;
    };
    return mergeByKey(item, d->groups, other.groups(), MergeOptions{mode, lists, takeEmpty}, skip, adopt);
}

bool OV_ItemMerger::mergeItems(OrveloItem &item, const OrveloItem &other, int mode, QSet<int> &lists,
                               bool takeEmpty)
{
    item.detach();
    OrveloItemData *d = item.d.data();
    const auto skip = [](const OrveloItem &) { return false; };
    const auto adopt = [d](int key, const OrveloItem &incoming) {
        // Entries the imported item created itself (state new) are taken
        // over through its field values, not as sub-items.
        if (incoming.state() == OrveloItem::StateNew)
            return false;
        OrveloItem copy = incoming;
        markAsNew(copy);
        d->items.insert(key, copy);
        return true;
    };
    return mergeByKey(item, d->items, other.items(), MergeOptions{mode, lists, takeEmpty}, skip, adopt);
}
