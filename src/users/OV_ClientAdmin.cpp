#include "users/OV_ClientAdmin.h"

#include "core/items/OV_UserXClient.h"
#include "db/ORV_Db_Controller.h"
#include "db/OV_TransactionScope.h"
#include "db/tables/OV_User_X_Clients_Db_Object.h"
#include "db/tables/Orvelo_Assortment_Db_Object.h"
#include "db/tables/Orvelo_Client_Db_Object.h"
#include "users/OV_AccessRights.h"

#include <QCoreApplication>

namespace {

QString trClientAdmin(const char *text)
{
    return QCoreApplication::translate("OV_ClientAdmin", text);
}

QList<OV_UserXClient> linksOfClient(const QUuid &clientId, bool *ok)
{
    auto *links = OV_User_X_Clients_Db_Object::instance();
    QList<OV_UserXClient> all;
    *ok = links->select(all, QVariantList());
    QList<OV_UserXClient> result;
    for (const OV_UserXClient &link : std::as_const(all))
        if (link.value(OV_UserXClient::FieldClientsId).toUuid() == clientId)
            result.append(link);
    return result;
}

} // namespace

namespace OV_ClientAdmin {

QString defaultClientCode()
{
    return QStringLiteral("DEFAULTCLIENT");
}

QString clientCodeOf(const QString &name)
{
    QString code = name;
    code.remove(QLatin1Char(' '));
    return code.toUpper().left(clientCodeLength);
}

QString deleteRefusal(const Orvelo_Client &client, const QUuid &currentClientId)
{
    if (client.id().isNull())
        return trClientAdmin("No client is selected.");
    if (client.id() == currentClientId)
        return trClientAdmin("The client in use cannot be deleted.");
    if (client.value(Orvelo_Client::FieldClientId).toString().compare(defaultClientCode(), Qt::CaseInsensitive) == 0)
        return trClientAdmin("The client \"%1\" cannot be deleted.").arg(defaultClientCode());
    auto *assortments = Orvelo_Assortment_Db_Object::instance();
    QList<Orvelo_Assortment> held;
    if (!assortments->select(held, {QVariant::fromValue(client.id())}, -1))
        return assortments->lastError();
    if (!held.isEmpty())
        return QCoreApplication::translate("OV_ClientAdmin",
                                           "The client still holds %n assortment(s); delete them first.",
                                           nullptr, int(held.size()));
    return QString();
}

int linkedUserCount(const QUuid &clientId)
{
    bool ok = false;
    const int count = int(linksOfClient(clientId, &ok).size());
    return ok ? count : -1;
}

QString deleteClient(const QUuid &clientId, bool *deleted)
{
    if (deleted)
        *deleted = false;
    QString refusal = OV_AccessRights::instance()->require(OV_AccessRights::Scope::Administration);
    if (refusal.isEmpty())
        refusal = OV_AccessRights::instance()->changeRefusal({OV_AccessRights::Change::DeleteClient, clientId, QUuid()});
    if (!refusal.isEmpty())
        return refusal;
    auto *clients = Orvelo_Client_Db_Object::instance();
    auto *links = OV_User_X_Clients_Db_Object::instance();
    bool found = false;
    const QString error = OV_TransactionScope::run(ORV_Db_Controller::instance()->connection(), [&]() -> QString {
        QList<Orvelo_Client> rows;
        if (!clients->select(rows, {QVariant::fromValue(clientId)}, 0))
            return clients->lastError();
        found = !rows.isEmpty();
        if (!found)
            return QString();
        bool ok = false;
        const QList<OV_UserXClient> own = linksOfClient(clientId, &ok);
        if (!ok)
            return links->lastError();
        for (const OV_UserXClient &link : own)
            if (!links->deleteRecords(link, -1))
                return links->lastError();
        if (!clients->deleteRecords(rows.first(), -1))
            return clients->lastError();
        return QString();
    });
    if (deleted)
        *deleted = error.isEmpty() && found;
    OV_AccessRights::instance()->refresh();
    return error;
}

} // namespace OV_ClientAdmin
