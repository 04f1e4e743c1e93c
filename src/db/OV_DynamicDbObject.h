#pragma once
// The table object of a table known only from its definitions: every
// ordinary operation is the template's over OrveloItem rows; on top of them
// it loads and saves the detail lists of master items down the tree of data
// definitions, through one cached table object per detail table.
//
// Detail rows meet their masters through detail keys (OV_DetailKey) built
// from the link fields of the detail definition (master field id -> detail
// field id), ordered by master field id, each value preceded by its master
// field id: rows of links through different master fields never share a key.
//
// Saving a level of details (saveDetailLists) and saving an item with its
// details (saveItemWithDetails) run in one transaction scope on the object's
// connection: a failure rolls back everything the call wrote.
//
// Created in three steps: construct, setTableDef, setConnection. Used by one
// thread at a time, like every table object.

#include "core/datadef/OV_DataDef.h"
#include "core/datadef/OV_TableDef.h"
#include "core/items/OV_GroupItem.h"
#include "core/items/OV_GroupKey.h"
#include "core/items/OV_GroupMap.h"
#include "core/items/OrveloItem.h"
#include "db/Orvelo_DB_Object.h"
#include "db/dialect/OV_SqlDialect.h"

#include <QHash>
#include <QSet>
#include <QList>
#include <QString>
#include <QStringList>
#include <QUuid>
#include <QVariant>

#include <functional>
#include <optional>

class OV_DynamicDbObject : public Orvelo_DB_Object<OrveloItem>
{
    Q_OBJECT
public:
    // Masters handed to loading; changed in place.
    using MasterList = QList<OrveloItem *>;
    // Data-definition number -> rows of that definition.
    using RowsByDefinition = QHash<int, RowList>;
    // Column of the detail table -> the values it is looked up by.
    using KeyValues = QHash<QString, QVariantList>;
    // Detail key -> data-definition number -> rows (the shape of detail lists).
    using DetailsByKey = QHash<QString, OV_ListMap>;
    // Detail key -> the groups of a master.
    using GroupsByKey = QHash<QString, OV_GroupMap>;

    // Masters per detail select, unless the dialect's bound-value limit
    // allows fewer.
    static constexpr int mastersPerChunk = OV_SqlDialect::maxKeysPerStatement;

    explicit OV_DynamicDbObject(QObject *parent = nullptr);
    ~OV_DynamicDbObject() override;

    // Binds the object to the registered definition of def's table (def
    // serves for its name) and to def's data definition. A table name that
    // is not a plain identifier is refused (last error set, no table bound).
    void setTableDef(const OV_TableDef &def);

    // Also gives the connection to the history object and to every cached
    // detail table object.
    void setConnection(const Orvelo_DB_Connection &connection) override;
    // setHoldNativeStatements of this object and of every cached detail
    // table object.
    void setHoldNativeStatementsWithDetails(bool on);

    // The cached table object of the definition's table, created on first
    // use with this object's connection; none for an unknown definition (by
    // number: one whose table has no registered definition) or a table name
    // that is not a plain identifier.
    OV_DynamicDbObject *tableObjectForDataDef(const QString &dataDefId);
    OV_DynamicDbObject *tableObjectForDataDef(int dataDefNo);

    // ---- loading ----
    // Loads the detail lists (and groups) of masterDef's detail definitions
    // into the masters, recursively down the definition tree. False (with
    // the failing table's errors) when a select failed: the masters then get
    // nothing. A set cancel flag ends the call with true, masters unchanged.
    bool loadDetailLists(const MasterList &masters, const OV_DataDef &masterDef);
    bool loadDetailLists(const MasterList &masters, const QStringList &detailDataDefIds);
    // Master field and range [start, end) -> the values of the masters there.
    using MasterValues = QHash<std::pair<int, std::pair<int, int>>, QVariantList>;
    // The link values of masters [start, end) by the detail table's columns;
    // with known (over the same masters) each master field's values are
    // taken from there when collected before, and kept there.
    void collectMasterKeyValues(const MasterList &masters, int start, int end, const OV_DataDef &detailDef,
                                KeyValues &keyValues, MasterValues *known = nullptr) const;
    // Files copies of the rows by their detail key and own definition number.
    static void fileDetailItemsByKey(const OV_DataDef &detailDef, const QList<OrveloItem> &details,
                                     DetailsByKey &detailsByKey);
    // The link ids of masters over one master field when each is a uuid of
    // its own (empty otherwise): what fileInMasterOrder walks along.
    static QList<QUuid> distinctMasterIds(const MasterList &masters, int masterField);
    // Files copies of the rows of a definition linked through one field
    // straight under their master's index in byMaster (sized like
    // masterIds) when the rows come in the masters' order: each row's link
    // a uuid, that of the master the row before went to or of one after it.
    // False, byMaster untouched, otherwise (fileDetailItemsByKey then files
    // them).
    static bool fileInMasterOrder(const OV_DataDef &detailDef, const QList<QUuid> &masterIds,
                                  const QList<OrveloItem> &details, QList<OV_ListMap> &byMaster);
    // The same for rows in any order: each row's link a uuid of one of the
    // masters. False, byMaster untouched, otherwise.
    static bool fileByMasterId(const OV_DataDef &detailDef, const QList<QUuid> &masterIds,
                               const QList<OrveloItem> &details, QList<OV_ListMap> &byMaster);
    // The detail key of a master (masterSide) or of a detail row over the
    // link fields of a detail definition.
    static QString detailKey(const OrveloItem &item, const QHash<int, int> &links, bool masterSide);
    // Link entries (master field id, detail field id) in master field order.
    using LinkList = QList<std::pair<int, int>>;
    // detailKey over links already in that order.
    static QString detailKeyOf(const OrveloItem &item, const LinkList &ordered, bool masterSide);
    // Masters one detail select of the definition takes: mastersPerChunk, or
    // fewer when its link columns and defaults would bind more values than
    // the dialect allows.
    int mastersPerSelect(const OV_DataDef &detailDef) const;
    // The same with boundDefaults values bound for the defaults and
    // extraPerMaster more values bound per master.
    int mastersPerSelect(const OV_DataDef &detailDef, int boundDefaults, int extraPerMaster) const;
    // While held, the emptiness of each detail table is probed once and
    // kept across loads (for a run of loads that writes no detail rows in
    // between); otherwise each outermost load probes afresh.
    void setHoldEmptyProbes(bool on);
    // The masters of the next outermost loads are exactly these rows (none
    // when masters.table is empty): a definition linked through one field
    // whose table reads by that link alone then reads its rows with one
    // join on the masters' condition instead of key lists.
    void setMasterRows(const MasterRows &masters) { masterRows = masters; }

    // ---- one list read row by row ----
    // The definition whose one join on masters' condition reads the rows
    // that loadDetailLists(over those masters, detailDataDefIds) files as
    // the list listId: the only definition of the list's table that the
    // load reads, without group entries or siblings, once in the list,
    // linked through one field and read by that link alone, and listId
    // itself or of its dbGroup. None when the list is loaded otherwise.
    std::optional<OV_DataDef> listReaderOf(const QStringList &detailDataDefIds, const QString &listId,
                                           const MasterRows &masters);
    using RowVisitor = std::function<void(const OrveloItem &)>;
    // Reads through reader's join on masters the rows that list listId
    // gets, only the columns of fieldIds (the list's field ids) and those
    // the rows are linked and told apart by, and hands each row to visit in
    // the order read (its values by field id, no definition set); no row is
    // kept. False with the detail table's errors when the read failed.
    bool visitListRows(const OV_DataDef &reader, const QString &listId, const QList<int> &fieldIds,
                       const MasterRows &masters, const RowVisitor &visit);

    // ---- saving and deleting ----
    // Deletes the rows marked for removal, updates the modified ones with
    // history under changeId and inserts the new ones, level by level down
    // the masters' detail lists and group entries; all in one transaction.
    bool saveDetailLists(const RowList &masters, const QUuid &changeId);
    // The master (inserted when new, its changed fields updated otherwise)
    // and its detail lists in one transaction. whereDefId: the master's
    // update where definition.
    bool saveItemWithDetails(OrveloItem *item, int whereDefId) override;
    // Deletes the rows of each definition through its table object: by key
    // lists for a one-column key, row by row otherwise.
    bool deleteGrouped(const RowsByDefinition &rows);
    // Deletes rows given as field values: one statement with key lists for
    // whereDefId -1 on a one-column key, else one statement per row. Every
    // row is checked for its bound fields before anything is deleted.
    bool deleteItems(int whereDefId, const QList<KeyMap> &rows) override;
    // New detail rows also get their history rows under the change id
    // (off unless set: then they are inserted without history).
    void setHistoryForNewRows(bool on) { historyForNewRows = on; }

protected:
    Orvelo_DB_BaseObject *newTableObject() const override { return new OV_DynamicDbObject(); }

private:
    enum class Step { Done, Cancelled, Failed };

    OV_DynamicDbObject *cachedTableObject(const QString &tableName);
    // Rows of a definition read in one load, chunk by chunk: group
    // definitions that share their entry definition (the product text
    // groups) read the same rows, once.
    using LoadedChunks = QHash<QString, QList<QList<OrveloItem>>>;
    // Members of one dbGroup listed together, told apart by one default
    // column with a value of their own: one select reads the rows of all.
    using Siblings = QList<OV_DataDef>;
    static QHash<QString, Siblings> siblingsOf(const QStringList &detailDataDefIds);
    // The rows a load files: by detail key, or by master index when they
    // come in the masters' order.
    struct FiledDetails
    {
        DetailsByKey byKey;
        QList<OV_ListMap> byMaster;
        // Master field -> distinctMasterIds of the masters.
        QHash<int, QList<QUuid>> masterIds;
        // Definitions filed so far (either way): one filed again goes by key.
        QSet<int> filed;
        // The link values of the masters by master field and chunk.
        MasterValues linkValues;
    };
    Step loadDefinition(const MasterList &masters, const OV_DataDef &def, const OV_DataDef *groupDef,
                        FiledDetails &details, GroupsByKey &groups, LoadedChunks &loaded,
                        const Siblings &siblings = Siblings(), bool *everyMemberFound = nullptr);
    Step loadDetailChunk(const OV_DataDef &def, int count, const KeyValues &keyValues,
                         QList<OrveloItem> &rows, const Siblings &siblings);
    // The definition's rows of masterRows through one join: false (rows
    // untouched, nothing read) when the definition is not read that way.
    bool readsRowsOfMasters(const OV_DataDef &def) const;
    // The same at any depth, on the given masters.
    bool readsRowsOf(const OV_DataDef &def, const MasterRows &masters) const;
    Step loadRowsOfMasters(const OV_DataDef &def, QList<OrveloItem> &rows);
    // The rows read for def get their definitions and their own details.
    Step takeRows(const OV_DataDef &def, QList<OrveloItem> &rows, const Siblings &siblings);
    static void appendDefaults(const OV_DataDef &def, KeyValues &keyValues);
    // The first master of each detail key over the definition's links, in
    // their order.
    static MasterList mastersOfDistinctKeys(const MasterList &masters, const OV_DataDef &detailDef);
    // Pads the IN lists of count values (count > 1) to the next power of two
    // up to 128, else to the next multiple of 128, at most limit, by
    // repeating their last value; count becomes that length. Chunks of
    // about the same size then share a prepared statement.
    static void padKeyLists(KeyValues &keyValues, int &count, int limit);
    static void appendDefaults(const Siblings &siblings, KeyValues &keyValues);
    // everyMemberFound (when given) turns false when an entry's member is
    // not in the group-entry index.
    static void buildGroups(const OV_DataDef &groupDef, const OV_DataDef &entryDef,
                            const QList<OrveloItem> &entries, GroupsByKey &groupsByKey,
                            bool *everyMemberFound = nullptr);
    // The masters' detail keys (master side) over lists of links, made once
    // for each list of master fields.
    class MasterKeys
    {
    public:
        explicit MasterKeys(const MasterList &masters) : m_masters(masters) {}
        QStringList of(const LinkList &links);

    private:
        const MasterList &m_masters;
        QList<std::pair<LinkList, QStringList>> m_keys;
    };
    static void assignDetailLists(const QStringList &detailDataDefIds, const MasterList &masters,
                                  const DetailsByKey &detailsByKey, MasterKeys &keys);
    // The lists filed by master index join each master's lists.
    static void assignByMaster(const MasterList &masters, const QList<OV_ListMap> &byMaster);
    // Files rows by key, or by master index when they are all the rows of
    // the masters (allOfMasters) and come in their order.
    static void fileRows(const MasterList &masters, const OV_DataDef &def, const QList<OrveloItem> &rows,
                         FiledDetails &details, bool allOfMasters);
    static void assignGroups(const QStringList &detailDataDefIds, const MasterList &masters,
                             const GroupsByKey &groupsByKey, MasterKeys &keys);

    bool saveLevel(const RowList &masters, const QUuid &changeId);
    static void collectChangedDetails(const RowList &masters, RowsByDefinition &added,
                                      RowsByDefinition &modified, RowsByDefinition &removed);
    static void collectChangedGroupEntries(const RowList &masters, RowsByDefinition &added,
                                           RowsByDefinition &modified, RowsByDefinition &removed);
    bool updateModifiedItems(const RowsByDefinition &modified, const QUuid &changeId);
    bool insertNewItems(const RowsByDefinition &added, const QUuid &changeId);
    bool saveMaster(OrveloItem &item, int whereDefId);
    bool deleteRowsOf(OV_DynamicDbObject *table, const RowList &rows);
    bool failWith(const Orvelo_DB_BaseObject &other);
    bool isEmptyDetailTable(OV_DynamicDbObject *table);

    QHash<QString, OV_DynamicDbObject *> tableObjectCache;
    // Whether each detail table probed in the load under way is empty (nested
    // loads ask again for every chunk of their masters); cleared when the
    // outermost load starts, unless held.
    QHash<OV_DynamicDbObject *, bool> probedTables;
    int loadDepth = 0;
    bool holdProbes = false;
    MasterRows masterRows;
    bool historyForNewRows = false;
};
