/*
 * Holds the values of the two report rows in reference-counted records and gives access to them by
 * named getters and setters or by a numeric field id. A new row points at one empty record per
 * type, and copying a row copies only the pointer. Each setter that stores something detaches
 * first, so the row gets a record of its own before the write. setValue converts the variant and
 * goes through the named setters, while value reads the record directly.
 */
#include "import/OV_ImportLogRows.h"

#include <QSharedData>
#include <QVariant>

// Complete only in this source file, so the members of the row class that copy or release the
// pointer must be defined here too.
class OV_ImportProtocolData : public QSharedData
{
public:
    QString error;
    QString ean;
    QString imported;
    QString fileName;
    // Has no field id, so it is reached through status() and setStatus() alone.
    int status = 0;
};

class OV_ImportHstDuplicatesReportData : public QSharedData
{
public:
    QString productNumber;
    QString ean;
    QString packageEan;
    QString packageType;
    QString createDate;
    QString error;
    QString fileName;
    // Keeps the text made by setStatus, not the code it was given.
    QString status;
    bool isBasicProduct = false;
};

namespace {
namespace importlogrows {

OV_ImportProtocolData *emptyProtocolRecord()
{
    // The static pointer holds a reference of its own, so the record outlives the rows that use
    // it. It also keeps the count above one while a row points here, which makes the row's first
    // detach() copy the record.
    static const QExplicitlySharedDataPointer<OV_ImportProtocolData> record(new OV_ImportProtocolData);
    return record.data();
}

OV_ImportHstDuplicatesReportData *emptyDuplicateRecord()
{
    static const QExplicitlySharedDataPointer<OV_ImportHstDuplicatesReportData> record(
        new OV_ImportHstDuplicatesReportData);
    return record.data();
}

} // namespace importlogrows
} // namespace

// ---- OV_ImportProtocol ----

OV_ImportProtocol::OV_ImportProtocol() : r(importlogrows::emptyProtocolRecord()) {}
OV_ImportProtocol::OV_ImportProtocol(const OV_ImportProtocol &other) = default;

OV_ImportProtocol &OV_ImportProtocol::operator=(const OV_ImportProtocol &other)
{
    // The base part has to be assigned by hand, as a written-out operator does not do it. Both
    // rows then share one record until a setter runs on either.
    OrveloItem::operator=(other);
    r = other.r;
    return *this;
}

OV_ImportProtocol::~OV_ImportProtocol() = default;

// An unknown id changes nothing and still returns true, so the result does not tell whether a
// value was stored.
bool OV_ImportProtocol::setValue(int fieldId, const QVariant &value)
{
    switch (fieldId) {
    case ErrorId: setError(value.toString()); break;
    case EanId: setEan(value.toString()); break;
    case FileNameId: setFileName(value.toString()); break;
    case ImportedId: setImported(value.toString()); break;
    default: break;
    }
    return true;
}

QVariant OV_ImportProtocol::value(int fieldId) const
{
    switch (fieldId) {
    case ErrorId: return r->error;
    case EanId: return r->ean;
    case FileNameId: return r->fileName;
    case ImportedId: return r->imported;
    default: return QVariant();
    }
}

QString OV_ImportProtocol::error() const { return r->error; }
QString OV_ImportProtocol::ean() const { return r->ean; }
QString OV_ImportProtocol::fileName() const { return r->fileName; }
QString OV_ImportProtocol::imported() const { return r->imported; }
int OV_ImportProtocol::status() const { return r->status; }

void OV_ImportProtocol::setError(const QString &error)
{
    // An explicitly shared pointer does not copy on write by itself. Without this call the text
    // would also appear in each row sharing the record, including new rows on the empty one.
    r.detach();
    r->error = error;
}

void OV_ImportProtocol::setEan(const QString &ean)
{
    r.detach();
    r->ean = ean;
}

void OV_ImportProtocol::setFileName(const QString &fileName)
{
    r.detach();
    r->fileName = fileName;
}

void OV_ImportProtocol::setImported(const QString &imported)
{
    r.detach();
    r->imported = imported;
}

void OV_ImportProtocol::setStatus(int status)
{
    r.detach();
    r->status = status;
}

// ---- OV_ImportHstDuplicatesReport ----

OV_ImportHstDuplicatesReport::OV_ImportHstDuplicatesReport() : r(importlogrows::emptyDuplicateRecord()) {}
OV_ImportHstDuplicatesReport::OV_ImportHstDuplicatesReport(const OV_ImportHstDuplicatesReport &other) = default;

OV_ImportHstDuplicatesReport &OV_ImportHstDuplicatesReport::operator=(const OV_ImportHstDuplicatesReport &other)
{
    // As in the protocol row, the base values are copied first and the record is shared
    // afterwards.
    OrveloItem::operator=(other);
    r = other.r;
    return *this;
}

OV_ImportHstDuplicatesReport::~OV_ImportHstDuplicatesReport() = default;

bool OV_ImportHstDuplicatesReport::setValue(int index, const QVariant &value)
{
    switch (index) {
    case ProductNumberIndex: setProductNumber(value.toString()); break;
    case EanIndex: setEan(value.toString()); break;
    case PackageEanIndex: setPackageEan(value.toString()); break;
    case PackageTypeIndex: setPackageType(value.toString()); break;
    case CreateDateIndex: setCreateDate(value.toString()); break;
    case FileNameIndex: setFileName(value.toString()); break;
    // By Qt's conversion a text is true unless it is empty, "0" or "false".
    case BasicProductIndex: setBasicProduct(value.toBool()); break;
    // Expects the code, not the text that value() returns: 20 stores "Old", while the text "New"
    // converts to 0 and leaves the status as it was.
    case StatusIndex: setStatus(value.toInt()); break;
    default: break;
    }
    return true;
}

QVariant OV_ImportHstDuplicatesReport::value(int index) const
{
    switch (index) {
    case ProductNumberIndex: return r->productNumber;
    case EanIndex: return r->ean;
    case PackageEanIndex: return r->packageEan;
    case PackageTypeIndex: return r->packageType;
    case CreateDateIndex: return r->createDate;
    case FileNameIndex: return r->fileName;
    case BasicProductIndex: return r->isBasicProduct;
    case StatusIndex: return r->status;
    default: return QVariant();
    }
}

QString OV_ImportHstDuplicatesReport::productNumber() const { return r->productNumber; }
QString OV_ImportHstDuplicatesReport::ean() const { return r->ean; }
QString OV_ImportHstDuplicatesReport::packageEan() const { return r->packageEan; }
QString OV_ImportHstDuplicatesReport::packageType() const { return r->packageType; }
QString OV_ImportHstDuplicatesReport::createDate() const { return r->createDate; }
QString OV_ImportHstDuplicatesReport::error() const { return r->error; }
QString OV_ImportHstDuplicatesReport::fileName() const { return r->fileName; }
QString OV_ImportHstDuplicatesReport::status() const { return r->status; }
bool OV_ImportHstDuplicatesReport::isBasicProduct() const { return r->isBasicProduct; }

void OV_ImportHstDuplicatesReport::setProductNumber(const QString &number)
{
    r.detach();
    r->productNumber = number;
}

void OV_ImportHstDuplicatesReport::setEan(const QString &ean)
{
    r.detach();
    r->ean = ean;
}

void OV_ImportHstDuplicatesReport::setPackageEan(const QString &ean)
{
    r.detach();
    r->packageEan = ean;
}

void OV_ImportHstDuplicatesReport::setPackageType(const QString &type)
{
    r.detach();
    r->packageType = type;
}

void OV_ImportHstDuplicatesReport::setCreateDate(const QString &date)
{
    r.detach();
    r->createDate = date;
}

void OV_ImportHstDuplicatesReport::setError(const QString &error)
{
    r.detach();
    r->error = error;
}

void OV_ImportHstDuplicatesReport::setFileName(const QString &fileName)
{
    r.detach();
    r->fileName = fileName;
}

void OV_ImportHstDuplicatesReport::setStatus(int code)
{
    // Checked before the detach, so an unknown code does not cost the row a copy of a shared
    // record.
    if (code != NewCode && code != OldCode)
        return;
    r.detach();
    r->status = code == NewCode ? QStringLiteral("New") : QStringLiteral("Old");
}

void OV_ImportHstDuplicatesReport::setBasicProduct(bool basic)
{
    r.detach();
    r->isBasicProduct = basic;
}
