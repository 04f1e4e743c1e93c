#pragma once
// Deletes the classification attribute values of an assortment's articles
// whose attribute is not a property of the class of their classification
// (class system by name, class by code, in the class-system dictionary).
// Classifications whose class is unknown or has no property keep all their
// values. The deletes are one transaction: when one fails, none stays, and
// every row of the run is reported as not deleted.

#include "db/Orvelo_DB_Connection.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <QUuid>

class OV_AsyncPropertiesCleanupWorker : public QObject
{
    Q_OBJECT
public:
    // One classification row of an article.
    struct ClassificationEntry
    {
        QUuid id;
        QString groupId;
        QString system;
    };
    using ArticleClassifications = QHash<QUuid, QList<ClassificationEntry>>;

    // Article ids per classification select at most.
    static constexpr int idChunk = 10000;

    OV_AsyncPropertiesCleanupWorker() = default;

    void setAssortmentId(const QUuid &assortmentId) { m_assortmentId = assortmentId; }
    // A connection of the calling thread (main and class-system database).
    void setConnection(const Orvelo_DB_Connection &connection) { m_connection = connection; }

    // The whole run: finished or error, once.
    void cleanUp();

    // ---- steps, public for their tests ----
    ArticleClassifications readClassifications();
    void readClassProperties();
    QList<QString> classPropertyCodes(const QString &systemName, const QString &groupId);
    void deleteForeignProperties(const ArticleClassifications &classifications);
    // Ids per classification select on this connection's server.
    int idsPerSelect() const;
    // Statements the last readClassifications() ran.
    int classificationSelects() const { return m_classificationSelects; }
    const QHash<QString, QList<QString>> &classGroups() const { return m_classGroups; }
    const QHash<QString, QHash<QString, QList<QString>>> &classProperties() const { return m_classProperties; }
    const QList<QString> &successes() const { return m_successes; }
    const QList<QString> &errors() const { return m_errors; }

Q_SIGNALS:
    void setMax(uint max);
    void setLabel(QString text);
    void progress(uint current);
    void finished(QList<QString> success, QList<QString> errors);
    void error(QString message);

private:
    QUuid m_assortmentId;
    Orvelo_DB_Connection m_connection;
    QHash<QString, QList<QString>> m_classGroups;
    QHash<QString, QHash<QString, QList<QString>>> m_classProperties;
    QList<QString> m_errors;
    QList<QString> m_successes;
    int m_classificationSelects = 0;
};
