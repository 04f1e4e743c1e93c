#pragma once
// The connection texts of a database profile, parsed and built:
//
// - ODBC, DSN-less: "DRIVER={name};SERVER=host;PORT=n;DATABASE=db;UID=user;PWD={password}".
//   Read by key (any case, any order, other keys kept), a trailing ";"
//   ignored; built without a trailing ";" (Qt 6.4's ODBC driver fails on it),
//   PWD and any value holding ";", "{" or "}" brace-quoted with "}" doubled.
// - MySQL URL: "qmysql://user:password@host:port/database". User and password
//   are percent-encoded when built and decoded when read, so they may hold
//   ":", "@" and "/"; the host part starts after the last "@" and the
//   database (may be empty) after the first "/" behind it.
// - SQLite: "sqlite" or "sqlite://file".

#include <QList>
#include <QString>

#include <utility>

class QSqlDatabase;

class OV_ConnectionText
{
public:
    enum Form { Invalid, Odbc, MySql, Sqlite };
    using Attribute = std::pair<QString, QString>;

    OV_ConnectionText() = default;

    // A text is parsed once, where it enters (the controller, a connection's
    // text overloads); everything behind takes the parsed value.
    static OV_ConnectionText parse(const QString &text);
    // How many texts parse() read in this process.
    static int parseCount();
    static OV_ConnectionText odbc(const QString &driver, const QString &host, int port,
                                  const QString &database, const QString &user,
                                  const QString &password);
    static OV_ConnectionText mySql(const QString &host, int port, const QString &database,
                                   const QString &user, const QString &password);
    static OV_ConnectionText sqlite(const QString &file = QString());

    Form form() const { return m_form; }
    bool isValid() const { return m_form != Invalid; }
    // Parsed from an empty text, or made empty.
    bool isBlank() const { return m_form == Invalid && m_maskedSource.isEmpty(); }
    // The ODBC driver's name; for a URL its scheme in upper case ("QMYSQL").
    QString driver() const { return m_driver; }
    QString host() const { return m_host; }
    int port() const { return m_port; }
    QString database() const { return m_database; }
    QString user() const { return m_user; }
    QString password() const { return m_password; }
    // ODBC keys other than the six above, in their order.
    QList<Attribute> otherAttributes() const { return m_other; }
    // The same text naming another database (the class-system schema's).
    OV_ConnectionText withDatabase(const QString &database) const;

    // The Qt SQL driver that opens this text: "QODBC", "QSQLITE", the URL's driver.
    QString qtDriverName() const;
    QString toString() const;
    // toString() with the password replaced by "***"; for a text that did not
    // parse, that text with its credentials replaced.
    QString masked() const;
    // A text fit for a log, also when it does not parse: every password
    // (and the credentials of a URL) replaced by "***".
    static QString maskCredentials(const QString &text);

    // Gives a database registered with qtDriverName() the settings of this
    // text, plus the options its ODBC driver needs (withDriverOptions()).
    void configure(QSqlDatabase &db) const;
    // The MariaDB/MySQL ODBC driver: results come as binary (the server's
    // UTF-8 bytes) unless the text sets its own INITSTMT, and an UPDATE
    // counts the rows it matched (OPTION gets the flag 2).
    OV_ConnectionText withDriverOptions() const;
    bool isMariaDbOdbcDriver() const;

private:
    static OV_ConnectionText parseOdbc(const QString &text);
    static OV_ConnectionText parseUrl(const QString &text);
    OV_ConnectionText(Form form, const QString &driver, const QString &host, int port,
                      const QString &database, const QString &user, const QString &password);
    static QString odbcValue(const QString &value, bool braced);
    static QString maskUnparsed(const QString &text);
    QString odbcString() const;
    QString urlString(const QString &passwordPart) const;
    QString text(const QString &urlPasswordPart) const;

    Form m_form = Invalid;
    QString m_driver;
    QString m_host;
    int m_port = 0;
    QString m_database;
    QString m_user;
    QString m_password;
    QList<Attribute> m_other;
    // An invalid text as read, credentials masked.
    QString m_maskedSource;
};
