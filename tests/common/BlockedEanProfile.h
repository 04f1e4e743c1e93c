#pragma once
// A validation profile with one group and one check that fails on the
// listed EANs, saved to the database.

#include "OneCheckProfile.h"

#include "db/ORV_Db_Controller.h"

#include <QLatin1Char>
#include <QString>
#include <QStringList>
#include <QUuid>


// The error text ("step: reason"), empty on success; *profile is the saved
// profile.
inline QString saveBlockedEanProfile(const QStringList &eans, const QString &profileName, const QString &groupName,
                                     const QString &message, OV_ValidationProfileEntry *profile)
{
    QStringList quoted;
    for (const QString &ean : eans)
        quoted << QLatin1Char('\'') + ean + QLatin1Char('\'');
    OneCheckProfile seed(profileName, groupName, QStringLiteral("EAN gesperrt"));
    seed.check.setFinalScript(QStringLiteral("(function(){ return [%1].indexOf(getData('EAN')) < 0; })")
                                  .arg(quoted.join(QLatin1Char(','))));
    seed.check.setErrorMessage(message);
    OV_ValidationStore store(ORV_Db_Controller::instance()->connection());
    *profile = seed.profile;
    return seed.save(store);
}
