#include "publishing/ORVInterface.h"

#include "core/shell/OV_Logger.h"
#include "core/shell/OV_ServerEnvironment.h"
#include "core/shell/OV_TextCipher.h"
#include "db/OV_TableFailure.h"
#include "db/tables/Orvelo_Client_Db_Object.h"
#include "publishing/ORVConnectSettings.h"
#include "publishing/ORVInterfacePlugin.h"

#include <QCoreApplication>
#include <QDebug>

ORVInterface *ORVInterface::instance()
{
    // Thread-safe first use; lives until the program ends.
    static ORVInterface *host = new ORVInterface;
    return host;
}

ORVInterface::ORVInterface()
    : m_pluginFolder(QCoreApplication::applicationDirPath() + QStringLiteral("/plugins32"))
{
    const ORVConnectSettings settings = ORVConnectSettings::load();
    m_stageSecret = settings.stageSecret;
    m_productionSecret = settings.productionSecret;
}

ORVInterface::~ORVInterface()
{
    if (m_plugin)
        m_plugin->deleteLater();
}

void ORVInterface::setPlugin(ORVInterfacePlugin *plugin)
{
    if (m_plugin && m_plugin != plugin)
        m_plugin->deleteLater();
    m_plugin = plugin;
}

void ORVInterface::setConnectionTexts(const QStringList &texts, const QVariantMap &map)
{
    m_connectionTexts = texts;
    m_connectionMap = map;
}

void ORVInterface::sendEvent(int number, const QString &source, const QString &message, const QString &level,
                             const QString &eventId, const QMap<QString, QString> &properties)
{
    m_lastEvent = Event{number, source, message, level, eventId, properties};
}

void ORVInterface::setEnvironmentSecrets(const QString &stage, const QString &production)
{
    m_stageSecret = stage;
    m_productionSecret = production;
}

OV_Result<> ORVInterface::storeToken(const QString &token, const QDateTime &expiry)
{
    Orvelo_Client_Db_Object *clients = Orvelo_Client_Db_Object::instance();
    QList<Orvelo_Client> rows;
    if (!clients->select(rows, {}, -2, 1))
        return OV_TableFailure(*clients);
    if (rows.isEmpty())
        return {};
    const OV_TextCipher *cipher = OV_TextCipher::instance();
    const QString enciphered = cipher->encrypt(token);
    // Never stored in plain text.
    if (!token.isEmpty() && enciphered.isEmpty())
        return OV_ResultError(cipher->isValid() ? tr("The refresh token could not be enciphered.") : cipher->error());
    Orvelo_Client first = rows.first();
    first.setValue(int(Orvelo_Client::FieldRefreshTokenExpireDate), expiry);
    first.setValue(int(Orvelo_Client::FieldRefreshToken), enciphered);
    if (!clients->update(QList<Orvelo_Client>{first}, -1))
        return OV_TableFailure(*clients);
    return {};
}

void ORVInterface::init_success(const QString &token, const QDateTime &expiry)
{
    const OV_Result<> stored = storeToken(token, expiry);
    m_lastStoreError = stored.errorMessage();
    if (!stored)
        OV_Logger::writeInternalLog(OV_Logger::Startup, OV_Logger::Heartbeat_Error,
                                    QStringLiteral("Heartbeat token not stored: ") + m_lastStoreError, true);
    if (m_plugin) {
        const QStringList &t = m_connectionTexts;
        m_plugin->initialise(t.value(0), t.value(1), t.value(2), t.value(3), QVariantMap(m_connectionMap));
    }
}

void ORVInterface::process()
{
    if (m_plugin)
        m_plugin->process();
}

void ORVInterface::init_failed(const QStringList &errors)
{
    OV_Logger::writeInternalLog(OV_Logger::Startup, OV_Logger::Heartbeat_Error,
                                QStringLiteral("Heartbeat initialization error: ") + errors.join(QStringLiteral(" - ")),
                                true);
    Q_EMIT published_finished();
}

void ORVInterface::writeLog(const QString &text)
{
    OV_Logger::writeInternalLog(OV_Logger::Heartbeat, OV_Logger::Heartbeat_General, text, true);
}

void ORVInterface::firstContactFinished(const QString &apiKey, const QString &clientId, const QString &clientSecret,
                                        const QString &keycloakUrl, int env)
{
    if (m_plugin) {
        m_plugin->clientId = clientId;
        m_plugin->clientSecret = clientSecret;
        m_plugin->fixedSecret = env == OV_ServerEnvironment::Prod ? m_productionSecret : m_stageSecret;
    }
    Q_EMIT firstContactData(apiKey, clientId, clientSecret, keycloakUrl);
}

void ORVInterface::firstContactErrored(const QString &errorMsg, QNetworkReply::NetworkError netErr)
{
    if (netErr != QNetworkReply::NoError)
        Q_EMIT firstContactError(errorMsg, netErr);
}

void ORVInterface::dbg_hbSuccess()
{
    qDebug() << "DEBUG - HB SUCCESS";
}

void ORVInterface::getConfigFinished(const QString &type, const QString &version, const QString &url)
{
    Q_EMIT getConfigData(type, version, url);
}

void ORVInterface::getConfigErrored(const QString &errorMsg, QNetworkReply::NetworkError netErr)
{
    if (netErr != QNetworkReply::NoError)
        Q_EMIT getConfigError(errorMsg, netErr);
}
