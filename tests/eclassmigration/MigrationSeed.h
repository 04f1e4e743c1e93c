#pragma once
// A test database on the run's back end with the whole schema, and small
// migration data written through the migration's own table objects:
// releases (class-system rows), their classes, class and property rules,
// articles of a pool and their classifications, attributes and values.
// Rows are named; seed() and the add functions return an error or empty.

#include "BackendFixture.h"
#include "db/Orvelo_DB_Connection.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QUuid>
#include <QVariant>

#include <memory>
#include <utility>

class Orvelo_DB_BaseObject;
class OV_eClassMigration_Tables;

class MigrationSeed
{
public:
    struct Article
    {
        QUuid id;
        QString ean;
    };

    MigrationSeed();
    ~MigrationSeed();

    // Error or empty.
    QString setUp(const QString &prefix);
    void tearDown();
    // Empties every table the engine and this helper write.
    void clear();

    // The id of a named row, made on first use.
    QUuid id(const QString &name);

    // A class-system row named name (System, Version as given).
    QString addRelease(const QString &name, const QString &system, const QString &version);
    // A class of the release (by its row name) with code and name.
    QString addClass(const QString &release, const QString &code, const QString &className);
    // A class rule of the source release.
    QString addClassRule(const QString &release, const QString &command, const QString &sourceCode,
                         const QString &targetCode);
    // A property rule of the source release (the seven rule columns).
    QString addPropertyRule(const QString &release, const QStringList &columns);
    // count pool articles; their ids and EANs.
    QString addArticles(int count, QList<Article> *articles);
    // A Classification row named name of the article.
    QString addClassification(const QString &name, const QUuid &articleId, const QString &system,
                              const QString &code, const QString &status = QString());
    // An attribute row named name of the classification and a value row of it.
    QString addAttribute(const QString &name, const QString &classification, const QString &code,
                         const QString &status = QString());
    QString addValue(const QString &name, const QString &attribute, const QString &language,
                     const QString &value, const QString &status = QString());

    // One row of the table from column values by name; error or empty.
    static QString insertRow(Orvelo_DB_BaseObject *table, const QList<std::pair<QString, QVariant>> &columns);
    // The field id under which the table's default select reads a column.
    static int columnFieldId(const Orvelo_DB_BaseObject &table, const QString &column);

    int count(const QString &table, const QString &where = QString(), const QVariantList &values = {});
    QVariant scalar(const QString &sql, const QVariantList &values = {});
    QString sqlTable(const QString &table) const;
    QVariant sqlValue(const QVariant &value) const;

    OV_eClassMigration_Tables &tables();

    BackendFixture fixture;
    Orvelo_DB_Connection connection;
    QList<Orvelo_DB_BaseObject *> schemaTables;

private:
    QHash<QString, QUuid> m_ids;
    QUuid m_pool;
    qint64 m_nextArticle = 1;
    std::unique_ptr<OV_eClassMigration_Tables> m_tables;
};
