#pragma once
// Articles of the shared generator on the run's back end, loaded through the
// article table object, for the editor binding tests.

#include "ArticleGenerator.h"
#include "BackendFixture.h"
#include "core/items/Orvelo_Artikel.h"
#include "db/Orvelo_DB_Connection.h"
#include "db/tables/Orvelo_Artikel_Db_Object.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QUuid>
#include <QVariant>
#include <QVariantList>

#include <memory>
#include <vector>

class EditorDb
{
public:
    // Error or empty.
    QString setUp(const QString &prefix);
    void tearDown();

    // A pool article without base article and a variant with its base.
    QUuid plainId() const { return m_plain; }
    QUuid variantId() const { return m_variant; }
    QUuid baseId() const { return m_base; }

    // Reads the article (and its base) from the database again. Every read
    // article lives until tearDown, as articles of the cache outlive the
    // editor's current one; the base source answers the latest read.
    // With details, the article's lists are read too.
    Orvelo_Artikel *load(const QUuid &id, bool details = false);
    // The latest read of an article (a base is read with its variant).
    Orvelo_Artikel *loaded(const QUuid &id) const { return m_loaded.value(id, nullptr); }

    // A stored column of an article.
    QVariant column(const QUuid &id, const QString &column);
    QString setColumn(const QUuid &id, const QString &column, const QVariant &value);
    // Every UPDATE of the article table fails while on.
    QString refuseUpdates(bool on);
    // Every statement of the kind ("INSERT", "UPDATE", "DELETE") on the
    // table fails while on.
    QString refuseWrites(const QString &table, const QString &kind, bool on);
    // The first column of the first row of a query with bound values (ids
    // converted as the back end stores them).
    QVariant scalar(const QString &sql, const QVariantList &values);
    // A statement with bound values; error or empty.
    QString exec(const QString &sql, const QVariantList &values);

    Orvelo_Artikel_Db_Object *articles() { return m_articles.get(); }
    // The ids of German and English in the language list; empty with error.
    QList<int> languages(QString *error);

private:
    QVariant sqlValue(const QVariant &value) const;

    BackendFixture m_fixture;
    Orvelo_DB_Connection m_connection;
    std::unique_ptr<Orvelo_Artikel_Db_Object> m_articles;
    ArticleGenerator::Dataset m_data;
    std::vector<std::unique_ptr<Orvelo_Artikel>> m_kept;
    QHash<QUuid, Orvelo_Artikel *> m_loaded;
    QUuid m_plain;
    QUuid m_variant;
    QUuid m_base;
};
