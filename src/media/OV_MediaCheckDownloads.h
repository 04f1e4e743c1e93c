#pragma once
// What the media check needs of a media download job: one blocking
// download of a list of media and what came of it.

#include "core/items/Orvelo_Medien.h"
#include "media/OV_MediaCheckOptions.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QUuid>

class QObject;

class OV_MediaCheckDownloads
{
public:
    virtual ~OV_MediaCheckDownloads() = default;
    // Downloads the media (progressDialog may be null) and returns the media
    // that were downloaded, with their rows as saved.
    virtual QList<Orvelo_Medien> download(const QList<Orvelo_Medien> &media, QObject *progressDialog) = 0;
    virtual QList<Orvelo_Medien> downloadedMedia() const = 0;
    virtual QHash<QUuid, QList<Orvelo_Medien>> downloadedByArticle() const = 0;
    virtual QList<Orvelo_Medien> failedMedia() const = 0;
    virtual QHash<Orvelo_Medien, QString> failureReasons() const = 0;
    // What went wrong besides the items: rows not saved, reports not written.
    virtual QStringList errors() const { return {}; }
};
