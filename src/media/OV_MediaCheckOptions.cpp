#include "media/OV_MediaCheckOptions.h"

#include <QHashFunctions>
#include <QUuid>

bool operator==(const Orvelo_Medien &a, const Orvelo_Medien &b)
{
    return a.isEqual(b);
}

size_t qHash(const Orvelo_Medien &item, size_t seed)
{
    return qHashMulti(seed, item.articleId(), item.sequence());
}

bool OV_MediaCheckProcess_Result::isEmpty() const
{
    return notFound.isEmpty() && changedFiles.isEmpty() && changedByEan.isEmpty() && downloaded.isEmpty()
        && downloadedByEan.isEmpty() && notDownloaded.isEmpty() && notDownloadedReasons.isEmpty()
        && pngWithoutTransparency.isEmpty() && createdImages.isEmpty() && failedImages.isEmpty()
        && gs1Derivates.isEmpty() && unreadableFiles.isEmpty() && writeErrors.isEmpty();
}
