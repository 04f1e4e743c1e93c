#pragma once

#include "core/items/OV_Result.h"
#include "core/items/Orvelo_Medien.h"
#include "db/Orvelo_DB_Connection.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QUuid>

#include <functional>

// The media check's step that gives every article with a usable KMZ main
// image a product-format image: a new picture and row where the article has
// none, the picture written again under its name (and its row renewed)
// where it has one. Rows describe the picture written, so that the next
// check finds it unchanged; rows are saved (one transaction) only for the
// pictures written, and a new picture whose row cannot be saved is removed.
class OV_MediaCheck_ProductImages : public QObject
{
    Q_OBJECT
public:
    using MediaByArticle = QHash<QUuid, Orvelo_Medien>;
    // Fills the KMZ main image and the product-format image of each article
    // from the media list; false when there is no KMZ main image at all.
    // Default: collectKmzMainImages.
    using KmzCollector = std::function<bool(const QList<Orvelo_Medien> &media, MediaByArticle &kmzByArticle,
                                            MediaByArticle &orveloByArticle)>;
    // Whether a source names a picture file in the media folder.
    using FileCheck = std::function<bool(const QString &source, const QString &mediaFolder)>;

    // Articles per outcome of one run.
    struct Counts
    {
        int created = 0;
        int alreadyPresent = 0;
        int noKmzImage = 0;
        int sourceMissing = 0;
    };

    explicit OV_MediaCheck_ProductImages(QObject *parent = nullptr);

    // The KMZ main image of each article (a KMZ row marked main image whose
    // source is no web address) and its product-format image.
    static bool collectKmzMainImages(const QList<Orvelo_Medien> &media, MediaByArticle &kmzByArticle,
                                     MediaByArticle &orveloByArticle);
    // Appends the media rows of the articles to out (the chunks read so far
    // when a read fails).
    static OV_Result<> loadMediaOf(const Orvelo_DB_Connection &connection, const QList<QUuid> &articleIds,
                                   QList<Orvelo_Medien> &out);

    void setDbConnection(const Orvelo_DB_Connection &connection);
    void setClientId(const QUuid &clientId) { m_clientId = clientId; }
    void setMediaFolder(const QString &folder) { m_mediaFolder = folder; }
    void setKmzCollector(const KmzCollector &collector) { m_collector = collector; }
    // Default: a regular file of that name inside the media folder.
    void setFileCheck(const FileCheck &check) { m_fileCheck = check; }
    // Articles with a product-format image keep it as it is (default:
    // their picture is written again).
    void setSkipExisting(bool skip) { m_skipExisting = skip; }

    // Creates and records the pictures; the new rows are appended to media.
    void createProductImages(QList<Orvelo_Medien> &media);
    // The highest media sequence of each of the articles (0 at least).
    void loadMaxSequences(const QList<QUuid> &articleIds);

    QHash<QUuid, int> maxSequenceByArticle;
    // "<picture> from <source>" per picture written.
    QStringList createdImages;
    // One line per picture not made, and per row not saved.
    QStringList failedImages;
    // Errors of the step (no prefix, reads and writes that failed).
    QStringList errors;
    Counts counts;

Q_SIGNALS:
    void setLabelText(const QString &text);
    void setValue(int value);
    void setMaximum(int maximum);
    void logOutput(const QString &line);

private:
    struct Made
    {
        Orvelo_Medien row;
        QString source;
        QString picture;
        bool replaced = false;
    };
    bool fileExists(const QString &source) const;
    void saveRows(QList<Made> &made, QList<Orvelo_Medien> &media);
    void fail(const QString &line, const QString &error);

    Orvelo_DB_Connection m_connection;
    QUuid m_clientId;
    QString m_mediaFolder;
    KmzCollector m_collector;
    FileCheck m_fileCheck;
    bool m_skipExisting = false;
};
