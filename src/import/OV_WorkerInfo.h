#pragma once
// The progress message a background worker sends to whoever runs its job:
// a type code, a text, six numbers and two optional lists (errors of type
// 20, job rows of type 19). Implicitly shared: copies share one record and
// every setter detaches first, so an info can be read on one thread while a
// copy is changed on another.

#include "core/items/OV_ImportError.h"
#include "import/OV_ImportCsvEntry.h"

#include <QList>
#include <QMetaType>
#include <QSharedDataPointer>
#include <QString>

class OV_WorkerInfoData;

class OV_WorkerInfo
{
public:
    // Type codes.
    enum Type {
        LogText = 0,
        RowFinished = 1,
        JobCancelled = 2,
        DetailMessage = 3,
        DetailMaximum = 4,
        DetailValue = 5,
        Maximum = 6,
        Value = 7,
        JobStarted = 8,
        JobFinished = 9,
        StepStarted = 10,
        StepFinished = 11,
        RowState = 12,
        ChangeLogFile = 15,
        RowStatistics = 17,
        RowFinalStatistics = 18,
        EntryList = 19,
        ErrorList = 20
    };
    // Row states carried in value2 of RowState.
    enum RowStateCode { RowInactive = 13, RowProcessing = 14 };

    OV_WorkerInfo();
    explicit OV_WorkerInfo(const QString &text);
    OV_WorkerInfo(int type, const QString &text, int value1, int value2 = 0, int newItems = 0,
                  int changedItems = 0, int errorCount = 0);
    OV_WorkerInfo(int type, int value1, int value2 = 0, int newItems = 0, int changedItems = 0,
                  int errorCount = 0);
    explicit OV_WorkerInfo(const QList<OV_ImportCsvEntry> &entries);
    explicit OV_WorkerInfo(const QList<OV_ImportError> &errors);
    OV_WorkerInfo(const OV_WorkerInfo &other);
    OV_WorkerInfo &operator=(const OV_WorkerInfo &other);
    ~OV_WorkerInfo();

    int type() const;
    QString text() const;
    int value1() const;
    int value2() const;
    int newItems() const;
    int changedItems() const;
    int errorCount() const;
    // Copies; empty when the info carries no list.
    QList<OV_ImportError> errors() const;
    QList<OV_ImportCsvEntry> entries() const;
    bool hasErrors() const;
    bool hasEntries() const;
    int jobErrors() const;

    void setType(int type);
    void setText(const QString &text);
    void setValue1(int value);
    void setValue2(int value);
    void setErrors(const QList<OV_ImportError> &errors);
    void setEntries(const QList<OV_ImportCsvEntry> &entries);
    void setJobErrors(int count);

    // Whether both infos share one record (no copy made yet).
    bool isSharedWith(const OV_WorkerInfo &other) const { return d == other.d; }

    // Registers the type under the name "OV_WorkerInfo"; runs when the
    // application object is made, and may be called again.
    static void registerMetaType();

private:
    QSharedDataPointer<OV_WorkerInfoData> d;
};

Q_DECLARE_METATYPE(OV_WorkerInfo)
