/*
 * Turns the path settings into folder paths for the export and the cookies. The static functions
 * give a folder ready for use, while the members work on one object and keep its cookie folder,
 * media folder and time stamp. createExportFolders() has to succeed before mediaFolder() and
 * timeStamp() hold anything.
 */
#include "publishing/IvuStructure.h"

#include "core/OV_PathHelper.h"
#include "core/items/Orvelo_Assortment.h"
#include "core/shell/OV_PathSettings.h"

#include <QDir>
#include <QFileInfo>

namespace {

QString setting(int kind)
{
    return OV_PathSettings::instance()->value(kind).toString();
}

bool endsWithSeparator(const QString &path)
{
    return path.endsWith(QLatin1Char('/')) || path.endsWith(QLatin1Char('\\'));
}

QString usableFolder(const QString &path)
{
    if (path.isEmpty())
        return QString();
    // mkpath() also succeeds for a folder that exists already; the second test confirms that the
    // path is a folder.
    if (!QDir().mkpath(path) || !QFileInfo(path).isDir())
        return QString();
    return endsWithSeparator(path) ? path : path + QLatin1Char('/');
}

} // namespace

IvuStructure::IvuStructure(QObject *parent) : QObject(parent) {}

bool IvuStructure::prepareCookieFolder()
{
    const QString folder = setting(OV_PathSettings::IvuCookie);
    if (folder.isEmpty())
        return false;
    if (!QDir().mkpath(folder) || !QFileInfo(folder).isDir())
        return false;
    // Stored after both checks, so a failed call leaves the previous value.
    m_cookieFolder = folder;
    return true;
}

bool IvuStructure::createExportFolders(const Orvelo_Assortment &assortment, QString &datedFolder)
{
    QString root = setting(OV_PathSettings::IvuExport);
    if (root.isEmpty())
        return false;
    // The separator is added again below; without the cut "/export/" would give "/export//name".
    if (root.endsWith(QLatin1Char('/')))
        root.chop(1);
    if (!m_timeStamp.isValid())
        m_timeStamp = QDateTime::currentDateTime();
    bool isNumber = false;
    const int stored = assortment.value(int(Orvelo_Assortment::FieldDataExchangeReference)).toString().toInt(&isNumber);
    // A stored "41" gives 42; an empty or non-numeric value gives 1.
    const int reference = isNumber ? stored + 1 : 1;
    const QString name = OV_PathHelper::joinParts(
        {assortment.value(int(Orvelo_Assortment::FieldHerstellerKuerzel)).toString(), QString::number(reference),
         m_timeStamp.toString(QStringLiteral("ddMMyy_hhmmss"))});
    datedFolder = root + QLatin1Char('/') + name;
    m_mediaFolder = datedFolder + QStringLiteral("/media");
    return true;
}

QString IvuStructure::exportFolder()
{
    return usableFolder(setting(OV_PathSettings::IvuExport));
}

QString IvuStructure::preparedCookieFolder()
{
    // The temporary object creates the folder; usableFolder() then adds the trailing separator.
    IvuStructure structure;
    return structure.prepareCookieFolder() ? usableFolder(structure.cookieFolder()) : QString();
}
