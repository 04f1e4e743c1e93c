#pragma once
// Rows of the two import reports: the product-data protocol of a partner
// import and the duplicate product-number report. Each row keeps its values
// in an implicitly shared record; default-constructed rows share one empty
// record until a setter detaches.

#include "core/items/OrveloItem.h"

#include <QExplicitlySharedDataPointer>
#include <QString>

class OV_ImportProtocolData;
class OV_ImportHstDuplicatesReportData;

class OV_ImportProtocol : public OrveloItem
{
public:
    // Status codes of the producers.
    enum Status { Handled = 0, CheckFailed = 2, ParseFailed = 3, FileMissing = 5, NotProcessed = 6 };
    // Field ids for value/setValue.
    enum Field { ErrorId = 356, EanId = 357, FileNameId = 358, ImportedId = 359 };

    OV_ImportProtocol();
    OV_ImportProtocol(const OV_ImportProtocol &other);
    OV_ImportProtocol &operator=(const OV_ImportProtocol &other);
    ~OV_ImportProtocol() override;

    using OrveloItem::setValue;
    using OrveloItem::value;
    bool setValue(int fieldId, const QVariant &value) override;
    QVariant value(int fieldId) const override;

    QString error() const;
    void setError(const QString &error);
    QString ean() const;
    void setEan(const QString &ean);
    QString fileName() const;
    void setFileName(const QString &fileName);
    // "Yes" or "No" as the producers write it.
    QString imported() const;
    void setImported(const QString &imported);
    int status() const;
    void setStatus(int status);

private:
    QExplicitlySharedDataPointer<OV_ImportProtocolData> r;
};

class OV_ImportHstDuplicatesReport : public OrveloItem
{
public:
    // Indexes for value/setValue.
    enum Field {
        ProductNumberIndex = 0,
        EanIndex = 1,
        PackageEanIndex = 2,
        PackageTypeIndex = 3,
        CreateDateIndex = 4,
        FileNameIndex = 5,
        BasicProductIndex = 6,
        StatusIndex = 7
    };
    // Codes for setStatus.
    enum StatusCode { NewCode = 10, OldCode = 20 };

    OV_ImportHstDuplicatesReport();
    OV_ImportHstDuplicatesReport(const OV_ImportHstDuplicatesReport &other);
    OV_ImportHstDuplicatesReport &operator=(const OV_ImportHstDuplicatesReport &other);
    ~OV_ImportHstDuplicatesReport() override;

    using OrveloItem::setValue;
    using OrveloItem::value;
    bool setValue(int index, const QVariant &value) override;
    QVariant value(int index) const override;

    QString productNumber() const;
    void setProductNumber(const QString &number);
    QString ean() const;
    void setEan(const QString &ean);
    QString packageEan() const;
    void setPackageEan(const QString &ean);
    QString packageType() const;
    void setPackageType(const QString &type);
    QString createDate() const;
    void setCreateDate(const QString &date);
    QString error() const;
    void setError(const QString &error);
    QString fileName() const;
    void setFileName(const QString &fileName);
    // "New" or "Old"; empty until a known code is set.
    QString status() const;
    // 10 gives "New", 20 "Old"; any other code keeps the status.
    void setStatus(int code);
    bool isBasicProduct() const;
    void setBasicProduct(bool basic);

private:
    QExplicitlySharedDataPointer<OV_ImportHstDuplicatesReportData> r;
};
