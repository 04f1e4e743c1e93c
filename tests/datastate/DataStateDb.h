#pragma once
// A test database on the run's back end with the whole schema, and helpers
// that write the rows the data-state tests and the clean-ups look at.

#include "BackendFixture.h"
#include "TableTestSupport.h"
#include "db/Orvelo_DB_Connection.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <QUuid>
#include <QVariant>

class Orvelo_DB_BaseObject;

class DataStateDb
{
public:
    using Values = TableTestSupport::RowValues;

    // Error or empty.
    QString setUp(const QString &prefix);
    void tearDown();
    // Removes the rows every test writes (articles, details, classification,
    // dictionary, history).
    void clear();

    // One row; error or empty.
    QString insert(const QString &table, const Values &values);
    // Rows of the same columns, many to a statement; error or empty.
    QString insertMany(const QString &table, const QList<Values> &rows);
    int count(const QString &table, const QString &where = QString(), const QVariantList &values = {});
    QVariant scalar(const QString &sql, const QVariantList &values = {});
    QString sqlTable(const QString &table) const;
    QVariant sqlValue(const QVariant &value) const;
    QVariantList sqlValues(const QVariantList &values) const;

    // An assortment of a client; its id.
    QUuid addAssortment(const QUuid &clientId, const QString &code);
    // An article; its id. outerEan: UMVERPACKUNGEAN.
    QUuid addArticle(const QUuid &assortmentId, const QString &ean, const QUuid &baseId = QUuid(),
                     const QString &outerEan = QString());
    // The values addArticle and addText write.
    static Values articleValues(const QUuid &id, const QUuid &assortmentId, const QString &ean,
                                const QUuid &baseId = QUuid(), const QString &outerEan = QString());
    static Values textValues(const QUuid &articleId, int languageId, int textGroup, int textType, const QString &text);
    QUuid addClassification(const QUuid &articleId, const QString &system, const QString &groupId);
    void addValue(const QUuid &classificationId, const QString &propertyCode, const QString &value);
    void addText(const QUuid &articleId, int languageId, int textGroup, int textType, const QString &text);
    void addMedium(const QUuid &articleId, int sequence, const QString &kind, const QString &type,
                   const QString &source = QStringLiteral("bild.png"));
    void addUsage(const QUuid &articleId, int mediumSequence, int languageId, const QString &freeText);
    void addPrice(const QUuid &articleId, int sequence, int priceType, const QString &country, const QDate &validFrom,
                  double lowerBound = 0, double price = 9.99);
    // Marks the article deleted.
    void markDeleted(const QUuid &articleId);
    // A reference of the article to another article's EAN; its id.
    QUuid addReference(const QUuid &articleId, const QString &code, const QString &number);
    void addEanEntry(const QUuid &articleId, int type, const QString &ean);
    // A group-map entry of the article in a map of a group system made on
    // first use; its id. deleteDate only with a mark.
    QUuid addGroupMapEntry(const QUuid &articleId, const QString &ean, const QString &group, int deleted,
                           const QDateTime &deleteDate = QDateTime());
    // A class of a class system with its properties (code -> mandatory).
    void addClass(const QString &systemName, const QString &classCode, const QList<std::pair<QString, bool>> &properties);

    // The errors of the helpers since the last clear().
    QStringList errors;

    BackendFixture fixture;
    Orvelo_DB_Connection connection;
    QList<Orvelo_DB_BaseObject *> tables;
    int germanId = -1;
    int englishId = -1;
    QUuid clientId;
    QUuid otherClientId;
    QUuid groupMapId;
};
