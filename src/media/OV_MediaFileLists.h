#pragma once
// Media rows handled in bulk from list files: the rows a delete list names
// among an assortment's articles, and the rows of a client whose source a
// file list names, marked as changed.

#include "core/items/OV_Result.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <QUuid>

class Orvelo_DB_Connection;
class QIODevice;

namespace OV_MediaFileLists {

// The fields of a delete list: the first column, the second column, and
// whether the first line with a field had just one.
struct DeleteList
{
    QStringList first;
    QStringList second;
    bool singleColumn = true;
};

// Lines split at ";" (UTF-8, line ends removed); a line without a field is
// skipped; the first line with a field sets the mode.
DeleteList readDeleteList(QIODevice &device);
// The first field of each line, trimmed; each name once, in first order.
QStringList readFileList(QIODevice &device);

struct MediaKey
{
    QUuid articleId;
    int sequence = 0;
    bool operator==(const MediaKey &other) const = default;
};

// The media rows of the assortment's articles and of their base articles
// that the list names: single column, every row of an article whose EAN is
// listed and every row whose source is listed; two columns, the rows whose
// article's EAN is in the first column and whose source is in the second.
// Article ids are bound in statements of at most the dialect's bound-value
// limit.
OV_Result<QList<MediaKey>> listedRows(Orvelo_DB_Connection &connection, const QUuid &assortmentId,
                                      const DeleteList &list);
// Deletes the rows in one transaction.
OV_Result<> deleteRows(Orvelo_DB_Connection &connection, const QList<MediaKey> &rows);

struct MarkResult
{
    int marked = 0;
    int notFound = 0;
};
// Sets "Changed" to the time on every media row of the client's articles
// whose source is one of the names, in one transaction; names without a
// row are counted as not found.
OV_Result<MarkResult> markListedSources(Orvelo_DB_Connection &connection, const QUuid &clientId,
                                        const QStringList &names, const QDateTime &time);

} // namespace OV_MediaFileLists
