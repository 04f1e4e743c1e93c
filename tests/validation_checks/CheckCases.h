#pragma once
// The articles each built-in check is run against: changes to the complete
// article (CheckArticleBuilder) and whether the check passes on the result.

#include <QList>
#include <QString>
#include <QStringList>

struct CheckCase
{
    const char *tag;
    QString check;
    QStringList changes;
    bool passes;
};

// A complete article: every built-in check passes on it.
QStringList completeArticle();
QList<CheckCase> checkCases();
