/*
 * Stores an import row on two levels and copies each level only when it is written. A row points
 * to its own block (path tail, counters, id), and that block points to an entry part with the
 * settings that several rows can have in common. Setters detach the block first, since the
 * explicitly shared pointer does not do so by itself; a write through entry then copies the entry
 * part if others hold it. Getters read the part through shared(), which does not copy. value() and
 * setValue() map numeric field keys to the same members, and the macros generate the simple
 * accessor pairs.
 */
#include "import/OV_ImportCsvEntry.h"

#include <QCoreApplication>
#include <QSharedDataPointer>
#include <QStringView>

// A named namespace: OV_ImportCsvEntryData, which has external linkage,
// holds a pointer to it.
namespace importcsventry {

// What the rows of one profile entry have in common (a job lists one row
// per file): the copies of a row share it until one of them changes it.
class EntryPart : public QSharedData
{
public:
    // The file path up to its last "/" (with it).
    QString folder;
    // A field belongs in this part when the rows of one profile entry normally agree on it. A
    // value that differs per row would give each row its own copy of the whole part.
    QString assortment;
    QUuid assortmentId;
    QString mappingName;
    QString supplierId;
    QString codePage;
    // Has no getter or setter of its own, like flag379 and flag8; these three are reached through
    // value() and setValue().
    QString text380;
    QString uiFlags;
    QString changeLogPath;
    QUuid mappingId;
    QUuid profileEntryId;
    int importOption = 0;
    int action = 30;
    int articleXGroupOption = 0;
    bool xmlImport = false;
    bool recoverDeletedArticles = false;
    bool addLeadingZeros = false;
    bool flag379 = false;
    bool articleXGroup = false;
    bool flag8 = false;
    bool updateAssortmentData = false;
    bool checkCodelistEntries = true;
    bool assortmentNotFromHeader = false;
};

} // namespace importcsventry

namespace {

using importcsventry::EntryPart;

// Texts are the same only when both are null or both are not.
bool sameValue(const QString &a, const QString &b)
{
    // QString's == treats a null and an empty text as equal, so nullness is compared as well.
    // Without that, setting "" on a field that is null would count as no change and be dropped.
    return a.isNull() == b.isNull() && a == b;
}

// Serves the bool, int and QUuid fields, where == is enough. For two QString arguments the
// overload above is preferred, so the null rule holds there.
template <typename T>
bool sameValue(const T &a, const T &b)
{
    return a == b;
}

// The part a new row starts with, so that creating a row does not allocate an EntryPart.
const QSharedDataPointer<EntryPart> &defaultEntryPart()
{
    // The static pointer keeps one reference for good. A row that writes to its part therefore
    // finds it shared and gets a copy, and the defaults stay unchanged for the next new row.
    static const QSharedDataPointer<EntryPart> part(new EntryPart);
    return part;
}

} // namespace

// detach() copies this block member by member: the copy keeps the id and takes a reference to the
// same entry part. Changing the progress of a copied row thus does not duplicate the texts in
// EntryPart.
class OV_ImportCsvEntryData : public QSharedData
{
public:
    // The file path after the entry part's folder.
    QString pathTail;
    // The file name when it is not pathTail.
    QString fileName;
    // While this is true, fileName is null and the name is read from pathTail, so equal texts are
    // stored once. setFileName() keeps the two members in step; do not set one without the other.
    bool nameIsTail = true;
    bool active = true;
    // -1 means not known, here and for the duration, and is shown as an empty text. 0 is a real
    // value, shown as "0.0 Bytes" or "0 sec".
    qint64 fileSize = -1;
    qint64 duration = -1;
    QString status;
    int progress = 0;
    int maxProgress = 100;
    int itemsProcessed = 0;
    int newItems = 0;
    int changedItems = 0;
    int errors = 0;
    int warnings = 0;
    // -1 means no position; value() then returns an invalid QVariant instead of the number.
    int sequence = -1;
    int operation = 0;
    // Created once per new row. Copies keep it even after they are changed, so several row objects
    // can carry the same id until setId() is called.
    QUuid id = QUuid::createUuid();
    QList<OV_ImportError> importErrors;
    // Non-const access through this pointer detaches, so even a read through it could copy the
    // part. Use shared() for reading.
    QSharedDataPointer<EntryPart> entry = defaultEntryPart();

    const EntryPart &shared() const { return *entry.constData(); }
    // A null folder means that the path has no "/". The tail is then the whole path and is
    // returned as it is.
    QString filePath() const { return shared().folder.isNull() ? pathTail : shared().folder + pathTail; }
    QString fileName_() const { return nameIsTail ? pathTail : fileName; }
    // Splits the path after its last "/": "C:/data/a.csv" gives cut 8, folder "C:/data/" and tail
    // "a.csv". A backslash does not split, so a path with backslashes only goes whole into
    // pathTail.
    void setFilePath(const QString &path)
    {
        // Read before pathTail changes: with nameIsTail set, the name is stored only there and
        // would otherwise turn into the new tail.
        const QString name = fileName_();
        // Without a "/" lastIndexOf gives -1, so cut is 0 and there is no folder part.
        const qsizetype cut = path.lastIndexOf(QLatin1Char('/')) + 1;
        if (cut == 0) {
            // Tested first because the assignment detaches: a row that has no folder keeps sharing
            // its entry part.
            if (!shared().folder.isNull())
                entry->folder = QString();
            pathTail = path;
        } else {
            // The folder of the rows before is not copied again.
            if (shared().folder.isNull() || QStringView(path).left(cut) != QStringView(shared().folder))
                entry->folder = path.left(cut);
            pathTail = path.mid(cut);
        }
        // Compares the kept name with the new tail. A new path does not rename the row: on a fresh
        // row the name is still null after the path "C:/data/a.csv" is set, and
        // setFileName("a.csv") then finds it equal to the tail.
        setFileName(name);
    }
    void setFileName(const QString &name)
    {
        // Relies on pathTail being up to date, which is why setFilePath() calls this last. A null
        // name and an empty tail count as different, so a null name stays null.
        nameIsTail = sameValue(name, pathTail);
        fileName = nameIsTail ? QString() : name;
    }
};

namespace {

// A row's fields live in its own data: the rows share one empty item payload
// (a job lists one row per file).
const OrveloItem &emptyItem()
{
    // Built on first use, so a row created during static initialization elsewhere still finds it
    // ready.
    static const OrveloItem item;
    return item;
}

} // namespace

// Copies the common empty item into the base instead of default-constructing one. The row block is
// new and brings its own id.
OV_ImportCsvEntry::OV_ImportCsvEntry()
    : OrveloItem(emptyItem()), r(new OV_ImportCsvEntryData)
{
}

// Copies the base and the pointer r, not the row data. Defaulted here and not in the header
// because the shared pointer needs the complete OV_ImportCsvEntryData to copy and release it; the
// same goes for the destructor.
OV_ImportCsvEntry::OV_ImportCsvEntry(const OV_ImportCsvEntry &other) = default;

OV_ImportCsvEntry &OV_ImportCsvEntry::operator=(const OV_ImportCsvEntry &other)
{
    // The base has state of its own; assigning r alone would leave the old item's state in place.
    OrveloItem::operator=(other);
    r = other.r;
    return *this;
}

OV_ImportCsvEntry::~OV_ImportCsvEntry() = default;

// Translated at each call, so the text follows the translators installed at that moment. The
// literals stay inside translate() so that lupdate can collect them. OperationNone has no case and
// gives an empty text.
QString OV_ImportCsvEntry::operationNameOf(int operation)
{
    switch (operation) {
    case LoadAssortment: return QCoreApplication::translate("OV_ImportCsvEntry", "Load assortment");
    case ImportFile: return QCoreApplication::translate("OV_ImportCsvEntry", "Import file");
    case ConsistencyCheck: return QCoreApplication::translate("OV_ImportCsvEntry", "consistency check");
    case DeleteOldPrices: return QCoreApplication::translate("OV_ImportCsvEntry", "delete old prices");
    case CalculateDataStatus: return QCoreApplication::translate("OV_ImportCsvEntry", "calculate data status");
    case SaveData: return QCoreApplication::translate("OV_ImportCsvEntry", "save data");
    case DeleteProducts: return QCoreApplication::translate("OV_ImportCsvEntry", "deleting products");
    default: return QString();
    }
}

// Divides by 1024 until the number is at most 1023 and counts the steps to pick the unit: 3145728
// becomes 3072, then 3, which gives "3.0 MB".
QString OV_ImportCsvEntry::fileSizeText(qint64 bytes)
{
    if (bytes == -1)
        return QString();
    static const char *const units[] = {" Bytes", " kB", " MB", " GB"};
    int divisions = 0;
    // The limit of three steps keeps the index inside units. Larger sizes stay in the last unit,
    // so 5 * 1024^4 bytes gives "5120.0 GB".
    while (bytes > 1023 && divisions < 3) {
        bytes /= 1024;
        ++divisions;
    }
    return QString::number(double(bytes), 'f', 1) + QLatin1String(units[divisions]);
}

// Cuts to whole seconds and has no unit above minutes: 999 gives "0 sec", 61500 gives "1 min, 1
// sec" and 3600000 gives "60 min, 0 sec".
QString OV_ImportCsvEntry::durationText(qint64 milliseconds)
{
    if (milliseconds == -1)
        return QString();
    const qint64 seconds = milliseconds / 1000;
    const qint64 minutes = seconds / 60;
    const qint64 rest = seconds % 60;
    if (minutes == 0)
        return QStringLiteral("%1 sec").arg(rest);
    return QStringLiteral("%1 min, %2 sec").arg(minutes).arg(rest);
}

// Returns true for every field id; an unknown id changes nothing. A value that cannot be converted
// is not rejected but stored as the default of the conversion, such as 0 from toInt().
bool OV_ImportCsvEntry::setValue(int fieldId, const QVariant &value)
{
    switch (fieldId) {
    // With no setter to call, the case detaches by itself. r.detach() must come first: r-> does
    // not copy, so without it the other copies of this row would change too. The entry pointer
    // then detaches on its own.
    case FieldFlag8: r.detach(); r->entry->flag8 = value.toBool(); break;
    case FieldFilePath: setFilePath(value.toString()); break;
    case FieldFileName: setFileName(value.toString()); break;
    // Takes the byte count, not the text that value() returns for this field. A -1 held as an
    // integer wraps to the largest unsigned number and becomes -1 again in the cast, so "not
    // known" can be set this way.
    case FieldFileSize: setFileSize(qint64(value.toULongLong())); break;
    case FieldDuration: setDuration(qint64(value.toULongLong())); break;
    case FieldStatus: setStatus(value.toString()); break;
    case FieldAssortment: setAssortment(value.toString()); break;
    case FieldAssortmentId: setAssortmentId(value.toUuid()); break;
    case FieldProgress: setProgress(value.toInt()); break;
    case FieldMaxProgress: setMaxProgress(value.toInt()); break;
    case FieldItemsProcessed: setItemsProcessed(value.toInt()); break;
    case FieldNewItems: setNewItems(value.toInt()); break;
    case FieldChangedItems: setChangedItems(value.toInt()); break;
    case FieldErrors: setErrors(value.toInt()); break;
    case FieldWarnings: setWarnings(value.toInt()); break;
    case FieldActive: setActive(value.toBool()); break;
    // Derived from the operation code, so a value given here is ignored.
    case FieldOperationName: break;
    case FieldMappingName: setMappingName(value.toString()); break;
    case FieldSequence: setSequence(value.toInt()); break;
    case FieldSupplierId: setSupplierId(value.toString()); break;
    case FieldCodePage: setCodePage(value.toString()); break;
    case FieldXmlImport: setXmlImport(value.toBool()); break;
    case FieldRecoverDeletedArticles: setRecoverDeletedArticles(value.toBool()); break;
    case FieldAddLeadingZeros: setAddLeadingZeros(value.toBool()); break;
    case FieldFlag379: r.detach(); r->entry->flag379 = value.toBool(); break;
    case FieldText380: r.detach(); r->entry->text380 = value.toString(); break;
    case FieldUiFlags: setUiFlags(value.toString()); break;
    case FieldArticleXGroup: setArticleXGroup(value.toBool()); break;
    default: break;
    }
    return true;
}

// Answers from the row data alone; an unknown id gives an invalid QVariant and is not passed on to
// OrveloItem.
QVariant OV_ImportCsvEntry::value(int fieldId) const
{
    const EntryPart &e = r->shared();
    switch (fieldId) {
    case FieldFlag8: return e.flag8;
    case FieldFilePath: return r->filePath();
    case FieldFileName: return r->fileName_();
    // Display text, as for the duration. Code that needs the numbers calls fileSize() or
    // duration().
    case FieldFileSize: return fileSizeText(r->fileSize);
    case FieldDuration: return durationText(r->duration);
    case FieldStatus: return r->status;
    case FieldAssortment: return e.assortment;
    case FieldAssortmentId: return e.assortmentId;
    case FieldProgress: return r->progress;
    case FieldMaxProgress: return r->maxProgress;
    case FieldItemsProcessed: return r->itemsProcessed;
    case FieldNewItems: return r->newItems;
    case FieldChangedItems: return r->changedItems;
    case FieldErrors: return r->errors;
    case FieldWarnings: return r->warnings;
    case FieldActive: return r->active;
    case FieldOperationName: return operationName();
    case FieldMappingName: return e.mappingName;
    case FieldSequence: return r->sequence == -1 ? QVariant() : QVariant(r->sequence);
    case FieldSupplierId: return e.supplierId;
    case FieldCodePage: return e.codePage;
    case FieldXmlImport: return e.xmlImport;
    case FieldRecoverDeletedArticles: return e.recoverDeletedArticles;
    case FieldAddLeadingZeros: return e.addLeadingZeros;
    case FieldFlag379: return e.flag379;
    case FieldText380: return e.text380;
    case FieldUiFlags: return e.uiFlags;
    case FieldArticleXGroup: return e.articleXGroup;
    default: return QVariant();
    }
}

int OV_ImportCsvEntry::sequence() const { return r->sequence; }
void OV_ImportCsvEntry::setSequence(int sequence) { r.detach(); r->sequence = sequence; }

QString OV_ImportCsvEntry::filePath() const { return r->filePath(); }
// The method of the same name in the row block works on whatever block r points to, so the detach
// has to happen here.
void OV_ImportCsvEntry::setFilePath(const QString &path)
{
    r.detach();
    r->setFilePath(path);
}
QString OV_ImportCsvEntry::fileName() const { return r->fileName_(); }
void OV_ImportCsvEntry::setFileName(const QString &name)
{
    r.detach();
    r->setFileName(name);
}

// Accessors for a field of the row's own block whose type is passed by reference. The setter
// detaches and writes without comparing, so even an equal value gives a shared row its own block.
#define IV_CSVENTRY_FIELD(Type, getter, setter, member)                                            \
    Type OV_ImportCsvEntry::getter() const { return r->member; }                                   \
    void OV_ImportCsvEntry::setter(const Type &value)                                              \
    {                                                                                              \
        r.detach();                                                                                \
        r->member = value;                                                                         \
    }
// The same for small types passed by value, which lets the definitions match the declarations in
// the header.
#define IV_CSVENTRY_PLAIN(Type, getter, setter, member)                                            \
    Type OV_ImportCsvEntry::getter() const { return r->member; }                                   \
    void OV_ImportCsvEntry::setter(Type value)                                                     \
    {                                                                                              \
        r.detach();                                                                                \
        r->member = value;                                                                         \
    }
// A field of the entry part: copied for the row when it changes.
#define IV_CSVENTRY_ENTRY(Type, getter, setter, member)                                            \
    Type OV_ImportCsvEntry::getter() const { return r->shared().member; }                          \
    void OV_ImportCsvEntry::setter(const Type &value)                                              \
    {                                                                                              \
        r.detach();                                                                                \
        if (!sameValue(r->shared().member, value))                                                 \
            r->entry->member = value;                                                              \
    }
// Like the macro above, for types passed by value. The comparison reads through shared(), so
// setting an equal value, such as false on a new row's xmlImport, leaves the entry part shared;
// only the row block is detached.
#define IV_CSVENTRY_ENTRY_PLAIN(Type, getter, setter, member)                                      \
    Type OV_ImportCsvEntry::getter() const { return r->shared().member; }                          \
    void OV_ImportCsvEntry::setter(Type value)                                                     \
    {                                                                                              \
        r.detach();                                                                                \
        if (!sameValue(r->shared().member, value))                                                 \
            r->entry->member = value;                                                              \
    }

// The macro chosen must fit where the member lives: the ENTRY forms for members of EntryPart, the
// others for members of OV_ImportCsvEntryData. A member moved between the two classes needs its
// line changed here as well.
IV_CSVENTRY_PLAIN(qint64, fileSize, setFileSize, fileSize)
IV_CSVENTRY_PLAIN(qint64, duration, setDuration, duration)
IV_CSVENTRY_FIELD(QString, status, setStatus, status)
IV_CSVENTRY_ENTRY(QString, assortment, setAssortment, assortment)
IV_CSVENTRY_ENTRY(QUuid, assortmentId, setAssortmentId, assortmentId)
IV_CSVENTRY_PLAIN(int, progress, setProgress, progress)
IV_CSVENTRY_PLAIN(int, maxProgress, setMaxProgress, maxProgress)
IV_CSVENTRY_PLAIN(int, itemsProcessed, setItemsProcessed, itemsProcessed)
IV_CSVENTRY_PLAIN(int, newItems, setNewItems, newItems)
IV_CSVENTRY_PLAIN(int, changedItems, setChangedItems, changedItems)
IV_CSVENTRY_PLAIN(int, errors, setErrors, errors)
IV_CSVENTRY_PLAIN(int, warnings, setWarnings, warnings)
IV_CSVENTRY_PLAIN(bool, active, setActive, active)
IV_CSVENTRY_ENTRY(QString, mappingName, setMappingName, mappingName)
IV_CSVENTRY_ENTRY(QString, supplierId, setSupplierId, supplierId)
IV_CSVENTRY_ENTRY(QString, codePage, setCodePage, codePage)
IV_CSVENTRY_ENTRY_PLAIN(bool, xmlImport, setXmlImport, xmlImport)
IV_CSVENTRY_ENTRY_PLAIN(bool, recoverDeletedArticles, setRecoverDeletedArticles, recoverDeletedArticles)
IV_CSVENTRY_ENTRY_PLAIN(bool, addLeadingZeros, setAddLeadingZeros, addLeadingZeros)
IV_CSVENTRY_ENTRY(QString, uiFlags, setUiFlags, uiFlags)
IV_CSVENTRY_ENTRY_PLAIN(bool, articleXGroup, setArticleXGroup, articleXGroup)
IV_CSVENTRY_FIELD(QUuid, id, setId, id)
IV_CSVENTRY_PLAIN(int, operation, setOperation, operation)
IV_CSVENTRY_ENTRY_PLAIN(int, importOption, setImportOption, importOption)
IV_CSVENTRY_FIELD(QList<OV_ImportError>, importErrors, setImportErrors, importErrors)
IV_CSVENTRY_ENTRY(QString, changeLogPath, setChangeLogPath, changeLogPath)
IV_CSVENTRY_ENTRY_PLAIN(bool, updateAssortmentData, setUpdateAssortmentData, updateAssortmentData)
IV_CSVENTRY_ENTRY(QUuid, mappingId, setMappingId, mappingId)
IV_CSVENTRY_ENTRY(QUuid, profileEntryId, setProfileEntryId, profileEntryId)
IV_CSVENTRY_ENTRY_PLAIN(int, action, setAction, action)
IV_CSVENTRY_ENTRY_PLAIN(int, articleXGroupOption, setArticleXGroupOption, articleXGroupOption)
IV_CSVENTRY_ENTRY_PLAIN(bool, checkCodelistEntries, setCheckCodelistEntries, checkCodelistEntries)
IV_CSVENTRY_ENTRY_PLAIN(bool, assortmentNotFromHeader, setAssortmentNotFromHeader, assortmentNotFromHeader)

#undef IV_CSVENTRY_FIELD
#undef IV_CSVENTRY_PLAIN
#undef IV_CSVENTRY_ENTRY
#undef IV_CSVENTRY_ENTRY_PLAIN

QString OV_ImportCsvEntry::operationName() const
{
    // Computed from the code at each call, so there is no stored name that could fall out of step
    // with setOperation().
    return operationNameOf(r->operation);
}
