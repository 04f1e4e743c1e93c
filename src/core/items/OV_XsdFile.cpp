/*
 * Keeps a schema file's fields in a record of its own, outside the item's value map, and reads and
 * writes them by field id. The file content is held once, uncompressed; the compressed field is
 * converted on each read and write. Copies share the record until one of them is written to, which
 * holds because the setters detach before they write.
 */
#include "core/items/OV_XsdFile.h"

#include <QSharedData>
#include <QString>

class OV_XsdFileData : public QSharedData
{
public:
    QUuid id;
    QString schema;
    QString version;
    QString description;
    QByteArray fileData;
};

namespace {

// A UUID, or the 16 bytes of its RFC 4122 form; the null UUID otherwise.
QUuid uuidOf(const QVariant &value)
{
    if (value.metaType().id() == QMetaType::QUuid)
        return value.toUuid();
    const QByteArray bytes = value.toByteArray();
    // The size is tested first, so an empty or wrongly sized value gives the null UUID.
    return bytes.size() == 16 ? QUuid::fromRfc4122(bytes) : QUuid();
}

// The stored form back; empty for data not in that form (qUncompress
// warns about it, an empty column needs no warning).
QByteArray uncompressed(const QByteArray &stored)
{
    return stored.isEmpty() ? QByteArray() : qUncompress(stored);
}

} // namespace

OV_XsdFile::OV_XsdFile()
    : d(new OV_XsdFileData)
{
}

OV_XsdFile::OV_XsdFile(const OV_XsdFile &other) = default;

OV_XsdFile &OV_XsdFile::operator=(const OV_XsdFile &other)
{
    // Two parts are assigned: the base item's data and this class's record, which is shared and
    // not copied.
    OrveloItem::operator=(other);
    d = other.d;
    return *this;
}

OV_XsdFile::~OV_XsdFile() = default;

bool OV_XsdFile::setValue(int fieldId, const QVariant &value)
{
    switch (fieldId) {
    case FieldId: setId(uuidOf(value)); break;
    // QExplicitlySharedDataPointer does not detach on access, so without this call the write would
    // show in all copies. The id and file data cases detach inside their setters.
    case FieldSchema: d.detach(); d->schema = value.toString(); break;
    case FieldVersion: d.detach(); d->version = value.toString(); break;
    case FieldDescription: d.detach(); d->description = value.toString(); break;
    case FieldFileData: setFileData(value.toByteArray()); break;
    // Non-empty data that cannot be uncompressed leaves the file content empty.
    case FieldFileDataCompressed: setFileData(uncompressed(value.toByteArray())); break;
    default: break;
    }
    return true;
}

QVariant OV_XsdFile::value(int fieldId) const
{
    switch (fieldId) {
    case FieldId: return d->id;
    case FieldSchema: return d->schema;
    case FieldVersion: return d->version;
    case FieldDescription: return d->description;
    case FieldFileData: return d->fileData;
    // Compressed anew on every read, so callers that need it repeatedly should keep the result.
    case FieldFileDataCompressed: return qCompress(d->fileData, 9);
    default: return QVariant();
    }
}

void OV_XsdFile::setId(const QUuid &id)
{
    d.detach();
    d->id = id;
}

void OV_XsdFile::setFileData(const QByteArray &data)
{
    d.detach();
    d->fileData = data;
}
