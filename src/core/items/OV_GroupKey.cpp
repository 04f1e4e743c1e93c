/*
 * Turns an item's key fields and fallback key fields into two value lists once, at construction,
 * then compares and hashes those lists without going back to the item. Equality and hashing both
 * treat a blank position as absent, which keeps equal keys at equal hashes even when their lists
 * differ in length.
 */
#include "core/items/OV_GroupKey.h"

#include <QHashFunctions>

namespace {

QList<OV_KeyValue> keyForms(const OV_ValueMap &values, const QList<int> &fieldIds, bool foldCase)
{
    QList<OV_KeyValue> forms;
    forms.reserve(fieldIds.size());
    for (int id : fieldIds)
        forms.append(OV_KeyValue(values.value(id), foldCase));
    return forms;
}

// Missing positions of the shorter list are blank.
bool sameValues(const QList<OV_KeyValue> &a, const QList<OV_KeyValue> &b)
{
    const qsizetype n = qMax(a.size(), b.size());
    for (qsizetype i = 0; i < n; ++i) {
        // Past its end QList::value gives a default-constructed value instead of reading out of
        // range, so {A} is compared with {A, B} as {A, blank}.
        if (a.value(i) != b.value(i))
            return false;
    }
    return true;
}

// Position-dependent, and blank positions add nothing, so that a shorter
// list equals a longer one whose extra values are blank.
size_t hashValues(const QList<OV_KeyValue> &values, size_t seedBase)
{
    size_t h = 0;
    for (qsizetype i = 0; i < values.size(); ++i) {
        const OV_KeyValue &v = values.at(i);
        if (!v.isBlank())
            h ^= qHash(v.hash(), seedBase + size_t(i));
    }
    return h;
}

} // namespace

OV_GroupKey::OV_GroupKey(const OV_ValueMap &values, const QList<int> &keyFieldIds,
                         const QList<int> &fallbackKeyFieldIds, int dataDefNo)
    : m_hasDefinition(true)
    , m_dataDefNo(dataDefNo)
    , m_keyValues(keyForms(values, keyFieldIds, false))
    , m_fallbackValues(keyForms(values, fallbackKeyFieldIds, true))
{
}

bool operator==(const OV_GroupKey &a, const OV_GroupKey &b)
{
    if (a.m_hasDefinition != b.m_hasDefinition || a.m_dataDefNo != b.m_dataDefNo)
        return false;
    return sameValues(a.m_keyValues, b.m_keyValues)
        && sameValues(a.m_fallbackValues, b.m_fallbackValues);
}

size_t qHash(const OV_GroupKey &key, size_t seed)
{
    if (!key.m_hasDefinition)
        return 0;
    // The seeds start at 1, 0x10001 and 0x20001 to keep the parts apart: with a shared seed, the
    // same hash at position 0 of both lists would cancel out under XOR.
    const size_t h = hashValues(key.m_keyValues, 1)
        ^ hashValues(key.m_fallbackValues, 0x10001) ^ qHash(key.m_dataDefNo, 0x20001);
    return h ^ seed;
}
