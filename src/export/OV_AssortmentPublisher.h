#pragma once
// Hands one assortment to one publishing channel. prepare() checks the
// channel, loads the assortment, names the product file
// "<HerstellerKuerzel>_<N>.xml" in the export folder and lets the export
// worker write it under a temporary name. publish() makes the publication
// stand, all or nothing: the publish states (with the media publication of
// the copied media), the reference number, the publishing action with its
// history rows, the articles' publish flags and the group-map marks are
// written in one transaction (on a connection of its own), the file is
// renamed into place, the upload cookie is written and the transaction is
// committed. When any of it fails the transaction is rolled back and the
// file and the cookie are removed again.

#include "core/items/OV_Error.h"
#include "core/items/OV_Result.h"
#include "db/Orvelo_DB_Connection.h"
#include "export/OV_PublishSettings.h"
#include "export/OV_PublishStore.h"
#include "import/OV_WorkerInfo.h"
#include "xml/Xsd_Info.h"

#include <QDateTime>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QUuid>

#include <atomic>
#include <functional>

class OV_PublishTransaction;
class Orvelo_Assortment;

class OV_AssortmentPublisher : public QObject
{
    Q_OBJECT
public:
    explicit OV_AssortmentPublisher(QObject *parent = nullptr);
    ~OV_AssortmentPublisher() override;

    // The process-wide publisher; it owns the one settings record that the
    // publishing dialog fills and both background steps work on.
    static OV_AssortmentPublisher *instance();
    // A new publisher without parent (the caller deletes it).
    static OV_AssortmentPublisher *create();
    OV_PublishSettings &settings() { return m_settings; }

    void setConnection(const Orvelo_DB_Connection &connection) { m_connection = connection; }
    void setXsdInfo(const Xsd_Info &info) { m_xsdInfo = info; }
    void setClientId(const QUuid &id) { m_clientId = id; }
    QUuid clientId() const { return m_clientId; }
    void setJobId(const QUuid &id) { m_jobId = id; }
    void reportError(const OV_Error &error);

    // Asks the running preparation to stop; may be called from any thread.
    // A cancelled preparation leaves no file and fails with the export's
    // cancel text; publish() of a cancelled publisher stores nothing and
    // removes the prepared file.
    void cancel() { m_cancelled.store(true); }
    // An owner's check that cancels this publisher as cancel() does.
    void setCancelCheck(std::function<bool()> check) { m_cancelCheck = std::move(check); }
    // Called once the publish step has passed its last cancel check: from
    // then on a cancel comes too late, the publication is stored in full.
    void setCancelCloser(std::function<void()> closer) { m_cancelCloser = std::move(closer); }
    bool isCancelled() const
    {
        return !m_cancelClosed.load() && (m_cancelled.load() || (m_cancelCheck && m_cancelCheck()));
    }

    QStringList log() const { return m_log; }

    // The steps tell their failure by jobError during the step and by the
    // text of prepFinished or publishFinished.
    bool prepare(OV_PublishSettings &settings);
    // prepare() with its log lines.
    bool run(OV_PublishSettings &settings);
    bool publish(OV_PublishSettings &settings);
    // run() and publish() back to back, the rows stored while the file is
    // written (in the transaction the publish step commits); the failure of
    // the step that failed.
    OV_Result<> runAndPublish(OV_PublishSettings &settings);
    // Drops what a preparation left for the publish step (the file under
    // its temporary name and the pending rows), when no publish follows.
    static void discardPrepared(OV_PublishSettings &settings);

    // The export and cookie folders of the path settings, created when
    // missing, with a trailing "/"; empty when unusable.
    static QString exportFolder();
    static QString cookieFolder();
    // "<K>_<N>.xml" and "<K>_<N>_<yyyyMMddhhmmss>.ivuploadcookie", the
    // manufacturer short code made safe as a file-name part.
    static QString productFileName(const QString &manufacturerCode, int reference);
    static QString cookieFileName(const QString &manufacturerCode, int reference, const QDateTime &time);

Q_SIGNALS:
    void progressInfo(const QUuid &jobId, const OV_WorkerInfo &info);
    void jobError(const QUuid &jobId, const OV_Error &error);
    void itemsProcessed(int value);
    void itemsToProcess(int value);
    void prepFinished(bool ok, const QString &text);
    void publishFinished(bool ok, const QString &text);
    void sendLabelText(const QString &text);
    void done();

private:
    // Logs and reports the message; the error to return.
    OV_Error fail(const QString &message);
    // The steps with their end signals (and run's log lines).
    OV_Result<> preparation(OV_PublishSettings &settings);
    OV_Result<> runPreparation(OV_PublishSettings &settings);
    OV_Result<> publication(OV_PublishSettings &settings);
    // The steps' work, without the end signals.
    OV_Result<> prepareSteps(OV_PublishSettings &settings);
    OV_Result<> publishSteps(OV_PublishSettings &settings);
    OV_Result<> checkChannel(const QUuid &channelId);
    OV_Result<> exportProducts(OV_PublishSettings &settings);
    // The dated media folder with the assortment's media and the group-system
    // documents, into settings (folder, published media, counts).
    OV_Result<> publishMedia(const Orvelo_Assortment &assortment, OV_PublishSettings &settings);
    OV_Result<> copyMedia(OV_PublishSettings &settings);
    OV_Result<> copyGroupDocuments(OV_PublishSettings &settings);
    // The rows settings gained since the last call, to the transaction.
    void handOverRows(OV_PublishSettings &settings);
    bool writeUploadInfo(const QString &path, const QDateTime &time, const OV_PublishSettings &settings);
    // What a killed run left in the export folder: its pending files, and
    // a product file it had put in place (the pending file's second name)
    // but never stored, with the cookies that name it.
    void removeUnstoredFiles();
    // True when some assortment's stored exchange number covers the product
    // file of that name.
    bool isStoredProductFile(const QString &fileName);
    QString clientValue(const QString &column);
    // Writes the log lines not written yet to the internal publishing log,
    // followed by its end entry.
    void closeLog();

    Orvelo_DB_Connection m_connection;
    Xsd_Info m_xsdInfo;
    QUuid m_clientId;
    QUuid m_jobId;
    QStringList m_log;
    qsizetype m_logWritten = 0;
    OV_PublishSettings m_settings;
    std::atomic<bool> m_cancelled{false};
    std::function<bool()> m_cancelCheck;
    std::function<void()> m_cancelCloser;
    std::atomic<bool> m_cancelClosed{false};
    // The transaction of runAndPublish() and what it was handed so far.
    OV_PublishTransaction *m_transaction = nullptr;
    OV_PublishStore::Marks m_marks;
};
