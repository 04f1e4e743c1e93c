#pragma once
// The expert search's view of the table "Article" (definition key
// "ArticleSearch": Id, EAN, AssortmentId, BaseArticleId). Field conditions
// run through the generic select of where definitions 10 (the direct part of
// a search) and 20 (its negated conditions on other tables); flag conditions
// run through a statement of their own over "ArticleXFlag" and "Flags".
// One object serves one search on the connection it is given.

#include "core/items/ExpertSearchDef.h"
#include "core/items/OrveloItem.h"
#include "db/Orvelo_DB_Object.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QUuid>

class OV_ArticleSearch_Db_Object : public Orvelo_DB_Object<OrveloItem>
{
public:
    enum Where { WhereDirect = 10, WhereJoined = 20, WhereAssortment = 30 };
    // Scope of a search (the "Level" of its conditions).
    enum Level { LevelAll = 0, LevelPool = 1, LevelAlternative = 2 };

    OV_ArticleSearch_Db_Object();

    void defineTable() override;

    // Operator codes a field condition may carry, and a flag condition.
    static bool isFieldOperator(int op);
    static bool isFlagOperator(int op);
    // Refusal texts for the conditions (flag conditions when flags is set):
    // unknown operator codes, names that are no plain identifiers, a
    // condition on another table without its join. Empty when all is well.
    static QStringList refusals(const QList<ExpertSearchDefEntry> &conditions, bool flags);

    // Installs the search's field conditions in where definitions 10 and 20
    // and keeps its scope (level of the first condition, first alternative
    // assortment named); false when the definition refused a name.
    bool setSearch(const ExpertSearchDef &search, int level, const QUuid &inAssortment);
    // The pool and the client whose assortments level 2 searches.
    void setPool(const QUuid &poolId, const QList<QUuid> &clientAssortments);

    // EAN values of the articles that meet the field conditions in the scope
    // around the shown assortment, without those of the excluded assortments.
    QSet<QString> fieldSearch(const QUuid &assortmentId);
    bool hasFieldConditions() const { return m_hasDirectConditions || m_hasJoinedConditions; }
    // The same for flag conditions: an article must carry flags meeting
    // every condition.
    QSet<QString> flagSearch(const QUuid &assortmentId, const QList<ExpertSearchDefEntry> &flags);

    // The statement of one flag condition: the operator's comparison with
    // parts values (list operators), then the assortment; empty for an
    // operator flag conditions do not take.
    QString flagStatement(int op, int parts) const;

    // Failures met since setSearch, in order.
    QStringList errors() const { return m_errors; }

protected:
    Orvelo_DB_BaseObject *newTableObject() const override { return new OV_ArticleSearch_Db_Object; }

private:
    struct Row
    {
        QUuid id;
        QString ean;
    };

    // Rows of the where definition in the scope, one per EAN.
    QList<Row> rowsForWhere(const QUuid &assortmentId, int whereNo);
    QList<Row> selectRows(int whereNo, const QUuid &assortmentId);
    // The assortments a search around the shown one reads, in order.
    QList<QUuid> scopeAssortments(const QUuid &assortmentId) const;
    // EANs of rows not in the excluded assortment of any condition.
    QSet<QString> excludeAssortment(const QList<ExpertSearchDefEntry> &conditions, const QList<Row> &rows);
    const QSet<QString> &articlesByEan(const QUuid &assortmentId);
    QList<Row> flagArticles(const QList<ExpertSearchDefEntry> &flags, const QUuid &assortmentId);
    void addError(const QString &text) { m_errors.append(text); }

    ExpertSearchDef m_search;
    int m_level = -1;
    QUuid m_inAssortment;
    QUuid m_poolId;
    QList<QUuid> m_clientAssortments;
    bool m_hasDirectConditions = false;
    bool m_hasJoinedConditions = false;
    QList<ExpertSearchDefEntry> m_directConditions;
    QList<ExpertSearchDefEntry> m_joinedConditions;
    QHash<QUuid, QSet<QString>> m_eansByAssortment;
    QStringList m_errors;
};
