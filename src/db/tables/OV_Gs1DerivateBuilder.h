#pragma once
// Keeps a GS1-named copy of every master image in the media directory and a
// media row of document type "GS1" that describes it (a derivate), carrying
// the master's media details. One builder serves one run: construct (reads
// every media row), updateDerivates(), createdDerivates(), destroy.
//
// The builder runs on its caller's thread (the media check's background
// task) with table objects of its own on a clone of the given connection,
// made for that thread and removed with the builder. File names taken from
// media rows must stay inside the media directory: absolute names and names
// with a ".." part are refused and their masters skipped.
//
// Messages are info-level diagnostics of the category "itemvault.media.gs1".

#include "core/OV_PathHelper.h"
#include "core/items/OV_Result.h"
#include "core/items/Orvelo_Medien.h"
#include "db/Orvelo_DB_Connection.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QUuid>

#include <memory>

class Orvelo_Artikel_Db_Object;
class Orvelo_MedienDetails;
class Orvelo_MedienDetails_DB_Object;
class Orvelo_Medien_DB_Object;

class OV_Gs1DerivateBuilder
{
public:
    // Media row fields the builder writes beyond those Orvelo_Medien names.
    enum MediaField {
        FieldChecksum = 362,
        FieldFileCreated = 364,
        FieldFileLastChanged = 365,
        FieldFileSize = 366,
        FieldAssetExists = 368,
        FieldDownloadedFileName = 381
    };
    // Media detail row fields.
    enum DetailField { DetailArticleId = 356, DetailMedienSeq = 357, DetailKey = 358, DetailValue = 359 };

    static QString gs1DocumentType() { return QStringLiteral("GS1"); }

    // mediaPath: the media directory (path setting "MediaPath").
    OV_Gs1DerivateBuilder(const Orvelo_DB_Connection &connection, const QString &mediaPath);
    ~OV_Gs1DerivateBuilder();
    OV_Gs1DerivateBuilder(const OV_Gs1DerivateBuilder &) = delete;
    OV_Gs1DerivateBuilder &operator=(const OV_Gs1DerivateBuilder &) = delete;

    // The media directory with a separator appended.
    QString mediaDir() const { return m_mediaDir; }
    // The failure of the connection's clone or of the media rows' read
    // (nothing is done then).
    const OV_Result<> &readiness() const { return m_readiness; }

    // Copies the master images to their GS1 names and writes the derivate
    // rows, their details and the articles' LastChanged.
    void updateDerivates();
    // Article id -> GS1 file names of the derivates made in this run.
    QHash<QUuid, QStringList> createdDerivates() const { return createdNames; }

    // The derivate row of the file copied to targetPath for master.
    Orvelo_Medien createDerivate(const QString &targetPath, const Orvelo_Medien &master);
    // The master's detail rows, keyed to the derivate.
    QList<Orvelo_MedienDetails> derivateDetails(const Orvelo_Medien &master, const Orvelo_Medien &derivate);

    // A file name from a media row that names a file inside the media
    // directory: relative and without a ".." part (empty counts as inside).
    static bool isInsideMediaDir(const QString &name);

private:
    // Removes the clone's connection name once everything using it is gone
    // (declared first, so it is destroyed last).
    struct CloneName
    {
        QString name;
        ~CloneName();
    };
    struct Batch;

    void indexMedia();
    bool namesAccepted(const QString &downloaded, const QString &gs1) const;
    // A name of the media directory as a path (the media source rule).
    QString mediaFilePath(const QString &name,
                          OV_PathHelper::MediaFileUse use = OV_PathHelper::MediaFileUse::ExistingFile) const;
    void refreshGs1Row(Orvelo_Medien &master, const QString &downloaded, const QString &gs1, Batch &batch);
    void deriveMaster(const Orvelo_Medien &master, const QString &downloaded, const QString &gs1,
                      const QSet<QString> &existing, Batch &batch);
    QSet<QString> existingGs1Names();
    bool writeUpdates(const QList<Orvelo_Medien> &rows);
    bool writeInserts(const Batch &batch);
    void touchArticles(const QList<QUuid> &ids);

    CloneName m_clone;
    Orvelo_DB_Connection m_connection;
    std::unique_ptr<Orvelo_Medien_DB_Object> m_media;
    std::unique_ptr<Orvelo_MedienDetails_DB_Object> m_details;
    std::unique_ptr<Orvelo_Artikel_Db_Object> m_articles;
    QString m_mediaDir;
    OV_Result<> m_readiness = OV_ResultError(QStringLiteral("the media rows are not read"));

    QHash<QUuid, int> maxSequence;
    QList<Orvelo_Medien> masterImages;
    QList<Orvelo_Medien> allMedia;
    QHash<QUuid, QStringList> createdNames;
};
