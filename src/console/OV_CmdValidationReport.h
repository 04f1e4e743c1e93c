#pragma once
// The validation reports of the console program: "|"-separated UTF-8 files
// with the header "EAN|ValidationEntryName|ErrorMessage|UserDefinedErrorMessage",
// lines ending in CR LF, no quoting. An empty list writes no file.

#include "core/items/OV_Result.h"
#include "core/items/OV_ValidationError.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>

namespace OV_CmdValidationReport {

QByteArray csv(const QList<OV_ValidationError> &findings, const QString &separator = QStringLiteral("|"));

// "<short code>_<profile>_yyyy_MM_dd_hh_mm_ss.csv"
QString singleFileName(const QString &shortCode, const QString &profile, const QDateTime &time);
// "Validation_<short code>_<profile>_dd-MM-yyyy__hh-mm-ss.csv"
QString ownerFileName(const QString &shortCode, const QString &profile, const QDateTime &time);
// "COLLECTIVE-<e-mail>"
QString collectiveFolderName(const QString &profileEmail);
// "<name>-<e-mail>" from the owner key "<e-mail>;<name>"; "NO_NAME" and
// "NO_MAIL_ADRESS" stand in for missing parts.
QString ownerFolderName(const QString &ownerKey);

// Writes the report as fileName into the folder below the log directory
// (empty: the log directory itself), creating it. The folder and file
// names are cleaned as path parts and stay inside the log directory. An
// empty list writes nothing and succeeds with an empty path. The path of
// the file written.
OV_Result<QString> write(const QString &logDirectory, const QString &folder, const QString &fileName,
                         const QList<OV_ValidationError> &findings);

} // namespace OV_CmdValidationReport
