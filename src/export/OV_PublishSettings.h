#pragma once
// One export of one assortment to one publishing channel: the options going
// in, the counters, file names and published items coming out, and the
// database writes the export prepared. The publish step commits those writes
// together with the action and its history rows, after the file is in place.

#include "core/items/OrveloItem.h"
#include "media/OV_MediaPublication.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QMetaType>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QUuid>

struct OV_PublishedArticle
{
    QUuid articleId;
    QString ean;
    QDateTime createDate;
    QDateTime lastChanged;
};

struct OV_PublishedGroupSystemEntry
{
    QUuid groupSystemId;
    QUuid entryId;
    QString groupId;
    QString groupName;
    QString parent;
    QString mode;
};

struct OV_PublishedGroupMapEntry
{
    QUuid groupMapId;
    QUuid entryId;
    QUuid articleId;
    QString ean;
    QString group;
    QString mode;
};

struct OV_PublishedMedium
{
    QString source;
    QString documentKind;
    QString documentType;
};

class OV_PublishSettings
{
public:
    QUuid channelId;
    QUuid assortmentId;
    bool deltaExport = false;
    bool mediaDeltaExport = false;
    bool mediaExport = false;
    bool articleExport = false;
    bool calcPackagePrice = false;
    bool validate = true;
    bool exportDeletedArticles = true;
    bool exportDeletedMedia = true;
    bool referenceOverwritten = false;
    bool exportPackages = true;
    bool inheritPackages = false;
    bool inheritDataBaseProduct = true;
    bool trimTexts = true;
    bool taxesFromAssortment = false;

    int articleCount = 0;
    int invalidArticleCount = 0;
    int unpublishableArticleCount = 0;
    int mediaCount = 0;
    int unpublishableMediaCount = 0;
    int formalErrorCount = 0;
    int publishCounter = -1;

    // Where the export wrote characters XML cannot carry as U+FFFD: article
    // and element ("EAN 4006381333931: ARTIKELTEXTE/TEXT1").
    QStringList replacedCharacterPlaces;
    // The number of characters written so.
    qsizetype replacedCharacterCount = 0;
    // What the export wrote but a reader may refuse (a header element the
    // import's header check needs, left empty), one line each.
    QStringList warnings;

    QString outputFile;
    QString partnerShortName;
    QString manufacturerCode;
    QString validationReport;
    QString mediaDirectory;

    QList<OV_PublishedArticle> publishedArticles;
    QList<OV_PublishedMedium> publishedMedia;
    QList<OV_PublishedGroupSystemEntry> publishedGroupSystemEntries;
    QList<OV_PublishedGroupMapEntry> publishedGroupMapEntries;

    QSet<QUuid> restrictToArticleIds;
    QSet<QString> restrictToMediaSources;
    QSet<QUuid> redoGroupSystemEntries;
    QSet<QUuid> redoGroupMapEntries;
    int groupEntryCount = 0;

    // Written by the export, committed by the publish step: the file as it
    // was written under a temporary name in the target folder, the publish
    // state rows to insert and to update, the group-map entries whose
    // deletion the file carries (Deleted 1 -> 2) and the articles whose
    // media reached the media folder.
    QString pendingFile;
    QDateTime publishTime;
    QList<OrveloItem> newPublishStates;
    QList<OrveloItem> changedPublishStates;
    QList<OrveloItem> groupMapEntriesToMark;
    OV_MediaPublication mediaPublication;

    // Empties what one run produces (counters, lists, pending writes).
    void resetResults();
};

using OV_PublishJob = OV_PublishSettings;

Q_DECLARE_METATYPE(OV_PublishSettings)
