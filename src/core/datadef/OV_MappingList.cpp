/*
 * Keeps named lookup lists in one process-wide table and hands them out as handles. An entry added
 * through any handle shows in all the others of that list, which is how the lists get filled after
 * their creation. The mutex covers the table of names, not the hashes inside a list, so a list
 * must be filled before other threads read it.
 */
#include "core/datadef/OV_MappingList.h"

#include <QHash>
#include <QMutex>
#include <QMutexLocker>
#include <QSharedData>

class OV_MappingListData : public QSharedData
{
public:
    QHash<int, QString> idToText;
    QHash<QString, int> textToId;
    QHash<QString, QString> exportTexts;
    QHash<QString, QString> importTexts;
};

namespace {

struct ListTable
{
    // Guards both members below; forName holds it for its whole run, including the build.
    QMutex mutex;
    bool built = false;
    QHash<QString, OV_MappingList> lists;
};

ListTable &listTable()
{
    // A function-local static is created on the first call, and the language makes that creation
    // thread-safe.
    static ListTable table;
    return table;
}

// The built-in lists, in this order, created empty: OV_MappingListSetup
// fills them from the language list, the text tables and the country list
// before the data model is loaded.
void buildBuiltInLists(ListTable &table)
{
    for (const char *name : {"language", "textTypes", "textGroups", "country"})
        table.lists.insert(QString::fromLatin1(name), OV_MappingList());
    table.built = true;
}

// The found flag tells a miss from a stored value equal to the default, such as an empty text. It
// may be null when the caller does not need it.
template<typename K, typename V>
V lookup(const QHash<K, V> &hash, const K &key, const V &missing, bool *found)
{
    const auto it = hash.constFind(key);
    const bool hit = it != hash.constEnd();
    if (found)
        *found = hit;
    return hit ? it.value() : missing;
}

} // namespace

// These members are defined here because the shared pointer needs the complete data class to copy
// or destroy it.
OV_MappingList::OV_MappingList() : d(new OV_MappingListData) {}
OV_MappingList::OV_MappingList(const OV_MappingList &other) = default;
OV_MappingList &OV_MappingList::operator=(const OV_MappingList &other) = default;
OV_MappingList::~OV_MappingList() = default;

OV_MappingList OV_MappingList::forName(const QString &name)
{
    ListTable &table = listTable();
    QMutexLocker lock(&table.mutex);
    if (!table.built)
        buildBuiltInLists(table);
    auto it = table.lists.find(name);
    // The new list is stored, so later calls with this name share it instead of each getting a
    // separate empty one.
    if (it == table.lists.end())
        it = table.lists.insert(name, OV_MappingList());
    return it.value();
}

int OV_MappingList::idOf(const QString &text, bool *found) const
{
    return lookup(d->textToId, text, -1, found);
}

QString OV_MappingList::textForId(int id, bool *found) const
{
    return lookup(d->idToText, id, QString(), found);
}

QString OV_MappingList::textOf(const QString &text, bool *found) const
{
    return lookup(d->importTexts, text, QString(), found);
}

QString OV_MappingList::exportTextOf(const QString &text, bool *found) const
{
    return lookup(d->exportTexts, text, QString(), found);
}

void OV_MappingList::addEntry(int id, const QString &text)
{
    // Writes to the shared data without detaching. Adding (1, "a") and then (1, "b") makes
    // textForId(1) return "b", while idOf still finds 1 for both texts.
    d->idToText.insert(id, text);
    d->textToId.insert(text, id);
}

bool OV_MappingList::isEmpty() const
{
    return d->idToText.isEmpty() && d->textToId.isEmpty();
}
