#pragma once
// The partner import's process-wide mapping: discovery of "iv.json", its
// path and the tables loaded from it. Written at start-up on the main
// thread; a run takes the loaded tables with mapping() and keeps them.

#include "core/items/OV_ImportError.h"
#include "core/items/Orvelo_Artikel.h"
#include "db/Orvelo_DB_Connection.h"
#include "import/OV_ImportLogRows.h"
#include "import/partner/CorvanaImportTables.h"
#include "import/partner/CorvanaMapping.h"

#include <QDomElement>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QUuid>
#include <QVariant>

#include <memory>

class QByteArray;
class QDomNode;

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
    bool processItem(const QDomElement &item, QList<Orvelo_Artikel> &articles, QList<OV_ImportError> &errors,
                     QList<OV_ImportProtocol> &protocol);
    // The readers of the fixed order this importer does not have yet.
    static QStringList readersNotBuilt();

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
    OV_ImportError caughtError(const QString &text, const QString &field, const QString &ean) const;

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
