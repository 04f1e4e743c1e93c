#pragma once

#include "core/datadef/OV_NamedFieldIds.h"
#include "xml/Orvelo_Header.h"
#include "xml/Orveloxml_ChildElement.h"
#include "xml/Orveloxml_XmlWriter.h"
#include "xml/Xsd_Info.h"

#include <QBuffer>
#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPair>
#include <QString>
#include <QUuid>
#include <QVarLengthArray>
#include <QXmlStreamAttributes>

#include <functional>
#include <memory>
#include <optional>
#include <typeinfo>
#include <utility>
#include <vector>

class OrveloItem;
class Orvelo_Artikel;

class QIODevice;

// The child elements of a node in a context, and whether one of them is
// LOCALE.
struct Orveloxml_ChildList
{
    QList<Orveloxml_ChildElement> children;
    bool hasLocale = false;
    // Whether a child is written from a detail list (kind List).
    bool hasLists = false;
    // passable[i]: child i is a value child an item without a stored value
    // for it (and without a base) does not write.
    std::vector<unsigned char> passable;
    // The value children's field ids in one definition, in id order,
    // each with the child's index (made again for another definition).
    mutable std::vector<std::pair<int, qsizetype>> fieldPlan;
    mutable OV_DataDef planDef;
    mutable bool planned = false;
    // For group items: each value child's index, the group column it is
    // read from (-1: a field of the item itself), its field id and the id
    // it has in the column's entry row (-1: the definition's group entry
    // field, by name in the row's definition).
    struct GroupField
    {
        qsizetype child;
        int column;
        int id;
        int entryId;
    };
    mutable std::vector<GroupField> groupPlan;
    mutable OV_DataDef groupPlanDef;
    mutable bool groupPlanned = false;
    mutable std::optional<OV_NamedFieldIds> groupEntryField;
};

// Writes exchange XML documents: the prologue, the root ORVELOXML with its
// header KOPF, the articles and group elements (schema-driven: the schema
// gives the child order, the tag map the field behind each child), and the
// closing root tag. Either straight into a device or into a text buffer that
// is flushed into a device as UTF-8 whenever it has grown past a threshold
// (set the buffered device before writing).
class Orveloxml_StreamWriter : public QObject
{
    Q_OBJECT
public:
    explicit Orveloxml_StreamWriter(QObject *parent = nullptr);
    ~Orveloxml_StreamWriter() override;

    Xsd_Info schema;

    void setDevice(QIODevice *device);
    void setBufferedDevice(QIODevice *device);
    void setAutoFormatting(bool on) { formatting = on; }
    void setArticleMode(int mode) { articleMode = mode; }
    void setStarted(bool on) { started = on; }
    // Asked before each article of writeArticles: true stops the list there
    // (what was written stays in the document; the caller drops it).
    void setStopCheck(std::function<bool()> check) { stopCheck = std::move(check); }
    bool isStarted() const { return started; }

    void writeStart(const Orvelo_Header &header);
    // One ARTIKEL per article; the articles' states may change (see mode).
    void writeArticles(QList<Orvelo_Artikel> &articles, const QHash<QUuid, Orvelo_Artikel> &baseArticles,
                       bool shorten = true, const QString &taxText = QString());
    void writeItems(const QString &elementName, const QString &typeName, const QList<OrveloItem> &items,
                    const QXmlStreamAttributes &attributes = QXmlStreamAttributes());
    void writeEnd();
    void flush();

    // The largest chunk in bytes handed to the device by a flush (buffer
    // mode); a chunk is flushed once it reaches FlushThreshold / 2 bytes.
    qint64 bufferHighWater() const { return highWater; }
    static constexpr int FlushThreshold = 2097152;
    static QString shortenText(const QString &text, int maxLength);

    // The first write error, naming the article and element being written.
    bool hasError() const { return !error.isEmpty(); }
    QString errorText() const { return error; }

    // Code units that XML 1.0 cannot carry (control characters other than
    // tab, line feed and carriage return, U+FFFE, U+FFFF, lone surrogates),
    // written as U+FFFD since the writer was made.
    qsizetype replacedCharacters() const { return xml.replacedCount(); }
    // Where they were: "EAN 4006381333931: ARTIKELTEXTE/TEXT1" for an
    // article (its position, "#3", without an EAN), the element path
    // elsewhere; " (n)" for n > 1 there.
    QStringList replacedPlaces() const { return xml.replacedPlaces(); }

    // Values left out because the schema's type of their element does not
    // allow them: "EAN 4006381333931: FUELLMENGENEINHEIT: \"L\" is not a
    // value of MASSEINHEITType", in the order met.
    QStringList refusedValues() const { return refused; }

    // A stored id's text in a mapping list, and the LOCALE it gives.
    struct MappedText
    {
        QString text;
        QString locale;
        bool found = false;
    };

signals:
    void bytesAvailable(int bytes);
    void bytesWritten(int bytes);

private:
    void writeDocumentStart();
    void writeKopf(const Orvelo_Header &header);
    void writeSortiment(const Orvelo_Sortiment &sortiment);
    void writeLieferant(const Orvelo_Lieferant &lieferant);
    void writeAdresse(const Orvelo_Adresse &adresse);
    void writeZielsysteme(const Orvelo_Sortiment &sortiment);
    void writeAbo(const QString &element, const Orvelo_Sortiment &sortiment, int group);
    void writeAttributsgruppen(const Orvelo_Sortiment &sortiment);
    void writeFlags(const Orvelo_Sortiment &sortiment, int group);
    void writeOptional(const QString &element, const QString &text);
    void writeFlag(const QString &element, bool on);
    void checkError();
    void noteWriteError(const QString &element);
    // False (and the value noted) when the child's type does not allow text.
    bool allowedByType(const QString &elementName, const Orveloxml_ChildElement &child, const QString &text);
    QString writeErrorText(const QString &element, const QString &reason) const;

    void writeArtikelList(QList<Orvelo_Artikel> &articles, const QHash<QUuid, Orvelo_Artikel> &baseArticles);
    // from: the child element the item is written for, which keeps the
    // item's child list once looked up.
    void writeItem(const QString &elementName, const Xsd_Object &node, const OrveloItem &item,
                   const OrveloItem *base, const QXmlStreamAttributes &attributes,
                   const Orveloxml_ChildElement *from = nullptr);
    // held: the child's stored value looked up before (null: none), or
    // nullptr when it was not looked up.
    void writeChild(const QString &elementName, bool parentHasLocale,
                    const Orveloxml_ChildElement &child, const OrveloItem &item, const OrveloItem *base,
                    QXmlStreamAttributes &cmfAttributes, const QVariant *const *held);
    void writeList(const Orveloxml_ChildElement &child, const OrveloItem &item, const OrveloItem *base);
    // The definition numbers writeList finds rows or groups of for the item
    // (and its base); a list child of another number writes nothing.
    using ListNumbers = QVarLengthArray<int, 16>;
    static void listNumbers(const OrveloItem &item, const OrveloItem *base, ListNumbers &numbers);
    void writeValue(const QString &elementName, bool parentHasLocale,
                    const Orveloxml_ChildElement &child, const OrveloItem &item, const OrveloItem *base,
                    QXmlStreamAttributes &cmfAttributes, const QVariant *const *held);
    void writeAttributeChildren(const Orveloxml_ChildElement &child, const QList<OrveloItem> &entries,
                                const OrveloItem *base);
    void writeMediaDetails(const QList<OrveloItem> &details);
    void writeMediaLanguages(const QString &fieldName, const QList<OrveloItem> &languages);
    QString mediaSource(const OrveloItem &item, const QString &source) const;
    QString fieldText(const QString &context, const QString &column, const OrveloItem &entry,
                      const OrveloItem *base);
    using ChildList = Orveloxml_ChildList;
    // The kept list of the node in the context, else the one made into
    // scratch (made only then: a list's definition allocates).
    const ChildList &childElements(const Xsd_Object &node, const QString &context, const OrveloItem *item,
                                   std::optional<ChildList> &scratch);
    // held[i]: the non-null value the item stores for value child i, else
    // null; one pass over the item's values in id order.
    static void findStoredValues(const ChildList &list, const OrveloItem &item, const QVariant **held);
    // For a group item: held[i] not null when value child i may have a
    // value (an entry row of its column is there, or its own value is not
    // null); not to be read.
    static void findGroupValues(const ChildList &list, const OrveloItem &item, const QVariant **held);
    // Whether the item reads names through its definition's ids, and
    // whether its value(int) is the stored value (kept for the item class
    // asked last).
    bool readsById(const OrveloItem &item);
    bool readsStoredValues(const OrveloItem &item);
    void learnItemClass(const OrveloItem &item);
    // The field's value as value(name) reads it, falling back to base when
    // null; a null value when neither has one. A stored value is copied only
    // when it is not null.
    QVariant childValue(const Orveloxml_ChildElement &child, const Orveloxml_ChildElement::Field &resolved,
                        const OrveloItem &item, const OrveloItem *base, const QVariant *const *held);
    // A value through the field's mapping list (parentHasLocale: whether a
    // LOCALE is to be derived into *locale); values without a list entry
    // stay as they are.
    QVariant mappedValue(const QString &listName, const QVariant &value, bool parentHasLocale, QString *locale);
    Orveloxml_ChildElement makeChildElement(const Xsd_Object &node, const QString &context, const QString &name) const;
    void flushWhenFull();

    Orveloxml_XmlWriter xml;
    // Buffer mode: the document's UTF-8 since the last flush.
    QByteArray buffer;
    QIODevice *bufferedDevice = nullptr;
    QIODevice *directDevice = nullptr;
    // Held by pointer: a list stays in place while items nested in its
    // elements add lists.
    QHash<QPair<const void *, QString>, std::shared_ptr<ChildList>> childCache;
    struct MappedKey
    {
        QString list;
        int id = 0;
        bool parentHasLocale = false;
        bool operator==(const MappedKey &other) const = default;
        friend size_t qHash(const MappedKey &k, size_t seed = 0)
        {
            return qHashMulti(seed, k.list, k.id, k.parentHasLocale);
        }
    };
    QHash<MappedKey, MappedText> mappedTexts;
    const std::type_info *byIdType = nullptr;
    bool byId = false;
    bool storedValues = false;
    bool shortening = true;
    QString tax;
    qint64 highWater = 0;
    bool formatting = true;
    int articleMode = 0;
    bool started = false;
    QString error;
    QStringList refused;
    // The article being written and its position, for error texts.
    const Orvelo_Artikel *currentArticle = nullptr;
    int currentPosition = 0;
    std::function<bool()> stopCheck;
};
