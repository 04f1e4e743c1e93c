#pragma once
// The two plain values of one media check: what the caller asks for and
// what the check found. Both are copied by value.

#include "core/items/Orvelo_Medien.h"

#include <QHash>
#include <QList>
#include <QMetaType>
#include <QString>
#include <QStringList>

struct OV_MediaCheckOptions
{
    // Not read by the check; the console program passes its media folder.
    QString path;
    // Only media of articles that are not deleted.
    bool deletedArticles = false;
    // Only the main KMZ images and the product-format images.
    bool mainImageOnly = false;
    // Download web media whose document type is "URL".
    bool downloadUrl = false;
    // Download web media whose document type is not "URL".
    bool downloadNotUrl = false;
    bool productImages = false;
    bool gs1Derivates = false;
    bool pngTransparency = false;

    bool needDownload() const { return downloadUrl || downloadNotUrl; }
};

struct OV_MediaCheckProcess_Result
{
    // One line per media file not found in the media folder.
    QStringList notFound;
    // Names of media files whose file changed, without repeats.
    QStringList changedFiles;
    // EAN -> names of the article's changed media files.
    QHash<QString, QStringList> changedByEan;
    QList<Orvelo_Medien> downloaded;
    QHash<QString, QList<Orvelo_Medien>> downloadedByEan;
    QList<Orvelo_Medien> notDownloaded;
    QHash<Orvelo_Medien, QString> notDownloadedReasons;
    QStringList pngWithoutTransparency;
    // "%1 from %2": the new image and its source.
    QStringList createdImages;
    QStringList failedImages;
    QStringList gs1Derivates;
    // Files that exist but could not be read; their rows keep their checksum.
    QStringList unreadableFiles;
    // Files that are no pictures of the kind their rows state.
    QStringList wrongKindFiles;
    // Rows or report files that could not be written, one text each.
    QStringList writeErrors;

    bool isEmpty() const;
};

Q_DECLARE_METATYPE(OV_MediaCheckOptions)
Q_DECLARE_METATYPE(OV_MediaCheckProcess_Result)
