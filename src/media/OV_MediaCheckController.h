#pragma once
// Compares the media rows of articles with the files in the media folder and
// writes what changed back: checksum, change time, picture resolution, file
// time and whether the file exists. Also offers the lookups the
// product-format image steps need (an article's KMZ picture, a file in a
// folder) and the PNG-transparency check.
//
// Everything runs on the calling thread; rows are written through a table
// object bound to the connection given with setConnection (the calling
// thread's). Paths come from the data: a source that would lead out of the
// media folder is refused and reported, never read.

#include "core/items/Orvelo_Medien.h"
#include "db/Orvelo_DB_Connection.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QList>
#include <QObject>
#include <QRegularExpression>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QUuid>

#include <atomic>
#include <memory>

class Orvelo_Medien_DB_Object;

class OV_MediaCheckController : public QObject
{
    Q_OBJECT
public:
    // Media row fields this class reads or writes beyond those Orvelo_Medien names.
    enum Field {
        FieldChecksum = 362,
        FieldFileSize = 366,
        FieldFileLastChanged = 365,
        FieldAssetExists = 368,
        FieldReihenfolge = 371,
        FieldKmzMainImage = 380,
        FieldDownloadedFileName = 381,
        FieldResolution = 382
    };
    explicit OV_MediaCheckController(QObject *parent = nullptr);
    ~OV_MediaCheckController() override;

    // The process-wide instance, made on first use.
    static OV_MediaCheckController *instance();

    // The connection the rows are written on (the calling thread's).
    void setConnection(const Orvelo_DB_Connection &connection);
    // "\" as "/" and a "/" at the end.
    static QString normalizedFolder(const QString &folder);

    // DownloadedFileName, else Filename, else the source as stored.
    static QString mediaFileName(const Orvelo_Medien &medium);
    // For a local source with folder parts: the file name, with folderPath
    // becoming the file's folder (ending in "/") by the media path rule; an
    // empty name, folderPath unchanged, for a source that leaves the folder.
    // Any other source unchanged.
    static QString splitSourcePath(const QString &source, QString &folderPath);
    static bool isUrl(const QString &source);
    // The media check: compares the media with the files below folder and
    // writes the changed and missing rows. Emits finished at the end.
    void checkMedia(const QString &folder, QList<Orvelo_Medien> media);
    // The documents of group systems: rows whose file content changed get
    // the new checksum and change time (written with history). Documents
    // with a web source have no file and are skipped.
    void checkIfGroupDocumentsChanged(const QString &folder);
    // Lists the full paths of PNG pictures without alpha channel (named by
    // Filename, DownloadedFileName or the source, ending in ".png"); a file
    // that cannot be decoded is listed too. Only KMZ main pictures of
    // sequence 1 with setMainImageOnly.
    void checkPngTransparency(QList<Orvelo_Medien> media);

    // False when the article's list holds a product-format image, a web
    // main picture or no KMZ picture; kmzImage gets the last KMZ main picture.
    bool findKmzImage(QList<Orvelo_Medien> media, Orvelo_Medien &kmzImage, int &maxSequence);
    bool collectKmzImages(QList<Orvelo_Medien> media, QHash<QUuid, Orvelo_Medien> &kmzByArticle,
                          QHash<QUuid, Orvelo_Medien> &orveloByArticle, int &maxSequence);
    // A picture file of exactly that name in the folder (or the source's sub-folder).
    bool imageFileExistsIn(const QString &source, const QDir &folder) const;

    QStringList changedFileNames() const { return m_changedFileNames; }
    QHash<QUuid, QStringList> changedByArticle() const { return m_changedByArticle; }
    QHash<QString, QList<QUuid>> notFoundByName() const { return m_notFoundByName; }
    QStringList pngWithoutTransparency() const { return m_pngWithoutTransparency; }
    // Files that exist but could not be read in the last check.
    QStringList unreadableFiles() const { return m_unreadableFiles; }
    // Files that are no pictures of the kind their name (else their row's
    // document type) states ("a.jpg: not a JPEG picture"), in the last check.
    QStringList wrongKindFiles() const { return m_wrongKindFiles; }
    // The picture format a medium states by its file's extension, else by
    // its document type ("jpeg", "png", ...); empty for other media.
    static QByteArray statedPictureFormat(const Orvelo_Medien &medium, const QString &path);
    // Sources refused by the path rule in the last check.
    QStringList refusedSources() const { return m_refusedSources; }
    // Write failures of the last check, one text each.
    QStringList writeErrors() const { return m_writeErrors; }
    bool hasKmzImage() const { return m_kmzImageFound; }
    bool hasOrveloImage() const { return m_orveloImageFound; }
    QString baseFolder() const { return m_baseFolder; }

    void setDeletedArticles(bool on) { m_deletedArticles = on; }
    void setMainImageOnly(bool on) { m_mainImageOnly = on; }
    void setDownloadUrl(bool on) { m_downloadUrl = on; }
    void setDownloadNotUrl(bool on) { m_downloadNotUrl = on; }
    bool deletedArticles() const { return m_deletedArticles; }

    // Progress step of a loop over n items.
    static int progressStep(int count);

Q_SIGNALS:
    void progressTextChanged(QString text);
    void progressValueChanged(int progressValue);
    void setMaximum(int maximum);
    void setValue(int value);
    void finished();
    void logOutput(QString line);

public Q_SLOTS:
    void canceled();

private:
    QList<Orvelo_Medien> filterMedia(const QList<Orvelo_Medien> &media);
    QList<Orvelo_Medien> compareWithFolder(const QList<Orvelo_Medien> &candidates,
                                           QList<Orvelo_Medien> &notFound);
    // The file's MD5 as upper-case hex; false (the file noted as unreadable)
    // when it cannot be read. content, when given, gets a small file's bytes.
    bool fileChecksumText(QFile &file, QString &checksum, QByteArray *content = nullptr);
    bool checkOne(Orvelo_Medien &medium, const QDateTime &runTime);
    bool checkDocument(OrveloItem &document, int sourceField, int checksumField, int changedField,
                       const QDateTime &runTime);
    QList<QUuid> groupEntriesWithDocuments();
    QString filePath(const Orvelo_Medien &medium) const;
    // With walked, a path the folder walk saw needs no look on disk.
    QString resolve(const QString &relative, bool walked = false) const;
    bool openWalkedFile(const Orvelo_Medien &medium, QFile &file, QDateTime &modified) const;
    void noteChanged(const QUuid &articleId, const QString &name);
    void writeRows(const QList<Orvelo_Medien> &rows, const QString &what);
    void reportProgress(int index, int count, int step);

    std::atomic<bool> m_cancelled {false};
    QHash<QString, QList<QUuid>> m_notFoundByName;
    QStringList m_changedFileNames;
    QHash<QUuid, QStringList> m_changedByArticle;
    QStringList m_pngWithoutTransparency;
    QString m_baseFolder;
    bool m_deletedArticles = false;
    QList<Orvelo_Medien> m_notFoundMedia;
    bool m_kmzImageFound = false;
    bool m_orveloImageFound = false;
    bool m_mainImageOnly = false;
    bool m_downloadUrl = false;
    bool m_downloadNotUrl = true;
    QStringList m_unreadableFiles;
    QStringList m_wrongKindFiles;
    QStringList m_refusedSources;
    QStringList m_writeErrors;
    // Relative text -> file, for the run of one check.
    mutable QHash<QString, QString> m_resolved;
    // Cleaned paths of the regular files the folder walk of the run saw.
    QSet<QString> m_walkedFiles;
    Orvelo_DB_Connection m_connection;
    std::unique_ptr<Orvelo_Medien_DB_Object> m_table;
};
