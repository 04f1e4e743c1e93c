#include "users/OV_ClientAdmin.h"

#include "core/items/OV_UserXClient.h"
#include "db/ORV_Db_Controller.h"
#include "db/OV_DependantDelete.h"
#include "db/OV_TableFailure.h"
#include "db/OV_TransactionScope.h"
#include "db/tables/OV_ArticleStatements.h"
#include "db/tables/OV_ExportProfiles_DB_Object.h"
#include "db/tables/OV_ImportProfile_DB_Object.h"
#include "db/tables/Orvelo_Artikel_Db_Object.h"
#include "db/tables/OV_User_X_Clients_Db_Object.h"
#include "db/tables/Orvelo_Assortment_Db_Object.h"
#include "db/tables/Orvelo_Client_Db_Object.h"
#include "users/OV_AccessRights.h"

#include <QCoreApplication>
#include <QSqlQuery>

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

// Rows of a table with a "ClientId" column that belong to the bound client.
QString ofClient(const OV_ArticleStatements &sql)
{
    return sql.quote(QStringLiteral("ClientId")) + QStringLiteral(" = ?");
}

// Rows of a table with an "AssortmentId" column in the bound client's assortments.
QString ofClientsAssortments(const OV_ArticleStatements &sql)
{
    return sql.quote(QStringLiteral("AssortmentId")) + QStringLiteral(" IN (SELECT ") + sql.quote(QStringLiteral("Id"))
           + QStringLiteral(" FROM ") + sql.quote(Orvelo_Assortment_Db_Object::instance()->tableName())
           + QStringLiteral(" WHERE ") + ofClient(sql) + QLatin1Char(')');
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
    return QString();
}

int linkedUserCount(const QUuid &clientId)
{
    bool ok = false;
    const int count = int(linksOfClient(clientId, &ok).size());
    return ok ? count : -1;
}

bool deleteCounts(const QUuid &clientId, DeleteCounts *counts, QString *error)
{
    auto *clients = Orvelo_Client_Db_Object::instance();
    OV_ArticleStatements sql(*clients);
    const QVariantList values{sql.uuid(clientId)};
    const auto count = [&](const QString &table, const QString &condition, int *into) {
        *into = 0;
        const QString text = QStringLiteral("SELECT COUNT(*) FROM ") + sql.quote(table) + QStringLiteral(" WHERE ") + condition;
        return sql.select(QStringLiteral("client delete count:"), text, values,
                          [into](const QSqlQuery &query) { *into = query.value(0).toInt(); });
    };
    DeleteCounts result;
    const bool ok = count(Orvelo_Assortment_Db_Object::instance()->tableName(), ofClient(sql), &result.assortments)
                    && count(Orvelo_Artikel_Db_Object::instance()->tableName(), ofClientsAssortments(sql), &result.articles)
                    && count(OV_ExportProfiles_DB_Object::instance()->tableName(), ofClient(sql), &result.exportProfiles);
    result.users = ok ? linkedUserCount(clientId) : -1;
    if (!ok || result.users < 0) {
        if (error)
            *error = clients->lastError();
        return false;
    }
    *counts = result;
    return true;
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
    bool found = false;
    const QString error = OV_TransactionScope::run(ORV_Db_Controller::instance()->connection(), [&]() -> OV_Result<> {
        QList<Orvelo_Client> rows;
        if (!clients->select(rows, {QVariant::fromValue(clientId)}, 0))
            return OV_TableFailure(*clients);
        found = !rows.isEmpty();
        if (!found)
            return {};
        OV_ArticleStatements sql(*clients);
        const QVariantList values{clientId};
        // Import profiles only point at their assortment; they go with it.
        OV_Result<> removed = OV_DependantDelete::run(*clients, OV_ImportProfile_DB_Object::instance()->tableName(),
                                                      ofClientsAssortments(sql), values);
        if (removed)
            removed = OV_DependantDelete::run(*clients, clients->tableName(),
                                              sql.quote(QStringLiteral("Id")) + QStringLiteral(" = ?"), values);
        return removed;
    }).errorMessage();
    if (deleted)
        *deleted = error.isEmpty() && found;
    OV_AccessRights::instance()->refresh();
    return error;
}

} // namespace OV_ClientAdmin
