#pragma once

#include "core/items/OV_Result.h"
#include "core/items/Orvelo_Artikel.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <QUuid>

class Orvelo_Artikel_Db_Object;

// Collects, for the data-status calculation of an assortment, its base
// articles (articles without a packaging EAN: pool articles themselves, or
// for another assortment its articles based on such pool articles) and
// their classification rows. Every step reports a text through the
// progress signal and an info or error message.
class OV_BaseArticleExtraction : public QObject
{
    Q_OBJECT
public:
    enum Mode { AllArticles = 100, ChangedArticles = 101 };
    // Article id -> class system -> {classification row id -> class}.
    using Classification = QHash<QUuid, QHash<QString, QHash<QUuid, QString>>>;

    // Works on the process-wide article table object when none is given.
    explicit OV_BaseArticleExtraction(Orvelo_Artikel_Db_Object *articles = nullptr, QObject *parent = nullptr);

    // The base articles of the assortment (loaded without detail lists);
    // ChangedArticles: only those changed since their last calculation (or
    // never calculated). For an assortment other than the pool the result
    // is its articles based on the pool's base articles, and
    // articleBaseArticleIds() maps them to their base articles.
    QList<Orvelo_Artikel> baseArticles(const QUuid &assortmentId, const QUuid &poolId, int mode);
    // The classification of the articles (a result of baseArticles for the
    // same assortment): at most one row per article and class system, the
    // first the server returns. Ends with doneBA() on every path.
    void classification(const QList<Orvelo_Artikel> &articles, const QUuid &assortmentId, const QUuid &poolId);

    const QHash<QUuid, QUuid> &articleBaseArticleIds() const { return m_articleBaseArticleIds; }
    const Classification &baseArticleClassification() const { return m_classification; }

Q_SIGNALS:
    void startedBA();
    void progressTextChangedBA(QString text);
    void doneBA();
    void articleDataStatusInfoMsg(QString time, QString ean, QString methode, QString info);
    void articleDataStatusErrorMsg(QString time, QString ean, QString methode, QString error);

private:
    // The ids of the base articles, each once; none when the read failed
    // (the table object holds its error). An unknown mode is an error.
    OV_Result<QList<QUuid>> selectBaseIds(const QUuid &assortmentId, bool pool, int mode);
    void readClassification(const QList<QUuid> &ids, const QHash<QUuid, QUuid> &owners);
    void info(const QString &method, const QString &text, const QString &assortment);
    void error(const QString &method, const QString &text, const QString &assortment);
    // The progress texts of a failure and of the end, then their reports.
    void fail(const QString &method, const QString &text, const QString &finished, const QString &assortment);

    Orvelo_Artikel_Db_Object *m_articles;
    QHash<QUuid, QUuid> m_articleBaseArticleIds;
    Classification m_classification;
};
