#pragma once

#include "core/items/OV_FlagEntry.h"
#include "models/OV_ItemModel.h"

#include <QHash>
#include <QList>
#include <QMetaType>
#include <QPointer>
#include <QUuid>

// The flags of the system as a list with a check box per flag: the check
// box tells whether the current article carries the flag; ticking or
// clearing it writes or deletes the article's "ArticleXFlag" row at once.
// The flag rows themselves are never written.
class OV_UiFlagsModel : public OV_ItemModel<OV_FlagEntry>
{
    Q_OBJECT
public:
    // Field ids of the "ArticleXFlag" rows.
    enum ArticleXFlagField { FieldArticleId = 10306, FieldFlagId = 10307 };

    explicit OV_UiFlagsModel(QObject *parent = nullptr);

    // The table the article's flags are read from and written to (the
    // process-wide "ArticleXFlag" object unless set).
    void setArticleFlagTable(Orvelo_DB_Object<OrveloItem> *table);
    void setSectionHeader(int section, const QString &text) { m_sectionHeaders.insert(section, text); }
    QList<QUuid> articleFlagIds() const;
    QUuid currentArticleId() const { return m_currentArticleId; }

    void setItemList(const QList<OrveloItem> &items) override;
    void setItems(const QList<OrveloItem> &items) override;
    // The stored flag entries (not the rows).
    QList<OrveloItem> items() const override;

    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

public Q_SLOTS:
    // The flags of that article, read when first asked for (a list that is
    // not shown reads nothing); a null id clears them.
    void setCurrentArticleId(QUuid currentArticleId);
    // The flags the next setItems shows.
    void setFlagEntriesFromSignal(QList<OV_FlagEntry> flagEntries);

Q_SIGNALS:
    void flagChanged();

private:
    bool writeFlag(const QUuid &flagId, bool on);
    // Reads the current article's flags unless they were read.
    void readArticleFlags() const;

    QHash<int, QString> m_sectionHeaders;
    QUuid m_currentArticleId;
    mutable QList<QUuid> m_articleFlagIds;
    mutable bool m_articleFlagsRead = true;
    QList<OV_FlagEntry> m_flagEntries;
    // Guarded: the editor owns the table and may replace it.
    QPointer<Orvelo_DB_Object<OrveloItem>> m_articleFlags;
};
