#include "db/dialect/OV_ConnectionText.h"

#include <QAtomicInt>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QUrl>

namespace {

const QString mask = QStringLiteral("***");

QAtomicInt parses;

bool isAllDigits(const QString &text)
{
    if (text.isEmpty())
        return false;
    for (const QChar c : text) {
        if (!c.isDigit())
            return false;
    }
    return true;
}

QString decoded(const QString &text)
{
    return QUrl::fromPercentEncoding(text.toUtf8());
}

QString encoded(const QString &text)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(text));
}

// Reads one "key=value" attribute at pos; moves pos behind its ";".
OV_ConnectionText::Attribute readAttribute(const QString &text, int &pos)
{
    const int n = text.size();
    const int eq = text.indexOf(QLatin1Char('='), pos);
    const int semi = text.indexOf(QLatin1Char(';'), pos);
    if (eq < 0 || (semi >= 0 && semi < eq)) { // a part without "=": skipped
        pos = semi < 0 ? n : semi + 1;
        return {};
    }
    const QString key = text.mid(pos, eq - pos).trimmed();
    int i = eq + 1;
    while (i < n && text.at(i) == QLatin1Char(' '))
        ++i;
    QString value;
    if (i < n && text.at(i) == QLatin1Char('{')) {
        for (++i; i < n; ++i) {
            if (text.at(i) == QLatin1Char('}')) {
                if (i + 1 < n && text.at(i + 1) == QLatin1Char('}')) {
                    value += QLatin1Char('}');
                    ++i;
                    continue;
                }
                ++i;
                break;
            }
            value += text.at(i);
        }
        const int end = text.indexOf(QLatin1Char(';'), i);
        pos = end < 0 ? n : end + 1;
    } else {
        const int end = text.indexOf(QLatin1Char(';'), i);
        value = text.mid(i, (end < 0 ? n : end) - i).trimmed();
        pos = end < 0 ? n : end + 1;
    }
    return {key, value};
}

} // namespace

OV_ConnectionText OV_ConnectionText::parse(const QString &text)
{
    static const QRegularExpression odbcStart(QStringLiteral("^DRIVER\\s*="),
                                              QRegularExpression::CaseInsensitiveOption);
    parses.ref();
    const QString trimmed = text.trimmed();
    if (odbcStart.match(trimmed).hasMatch())
        return parseOdbc(trimmed);
    if (trimmed.startsWith(QLatin1String("sqlite"), Qt::CaseInsensitive)) {
        const int sep = trimmed.indexOf(QLatin1String("://"));
        return sqlite(sep < 0 ? QString() : trimmed.mid(sep + 3));
    }
    OV_ConnectionText result = parseUrl(trimmed);
    if (!result.isValid())
        result.m_maskedSource = maskUnparsed(trimmed);
    return result;
}

int OV_ConnectionText::parseCount()
{
    return parses.loadRelaxed();
}

OV_ConnectionText OV_ConnectionText::parseOdbc(const QString &text)
{
    OV_ConnectionText result;
    result.m_form = Odbc;
    int pos = 0;
    while (pos < text.size()) {
        const Attribute attribute = readAttribute(text, pos);
        const QString key = attribute.first.toUpper();
        if (key.isEmpty())
            continue;
        if (key == QLatin1String("DRIVER"))
            result.m_driver = attribute.second;
        else if (key == QLatin1String("SERVER"))
            result.m_host = attribute.second;
        else if (key == QLatin1String("PORT") && isAllDigits(attribute.second))
            result.m_port = attribute.second.toInt();
        else if (key == QLatin1String("DATABASE"))
            result.m_database = attribute.second;
        else if (key == QLatin1String("UID"))
            result.m_user = attribute.second;
        else if (key == QLatin1String("PWD"))
            result.m_password = attribute.second;
        else
            result.m_other << attribute;
    }
    return result;
}

OV_ConnectionText OV_ConnectionText::parseUrl(const QString &text)
{
    const int schemeEnd = text.indexOf(QLatin1String("://"));
    const int at = text.lastIndexOf(QLatin1Char('@'));
    if (schemeEnd <= 0 || at < schemeEnd + 3)
        return {};
    const QString credentials = text.mid(schemeEnd + 3, at - schemeEnd - 3);
    const int colon = credentials.indexOf(QLatin1Char(':'));
    const int slash = text.indexOf(QLatin1Char('/'), at + 1);
    if (colon <= 0 || slash < 0)
        return {};

    QString hostPort = text.mid(at + 1, slash - at - 1);
    const int portColon = hostPort.lastIndexOf(QLatin1Char(':'));
    const QString port = portColon < 0 ? QString() : hostPort.mid(portColon + 1);
    QString host = hostPort.left(portColon);
    if (host.startsWith(QLatin1Char('[')) && host.endsWith(QLatin1Char(']')))
        host = host.mid(1, host.size() - 2);
    if (host.isEmpty() || !isAllDigits(port))
        return {};

    return OV_ConnectionText(MySql, text.left(schemeEnd).trimmed().toUpper(), host, port.toInt(),
                             text.mid(slash + 1), decoded(credentials.left(colon)),
                             decoded(credentials.mid(colon + 1)));
}

OV_ConnectionText::OV_ConnectionText(Form form, const QString &driver, const QString &host,
                                     int port, const QString &database, const QString &user,
                                     const QString &password)
    : m_form(form)
    , m_driver(driver)
    , m_host(host)
    , m_port(port)
    , m_database(database)
    , m_user(user)
    , m_password(password)
{
}

OV_ConnectionText OV_ConnectionText::odbc(const QString &driver, const QString &host, int port,
                                          const QString &database, const QString &user,
                                          const QString &password)
{
    return OV_ConnectionText(Odbc, driver, host, port, database, user, password);
}

OV_ConnectionText OV_ConnectionText::mySql(const QString &host, int port, const QString &database,
                                           const QString &user, const QString &password)
{
    return OV_ConnectionText(MySql, QStringLiteral("QMYSQL"), host, port, database, user, password);
}

OV_ConnectionText OV_ConnectionText::sqlite(const QString &file)
{
    return OV_ConnectionText(Sqlite, QStringLiteral("QSQLITE"), QString(), 0, file, QString(), QString());
}

OV_ConnectionText OV_ConnectionText::withDatabase(const QString &database) const
{
    OV_ConnectionText copy(*this);
    copy.m_database = database;
    return copy;
}

QString OV_ConnectionText::qtDriverName() const
{
    switch (m_form) {
    case Odbc:
        return QStringLiteral("QODBC");
    case Sqlite:
        return QStringLiteral("QSQLITE");
    case MySql:
        return m_driver;
    case Invalid:
        break;
    }
    return QString();
}

QString OV_ConnectionText::odbcValue(const QString &value, bool braced)
{
    static const QRegularExpression special(QStringLiteral("[;{}]|^\\s|\\s$"));
    if (!braced && !value.contains(special))
        return value;
    QString inner = value;
    inner.replace(QLatin1Char('}'), QStringLiteral("}}"));
    return QLatin1Char('{') + inner + QLatin1Char('}');
}

QString OV_ConnectionText::odbcString() const
{
    QStringList parts{QStringLiteral("DRIVER=") + odbcValue(m_driver, true)};
    if (!m_host.isEmpty())
        parts << QStringLiteral("SERVER=") + odbcValue(m_host, false);
    if (m_port > 0)
        parts << QStringLiteral("PORT=") + QString::number(m_port);
    if (!m_database.isEmpty())
        parts << QStringLiteral("DATABASE=") + odbcValue(m_database, false);
    if (!m_user.isEmpty())
        parts << QStringLiteral("UID=") + odbcValue(m_user, false);
    if (!m_password.isEmpty())
        parts << QStringLiteral("PWD=") + odbcValue(m_password, true);
    for (const Attribute &attribute : m_other)
        parts << attribute.first + QLatin1Char('=') + odbcValue(attribute.second, false);
    return parts.join(QLatin1Char(';'));
}

QString OV_ConnectionText::urlString(const QString &passwordPart) const
{
    const QString host = m_host.contains(QLatin1Char(':')) ? QLatin1Char('[') + m_host + QLatin1Char(']')
                                                           : m_host;
    return m_driver.toLower() + QStringLiteral("://") + encoded(m_user) + QLatin1Char(':')
           + passwordPart + QLatin1Char('@') + host + QLatin1Char(':')
           + QString::number(m_port > 0 ? m_port : 3306) + QLatin1Char('/') + m_database;
}

QString OV_ConnectionText::toString() const
{
    return text(encoded(m_password));
}

QString OV_ConnectionText::text(const QString &urlPasswordPart) const
{
    switch (m_form) {
    case Odbc:
        return odbcString();
    case MySql:
        return urlString(urlPasswordPart);
    case Sqlite:
        return m_database.isEmpty() ? QStringLiteral("sqlite") : QStringLiteral("sqlite://") + m_database;
    case Invalid:
        break;
    }
    return QString();
}

QString OV_ConnectionText::masked() const
{
    if (m_form == Invalid)
        return m_maskedSource;
    if (m_password.isEmpty())
        return toString();
    OV_ConnectionText copy(*this);
    copy.m_password = mask;
    return copy.text(mask);
}

QString OV_ConnectionText::maskCredentials(const QString &text)
{
    return parse(text).masked();
}

QString OV_ConnectionText::maskUnparsed(const QString &text)
{
    QString result = text;
    const int schemeEnd = result.indexOf(QLatin1String("//"));
    const int at = result.lastIndexOf(QLatin1Char('@'));
    if (schemeEnd >= 0 && at > schemeEnd + 2)
        result.replace(schemeEnd + 2, at - schemeEnd - 2, mask);
    static const QRegularExpression password(
        QStringLiteral("(PWD|PASSWORD)\\s*=\\s*(\\{(?:[^}]|\\}\\})*\\}?|[^;]*)"),
        QRegularExpression::CaseInsensitiveOption);
    result.replace(password, QStringLiteral("\\1=") + mask);
    return result;
}

bool OV_ConnectionText::isMariaDbOdbcDriver() const
{
    return m_form == Odbc
           && (m_driver.contains(QLatin1String("MariaDB"), Qt::CaseInsensitive)
               || m_driver.contains(QLatin1String("MySQL"), Qt::CaseInsensitive));
}

OV_ConnectionText OV_ConnectionText::withDriverOptions() const
{
    if (!isMariaDbOdbcDriver())
        return *this;
    // Connector/ODBC's flag "found rows": an UPDATE reports the rows it
    // matched, also those it left as they were (as QMYSQL's
    // CLIENT_FOUND_ROWS), so that none means no row had the key.
    constexpr qlonglong foundRows = 2;
    OV_ConnectionText copy(*this);
    bool initStatement = false;
    bool options = false;
    for (Attribute &attribute : copy.m_other) {
        if (attribute.first.compare(QLatin1String("INITSTMT"), Qt::CaseInsensitive) == 0) {
            initStatement = true;
        } else if (attribute.first.compare(QLatin1String("OPTION"), Qt::CaseInsensitive) == 0) {
            attribute.second = QString::number(attribute.second.trimmed().toLongLong() | foundRows);
            options = true;
        }
    }
    // MariaDB Connector/ODBC 3.1 reports a wrong length for text it converts
    // to UTF-16 (a unit whose low byte is 0xD8..0xDB counts as a surrogate
    // lead), and Qt's ODBC driver cuts the text to that length. Results as
    // binary reach Qt as the server's UTF-8 bytes with their true length;
    // OV_SqlDriver::readValue turns them back into text. A text's own
    // INITSTMT is kept.
    if (!initStatement)
        copy.m_other << Attribute(QStringLiteral("INITSTMT"), QStringLiteral("SET character_set_results=binary"));
    if (!options)
        copy.m_other << Attribute(QStringLiteral("OPTION"), QString::number(foundRows));
    return copy;
}

void OV_ConnectionText::configure(QSqlDatabase &db) const
{
    switch (m_form) {
    case Odbc:
        // User and password travel inside the string: Qt would append them
        // unquoted when set on the database.
        db.setDatabaseName(withDriverOptions().odbcString());
        break;
    case MySql:
        db.setHostName(m_host);
        db.setPort(m_port);
        db.setDatabaseName(m_database);
        db.setUserName(m_user);
        db.setPassword(m_password);
        break;
    case Sqlite:
        db.setDatabaseName(m_database);
        break;
    case Invalid:
        break;
    }
}
