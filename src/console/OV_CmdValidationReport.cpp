#include "console/OV_CmdValidationReport.h"

#include "core/FileHelpers.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace {
namespace cmdreport {

const QString LineEnd = QStringLiteral("\r\n");

// One file or folder name from data: no separators, drive colons or
// control characters, no leading dots, bounded length.
QString pathPart(const QString &text)
{
    QString out;
    for (const QChar c : text)
        out += c == QLatin1Char('/') || c == QLatin1Char('\\') || c == QLatin1Char(':') || c.category() == QChar::Other_Control
            ? QLatin1Char('_')
            : c;
    while (out.startsWith(QLatin1Char('.')))
        out.remove(0, 1);
    out.truncate(120);
    return out.isEmpty() ? QStringLiteral("_") : out;
}

} // namespace cmdreport
} // namespace

QByteArray OV_CmdValidationReport::csv(const QList<OV_ValidationError> &findings, const QString &separator)
{
    if (findings.isEmpty())
        return QByteArray();
    QString text = QCoreApplication::translate("OV_CmdController", "EAN%1ValidationEntryName%1ErrorMessage%1UserDefinedErrorMessage")
                       .arg(separator)
        + cmdreport::LineEnd;
    for (const OV_ValidationError &f : findings)
        text += QStringList{f.ean(), f.entryName(), f.error(), f.customerError()}.join(separator) + cmdreport::LineEnd;
    return text.toUtf8();
}

QString OV_CmdValidationReport::singleFileName(const QString &shortCode, const QString &profile, const QDateTime &time)
{
    return cmdreport::pathPart(shortCode + QLatin1Char('_') + profile + QLatin1Char('_')
                               + time.toString(QStringLiteral("yyyy_MM_dd_hh_mm_ss")) + QStringLiteral(".csv"));
}

QString OV_CmdValidationReport::ownerFileName(const QString &shortCode, const QString &profile, const QDateTime &time)
{
    return cmdreport::pathPart(QStringLiteral("Validation_") + shortCode + QLatin1Char('_') + profile + QLatin1Char('_')
                               + time.toString(QStringLiteral("dd-MM-yyyy__hh-mm-ss")) + QStringLiteral(".csv"));
}

QString OV_CmdValidationReport::collectiveFolderName(const QString &profileEmail)
{
    return cmdreport::pathPart(QStringLiteral("COLLECTIVE-") + profileEmail);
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
    return cmdreport::pathPart(name + QLatin1Char('-') + mail);
}

bool OV_CmdValidationReport::write(const QString &logDirectory, const QString &folder, const QString &fileName,
                                   const QList<OV_ValidationError> &findings, QString *writtenPath, QString *error)
{
    if (findings.isEmpty())
        return true;
    const QDir root(logDirectory);
    const QString dirPath = folder.isEmpty() ? root.absolutePath() : root.absoluteFilePath(folder);
    if (!QDir().mkpath(dirPath)) {
        *error = QStringLiteral("Could not make path \"%1\"!").arg(dirPath);
        return false;
    }
    const QString path = QDir(dirPath).absoluteFilePath(fileName);
    QString why;
    if (!saveFileContent(path, csv(findings), &why)) {
        *error = QStringLiteral("Can not open file : %1").arg(path) + (why.isEmpty() ? QString() : QStringLiteral(" (") + why + QLatin1Char(')'));
        return false;
    }
    *writtenPath = path;
    return true;
}
