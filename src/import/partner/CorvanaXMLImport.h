#pragma once
// The partner import's process-wide mapping: discovery of "iv.json", its
// path and the tables loaded from it. Written at start-up on the main
// thread; a run takes the loaded tables with mapping() and keeps them.

#include "core/items/OV_ImportError.h"
#include "core/items/OV_Result.h"
#include "core/items/Orvelo_Artikel.h"
#include "core/items/Orvelo_Medien.h"
#include "db/Orvelo_DB_Connection.h"
#include "import/OV_ImportLogRows.h"
#include "import/partner/CorvanaImportTables.h"
#include "import/partner/CorvanaMapping.h"
#include "import/partner/CorvanaSalesData.h"

#include <QDomElement>
#include <QHash>
#include <QList>
#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QUuid>
#include <QVariant>

#include <exception>
#include <functional>
#include <memory>
#include <utility>

class QByteArray;
class QDomNode;
class Orvelo_Artikel_Db_Object;
class Orvelo_Medien_DB_Object;

// What a read of a mapping file gave: the tables and, for a broken or
// incomplete file, one message per problem.
struct CorvanaMappingRead
{
    CorvanaMapping mapping;
    QStringList problems;
};

// The outcome of the start-up discovery.
struct CorvanaMappingStart
{
    QString path; // empty: no mapping file, the partner import stays off
    QStringList problems;
    bool found() const { return !path.isEmpty(); }
};

// The statics hold the process-wide mapping; an object is the importer of
// one worker's run: it turns one partner document at a time into the base
// article and its package articles, with import errors and one protocol row
// per file. Used on one thread; it writes nothing to the database.
class CorvanaXMLImport
{
public:
    // The mapping file beside the program, else in the config folder: the
    // first file named "iv.json" ignoring case (the exact name first);
    // empty when there is none.
    static QString findMappingFile(const QString &programFolder, const QString &configFolder);
    static QString programFolder();
    // The application's config folder, shared by both programs.
    static QString configFolder();

    // Reads and parses the file once and fills every table from it.
    static CorvanaMappingRead readMappingFile(const QString &path);
    // The same for content already read; path names the file in problems.
    // A file larger than defaultMaxDocumentBytes is refused unread.
    static CorvanaMappingRead parseMappingFile(const QString &path, const QByteArray &bytes);

    // Start-up of both programs: with a mapping file found, switches the
    // partner import on, stores the path, loads the tables and logs the
    // file used and every problem.
    static CorvanaMappingStart discoverMapping();
    static CorvanaMappingStart discoverMapping(const QString &programFolder, const QString &configFolder);

    static void setMappingFilePath(const QString &path);
    static QString mappingFilePath();
    // Loads the tables from the stored path; the problems found.
    static QStringList loadMapping();
    // The loaded tables (empty tables before loading).
    static std::shared_ptr<const CorvanaMapping> mapping();

    // ---- the importer of a run ----
    // Documents larger than this are refused unread (default 8 MiB).
    static constexpr qint64 defaultMaxDocumentBytes = 8 * 1024 * 1024;
    // Documents nested deeper than this are refused before the DOM is built.
    static constexpr int maxDocumentDepth = 64;

    // With the mapping loaded at start-up.
    CorvanaXMLImport();
    explicit CorvanaXMLImport(std::shared_ptr<const CorvanaMapping> mapping);
    ~CorvanaXMLImport();
    CorvanaXMLImport(const CorvanaXMLImport &) = delete;
    CorvanaXMLImport &operator=(const CorvanaXMLImport &) = delete;

    const CorvanaMapping &mappingTables() const { return *m_mapping; }
    void setMaxDocumentBytes(qint64 bytes) { m_maxDocumentBytes = bytes; }
    qint64 maxDocumentBytes() const { return m_maxDocumentBytes; }
    void setAssortmentId(const QUuid &id) { m_assortmentId = id; }
    void setFileName(const QString &name) { m_fileName = name; }
    void setDuplicateCheck(bool on) { m_duplicateCheck = on; }
    void clearImportedKeys()
    {
        m_importedKeys.clear();
        m_importedKeySet.clear();
    }
    void clearDuplicateRegister() { m_duplicateRegister.clear(); }
    QStringList importedKeys() const { return m_importedKeys; }
    // Product number -> file name -> the articles of that file.
    QHash<QString, QHash<QString, QList<Orvelo_Artikel>>> duplicateRegister() const;

    // One document: true when it was imported and articles holds the base
    // article (element 0, made by the caller) and its package articles.
    bool importFile(const QString &path, QList<OV_ImportError> &errors, QList<OV_ImportProtocol> &protocol,
                    QList<Orvelo_Artikel> &articles);
    // The readers in their fixed order; false when the item is refused.
    // The text of a caught exception, "Unknown exception" when it has none.
    static QString exceptionText(const std::exception &e);
    bool processItem(const QDomElement &item, QList<Orvelo_Artikel> &articles, QList<OV_ImportError> &errors,
                     QList<OV_ImportProtocol> &protocol);

    // Why the document may not be parsed into a DOM (size, depth, not
    // well-formed), with the line and column; empty when it may.
    struct DocumentCheck
    {
        QString message;
        qint64 line = 0;
        qint64 column = 0;
        bool ok() const { return message.isEmpty(); }
    };
    static DocumentCheck checkDocument(const QByteArray &bytes, qint64 maxBytes, int maxDepth);
    // A quick scan of the bytes: true only when their elements are surely
    // nested no deeper than maxDepth (UTF-8 or ASCII text without a
    // document type declaration); false when deeper or unsure, which then
    // needs checkDocument.
    static bool surelyWithinDepth(const QByteArray &bytes, int maxDepth);

    // ---- sales data, status, availability and further attributes ----
    // Tables a run collects, held for each document until the run's end,
    // so only what its finish reads: base EAN -> the product number of
    // the leader; base EAN -> the product numbers of the followers, in
    // ascending order; base EAN -> the EANs of the distinct package
    // articles seen for it (one per distinct article).
    using LeaderTable = QMap<QString, QString>;
    using FollowerTable = QMap<QString, QStringList>;
    using PackagesByBaseEan = QMap<QString, QStringList>;
    const LeaderTable &leaders() const { return m_leaders; }
    const FollowerTable &followers() const { return m_followers; }
    PackagesByBaseEan packagesByBaseEan() const;
    // The packages table of the base EANs wanted (all without a test),
    // left empty here (the run's finish).
    PackagesByBaseEan takePackagesByBaseEan(const std::function<bool(const QString &baseEan)> &wanted = {});
    // Empties the leaders, followers, imported keys and duplicate register:
    // the run's finish, once it has read them.
    void clearRunTables()
    {
        m_leaders.clear();
        m_followers.clear();
        clearImportedKeys();
        clearDuplicateRegister();
    }
    bool registeredAsLeader() const { return m_registeredAsLeader; }
    const QHash<QString, CorvanaSalesData> &salesData() const { return m_salesData; }

    void readAvailabilityDates(const QDomElement &item, QList<Orvelo_Artikel> &articles, QList<OV_ImportError> &errors);
    bool readSalesData(const QDomElement &salesDatas, QList<Orvelo_Artikel> &articles, QList<OV_ImportError> &errors);
    void setStatus(QList<Orvelo_Artikel> &articles);
    // The first part of setAvailability: the base article's out-of-print
    // flag and availability period on every package article.
    void copyAvailability(QList<Orvelo_Artikel> &articles, QList<OV_ImportError> &errors);

    bool readLeader(const QDomElement &item, QList<Orvelo_Artikel> &articles, QList<OV_ImportError> &errors);
    void readCountryOfOrigin(const QDomElement &item, QList<Orvelo_Artikel> &articles, QList<OV_ImportError> &errors);
    void readBrandName(const QDomElement &assortments, QList<Orvelo_Artikel> &articles, QList<OV_ImportError> &errors);
    bool readItemManager(const QDomElement &item, QList<Orvelo_Artikel> &articles, QList<OV_ImportError> &errors);
    void readMaterialStatusFlags(const QDomElement &materialStatus, QList<Orvelo_Artikel> &articles,
                                 QList<OV_ImportError> &errors);
    bool readDisplayLinkItems(const QDomElement &item, QList<Orvelo_Artikel> &articles, QList<OV_ImportError> &errors);
    void readShipDateAndWarranty(const QDomElement &item, QList<Orvelo_Artikel> &articles,
                                 QList<OV_ImportError> &errors);
    void readBrandHierarchy(const QDomElement &item, QList<Orvelo_Artikel> &articles, QList<OV_ImportError> &errors);
    void readSeasonality(const QDomElement &item, QList<Orvelo_Artikel> &articles, QList<OV_ImportError> &errors);
    void readDangerousProduct(const QDomElement &item, QList<Orvelo_Artikel> &articles, QList<OV_ImportError> &errors);
    void collectPackagesByBaseEan(const QList<Orvelo_Artikel> &articles);
    // Drops the leader entry this document added (its packages were refused).
    void dropOwnLeaderEntry(const QString &ean);

private:
    void registerLeader(const Orvelo_Artikel &base);
    void registerFollower(const Orvelo_Artikel &base);
    // Type-17 error of these readers for the base article.
    OV_ImportError attributeError(const QString &message, const QString &field, const QString &value,
                                  const QList<Orvelo_Artikel> &articles) const;

    QHash<QString, CorvanaSalesData> m_salesData;
    LeaderTable m_leaders;
    FollowerTable m_followers;
    // Base EAN -> its distinct package articles, one after the other, each
    // as its content digest and its EAN (a map of lists and a set of
    // digests per EAN cost about 0.45 KB a document).
    QHash<QString, QByteArray> m_packages;
    bool m_registeredAsLeader = false;

public:
    // ---- element functions ----
    static QString childElementText(const QDomNode &element, const QStringList &path);
    static QString valueText(const QDomNode &element);
    static bool hasCodeList(const QDomNode &element);
    static QString codeKey(const QDomNode &element);
    static QString codeValueText(const QDomNode &element);
    static QString cleanText(const QString &text);
    // Converts text for the item's field; false after appending a type-17
    // error. fieldId receives the field's id (0 when unknown).
    bool convertFieldValue(const QString &text, QVariant &value, int &fieldId, const OrveloItem &item,
                           const QString &fieldName, const QString &ean, QList<OV_ImportError> &errors);

    // ---- identification ----
    bool readMappedFields(const QDomElement &item, QList<Orvelo_Artikel> &articles, QList<OV_ImportError> &errors);
    bool readManufacturer(const QDomElement &item, QList<Orvelo_Artikel> &articles, QList<OV_ImportError> &errors);
    bool readItemIdentifiers(const QDomElement &item, QList<OV_ImportError> &errors,
                             QList<OV_ImportProtocol> &protocol);

    // ---- packages and logistics ----
    bool clearBasePriceFlag(QList<Orvelo_Artikel> &articles, QList<OV_ImportError> &errors);
    bool readPackageData(const QDomElement &item, QList<Orvelo_Artikel> &articles, QList<OV_ImportError> &errors);
    bool setPackagingInfos(QList<Orvelo_Artikel> &articles, QList<OV_ImportError> &errors);
    bool readPackages(const QDomElement &item, QList<Orvelo_Artikel> &articles, QList<OV_ImportError> &errors);
    QString readDimension(const QDomElement &package, const QString &valueElement, const QString &unitElement,
                          const QString &measureCode, const QString &packageEan, QList<OrveloItem> &rows,
                          QList<OV_ImportError> &errors);
    int countPackageEan(const QString &ean);
    static QString readBaseUnitQuantity(const QDomElement &item);
    QString packageTypeValue(const QDomElement &element, const QString &childName, QList<OV_ImportError> &errors);
    static QString eanOfPackageType(const QList<Orvelo_Artikel> &articles, const QString &type);
    static QString packageCountOfType(const QList<Orvelo_Artikel> &articles, const QString &type, int n);
    static QString unitsPerPackage(const QList<Orvelo_Artikel> &articles, const QString &type, int n,
                                   const QString &divisor);

    // ---- package-type values ----
    // The pallet mark of the package type from its measures (measure key
    // -> value text); false when nothing could be evaluated.
    bool setPalletMark(Orvelo_Artikel &article, const QString &packageType, const QHash<QString, QString> &measures,
                       QList<OV_ImportError> &errors);
    // The article unit of the package type; empty when none.
    QString productUnit(const QDomElement &item, const QString &packageType, QList<OV_ImportError> &errors);
    // The GDSN entries of the key on the article; false when the key
    // cannot be applied (an error names why).
    bool applyGdsnMapping(Orvelo_Artikel &article, const QDomElement &item, const QDomNode &current,
                          const QString &key, QList<OV_ImportError> &errors);
    // The display key values of the package type as KeyValues rows.
    bool readDisplayPackaging(Orvelo_Artikel &article, const QDomElement &item, const QString &packageType,
                              QList<OV_ImportError> &errors);
    // A KeyValues row of the name, or none.
    std::unique_ptr<OrveloItem> readDisplayKeyValue(const QDomElement &item, const QString &packageType,
                                                    const QString &name, const QString &ean,
                                                    QList<OV_ImportError> &errors);
    // The packaging-condition rows of every article whose unit stands for
    // one of a condition's package types.
    void setPackagingConditions(QList<Orvelo_Artikel> &articles, QList<OV_ImportError> &errors);
    QStringList productUnitsOfPackageTypes(const QStringList &packageTypes) const;

    // ---- resources and media ----
    // The stored media of one pool article (rows only, no detail lists).
    struct StoredArticleMedia
    {
        QUuid articleId;
        QList<Orvelo_Medien> media;
    };
    // Article EAN -> its pool article's stored media.
    using StoredMediaIndex = QHash<QString, StoredArticleMedia>;
    // Article id -> stored media rows; walked in sorted order.
    using MediaQueue = QMap<QUuid, QList<Orvelo_Medien>>;
    // Resource type -> one main-image candidate, ascending.
    using MainImageCandidates = QMap<int, Orvelo_Medien>;

    // The media of the pool's articles by EAN, read in one select (other
    // assortments and clients never enter); the table's error when the
    // select failed.
    static OV_Result<StoredMediaIndex> loadStoredMediaIndex(Orvelo_Medien_DB_Object &table, const QUuid &poolId);
    void setStoredMediaIndex(const StoredMediaIndex &index) { m_storedMediaIndex = index; }
    // The id of the pool article with this EAN in the index; null when none.
    QUuid storedArticleId(const QString &ean) const;
    // The item's Resources groups as media of the base article; counter is
    // the media sequence number shared by the media readers.
    bool readResources(const QDomElement &item, QList<Orvelo_Artikel> &articles, int &counter,
                       QList<OV_ImportError> &errors);
    // The resources of the item's assortment levels (name of 1 character:
    // "HLO", of 4: "MLO") and its videos, continuing the counter.
    bool readHloResources(const QDomElement &item, QList<Orvelo_Artikel> &articles, int &counter,
                          QList<OV_ImportError> &errors);
    bool readMloResources(const QDomElement &item, QList<Orvelo_Artikel> &articles, int &counter,
                          QList<OV_ImportError> &errors);
    bool readAssortmentResources(const QDomElement &assortment, int level, const QString &documentKind,
                                 QList<Orvelo_Artikel> &articles, int &counter, QList<OV_ImportError> &errors);
    bool readVideos(const QDomElement &item, QList<Orvelo_Artikel> &articles, int &counter,
                    QList<OV_ImportError> &errors);
    // The watch address of a video id.
    static QString videoWatchAddress(const QString &videoId);
    // The document kind of the resource's type; empty when none.
    QString readDocumentKind(const QDomElement &resource);
    static bool lookupMediaTitles(const QList<CorvanaMediaTitleRange> &table, int resourceType,
                                  QHash<QString, QString> &titles);
    // Makes the candidate of the lowest resource type the main image; the
    // reports when there was more than one.
    QList<OV_ImportError> chooseMainImage(MainImageCandidates &candidates) const;
    static bool isGs1Complete(const QDomElement &resource);
    // "0<EAN>_<resolution><front><angle>1_s<nn>.<extension>"; empty when it
    // cannot be built.
    static QString gs1FileName(const QDomElement &resource, const QString &ean, int sequence,
                               const QString &extension);
    // The GS1 media rows of accepted documents to update and to delete.
    const MediaQueue &gs1MediaUpdates() const { return m_gs1MediaUpdates; }
    const MediaQueue &gs1MediaDeletions() const { return m_gs1MediaDeletions; }

private:
    // The state of one resource group while it is read.
    struct ResourceGroup
    {
        MainImageCandidates kmz;
        MainImageCandidates sab;
        QMap<int, QList<Orvelo_Medien>> media;
    };
    bool readResource(const QDomElement &resource, Orvelo_Medien &media, bool gs1, bool &mainKmz, bool &mainSab,
                      const QString &ean, int counter, QList<OV_ImportError> &errors);
    void setMediaText(Orvelo_Medien &media, const char *field, const QString &text, const QString &ean,
                      QList<OV_ImportError> &errors);
    // Source, file name and checksum of a resource (steps shared by the
    // resource readers); false when the resource is skipped.
    bool readResourceFile(const QDomElement &resource, Orvelo_Medien &media, const QString &ean, QString &file,
                          QString &hash, QList<OV_ImportError> &errors);
    bool setChecksum(Orvelo_Medien &media, const QString &file, const QString &hash, const QString &ean,
                     QList<OV_ImportError> &errors);
    void setDocumentType(const QDomElement &resource, Orvelo_Medien &media, const QString &ean,
                         QList<OV_ImportError> &errors);
    // Downloaded from the stored media; with clearChangedGs1 a changed file
    // queues its old GS1 rows for deletion.
    void setDownloadedState(Orvelo_Medien &media, const QString &file, const QString &hash, bool clearChangedGs1);
    void addUsageTitles(const QDomElement &resource, Orvelo_Medien &media, int counter);
    void readGs1Details(const QDomElement &resource, Orvelo_Medien &media, const QString &ean,
                        QList<OV_ImportError> &errors);
    void setGs1FileName(const QDomElement &resource, Orvelo_Medien &media, const QString &ean, int &gs1Counter,
                        QList<OV_ImportError> &errors);
    void queueGs1Rename(const QString &name, int sequence, const QString &source, const QString &kind,
                        const QString &type);
    void queueGs1Rows(const QString &gs1Name);
    void clearObsoleteGs1Files(const QList<Orvelo_Medien> &withoutGs1);
    void endResourceGroup(ResourceGroup &group, Orvelo_Artikel &base, QList<OV_ImportError> &errors);
    // The queued rows of the document join the run's queues.
    void acceptMediaQueues();

    StoredMediaIndex m_storedMediaIndex;
    QUuid m_storedArticleId;
    QList<Orvelo_Medien> m_storedMedia;
    int m_currentResourceType = 0;
    MediaQueue m_gs1MediaUpdates;
    MediaQueue m_gs1MediaDeletions;
    MediaQueue m_documentUpdates;
    MediaQueue m_documentDeletions;

public:
    // ---- names, texts, keywords and duplicates ----
    // The text of a partner text element: its first child as CDATA, else empty.
    static QString partnerText(const QDomElement &textElement);
    // The text elements named text of the list elements named list under
    // the item (only the first list element when firstListOnly).
    static QList<QDomElement> textElements(const QDomElement &item, const QString &list, const QString &text,
                                           bool firstListOnly = false);
    bool isAcceptedLanguage(const QString &upperCode) const { return m_tables.languageOrder.contains(upperCode); }
    // Sets the entry's language field from the upper-case code; false after
    // a type-17 error when the code does not convert.
    bool setEntryLanguage(OrveloItem &entry, const QString &languageField, const QString &upperCode,
                          const QString &ean, QList<OV_ImportError> &errors);
    QHash<QString, QString> text1ByLanguage() const { return m_text1ByLanguage; }
    // Feature number -> cleaned text, by upper-case language.
    using FeatureTexts = QMap<QString, QMap<int, QString>>;
    const FeatureTexts &featureTexts() const { return m_featureTexts; }

    bool readItemNames(const QDomElement &item, QList<Orvelo_Artikel> &articles, QList<OV_ImportError> &errors);
    bool readItemNames(const QDomElement &item, QList<Orvelo_Artikel> &articles, int index,
                       QList<OV_ImportError> &errors);
    bool readArticleTexts(const QDomElement &list, const QString &textName, const QString &field,
                          Orvelo_Artikel &target, int maxLength, QList<OV_ImportError> &errors);
    bool readPackageArticleTexts(const QDomElement &list, const QString &textName, const QString &field,
                                 Orvelo_Artikel &target, int maxLength, const QString &targetEan,
                                 QList<OV_ImportError> &errors);
    void readShortMaterialTexts(const QDomElement &list, const QString &textName, const QString &field, int first,
                                int last, QList<Orvelo_Artikel> &articles, int maxLength,
                                QList<OV_ImportError> &errors);
    void readPackageShortMaterialTexts(int index, const QDomElement &list, const QString &textName,
                                       const QString &field, int first, int last, QList<Orvelo_Artikel> &articles,
                                       int maxLength, QList<OV_ImportError> &errors);
    static QString capitalizeWords(const QString &text);
    // The base article's out-of-print flag and availability period, names
    // and texts on every package article.
    bool setAvailability(const QDomElement &item, QList<Orvelo_Artikel> &articles, QList<OV_ImportError> &errors);

    bool readMediaTexts(const QDomElement &item, QList<Orvelo_Artikel> &articles, QList<OV_ImportError> &errors);
    bool readPackageMediaTexts(int index, const QDomElement &item, QList<Orvelo_Artikel> &articles,
                               QList<OV_ImportError> &errors);
    FeatureTexts readFeatureTexts(const QDomElement &item, QList<OV_ImportError> &errors) const;
    static QString completeSentences(const QString &text);
    static QString joinLines(const QString &text);

    bool readKeywords(const QDomElement &item, QList<Orvelo_Artikel> &articles, QList<OV_ImportError> &errors);
    void readKeywordList(const QDomElement &item, const QString &listName, const QString &textName,
                         QList<Orvelo_Artikel> &articles, QList<OV_ImportError> &errors);
    bool readUspKeyValues(const QDomElement &item, QList<Orvelo_Artikel> &articles, QList<OV_ImportError> &errors);
    bool readMarketingMessages(const QDomElement &item, QList<Orvelo_Artikel> &articles,
                               QList<OV_ImportError> &errors);
    bool readLabelDescriptions(const QDomElement &item, QList<Orvelo_Artikel> &articles,
                               QList<OV_ImportError> &errors);

    // Two report rows ("New", "Old") for each registered article whose
    // product number a stored pool article of its kind with another EAN
    // carries; the pool's articles are read through table.
    void checkDuplicateProductNumbers(const QUuid &poolId, QList<OV_ImportHstDuplicatesReport> &report,
                                      Orvelo_Artikel_Db_Object &table) const;
    static bool findDuplicateCounterpart(const Orvelo_Artikel &article, const QList<Orvelo_Artikel> &stored,
                                         Orvelo_Artikel &counterpart);

private:
    // Reads of readItemNames shared by both overloads (index 0: the base).
    bool readNames(const QDomElement &item, QList<Orvelo_Artikel> &articles, int index,
                   QList<OV_ImportError> &errors);
    void chooseText1(Orvelo_Artikel &base, QList<OV_ImportError> &errors);
    void rememberText1(const QString &text, const QString &language, const QString &ean,
                       QList<OV_ImportError> &errors);
    // A text group entry of the field converted from text (filed with its
    // language when accepted); target EAN for errors.
    bool fileTextEntry(Orvelo_Artikel &target, const char *dataDefId, const QString &field, const QString &text,
                       const QString &upperCode, const QString &ean, bool checkLanguage,
                       QList<OV_ImportError> &errors);
    // False after a type-17 error when text is longer than the text store
    // of the group entry takes.
    bool fitsTextStore(const OrveloItem &entry, const QString &field, const QString &text, const QString &ean,
                       QList<OV_ImportError> &errors) const;
    void readHeadingsOrShortTexts(Orvelo_Artikel &target, const QDomElement &item, const QString &field,
                                  QList<OV_ImportError> &errors);
    void readLongTexts(const QDomElement &item, QList<Orvelo_Artikel> &articles, QList<OV_ImportError> &errors);
    void readDescriptionLongTexts(const QDomElement &item, QList<Orvelo_Artikel> &articles,
                                  QList<OV_ImportError> &errors);
    void readCatalogTexts(const QDomElement &item, QList<Orvelo_Artikel> &articles, QList<OV_ImportError> &errors);
    void readMarketingTexts(const QDomElement &item, QList<Orvelo_Artikel> &articles, QList<OV_ImportError> &errors);
    void readWebTexts(const QDomElement &item, QList<Orvelo_Artikel> &articles, QList<OV_ImportError> &errors);
    bool readFeatureKeyValues(const QDomElement &item, const QString &listName, const QString &textName,
                              const QString &valueField, int number, QList<Orvelo_Artikel> &articles,
                              QList<OV_ImportError> &errors);
    bool readGs1Descriptions(const QDomElement &item, const QString &listName, const QString &textName,
                             const QString &prefix, QList<Orvelo_Artikel> &articles, QList<OV_ImportError> &errors);
    OV_ImportError caughtError(const std::exception &e, const QString &field, const QString &ean) const;

    QHash<QString, QString> m_text1ByLanguage;
    FeatureTexts m_featureTexts;

public:
    // ---- classification ----
    // The class system the tables are read through (the worker's own).
    void setConnection(const Orvelo_DB_Connection &connection) { m_connection = connection; }
    // The ECLASS class and attributes of the item; false without a class code.
    bool readClassification(const QDomElement &item, QList<Orvelo_Artikel> &articles, QList<OV_ImportError> &errors);
    // Property code -> class-property row; fills the property names and the
    // class name. Cached per class for the run.
    QHash<QString, OrveloItem> loadClassProperties(const QString &systemName, const QString &classCode);
    static QHash<QString, QString> readLocalValues(const QDomElement &element, const QString &containerName,
                                                  const QString &fieldName);
    static QString readCvlValue(const QDomElement &element, const QString &fieldName);
    QHash<QString, QString> readCvlLocalValues(const QDomElement &element, const QString &fieldName) const;
    void addAttribute(const CorvanaEClassMapEntry &entry, const QString &language, const QString &value,
                      int attributeSequence, int valueSequence, OrveloItem &classification, const QString &ean,
                      QList<OV_ImportError> &errors);
    void addLocalizedAttribute(const CorvanaEClassMapEntry &entry, int attributeSequence,
                               const QHash<QString, QString> &values, OrveloItem &classification, const QString &ean,
                               QList<OV_ImportError> &errors);
    static QString convertMeasure(const QString &value, int givenUnit, int storedUnit, int fieldType,
                                  bool integerMeasure);
    bool readGpcClassification(const QDomElement &item, QList<Orvelo_Artikel> &articles, QList<OV_ImportError> &errors);

    // ---- item mappings ----
    bool applyItemMappings(const QDomElement &item, QList<Orvelo_Artikel> &articles, QList<OV_ImportError> &errors);
    bool readGalecCodelec(const QDomElement &item, QList<Orvelo_Artikel> &articles, QList<OV_ImportError> &errors);
    void applyDefaultValues(QList<Orvelo_Artikel> &articles, QList<OV_ImportError> &errors);

private:
    // A class of the run's class-property cache.
    struct ClassEntry
    {
        QString name;
        QHash<QString, OrveloItem> properties;
        QHash<QString, QString> propertyNames;
    };
    ClassEntry lookUpClass(const QString &systemName, const QString &classCode);
    // Sets text on the record's field through the conversion.
    bool setRecordField(OrveloItem &record, const QString &fieldName, const QString &text, const QString &ean,
                        QList<OV_ImportError> &errors);
    std::unique_ptr<OrveloItem> attributeRecord(const CorvanaEClassMapEntry &entry, int attributeSequence,
                                                const QString &ean, QList<OV_ImportError> &errors);
    std::unique_ptr<OrveloItem> valueRecord(const QString &value, int sequence, const QString &language,
                                            const QString &ean, QList<OV_ImportError> &errors);

    Orvelo_DB_Connection m_connection;
    QHash<QString, QVariant> m_systemIds;        // class-system name -> id (null: none)
    QHash<QString, ClassEntry> m_classCache;     // system name + "\n" + class code
    QHash<QString, OrveloItem> m_classProperties;
    QHash<QString, QString> m_propertyNames;
    QString m_className;
    QString m_attributeDescription;

private:
    // Sets text on the article's field through the conversion; false when
    // it was refused (the error is recorded).
    bool setConverted(Orvelo_Artikel &article, const QString &fieldName, const QString &text, const QString &ean,
                      QList<OV_ImportError> &errors);
    void report(int status, int errorType, const QString &message, QList<OV_ImportError> &errors,
                QList<OV_ImportProtocol> &protocol);
    void addProtocol(int status, const QString &message, bool imported, QList<OV_ImportProtocol> &protocol);
    OV_ImportError itemError(int type, const QString &message, const QString &field, const QString &ean,
                             const QString &value, bool basic) const;
    // The values a package gives the article it becomes (or the base
    // article), with its upper-case type and measure hash.
    struct PackageValues
    {
        QDomElement item;
        QDomElement package;
        QString type;
        QHash<QString, QString> measures;
    };
    void fillPackageArticle(Orvelo_Artikel &article, const Orvelo_Artikel &base, const PackageValues &values,
                            QList<OV_ImportError> &errors);
    void fillBaseFromPackage(Orvelo_Artikel &base, const PackageValues &values, QList<OV_ImportError> &errors);
    void setTypeValues(Orvelo_Artikel &article, const PackageValues &values, QList<OV_ImportError> &errors);
    void applyPackageGdsn(Orvelo_Artikel &article, const PackageValues &values, QList<OV_ImportError> &errors);
    static QString packageTypeOf(const QDomElement &package);
    // A KeyValues row: Key, LanguageId 1 and Value1 through the conversion.
    std::unique_ptr<OrveloItem> keyValueRow(const QString &name, const QString &value, const QString &ean,
                                            QList<OV_ImportError> &errors);

    std::shared_ptr<const CorvanaMapping> m_mapping;
    CorvanaImportTables m_tables;
    qint64 m_maxDocumentBytes = defaultMaxDocumentBytes;
    QUuid m_assortmentId;
    QString m_itemEan;
    QHash<QString, int> m_packageEanCounter;
    QString m_fileName;
    QStringList m_importedKeys;
    QSet<QString> m_importedKeySet;
    QHash<QString, QHash<QString, QList<Orvelo_Artikel>>> m_duplicateRegister;
    bool m_duplicateCheck = false;
};
