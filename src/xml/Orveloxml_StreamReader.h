#pragma once

#include "core/datadef/OV_DataDef.h"
#include "xml/Orvelo_Header.h"
#include "xml/Orveloxml_ReadError.h"
#include "xml/Orveloxml_TagMap.h"
#include "xml/Xsd_Info.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QPair>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QXmlStreamReader>

#include <deque>
#include <memory>

class OrveloItem;
class Orvelo_Artikel;
class QIODevice;

// Reads an exchange XML document in one forward pass: the header KOPF with
// its assortment, the articles with their sub-records and the group entries
// as items with typed values (schema-driven: the schema tells records from
// plain fields, the tag map names the field and converts the text), and a
// list of reading errors with their positions.
class Orveloxml_StreamReader : public QObject
{
    Q_OBJECT
public:
    explicit Orveloxml_StreamReader(QObject *parent = nullptr);
    ~Orveloxml_StreamReader() override;

    Xsd_Info schema;

    // False for a document that is not well-formed or whose root is not
    // ORVELOXML; what was read before stays in the results.
    bool read(QIODevice *device);
    bool read(const QByteArray &data);
    // Reads the ARTIKEL elements of a text whose root is ARTIKEL; errors are
    // appended, nothing is emptied.
    void readArticles(const QByteArray &data);

    QList<Orvelo_Artikel> articleList;
    QList<OrveloItem> groupSystemEntries;
    QList<OrveloItem> groupMapEntries;
    QList<OrveloItem> staffelgruppen;
    QList<OrveloItem> kalkulationsgruppen;

    // The header of the last document read; empty when it had no KOPF.
    const Orvelo_Header &header() const { return head; }
    // The supplier of LIEFERANT as the import stores it (data definition
    // "Supplier"): the assortment record's supplier item.
    OV_Supplier supplierItem() const { return head.sortiment().supplierItem(); }
    const QList<Orveloxml_ReadError> &errors() const { return errorList; }
    QString errorText() const { return error; }

signals:
    void bytesAvailable(int kilobytes);
    void bytesRead(int kilobytes);

private:
    bool readDocument();
    void readRoot();
    void readKopf();
    void readSortiment(Orvelo_Sortiment &sortiment);
    void readLieferant(Orvelo_Lieferant &lieferant, OV_Supplier &supplier);
    void readAdresse(Orvelo_Adresse &adresse, OV_Supplier &supplier);
    void setSupplierField(OV_Supplier &supplier, const QString &context, const QString &element,
                          const QString &text);
    void readZielsysteme(Orvelo_Sortiment &sortiment);
    void readFlagGroup(Orvelo_Sortiment &sortiment, int group);
    void readArtikel();
    void readGroupEntry(const QString &elementName, const QString &dataDefId, const QString &typeName,
                        QList<OrveloItem> &target);
    struct ElementPlan;
    bool readElement(const QString &elementName, const QString &typeName, OrveloItem &item);
    bool readElement(ElementPlan &plan, const QString &elementName, OrveloItem &item);
    struct ChildPlan;
    void readPlainField(const QString &elementName, const ChildPlan &child, OrveloItem &item, bool *stop,
                        const QString &locale);
    static bool toFieldValue(const ChildPlan &plan, const QString &text, const OV_DataDef &def, QVariant &value);
    void markChanged(OrveloItem &item);
    void readMediaLanguage(OrveloItem &item);
    void storeMappedValue(const ChildPlan &child, OrveloItem &item, const QString &elementName);
    bool readListElement(OrveloItem &item);
    bool readFieldTags(const QString &elementName, OrveloItem &item);
    bool readAttributeFields(const QString &elementName, OrveloItem &item);
    bool readMedienDetails(OrveloItem &item);
    bool hasAttributes(const QString &elementName);
    struct RecentTexts;
    QString elementText(const RecentTexts *known = nullptr);
    QString localeText(const ChildPlan &child);
    void addError(const QString &message, const QString &fieldName, bool warning = false);
    void addErrorAt(const QString &message, const QString &objectText, const QString &fieldName);
    void failWithParserError();

    // The last few texts of one child element and their values: units,
    // currencies, codes and dates repeat from record to record, and a text
    // seen again is shared (not copied) and not converted again. A value
    // shared so stays the item's own: QString copies on write.
    struct RecentTexts
    {
        static constexpr int size = 4;
        struct Entry
        {
            QString text;
            QVariant value;
        };
        Entry entries[size];
        int count = 0;
        int next = 0;

        const Entry *find(QStringView text) const
        {
            for (int i = 0; i < count; ++i) {
                if (QStringView(entries[i].text) == text)
                    return &entries[i];
            }
            return nullptr;
        }
        void add(const QString &text, const QVariant &value)
        {
            entries[next] = {text, value};
            next = (next + 1) % size;
            count = qMin(count + 1, size);
        }
        void clear() { *this = RecentTexts(); }
    };

    // How a child element of an element is read, worked out on its first
    // occurrence; its name is kept so that later reads share it.
    struct ChildPlan
    {
        enum Kind { Plain, Skip, Record, List, TradeItem, Regulation, ProductModules, Sustainability };
        QString name;
        Kind kind = Plain;
        QString typeName;   // Record: its schema type
        QString mapped;     // Record: the definition it is read into
        bool simplify = false;   // Record: its values go into the parent item
        int valuesDefNo = -1;    // Record of classification attributes: the values' definition
        OV_DataDef def;     // Record: that definition, when the data model has it
        bool hasDef = false;
        int defNo = 0;
        int fieldId = -1;   // Plain: the field it is read into (-1: skipped)
        // Plain: that field's conversion facts, for the definition numbered factsDefNo.
        mutable bool hasFacts = false;
        mutable int factsDefNo = 0;
        mutable Orveloxml_TagMap::FieldFacts facts;
        // Plain: the texts converted last and their values.
        mutable RecentTexts recent;
        ElementPlan *plan = nullptr;   // Record: how the record itself is read (owned by elementPlans)
    };
    struct ElementPlan
    {
        Xsd_Object node;                         // the element's schema type
        std::deque<ChildPlan> children;          // stable: nested reads hold references
        QMultiHash<size_t, qsizetype> byHash;   // name hash -> index in children
        qsizetype lastChild = -1;                // the child found last: its successor is tried first
        qsizetype valueCount = 0;                // most values an item of this kind held
    };
    std::shared_ptr<ElementPlan> elementPlan(const QString &elementName, const QString &typeName);
    const ChildPlan &childPlan(ElementPlan &plan, const QString &elementName, QStringView name);

    QHash<QPair<QString, QString>, std::shared_ptr<ElementPlan>> elementPlans;   // by element and type name
    QXmlStreamReader xml;
    Orvelo_Header head;
    QList<Orveloxml_ReadError> errorList;
    QStringList path;
    QString error;
    QDateTime readStarted;   // the change time of media read in this pass
    struct
    {
        int defNo = -1;
        int id = -1;
    } changedField;          // the media definition's change time field
};
