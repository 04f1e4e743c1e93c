/*
 * Builds the text that describes a failed statement, with secret values masked. The constructor
 * collects the ids of the secret fields once, and both text builders then send each value through
 * valueText, so the masking rule sits in one place. Nothing changes the object after construction.
 */
#include "db/OV_ErrorDetail.h"

#include "core/QtCompat.h"
#include "core/items/OV_ItemText.h"
#include "core/items/OrveloItem.h"

#include <QStringList>

namespace {
const QString detailLineEnd = QStringLiteral("\r\n");
}

const QString OV_ErrorDetail::masked = QStringLiteral("***");

OV_ErrorDetail::OV_ErrorDetail(const OV_TableDef &tableDef)
    : m_tableDef(tableDef)
{
    const QHash<QString, int> &ids = m_tableDef.fieldIdsByName();
    for (const OV_SqlField &column : std::as_const(m_tableDef.fields())) {
        if (column.isSecret() && ids.contains(column.name()))
            m_secretIds.insert(ids.value(column.name()));
    }
}

QString OV_ErrorDetail::valueText(int fieldId, const QVariant &value) const
{
    // Null is tested before secrecy, so an unset secret field gives empty text and can be told
    // from a set one.
    if (Qt5Compat::isNull(value))
        return QString();
    return isSecret(fieldId) ? masked : OV_ItemText::valueText(value);
}

QString OV_ErrorDetail::rowsText(const QList<const OrveloItem *> &rows) const
{
    if (rows.isEmpty())
        return QString();
    const QHash<QString, int> &ids = m_tableDef.fieldIdsByName();
    QList<int> fieldIds;
    QStringList header;
    for (const OV_SqlField &column : std::as_const(m_tableDef.fields())) {
        // A column without a field id gets 0 but stays in both lists, so header and value lines
        // keep the same number of cells.
        const int id = ids.value(column.name(), 0);
        fieldIds.append(id);
        header.append(column.name() + QLatin1Char('-') + QString::number(id));
    }
    QStringList lines{header.join(QLatin1Char(';'))};
    for (const OrveloItem *row : rows) {
        QStringList values;
        for (int id : std::as_const(fieldIds))
            values.append(valueText(id, row->value(id)));
        lines.append(values.join(QLatin1Char(';')));
    }
    return lines.join(detailLineEnd);
}

QString OV_ErrorDetail::insertBlock(const QList<int> &boundIds, const QHash<int, QVariant> &keyMap,
                                    const QVariantList &boundValues, const QString &separator) const
{
    QString text = detailLineEnd + QStringLiteral("tabledef tablename :") + m_tableDef.tableName() + detailLineEnd;
    text += detailLineEnd + QStringLiteral("KeyList:");
    for (int id : boundIds)
        text += QString::number(id) + separator;
    text += detailLineEnd + QStringLiteral("values :") + detailLineEnd;
    // QHash has no fixed order, so these lines may come in a different order from run to run.
    for (auto it = keyMap.cbegin(); it != keyMap.cend(); ++it)
        text += QString::number(it.key()) + QLatin1Char(',') + valueText(it.key(), it.value()) + detailLineEnd;
    text += detailLineEnd + QStringLiteral("bound values :") + detailLineEnd;
    for (qsizetype p = 0; p < boundValues.size(); ++p) {
        // The position wraps around the ids: with ids 4, 7 and 9, position 4 gives 4 % 3 = 1, so
        // id 7. The test for an empty list prevents a modulo by zero.
        const int id = boundIds.isEmpty() ? 0 : boundIds.at(p % boundIds.size());
        text += QString::number(p) + QLatin1Char(',') + valueText(id, boundValues.at(p)) + detailLineEnd;
    }
    return text;
}
