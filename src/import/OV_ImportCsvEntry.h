/*
 * Offers the data of an import row in two ways: through typed getters and setters, and through the
 * numbered value() and setValue() that override those of OrveloItem. Both lead to the same block
 * behind r, whose type is only declared here. The static text helpers supply what value() returns
 * for the operation name, the file size and the duration, while the typed getters for size and
 * duration return plain numbers.
 */
#pragma once
// One row of an import job: a source file with its mapping, or one of the
// extra steps of a job (load the assortment, save, delete old prices, ...).
// The worker fills it while it runs the step. Copies share one data block;
// every setter makes the block private first.

#include "core/items/OV_ImportError.h"
#include "core/items/OrveloItem.h"

#include <QExplicitlySharedDataPointer>
#include <QList>
#include <QMetaType>
#include <QString>
#include <QUuid>
#include <QVariant>

// Kept incomplete, so a change to the stored fields does not touch this header. Members that copy
// or destroy r must therefore be defined in the .cpp file.
class OV_ImportCsvEntryData;

class OV_ImportCsvEntry : public OrveloItem
{
public:
    // Field keys (value / setValue).
    enum Field {
        FieldFlag8 = 8,
        // Ids have a meaning only together with the item's class: OV_ImportConstraint uses 356 to
        // 359 for other fields.
        FieldFilePath = 356,
        FieldFileName = 357,
        // setValue() takes a byte count here, but value() returns a text such as "1.0 kB";
        // FieldDuration works the same way with milliseconds.
        FieldFileSize = 358,
        FieldDuration = 359,
        FieldStatus = 360,
        FieldAssortment = 361,
        FieldAssortmentId = 362,
        FieldProgress = 363,
        FieldMaxProgress = 364,
        FieldItemsProcessed = 365,
        FieldNewItems = 366,
        FieldChangedItems = 367,
        FieldErrors = 368,
        FieldWarnings = 369,
        FieldActive = 370,
        // Read-only: setValue() accepts the key but stores nothing.
        FieldOperationName = 371,
        FieldMappingName = 372,
        FieldSequence = 373,
        FieldSupplierId = 374,
        FieldCodePage = 375,
        FieldXmlImport = 376,
        FieldRecoverDeletedArticles = 377,
        FieldAddLeadingZeros = 378,
        FieldFlag379 = 379,
        FieldText380 = 380,
        FieldUiFlags = 381,
        FieldArticleXGroup = 382
    };
    // Operation codes of a row.
    enum Operation {
        // The state of a new row; its operationName() is empty.
        OperationNone = 0,
        LoadAssortment = 1,
        ImportFile = 2,
        ConsistencyCheck = 3,
        DeleteOldPrices = 4,
        CalculateDataStatus = 5,
        SaveData = 6,
        DeleteProducts = 7
    };

    // A new row has its own id, is active, and has -1 for file size, duration and sequence.
    OV_ImportCsvEntry();
    OV_ImportCsvEntry(const OV_ImportCsvEntry &other);
    OV_ImportCsvEntry &operator=(const OV_ImportCsvEntry &other);
    ~OV_ImportCsvEntry() override;

    using OrveloItem::setValue;
    using OrveloItem::value;
    bool setValue(int fieldId, const QVariant &value) override;
    QVariant value(int fieldId) const override;
    int sequence() const override;
    void setSequence(int sequence) override;

    // The display name of an operation code; empty for an unknown one.
    static QString operationNameOf(int operation);
    // "1023.0 Bytes", "1.0 kB", ... ; empty for -1.
    static QString fileSizeText(qint64 bytes);
    // "59 sec", "1 min, 0 sec"; empty for -1.
    static QString durationText(qint64 milliseconds);

    QString filePath() const;
    // Leaves the file name as it was; call setFileName() as well when the name should follow the
    // path.
    void setFilePath(const QString &path);
    QString fileName() const;
    void setFileName(const QString &name);
    qint64 fileSize() const;
    void setFileSize(qint64 bytes);
    qint64 duration() const;
    void setDuration(qint64 milliseconds);
    QString status() const;
    void setStatus(const QString &status);
    QString assortment() const;
    void setAssortment(const QString &assortment);
    QUuid assortmentId() const;
    void setAssortmentId(const QUuid &id);
    int progress() const;
    void setProgress(int progress);
    int maxProgress() const;
    void setMaxProgress(int maximum);
    int itemsProcessed() const;
    void setItemsProcessed(int count);
    int newItems() const;
    void setNewItems(int count);
    int changedItems() const;
    void setChangedItems(int count);
    int errors() const;
    void setErrors(int count);
    int warnings() const;
    void setWarnings(int count);
    bool active() const;
    void setActive(bool on);
    // Has no setter, as the text follows from operation().
    QString operationName() const;
    QString mappingName() const;
    void setMappingName(const QString &name);
    QString supplierId() const;
    void setSupplierId(const QString &id);
    QString codePage() const;
    void setCodePage(const QString &codePage);
    bool xmlImport() const;
    void setXmlImport(bool on);
    bool recoverDeletedArticles() const;
    void setRecoverDeletedArticles(bool on);
    bool addLeadingZeros() const;
    void setAddLeadingZeros(bool on);
    QString uiFlags() const;
    void setUiFlags(const QString &flags);
    bool articleXGroup() const;
    void setArticleXGroup(bool on);

    // The properties from here on have no Field key, so value() and setValue() do not reach them.
    QUuid id() const;
    void setId(const QUuid &id);
    int operation() const;
    void setOperation(int operation);
    int importOption() const;
    void setImportOption(int option);
    QList<OV_ImportError> importErrors() const;
    void setImportErrors(const QList<OV_ImportError> &errors);
    QString changeLogPath() const;
    void setChangeLogPath(const QString &path);
    bool updateAssortmentData() const;
    void setUpdateAssortmentData(bool on);
    QUuid mappingId() const;
    void setMappingId(const QUuid &id);
    QUuid profileEntryId() const;
    void setProfileEntryId(const QUuid &id);
    int action() const;
    void setAction(int action);
    int articleXGroupOption() const;
    void setArticleXGroupOption(int option);
    bool checkCodelistEntries() const;
    void setCheckCodelistEntries(bool on);
    bool assortmentNotFromHeader() const;
    void setAssortmentNotFromHeader(bool on);

    // Compares the block pointers, not the contents: true for a fresh copy, false for two
    // separately created rows with equal values, and false once a setter has run on one of the
    // two.
    bool isSharedWith(const OV_ImportCsvEntry &other) const { return r == other.r; }

private:
    // Explicitly shared, so writing through r without r.detach() changes all copies of the row.
    QExplicitlySharedDataPointer<OV_ImportCsvEntryData> r;
};

// Lets a QVariant hold a row, which needs the public default constructor, copy constructor and
// destructor.
Q_DECLARE_METATYPE(OV_ImportCsvEntry)
