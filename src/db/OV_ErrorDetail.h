#pragma once
// The detail texts of a failed statement: the rows it was writing and the
// diagnostic block of a multi-row INSERT. Values of secret columns (the
// table definition's secret flag) are written as "***".

#include "core/datadef/OV_TableDef.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QVariant>

class OrveloItem;

class OV_ErrorDetail
{
public:
    static const QString masked;

    explicit OV_ErrorDetail(const OV_TableDef &tableDef);

    bool isSecret(int fieldId) const { return m_secretIds.contains(fieldId); }
    // The value as text, or "***" for a set value of a secret field.
    QString valueText(int fieldId, const QVariant &value) const;

    // A header of "column-fieldId" pairs in column order, then one line per
    // row with its values; ";"-separated, lines joined by CR LF.
    QString rowsText(const QList<const OrveloItem *> &rows) const;

    // The block after the rows of a failed multi-row INSERT: table name,
    // bound field ids (each followed by separator), the key map and the
    // values bound to the statement (position, value), position p belonging
    // to field id boundIds[p % boundIds.size()].
    QString insertBlock(const QList<int> &boundIds, const QHash<int, QVariant> &keyMap,
                        const QVariantList &boundValues, const QString &separator) const;

private:
    OV_TableDef m_tableDef;
    QSet<int> m_secretIds;
};
