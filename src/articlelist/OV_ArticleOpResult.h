#pragma once

#include <QList>
#include <QString>
#include <QUuid>

// What an operation on articles did: whether its writes stand, the articles
// it changed and, on failure, why (the table object's error text and
// detail). A refusal (nothing to do, a rule that forbids it) is not ok and
// has written nothing.
struct OV_ArticleOpResult
{
    bool ok = false;
    // Nothing needed to be written (e.g. no article was restorable).
    bool nothingToDo = false;
    QString error;
    QString detail;
    // What to tell the user on success (empty when the caller words it).
    QString message;
    // The articles written (or, for a deletion, removed), each once.
    QList<QUuid> ids;
    // Permanent deletion: base articles kept because an article based on
    // them is published.
    int blockedBaseArticles = 0;

    static OV_ArticleOpResult failure(const QString &error, const QString &detail = QString())
    {
        OV_ArticleOpResult result;
        result.error = error;
        result.detail = detail;
        return result;
    }
};
