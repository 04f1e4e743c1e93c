#pragma once

#include "articlelist/OV_ArticleOpResult.h"
#include "core/items/Orvelo_Artikel.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QUuid>
#include <QVariant>

class Orvelo_Artikel_Db_Object;

// Bulk changes of articles through a template article: an empty article
// carrying only what is to be copied. Each target gets its own copy with
// fresh ids for the copied records, the copy is merged into it, a changed
// target gets state 2 and LastChanged, and all targets are saved in one
// call (one transaction).
//
// The mass data change of one editor field builds its template from the
// current article (plain field, group entry or detail record) and applies
// it to the marked articles.
class OV_MassDataChange
{
public:
    // One step of the chain from an item down to one of its records: the
    // number of the list it stands in and a copy of it.
    struct PathStep
    {
        int listNo = -1;
        OrveloItem record;
    };

    // What the editor control sent.
    struct Request
    {
        QString dataDefId;         // the field's name
        QString parentDataDefId;   // the definition that holds it
        QVariant parameterValue;   // UI parameter 0's value (group entry), invalid when none
        QString inputValue;        // the control's value as text
        bool checkBox = false;     // sent by a check box
    };

    // Works on the process-wide article table object when none is given.
    explicit OV_MassDataChange(Orvelo_Artikel_Db_Object *articles = nullptr);

    // The template merged into each of the articles (loaded with their
    // detail lists) and the articles saved. ids: the articles changed.
    OV_ArticleOpResult apply(const QList<QUuid> &articleIds, const Orvelo_Artikel &templateArticle,
                             const QDateTime &now = QDateTime());

    // The whole mass data change of one field over the marked articles.
    // No marked article: a refusal with noSelectionMessage(). No current
    // article, or a partially checked box on a plain field: nothing done.
    OV_ArticleOpResult run(const QList<QUuid> &markedIds, const OrveloItem *current,
                           const OrveloItem *currentRecord, const Request &request,
                           const QDateTime &now = QDateTime());

    // The template of a request; false when the request writes nothing
    // (a partially checked box on a plain field).
    static bool buildTemplate(const OrveloItem &current, const OrveloItem *currentRecord,
                              const Request &request, Orvelo_Artikel &templateArticle);
    // The detail-record case: the record's field F, with the key values of
    // the record and of every record above it; false when it does not apply.
    static bool buildDetailChange(const OrveloItem *article, const OrveloItem *record,
                                  const QString &dataDefId, const QString &parentDataDefId,
                                  Orvelo_Artikel &templateArticle);
    // The chain from root down to the record (top first); false when the
    // record is in none of root's lists.
    static bool findItemPath(const OrveloItem &root, const OrveloItem &record, QList<PathStep> &path);
    static bool isSameItem(const OrveloItem &a, const OrveloItem &b);
    // The record with only its key values (no other values, no lists).
    static OrveloItem keyOnlyCopy(const OrveloItem &record);

    // Texts of the confirmation and of the refusals.
    static QString questionTitle(const Request &request);
    static QString questionText(const Request &request, int count);
    static QString noSelectionTitle();
    static QString noSelectionMessage();

private:
    Orvelo_Artikel_Db_Object *m_articles;
};
