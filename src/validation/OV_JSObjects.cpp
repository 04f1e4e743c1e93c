/*
 * Runs validation scripts against an article in a QJSEngine and gathers what they report.
 * install() builds the script globals, setArticle() points them at an article, and runChecks()
 * calls the checks one after another under a watchdog with time and memory limits. Scripts read
 * lists and groups through plain objects over numeric handles, and other articles and hashes
 * through QObject wrappers under a common owner. The handles carry a generation that
 * dropWrappers() raises, so objects kept from an earlier article name nothing. The facade script
 * caches what it read, so resetScriptItems() has to follow each change of generation and precede
 * each script run.
 */
#include "validation/OV_JSObjects.h"

#include "articlelist/OV_ArticleCache.h"
#include "core/datadef/OV_DataObjectManager.h"
#include "core/items/OV_GroupItem.h"
#include "core/items/OV_KeyValue.h"
#include "core/items/Orvelo_Artikel.h"
#include "validation/OV_ScriptWatchdog.h"

#include <QJSEngine>
#include <QMetaMethod>
#include <QSettings>

#include <algorithm>
#include <cmath>

namespace {
namespace jsobjects {

// A new wrapper for a script, deleted with its owner (not by the
// collector).
QObject *ownedBy(QObject *owner, QObject *object)
{
    object->setParent(owner);
    QJSEngine::setObjectOwnership(object, QJSEngine::CppOwnership);
    return object;
}

// Handles of handed-out entries: generation * slots + index.
constexpr double handleSlots = 2097152.0;

// A copy with data of its own (not shared with the original).
QString ownCopy(const QString &text)
{
    // Building from pointer and length allocates a new buffer, where an assignment would only
    // share the reference-counted one. A null string stays null.
    return text.isNull() ? QString() : QString(text.constData(), text.size());
}

// Decides whether an entry can be found in a hash by this value. Missing values and empty strings
// are left out, while a number counts even when it is 0.
bool holdsKey(const QVariant &value)
{
    if (!value.isValid() || value.isNull())
        return false;
    // In Qt 6 a QVariant holding a null QString is not itself null, so strings need a test of
    // their own.
    if (value.metaType().id() == QMetaType::QString)
        return !value.toString().isEmpty();
    return true;
}

} // namespace jsobjects
} // namespace

using namespace jsobjects;

// ---- OV_JSItem ----

OV_JSItem::OV_JSItem(OrveloItem *item, QObject *parent)
    : QObject(parent)
    , m_item(item)
{
}

// The wrapper shares ownership of the item, so the item lives at least as long as the wrapper uses
// it.
OV_JSItem::OV_JSItem(std::shared_ptr<OrveloItem> own, QObject *parent)
    : QObject(parent)
{
    keep(std::move(own));
}

// Points the wrapper at an item that someone else owns; the caller must keep it alive. An own item
// is let go unless it is the very one passed in, which would otherwise be freed while m_item still
// points at it.
void OV_JSItem::setItem(OrveloItem *item)
{
    m_item = item;
    if (m_own && m_own.get() != item)
        m_own.reset();
}

// m_item is taken from m_own after the move, because the parameter is empty by then. A null
// pointer leaves the wrapper without an item, and the getters then give empty results.
void OV_JSItem::keep(std::shared_ptr<OrveloItem> own)
{
    m_own = std::move(own);
    m_item = m_own.get();
}

// Copies by the item's real type, since copying through the base class would cut off what
// OV_GroupItem and Orvelo_Artikel add. A type not tested for here is copied as a plain OrveloItem,
// so a new derived type that scripts should see whole needs its own branch.
std::shared_ptr<OrveloItem> OV_JSItem::copyOf(const OrveloItem &item)
{
    if (const auto *group = dynamic_cast<const OV_GroupItem *>(&item))
        return std::make_shared<OV_GroupItem>(*group);
    if (const auto *article = dynamic_cast<const Orvelo_Artikel *>(&item))
        return std::make_shared<Orvelo_Artikel>(*article);
    return std::make_shared<OrveloItem>(item);
}

// Without an item nothing is written and no signal goes out. With one, dataChanged is emitted
// whatever setValue() returned, so a receiver cannot take the signal as proof of a stored value.
bool OV_JSItem::setData(const QString &key, const QVariant &value)
{
    if (!m_item)
        return false;
    const bool ok = m_item->setValue(key, value);
    Q_EMIT dataChanged(key);
    return ok;
}

bool OV_JSItem::changeData(const QString &key, const QVariant &value)
{
    if (!m_item)
        return false;
    const bool ok = m_item->changeValue(key, value, true);
    Q_EMIT dataChanged(key);
    return ok;
}

QVariant OV_JSItem::getData(const QString &key)
{
    if (!m_item)
        return QVariant();
    return m_item->value(key);
}

// Gives a list object even without an item, so a script can call count() without testing for null
// first. The entries are copies: a write to one does not reach this item.
QObject *OV_JSItem::getList(const QString &key)
{
    auto *list = new OV_JSListItem;
    if (m_item)
        list->setItems(m_item->list(key));
    return ownedBy(wrapperOwner(), list);
}

QObject *OV_JSItem::getHash(const QString &key, const QString &hashKey)
{
    auto *hash = new OV_JSHashItem;
    if (m_item)
        hash->setItems(hashKey, m_item->list(key));
    return ownedBy(wrapperOwner(), hash);
}

// The entries are made as OV_GroupItem and passed as shared pointers, because the setItems()
// overload for plain items would copy only their OrveloItem part. A key without a data definition
// gives an empty list.
QObject *OV_JSItem::getGroup(const QString &key)
{
    auto *list = new OV_JSListItem;
    const OV_DataObjectManager *manager = OV_DataObjectManager::instance();
    if (m_item && manager->hasDataDef(key)) {
        const int number = manager->dataDefNo(key);
        QList<std::shared_ptr<OrveloItem>> entries;
        for (const OV_GroupItem &group : m_item->groupsOf(number))
            entries.append(std::make_shared<OV_GroupItem>(group));
        list->setItems(std::move(entries));
    }
    return ownedBy(wrapperOwner(), list);
}

// Joins the names of the item's dynamic lists with commas and no spaces: lists named A and B give
// "A,B", in the order of the map. Without an item or lists the text is empty.
QString OV_JSItem::childInfo()
{
    QString text;
    if (!m_item)
        return text;
    const OV_DataObjectManager *manager = OV_DataObjectManager::instance();
    const OV_ListMap &lists = m_item->dynamicLists();
    for (auto it = lists.cbegin(); it != lists.cend(); ++it) {
        if (!text.isEmpty())
            text += QLatin1Char(',');
        text += manager->dataDefName(it.key());
    }
    return text;
}

// ---- OV_JSListItem ----

OV_JSListItem::OV_JSListItem(QObject *parent)
    : QObject(parent)
{
}

// Copies each entry, so later changes to the source do not show here.
void OV_JSListItem::setItems(const QList<OrveloItem> &items)
{
    QList<std::shared_ptr<OrveloItem>> entries;
    entries.reserve(items.size());
    for (const OrveloItem &item : items)
        entries.append(std::make_shared<OrveloItem>(item));
    m_items = std::move(entries);
    // Wrappers are kept by position and would show the old entries at the new positions. Clearing
    // drops only the guarded pointers; wrappers already handed out remain children of this list
    // and keep their entry alive through their shared pointer.
    m_wrappers.clear();
}

// Takes the entries over without copying, so they keep their derived types and stay shared with
// whoever else holds the pointers.
void OV_JSListItem::setItems(QList<std::shared_ptr<OrveloItem>> items)
{
    m_items = std::move(items);
    m_wrappers.clear();
}

int OV_JSListItem::count() const
{
    return int(m_items.size());
}

QObject *OV_JSListItem::at(int i) const
{
    auto *self = const_cast<OV_JSListItem *>(this);
    // A position out of range gives an empty object instead of null, so a script that reads a
    // property of it gets undefined rather than an exception.
    if (i < 0 || i >= m_items.size())
        return ownedBy(self, new QObject);
    // Loops call at(i) for every entry of every list a check reads: one
    // wrapper per entry keeps the engine's heap (and its collections) small.
    if (m_wrappers.size() != m_items.size())
        m_wrappers.resize(m_items.size());
    // The QPointer turns null when its wrapper is deleted, so the next call makes a new one
    // instead of returning a dangling pointer.
    QPointer<QObject> &wrapper = m_wrappers[i];
    if (!wrapper)
        wrapper = ownedBy(self, new OV_JSItem(m_items.at(i)));
    return wrapper.data();
}

// ---- OV_JSHashItem ----

OV_JSHashItem::OV_JSHashItem(QObject *parent)
    : QObject(parent)
{
}

// Replaces the earlier content. Entries whose key field holds no usable key are skipped, so
// count() can be lower than the number of items passed in.
void OV_JSHashItem::setItems(const QString &keyField, const QList<OrveloItem> &items)
{
    m_entries.clear();
    for (const OrveloItem &item : items) {
        const QVariant key = item.value(keyField);
        if (holdsKey(key))
            m_entries.insert(key, std::make_shared<OrveloItem>(item));
    }
}

// Reads a single field straight from the stored entry, without the copy and the wrapper that
// item() makes. An unknown key gives an invalid value.
QVariant OV_JSHashItem::value(const QVariant &key, const QString &dataDefKey) const
{
    const auto found = m_entries.constFind(key);
    if (found == m_entries.cend())
        return QVariant();
    return found.value()->value(dataDefKey);
}

// Each call gives a new wrapper over a new copy, so writes through it change neither the hash nor
// what value() returns. An unknown key gives a wrapper without an item, not null.
QObject *OV_JSHashItem::item(const QVariant &key) const
{
    auto *self = const_cast<OV_JSHashItem *>(this);
    const auto found = m_entries.constFind(key);
    if (found == m_entries.cend())
        return ownedBy(self, new OV_JSItem);
    return ownedBy(self, new OV_JSItem(OV_JSItem::copyOf(*found.value())));
}

int OV_JSHashItem::count() const
{
    return int(m_entries.size());
}

// ---- OV_JSLogger ----

OV_JSLogger::OV_JSLogger(QObject *parent)
    : QObject(parent)
{
}

// Messages logged while the logger is disabled are dropped, not kept for later.
void OV_JSLogger::log(const QString &message)
{
    if (m_enabled)
        Q_EMIT entryAdded(message);
}

// ---- OV_JSArticle ----

OV_JSArticle::OV_JSArticle(QObject *parent)
    : OV_JSItem(static_cast<OrveloItem *>(nullptr), parent)
{
}

OV_JSArticle::~OV_JSArticle() = default;

QString OV_JSArticle::timedOutMessage()
{
    return QStringLiteral("check timed out");
}

QString OV_JSArticle::memoryLimitMessage()
{
    return QStringLiteral("check stopped: memory limit exceeded");
}

// The text becomes both the finding's message and the lastStop that stoppedChecks() hands out.
// NotStopped gives an empty text.
QString OV_JSArticle::stopMessage(OV_ScriptWatchdog::Stop stop)
{
    switch (stop) {
    case OV_ScriptWatchdog::TimeLimit: return timedOutMessage();
    case OV_ScriptWatchdog::MemoryLimit: return memoryLimitMessage();
    case OV_ScriptWatchdog::NotStopped: break;
    }
    return QString();
}

// A watchdog belongs to one engine, so the old one goes before the engine changes. From here on
// m_watchdog is set exactly when m_engine is, which evaluate() relies on. The stored memory limit
// is passed on, so setMemoryLimit() may come before or after this call.
void OV_JSArticle::setEngine(QJSEngine *engine)
{
    if (engine == m_engine)
        return;
    m_watchdog.reset();
    m_engine = engine;
    if (m_engine) {
        m_watchdog = std::make_unique<OV_ScriptWatchdog>(m_engine);
        m_watchdog->setMemoryLimit(m_memoryLimit);
    }
}

// Negative limits count as 0. The value is also kept for the watchdog that a later setEngine()
// creates.
void OV_JSArticle::setMemoryLimit(qint64 bytes)
{
    m_memoryLimit = std::max<qint64>(0, bytes);
    if (m_watchdog)
        m_watchdog->setMemoryLimit(m_memoryLimit);
}

// Counterpart of arm(), to be called right after the script returns. Keeps the reason in
// m_lastStop, so that a caller of evaluate() or call(), who only gets a flag, can still tell a
// time stop from a memory stop.
OV_ScriptWatchdog::Stop OV_JSArticle::endWatch()
{
    m_lastStop = m_watchdog ? m_watchdog->disarm() : OV_ScriptWatchdog::NotStopped;
    // What the stopped call piled up goes back now, not at some later
    // collection (the next call would count it as its own growth).
    if (m_lastStop == OV_ScriptWatchdog::MemoryLimit)
        m_engine->collectGarbage();
    return m_lastStop;
}

// Without an engine the result is undefined and *timedOut is left untouched, so the caller should
// set it beforehand. Despite its name the flag is also true after a stop for memory.
QJSValue OV_JSArticle::evaluate(const QString &script, bool *timedOut)
{
    if (!m_engine)
        return QJSValue();
    resetScriptItems();
    m_watchdog->arm(m_timeLimitMs);
    const QJSValue result = m_engine->evaluate(script, QString(), 1);
    const bool fired = endWatch() != OV_ScriptWatchdog::NotStopped;
    if (timedOut)
        *timedOut = fired;
    return result;
}

// Unlike evaluate(), this also works without an engine of its own; the function then runs without
// limits and the flag is false.
QJSValue OV_JSArticle::call(QJSValue function, bool *timedOut)
{
    resetScriptItems();
    if (m_watchdog)
        m_watchdog->arm(m_timeLimitMs);
    const QJSValue result = function.call();
    const bool fired = endWatch() != OV_ScriptWatchdog::NotStopped;
    if (timedOut)
        *timedOut = fired;
    return result;
}

// Lists the checks that runChecks() no longer calls because they were stopped too often. After a
// change of checks or definitions the counts belong to the old set, so the list is empty until the
// next run.
QList<OV_JSArticle::StoppedCheck> OV_JSArticle::stoppedChecks() const
{
    QList<StoppedCheck> stopped;
    if (m_runStale)
        return stopped;
    for (const RunEntry &check : m_run) {
        if (check.stops >= stopsBeforeDropped)
            stopped.append({check.id, check.name, check.lastStop});
    }
    return stopped;
}

// Takes the names without asking whether the article has such fields, unlike addVariable(). They
// become script globals with the next setArticle() that is given an engine.
void OV_JSArticle::addVariables(const QStringList &names)
{
    for (const QString &name : names)
        m_variables.insert(name);
}

// Only marks the run list as stale; runChecks() rebuilds it. The rebuild starts the stop counts at
// 0, so a check that had been dropped gets called again. m_currentRun points into the old list and
// is cleared, which makes newFinding() fall back to m_definitions.
void OV_JSArticle::setChecks(const QMap<QUuid, QJSValue> &checks)
{
    m_checks = checks;
    m_runStale = true;
    m_currentRun = nullptr;
}

void OV_JSArticle::setDefinitions(const QHash<QUuid, OV_ValidationDefEntry> &definitions)
{
    m_definitions = definitions;
    m_runStale = true;
    m_currentRun = nullptr;
}

// The script may be changing a field that the finding base has copied, such as TEXT1, so the next
// finding has to build the base anew.
bool OV_JSArticle::setData(const QString &key, const QVariant &value)
{
    m_findingBaseSet = false;
    return OV_JSItem::setData(key, value);
}

bool OV_JSArticle::changeData(const QString &key, const QVariant &value)
{
    m_findingBaseSet = false;
    return OV_JSItem::changeData(key, value);
}

// Builds a finding in two steps: the article's fields are read once into m_findingBase, then each
// finding copies that and adds what belongs to the check. Articles without findings never pay for
// the lookups. Whatever changes the article or its fields must clear m_findingBaseSet, or later
// findings carry old values.
OV_ValidationError OV_JSArticle::newFinding(const QString &message, int errorId)
{
    if (!m_findingBaseSet) {
        m_findingBase = OV_ValidationError();
        m_findingBase.setValue(OV_ValidationError::FieldEan, m_ean);
        m_findingBase.setValue(OV_ValidationError::FieldArticleId, m_articleId);
        if (m_item) {
            m_findingBase.setValue(OV_ValidationError::FieldManufacturerNumber,
                                   m_item->value(QStringLiteral("ARTIKELNUMMERHST")));
            m_findingBase.setValue(OV_ValidationError::FieldText1, m_item->value(QStringLiteral("TEXT1")));
        }
        m_findingBaseSet = true;
    }
    OV_ValidationError finding = m_findingBase;
    finding.setValue(OV_ValidationError::FieldEntryId, m_currentCheckId);
    // During a run the names come from the run entry. Before the first run after setChecks() or
    // setDefinitions() there is none, and the definition is looked up by the check's id.
    if (m_currentRun) {
        finding.setValue(OV_ValidationError::FieldEntryName, m_currentRun->name);
        finding.setValue(OV_ValidationError::FieldCustomerError, m_currentRun->customErrorMessage);
    } else {
        const OV_ValidationDefEntry definition = m_definitions.value(m_currentCheckId);
        finding.setValue(OV_ValidationError::FieldEntryName, definition.name());
        finding.setValue(OV_ValidationError::FieldCustomerError, definition.customErrorMessage());
    }
    finding.setValue(OV_ValidationError::FieldError, message);
    finding.setValue(OV_ValidationError::FieldErrorId, errorId);
    return finding;
}

// Stores findings in blocks of 4096, because a single list would have to move all its elements
// each time it grows. With 10000 findings there are three blocks, holding 4096, 4096 and 1808.
void OV_JSArticle::recordFinding(OV_ValidationError &&finding)
{
    constexpr qsizetype blockSize = 4096;
    if (m_findingBlocks.empty() || m_findingBlocks.back().size() == blockSize) {
        m_findingBlocks.emplace_back();
        m_findingBlocks.back().reserve(blockSize);
    }
    m_findingBlocks.back().append(std::move(finding));
    ++m_findingCount;
}

void OV_JSArticle::clearFindings()
{
    m_findingBlocks.clear();
    m_findingCount = 0;
}

// A single block is returned as an implicitly shared copy, without copying the findings. Several
// blocks, or none, are joined into a new list.
QList<OV_ValidationError> OV_JSArticle::findings() const
{
    if (m_findingBlocks.size() == 1)
        return m_findingBlocks.front();
    QList<OV_ValidationError> all;
    all.reserve(m_findingCount);
    for (const QList<OV_ValidationError> &block : m_findingBlocks)
        all.append(block);
    return all;
}

// Moves the findings out and leaves the store empty, ready for the next articles. m_findingCount
// is the sum over the blocks, so the one reserve() is enough for the joined list.
QList<OV_ValidationError> OV_JSArticle::takeFindings()
{
    QList<OV_ValidationError> all;
    if (m_findingBlocks.size() == 1) {
        all = std::move(m_findingBlocks.front());
    } else {
        all.reserve(m_findingCount);
        for (QList<OV_ValidationError> &block : m_findingBlocks) {
            for (OV_ValidationError &finding : block)
                all.append(std::move(finding));
            // Frees each block as soon as it is emptied, so that not all old blocks stay in memory
            // until the end.
            block = QList<OV_ValidationError>();
        }
    }
    clearFindings();
    return all;
}

// Called by scripts as well as by runChecks(). m_errorRecorded tells runChecks() that the check
// has reported something itself: a check that calls addError("x") and returns false leaves one
// finding, not a second one with the default message.
void OV_JSArticle::addError(const QString &message, int ErrorId)
{
    m_errorRecorded = true;
    recordFinding(newFinding(message, ErrorId));
    Q_EMIT errorAdded(message);
}

// Depends on the current article: the same name can be refused for one article and accepted for
// another, and without an article it is always refused.
bool OV_JSArticle::isVariable(const QString &var)
{
    return m_item && m_item->fieldNames().contains(var);
}

// Only notes the name; the global itself appears with the next setArticle() that is given an
// engine.
bool OV_JSArticle::addVariable(const QString &var)
{
    if (!isVariable(var))
        return false;
    m_variables.insert(var);
    return true;
}

// Copies the article found, so a script can write to the result without changing the one in the
// cache, and the wrapper does not depend on how long the cache keeps it. An article with a null id
// counts as not found, and the script gets null.
QObject *OV_JSArticle::wrapFound(const Orvelo_Artikel *article)
{
    if (!article || article->id().isNull())
        return nullptr;
    auto *wrapper = new OV_JSArticle;
    auto own = std::make_shared<Orvelo_Artikel>(*article);
    wrapper->keep(own);
    wrapper->m_articleId = own->id();
    wrapper->m_ean = own->ean();
    return ownedBy(wrapperOwner(), wrapper);
}

// The common parent of the wrappers handed out for the current article, made on first use.
// dropWrappers() frees them all by deleting this one object.
QObject *OV_JSArticle::wrapperOwner()
{
    if (!m_wrappers)
        m_wrappers = new QObject(this);
    return m_wrappers;
}

// Ends the life of all that was handed out for the current article. resetScriptItems() must
// follow, because the facade compares its entries with the generation it was last told.
void OV_JSArticle::dropWrappers()
{
    // Deleted at once: a script that kept one sees an empty object later.
    delete m_wrappers;
    m_wrappers = nullptr;
    // Entries kept by a script name no item from now on.
    m_handed.clear();
    // These go together with m_handed, whose entries are positions in these two stores.
    m_handedLists.clear();
    m_handedGroups.clear();
    ++m_generation;
}

// Counts handed-out entries plus QObject wrappers. findChildren() searches at all depths, so entry
// wrappers below a list wrapper count too.
int OV_JSArticle::wrapperCount() const
{
    return int(m_handed.size()) + (m_wrappers ? int(m_wrappers->findChildren<QObject *>().size()) : 0);
}

// Calls the function that the facade returned, which forgets its cached values and takes over the
// current generation. Before install() has set that function there is nothing to reset.
void OV_JSArticle::resetScriptItems()
{
    if (m_scriptReset.isCallable())
        m_scriptReset.call({QJSValue(double(m_generation))});
}

// Resolves a handle, where -1 means the article itself. Generation 3 and index 5 give 3 * 2097152
// + 5 = 6291461; dividing and rounding down gives 3 again, and the rest is 5. A handle of another
// generation gives null. The pointer is valid only until the next handOut() or dropWrappers().
const OrveloItem *OV_JSArticle::handedItem(double handle) const
{
    if (handle == -1)
        return m_item;
    // Written as a negation so that NaN, which a missing script argument turns into, is refused as
    // well; a test for handle < 0 would let it through.
    if (!(handle >= 0))
        return nullptr;
    const double generation = std::floor(handle / handleSlots);
    if (generation != double(m_generation))
        return nullptr;
    // Handles come from script as doubles, so a fraction or an index past the last entry is
    // possible and has to be refused before the conversion to size_t.
    const double index = handle - generation * handleSlots;
    if (index != std::floor(index) || index >= double(m_handed.size()))
        return nullptr;
    const HandedEntry &entry = m_handed[size_t(index)];
    if (entry.group)
        return &m_handedGroups[size_t(entry.list)].at(entry.pos);
    return &m_handedLists[size_t(entry.list)].at(entry.pos);
}

// handedItem() does all the checking, so the index below can be computed without further tests.
OrveloItem *OV_JSArticle::handedItemForWrite(double handle)
{
    if (handle == -1)
        return m_item;
    if (!handedItem(handle))
        return nullptr;
    // The stores are accessed through the non-const [] from here on. It detaches a list that still
    // shares its data, so the write stays in the handed-out copy and does not reach the article's
    // own list.
    const HandedEntry &entry = m_handed[size_t(handle - double(m_generation) * handleSlots)];
    if (entry.group)
        return &m_handedGroups[size_t(entry.list)][entry.pos];
    return &m_handedLists[size_t(entry.list)][entry.pos];
}

// Registers copies of the entries under consecutive handles and returns the first handle and the
// count. In generation 3, with 10 entries already out, a list of 4 gets the handles 6291466 to
// 6291469. Each call takes new slots, even for the same list, and they are freed only by
// dropWrappers().
template<typename Item>
QVariantList OV_JSArticle::handOut(std::vector<QList<Item>> &store, QList<Item> entries, bool group)
{
    const int count = int(entries.size());
    // An index of 2097152 or more would read as the next generation, so a list that no longer fits
    // is handed out as an empty one.
    if (count == 0 || m_handed.size() + size_t(count) > size_t(handleSlots))
        return {QVariant(0.0), QVariant(0)};
    const double first = double(m_generation) * handleSlots + double(m_handed.size());
    const int list = int(store.size());
    store.push_back(std::move(entries));
    for (int i = 0; i < count; ++i)
        m_handed.push_back({list, i, group});
    return {QVariant(first), QVariant(count)};
}

// A stale or unknown handle gives an invalid value, not an error.
QVariant OV_JSArticle::itemValue(double handle, const QString &key)
{
    const OrveloItem *item = handedItem(handle);
    return item ? item->value(key) : QVariant();
}

// Relies on the entries of a list having consecutive handles. The result has one value per entry,
// invalid where the handle names nothing, so the facade can index it by the entry's position.
QVariantList OV_JSArticle::itemValues(double first, int count, const QString &key)
{
    QVariantList values;
    values.reserve(std::max(0, count));
    for (int i = 0; i < count; ++i) {
        const OrveloItem *item = handedItem(first + i);
        values.append(item ? item->value(key) : QVariant());
    }
    return values;
}

QVariantList OV_JSArticle::itemList(double handle, const QString &key)
{
    const OrveloItem *item = handedItem(handle);
    return handOut(m_handedLists, item ? item->list(key) : QList<OrveloItem>(), false);
}

// Groups have a store of their own, because a list of OrveloItem would keep only the base part of
// an OV_GroupItem.
QVariantList OV_JSArticle::itemGroup(double handle, const QString &key)
{
    const OrveloItem *item = handedItem(handle);
    const OV_DataObjectManager *manager = OV_DataObjectManager::instance();
    QList<OV_GroupItem> groups;
    if (item && manager->hasDataDef(key))
        groups = item->groupsOf(manager->dataDefNo(key));
    return handOut(m_handedGroups, std::move(groups), true);
}

// The article goes through setData(), which drops the finding base and emits dataChanged. A list
// entry is written directly and without a signal, since it is only a copy.
bool OV_JSArticle::itemSetData(double handle, const QString &key, const QVariant &value)
{
    if (handle == -1)
        return setData(key, value);
    OrveloItem *item = handedItemForWrite(handle);
    return item && item->setValue(key, value);
}

bool OV_JSArticle::itemChangeData(double handle, const QString &key, const QVariant &value)
{
    if (handle == -1)
        return changeData(key, value);
    OrveloItem *item = handedItemForWrite(handle);
    return item && item->changeValue(key, value, true);
}

// Hashes are not covered by handles, so each call builds a new QObject wrapper that lives until
// dropWrappers().
QObject *OV_JSArticle::itemHash(double handle, const QString &key, const QString &hashKey)
{
    const OrveloItem *item = handedItem(handle);
    auto *hash = new OV_JSHashItem;
    if (item)
        hash->setItems(hashKey, item->list(key));
    return ownedBy(wrapperOwner(), hash);
}

// Borrows OV_JSItem::childInfo() through a temporary wrapper on the stack. The const_cast is
// acceptable because childInfo() only reads, and the wrapper does not own the item.
QString OV_JSArticle::itemChildInfo(double handle)
{
    const OrveloItem *item = handedItem(handle);
    if (!item)
        return QString();
    OV_JSItem probe(const_cast<OrveloItem *>(item));
    return probe.childInfo();
}

// The facade's answer for a list position out of range, matching what OV_JSListItem::at() gives.
QObject *OV_JSArticle::plainObject()
{
    return ownedBy(wrapperOwner(), new QObject);
}

// Names the methods that only the facade should call; scriptArticleObject() leaves them off the
// script's Article object. A new method working on handles has to be added here, or every script
// can see it.
bool OV_JSArticle::isItemAccess(const QByteArray &methodName)
{
    static const QSet<QByteArray> names{"itemValue",      "itemValues", "itemList",      "itemGroup",  "itemSetData",
                                        "itemChangeData", "itemHash",   "itemChildInfo", "plainObject"};
    return names.contains(methodName);
}

// Searches the assortment set for this article. The id is passed as a local copy, so the lookup
// cannot change m_assortmentId.
QObject *OV_JSArticle::getArticle(const QString &ean)
{
    if (!m_articleCache)
        return nullptr;
    QUuid assortmentId = m_assortmentId;
    return wrapFound(m_articleCache->articleByEan(ean, QString(), assortmentId));
}

// Searches by the assortment's name, with a null id in place of m_assortmentId.
QObject *OV_JSArticle::getArticle(const QString &ean, const QString &assortment)
{
    if (!m_articleCache)
        return nullptr;
    QUuid assortmentId;
    return wrapFound(m_articleCache->articleByEan(ean, assortment, assortmentId));
}

int OV_JSArticle::packageCount()
{
    return int(m_packages.value(m_ean).size());
}

// Valid positions run from 0 to packageCount() - 1. Others give null, and so does a package whose
// article the cache does not find.
QObject *OV_JSArticle::getPackage(int index)
{
    if (!m_articleCache)
        return nullptr;
    const auto found = m_packages.constFind(m_ean);
    if (found == m_packages.cend() || index < 0 || index >= found->size())
        return nullptr;
    return wrapFound(m_articleCache->article(found->at(index).articleId));
}

// Switches to another article, or to none with a null pointer. dropWrappers() comes first because
// it raises the generation that resetScriptItems() then passes to the facade. The article stays
// the caller's and must outlive its use here.
void OV_JSArticle::setArticle(Orvelo_Artikel *article, QJSEngine *engine)
{
    dropWrappers();
    resetScriptItems();
    m_findingBaseSet = false;
    m_item = article;
    m_own.reset();
    m_articleId = article ? article->id() : QUuid();
    m_ean = article ? article->ean() : QString();
    if (!engine)
        return;
    QJSValue global = engine->globalObject();
    // Without an article the globals are set to undefined, so that no value of the previous
    // article stays visible to scripts.
    for (const QString &name : std::as_const(m_variables))
        global.setProperty(name, article ? engine->toScriptValue(article->value(name)) : QJSValue());
}

QString OV_JSArticle::errorText(const QJSValue &value) const
{
    QString text = value.toString();
    if (value.isError()) {
        const QJSValue line = value.property(QStringLiteral("lineNumber"));
        if (line.isNumber())
            text += QStringLiteral(" (line %1)").arg(line.toInt());
    }
    return text;
}

// Calls the checks in the order of their ids and returns whether all that ran have passed; one
// that was dropped does not count as failed. true passes, false fails, and anything else,
// including a thrown error, is reported as an error with its text.
bool OV_JSArticle::runChecks()
{
    resetScriptItems();
    m_findingBaseSet = false;
    // The entries hold what each call needs, so the maps are not searched for every article.
    // m_currentRun is cleared first, because clearing m_run destroys the entry it points to.
    if (m_runStale) {
        m_currentRun = nullptr;
        m_run.clear();
        m_run.reserve(size_t(m_checks.size()));
        for (auto it = m_checks.cbegin(); it != m_checks.cend(); ++it) {
            const OV_ValidationDefEntry definition = m_definitions.value(it.key());
            m_run.push_back({it.key(), it.value(), ownCopy(definition.name()), ownCopy(definition.errorMessage()),
                             ownCopy(definition.customErrorMessage()), 0, QString()});
        }
        m_runStale = false;
    }
    bool passed = true;
    for (RunEntry &check : m_run) {
        // The limit applies across articles: the counter lives in the run entry and is not reset
        // by setArticle().
        if (check.stops >= stopsBeforeDropped)
            continue;
        // These three must be set before the call, since addError() runs inside the script and
        // reads the current check from them.
        m_errorRecorded = false;
        m_currentCheckId = check.id;
        m_currentRun = &check;
        if (m_watchdog)
            m_watchdog->arm(m_timeLimitMs);
        const QJSValue result = check.function.call();
        // Disarmed directly after the call, so that the handling of the result does not count
        // against the limits.
        const OV_ScriptWatchdog::Stop stop = endWatch();
        // Tested before the result, because an interrupted call does not return a verdict of the
        // check and its value would be reported as an ordinary script error.
        if (stop != OV_ScriptWatchdog::NotStopped) {
            check.lastStop = stopMessage(stop);
            ++check.stops;
            addError(check.lastStop, -1);
            passed = false;
            continue;
        }
        if (result.isBool()) {
            if (result.toBool())
                continue;
            // The definition's message is used only when the script gave none. recordFinding() is
            // called directly here, so errorAdded is not emitted for it, unlike for stops and
            // script errors.
            if (!m_errorRecorded)
                recordFinding(newFinding(check.errorMessage, -1));
            passed = false;
            continue;
        }
        addError(errorText(result), -1);
        passed = false;
    }
    return passed;
}

// ---- engine set-up ----

namespace OV_ValidationScript {

namespace {

// "Article" as a plain object holding the article's script methods, each
// looked up once: a method read from a QObject wrapper is a new function
// object on every access, and checks read them for every call.
QJSValue scriptArticleObject(QJSEngine &engine, const QJSValue &wrapped, const OV_JSArticle *article)
{
    QJSValue object = engine.newObject();
    const QMetaObject *meta = article->metaObject();
    // Starting at 0 takes in inherited methods too, so those of OV_JSItem become available on
    // Article.
    for (int i = 0; i < meta->methodCount(); ++i) {
        const QMetaMethod method = meta->method(i);
        if (method.access() == QMetaMethod::Private || method.methodType() == QMetaMethod::Constructor
            || OV_JSArticle::isItemAccess(method.name()))
            continue;
        const QString name = QString::fromLatin1(method.name());
        // Overloads such as the two getArticle() forms appear once each in the meta object but
        // share one script property, which picks the form by the arguments.
        if (!object.hasOwnProperty(name))
            object.setProperty(name, wrapped.property(name));
    }
    return object;
}

// The items a check reads, as plain script objects: a QObject handed to the
// engine takes a process-wide lock when it is wrapped, so lists and their
// entries are plain objects over handles. What was read of an item is kept
// for the article: values of plain types, and the handles of its lists and
// groups with what was read of their entries, shared by the checks. A value
// of a list entry is read for every entry of the list at once (checks go
// through whole lists). Each call still gives new script objects; any write
// forgets the kept lists (a later call gets a fresh copy, as the native
// methods give), a write to an entry also the values kept of its list.
// Native methods are looked up once (a lookup on a QObject wrapper makes a
// new function object every time). Everything else goes to the native
// methods as before. Gives the function that forgets everything kept,
// called with the generation of the handles from then on.
// The body of a function of (host, article), made by the script Function
// constructor: code the engine evaluates looks up every name and property
// anew on each use, a function made so keeps caches for them. Its first
// line counts as line 2, as in the evaluated "(function (host, article) {"
// form, so errors raised in it give the same line numbers.
const char *const itemFacade = R"JS(
    var itemValue = host.itemValue, itemValues = host.itemValues, itemList = host.itemList, itemGroup = host.itemGroup;
    var itemSetData = host.itemSetData, itemChangeData = host.itemChangeData;
    var itemHash = host.itemHash, itemChildInfo = host.itemChildInfo, plainObject = host.plainObject;
    // The names typeof gives, as the engine holds them: compared with what
    // typeof gives by identity, not by their characters as literals are.
    var STRING = typeof "", OBJECT = typeof null, FUNCTION = typeof itemValue;
    function plain(v) { var t = typeof v; return v === null || (t !== OBJECT && t !== FUNCTION); }
    // Scripts the engine evaluates look every global name up anew on each
    // use: the facade takes what it needs once ("void 0" for undefined).
    var create = Object.create;
    function none() { return create(null); }
    function record() { return { values: none(), lists: none(), groups: none() }; }
    var root = record();
    // The generation of the handles of the current article (set with every
    // reset): entries and lists kept from an earlier article name no item,
    // and what was kept of them is not read again.
    var gen = -1;
    function cached(memo, key, fetch) {
        if (typeof key !== STRING)
            return fetch(key);
        var v = memo[key];
        if (v !== void 0 || key in memo)
            return v;
        v = fetch(key);
        if (plain(v))
            memo[key] = v;
        return v;
    }
    function forward(method, h, args) {
        var a = [h];
        for (var i = 0; i < args.length; ++i)
            a.push(args[i]);
        return method.apply(null, a);
    }
    function written(rec) {
        rec.values = none();
        rec.lists = none();
        rec.groups = none();
        root = record();
    }
    function entries(kept, method, h, key, g) {
        if (typeof key !== STRING || g !== gen)
            return pair(method(h, key));
        var e = kept[key];
        if (e === void 0)
            e = kept[key] = pair(method(h, key));
        return e;
    }
    // A list's entries: handles first .. first + n - 1; per entry its cell
    // (handle, generation, the record of its own lists), made on first use;
    // per field the values of all entries.
    function pair(p) { return { first: p[0], n: p[1], gen: gen, cells: [], columns: null }; }
    function cellOf(e, k) {
        return e.cells[k] || (e.cells[k] = { e: e, k: k, h: e.first + k, g: e.gen, rec: null });
    }
    // What a method called on another object than an entry works with.
    var DETACHED = { e: void 0, k: void 0, h: void 0, g: void 0, rec: void 0 };
    function recordOf(c) {
        if (c.e === void 0)
            return void 0;
        return c.rec || (c.rec = { lists: none(), groups: none() });
    }
    function writtenEntry(c) {
        var rec = recordOf(c);
        if (rec !== void 0)
            c.e.columns = null;
        written(rec);
    }
    // Lists and entries share their methods through prototypes (a new
    // object per call costs one allocation, not one per method); their state
    // sits under symbols only this function knows.
    var E = Symbol(), MADE = Symbol(), C = Symbol();
    function List(e) { this[E] = e; }
    List.prototype.count = function () { var e = this[E]; return e.gen === gen ? e.n : 0; };
    List.prototype.at = function (i) {
        if (!arguments.length)
            return itemList();
        var e = this[E], k = i | 0;
        if (k < 0 || k >= e.n || e.gen !== gen)
            return plainObject();
        var made = this[MADE] || (this[MADE] = []);
        return made[k] || (made[k] = new Item(cellOf(e, k)));
    };
    function list(e) { return new List(e); }
    function Item(c) { this[C] = c; }
    function cell(item) { return item[C] || DETACHED; }
    Item.prototype.setData = function () { var c = cell(this); writtenEntry(c); return forward(itemSetData, c.h, arguments); };
    Item.prototype.changeData = function () { var c = cell(this); writtenEntry(c); return forward(itemChangeData, c.h, arguments); };
    Item.prototype.getData = function (key) {
        var c = cell(this), h = c.h;
        if (arguments.length !== 1)
            return forward(itemValue, h, arguments);
        if (typeof key !== STRING || c.g !== gen)
            return itemValue(h, key);
        var e = c.e, columns = e.columns || (e.columns = none()), values = columns[key];
        if (values === void 0)
            values = columns[key] = itemValues(e.first, e.n, key);
        var v = values[c.k];
        return plain(v) ? v : itemValue(h, key);
    };
    Item.prototype.getList = function (key) { var c = cell(this); return arguments.length ? list(entries(recordOf(c).lists, itemList, c.h, key, c.g)) : itemList(c.h); };
    Item.prototype.getHash = function () { return forward(itemHash, cell(this).h, arguments); };
    Item.prototype.getGroup = function (key) { var c = cell(this); return arguments.length ? list(entries(recordOf(c).groups, itemGroup, c.h, key, c.g)) : itemGroup(c.h); };
    Item.prototype.childInfo = function () { return itemChildInfo(cell(this).h); };
    var getData = article.getData, setData = article.setData, changeData = article.changeData;
    var getList = article.getList, getGroup = article.getGroup;
    article.getData = function (key) { return arguments.length === 1 ? cached(root.values, key, getData) : getData.apply(null, arguments); };
    article.setData = function () { written(root); return setData.apply(null, arguments); };
    article.changeData = function () { written(root); return changeData.apply(null, arguments); };
    article.getList = function (key) { return arguments.length ? list(entries(root.lists, itemList, -1, key, gen)) : getList(); };
    article.getGroup = function (key) { return arguments.length ? list(entries(root.groups, itemGroup, -1, key, gen)) : getGroup(); };
    return function (generation) { root = record(); gen = generation; };
)JS";

} // namespace

// Sets up an engine for checks and returns the two objects that C++ code goes on working with.
// Both belong to the engine in the end, so the pointers must not be used after it is gone.
Globals install(QJSEngine &engine, bool consoleOn)
{
    Globals globals;
    globals.article = new OV_JSArticle;
    globals.article->setEngine(&engine);
    globals.article->setTimeLimit(configuredTimeLimit());
    globals.article->setMemoryLimit(configuredMemoryLimit());
    // Goes with the engine.
    globals.article->setParent(&engine);
    // The parent already decides when the article goes; this keeps the collector from deleting it
    // as well.
    QJSEngine::setObjectOwnership(globals.article, QJSEngine::CppOwnership);
    QJSValue global = engine.globalObject();
    const QJSValue wrapped = engine.newQObject(globals.article);
    const QJSValue article = scriptArticleObject(engine, wrapped, globals.article);
    // The constructor takes the parameter names first and the body last. mid(1) removes the line
    // break that follows the opening of the raw string, which would otherwise shift the line
    // numbers of errors by one.
    const QJSValue facade = global.property(QStringLiteral("Function"))
                                .callAsConstructor({QStringLiteral("host"), QStringLiteral("article"),
                                                    QString::fromLatin1(itemFacade).mid(1)});
    // Running the facade replaces the reading and writing methods on the plain article object by
    // caching ones. This has to happen before the aliases below are made, or the global getData
    // would be the uncached method.
    globals.article->setScriptReset(facade.call({wrapped, article}));
    global.setProperty(QStringLiteral("Article"), article);
    engine.evaluate(QStringLiteral("var getData=Article.getData;"), QString(), 1);
    globals.console = new OV_JSLogger;
    globals.console->setEnabled(consoleOn);
    // The collector owns the logger, and the global property set next is what keeps it alive.
    QJSEngine::setObjectOwnership(globals.console, QJSEngine::JavaScriptOwnership);
    global.setProperty(QStringLiteral("orvconsole"), engine.newQObject(globals.console));
    engine.evaluate(QStringLiteral("var getData=Article.getData;"), QString(), 1);
    engine.evaluate(QStringLiteral("var addError=Article.addError;"), QString(), 1);
    return globals;
}

// In milliseconds, 2000 unless configured. install() reads it once, so a changed setting takes
// effect with the next engine set up.
int configuredTimeLimit()
{
    QSettings settings;
    return settings.value(QStringLiteral("Validation/checkTimeLimitMs"), 2000).toInt();
}

// The setting is in megabytes and the result in bytes: the default 512 gives 536870912. The
// conversion to 64 bits comes before the multiplication, since 4096 MB would already overflow an
// int.
qint64 configuredMemoryLimit()
{
    QSettings settings;
    return settings.value(QStringLiteral("Validation/checkMemoryLimitMb"), 512).toLongLong() * 1024 * 1024;
}

} // namespace OV_ValidationScript
