// Sign-in check time: N users (argument or BENCH_N, default 1000), one of
// them an "Administration" holder linked to the client, on SQLite and (with
// IV_MARIADB_HOST) MariaDB. Alternated passes of OV_AccessRights::signIn
// against a raw baseline: one forward-only select of the user by name, the
// PBKDF2 check of its stored form and one select of its client link. The
// check's target is < 0.5 s on two cores.
#include "ArticleGenerator.h"
#include "BenchStats.h"
#include "BenchSupport.h"
#include "core/items/OV_UserDefinition.h"
#include "core/items/OV_UserXClient.h"
#include "core/items/OV_UserXUsergroup.h"
#include "core/items/OV_UsergroupXscopes.h"
#include "core/items/Orvelo_UserGroup.h"
#include "db/ORV_Db_Controller.h"
#include "db/dialect/OV_SqlDialect.h"
#include "db/tables/OV_UserGroups_Db_Object.h"
#include "db/tables/OV_UserGroups_X_Scope_Db_Object.h"
#include "db/tables/OV_User_Db_Object.h"
#include "db/tables/OV_User_X_Clients_Db_Object.h"
#include "db/tables/OV_User_X_UserGroups_Db_Object.h"
#include "db/tables/OV_Scope_Db_Object.h"
#include "startup/Initialize.h"
#include "users/OV_AccessRights.h"

#include <QCoreApplication>
#include <QSqlQuery>

#include <cstdio>

namespace {

// Set-up hashes this text and both timed sides check against it, so all three have to use the same
// constant.
const QString password = QStringLiteral("bench password");

// Inserts one row joining two ids. The same two field numbers serve all three link tables used
// here, so the argument order decides the meaning: group then scope, user then group, user then
// client.
template <class Item, class Table> bool link(Table *table, const QUuid &first, const QUuid &second)
{
    Item row;
    row.setValue(356, first);
    row.setValue(357, second);
    return table->insertItem(row);
}

// N users, the last one "admin" with a stored form of the usual strength.
bool prepare(ORV_Db_Controller &controller, int n, QUuid *admin)
{
    // Has to come first: the search for the "Administration" row further down reads the scope
    // table.
    if (!OV_AccessRights::seedScopes())
        return false;
    QList<OV_UserDefinition> users;
    // Hashed once and shared by every user but the last, so set-up does not pay for n hashes.
    // Neither side signs in as one of these users; they only fill the table.
    const QString weak = OV_UserDefinition::hashPassword(password, 1000);
    for (int i = 0; i < n; ++i) {
        OV_UserDefinition user;
        user.setId(QUuid::createUuid());
        // With n = 3 the names are user0, user1 and admin; with n = 1 there is only admin.
        user.setUserName(i + 1 == n ? QStringLiteral("admin") : QStringLiteral("user%1").arg(i));
        if (i + 1 == n) {
            if (!user.setPassword(password))
                return false;
        } else {
            user.setValue(OV_UserDefinition::FieldPassword, weak);
        }
        users.append(user);
    }
    if (!OV_User_Db_Object::instance()->insertMulti(50, users))
        return false;
    *admin = users.last().id();
    Orvelo_UserGroup group;
    group.setValue(Orvelo_UserGroup::FieldId, QUuid::createUuid());
    group.setValue(Orvelo_UserGroup::FieldName, QStringLiteral("Admins"));
    const QUuid groupId = group.value(Orvelo_UserGroup::FieldId).toUuid();
    QUuid scope;
    for (const OV_ScopeDefinition &row : OV_Scope_Db_Object::instance()->select(QVariantList()))
        if (row.value(OV_ScopeDefinition::FieldName).toString() == QLatin1String("Administration"))
            scope = row.value(OV_ScopeDefinition::FieldId).toUuid();
    // The group row goes in before the links that name it, and the first failed insert stops the
    // chain. The client linked last is the one the raw side counts.
    return OV_UserGroups_Db_Object::instance()->insertItem(group)
        && link<OV_UsergroupXscopes>(OV_UserGroups_X_Scope_Db_Object::instance(), groupId, scope)
        && link<OV_UserXUsergroup>(OV_User_X_UserGroups_Db_Object::instance(), *admin, groupId)
        && link<OV_UserXClient>(OV_User_X_Clients_Db_Object::instance(), *admin, controller.clientId());
}

bool runBackend(const QString &label, const OV_ConnectionText &text, int n)
{
    ORV_Db_Controller &controller = *ORV_Db_Controller::instance();
    // A non-empty text from loadModel ends the run before the database is opened.
    if (!ArticleGenerator::loadModel().isEmpty() || !benchOpenDatabase(controller, label, text))
        return false;
    QUuid admin;
    if (!prepare(controller, n, &admin)) {
        std::fprintf(stderr, "%s set-up failed\n", qPrintable(label));
        return false;
    }
    OV_AccessRights *rights = OV_AccessRights::instance();
    if (!rights->inForce()) {
        std::fprintf(stderr, "%s: rights not in force\n", qPrintable(label));
        return false;
    }
    QSqlDatabase db = controller.connection().database();
    const OV_SqlDialect &d = OV_SqlDialect::dialect(controller.connection().dialectKind());
    Bench::Side own, raw;
    // A pass is one sign-in, so the rates come out as checks per second.
    own.rowsPerPass = raw.rowsPerPass = 1;
    // Signs in as "ADMIN" although the stored name is "admin", so a pass succeeds only when the
    // name is matched without regard to case. The raw side binds the stored spelling.
    const auto ownSide = [&] {
        Bench::Stopwatch watch;
        const bool ok = rights->signIn(QStringLiteral("ADMIN"), password) == OV_AccessRights::SignIn::SignedIn;
        own.add(watch);
        return ok;
    };
    const auto rawSide = [&] {
        Bench::Stopwatch watch;
        // Building and preparing the query falls inside the timed part, as does the password
        // check.
        QSqlQuery q(db);
        q.setForwardOnly(true);
        q.prepare(QStringLiteral("SELECT %1, %2 FROM %3 WHERE %4 = ?")
                      .arg(d.quote("Id"), d.quote("Password"), d.quote("Users"), d.quote("UserName")));
        q.addBindValue(QStringLiteral("admin"));
        // Leaving here records no time for the pass; the false result ends the whole run before
        // any figures are printed.
        if (!q.exec() || !q.next() || !OV_UserDefinition::verifyPassword(password, q.value(1).toString()))
            return false;
        // Copied out before the query is prepared again, since that discards the current row.
        const QVariant id = q.value(0);
        q.prepare(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = ? AND %3 = ?")
                      .arg(d.quote("User_X_Clients"), d.quote("UserId"), d.quote("ClientsId")));
        q.addBindValue(id);
        q.addBindValue(d.uuidValue(controller.clientId()));
        // A COUNT query returns a row even when nothing matches, so the number itself is tested: 0
        // links fail, and so do 2.
        const bool ok = q.exec() && q.next() && q.value(0).toInt() == 1;
        raw.add(watch);
        return ok;
    };
    for (int pass = 0; pass < Bench::passes(); ++pass) {
        if (!Bench::alternate(pass, ownSide, rawSide)) {
            std::fprintf(stderr, "%s: a sign-in failed\n", qPrintable(label));
            return false;
        }
    }
    Bench::printSide(label + QStringLiteral(" sign-in check"), "checks", own);
    Bench::printSide(label + QStringLiteral(" raw baseline"), "checks", raw);
    Bench::printRatio(label + QStringLiteral(" sign-in over raw"), own, raw);
    // The verdict uses the unrounded median: 499.96 prints as 500.0 and still counts as met, while
    // exactly 500 is missed. A missed target is only printed and does not make the run fail.
    const double ms = own.ms().median;
    std::printf("%s: sign-in check %.1f ms for %d users, target < 500 ms %s\n", qPrintable(label), ms, n,
                ms < 500 ? "met" : "missed");
    // The controller is a shared instance that the run for the next back end opens again.
    controller.closeConnection();
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    Itemvault::initialize();
    const int n = benchRowCount(app.arguments(), 1000);
    const bool ok = benchOnEachBackend(QStringLiteral("bench_signin"),
                                       [n](const QString &label, const OV_ConnectionText &text) {
                                           return runBackend(label, text, n);
                                       });
    // The exit code reflects failed set-up or sign-ins, not slow ones.
    return ok ? 0 : 1;
}
