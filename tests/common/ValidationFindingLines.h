/*
 * Turns each validation finding into one text line of nine joined fields, so that two result lists
 * can be compared as plain string lists.
 */
#pragma once

#include "core/items/OV_ValidationError.h"

#include <QList>
#include <QStringList>

// Every field of each finding as one line, for comparing runs.
inline QStringList validationFindingLines(const QList<OV_ValidationError> &findings)
{
    QStringList lines;
    // Lines keep the order of the findings, so equal content in another order compares unequal. An
    // empty field still leaves its separator.
    for (const OV_ValidationError &f : findings)
        lines << QStringList{f.ean(),
                             f.articleId().toString(),
                             f.value(OV_ValidationError::FieldManufacturerNumber).toString(),
                             f.value(OV_ValidationError::FieldText1).toString(),
                             f.entryId().toString(),
                             f.entryName(),
                             f.error(),
                             f.customerError(),
                             QString::number(f.errorId())}
                     .join(QLatin1Char('|'));
    return lines;
}
