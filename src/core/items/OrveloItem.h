#pragma once

#include "core/items/OV_GroupKey.h"
#include "core/items/OV_IntMap.h"

#include <QExplicitlySharedDataPointer>
#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QMultiHash>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <type_traits>

class OrveloItemData;
class OV_DataDef;
class OV_GroupItem;
class OV_GroupMap;
class OV_UiParameter;
class OV_UiParameterSet;
class OV_DataDefPath;
class QDebug;
class QIODevice;

// The base of every data item: a value holding one implicitly shared payload
// (OrveloItemData). Copies share the payload; an ordinary write detaches it
// first. The shared writes (setValueShared, setState, the flag setters,
// clearOriginalValues, setSequenceShared, resetChangeInfo) change the payload
// that every copy shares.
//
// The virtual operations are declared in their fixed order; derived classes
// override them. A class that overrides setDataDef(QString), changeValue,
// setValue, value or list should add `using OrveloItem::<name>;` to keep the
// other overloads visible.
class OrveloItem
{
public:
    // Item states (several parts compare them for equality).
    enum State {
        StateUnchanged = 0,
        StateNew = 1,
        StateModified = 2,
        StateKept = 4,
        StateInvalid = 8,
        StateDuplicate = 16,
        StateRemove = 32,
        StateMergedUnchanged = 64,
        StateDeleted = 128
    };

    // Item types (fixed at construction).
    enum ItemType { TypeItem = 0, TypeGroup = 1, TypePrice = 2 };

    // Built-in fields of every item: merge counters and flags.
    enum BuiltinField {
        FieldAddedCount = 306,
        FieldChangedCount = 307,
        FieldRemovedCount = 308,
        FieldNewFlag = 309,
        FieldChangedFlag = 310,
        FieldDeletedFlag = 311
    };

    // Import option codes that merging and clearing distinguish.
    enum ImportOption {
        OptionUpdate = 0,
        OptionReplaceDetails = 1,
        OptionReplaceExisting = 4,
        OptionReplaceDetailsByDokArtAndSystem = 5,
        OptionReplaceExistingByDokArtAndSystem = 6,
        OptionReplaceExistingByDokArt = 7,
        OptionReplaceExistingWithoutFuturePrices = 8
    };

    OrveloItem();
    explicit OrveloItem(int itemType);
    explicit OrveloItem(const QString &dataDefId);
    OrveloItem(const OrveloItem &other);
    OrveloItem &operator=(const OrveloItem &other);

    // ---- virtual operations, in slot order ----
    /* 0 */ virtual ~OrveloItem();
    /* 1 */ virtual int itemType() const;
    /* 2 */ virtual bool copyFrom(const OrveloItem &other);
    /* 3 */ virtual bool mergeFrom(const OrveloItem &other, int mode, QSet<int> &lists, bool takeEmpty);
    /* 4 */ virtual bool mergeDynamicLists(const OrveloItem &other, int mode, QSet<int> &lists, bool takeEmpty);
    /* 5 */ virtual bool mergeGroups(const OrveloItem &other, int mode, QSet<int> &lists, bool takeEmpty);
    /* 6 */ virtual bool mergeItems(const OrveloItem &other, int mode, QSet<int> &lists, bool takeEmpty);
    /* 7 */ virtual void clearValues(int mode, QSet<int> &lists, bool clear);
    /* 8 */ virtual void clearDynamicLists(int mode, QSet<int> &lists, bool clear);
    /* 9 */ virtual void clearGroups(int mode, QSet<int> &lists, bool clear);
    /* 10 */ virtual void clearItems(int mode, QSet<int> &lists, bool clear);
    // Called with the driver's insert id after the item was inserted as a new
    // row by updateByKey or saveItemWithDetails (when the driver reports one).
    /* 11 */ virtual void reservedHook(const QVariant &lastInsertId);
    /* 12 */ virtual bool setValue(int fieldId, const QVariant &value);
    /* 13 */ virtual bool setValue(const QString &name, const QVariant &value);
    /* 14 */ virtual bool setValueShared(const QString &name, const QVariant &value);
    /* 15 */ virtual bool setValueShared(int fieldId, const QVariant &value);
    /* 16 */ virtual int fieldType(int fieldId) const;
    /* 17 */ virtual bool changeValue(int fieldId, const QVariant &value, bool force = false);
    /* 18 */ virtual bool isValid() const;
    /* 19 */ virtual bool hasData() const;
    /* 20 */ virtual bool hasMandatoryValues() const;
    /* 21 */ virtual bool checkKeyFields(QHash<QString, QStringList> &missing);
    /* 22 */ virtual bool checkValidListValues(QHash<QString, QStringList> &invalid);
    /* 23 */ virtual QVariant value(int fieldId) const;
    /* 24 */ virtual QVariant value(const QString &name) const;
    /* 25 */ virtual QVariant effectiveValue(int fieldId, bool *packageOwn) const;
    /* 26 */ virtual QVariant valueByPath(const OV_DataDefPath *path,
                                          const OV_UiParameterSet *parameters, bool *packageOwn);
    /* 27 */ virtual QVariant contextValue(int fieldId, const OV_UiParameter *parameter) const;
    /* 28 */ virtual OrveloItem *itemForRead(int dataDefNo, const OV_UiParameter *parameter);
    /* 29 */ virtual OrveloItem *itemForWrite(int dataDefNo, const OV_UiParameter *parameter);
    /* 30 */ virtual void appendList(int dataDefNo, const QList<OrveloItem> &entries);
    /* 31 */ virtual OrveloItem *addToList(int dataDefNo, OrveloItem *entry);
    /* 32 */ virtual OrveloItem *addToListSequenced(int dataDefNo, OrveloItem *entry);
    /* 33 */ virtual int sequence() const;
    /* 34 */ virtual void setSequence(int sequence);
    /* 35 */ virtual void setSequenceShared(int sequence);
    /* 36 */ virtual const OV_ListMap &dynamicLists() const;
    /* 37 */ virtual QList<OrveloItem> list(int dataDefNo, bool *packageOwn) const;
    /* 38 */ virtual QList<OrveloItem> list(const QString &dataDefId) const;
    /* 39 */ virtual QList<OrveloItem> list(int dataDefNo) const;
    /* 40 */ virtual void copyForeignKeysTo(OrveloItem *detail) const;
    /* 41 */ virtual void updateDetailForeignKeys();
    /* 42 */ virtual bool setForeignKeyValue(int masterFieldId, const QVariant &value);
    /* 43 */ virtual QList<int> keyFieldIds() const;
    /* 44 */ virtual void setDataDef(const QString &dataDefId);
    /* 45 */ virtual int dataDefNo() const;
    /* 46 */ virtual QList<OrveloItem *> children(int dataDefNo);
    /* 47 */ virtual QList<OrveloItem *> children(const QString &dataDefId);
    /* 48 */ virtual QStringList fieldNames() const;
    /* 49 */ virtual int fieldIndex(const QString &name) const;
    /* 50 */ virtual void setState(int state, bool recursive = false);
    /* 51 */ virtual QHash<QString, int> fieldIdsByName() const;
    /* 52 */ virtual QHash<int, QString> fieldNamesById() const;
    /* 53 */ virtual QList<int> fieldIdList() const;
    /* 54 */ virtual void writeChangeLog(const QString &prefix, QIODevice *device, bool parentNew);
    /* 55 */ virtual bool isModified() const;
    /* 56 */ virtual bool saveToFile(const QString &path) const;
    /* 57 */ virtual QJsonObject toJson() const;
    /* 58 */ virtual void fromJson(const QJsonObject &object);

    // ---- payload and sharing ----
    void detach();
    bool isSharedWith(const OrveloItem &other) const;

    // ---- values ----
    QVariant valueOf(const QString &parentDataDefId, const QString &fieldName) const;
    bool changeValue(const QString &name, const QVariant &value, bool force = false);
    // Room for n field values (a row read from a table).
    void reserveValues(qsizetype n);
    // Frees the spare room of the values and detail lists, the children's too
    // (an item held long after it is filled).
    void squeeze();
    void removeAllValues();
    void clearFieldValues();
    const OV_ValueMap &originalValues() const;
    const OV_ValueMap &values() const;
    const OV_ItemMap &items() const;
    const OV_GroupMap &groups() const;
    const OV_DataDef &dataDef() const;
    void clearOriginalValues();
    void clearOriginalValuesRecursive();
    QVariant originalValue(int fieldId) const;
    // Stores a value by name as given (no null rules), then propagates it.
    bool storeValue(const QString &name, const QVariant &value);

    // ---- checks ----
    // The valid-list check against a given table of valid values (key: the
    // definition id followed by the field name).
    bool checkValidListValues(QHash<QString, QStringList> &invalid,
                              const QHash<QString, QStringList> &validValues);
    // The table of valid values checkValidListValues(invalid) uses, keyed by
    // definition id followed by the field name. Installed at start-up by the
    // class-system layer; without a source no value is rejected.
    using ValidListValuesSource = std::function<QHash<QString, QStringList>()>;
    static void setValidListValuesSource(const ValidListValuesSource &source);
    static ValidListValuesSource validListValuesSource();

    // ---- field and definition access ----
    int fieldId(const QString &name) const;
    QString dataDefName() const;
    void setDataDef(const OV_DataDef &dataDef);
    // setDataDef in one step for a new item of a class that keeps its values
    // in the payload (no setValue of its own): the definition's kept defaults
    // are shared, then the auto id is written. valueRoom: room for that many
    // values, made in the one copy of the defaults.
    void setDataDefOnNewItem(const OV_DataDef &dataDef, qsizetype valueRoom = 0);
    // What the rows of one read share, resolved once: their definition
    // (null: none) with its defaults, their field ids and, per id, the null
    // an invalid value of a row stands for (none given or invalid: none).
    struct RowShape
    {
        RowShape(const OV_DataDef *dataDef, const QList<int> &ids, const QVariantList &nulls = {});

        // The value written for values[k] of a row.
        const QVariant &cell(const QVariantList &values, qsizetype k) const
        {
            const QVariant &value = values.at(k);
            return value.isValid() || k >= nulls.size() ? value : nulls.at(k);
        }

        const OV_DataDef *dataDef;
        QMap<int, QVariant> defaults;
        // The auto id setDataDef would make is not made when ids hold its
        // field (the row replaces it).
        bool makeAutoId = false;
        QList<int> ids;
        bool idsInOrder;
        QVariantList nulls;
        // Per id: the null an item keeps (Qt5Compat::isKeptValue), else invalid.
        QVariantList keptNulls;
    };
    // A row read into an item of a class that keeps the base setValue(int),
    // value(int) and setDataDef(QString) (OV_ItemClass::keepsBaseRowWrites):
    // setDataDef(*shape.dataDef) unless none, then setValue(shape.ids[k],
    // shape.cell(values, k)) for each k in turn, the values moved out of
    // values (the nulls of the shape are copied).
    void setReadRow(const RowShape &shape, QVariantList &values);

    // ---- states and flags ----
    int state() const;
    void setNew(bool on);
    void setChanged(bool on);
    void setDeleted(bool on);
    bool isNew() const;
    bool isChanged() const;
    bool isDeleted() const;
    void addNewCount(int n);
    void addChangeCount(int n);
    int changeCountTotal() const;
    void resetChangeInfo();
    void setPackageOwn(bool on);
    bool packageOwn() const;

    // ---- detail lists, groups and sub-items ----
    int maxSequence(int dataDefNo) const;
    void setLists(const OV_ListMap &lists);
    void setList(int dataDefNo, const QList<OrveloItem> &entries);
    void setDynamicLists(const OV_ListMap &lists);
    void copyMasterValuesTo(OrveloItem *detail) const;
    void propagateMasterValue(int fieldId, const QVariant &value);
    void updateDetailMasterValues();
    bool addGroups(const QHash<OV_GroupKey, OV_GroupItem> &groups);
    // addGroups for groups in filing order, taken in that order.
    bool addGroupMap(const OV_GroupMap &groups);
    void setItem(int key, const OrveloItem &item);
    QList<OV_GroupItem *> groupList(int groupDataDefNo);
    // The groups of one group definition, newest first, as copies.
    QList<OV_GroupItem> groupsOf(int groupDataDefNo) const;
    static void assignNewIds(OrveloItem &item);
    static bool removeDuplicateEntries(OrveloItem &item, QList<OrveloItem> &duplicates);

    // ---- group entries (used on group items) ----
    OrveloItem *groupEntry(int fieldId);
    bool joinGroupEntries(OrveloItem *other);

    // ---- comparisons ----
    OV_GroupKey groupKey() const;
    bool isEqual(const OrveloItem &other) const;
    // The hash partner of isEqual: the values of the named fields, each
    // hashed by qHash(QVariant) and combined with exclusive or.
    quint32 keyHash() const;
    bool differsFrom(const OrveloItem &other) const;
    bool hasSameContent(const OrveloItem &other) const;
    static bool dynamicListsEqual(const OrveloItem &item, const OrveloItem &other);
    bool groupsEqual(const OrveloItem &other) const;
    bool itemsEqual(const OrveloItem &other) const;

    // ---- path walk ----
    // The item a path leads to for writing (itemForWrite at every level);
    // none without item or path, or when a level answers none.
    static OrveloItem *itemByPath(OrveloItem *item, const OV_DataDefPath *path,
                                  const OV_UiParameterSet *parameters);
    // changeValue(fieldId, value, true) on the item itemByPath reaches;
    // false without item or path, when no item is reached or nothing changed.
    static bool changeValueByPath(OrveloItem *item, int fieldId, const QVariant &value,
                                  const OV_DataDefPath *path, const OV_UiParameterSet *parameters);

    // One step of a path: the data-definition number of a level and the
    // parameter given for it (none when the set has none).
    using PathLevel = std::function<int(int level)>;
    using PathParameter = std::function<const OV_UiParameter *(int level)>;
    // Walks from item level by level with itemForRead (forWrite false) or
    // itemForWrite; ends at the item that answers with itself; none when an
    // answer is none. lastParameter receives the parameter of the last level.
    static OrveloItem *walkPath(OrveloItem *item, const PathLevel &dataDefNoAt,
                                const PathParameter &parameterAt, bool forWrite,
                                const OV_UiParameter **lastParameter = nullptr);

    // ---- JSON and text forms ----
    static QJsonArray listToJson(const QList<OrveloItem> &items);
    static QList<OrveloItem> listFromJson(const QJsonArray &array);
    static QString valuesToString(const OrveloItem &item);
    static QString listToText(const QList<OrveloItem> &items);

    // ---- helpers defined with the article item ----
    // item.mergeFrom(other, mode, the numbers of the definition's detail
    // lists, takeEmpty) through the virtual slot.
    static bool mergeFromItem(OrveloItem &item, const OrveloItem &other, int mode, bool takeEmpty);
    // The base setValue (not the override) of a text.
    static bool setStringValue(OrveloItem &item, int fieldId, const QString &text);

protected:
    OrveloItemData *data();            // no detach: callers detach first where needed
    const OrveloItemData *constData() const;

private:
    friend class OV_ItemMerger;

    int idForName(const QString &name, int unknown) const;
    // setDataDef; makeAutoId false: no new id in an empty auto id field.
    void applyDataDef(const OV_DataDef &dataDef, bool makeAutoId);
    // The same with the definition's defaults given.
    void applyDataDef(const OV_DataDef &dataDef, const QMap<int, QVariant> &defaults, bool makeAutoId);
    friend class OV_ChangeLog;

    void afterValueWritten(int fieldId, const QVariant &value);
    bool flag(int fieldId) const;
    void addToCounter(int fieldId, int n);
    void numberEntry(int dataDefNo, OrveloItem *entry);
    OrveloItem *fileEntry(int dataDefNo, OrveloItem *entry);
    // Calls fn on a copy of every detail entry, group and sub-item: for
    // reads and shared writes (an ordinary write on a copy is lost).
    void forEachChild(const std::function<void(OrveloItem &)> &fn) const;
    bool anyChild(const std::function<bool(const OrveloItem &)> &test) const;

    QExplicitlySharedDataPointer<OrveloItemData> d;
};

QDebug operator<<(QDebug debug, const OrveloItem &item);

// Which class of an item type declares a virtual operation: the base's when
// the type inherits it (also through a using-declaration).
namespace OV_ItemClass {
template<class C>
C *setValueOwner(bool (C::*)(int, const QVariant &));
template<class C>
C *valueOwner(QVariant (C::*)(int) const);
template<class C>
C *setDataDefOwner(void (C::*)(const QString &));

// Whether Item keeps OrveloItem's setValue(int), value(int) and
// setDataDef(QString), so that OrveloItem::setReadRow fills its rows; false
// when one is overridden or hidden.
template<class Item>
constexpr bool keepsBaseRowWrites()
{
    if constexpr (requires {
                      setValueOwner(&Item::setValue);
                      valueOwner(&Item::value);
                      setDataDefOwner(&Item::setDataDef);
                  }) {
        return std::is_same_v<decltype(setValueOwner(&Item::setValue)), OrveloItem *>
               && std::is_same_v<decltype(valueOwner(&Item::value)), OrveloItem *>
               && std::is_same_v<decltype(setDataDefOwner(&Item::setDataDef)), OrveloItem *>;
    } else {
        return false;
    }
}
} // namespace OV_ItemClass

Q_DECLARE_METATYPE(OrveloItem)
