/*
 * Carries a message, a detail text and a code in a record that is filled in the constructors and
 * only read afterwards, so copies can go on sharing it. oneLine works on its own, shortening a
 * text for display.
 */
#include "core/items/OV_Error.h"

#include <QSharedData>

class OV_ErrorData : public QSharedData
{
public:
    QString message;
    QString detail;
    QString reserved; // never set
    int code = OV_Error::WorkerErrorCode;
};

OV_Error::OV_Error()
    : OV_Error(WorkerErrorCode)
{
}

OV_Error::OV_Error(const QString &message, const QString &detail, int code)
    : d(new OV_ErrorData)
{
    d->message = message;
    d->detail = detail;
    d->code = code;
}

OV_Error::OV_Error(int code)
    : d(new OV_ErrorData)
{
    d->code = code;
}

OV_Error::OV_Error(const OV_Error &other) = default;
OV_Error &OV_Error::operator=(const OV_Error &other) = default;
OV_Error::~OV_Error() = default;

QString OV_Error::message() const { return d->message; }
QString OV_Error::detail() const { return d->detail; }
int OV_Error::code() const { return d->code; }

void OV_Error::registerMetaType()
{
    qRegisterMetaType<OV_Error>("OV_Error");
}

QString OV_Error::oneLine(const QString &text, int maxLength)
{
    // Folds each run of whitespace, line breaks included, into one space, so the length is
    // measured after folding.
    QString line = text.simplified();
    // At a limit of 300, a line of 301 characters keeps 299 plus the ellipsis.
    if (line.size() > maxLength)
        line = line.left(qMax(0, maxLength - 1)) + QChar(0x2026);
    return line;
}
