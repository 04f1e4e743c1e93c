#pragma once
// Validation profile files: one profile with its groups and checks as an
// indented UTF-8 JSON document. The loader that brings a file into the
// database (MainController::loadValidationProfile) requires a top-level
// "version" text above the stored one, so a written file always carries a
// version of at least 1.

#include "validation/OV_ValidationProfileEntry.h"

#include <QByteArray>
#include <QString>
#include <QUuid>

class OV_ValidationStore;

namespace OV_ValidationProfileFile {

// The version a written file carries for a profile of this version.
int fileVersion(int profileVersion);

// The document of the profile and the groups it holds.
QByteArray toJson(const OV_ValidationProfileEntry &profile);
// Reads a document; false with *error when it is no JSON object.
bool fromJson(const QByteArray &data, OV_ValidationProfileEntry *profile, QString *error);

// The stored profile with the groups linked to it and their checks; false
// with *error when it cannot be read or does not exist.
bool collect(OV_ValidationStore &store, const QUuid &profileId, OV_ValidationProfileEntry *profile,
             QString *error);

// Writes the document under a temporary name and renames it over path, so a
// failed write leaves an earlier file as it was.
bool write(const QString &path, const OV_ValidationProfileEntry &profile, QString *error);
bool read(const QString &path, OV_ValidationProfileEntry *profile, QString *error);
// collect + write.
bool exportProfile(OV_ValidationStore &store, const QUuid &profileId, const QString &path, QString *error);

} // namespace OV_ValidationProfileFile
