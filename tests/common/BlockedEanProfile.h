#pragma once
// A validation profile with one group and one check that fails on the
// listed EANs, saved to the database.

#include "db/ORV_Db_Controller.h"
#include "validation/OV_ValidationDefEntry.h"
#include "validation/OV_ValidationGroup.h"
#include "validation/OV_ValidationProfileEntry.h"
#include "validation/OV_ValidationStore.h"

#include <QLatin1Char>
#include <QString>
#include <QStringList>
#include <QUuid>

#include <functional>
#include <utility>

// The error text ("step: reason"), empty on success; *profile is the saved
// profile.
inline QString saveBlockedEanProfile(const QStringList &eans, const QString &profileName, const QString &groupName,
                                     const QString &message, OV_ValidationProfileEntry *profile)
{
    QStringList quoted;
    for (const QString &ean : eans)
        quoted << QLatin1Char('\'') + ean + QLatin1Char('\'');
    OV_ValidationStore store(ORV_Db_Controller::instance()->connection());
    profile->setId(QUuid::createUuid());
    profile->setName(profileName);
    OV_ValidationGroup group;
    group.setId(QUuid::createUuid());
    group.setName(groupName);
    OV_ValidationDefEntry check;
    check.setId(QUuid::createUuid());
    check.setGroupId(group.id());
    check.setName(QStringLiteral("EAN gesperrt"));
    check.setFinalScript(QStringLiteral("(function(){ return [%1].indexOf(getData('EAN')) < 0; })")
                             .arg(quoted.join(QLatin1Char(','))));
    check.setErrorMessage(message);
    const std::pair<const char *, std::function<OV_Result<>()>> steps[] = {
        {"profile", [&] { return store.saveProfile(*profile); }},
        {"group", [&] { return store.saveGroup(group); }},
        {"check", [&] { return store.saveCheck(check); }},
        {"link", [&] { return store.link(profile->id(), group.id()); }},
    };
    for (const auto &[name, step] : steps) {
        const OV_Result<> done = step();
        if (!done)
            return QLatin1String(name) + QStringLiteral(": ") + done.errorMessage();
    }
    return QString();
}
