#pragma once
// Validation profile files: one profile with its groups and checks as an
// indented UTF-8 JSON document. The loader that brings a file into the
// database (MainController::loadValidationProfile) requires a top-level
// "version" text above the stored one, so a written file always carries a
// version of at least 1.

#include "core/items/OV_Result.h"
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
// Reads a document; an error when it is no JSON object.
OV_Result<OV_ValidationProfileEntry> fromJson(const QByteArray &data);

// The stored profile with the groups linked to it and their checks; an error
// when it cannot be read or does not exist.
OV_Result<OV_ValidationProfileEntry> collect(OV_ValidationStore &store, const QUuid &profileId);

// Writes the document under a temporary name and renames it over path, so a
// failed write leaves an earlier file as it was.
OV_Result<> write(const QString &path, const OV_ValidationProfileEntry &profile);
OV_Result<OV_ValidationProfileEntry> read(const QString &path);
// collect + write.
OV_Result<> exportProfile(OV_ValidationStore &store, const QUuid &profileId, const QString &path);

} // namespace OV_ValidationProfileFile
