#pragma once

#include <QMetaType>
#include <QSharedDataPointer>
#include <QString>

class OV_ErrorData;

// The error value that background workers hand to their controllers in
// queued signals: an implicitly shared, read-only record.
class OV_Error
{
public:
    static constexpr int WorkerErrorCode = 10;

    // The meta-type system's default construction gives a worker error.
    OV_Error();
    OV_Error(const QString &message, const QString &detail, int code);
    explicit OV_Error(int code);
    OV_Error(const OV_Error &other);
    OV_Error &operator=(const OV_Error &other);
    ~OV_Error();

    QString message() const;
    QString detail() const;
    int code() const;

    // Registers the type under the name "OV_Error" (start-up).
    static void registerMetaType();
    // The text on one line, cut to at most maxLength characters (with "…"):
    // a message that can carry a statement or its values.
    static QString oneLine(const QString &text, int maxLength = 300);

private:
    QSharedDataPointer<OV_ErrorData> d;
};

Q_DECLARE_METATYPE(OV_Error)
