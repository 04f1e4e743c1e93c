#include "db/OV_BoundValues.h"

#include <QSqlResult>

namespace {

// QSqlResult's value list and binding mode are protected; pointers to
// them taken in a derived class reach them on any result.
struct ResultValues : QSqlResult
{
    static QVariantList &of(const QSqlResult &result)
    {
        constexpr QVariantList &(QSqlResult::*values)() const = &ResultValues::boundValues;
        return (result.*values)();
    }
    static bool positional(const QSqlResult &result)
    {
        constexpr BindingSyntax (QSqlResult::*syntax)() const = &ResultValues::bindingSyntax;
        return (result.*syntax)() == PositionalBinding;
    }
};

} // namespace

OV_BoundValues::OV_BoundValues(QSqlQuery &query)
    : m_query(query)
{
    // Only positions bound since the prepare are written in place: named
    // or output bindings keep Qt's own path.
    const QSqlResult *result = query.result();
    if (result && ResultValues::positional(*result))
        m_values = &ResultValues::of(*result);
}
