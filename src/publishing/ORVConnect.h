#pragma once
// The HTTP client of the web service. Every request is asynchronous: the
// operations return the QNetworkReply at once and the caller connects to its
// finished() signal; the client deletes every reply after its handlers ran.
//
// Service requests (get) go to the configured base URL with the service's
// headers, the API key and Basic authentication (user from the enciphered
// user, password the backend token). Media files (getWithToken) are fetched
// by full URL; the request token goes with them only when the URL is on the
// service's host. Redirects are followed only within the host a request went
// to, so no header leaves for another host. Addresses must be https (plain
// http only to the loopback host). Every reply is aborted when it has not
// finished within the request time-out (upload progress restarts it), and
// when no byte moved for that long.

#include "core/items/OV_Result.h"
#include "publishing/ORVConnectSettings.h"

#include <QByteArray>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>

class QNetworkAccessManager;
class QNetworkReply;

class ORVConnect : public QObject
{
    Q_OBJECT
public:
    // What replyBody returns for a reply without HTTP status that failed
    // (no connection, time-out, refused redirect).
    static constexpr int TransportFailure = 120;

    // The settings of the settings store.
    explicit ORVConnect(QObject *parent = nullptr);
    ORVConnect(const ORVConnectSettings &settings, QObject *parent = nullptr);
    ~ORVConnect() override;

    const ORVConnectSettings &settings() const { return m_settings; }
    void setSettings(const ORVConnectSettings &settings);

    QNetworkAccessManager *networkManager();

    // GET of base URL + path; the reply, or why it was not sent (the
    // settings are not usable, the path leaves the service, the manager made
    // no reply).
    OV_Result<QNetworkReply *> request(const QString &path, const QHash<QByteArray, QByteArray> &headers = {});
    // GET of a full URL; the request token goes only to the service's host.
    OV_Result<QNetworkReply *> requestWithToken(const QString &url);
    // request() and requestWithToken(), null when not sent.
    QNetworkReply *get(const QString &path, const QHash<QByteArray, QByteArray> &headers = {});
    QNetworkReply *getWithToken(const QString &url);

    // The HTTP status (body: the reply's bytes), or TransportFailure with
    // " : " and the error string as body when the reply has no status.
    static int replyBody(QNetworkReply *reply, QByteArray &body);
    // The member "error" of a JSON body; the whole body when it has none.
    static QString replyErrorText(const QByteArray &body);
    static bool isSuccess(int status) { return status >= 200 && status < 300; }

    bool isLoggedIn() const { return m_loggedIn; }
    QString requestToken() const { return m_requestToken; }
    QString applicationToken() const { return m_applicationToken; }
    QByteArray backendToken() const { return m_backendToken; }
    // The Basic-authentication user, enciphered (OV_CredentialScrambler).
    void setEncipheredUser(const QString &text) { m_encipheredUser = text; }
    QString encipheredUser() const { return m_encipheredUser; }

public Q_SLOTS:
    // Evaluate the reply that sent finished().
    void applicationLoginFinished();
    void orvBackendLoginFinished();

Q_SIGNALS:
    void applicationLoginResult(bool ok, QString error);
    void backendLoginResult(bool ok, QString error);

private:
    OV_Result<QNetworkReply *> send(const QUrl &url, const QList<std::pair<QByteArray, QByteArray>> &headers);
    QByteArray authorization() const;

    ORVConnectSettings m_settings;
    QPointer<QNetworkAccessManager> m_manager;
    bool m_loggedIn = false;
    QString m_requestToken;
    QString m_applicationToken;
    QString m_encipheredUser;
    QByteArray m_backendToken;
};
