#pragma once

#include "core/datadef/OV_DataDef.h"
#include "core/items/OV_GroupItem.h"
#include "core/items/OV_GroupMap.h"
#include "core/items/OV_GroupKey.h"
#include "core/items/OrveloItem.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QMultiHash>
#include <QSharedData>
#include <QVariant>

// The shared payload of an item. Copied member-wise on detach: child items,
// groups and sub-items are copied as items (sharing their own payloads), the
// definition handle is shared.
class OrveloItemData : public QSharedData
{
public:
    explicit OrveloItemData(int itemType = OrveloItem::TypeItem);
    OrveloItemData(const OrveloItemData &other);
    ~OrveloItemData();
    OrveloItemData &operator=(const OrveloItemData &) = delete;

    int state = OrveloItem::StateUnchanged;
    int itemType = OrveloItem::TypeItem;
    bool packageOwn = false;
    OV_ListMap dynamicLists;      // detail lists by data-definition number
    OV_ValueMap values;           // field values by field id
    OV_ItemMap items;             // single sub-items
    OV_GroupMap groups;           // groups by group key, in filing order
    OV_DataDef dataDef;
    OV_ValueMap originalValues;   // value before the first tracked change

    bool hasChildren() const { return !dynamicLists.isEmpty() || !groups.isEmpty() || !items.isEmpty(); }

    // Files a group under its key; a group under an equal key is replaced.
    void insertGroup(const OV_GroupKey &key, const OV_GroupItem &group);
    void addGroup(const OV_GroupKey &key, const OV_GroupItem &group) { insertGroup(key, group); }
    // The groups of one group definition, newest first, as pointers into this
    // payload (valid while the payload holds them).
    QList<OV_GroupItem *> groupList(int groupDataDefNo);

    // Item JSON ("version" "1.0"): the structure and the values.
    QJsonObject toJson() const;
    void fromJson(const QJsonObject &object);

    // JSON forms of the field values, typed by the definition.
    static void valuesToJson(QJsonObject &object, const OV_ValueMap &values,
                             const OV_DataDef &dataDef);
    static OV_ValueMap valuesFromJsonObject(const QJsonObject &object,
                                                     const OV_DataDef &dataDef);
    static OV_ValueMap valueFromJson(const QJsonObject &object, const OV_DataDef &dataDef)
    {
        return valuesFromJsonObject(object, dataDef);
    }
    static OV_ValueMap valuesFromJson(const QJsonArray &array, const OV_DataDef &dataDef);
};
