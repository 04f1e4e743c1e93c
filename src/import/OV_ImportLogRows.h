#pragma once
// Rows of the two import reports: the product-data protocol of a partner
// import and the duplicate product-number report.

#include <QDateTime>
#include <QString>

class OV_ImportProtocol
{
public:
    // Status codes.
    enum Status { EmptyEan = 0, Rejected = 2, KeyFieldsMissing = 4 };

    int status() const { return m_status; }
    void setStatus(int status) { m_status = status; }
    QString error() const { return m_error; }
    void setError(const QString &error) { m_error = error; }
    QString ean() const { return m_ean; }
    void setEan(const QString &ean) { m_ean = ean; }
    QString file() const { return m_file; }
    void setFile(const QString &file) { m_file = file; }
    bool imported() const { return m_imported; }
    void setImported(bool on) { m_imported = on; }
    // "Yes" or "No".
    QString importedText() const { return m_imported ? QStringLiteral("Yes") : QStringLiteral("No"); }

private:
    int m_status = 0;
    QString m_error;
    QString m_ean;
    QString m_file;
    bool m_imported = false;
};

class OV_ImportHstDuplicatesReport
{
public:
    QString status;
    QString productNumber;
    QString ean;
    QString packageEan;
    QString packageType;
    bool basicProduct = false;
    QDateTime createDate;
    QString fileName;
    QString error;
};
