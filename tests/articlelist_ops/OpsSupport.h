#pragma once
// Small helpers of the article-operation tests over the shared article test
// database: a pool with two articles based on it, snapshots of what the
// operations may change, and ways to make the server refuse a write.

#include "ArticleFixture.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <QUuid>

namespace OpsSupport {

// Articles stored by name: "P" and "Q" pool articles, "P1", "P2" based on
// P, "Q1" based on Q, "U" an unrelated pool article. Each has a group-map
// entry that is not deleted.
struct Articles
{
    QUuid pool;
    QUuid assortment;
    QHash<QString, QUuid> ids;
    QUuid operator[](const QString &name) const { return ids.value(name); }
    QList<QUuid> of(const QStringList &names) const;
    QString nameOf(const QUuid &id) const { return ids.key(id); }
    QStringList namesOf(const QList<QUuid> &ids) const;
};

// published: the names stored with Published set; error in problem.
Articles seed(ArticleFixture::Backend &backend, const QStringList &published, QString &problem);

// Every row of Article and GroupMapEntry as text, sorted: equal snapshots
// mean nothing was written.
QStringList snapshot(ArticleFixture::Backend &backend);
// The names of the articles still stored, sorted.
QStringList storedNames(ArticleFixture::Backend &backend, const Articles &articles);

// A trigger that refuses to delete (or update, or insert) the article
// with the EAN; error or empty. dropRefusal removes it.
QString addRefusal(ArticleFixture::Backend &backend, const QString &event, const QString &ean);
// The same for the rows of a table that meet the condition (on OLD or NEW).
QString addConditionRefusal(ArticleFixture::Backend &backend, const QString &table, const QString &event,
                            const QString &condition);
// The same on any row of a table.
QString addTableRefusal(ArticleFixture::Backend &backend, const QString &table, const QString &event);
QString dropRefusal(ArticleFixture::Backend &backend);
// Renames a table away and back: every statement on it fails meanwhile.
QString hideTable(ArticleFixture::Backend &backend, const QString &table);
QString showTable(ArticleFixture::Backend &backend, const QString &table);

} // namespace OpsSupport
