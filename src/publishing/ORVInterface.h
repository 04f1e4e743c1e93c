#pragma once
// The host side of the heartbeat plug-in: relays what a plug-in reports
// (first-contact credentials, configuration, publish results, log lines) and
// stores the refresh token it obtained, enciphered by the text cipher, in the
// first row of "Clients". No plug-in is loaded by this program: the host's
// slots run only when a deployment hands it a plug-in object (setPlugin) and
// connects that object's signals.

#include "core/items/OV_Result.h"

#include <QDateTime>
#include <QMap>
#include <QNetworkReply>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariantMap>

class ORVInterfacePlugin;

class ORVInterface : public QObject
{
    Q_OBJECT
public:
    // The process-wide host, created on first use.
    static ORVInterface *instance();
    ~ORVInterface() override;

    // The folder a plug-in would be expected in: the program's folder + "/plugins32".
    QString pluginFolder() const { return m_pluginFolder; }

    // Takes the plug-in object; it is released with the host.
    void setPlugin(ORVInterfacePlugin *plugin);
    ORVInterfacePlugin *plugin() const { return m_plugin; }
    // The texts and map handed to the plug-in by init_success.
    void setConnectionTexts(const QStringList &texts, const QVariantMap &map);
    // The fixed secrets of the two environments; from the settings at creation.
    void setEnvironmentSecrets(const QString &stage, const QString &production);

    // What the last init_success could not store; empty when it stored the token.
    QString lastStoreError() const { return m_lastStoreError; }

    // An event for the heartbeat (the start-up event after each database
    // connection). No plug-in takes it in this program: the host keeps the
    // last one and does nothing else with it.
    struct Event
    {
        int number = 0;
        QString source;
        QString message;
        QString level;
        QString eventId;
        QMap<QString, QString> properties;
    };
    void sendEvent(int number, const QString &source, const QString &message, const QString &level,
                   const QString &eventId, const QMap<QString, QString> &properties);
    Event lastEvent() const { return m_lastEvent; }

public Q_SLOTS:
    void init_success(const QString &token, const QDateTime &expiry);
    void process();
    void init_failed(const QStringList &errors);
    void writeLog(const QString &text);
    void firstContactFinished(const QString &apiKey, const QString &clientId, const QString &clientSecret,
                              const QString &keycloakUrl, int env);
    void firstContactErrored(const QString &errorMsg, QNetworkReply::NetworkError netErr);
    void dbg_hbSuccess();
    void getConfigFinished(const QString &type, const QString &version, const QString &url);
    void getConfigErrored(const QString &errorMsg, QNetworkReply::NetworkError netErr);

Q_SIGNALS:
    void published_finished();
    void published_failed();
    void firstContactData(QString apiKey, QString clientId, QString clientSecret, QString keycloakUrl);
    void firstContactError(QString errorMsg, QNetworkReply::NetworkError netErr);
    void getConfigData(QString type, QString version, QString url);
    void getConfigError(QString errorMsg, QNetworkReply::NetworkError netErr);

private:
    ORVInterface();
    OV_Result<> storeToken(const QString &token, const QDateTime &expiry);

    QStringList m_connectionTexts;
    QVariantMap m_connectionMap;
    QString m_pluginFolder;
    QPointer<ORVInterfacePlugin> m_plugin;
    QString m_stageSecret;
    QString m_productionSecret;
    QString m_lastStoreError;
    Event m_lastEvent;
};
