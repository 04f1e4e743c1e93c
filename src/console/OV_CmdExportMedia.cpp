/*
 * Walks the entries of one export profile in the order the select returns them, fetches web media
 * per assortment and runs a media check where the entry asks for it, gathering the write errors of
 * both steps in one list.
 */
#include "console/OV_CmdExportMedia.h"

#include "core/items/OV_UuidValue.h"
#include "db/tables/OV_ExportProfileEntries_DB_Object.h"
#include "media/OV_MediaCheck_Process.h"

#include <QSet>

QStringList prepareExportMedia(const Orvelo_DB_Connection &connection, const QUuid &clientId, const QUuid &profileId)
{
    using E = OV_ExportProfileEntries_DB_Object;
    E entries;
    entries.setConnection(connection);
    QStringList errors;
    QSet<QUuid> prepared;
    for (const OrveloItem &entry : entries.select({profileId}, -1)) {
        const bool downloadUrl = entry.value(int(E::FieldDownloadUrl)).toBool();
        const bool downloadNotUrl = entry.value(int(E::FieldDownloadNotUrl)).toBool();
        const QUuid assortmentId = OV_UuidValue::read(entry.value(int(E::FieldAssortmentId)));
        // An entry without a download flag is skipped without being recorded, so a later entry of
        // the same assortment that has one is still handled.
        if ((!downloadUrl && !downloadNotUrl) || prepared.contains(assortmentId))
            continue;
        prepared.insert(assortmentId);
        OV_MediaCheck_Process::downloadAssortmentMedia(connection, assortmentId, downloadUrl, downloadNotUrl, &errors);
        if (!entry.value(int(E::FieldCheckChangedMedia)).toBool())
            continue;
        OV_MediaCheckOptions options;
        // The stored flag has the opposite sense: deletedArticles is true only while
        // FieldNoPackageArticle is off.
        options.deletedArticles = !entry.value(int(E::FieldNoPackageArticle)).toBool();
        options.downloadUrl = downloadUrl;
        options.downloadNotUrl = downloadNotUrl;
        OV_MediaCheck_Process process(connection, clientId);
        OV_MediaCheckProcess_Result result;
        runMediaCheck(process, options, result, nullptr);
        errors += result.writeErrors;
    }
    return errors;
}
