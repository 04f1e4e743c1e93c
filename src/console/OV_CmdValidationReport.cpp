/*
 * Turns validation findings into CSV bytes, builds the names of report files and folders, and
 * writes a report below the log directory. The name functions only compute text; write() takes
 * their results, makes the folder, and gets the content from csv(). Path parts go through
 * OV_PathHelper, both when names are built and when they are joined to a folder. No state is kept
 * between calls.
 */
#include "console/OV_CmdValidationReport.h"

#include "core/OV_PathHelper.h"

#include <QCoreApplication>
#include <QDir>

namespace {
namespace cmdreport {

const QString LineEnd = QStringLiteral("\r\n");

} // namespace cmdreport
} // namespace

QByteArray OV_CmdValidationReport::csv(const QList<OV_ValidationError> &findings, const QString &separator)
{
    if (findings.isEmpty())
        return QByteArray();
    // One arg() call replaces each of the three %1 marks, so a translated header has to keep them
    // all.
    QString text = QCoreApplication::translate("OV_CmdController", "EAN%1ValidationEntryName%1ErrorMessage%1UserDefinedErrorMessage")
                       .arg(separator)
        + cmdreport::LineEnd;
    for (const OV_ValidationError &f : findings)
        text += QStringList{f.ean(), f.entryName(), f.error(), f.customerError()}.join(separator) + cmdreport::LineEnd;
    return text.toUtf8();
}

QString OV_CmdValidationReport::singleFileName(const QString &shortCode, const QString &profile, const QDateTime &time)
{
    // 5 March 2026, 14:07:09 becomes "2026_03_05_14_07_09": with the year first, the names for one
    // short code and profile sort by time.
    return OV_PathHelper::joinParts({shortCode, profile, time.toString(QStringLiteral("yyyy_MM_dd_hh_mm_ss"))})
        + QStringLiteral(".csv");
}

QString OV_CmdValidationReport::ownerFileName(const QString &shortCode, const QString &profile, const QDateTime &time)
{
    return QStringLiteral("Validation_")
        + OV_PathHelper::joinParts({shortCode, profile, time.toString(QStringLiteral("dd-MM-yyyy__hh-mm-ss"))})
        + QStringLiteral(".csv");
}

QString OV_CmdValidationReport::collectiveFolderName(const QString &profileEmail)
{
    return QStringLiteral("COLLECTIVE-") + (profileEmail.isEmpty() ? QString() : OV_PathHelper::cleanPart(profileEmail));
}

QString OV_CmdValidationReport::ownerFolderName(const QString &ownerKey)
{
    const qsizetype split = ownerKey.indexOf(QLatin1Char(';'));
    QString mail = split < 0 ? ownerKey : ownerKey.left(split);
    QString name = split < 0 ? QString() : ownerKey.mid(split + 1);
    if (mail.isEmpty())
        mail = QStringLiteral("NO_MAIL_ADRESS");
    if (name.isEmpty())
        name = QStringLiteral("NO_NAME");
    return OV_PathHelper::cleanPart(name) + QLatin1Char('-') + OV_PathHelper::cleanPart(mail);
}

OV_Result<QString> OV_CmdValidationReport::write(const QString &logDirectory, const QString &folder,
                                                 const QString &fileName, const QList<OV_ValidationError> &findings)
{
    // Tested before mkpath(), so an empty list does not leave an empty folder either.
    if (findings.isEmpty())
        return QString();
    const QString root = QDir(logDirectory).absolutePath();
    const QString dirPath = folder.isEmpty() ? root : OV_PathHelper::childPath(root, folder);
    // An empty dirPath means that childPath() gave no path for the folder name; it counts as a
    // failure like a folder that cannot be made.
    if (dirPath.isEmpty() || !QDir().mkpath(dirPath))
        return OV_ResultError(QStringLiteral("Could not make path \"%1\"!").arg(dirPath));
    const QString wanted = OV_PathHelper::childPath(dirPath, fileName);
    // A taken name gets a suffix; no report replaces another.
    const OV_Result<QString> written
        = wanted.isEmpty() ? OV_Result<QString>(QString()) : OV_PathHelper::writeNewFile(wanted, csv(findings));
    const QString path = written.value_or(QString());
    const QString why = written.errorMessage();
    // Covers both a file name that gave no path and a failed write. Only the second can bring a
    // reason, which is why the brackets are added just when there is one.
    if (path.isEmpty())
        return OV_ResultError(QStringLiteral("Can not open file : %1").arg(dirPath + QLatin1Char('/') + fileName)
                              + (why.isEmpty() ? QString() : QStringLiteral(" (") + why + QLatin1Char(')')));
    return path;
}
