/*
 * Converts the values of an IN list to the form they are bound in and appends them to the bound
 * values. append compares each request with the one list remembered for the thread and converts,
 * and where needed sorts, only when they differ. The comparison is strict, because a wrong match
 * would bind the values of another list.
 */
#include "db/OV_InListMemo.h"

#include "core/QtCompat.h"
#include "db/OV_SqlValue.h"
#include "db/dialect/OV_SqlDriver.h"

#include <QByteArray>

#include <algorithm>

namespace {

// The bound values from first on in ascending order, when all are bytes
// (uuids), texts or whole numbers of one type; else left as they are.
void sortInList(QVariantList &bound, qsizetype first)
{
    // Also keeps at(first) below from reading past the end of an empty list.
    if (bound.size() - first < 2)
        return;
    const int type = Qt5Compat::typeId(bound.at(first));
    // sortAs reads the stored data directly as one type, so a single value of another type must
    // stop the sort.
    for (qsizetype i = first + 1; i < bound.size(); ++i) {
        if (Qt5Compat::typeId(bound.at(i)) != type)
            return;
    }
    // The argument only carries the type T; its value is not used.
    const auto sortAs = [&](auto held) {
        using T = decltype(held);
        std::sort(bound.begin() + first, bound.end(), [](const QVariant &a, const QVariant &b) {
            return *static_cast<const T *>(a.constData()) < *static_cast<const T *>(b.constData());
        });
    };
    switch (type) {
    case QMetaType::QByteArray:
        return sortAs(QByteArray());
    case QMetaType::QString:
        return sortAs(QString());
    case QMetaType::Int:
        return sortAs(int());
    case QMetaType::LongLong:
        return sortAs(qlonglong());
    default:
        return;
    }
}

} // namespace

void OV_InListMemo::append(QVariantList &bound, const QVariantList &values, int type, const OV_SqlDialect &dialect,
                           const OV_SqlDriver &driver)
{
    // One memo per thread, so no lock is needed.
    thread_local OV_InListMemo last;
    if (!last.holds(values, type, dialect, driver)) {
        last.values = values;
        last.type = type;
        last.dialect = dialect.kind();
        last.driverName = driver.name();
        last.converted.clear();
        last.converted.reserve(values.size());
        for (const QVariant &value : values)
            last.converted.append(OV_SqlValue::toSql(value, type, dialect, driver));
        if (dialect.bindsInListsSorted())
            sortInList(last.converted, 0);
    }
    bound.append(last.converted);
}

bool OV_InListMemo::holds(const QVariantList &other, int otherType, const OV_SqlDialect &otherDialect,
                          const OV_SqlDriver &otherDriver) const
{
    // The size test also keeps other.at(i) in range below.
    if (otherType != type || otherDialect.kind() != dialect || otherDriver.name() != driverName
        || other.size() != values.size())
        return false;
    // Values are compared by position: 1, 2 after 2, 1 is no match and is converted again.
    for (qsizetype i = 0; i < values.size(); ++i) {
        if (!alike(values.at(i), other.at(i)))
            return false;
    }
    return true;
}

bool OV_InListMemo::alike(const QVariant &a, const QVariant &b)
{
    // The types are compared first because QVariant can find an int 1 equal to a qlonglong 1,
    // though their bound forms might differ.
    return a.metaType() == b.metaType() && Qt5Compat::isNull(a) == Qt5Compat::isNull(b)
           && OV_SqlValue::hasExactEquality(a.metaType().id()) && a == b;
}
