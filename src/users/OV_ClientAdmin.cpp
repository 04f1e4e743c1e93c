/*
 * Derives a client's code from its name, and checks, counts and carries out a client's delete.
 * checkDelete judges the given row alone and reads no table, deleteCounts reads how many rows
 * would go, and deleteClient asks for the rights itself before it opens a transaction.
 * deleteClient does not run checkDelete, so a caller has to do that first. The condition on the
 * client's assortments serves both the article count and the delete of import profiles.
 */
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

// Free functions have no tr() of their own, so the translation context is named here.
QString trClientAdmin(const char *text)
{
    return QCoreApplication::translate("OV_ClientAdmin", text);
}

// Reads the whole link table and picks the client's rows here. The list counts only when *ok is
// true, so callers look at *ok before they use its size.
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
    // Holds one placeholder, so a statement built from it needs the client's id as its one bound
    // value.
    return sql.quote(QStringLiteral("ClientId")) + QStringLiteral(" = ?");
}

// Rows of a table with an "AssortmentId" column in the bound client's assortments.
QString ofClientsAssortments(const OV_ArticleStatements &sql)
{
    // The nested condition brings the one placeholder along: "AssortmentId" IN (SELECT "Id" FROM
    // the assortments WHERE "ClientId" = ?). The same value list therefore fits this condition and
    // the plain one.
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

// Different names can give the same code, as "North star" and "Northstar" do; whether a code is
// taken is not checked here.
QString clientCodeOf(const QString &name)
{
    QString code = name;
    code.remove(QLatin1Char(' '));
    // The cut comes last because upper case can lengthen a text: "ß" becomes "SS", so 20 of them
    // give 40 letters, which are cut to 36.
    return code.toUpper().left(clientCodeLength);
}

OV_Result<> checkDelete(const Orvelo_Client &client, const QUuid &currentClientId)
{
    // Comes before the comparison with the current client: with both ids null, the answer must be
    // that nothing is selected, not that the client is in use.
    if (client.id().isNull())
        return OV_ResultError(trClientAdmin("No client is selected."));
    if (client.id() == currentClientId)
        return OV_ResultError(trClientAdmin("The client in use cannot be deleted."));
    // The default client is known by its code, not its id, and case is ignored, so "defaultclient"
    // is refused too.
    if (client.value(Orvelo_Client::FieldClientId).toString().compare(defaultClientCode(), Qt::CaseInsensitive) == 0)
        return OV_ResultError(trClientAdmin("The client \"%1\" cannot be deleted.").arg(defaultClientCode()));
    return {};
}

int linkedUserCount(const QUuid &clientId)
{
    bool ok = false;
    const int count = int(linksOfClient(clientId, &ok).size());
    // -1 keeps a failed read apart from a client without users, which gives 0.
    return ok ? count : -1;
}

OV_Result<DeleteCounts> deleteCounts(const QUuid &clientId)
{
    auto *clients = Orvelo_Client_Db_Object::instance();
    OV_ArticleStatements sql(*clients);
    const QVariantList values{sql.uuid(clientId)};
    // Each condition passed in has one placeholder, filled from the shared values. COUNT(*) gives
    // a single row, whose first column goes to *into.
    const auto count = [&](const QString &table, const QString &condition, int *into) {
        *into = 0;
        const QString text = QStringLiteral("SELECT COUNT(*) FROM ") + sql.quote(table) + QStringLiteral(" WHERE ") + condition;
        return sql.select(QStringLiteral("client delete count:"), text, values,
                          [into](const QSqlQuery &query) { *into = query.value(0).toInt(); });
    };
    DeleteCounts result;
    // The && chain stops at the first count that fails, and no partly filled result is returned.
    const bool ok = count(Orvelo_Assortment_Db_Object::instance()->tableName(), ofClient(sql), &result.assortments)
                    && count(Orvelo_Artikel_Db_Object::instance()->tableName(), ofClientsAssortments(sql), &result.articles)
                    && count(OV_ExportProfiles_DB_Object::instance()->tableName(), ofClient(sql), &result.exportProfiles);
    if (!ok)
        return OV_TableFailure(*clients);
    // The users come from the link table's own object, so a failure here is reported from that
    // table and not from the clients.
    result.users = linkedUserCount(clientId);
    if (result.users < 0)
        return OV_TableFailure(*OV_User_X_Clients_Db_Object::instance());
    return result;
}

OV_Result<bool> deleteClient(const QUuid &clientId)
{
    // The right is checked before the change itself, and both before the transaction, so a refusal
    // leaves the tables and the rights state untouched.
    OV_Result<> allowed = OV_AccessRights::instance()->require(OV_AccessRights::Scope::Administration);
    if (allowed)
        allowed = OV_AccessRights::instance()->checkChange({OV_AccessRights::Change::DeleteClient, clientId, QUuid()});
    if (!allowed)
        return allowed.error();
    auto *clients = Orvelo_Client_Db_Object::instance();
    // Set inside the transaction's work, which itself can only report success or an error.
    bool found = false;
    const OV_Result<> done = OV_TransactionScope::run(ORV_Db_Controller::instance()->connection(), [&]() -> OV_Result<> {
        QList<Orvelo_Client> rows;
        if (!clients->select(rows, {QVariant::fromValue(clientId)}, 0))
            return OV_TableFailure(*clients);
        found = !rows.isEmpty();
        // A missing row is no error: the work succeeds without a delete and the caller gets false.
        if (!found)
            return {};
        OV_ArticleStatements sql(*clients);
        // The import profiles must go first. They are found through the client's assortments, and
        // once those are gone the subselect would match nothing.
        const QVariantList values{clientId};
        // Import profiles only point at their assortment; they go with it.
        OV_Result<> removed = OV_DependantDelete::run(*clients, OV_ImportProfile_DB_Object::instance()->tableName(),
                                                      ofClientsAssortments(sql), values);
        if (removed)
            removed = OV_DependantDelete::run(*clients, clients->tableName(),
                                              sql.quote(QStringLiteral("Id")) + QStringLiteral(" = ?"), values);
        return removed;
    });
    // Runs after the transaction has ended, whether it succeeded or not, so that may() answers
    // from the tables as they are now.
    OV_AccessRights::instance()->refresh();
    if (!done)
        return done.error();
    return found;
}

} // namespace OV_ClientAdmin
