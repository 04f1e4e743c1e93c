#pragma once

#include "core/items/ORVMapEntry.h"
#include "core/items/Orvelo_Artikel.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <QAbstractItemModel>

// Writes a list of articles into one ";"-separated file, one line each:
// plain columns from the texts an article view shows, list columns
// ("<LIST>::<field>") from the articles' detail records. Nothing is quoted.
// The file is written in UTF-8 and renamed into place when complete. The
// outcome comes back as a title and a text for the caller to show.
class SyncController2 : public QObject
{
    Q_OBJECT
public:
    struct Outcome
    {
        bool ok = false;
        QString title;
        QString text;
    };

    static SyncController2 *instance();

    // The model whose horizontal header texts name the view columns.
    void setHeaderModel(QAbstractItemModel *model) { m_headerModel = model; }
    QStringList viewColumnTitles() const;

    Outcome exportCsv(const QString &fileName, const QList<ORVMapEntry> &entries, const QList<QStringList> &rows,
                      const QList<Orvelo_Artikel> &articles);

    static QStringList buildSyncCsvHeader(const QList<ORVMapEntry> &entries);
    static QString buildSyncCsvText(const QList<QStringList> &rows, const QList<Orvelo_Artikel> &articles,
                                    const QStringList &header, const QStringList &viewTitles,
                                    const QList<ORVMapEntry> &entries);
    static QString syncCsvFieldValue(const OrveloItem &record, const QString &list, const QString &field);
    // The n newest price records by validity start (equal starts keep
    // their order).
    static QList<OrveloItem> newestPrices(const QList<OrveloItem> &prices, int n);
    // A price's validity start as a date: a date value, ISO text or
    // "ddMMyyyy"; null when it reads as none.
    static QDate validityStart(const OrveloItem &price);

private:
    explicit SyncController2(QObject *parent = nullptr);

    QPointer<QAbstractItemModel> m_headerModel;
};
