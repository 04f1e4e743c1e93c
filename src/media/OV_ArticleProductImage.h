#pragma once

#include "core/items/Orvelo_Medien.h"
#include "db/Orvelo_DB_Connection.h"

#include <QList>
#include <QString>
#include <QUuid>

// One article's product-format image made from its KMZ main image: the
// picture written into the media folder under the next free number and its
// row saved; a picture whose row cannot be saved is removed again.
class OV_ArticleProductImage
{
public:
    enum Outcome {
        Made,
        NoMedia,
        NotInPool,
        AlreadyPresent,
        NoKmzImage,
        NoMainImage,
        PictureMissing,
        ClientUnreadable,
        NoPrefix,
        NoNumber,
        CopyFailed,
        SaveFailed
    };
    struct Result
    {
        Outcome outcome = NoMedia;
        // The new row (Made).
        Orvelo_Medien row;
        // The main picture's source, or the reason of a failure.
        QString detail;
    };

    OV_ArticleProductImage(const Orvelo_DB_Connection &connection, const QUuid &clientId, const QString &mediaFolder);

    // media: the article's media rows; inPool: whether the article belongs
    // to the client's POOL assortment.
    Result generate(const QUuid &articleId, bool inPool, const QList<Orvelo_Medien> &media) const;

private:
    Orvelo_DB_Connection m_connection;
    QUuid m_clientId;
    QString m_mediaFolder;
};
