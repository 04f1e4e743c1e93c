#pragma once

#include "core/items/OV_Error.h"
#include "core/items/OrveloItem.h"

#include <QDialog>
#include <QList>
#include <QSet>
#include <QString>
#include <QUuid>

#include <memory>

namespace Ui {
class PublishingDialog;
}
class OV_AssortmentModel;
class OV_AssortmentPublishProxyModel;
class OV_ButtonChangeStateDelegate;
class OV_ButtonDelegate;
class OV_PublishActionsModel;
class OV_PublishingController;
class OV_PublishSettings;
class QAbstractItemModel;
class QModelIndex;
class QSortFilterProxyModel;
template<typename T>
class Orvelo_DB_Object;

// Publishes one assortment to one publishing channel: the options, the
// reference number the next publish carries, the last publish and article
// change, and the channel's earlier publishing actions (whose history opens
// from the list). Publish runs preparation and publish as background jobs
// with a progress window each, asks before publishing when errors were
// collected, and shows the result; a failed step shows its error instead.
// Cancel in a progress window stops the step: a cancelled preparation
// publishes nothing; a publish that had begun storing finishes and says so.
// The options are read from the boxes when a publish or a redo starts.
// A read that fails is told in a box, not shown as an empty field or list.
class PublishingDialog : public QDialog
{
    Q_OBJECT
public:
    // assortments: the assortments to choose from (column 1 shown, the id in
    // role Qt::UserRole + 101); null: the current client's assortments
    // without the pool, read here.
    explicit PublishingDialog(QWidget *parent = nullptr, QAbstractItemModel *assortments = nullptr);
    ~PublishingDialog() override;

    QUuid assortmentId() const { return m_assortmentId; }
    QUuid channelId() const { return m_channelId; }
    QList<OV_Error> collectedErrors() const { return m_errors; }
    OV_PublishActionsModel *actionsModel() const { return m_actionsModel; }

public Q_SLOTS:
    void on_AssortmentCb_currentIndexChanged(int index);
    void on_ChannelCb_currentIndexChanged(int index);
    void on_publish_Products_cb_clicked();
    void on_publish_Media_cb_clicked();
    void on_products_delta_rb_clicked();
    void on_products_complete_rb_clicked();
    void on_packExport_cb_clicked();
    void on_inheriPacks_cb_clicked();
    void on_checkmedia_cb_clicked();
    void on_sbDataExchangeRefNo_editingFinished();
    void on_open_btn_clicked();
    void on_publishBtn_clicked();
    void on_cancelBtn_clicked();

    void prepFeedback(bool works, const QString &error);
    void publishFeedback(bool works, const QString &error);
    void addError(const QUuid &id, const OV_Error &error);

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void refresh();
    void loadChannels();
    void loadActions();
    void loadReferenceNumber();
    void loadLastArticleChange();
    void loadLastPublish();
    void applyEnablingRules();
    void applyMediaCheckRule();
    void handOptions(OV_PublishSettings &settings) const;
    // Preparation, the question on collected errors, publish and result.
    // The media check before a media publish.
    void checkMedia();
    void runPublish();
    // Runs one step with its progress window; true when it reported success.
    // Its Cancel asks the step to stop (m_stepCancelled).
    bool runStep(int mode);
    void reportCancelled();
    void openHistory(const QModelIndex &proxyIndex);
    void redo(const OrveloItem &action, int mode, const QSet<QUuid> &ids, const QSet<QString> &sources);
    Orvelo_DB_Object<OrveloItem> *actionsTable();

    Ui::PublishingDialog *ui;
    QUuid m_assortmentId;
    QUuid m_channelId;
    QList<OrveloItem> m_channels;
    int m_referenceNumber = -1;
    bool m_referenceOverwritten = false;
    OV_PublishingController *m_controller;
    OV_PublishActionsModel *m_actionsModel;
    QSortFilterProxyModel *m_actionsProxy;
    OV_ButtonDelegate *m_buttonDelegate;
    OV_ButtonChangeStateDelegate *m_stateDelegate;
    std::unique_ptr<OV_AssortmentModel> m_ownAssortments;
    std::unique_ptr<OV_AssortmentPublishProxyModel> m_ownAssortmentProxy;
    std::unique_ptr<Orvelo_DB_Object<OrveloItem>> m_actionsTable;
    std::unique_ptr<Orvelo_DB_Object<OrveloItem>> m_channelsTable;
    QList<OV_Error> m_errors;
    bool m_stepOk = false;
    bool m_stepCancelled = false;
    QString m_stepText;
};
