/*
 * Empties one run's counters, lists and pending writes so the object can serve another run, while
 * options, publish counter, publish time, output names and the restrict and redo sets stay.
 */
#include "export/OV_PublishSettings.h"

void OV_PublishSettings::resetResults()
{
    articleCount = 0;
    invalidArticleCount = 0;
    unpublishableArticleCount = 0;
    mediaCount = 0;
    unpublishableMediaCount = 0;
    formalErrorCount = 0;
    publishedArticles.clear();
    publishedMedia.clear();
    publishedGroupSystemEntries.clear();
    publishedGroupMapEntries.clear();
    groupEntryCount = 0;
    // Forgets the name only; a file under it stays on disk.
    pendingFile.clear();
    replacedCharacterPlaces.clear();
    replacedCharacterCount = 0;
    warnings.clear();
    newPublishStates.clear();
    changedPublishStates.clear();
    groupMapEntriesToMark.clear();
    mediaPublication = OV_MediaPublication();
}
