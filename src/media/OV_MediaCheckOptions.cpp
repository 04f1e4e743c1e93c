/*
 * A result is empty only if every list in it is, so one failed image or write error is enough to
 * make it non-empty.
 */
#include "media/OV_MediaCheckOptions.h"

bool OV_MediaCheckProcess_Result::isEmpty() const
{
    return notFound.isEmpty() && changedFiles.isEmpty() && changedByEan.isEmpty() && downloaded.isEmpty()
        && downloadedByEan.isEmpty() && notDownloaded.isEmpty() && notDownloadedReasons.isEmpty()
        && pngWithoutTransparency.isEmpty() && createdImages.isEmpty() && failedImages.isEmpty()
        && gs1Derivates.isEmpty() && unreadableFiles.isEmpty() && wrongKindFiles.isEmpty() && writeErrors.isEmpty();
}
