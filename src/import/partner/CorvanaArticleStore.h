#pragma once
// The partner run's articles between the reading of their document and the
// run's finish: kept in a temporary file instead of memory, one record per
// document, read back as the very items that were written (values with
// their types, states, detail lists, sub-items and groups).

#include "core/items/Orvelo_Artikel.h"

#include <QList>
#include <QString>

#include <memory>

class QTemporaryFile;

class CorvanaArticleStore
{
public:
    CorvanaArticleStore();
    ~CorvanaArticleStore();
    CorvanaArticleStore(const CorvanaArticleStore &) = delete;
    CorvanaArticleStore &operator=(const CorvanaArticleStore &) = delete;

    // Whether the item reads back exactly as it is: no values held from
    // before a tracked change, only values an item keeps, types the stream
    // writes, a registered definition and groups filed under their own key.
    static bool storable(const OrveloItem &item);

    // The document's articles as one record: its position, or -1 when they
    // are not storable or the file failed (error() tells why; the caller
    // then holds them itself).
    qint64 append(const QList<Orvelo_Artikel> &articles);
    // The articles of the record at the position; false when it cannot be
    // read (error() tells why).
    bool read(qint64 position, QList<Orvelo_Artikel> *articles);
    QString error() const { return m_error; }

private:
    bool open();

    std::unique_ptr<QTemporaryFile> m_file;
    QString m_error;
    bool m_broken = false;
};
