#pragma once

#include <QMetaType>
#include <QSharedDataPointer>
#include <QString>
#include <QUuid>
#include <QVariant>

class OV_ImportErrorData;

// One error or warning of an import or a check: what went wrong, for which
// EAN, where in the source, with a numeric type. Copies share their data
// until one of them is written.
class OV_ImportError
{
public:
    // Field keys for value() and setValue().
    enum Field {
        FieldMessage = 356,
        FieldEan = 357,
        FieldObjectText = 358,
        FieldFieldName = 359,
        FieldId1 = 360,
        FieldId1Write = 361,
        FieldId2 = 362,
        FieldId2Write = 363,
        FieldCharacterOffset = 364,
        FieldLineNumber = 365,
        FieldColumnNumber = 366,
        FieldBasicArticle = 367,
        FieldValue = 368,
        FieldFileName = 369
    };

    // Code of the error recorded together with a job error.
    static constexpr int JobErrorCode = 15;

    OV_ImportError();
    OV_ImportError(const QString &message, int code);
    OV_ImportError(const QString &message, int code, const QString &ean);
    OV_ImportError(const OV_ImportError &other);
    OV_ImportError &operator=(const OV_ImportError &other);
    ~OV_ImportError();

    int code() const;
    int errorType() const;
    QString message() const;
    QString ean() const;
    QString objectText() const;
    QString fieldName() const;
    QUuid id1() const;
    QUuid id2() const;
    int characterOffset() const;
    int lineNumber() const;
    int columnNumber() const;
    bool isBasicArticle() const;
    QString offendingValue() const;
    QString fileName() const;

    void setErrorType(int type);
    void setMessage(const QString &message);
    void setEan(const QString &ean);
    void setObjectText(const QString &text);
    void setFieldName(const QString &name);
    void setCharacterOffset(int offset);
    void setLineNumber(int line);
    void setColumnNumber(int column);
    void setBasicArticle(bool basic);
    void setOffendingValue(const QString &value);
    void setFileName(const QString &fileName);

    // Keys 356 to 360, 362 and 364 to 369; an invalid QVariant for the
    // write-only id keys and unknown keys.
    QVariant value(int fieldId) const;
    // Returns true for every key. The id keys take a QUuid or the 16 bytes
    // of a binary database column.
    bool setValue(int fieldId, const QVariant &value);

    bool operator==(const OV_ImportError &other) const;
    bool operator!=(const OV_ImportError &other) const { return !(*this == other); }

private:
    QSharedDataPointer<OV_ImportErrorData> d;
};

Q_DECLARE_METATYPE(OV_ImportError)
