#pragma once

#include <QMetaType>
#include <QString>

// One error entry of an import or a check: a type, the EAN it concerns and
// the message the dialogs show.
class OV_ImportError
{
public:
    int errorType() const { return m_errorType; }
    QString ean() const { return m_ean; }
    QString message() const { return m_message; }

    void setErrorType(int type) { m_errorType = type; }
    void setEan(const QString &ean) { m_ean = ean; }
    void setMessage(const QString &message) { m_message = message; }

    bool operator==(const OV_ImportError &other) const = default;

private:
    int m_errorType = 0;
    QString m_ean;
    QString m_message;
};

Q_DECLARE_METATYPE(OV_ImportError)
