#include "validation/OV_ValidationProfileFile.h"

#include "validation/OV_ValidationStore.h"

#include <QCoreApplication>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>

#include <algorithm>

namespace {
namespace profilefile {

QString tr(const char *text)
{
    return QCoreApplication::translate("OV_ValidationProfileFile", text);
}

} // namespace profilefile
} // namespace

int OV_ValidationProfileFile::fileVersion(int profileVersion)
{
    return std::max(profileVersion, 1);
}

QByteArray OV_ValidationProfileFile::toJson(const OV_ValidationProfileEntry &profile)
{
    OV_ValidationProfileEntry written = profile;
    written.setVersion(fileVersion(profile.version()));
    QJsonObject object;
    written.writeJson(object);
    return QJsonDocument(object).toJson(QJsonDocument::Indented);
}

bool OV_ValidationProfileFile::fromJson(const QByteArray &data, OV_ValidationProfileEntry *profile, QString *error)
{
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(data, &parseError);
    if (parseError.error != QJsonParseError::NoError) {
        *error = profilefile::tr("Error while parsing JSON: %1").arg(parseError.errorString());
        return false;
    }
    if (!document.isObject()) {
        *error = profilefile::tr("The file holds no validation profile.");
        return false;
    }
    OV_ValidationProfileEntry result;
    result.readJson(document.object());
    *profile = result;
    return true;
}

bool OV_ValidationProfileFile::collect(OV_ValidationStore &store, const QUuid &profileId,
                                       OV_ValidationProfileEntry *profile, QString *error)
{
    const QList<OV_ValidationProfileEntry> found = store.profile(profileId);
    if (!store.lastError().isEmpty()) {
        *error = store.lastError();
        return false;
    }
    if (found.isEmpty()) {
        *error = profilefile::tr("No validation profile with the id %1.").arg(profileId.toString(QUuid::WithoutBraces));
        return false;
    }
    OV_ValidationProfileEntry result = found.first();
    const QList<OV_ValidationGroup> groups = store.groupsOfProfile(profileId);
    if (!store.lastError().isEmpty()) {
        *error = store.lastError();
        return false;
    }
    for (const OV_ValidationGroup &group : groups)
        result.addGroup(group);
    *profile = result;
    return true;
}

bool OV_ValidationProfileFile::write(const QString &path, const OV_ValidationProfileEntry &profile, QString *error)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        *error = profilefile::tr("Can't write to file : %1").arg(path);
        return false;
    }
    file.write(toJson(profile));
    if (!file.commit()) {
        *error = profilefile::tr("Can't write to file : %1").arg(path);
        return false;
    }
    return true;
}

bool OV_ValidationProfileFile::read(const QString &path, OV_ValidationProfileEntry *profile, QString *error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = profilefile::tr("Can't open file: %1").arg(path);
        return false;
    }
    return fromJson(file.readAll(), profile, error);
}

bool OV_ValidationProfileFile::exportProfile(OV_ValidationStore &store, const QUuid &profileId, const QString &path,
                                             QString *error)
{
    OV_ValidationProfileEntry profile;
    return collect(store, profileId, &profile, error) && write(path, profile, error);
}
