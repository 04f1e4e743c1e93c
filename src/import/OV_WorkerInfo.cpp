/*
 * Keeps the data of a progress message in a shared record behind a copyable handle. Each
 * constructor makes its own record; getters read through the const pointer and so never copy it,
 * while the non-const access in a setter gives the handle a private copy if others still share the
 * record. The last part makes the message usable in queued signals.
 */
#include "import/OV_WorkerInfo.h"

#include <QCoreApplication>

#include <optional>

class OV_WorkerInfoData : public QSharedData
{
public:
    int type = 0;
    QString text;
    int value1 = 0;
    int value2 = 0;
    int newItems = 0;
    int changedItems = 0;
    int errorCount = 0;
    // An optional keeps "no list" apart from an empty one: once an empty list is set, hasErrors()
    // is true although errors() holds nothing.
    std::optional<QList<OV_ImportError>> errors;
    std::optional<QList<OV_ImportCsvEntry>> entries;
    // No constructor fills this; it stays 0 until setJobErrors() is called.
    int jobErrors = 0;
};

OV_WorkerInfo::OV_WorkerInfo()
    : d(new OV_WorkerInfoData)
{
}

OV_WorkerInfo::OV_WorkerInfo(const QString &text)
    : d(new OV_WorkerInfoData)
{
    d->text = text;
}

OV_WorkerInfo::OV_WorkerInfo(int type, const QString &text, int value1, int value2, int newItems,
                             int changedItems, int errorCount)
    : d(new OV_WorkerInfoData)
{
    d->type = type;
    d->text = text;
    d->value1 = value1;
    d->value2 = value2;
    d->newItems = newItems;
    d->changedItems = changedItems;
    d->errorCount = errorCount;
}

OV_WorkerInfo::OV_WorkerInfo(int type, int value1, int value2, int newItems, int changedItems, int errorCount)
    : OV_WorkerInfo(type, QString(), value1, value2, newItems, changedItems, errorCount)
{
}

OV_WorkerInfo::OV_WorkerInfo(const QList<OV_ImportCsvEntry> &entries)
    : d(new OV_WorkerInfoData)
{
    d->type = EntryList;
    d->entries = entries;
}

OV_WorkerInfo::OV_WorkerInfo(const QList<OV_ImportError> &errors)
    : d(new OV_WorkerInfoData)
{
    d->type = ErrorList;
    d->errors = errors;
}

// Defaulted here because OV_WorkerInfoData is incomplete in the header, and QSharedDataPointer
// needs the full type to copy or delete the record.
OV_WorkerInfo::OV_WorkerInfo(const OV_WorkerInfo &other) = default;
OV_WorkerInfo &OV_WorkerInfo::operator=(const OV_WorkerInfo &other) = default;
OV_WorkerInfo::~OV_WorkerInfo() = default;

int OV_WorkerInfo::type() const { return d->type; }
QString OV_WorkerInfo::text() const { return d->text; }
int OV_WorkerInfo::value1() const { return d->value1; }
int OV_WorkerInfo::value2() const { return d->value2; }
int OV_WorkerInfo::newItems() const { return d->newItems; }
int OV_WorkerInfo::changedItems() const { return d->changedItems; }
int OV_WorkerInfo::errorCount() const { return d->errorCount; }
QList<OV_ImportError> OV_WorkerInfo::errors() const { return d->errors.value_or(QList<OV_ImportError>()); }
QList<OV_ImportCsvEntry> OV_WorkerInfo::entries() const
{
    return d->entries.value_or(QList<OV_ImportCsvEntry>());
}
bool OV_WorkerInfo::hasErrors() const { return d->errors.has_value(); }
bool OV_WorkerInfo::hasEntries() const { return d->entries.has_value(); }
int OV_WorkerInfo::jobErrors() const { return d->jobErrors; }

void OV_WorkerInfo::setType(int type) { d->type = type; }
void OV_WorkerInfo::setText(const QString &text) { d->text = text; }
void OV_WorkerInfo::setValue1(int value) { d->value1 = value; }
void OV_WorkerInfo::setValue2(int value) { d->value2 = value; }
// Replaces the list alone; unlike the list constructors, it leaves the type code as it was.
void OV_WorkerInfo::setErrors(const QList<OV_ImportError> &errors) { d->errors = errors; }
void OV_WorkerInfo::setEntries(const QList<OV_ImportCsvEntry> &entries) { d->entries = entries; }
void OV_WorkerInfo::setJobErrors(int count) { d->jobErrors = count; }

void OV_WorkerInfo::registerMetaType()
{
    // The names serve look-ups by string, such as queued connections made with SIGNAL() and
    // SLOT().
    qRegisterMetaType<OV_WorkerInfo>("OV_WorkerInfo");
    qRegisterMetaType<OV_ImportCsvEntry>("OV_ImportCsvEntry");
    qRegisterMetaType<QList<OV_ImportCsvEntry>>("QList<OV_ImportCsvEntry>");
    qRegisterMetaType<OV_ImportError>("OV_ImportError");
    qRegisterMetaType<QList<OV_ImportError>>("QList<OV_ImportError>");
}

// Registered as soon as the application object exists.
static void ivRegisterWorkerInfoAtStart()
{
    OV_WorkerInfo::registerMetaType();
}

// Runs from QCoreApplication's constructor, or at once when the application object already exists.
Q_COREAPP_STARTUP_FUNCTION(ivRegisterWorkerInfoAtStart)
