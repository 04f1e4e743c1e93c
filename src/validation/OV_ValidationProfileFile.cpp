/*
 * Moves one profile between the store, a JSON document and a file. Export runs collect, toJson and
 * write in that order; reading goes the other way through read and fromJson and stops at the
 * profile object, without touching the store. Failures come back to the caller as error results,
 * with a translated message where they arise here.
 */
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
    // Free functions have no class to supply a translation context, so it is named here; changing
    // it cuts the texts off from their translations.
    return QCoreApplication::translate("OV_ValidationProfileFile", text);
}

} // namespace profilefile
} // namespace

int OV_ValidationProfileFile::fileVersion(int profileVersion)
{
    // 0 and negative versions become 1, while 7 stays 7.
    return std::max(profileVersion, 1);
}

QByteArray OV_ValidationProfileFile::toJson(const OV_ValidationProfileEntry &profile)
{
    OV_ValidationProfileEntry written = profile;
    // Setting the version detaches the copy, so the caller's profile keeps its own number.
    written.setVersion(fileVersion(profile.version()));
    QJsonObject object;
    written.writeJson(object);
    return QJsonDocument(object).toJson(QJsonDocument::Indented);
}

OV_Result<OV_ValidationProfileEntry> OV_ValidationProfileFile::fromJson(const QByteArray &data)
{
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(data, &parseError);
    // Checked before the object test, because a failed parse leaves a null document and the
    // parser's reason would be lost.
    if (parseError.error != QJsonParseError::NoError)
        return OV_ResultError(profilefile::tr("Error while parsing JSON: %1").arg(parseError.errorString()));
    if (!document.isObject())
        return OV_ResultError(profilefile::tr("The file holds no validation profile."));
    OV_ValidationProfileEntry result;
    result.readJson(document.object());
    return result;
}

OV_Result<OV_ValidationProfileEntry> OV_ValidationProfileFile::collect(OV_ValidationStore &store,
                                                                        const QUuid &profileId)
{
    const OV_Result<QList<OV_ValidationProfileEntry>> found = store.profile(profileId);
    if (!found)
        return found.error();
    // The read worked but found nothing; without this test first() would run on an empty list.
    if (found->isEmpty())
        return OV_ResultError(
            profilefile::tr("No validation profile with the id %1.").arg(profileId.toString(QUuid::WithoutBraces)));
    OV_ValidationProfileEntry result = found->first();
    const OV_Result<QList<OV_ValidationGroup>> groups = store.groupsOfProfile(profileId);
    if (!groups)
        return groups.error();
    for (const OV_ValidationGroup &group : *groups)
        result.addGroup(group);
    return result;
}

OV_Result<> OV_ValidationProfileFile::write(const QString &path, const OV_ValidationProfileEntry &profile)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return OV_ResultError(profilefile::tr("Can't write to file : %1").arg(path));
    // The result of write isn't needed: QSaveFile remembers a write error and commit then returns
    // false.
    file.write(toJson(profile));
    if (!file.commit())
        return OV_ResultError(profilefile::tr("Can't write to file : %1").arg(path));
    return {};
}

OV_Result<OV_ValidationProfileEntry> OV_ValidationProfileFile::read(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return OV_ResultError(profilefile::tr("Can't open file: %1").arg(path));
    return fromJson(file.readAll());
}

OV_Result<> OV_ValidationProfileFile::exportProfile(OV_ValidationStore &store, const QUuid &profileId,
                                                    const QString &path)
{
    // Collected in full before the file is opened, so a failed read of the store leaves path
    // untouched.
    const OV_Result<OV_ValidationProfileEntry> profile = collect(store, profileId);
    if (!profile)
        return profile.error();
    return write(path, *profile);
}
