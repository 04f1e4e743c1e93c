#pragma once

#include "core/items/OrveloItem.h"

#include <QByteArray>
#include <QExplicitlySharedDataPointer>
#include <QMetaType>
#include <QUuid>
#include <QVariant>

class OV_XsdFileData;

// One stored schema file (a row of "XsdSchema"). The file is kept
// uncompressed in FileData; FileDataCompressed is the form the column holds
// (qCompress at level 9: big-endian length, then the zlib stream).
class OV_XsdFile : public OrveloItem
{
public:
    enum Field {
        FieldId = 356,
        FieldSchema = 357,
        FieldVersion = 358,
        FieldDescription = 359,
        FieldFileData = 360,
        FieldFileDataCompressed = 361
    };

    OV_XsdFile();
    OV_XsdFile(const OV_XsdFile &other);
    OV_XsdFile &operator=(const OV_XsdFile &other);
    ~OV_XsdFile() override;

    using OrveloItem::setValue;
    using OrveloItem::value;
    // Unknown ids change nothing; the result is true for every id.
    bool setValue(int fieldId, const QVariant &value) override;
    // The invalid variant for unknown ids.
    QVariant value(int fieldId) const override;

    void setId(const QUuid &id);
    void setFileData(const QByteArray &data);

private:
    QExplicitlySharedDataPointer<OV_XsdFileData> d;
};

Q_DECLARE_METATYPE(OV_XsdFile)
