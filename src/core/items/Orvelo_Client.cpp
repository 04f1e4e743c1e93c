#include "core/items/Orvelo_Client.h"

#include "core/items/OV_UuidValue.h"

#include <QByteArray>
#include <QDateTime>
#include <QSharedData>

class Orvelo_ClientData : public QSharedData
{
public:
    QUuid id;
    bool flag = false;
    QDateTime refreshTokenExpireDate;
    QByteArray clientSettings;
    bool calcDataStatus = false;
    qint32 dbVersion = 0;
    // The text members by field id (every id not handled above that has one).
    QHash<int, QString> texts;

    static bool isTextField(int fieldId)
    {
        switch (fieldId) {
        case Orvelo_Client::FieldClientId:
        case Orvelo_Client::FieldName:
        case Orvelo_Client::FieldLogoId:
        case Orvelo_Client::FieldDescription:
        case Orvelo_Client::FieldPartnerShortname:
        case Orvelo_Client::FieldPrefix:
        case Orvelo_Client::FieldReceiverTechnicalMails:
        case Orvelo_Client::FieldReceiverNotTechnicalMails:
        case Orvelo_Client::FieldReceiverTechnicalMailsCC:
        case Orvelo_Client::FieldReceiverNotTechnicalMailsCC:
        case Orvelo_Client::FieldReceiverTechnicalMailsBCC:
        case Orvelo_Client::FieldReceiverNotTechnicalMailsBCC:
        case Orvelo_Client::FieldGlobalMail:
        case Orvelo_Client::FieldClientSecret:
        case Orvelo_Client::FieldEnvironment:
        case Orvelo_Client::FieldRefreshToken:
        case Orvelo_Client::FieldSmtpServer:
            return true;
        default:
            return false;
        }
    }
};

Orvelo_Client::Orvelo_Client()
    : r(new Orvelo_ClientData)
{
}

Orvelo_Client::Orvelo_Client(const Orvelo_Client &other) = default;

Orvelo_Client &Orvelo_Client::operator=(const Orvelo_Client &other)
{
    r = other.r;
    return *this;
}

Orvelo_Client::~Orvelo_Client() = default;

bool Orvelo_Client::setValue(int fieldId, const QVariant &value)
{
    r.detach();
    switch (fieldId) {
    case FieldId: r->id = OV_UuidValue::fromUuidOrBytes(value); return true;
    case FieldFlag: r->flag = value.toBool(); return true;
    case FieldClientSettings: r->clientSettings = value.toByteArray(); return true;
    case FieldRefreshTokenExpireDate: r->refreshTokenExpireDate = value.toDateTime(); return true;
    case FieldCalcDataStatus: r->calcDataStatus = value.toBool(); return true;
    case FieldDbVersion: r->dbVersion = value.toInt(); return true;
    default:
        break;
    }
    if (!Orvelo_ClientData::isTextField(fieldId))
        return false;
    r->texts.insert(fieldId, value.toString());
    return true;
}

bool Orvelo_Client::setValue(const QString &name, const QVariant &value)
{
    const int fieldId = idForName(name);
    if (fieldId < 0)
        return false;
    return setValue(fieldId, value);
}

QVariant Orvelo_Client::value(int fieldId) const
{
    switch (fieldId) {
    case FieldId: return r->id;
    case FieldFlag: return r->flag;
    case FieldClientSettings: return r->clientSettings;
    case FieldRefreshTokenExpireDate: return r->refreshTokenExpireDate;
    case FieldCalcDataStatus: return r->calcDataStatus;
    case FieldDbVersion: return r->dbVersion;
    default:
        break;
    }
    if (!Orvelo_ClientData::isTextField(fieldId))
        return QVariant();
    return r->texts.value(fieldId, QStringLiteral(""));
}

QVariant Orvelo_Client::value(const QString &name) const
{
    const int fieldId = idForName(name);
    return fieldId < 0 ? QVariant() : value(fieldId);
}

QUuid Orvelo_Client::id() const
{
    return r->id;
}

void Orvelo_Client::setId(const QUuid &id)
{
    r.detach();
    r->id = id;
}

const QHash<QString, int> &Orvelo_Client::clientFieldIds()
{
    static const QHash<QString, int> table = {
        {QStringLiteral("Id"), FieldId},
        {QStringLiteral("ClientId"), FieldClientId},
        {QStringLiteral("Name"), FieldName},
        {QStringLiteral("LogoId"), FieldLogoId},
        {QStringLiteral("Description"), FieldDescription},
        {QStringLiteral("PartnerShortname"), FieldPartnerShortname},
        {QStringLiteral("Orvelo_Prefix"), FieldPrefix},
        {QStringLiteral("ClientSettings"), FieldClientSettings},
        {QStringLiteral("ReceiverTechnicalEmails"), FieldReceiverTechnicalMails},
        {QStringLiteral("ReceiverNotTechnicalEmails"), FieldReceiverNotTechnicalMails},
        {QStringLiteral("ReceiverTechnicalEmailsCC"), FieldReceiverTechnicalMailsCC},
        {QStringLiteral("ReceiverNotTechnicalEmailsCC"), FieldReceiverNotTechnicalMailsCC},
        {QStringLiteral("ReceiverTechnicalEmailsBCC"), FieldReceiverTechnicalMailsBCC},
        {QStringLiteral("ReceiverNotTechnicalEmailsBCC"), FieldReceiverNotTechnicalMailsBCC},
        {QStringLiteral("GlobalMail"), FieldGlobalMail},
        {QStringLiteral("Environment"), FieldEnvironment},
        {QStringLiteral("CalculateDataStatus"), FieldCalcDataStatus},
        {QStringLiteral("DB_Version"), FieldDbVersion},
    };
    return table;
}

void Orvelo_Client::initFieldTable()
{
    clientFieldIds();
}

int Orvelo_Client::idForName(const QString &name)
{
    return clientFieldIds().value(name, -1);
}
