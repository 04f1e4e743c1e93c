#pragma once
// A test database on the run's back end with the tables an expert search
// reads ("Clients", "Assortments", "Article", "Flags", "ArticleXFlag",
// "Medien"), each created through its table object, and a fixed data set:
//
//   client C: POOL (pool), A1, A2, EX (exclusion), EMPTY (no articles)
//   client D: D1 (no pool)
//
//   EAN  assortment  TEXT1                       flags        media
//   001  POOL        "Schraube M8/20 🔩"         F1
//   002  POOL        "Mutter ä"                  F1, "Größe"
//   003  POOL        "Scheibe"                               QUELLE "web"
//   001  A1          "Schraube M8/20 Variante"   "Größe"
//   004  A1          "Dübel"                     F1
//   005  A2          "Schraube A2"
//   002  EX          "Mutter ä"
//   006  D1          "Schraube D"                F1

#include "BackendFixture.h"
#include "db/Orvelo_DB_BaseObject.h"
#include "db/Orvelo_DB_Connection.h"

#include <QHash>
#include <QSqlDatabase>
#include <QString>
#include <QUuid>
#include <QVariantList>

#include <memory>
#include <vector>

struct SearchFixture
{
    BackendFixture fixture;
    Orvelo_DB_Connection connection;
    std::vector<std::unique_ptr<Orvelo_DB_BaseObject>> tables;

    QUuid clientC;
    QUuid clientD;
    // Assortment ids by code ("POOL", "A1", ...).
    QHash<QString, QUuid> assortments;

    // The problem, or empty.
    QString setUp(const QString &prefix);
    void tearDown();
    QSqlDatabase &db() { return connection.database(); }
    const OV_SqlDialect &dialect() const { return fixture.dialect(); }
    // Runs sql with "?" values bound in the connection's forms; error or empty.
    QString exec(const QString &sql, const QVariantList &values = {});
    int count(const QString &table);

private:
    QString fill();
    QString addAssortment(const QUuid &client, const QString &code);
    QString addArticle(const QString &assortment, const QString &ean, const QString &text,
                       const QStringList &flags, QUuid *id = nullptr);
    QHash<QString, QUuid> m_flags;
};
