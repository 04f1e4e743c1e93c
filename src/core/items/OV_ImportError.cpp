/*
 * Keeps the fields of an import error in a reference-counted block with copy-on-write. Getters
 * read the shared block through the const pointer, while a setter goes through the non-const d,
 * which first detaches into a private copy if another error shares the block. value and setValue
 * reach most of the same fields by number and convert from and to QVariant.
 */
#include "core/items/OV_ImportError.h"

#include <QByteArray>
#include <QSharedData>

// QSharedData supplies the atomic reference count and does not copy it, so the implicit copy
// constructor is enough for detaching: the fields are taken over and the copy counts its own
// owners.
class OV_ImportErrorData : public QSharedData
{
public:
    QString message;
    QString ean;
    QString objectText;
    QString fieldName;
    QUuid id1;
    QUuid id2;
    // The positions start at -1, which tells one that was not set from a 0 that was.
    int characterOffset = -1;
    int lineNumber = -1;
    int columnNumber = -1;
    bool basicArticle = false;
    QString value;
    QString fileName;
    int code = 0;
    int errorType = 0;

    // Compares the fields and leaves out the reference count, so two separate blocks can be equal.
    // A field added above has to be added here too, or errors that differ only in it compare
    // equal.
    bool operator==(const OV_ImportErrorData &o) const
    {
        return message == o.message && ean == o.ean && objectText == o.objectText
            && fieldName == o.fieldName && id1 == o.id1 && id2 == o.id2
            && characterOffset == o.characterOffset && lineNumber == o.lineNumber
            && columnNumber == o.columnNumber && basicArticle == o.basicArticle
            && value == o.value && fileName == o.fileName && code == o.code
            && errorType == o.errorType;
    }
};

namespace {
namespace importerror {

// The block every default-constructed error shares until it is written.
QSharedDataPointer<OV_ImportErrorData> emptyData()
{
    // The static pointer keeps its own reference, so the count is at least 2 once an error uses
    // the block. The first setter on that error therefore detaches, and the default values stay
    // unchanged for the next one.
    static const QSharedDataPointer<OV_ImportErrorData> shared(new OV_ImportErrorData);
    return shared;
}

// A QUuid as it is, else the 16 bytes of a binary column.
QUuid uuidOf(const QVariant &v)
{
    if (v.metaType().id() == QMetaType::QUuid)
        return v.toUuid();
    // fromRfc4122 gives a null id unless there are exactly 16 bytes, so an empty column clears the
    // id, and so does a uuid written as 38 characters of text.
    return QUuid::fromRfc4122(v.toByteArray());
}

} // namespace importerror
} // namespace

OV_ImportError::OV_ImportError()
    : d(importerror::emptyData())
{
}

OV_ImportError::OV_ImportError(const QString &message, int code)
    : d(new OV_ImportErrorData)
{
    d->message = message;
    d->code = code;
}

OV_ImportError::OV_ImportError(const QString &message, int code, const QString &ean)
    : OV_ImportError(message, code)
{
    d->ean = ean;
}

// These are defaulted here and not in the header because QSharedDataPointer needs the complete
// data class to copy or delete the block.
OV_ImportError::OV_ImportError(const OV_ImportError &other) = default;
OV_ImportError &OV_ImportError::operator=(const OV_ImportError &other) = default;
OV_ImportError::~OV_ImportError() = default;

int OV_ImportError::code() const { return d->code; }
int OV_ImportError::errorType() const { return d->errorType; }
QString OV_ImportError::message() const { return d->message; }
QString OV_ImportError::ean() const { return d->ean; }
QString OV_ImportError::objectText() const { return d->objectText; }
QString OV_ImportError::fieldName() const { return d->fieldName; }
QUuid OV_ImportError::id1() const { return d->id1; }
QUuid OV_ImportError::id2() const { return d->id2; }
int OV_ImportError::characterOffset() const { return d->characterOffset; }
int OV_ImportError::lineNumber() const { return d->lineNumber; }
int OV_ImportError::columnNumber() const { return d->columnNumber; }
bool OV_ImportError::isBasicArticle() const { return d->basicArticle; }
QString OV_ImportError::offendingValue() const { return d->value; }
QString OV_ImportError::fileName() const { return d->fileName; }

// A setter detaches a shared block even when the new value equals the old one; the two errors
// still compare equal, then by their fields.
void OV_ImportError::setErrorType(int type) { d->errorType = type; }
void OV_ImportError::setMessage(const QString &message) { d->message = message; }
void OV_ImportError::setEan(const QString &ean) { d->ean = ean; }
void OV_ImportError::setObjectText(const QString &text) { d->objectText = text; }
void OV_ImportError::setFieldName(const QString &name) { d->fieldName = name; }
void OV_ImportError::setCharacterOffset(int offset) { d->characterOffset = offset; }
void OV_ImportError::setLineNumber(int line) { d->lineNumber = line; }
void OV_ImportError::setColumnNumber(int column) { d->columnNumber = column; }
void OV_ImportError::setBasicArticle(bool basic) { d->basicArticle = basic; }
void OV_ImportError::setOffendingValue(const QString &value) { d->value = value; }
void OV_ImportError::setFileName(const QString &fileName) { d->fileName = fileName; }

// The code and the error type have no key here and are read through their getters.
QVariant OV_ImportError::value(int fieldId) const
{
    switch (fieldId) {
    case FieldMessage: return d->message;
    case FieldEan: return d->ean;
    case FieldObjectText: return d->objectText;
    case FieldFieldName: return d->fieldName;
    case FieldId1: return d->id1;
    case FieldId2: return d->id2;
    case FieldCharacterOffset: return d->characterOffset;
    case FieldLineNumber: return d->lineNumber;
    case FieldColumnNumber: return d->columnNumber;
    case FieldBasicArticle: return d->basicArticle;
    case FieldValue: return d->value;
    case FieldFileName: return d->fileName;
    default: return QVariant();
    }
}

// Conversion follows QVariant, so a value that is no number is stored as 0: an invalid QVariant
// for the line number gives 0, not the initial -1.
bool OV_ImportError::setValue(int fieldId, const QVariant &v)
{
    switch (fieldId) {
    case FieldMessage: setMessage(v.toString()); break;
    case FieldEan: setEan(v.toString()); break;
    case FieldObjectText: setObjectText(v.toString()); break;
    case FieldFieldName: setFieldName(v.toString()); break;
    case FieldId1: d->id1 = importerror::uuidOf(v); break;
    // This key takes what QVariant itself converts, including a uuid as text, which FieldId1 would
    // turn into a null id.
    case FieldId1Write: d->id1 = v.toUuid(); break;
    case FieldId2: d->id2 = importerror::uuidOf(v); break;
    case FieldId2Write: d->id2 = v.toUuid(); break;
    case FieldCharacterOffset: setCharacterOffset(v.toInt()); break;
    case FieldLineNumber: setLineNumber(v.toInt()); break;
    case FieldColumnNumber: setColumnNumber(v.toInt()); break;
    case FieldBasicArticle: setBasicArticle(v.toBool()); break;
    case FieldValue: setOffendingValue(v.toString()); break;
    case FieldFileName: setFileName(v.toString()); break;
    default: break;
    }
    return true;
}

bool OV_ImportError::operator==(const OV_ImportError &other) const
{
    // Errors that share a block are settled by the pointer alone; the 14 fields are compared only
    // for separate blocks. The method is const, so reading *d does not detach.
    return d == other.d || *d == *other.d;
}
