#pragma once

#include "core/items/OrveloItem.h"

#include <QExplicitlySharedDataPointer>
#include <QHash>
#include <QString>
#include <QUuid>

class Orvelo_ClientData;

// One tenant of the database (a row of "Clients"). The values live in a
// record of typed members that copies share until one of them writes; the
// field ids 0 to 23 are the column ids of the Clients table.
class Orvelo_Client : public OrveloItem
{
public:
    enum Field {
        FieldId = 0,
        FieldClientId = 1,
        FieldFlag = 2,
        FieldName = 3,
        FieldLogoId = 4,
        FieldDescription = 5,
        FieldPartnerShortname = 6,
        FieldPrefix = 7,
        FieldClientSettings = 8,
        FieldReceiverTechnicalMails = 9,
        FieldReceiverNotTechnicalMails = 10,
        FieldReceiverTechnicalMailsCC = 11,
        FieldReceiverNotTechnicalMailsCC = 12,
        FieldReceiverTechnicalMailsBCC = 13,
        FieldReceiverNotTechnicalMailsBCC = 14,
        FieldGlobalMail = 15,
        FieldClientSecret = 16,
        FieldEnvironment = 17,
        FieldRefreshToken = 19,
        FieldRefreshTokenExpireDate = 20,
        FieldSmtpServer = 21,
        FieldCalcDataStatus = 22,
        FieldDbVersion = 23
    };

    Orvelo_Client();
    Orvelo_Client(const Orvelo_Client &other);
    // Shares the other client's record; this item's payload stays as it was.
    Orvelo_Client &operator=(const Orvelo_Client &other);
    ~Orvelo_Client() override;

    using OrveloItem::setValue;
    using OrveloItem::value;
    bool setValue(int fieldId, const QVariant &value) override;
    bool setValue(const QString &name, const QVariant &value) override;
    QVariant value(int fieldId) const override;
    QVariant value(const QString &name) const override;

    QUuid id() const;
    void setId(const QUuid &id);

    // Name -> field id (the eighteen named fields).
    static const QHash<QString, int> &clientFieldIds();
    static void initFieldTable();

private:
    static int idForName(const QString &name);
    QExplicitlySharedDataPointer<Orvelo_ClientData> r;
};
