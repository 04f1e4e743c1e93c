#pragma once

#include "media/OV_MediaCheck_ProductImages.h"
#include "core/items/OV_Result.h"
#include "media/OV_WorkerTask.h"

#include <QString>
#include <QUuid>

// Gives every article of the client's POOL assortment whose KMZ main image
// lies in the media folder and which has no product-format image one, on a
// pool thread: reads the articles and their media on a connection of its
// own, writes the pictures and saves the rows of the pictures written.
class OV_KmzToOrveloTask : public OV_WorkerTask
{
    Q_OBJECT
public:
    OV_KmzToOrveloTask(const Orvelo_DB_Connection &connection, const QUuid &clientId, const QString &mediaFolder,
                       QObject *parent = nullptr);

    // Set when the task has finished.
    int productCount() const { return m_products; }
    OV_MediaCheck_ProductImages::Counts counts() const { return m_counts; }

protected:
    bool execute(QString &error) override;

private:
    // A cancelled run fails without a text (the base names the cancel).
    OV_Result<> run(const Orvelo_DB_Connection &connection);

    Orvelo_DB_Connection m_connection;
    QUuid m_clientId;
    QString m_mediaFolder;
    int m_products = 0;
    OV_MediaCheck_ProductImages::Counts m_counts;
};
