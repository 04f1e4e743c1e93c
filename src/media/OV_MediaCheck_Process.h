#pragma once
// One media check from loading the current client's media rows to the last
// report file: downloads of web media, product-format images, GS1
// derivates, the comparison with the media folder, the PNG-transparency
// check and the dated report files in the media-check report folder.
//
// Runs on one thread with a connection of that thread. Downloads go through
// the media download job unless another one is given (setDownloadsFactory);
// the product-format image step is OV_MediaCheck_ProductImages unless
// another one is given (setProductImageStep).

#include "core/items/Orvelo_Medien.h"
#include "db/Orvelo_DB_Connection.h"
#include "media/OV_MediaCheckDownloads.h"
#include "media/OV_MediaCheckOptions.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QUuid>

#include <functional>
#include <memory>

class OV_MediaCheckController;

class OV_MediaCheck_Process : public QObject
{
    Q_OBJECT
public:
    // The report steps of writeResults.
    enum Mode { ModeCheck = 10, ModeDownload = 20, ModeGs1 = 30, ModeProductImages = 40, ModeSummary = 50 };
    using DownloadsFactory = std::function<std::unique_ptr<OV_MediaCheckDownloads>()>;
    // Creates the missing product-format images of the media: fills
    // createdImages and failedImages of the process.
    using ProductImageStep = std::function<void(OV_MediaCheck_Process &process, QList<Orvelo_Medien> &media)>;

    // clientId: the client whose media are checked.
    OV_MediaCheck_Process(const Orvelo_DB_Connection &connection, const QUuid &clientId);
    ~OV_MediaCheck_Process() override;

    // An empty factory restores the media download job.
    static void setDownloadsFactory(const DownloadsFactory &factory);
    // An empty step restores OV_MediaCheck_ProductImages.
    static void setProductImageStep(const ProductImageStep &step);

    // The media rows of the client's articles (only main and product-format
    // images with mainImageOnly; without deleted articles with deletedArticles).
    // With checkedColumnsOnly, a row holds only the columns the comparison
    // with the media folder reads.
    QList<Orvelo_Medien> loadMedia(bool mainImageOnly, bool deletedArticles, bool checkedColumnsOnly = false);
    void removeDeletedArticlesMedia(QList<Orvelo_Medien> &media);
    // Article id -> EAN of the client's articles with an EAN.
    QHash<QUuid, QString> loadArticleEans();
    static QList<Orvelo_Medien> undownloadedWebMedia(const QList<Orvelo_Medien> &media);
    static QList<Orvelo_Medien> selectMediaToDownload(QList<Orvelo_Medien> media, bool downloadUrl,
                                                      bool downloadNotUrl);
    static QList<Orvelo_Medien> mergeDownloadedMedia(const QList<Orvelo_Medien> &media,
                                                     const QList<Orvelo_Medien> &downloaded);
    void createGs1Derivates();
    // An export's media preparation: downloads the web media of the
    // assortment's articles that the flags select, through the download job;
    // returns the media downloaded; the job's errors go to errors when given.
    static QList<Orvelo_Medien> downloadAssortmentMedia(const Orvelo_DB_Connection &connection,
                                                        const QUuid &assortmentId, bool downloadUrl,
                                                        bool downloadNotUrl, QStringList *errors = nullptr);
    // Writes the report files of the step and fills its result fields.
    void writeResults(int mode, bool needDownload, const QString &stamp, OV_MediaCheckProcess_Result &result,
                      OV_MediaCheckOptions options, OV_MediaCheckDownloads *downloads);
    QStringList notFoundLines(const QHash<QString, QList<QUuid>> &notFoundByName) const;
    // Name of a medium in the reports: Filename, DownloadedFileName or the source.
    static QString reportName(const Orvelo_Medien &medium);

    Orvelo_DB_Connection connection() const { return m_connection; }
    QUuid clientId() const { return m_clientId; }
    OV_MediaCheckController *controller() const { return m_controller; }
    // Uses this controller instead of the process-wide one.
    void setController(OV_MediaCheckController *controller) { m_controller = controller; }

    // Filled by the product-format image step.
    Orvelo_Medien workItem;
    QHash<QUuid, int> maxSequenceByArticle;
    QStringList createdImages;
    QStringList failedImages;
    QHash<QUuid, QString> articleEans;
    QHash<QUuid, QStringList> gs1ByArticle;

Q_SIGNALS:
    void setLabelText(QString text);
    void setValue(int value);
    void setMaximum(int maximum);

private:
    friend void runMediaCheck(OV_MediaCheck_Process &process, const OV_MediaCheckOptions &options,
                              OV_MediaCheckProcess_Result &result, QObject *progressDialog);
    bool loadClientArticles();
    void writeReport(OV_MediaCheckProcess_Result &result, const QString &path, const QByteArray &text);
    void writeLines(OV_MediaCheckProcess_Result &result, const QString &path, const QStringList &lines);
    void writeSummary(bool needDownload, const QString &stamp, OV_MediaCheckProcess_Result &result,
                      const OV_MediaCheckOptions &options);

    Orvelo_DB_Connection m_connection;
    QUuid m_clientId;
    OV_MediaCheckController *m_controller;
    bool m_articlesLoaded = false;
    QSet<QUuid> m_clientArticles;
    QSet<QUuid> m_deletedArticles;
    QHash<QUuid, QString> m_eans;
};

// One whole check; progressDialog may be null and only reaches the downloads.
void runMediaCheck(OV_MediaCheck_Process &process, const OV_MediaCheckOptions &options,
                   OV_MediaCheckProcess_Result &result, QObject *progressDialog);
