#pragma once
// The partner import's state of one CSV-worker run: its importer, what the
// finish decides on for each article the partner files gave (the articles
// themselves wait in a temporary file), the protocol rows, and the
// assortments they go into besides the pool.

#include "core/items/Orvelo_Artikel.h"
#include "core/items/Orvelo_Assortment.h"
#include "import/OV_ImportCSVWorker.h"
#include "import/OV_ImportLogRows.h"
#include "import/partner/CorvanaArticleStore.h"
#include "import/partner/CorvanaXMLImport.h"

#include <QElapsedTimer>
#include <QTemporaryFile>
#include <QHash>
#include <QList>
#include <QStringList>
#include <QUuid>

#include <memory>

// A text of an article key in 16 bytes: up to 19 digits as their value and
// count, any other text as the index of its copy in the keys' texts.
struct OV_PartnerKeyText
{
    quint64 value = 0;
    qint32 size = 0; // below 0: the text at index -size - 1
};

// What the finish reads of a partner article before its content: the
// leader rules, the duplicate checks and the links go by these.
struct OV_PartnerArticleKey
{
    OV_PartnerKeyText ean;
    OV_PartnerKeyText number;   // ARTIKELNUMMERHST
    OV_PartnerKeyText outerEan; // UMVERPACKUNGEAN; empty for a base article
    qint32 assortment = 0;      // index in the keys' assortments
    qint32 document = 0;
    qint32 position = 0; // in its document's articles
};

// The keys of the run's articles, in the order they were read, and the
// texts and assortments they name. All but the last blockKeys keys wait in
// a temporary file in blocks of blockKeys and are read back one block at a
// time; after a refused write the later keys stay in memory.
class OV_PartnerKeys
{
public:
    static constexpr qsizetype blockKeys = 1024;
    OV_PartnerKeys();
    ~OV_PartnerKeys();
    OV_PartnerKeys(const OV_PartnerKeys &) = delete;
    OV_PartnerKeys &operator=(const OV_PartnerKeys &) = delete;
    // False when this key's block could not be written (writeError() tells
    // why): the key and the later ones are held in memory.
    bool append(const Orvelo_Artikel &article, int document, int position);
    qsizetype size() const { return m_count; }
    // A key that cannot be read back has document -1 (readError() tells why).
    OV_PartnerArticleKey at(qsizetype i) const;
    QString ean(qsizetype i) const { return text(at(i).ean); }
    QString number(qsizetype i) const { return text(at(i).number); }
    QString outerEan(qsizetype i) const { return text(at(i).outerEan); }
    QUuid assortmentId(qsizetype i) const;
    QString text(const OV_PartnerKeyText &packed) const;
    QString writeError() const { return m_writeError; }
    // The first failed read back; empty while every key read back.
    QString readError() const { return m_readError; }

private:
    OV_PartnerKeyText pack(const QString &text);
    bool writeTail();
    std::unique_ptr<QTemporaryFile> m_file;
    bool m_fileFailed = false;
    QString m_writeError;
    qsizetype m_count = 0;
    // Keys [0, m_inFile) are in the file, the later ones in m_tail.
    qsizetype m_inFile = 0;
    QList<OV_PartnerArticleKey> m_tail;
    // The block read last and where it starts.
    mutable QList<OV_PartnerArticleKey> m_block;
    mutable qsizetype m_blockStart = -1;
    mutable QString m_readError;
    QStringList m_texts;
    QList<QUuid> m_assortments;
};

// Where the run's partner documents' articles wait: a record of the run's
// store each, else (not storable) held here.
struct OV_PartnerDocuments
{
    qsizetype size() const { return records.size(); }
    // The document's record, or -1 when held.
    QList<qint64> records;
    // The held documents' articles by document.
    QHash<int, QList<Orvelo_Artikel>> held;
};

// The articles of the run's documents by their keys, one document read
// from the store at a time.
class OV_PartnerArticleReader
{
public:
    OV_PartnerArticleReader(OV_PartnerDocuments &documents, CorvanaArticleStore &store);
    // The article of the key; none when its document cannot be read
    // (error() tells why).
    Orvelo_Artikel *article(const OV_PartnerArticleKey &key);
    // The article taken out: it is written once, and not held twice.
    bool take(const OV_PartnerArticleKey &key, Orvelo_Artikel *taken);
    QString error() const;

private:
    OV_PartnerDocuments &m_documents;
    CorvanaArticleStore &m_store;
    int m_document = -1;
    QList<Orvelo_Artikel> m_articles;
};

// The run's protocol rows, in order, kept in a temporary file until the
// protocol is written (in memory when the file fails).
class OV_PartnerProtocolRows
{
public:
    OV_PartnerProtocolRows();
    ~OV_PartnerProtocolRows();
    void append(const QList<OV_ImportProtocol> &rows);
    bool isEmpty() const { return m_count == 0; }
    // The last row appended (none when empty).
    const OV_ImportProtocol &last() const { return m_last; }
    // Every row, in order; false when the file could not be read back
    // (error tells why; the rows read until then are given).
    bool all(QList<OV_ImportProtocol> *rows, QString *error);

private:
    std::unique_ptr<QTemporaryFile> m_file;
    bool m_fileFailed = false;
    QList<OV_ImportProtocol> m_held;
    qint64 m_count = 0;
    OV_ImportProtocol m_last;
};

struct OV_ImportCSVWorker::PartnerRun
{
    std::unique_ptr<CorvanaXMLImport> importer = std::make_unique<CorvanaXMLImport>();
    CorvanaArticleStore store;
    OV_PartnerKeys keys;
    OV_PartnerDocuments documents;
    // A failed store write was logged (once a run).
    bool storeProblemLogged = false;
    OV_PartnerProtocolRows protocol;
    int files = 0;
    // The status of each row read, one text for all.
    QString finishedStatus;
    QString notImportedStatus;
    // The assortment the rows read with (the pool unless a row names one).
    Orvelo_Assortment assortment;
    QHash<QUuid, Orvelo_Assortment> assortments;
    // The row being read; the rows whose log entries wait to be written
    // (one transaction for them, not one per row), since the first waits.
    int readingRow = -1;
    QList<int> heldLogRows;
    QElapsedTimer heldSince;
};
