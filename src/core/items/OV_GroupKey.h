#pragma once

#include "core/items/OV_IntMap.h"
#include "core/items/OV_KeyValue.h"

#include <QHash>
#include <QList>
#include <QVariant>

// The key of an item within its list or group store: the values of its
// definition's key fields and fallback key fields, taken when the key is made.
//
// Each value is taken in its key form (OV_KeyValue), so == is an equivalence
// and qHash agrees with it:
// - a missing, invalid, null or empty value is one and the same "blank" value;
// - numbers, and texts written as plain decimal numbers, compare by value;
// - other key-field values compare by exact text, fallback key-field values
//   by text without regard to case;
// - a key of an item always has a definition; a default key equals only
//   another default key;
// - keys of items of different definitions (by definition number) are never
//   equal, so groups of two definitions with the same key values stay apart.
class OV_GroupKey
{
public:
    OV_GroupKey() = default;
    OV_GroupKey(const OV_ValueMap &values, const QList<int> &keyFieldIds,
                const QList<int> &fallbackKeyFieldIds, int dataDefNo = 0);

    // The key of the values valueAt(fallback, position) gives for the key
    // fields (fallback false) and fallback key fields at their positions:
    // the constructor above with valueAt reading the value map.
    template<typename ValueAt>
    static OV_GroupKey ofFields(const QList<int> &keyFieldIds, const QList<int> &fallbackKeyFieldIds,
                                int dataDefNo, ValueAt valueAt)
    {
        OV_GroupKey key;
        key.m_hasDefinition = true;
        key.m_dataDefNo = dataDefNo;
        key.m_keyValues.reserve(keyFieldIds.size());
        for (qsizetype i = 0; i < keyFieldIds.size(); ++i)
            key.m_keyValues.append(OV_KeyValue(valueAt(false, i), false));
        key.m_fallbackValues.reserve(fallbackKeyFieldIds.size());
        for (qsizetype i = 0; i < fallbackKeyFieldIds.size(); ++i)
            key.m_fallbackValues.append(OV_KeyValue(valueAt(true, i), true));
        return key;
    }

    bool isDefault() const { return !m_hasDefinition; }
    int dataDefNo() const { return m_dataDefNo; }

    friend bool operator==(const OV_GroupKey &a, const OV_GroupKey &b);
    friend bool operator!=(const OV_GroupKey &a, const OV_GroupKey &b) { return !(a == b); }
    friend size_t qHash(const OV_GroupKey &key, size_t seed);

private:
    bool m_hasDefinition = false;
    int m_dataDefNo = 0;
    QList<OV_KeyValue> m_keyValues;
    QList<OV_KeyValue> m_fallbackValues;
};

size_t qHash(const OV_GroupKey &key, size_t seed = 0);
