#pragma once
// A validation profile with one group holding one check, each with a new id,
// and its save.

#include "validation/OV_ValidationDefEntry.h"
#include "validation/OV_ValidationGroup.h"
#include "validation/OV_ValidationProfileEntry.h"
#include "validation/OV_ValidationStore.h"

#include <QLatin1String>
#include <QString>
#include <QUuid>

#include <functional>
#include <utility>

struct OneCheckProfile
{
    OV_ValidationProfileEntry profile;
    OV_ValidationGroup group;
    OV_ValidationDefEntry check;

    OneCheckProfile(const QString &profileName, const QString &groupName, const QString &checkName)
    {
        profile.setId(QUuid::createUuid());
        profile.setName(profileName);
        group.setId(QUuid::createUuid());
        group.setName(groupName);
        check.setId(QUuid::createUuid());
        check.setGroupId(group.id());
        check.setName(checkName);
    }

    // Saves the three and links the group to the profile: the error text
    // ("step: reason"), empty on success.
    QString save(OV_ValidationStore &store) const
    {
        const std::pair<const char *, std::function<OV_Result<>()>> steps[] = {
            {"profile", [&] { return store.saveProfile(profile); }},
            {"group", [&] { return store.saveGroup(group); }},
            {"check", [&] { return store.saveCheck(check); }},
            {"link", [&] { return store.link(profile.id(), group.id()); }},
        };
        for (const auto &[name, step] : steps) {
            const OV_Result<> done = step();
            if (!done)
                return QLatin1String(name) + QStringLiteral(": ") + done.errorMessage();
        }
        return QString();
    }
};
