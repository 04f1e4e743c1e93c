#pragma once

#include "core/items/ORVMapEntry.h"
#include "core/items/Orvelo_Artikel.h"
#include "csvexport/OV_CsvRow.h"
#include "csvexport/OV_CsvWriter.h"
#include "db/Orvelo_DB_Connection.h"

#include <QHash>
#include <QList>
#include <QMap>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QUuid>

#include <atomic>
#include <memory>
#include <optional>

class Orvelo_Artikel_Db_Object;
class Orvelo_Assortment_Db_Object;
class Orvelo_DB_BaseObject;

// Writes the articles of one assortment as CSV by an export mapping: a main
// file with one line per article and one detail file per sub-table (lines
// keyed by the article's EAN), and as one exchange XML file. Every file is
// written under a temporary name and renamed into place when complete, so a
// failed export leaves an existing file as it was.
//
// exportCsv runs on the caller's thread (the runner's pool thread) on a
// connection of that thread cloned from the one given to setDbConnection.
class OV_ImportExportController : public QObject
{
    Q_OBJECT
public:
    // Article filter codes of an export mapping.
    enum ArticleType { ArticlesAll = 100, ArticlesDeleted = 200, ArticlesActive = 300 };
    enum PackagingType { PackagingAll = 1000, PackagingBaseOnly = 2000, PackagingPackagesOnly = 3000 };

    // Groups of child entries: field name and its entries, in filing order.
    using EntryGroups = QList<QPair<QString, QList<ORVMapEntry>>>;
    // Column number -> column path of the detail columns of a run.
    using DetailColumns = QMap<int, QString>;

    static constexpr int batchSize = 1000;

    explicit OV_ImportExportController(QObject *parent = nullptr);
    ~OV_ImportExportController() override;

    void setDbConnection(const Orvelo_DB_Connection &connection);
    Orvelo_DB_Connection dbConnection() const { return m_connection; }
    bool hasTableObjects() const { return m_articleTable != nullptr; }
    // The client whose pool assortment counts as the pool; null: the
    // database controller's client.
    void setClientId(const QUuid &clientId) { m_clientId = clientId; }

    // The CSV export of an assortment. False on failure; lastMessage() then
    // holds the export's own message when it gave one.
    bool exportCsv(const QString &target, const QList<ORVMapEntry> &entries, const QUuid &assortmentId,
                   const QString &encoding, int articleType, int packagingType);
    QString lastMessage() const { return m_lastMessage; }
    // Asks the running export to stop (from any thread): it ends with false
    // and "CSV export cancelled" at its next step, before any file takes its
    // name; files already there stay as they were.
    void cancel() { m_cancel = true; }

    // The exchange XML export of an assortment into a folder: the file
    // "<HerstellerKuerzel>_i.xml", written under a temporary name beside it
    // and renamed into place. The assortment's DATENAUSTAUSCHREFERENZ rises
    // by one only when the file is in place. False with lastMessage().
    bool exportXml(const QString &targetDirectory, const QUuid &assortmentId);
    // The file exportXml writes for a manufacturer short code.
    static QString xmlFileName(const QString &targetDirectory, const QString &herstellerKuerzel);

    // ---- articles of the export ----
    // The detail definitions of the article that the entries' columns (and
    // their children's) reach into: the second part of every path of three
    // parts or more, each once.
    static QStringList mappedDetailDefs(const QList<ORVMapEntry> &entries);
    bool isPoolAssortment(const QUuid &assortmentId);
    QList<Orvelo_Artikel> loadExportArticles(const QUuid &assortmentId, bool pool, int articleType,
                                             int packagingType, QString &error);

    // ---- files (steps of exportCsv, also for articles already loaded) ----
    // Both return false when a file could not be written completely.
    bool writeMainCsv(const QString &target, const QList<Orvelo_Artikel> &articles,
                      const QList<ORVMapEntry> &entries, const QString &encoding);
    bool writeSeparateCsvFiles(const QString &target, const QList<Orvelo_Artikel> &articles,
                               const QList<ORVMapEntry> &entries, const QString &encoding);
    // The detail file of a table beside the main file.
    static QString detailFileName(const QString &target, const QString &table);

    // ---- columns and rows ----
    static ORVMapEntry mainCsvColumns(const QList<ORVMapEntry> &entries);
    static QStringList mainCsvHeader(const QList<ORVMapEntry> &entries, ORVMapEntry *root = nullptr);
    bool buildMainCsvRow(OV_CsvRow &row, const OrveloItem &item, const ORVMapEntry &entry) const;
    DetailColumns collectDetailColumns(ORVMapEntry &root, const QList<ORVMapEntry> &entries,
                                       QList<int> *indexes = nullptr);
    static QMap<QString, QList<ORVMapEntry>> groupDetailColumns(const ORVMapEntry &root);
    static void addDetailKeyColumns(QMap<QString, QList<ORVMapEntry>> &groups);
    static ORVMapEntry detailKeyEntry(const ORVMapEntry &root);
    static QStringList detailCsvHeader(const QString &table, const DetailColumns &detailColumns,
                                       const QList<ORVMapEntry> &entries);
    static QList<ORVMapEntry> assignHeaderColumns(const QList<ORVMapEntry> &entries, const QStringList &header);
    static QList<ORVMapEntry> orderByColumn(const QList<ORVMapEntry> &entries);
    bool buildDetailCsvRow(OV_CsvRow &row, const OrveloItem &item, const ORVMapEntry &entry,
                           bool groupMode = false);
    DetailColumns detailColumns() const { return m_detailColumns; }

    // ---- classification attribute rows ----
    static bool hasClassificationColumns(const EntryGroups &groups);
    static int classificationLevel(const EntryGroups &groups);
    void loadArticleClassification(const OrveloItem &article);
    QList<OrveloItem> expandClassificationRows(const QList<OrveloItem> &records, const ORVMapEntry &parent,
                                               const ORVMapEntry &entry, const EntryGroups &groups) const;
    QHash<QString, int> attributeCounts() const { return m_attributeCounts; }
    QHash<QString, int> valueCounts() const { return m_valueCounts; }

    // ---- helpers of the row builders ----
    static EntryGroups entryGroups(const ORVMapEntry &entry);
    static int depthOf(const ORVMapEntry &entry) { return int(entry.parentDataDefs().size()); }
    static QString tableOf(const ORVMapEntry &entry);
    static QSet<QString> intermediateColumns(const EntryGroups &groups);
    static QList<OrveloItem> expandLanguageRows(const QList<OrveloItem> &records, const ORVMapEntry &parent);
    static QList<OrveloItem> resolveDetailPath(const OrveloItem &item, const QStringList &parts);
    // The code of a language id, "DK" written as "DA".
    static QString languageCode(const QVariant &languageId);

Q_SIGNALS:
    void setDialogText(const QString &text);
    void setMaximum(int max);
    void setValue(int value);

private:
    struct PlainDetailShape;
    static PlainDetailShape plainDetailShape(const ORVMapEntry &tableRoot, int columnCount);
    // The lines of one article in a detail file of plain shape.
    void appendPlainDetailLines(const PlainDetailShape &shape, const OrveloItem &item,
                                OV_CsvWriter::Encoding encoding, int columnCount, QByteArray &bytes) const;
    QVariant leafValue(const OrveloItem &item, const ORVMapEntry &entry, bool groupMode) const;
    // A list field's value as its cell shows it: a language id as its code.
    static QVariant cellValue(const QString &field, const QVariant &value);
    // The article columns a mapping of plain article fields reads (by the
    // article definition's field ids); empty when it needs more than those
    // (fields that are no column, detail lists without detailDefs), then
    // whole rows are read. With detailDefs (the lists its detail columns
    // reach), also the EAN and the fields those lists link by.
    static QStringList mappedArticleColumns(const QList<ORVMapEntry> &entries, const Orvelo_Artikel_Db_Object &table,
                                            const QStringList &detailDefs = {});
    bool fail(const QString &message);
    // True, with the cancel's message, once cancel() was asked or the run's
    // table was cancelled (its reads and detail loads then stop early and
    // report success with what they had).
    bool stopsOnCancel(const Orvelo_DB_BaseObject &table);
    // exportCsv of pool articles by a mapping of plain article fields: the
    // main file written while the rows are read, none of them kept. With
    // detailDefs (all of the assortment read), also the detail files of a
    // byRowsPlan, their lists read row by row after the articles. False
    // when it does not apply (the regular way then runs); otherwise true
    // with the export's result in ok.
    bool exportPlainPoolCsv(const QString &target, const QList<ORVMapEntry> &entries, const QUuid &assortmentId,
                            const QString &encoding, int articleType, int packagingType,
                            Orvelo_Artikel_Db_Object &table, const QStringList &detailDefs, bool &ok);
    // The article and assortment objects of one export on the thread's
    // connection.
    struct ThreadTables;
    // A detail file of the export: its table, its header (empty: no file)
    // and its columns under one root.
    struct DetailFile
    {
        QString name;
        QStringList header;
        ORVMapEntry tableRoot;
    };
    // The detail files of the entries, in the order they are written; the
    // detail columns are kept in m_detailColumns.
    QList<DetailFile> detailFiles(const QList<ORVMapEntry> &entries);
    // The lines of a detail file of plain shape per article, read row by row.
    class ListLines;
    // One detail file of a pool export whose lists are read row by row, and
    // the plan of all of them.
    struct PlanFile;
    struct ByRowsPlan;
    // The plan when the entries' columns are the main file's and those of
    // detail files of plain shape whose lists (all of the assortment) are
    // read row by row; none otherwise.
    std::optional<ByRowsPlan> byRowsPlan(const QList<ORVMapEntry> &entries, const QUuid &assortmentId,
                                         const QStringList &detailDefs);
    // The encoded own cells of the articles of a plan.
    class OwnCells;
    // One line of a plan's file: the article's own cells and the row's
    // fields (none without a row).
    static void appendPlanLine(const PlanFile &file, const OwnCells &own, qsizetype article,
                               const OrveloItem *row, OV_CsvWriter::Encoding kind, QByteArray &bytes);
    // The lines of the plan's lists (none for a file without one) by the
    // articles' link values and own cells; false with the message when a
    // read failed.
    bool readPlanLists(const ByRowsPlan &plan, const QUuid &assortmentId, const QStringList &detailDefs,
                       const QList<QList<QUuid>> &linkIds, const OwnCells &own, qint64 articles,
                       OV_CsvWriter::Encoding kind, QList<std::shared_ptr<ListLines>> &listLines);
    // The plan's detail files beside target, as writeSeparateCsvFiles
    // writes them.
    bool writePlanFiles(const QString &target, const ByRowsPlan &plan,
                        const QList<std::shared_ptr<ListLines>> &listLines, const OwnCells &own, qint64 articles,
                        const QString &encoding);

    std::unique_ptr<Orvelo_Assortment_Db_Object> m_assortmentTable;
    std::unique_ptr<Orvelo_Artikel_Db_Object> m_articleTable;
    Orvelo_DB_Connection m_connection;
    // The tables of the running export (the thread's own, or the members).
    Orvelo_Artikel_Db_Object *m_runArticles = nullptr;
    Orvelo_Assortment_Db_Object *m_runAssortments = nullptr;
    // Columns the running export reads of the assortment's articles (all when empty).
    QStringList m_runColumns;
    QHash<QString, int> m_attributeCounts;
    QHash<QString, int> m_valueCounts;
    QStringList m_systemOrder;
    DetailColumns m_detailColumns;
    QString m_lastMessage;
    QUuid m_clientId;
    std::atomic_bool m_cancel = false;
};
