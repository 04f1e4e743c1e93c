#pragma once

#include "core/items/OV_UuidValue.h"

#include <QSharedData>
#include <QString>
#include <QUuid>
#include <QVariant>

#include <array>

// The record layout shared by the ECLASS text rows: id 358 (UUID), the id of
// the row the text belongs to 359 (UUID), language id 360, then TextCount
// texts from 361 on.
template<int TextCount>
class OV_EClassTextRecord : public QSharedData
{
public:
    enum : int { FirstField = 358, LastField = 360 + TextCount };

    static bool hasField(int fieldId) { return fieldId >= FirstField && fieldId <= LastField; }

    // Writes a field of the record; the caller checks hasField first.
    void write(int fieldId, const QVariant &value)
    {
        switch (fieldId) {
        case 358: id = OV_UuidValue::fromUuidOrBytes(value); break;
        case 359: ownerId = OV_UuidValue::fromUuidOrBytes(value); break;
        case 360: languageId = value.toInt(); break;
        default: texts[fieldId - 361] = value.toString(); break;
        }
    }

    QVariant read(int fieldId) const
    {
        if (!hasField(fieldId))
            return QVariant();
        switch (fieldId) {
        case 358: return id;
        case 359: return ownerId;
        case 360: return languageId;
        default: return texts[fieldId - 361];
        }
    }

    QUuid id;
    QUuid ownerId;
    qint32 languageId = 0;
    std::array<QString, TextCount> texts;
};
