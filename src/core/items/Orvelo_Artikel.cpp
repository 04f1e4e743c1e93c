#include "core/items/Orvelo_Artikel.h"

#include "core/QtCompat.h"
#include "core/datadef/OV_DataDef.h"
#include "core/datadef/OV_DataObjectManager.h"
#include "core/datadef/OV_SqlField.h"
#include "core/items/OV_GroupItem.h"
#include "core/items/OV_ItemMerger.h"
#include "core/items/OV_UiParameter.h"
#include "core/items/OV_UuidValue.h"

#include <QReadWriteLock>

#include <atomic>
#include <utility>

namespace {

const QString kArticleDefName = QStringLiteral("article");
const QString kBaseArticleId = QStringLiteral("BaseArticleId");
const QString kOuterPackageEan = QStringLiteral("UMVERPACKUNGEAN");

// The built-in article fields, in registration order.
const std::pair<const char *, int> kBuiltinFields[] = {
        {"Id", 356},
        {"AssortmentId", 357},
        {"EAN", 366},
        {"BaseArticleId", 358},
        {"ArticleState", 10309},
        {"Published", 10310},
        {"Deleted", 359},
        {"CreateDate", 362},
        {"LastChanged", 360},
        {"LastDataStatusCalculated", 363},
        {"LastPublished", 361},
        {"DeleteDate", 10316},
        {"KORREKTUR", 367},
        {"URSPRUNGSSORTIMENT", 368},
        {"URSPRUNGSSORTIMENT_EAN", 369},
        {"URSPRUNGSARTIKEL_EAN", 370},
        {"URA", 490},
        {"URA_BETRAG", 491},
        {"BESITZT_SERIENNUMMER", 492},
        {"ARTIKELNUMMERGH", 371},
        {"ARTIKELBASIS", 372},
        {"BESTELLEINHEIT", 373},
        {"FAKTURIEREINHEIT", 374},
        {"LIEFEREINHEIT", 375},
        {"RFIDTRANSPONDER", 376},
        {"ZOLLTARIFNUMMER", 377},
        {"KALKULATIONSGRUPPENNUMMER", 378},
        {"KATALOGSEITE", 379},
        {"STAMMARTIKEL", 489},
        {"GRUNDFUELLMENGE", 444},
        {"GRUNDFUELLMENGENEINHEIT", 445},
        {"ARTIKELNUMMERHST", 380},
        {"ARTIKELNUMMERDRUCK", 381},
        {"STAFFELGRUPPENNUMMER", 382},
        {"HERSTELLERILN", 383},
        {"VERPACKUNGSART", 384},
        {"CHARGENFUEHRUNG", 385},
        {"PALETTENKZ", 386},
        {"PALETTENEINHEITEN", 387},
        {"PALETTENEINHEITENLAGEN", 388},
        {"PALETTENEINHEITENUNTERLAGEN", 389},
        {"PALETTENBRUTTOGEWICHT", 390},
        {"PALETTENHANDLING", 391},
        {"PALETTENLADEHOEHE", 392},
        {"PALETTENSTAPELFAKTOR", 393},
        {"STANDARDPALETTE", 394},
        {"TEXT1", 395},
        {"TEXT2", 396},
        {"BONTEXT", 397},
        {"BONKURZTEXT", 398},
        {"MARKENNAME", 399},
        {"MARKETINGNAME", 400},
        {"ARTIKELNAME", 401},
        {"BIOZID", 402},
        {"EUROLOCH", 403},
        {"EUROLOCHHORIZONTAL", 404},
        {"EUROLOCHVERTIKAL", 405},
        {"GRUNDPREIS", 406},
        {"ISBN", 407},
        {"ISSN", 408},
        {"KONSUMENTENEINHEIT", 409},
        {"STAPELFAKTOR", 410},
        {"HERSTELLER", 411},
        {"BESTELLMENGEMIN", 412},
        {"BESTELLMENGEMINEINHEIT", 413},
        {"LOSGROESSE", 414},
        {"LOSGROESSEEINHEIT", 415},
        {"GEWICHTSVARIABEL", 416},
        {"GRUENERPUNKT", 417},
        {"URSPRUNGSLAND", 418},
        {"BEARBEITUNGSLAND", 419},
        {"OEKOPRODUKT", 420},
        {"UWANTEIL", 421},
        {"RECYCLEBAR", 422},
        {"RUECKGABERECHT", 423},
        {"SICHERHEITSDATENBLATT", 424},
        {"STRICHKODIERT", 425},
        {"LEBENSMITTELKZ", 426},
        {"FARBE", 427},
        {"FRISCHEDATUM", 428},
        {"KONFEKTIONSGROESSE", 429},
        {"RESTLAUFZEITPRODUKTION", 430},
        {"RESTLAUFZEITPRODUKTIONEINHEIT", 431},
        {"RESTLAUFZEITEINGANG", 432},
        {"RESTLAUFZEITEINGANGEINHEIT", 433},
        {"STATUS", 434},
        {"BONUSFAEHIG", 435},
        {"ZZNICHTLIEFERBAR", 436},
        {"VERGRIFFEN", 437},
        {"BESORGERARTIKEL", 438},
        {"HANDELSPRODUKT", 439},
        {"VERKAUFSDATUM", 440},
        {"LIEFERTAGE", 441},
        {"FUELLMENGE", 442},
        {"FUELLMENGENEINHEIT", 443},
        {"UMVERPACKUNGEAN", 446},
        {"UMVERPACKUNGANZAHL", 447},
        {"UMVERPACKUNGEINHEIT", 448},
        {"UMVERPACKUNGEANSINFOS", 449},
        {"UMVERPACKUNGANZAHLSINFOS", 450},
        {"UMVERPACKUNGEINHEITSINFOS", 451},
        {"GEFAHRGUTANGABE", 452},
        {"MENGENBEGRENZUNG", 453},
        {"BEFOERDERUNGSANGABE", 454},
        {"GEFAHRSTOFFE", 455},
        {"LAGERKLASSE", 456},
        {"WASSERGEFAEHRDUNG", 457},
        {"ARAPFLICHT", 458},
        {"ARAENTPFLICHTET", 459},
        {"GLOBALERARTIKEL", 493},
        {"VERFUEGBARKEITBEGINN", 495},
        {"VERFUEGBARKEITENDE", 496},
        {"MEHRWEG", 498},
        {"AUSLAUFDATUM", 497},
        {"ARTIKELEINHEIT", 494},
        {"GROSSEINHEIT", 499},
        {"HANDELSWARE", 500},
        {"SUBMARKE", 501},
        {"NONPUBLIC", 502},
        {"SAISONVERFUEGBARBEGINN", 503},
        {"SAISONVERFUEGBARENDE", 504},
        {"PFLEGESTATUS", 513},
        {"PRODUCTOWNERNAME", 514},
        {"PRODUCTOWNEREMAIL", 515},
};

// The article field table and the state around it: written while the data
// model is loaded at a database connect, read from any thread afterwards.
struct ArticleTables
{
    QReadWriteLock lock;
    QHash<QString, int> fieldIds;
    QHash<int, QString> fieldNames;
    Orvelo_Artikel::BaseArticleSource baseArticleSource;
};

ArticleTables &articleTables()
{
    static ArticleTables instance;
    return instance;
}

std::atomic<int> s_eanId{0};
std::atomic<int> s_lastChangedId{0};
std::atomic<int> s_idId{0};
std::atomic<int> s_baseArticleIdId{0};
std::atomic<int> s_assortmentIdId{0};

// Caller holds the write lock.
void rebuildFieldNames(ArticleTables &t)
{
    for (auto it = t.fieldIds.cbegin(); it != t.fieldIds.cend(); ++it)
        t.fieldNames.insert(it.value(), it.key());
}

// The two fields the accessors read by name, resolved per definition.
enum NamedField { BaseArticleIdField, OuterPackageEanField };

int namedFieldId(const OV_DataDef &definition, NamedField field)
{
    thread_local OV_NamedFieldIds ids(QStringList{kBaseArticleId, kOuterPackageEan});
    return ids.in(definition.fieldIdsByName()).at(field);
}

bool isReplacingExistingMode(int mode)
{
    return mode == OrveloItem::OptionReplaceExisting
        || mode == OrveloItem::OptionReplaceExistingByDokArtAndSystem
        || mode == OrveloItem::OptionReplaceExistingByDokArt;
}

// The first entry whose link field equals the parameter's value.
OrveloItem *findLinkedEntry(const QList<OV_GroupItem *> &entries, const OV_UiParameter *parameter)
{
    int linkField = -1;
    for (OV_GroupItem *entry : entries) {
        if (linkField == -1)
            linkField = entry->dataDef().linkFieldId();
        if (!parameter)
            return nullptr;
        const QVariant linkValue = entry->value(linkField);
        if (linkValue.isValid() && Qt5Compat::equals(linkValue, parameter->value()))
            return entry;
    }
    return nullptr;
}

} // namespace

Orvelo_Artikel::Orvelo_Artikel()
    : OrveloItem(kArticleDefName)
{
}

Orvelo_Artikel::Orvelo_Artikel(const Orvelo_Artikel &other) = default;
Orvelo_Artikel &Orvelo_Artikel::operator=(const Orvelo_Artikel &other) = default;
Orvelo_Artikel::~Orvelo_Artikel() = default;

// ---- reading and writing by name ----

int Orvelo_Artikel::definitionFieldId(const QString &name) const
{
    return dataDef().fieldIdsByName().value(name, 0);
}

bool Orvelo_Artikel::setValue(const QString &name, const QVariant &value)
{
    detach();
    return setValue(definitionFieldId(name), value);
}

bool Orvelo_Artikel::setValueShared(const QString &name, const QVariant &value)
{
    return setValueShared(definitionFieldId(name), value);
}

QVariant Orvelo_Artikel::value(const QString &name) const
{
    return value(definitionFieldId(name));
}

// ---- outer packagings ----

Orvelo_Artikel *Orvelo_Artikel::baseArticle(const QUuid &baseId) const
{
    if (baseId.isNull())
        return nullptr;
    BaseArticleSource source;
    {
        ArticleTables &t = articleTables();
        QReadLocker locker(&t.lock);
        source = t.baseArticleSource;
    }
    return source ? source(baseId) : nullptr;
}

QVariant Orvelo_Artikel::effectiveValue(int fieldId, bool *packageOwn) const
{
    QVariant result = value(fieldId);
    const QUuid baseId = baseArticleId();
    bool own = !baseId.isNull();
    if (own && Qt5Compat::isNull(result)) {
        if (Orvelo_Artikel *base = baseArticle(baseId)) {
            result = base->value(fieldId);
            own = false;
        }
    }
    if (packageOwn)
        *packageOwn = own;
    return result;
}

QList<OrveloItem> Orvelo_Artikel::list(int dataDefNo, bool *packageOwn) const
{
    const QUuid baseId = baseArticleId();
    if (packageOwn)
        *packageOwn = !baseId.isNull();
    if (dynamicLists().contains(dataDefNo))
        return list(dataDefNo);
    Orvelo_Artikel *base = baseArticle(baseId);
    if (!base)
        return list(dataDefNo);
    if (packageOwn)
        *packageOwn = false;
    return base->list(dataDefNo);
}

OrveloItem *Orvelo_Artikel::itemForRead(int number, const OV_UiParameter *parameter)
{
    if (number == dataDefNo())
        return this;
    QList<OV_GroupItem *> entries = groupList(number);
    const QUuid baseId = baseArticleId();
    if (!baseId.isNull()) {
        for (OV_GroupItem *entry : std::as_const(entries))
            entry->setPackageOwn(true);
        if (Orvelo_Artikel *base = baseArticle(baseId))
            entries += base->groupList(number);
    }
    return findLinkedEntry(entries, parameter);
}

OrveloItem *Orvelo_Artikel::itemForWrite(int number, const OV_UiParameter *parameter)
{
    if (number == dataDefNo())
        return this;
    if (OrveloItem *entry = findLinkedEntry(groupList(number), parameter))
        return entry;
    OrveloItem *created = OV_DataObjectManager::instance()->createItemById(number);
    if (!created)
        return this;
    const int linkField = created->dataDef().linkFieldId();
    if (parameter && linkField != -1)
        created->setValue(linkField, parameter->value());
    return addToList(number, created);
}

// ---- merge and change log ----

bool Orvelo_Artikel::mergeFrom(const OrveloItem &other, int mode, QSet<int> &lists, bool takeEmpty)
{
    QSet<int> allLists = lists;
    if (allLists.isEmpty()) {
        const QList<int> &numbers = dataDef().detailDataDefNos();
        allLists = QSet<int>(numbers.cbegin(), numbers.cend());
    }
    if (isReplacingExistingMode(mode))
        clearValues(mode, lists, takeEmpty);
    bool changed = OrveloItem::mergeFrom(other, mode, allLists, takeEmpty);
    const QVariant deleted = other.value(ColumnDeleted);
    if (deleted.isValid() && deleted.toBool() && changeValue(ColumnDeleted, true, false))
        changed = true;
    return changed;
}

void Orvelo_Artikel::writeChangeLog(const QString &prefix, QIODevice *device, bool parentNew)
{
    QString articlePrefix = prefix;
    if (!prefix.isEmpty())
        articlePrefix += QLatin1Char('|');
    articlePrefix += ean() + QLatin1Char('|') + id().toString(QUuid::WithoutBraces) + QLatin1Char('|');
    OrveloItem::writeChangeLog(articlePrefix, device, parentNew);
}

// ---- field table ----

QStringList Orvelo_Artikel::fieldNames() const
{
    const QHash<QString, int> ids = articleFieldIds();
    QStringList names;
    names.reserve(ids.size());
    for (auto it = ids.cbegin(); it != ids.cend(); ++it)
        names.append(it.key());
    return names;
}

QHash<QString, int> Orvelo_Artikel::fieldIdsByName() const
{
    return articleFieldIds();
}

// ---- identifying fields ----

QString Orvelo_Artikel::ean() const { return value(eanFieldId()).toString(); }
QUuid Orvelo_Artikel::id() const { return OV_UuidValue::read(value(idFieldId())); }
QUuid Orvelo_Artikel::assortmentId() const { return OV_UuidValue::read(value(assortmentIdFieldId())); }
QUuid Orvelo_Artikel::baseArticleId() const
{
    return OV_UuidValue::read(value(namedFieldId(dataDef(), BaseArticleIdField)));
}
bool Orvelo_Artikel::isBaseArticle() const { return baseArticleId().isNull(); }

QString Orvelo_Artikel::outerPackageEan() const
{
    const QString text = value(namedFieldId(dataDef(), OuterPackageEanField)).toString();
    return text.trimmed().isEmpty() ? QString() : text;
}

QDateTime Orvelo_Artikel::lastChanged() const { return value(lastChangedFieldId()).toDateTime(); }
QDateTime Orvelo_Artikel::createDate() const { return value(ColumnCreateDate).toDateTime(); }
void Orvelo_Artikel::setEan(const QString &ean) { setValue(eanFieldId(), ean); }

void Orvelo_Artikel::setId(const QUuid &id)
{
    setValue(idFieldId(), id);
    updateDetailForeignKeys();
}

void Orvelo_Artikel::setIdShared(const QUuid &id) { setValueShared(idFieldId(), id); }
void Orvelo_Artikel::setAssortmentId(const QUuid &id) { setValue(assortmentIdFieldId(), id); }
void Orvelo_Artikel::setBaseArticleId(const QUuid &id) { setValue(kBaseArticleId, id); }
void Orvelo_Artikel::setLastChanged(const QDateTime &time) { setValue(lastChangedFieldId(), time); }
void Orvelo_Artikel::setCreateDate(const QDateTime &time) { setValue(ColumnCreateDate, time); }

// ---- export ----

bool Orvelo_Artikel::resolveOriginAndPackages(QList<Orvelo_Artikel> &articles,
                                              const QHash<QUuid, Orvelo_Artikel> &bases, int mode,
                                              bool keepOrigin)
{
    if (mode == 1)
        return true;
    const int origin = OV_DataObjectManager::instance()->detailFieldId(kArticleDefName, QStringLiteral("URSPRUNGSSORTIMENT"));
    for (Orvelo_Artikel &article : articles) {
        if (mode == 2 && !keepOrigin && !article.value(origin).toString().isEmpty()) {
            article.setValue(QStringLiteral("URSPRUNGSARTIKEL_EAN"), article.value(QStringLiteral("EAN")));
            continue;
        }
        const QUuid baseId = article.baseArticleId();
        const auto base = baseId.isNull() ? bases.constEnd() : bases.constFind(baseId);
        if (base == bases.constEnd())
            continue;
        Orvelo_Artikel copy = base.value();
        // Both are articles: values by field id as OrveloItem keeps them.
        OV_ItemMerger::copyPlainFrom(copy, article);
        copy.setId(article.id());
        article = std::move(copy);
    }
    return true;
}

// ---- start-up and the article field table ----

bool Orvelo_Artikel::initDataDefinitions()
{
    registerArticleFields();
    return OV_DataObjectManager::instance()->load();
}

void Orvelo_Artikel::registerArticleFields()
{
    ArticleTables &t = articleTables();
    QWriteLocker locker(&t.lock);
    for (const auto &[name, fieldId] : kBuiltinFields)
        t.fieldIds.insert(QString::fromLatin1(name), fieldId);
    rebuildFieldNames(t);
}

void Orvelo_Artikel::addDocumentArticleFields(const QList<OV_SqlField> &fields)
{
    ArticleTables &t = articleTables();
    QWriteLocker locker(&t.lock);
    for (qsizetype i = 0; i < fields.size(); ++i) {
        const QString name = fields.at(i).name();
        if (!t.fieldIds.contains(name))
            t.fieldIds.insert(name, int(i));
    }
    t.fieldNames.clear();
    rebuildFieldNames(t);
}

void Orvelo_Artikel::initFieldIds(const OV_DataDef &definition)
{
    const QHash<QString, int> &ids = definition.fieldIdsByName();
    s_eanId.store(ids.value(QStringLiteral("EAN"), 0));
    s_lastChangedId.store(ids.value(QStringLiteral("LastChanged"), 0));
    s_idId.store(ids.value(QStringLiteral("Id"), 0));
    s_baseArticleIdId.store(ids.value(kBaseArticleId, 0));
    s_assortmentIdId.store(ids.value(QStringLiteral("AssortmentId"), 0));
}

QHash<QString, int> Orvelo_Artikel::articleFieldIds()
{
    ArticleTables &t = articleTables();
    QReadLocker locker(&t.lock);
    return t.fieldIds;
}

QHash<int, QString> Orvelo_Artikel::articleFieldNames()
{
    ArticleTables &t = articleTables();
    QReadLocker locker(&t.lock);
    return t.fieldNames;
}

int Orvelo_Artikel::eanFieldId() { return s_eanId.load(); }
int Orvelo_Artikel::lastChangedFieldId() { return s_lastChangedId.load(); }
int Orvelo_Artikel::idFieldId() { return s_idId.load(); }
int Orvelo_Artikel::baseArticleIdFieldId() { return s_baseArticleIdId.load(); }
int Orvelo_Artikel::assortmentIdFieldId() { return s_assortmentIdId.load(); }

void Orvelo_Artikel::setBaseArticleSource(const BaseArticleSource &source)
{
    ArticleTables &t = articleTables();
    QWriteLocker locker(&t.lock);
    t.baseArticleSource = source;
}

bool Orvelo_Artikel::hasBaseArticleSource()
{
    ArticleTables &t = articleTables();
    QReadLocker locker(&t.lock);
    return bool(t.baseArticleSource);
}

// ---- two item operations that live with the article ----

bool OrveloItem::mergeFromItem(OrveloItem &item, const OrveloItem &other, int mode, bool takeEmpty)
{
    const QList<int> &numbers = item.dataDef().detailDataDefNos();
    QSet<int> lists(numbers.cbegin(), numbers.cend());
    return item.mergeFrom(other, mode, lists, takeEmpty);
}

bool OrveloItem::setStringValue(OrveloItem &item, int fieldId, const QString &text)
{
    return item.OrveloItem::setValue(fieldId, text);
}
