// Further attributes of a partner item: leader or follower, country of
// origin, brand name, product owner, material-status flags, display
// components, first ship date and warranty, non-public flag, seasonality,
// dangerous goods, and the package articles collected by base EAN.
#include "import/partner/CorvanaXMLImport.h"

#include "core/QtCompat.h"
#include "core/datadef/OV_DataDef.h"
#include "core/datadef/OV_DataObjectManager.h"
#include "core/items/OV_ImportError.h"
#include "core/items/Orvelo_Artikel.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDataStream>
#include <QDomElement>
#include <QIODevice>
#include <QSet>

#include <cstring>

#include <algorithm>
#include <exception>
#include <memory>

namespace {
namespace corvanaattr {

// Context for the translation of the helpers' messages; it has to match the class name under which
// the texts are collected.
QString tr(const char *text)
{
    return QCoreApplication::translate("CorvanaXMLImport", text);
}

// The caller owns the row through the unique_ptr. It may be null, so the callers test it before
// setting values.
std::unique_ptr<OrveloItem> newRow(const char *dataDefId)
{
    return std::unique_ptr<OrveloItem>(OV_DataObjectManager::instance()->createItem(QLatin1String(dataDefId)));
}

int dataDefNo(const char *dataDefId)
{
    return OV_DataObjectManager::instance()->dataDefNo(QLatin1String(dataDefId));
}

// Converts text for the row's field and sets it; the error names ean.
void setRowValue(CorvanaXMLImport &importer, OrveloItem &row, const QString &field, const QString &text,
                 const QString &ean, QList<OV_ImportError> &errors)
{
    QVariant value;
    int fieldId = 0;
    // convertFieldValue supplies both the converted value and the field's id. When it refuses the
    // text, the field stays unset but the row itself remains in use.
    if (importer.convertFieldValue(text, value, fieldId, row, field, ean, errors))
        row.setValue(fieldId, value);
}

// A KeyValues row with Key, LanguageId 1 and Value1 converted from value.
std::unique_ptr<OrveloItem> keyValue(CorvanaXMLImport &importer, const QString &key, const QString &value,
                                     const QString &ean, QList<OV_ImportError> &errors)
{
    std::unique_ptr<OrveloItem> row = newRow("KeyValues");
    // A null row is passed on rather than reported; addKeyValue ignores it.
    if (!row)
        return row;
    row->setValue(QStringLiteral("Key"), key);
    row->setValue(QStringLiteral("LanguageId"), 1);
    // When the value cannot be converted, the row is still returned with Key and LanguageId but
    // without Value1.
    setRowValue(importer, *row, QStringLiteral("Value1"), value, ean, errors);
    return row;
}

// Ownership stays with the caller: it passes row.get(), and its unique_ptr destroys the row
// afterwards.
void addKeyValue(Orvelo_Artikel &article, OrveloItem *row)
{
    if (row)
        article.addToListSequenced(dataDefNo("KeyValues"), row);
}

// The child's code-list key when it carries one, else its value text.
QString keyOrValue(const QDomElement &element)
{
    // The choice depends on whether a code list is present, not on its content: an empty key is
    // returned as it is and does not fall back to the value text.
    return CorvanaXMLImport::hasCodeList(element) ? CorvanaXMLImport::codeKey(element)
                                                  : CorvanaXMLImport::valueText(element);
}

// A digest of every field of the article definition but the row
// identities (a fresh id per document): equal for articles equal in those
// fields. An article's own field table numbers differently from the ids
// its values are kept under, so isEqual does not serve here.
QByteArray contentDigest(const Orvelo_Artikel &article)
{
    const QHash<QString, int> names = article.dataDef().fieldIdsByName();
    QList<int> ids;
    ids.reserve(names.size());
    for (auto it = names.cbegin(); it != names.cend(); ++it)
        if (it.key() != QLatin1String("Id") && it.key() != QLatin1String("BaseArticleId"))
            ids.append(it.value());
    // QHash gives no fixed order, so without sorting two equal articles could write their fields
    // in different orders and get different digests.
    std::sort(ids.begin(), ids.end());
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    // Pins the encoding of the values, so that it does not depend on the stream's default version.
    out.setVersion(QDataStream::Qt_6_4);
    for (int id : std::as_const(ids)) {
        const QVariant value = article.value(id);
        // Null values are left out, so a field set to null counts the same as one never set. The
        // id is written before each value; otherwise the same text in field 5 of one article and
        // field 7 of another would give equal bytes.
        if (!Qt5Compat::isNull(value))
            out << qint32(id) << value;
    }
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha1);
}

// The packages of a base EAN as held by the importer: per package its
// content digest, the byte count of its EAN and the EAN in UTF-8.
constexpr qsizetype digestBytes = 20; // SHA-1

// Walks the records from front to back. A record takes 20 + 4 + n bytes, so with a 13-byte EAN the
// second one starts at 37. The views given to visit point into packages: they must not be kept
// beyond it, and visit must not change the array.
template <typename Visit>
void forEachPackage(const QByteArray &packages, Visit visit)
{
    const QByteArrayView all(packages);
    qsizetype at = 0;
    // Goes on only while a digest and a byte count still fit, so an empty array causes no visit.
    while (at + digestBytes + qsizetype(sizeof(quint32)) <= all.size()) {
        quint32 size = 0;
        // The count can lie at any offset, aligned or not, so it is copied out instead of being
        // read through a cast pointer. It is in the machine's own byte order, just as
        // collectPackagesByBaseEan stores it.
        std::memcpy(&size, all.data() + at + digestBytes, sizeof size);
        const qsizetype eanAt = at + digestBytes + qsizetype(sizeof size);
        visit(all.sliced(at, digestBytes), all.sliced(eanAt, qsizetype(size)));
        at = eanAt + qsizetype(size);
    }
}

} // namespace corvanaattr
} // namespace

// Names the item by the EAN of the first article, so the list must not be empty.
OV_ImportError CorvanaXMLImport::attributeError(const QString &message, const QString &field, const QString &value,
                                                const QList<Orvelo_Artikel> &articles) const
{
    return itemError(17, message, field, articles.first().ean(), value, true);
}

// Decides in two stages: the mapping's rules can make the item a leader outright, and only when
// none applies does its reference element count. An exception is reported but the method still
// returns true.
bool CorvanaXMLImport::readLeader(const QDomElement &item, QList<Orvelo_Artikel> &articles,
                                  QList<OV_ImportError> &errors)
{
    // Cleared for each item, so that dropOwnLeaderEntry cannot remove an entry made by an earlier
    // one.
    m_registeredAsLeader = false;
    const Orvelo_Artikel &base = articles.first();
    try {
        const auto rules = m_mapping->leaderMapping.constFind(QStringLiteral("isLeader"));
        if (rules != m_mapping->leaderMapping.cend()) {
            for (auto it = rules->cbegin(); it != rules->cend(); ++it) {
                if (it.key().isEmpty())
                    continue;
                // A rule applies when the code key of the child it names is among its values. The
                // first hit settles the matter and ItemsLeaderReference is not read.
                if (it.value().contains(codeKey(item.firstChildElement(it.key())))) {
                    registerLeader(base);
                    return true;
                }
            }
        }
        const QString referenceName = QStringLiteral("ItemsLeaderReference");
        const QString reference = childElementText(item, {referenceName});
        // A missing element, an empty text or the word leader in any case makes a leader. "LEADER"
        // registers one; any other text, such as "4711", registers a follower.
        if (item.firstChildElement(referenceName).isNull() || reference.isEmpty()
            || reference.compare(QLatin1String("leader"), Qt::CaseInsensitive) == 0) {
            registerLeader(base);
            return true;
        }
        registerFollower(base);
    } catch (const std::exception &e) {
        errors.append(attributeError(exceptionText(e), QStringLiteral("ItemsLeaderReference"), QString(),
                                     articles));
    }
    return true;
}

// The first leader of an EAN keeps its place. A later one leaves m_registeredAsLeader false, so
// taking that later item back does not remove the first one's entry.
void CorvanaXMLImport::registerLeader(const Orvelo_Artikel &base)
{
    if (m_leaders.contains(base.ean()))
        return;
    m_leaders.insert(base.ean(), base.value(QStringLiteral("ARTIKELNUMMERHST")).toString());
    m_registeredAsLeader = true;
}

// Files the item under its own EAN, not under the leader it refers to.
void CorvanaXMLImport::registerFollower(const Orvelo_Artikel &base)
{
    QStringList &numbers = m_followers[base.ean()];
    const QString number = base.value(QStringLiteral("ARTIKELNUMMERHST")).toString();
    // Keeps the numbers sorted and free of duplicates. Adding "20" to "10", "30" puts it between
    // them, and adding it again changes nothing. The order is that of text, so "10" comes before
    // "9".
    const auto at = std::lower_bound(numbers.begin(), numbers.end(), number);
    if (at == numbers.end() || *at != number)
        numbers.insert(at, number);
}

// Takes back what registerLeader did for the current item, so it must be called before readLeader
// runs for the next. A second call does nothing, as the flag is cleared.
void CorvanaXMLImport::dropOwnLeaderEntry(const QString &ean)
{
    if (m_registeredAsLeader)
        m_leaders.remove(ean);
    m_registeredAsLeader = false;
}

void CorvanaXMLImport::readCountryOfOrigin(const QDomElement &item, QList<Orvelo_Artikel> &articles,
                                           QList<OV_ImportError> &errors)
{
    const QString name = QStringLiteral("ItemsCountryOfOrigin");
    QString text;
    try {
        // Of several elements the last one counts, even when it is empty: "DE" followed by an
        // empty element leaves URSPRUNGSLAND unset.
        for (QDomElement e = item.firstChildElement(name); !e.isNull(); e = e.nextSiblingElement(name))
            text = corvanaattr::keyOrValue(e);
        if (!text.isEmpty())
            articles.first().setValue(QStringLiteral("URSPRUNGSLAND"), text);
    } catch (const std::exception &e) {
        errors.append(attributeError(exceptionText(e), name, text, articles));
    }
}

void CorvanaXMLImport::readBrandName(const QDomElement &assortments, QList<Orvelo_Artikel> &articles,
                                     QList<OV_ImportError> &errors)
{
    if (assortments.isNull())
        return;
    QString description;
    try {
        QDomElement level = assortments.firstChildElement(QStringLiteral("Assortment"));
        // Follows the first child at each step until a name has four characters: from "A" through
        // "AB" to "ABCD". If the chain ends first, the brand name is left alone.
        while (!level.isNull() && childElementText(level, {QStringLiteral("AssortmentName")}).size() != 4)
            level = level.firstChildElement(QStringLiteral("Assortments")).firstChildElement(QStringLiteral("Assortment"));
        if (level.isNull())
            return;
        description = childElementText(level, {QStringLiteral("AssortmentsDescription")});
        if (!description.isEmpty())
            setConverted(articles.first(), QStringLiteral("MARKENNAME"), description, articles.first().ean(), errors);
    } catch (const std::exception &e) {
        errors.append(attributeError(exceptionText(e), QStringLiteral("MARKENNAME"), description, articles));
    }
}

// Returns false when the element is present but has no text, or when an exception was caught. A
// missing element counts as success and passes an empty name and email to the conversion.
bool CorvanaXMLImport::readItemManager(const QDomElement &item, QList<Orvelo_Artikel> &articles,
                                       QList<OV_ImportError> &errors)
{
    QString name;
    try {
        QString email;
        const QDomElement manager = item.firstChildElement(QStringLiteral("ItemManager"));
        if (!manager.isNull()) {
            const QString text = hasCodeList(manager) ? codeValueText(manager) : valueText(manager);
            if (text.isEmpty())
                return false;
            // Splits at the opening parenthesis: "Sample Name (box)" gives "Sample Name" and
            // "box)". Text without one is taken wholly as the name and the email stays empty.
            const QStringList parts = text.split(QLatin1Char('('), Qt::KeepEmptyParts);
            name = parts.first().trimmed();
            if (parts.size() >= 2) {
                email = parts.at(1).trimmed();
                // Drops the last character, normally the closing parenthesis. It must follow the
                // trimming, or a trailing blank would be cut off instead.
                email.chop(1);
            }
        }
        const QString ean = articles.first().ean();
        setConverted(articles.first(), QStringLiteral("PRODUCTOWNERNAME"), name, ean, errors);
        setConverted(articles.first(), QStringLiteral("PRODUCTOWNEREMAIL"), email, ean, errors);
        return true;
    } catch (const std::exception &e) {
        errors.append(attributeError(exceptionText(e), QStringLiteral("ItemManager"), name, articles));
        return false;
    }
}

void CorvanaXMLImport::readMaterialStatusFlags(const QDomElement &materialStatus, QList<Orvelo_Artikel> &articles,
                                               QList<OV_ImportError> &errors)
{
    // Stays -1 until a digit is found; declared outside the try block so the error can carry it.
    int digit = -1;
    try {
        const QString text = childElementText(materialStatus, {QStringLiteral("CVLValue"), QStringLiteral("Value")});
        // Only statuses starting with a capital Z are judged; for others both flags keep their
        // values.
        if (text.isEmpty() || text.at(0) != QLatin1Char('Z'))
            return;
        if (text.size() > 1 && text.at(1).isDigit())
            digit = text.at(1).digitValue();
        // Z6 to Z9 give "1", Z0 to Z5 give "0". "Z" alone or "ZA" leaves digit at -1 and so gives
        // "0" too.
        const QString flag = digit > 5 ? QStringLiteral("1") : QStringLiteral("0");
        const QString ean = articles.first().ean();
        setConverted(articles.first(), QStringLiteral("VERGRIFFEN"), flag, ean, errors);
        setConverted(articles.first(), QStringLiteral("ZZNICHTLIEFERBAR"), flag, ean, errors);
    } catch (const std::exception &e) {
        errors.append(attributeError(exceptionText(e), QStringLiteral("VERGRIFFEN/ZZNICHTLIEFERBAR"),
                                     QString::number(digit), articles));
    }
}

bool CorvanaXMLImport::readDisplayLinkItems(const QDomElement &item, QList<Orvelo_Artikel> &articles,
                                            QList<OV_ImportError> &errors)
{
    // Collects the direct children of that name in document order; a missing parent gives an empty
    // list, so the nested loops need no null checks.
    const auto children = [](const QDomElement &parent, const char *name) {
        QList<QDomElement> list;
        for (QDomElement e = parent.firstChildElement(QLatin1String(name)); !e.isNull();
             e = e.nextSiblingElement(QLatin1String(name)))
            list.append(e);
        return list;
    };
    try {
        const QString ean = articles.first().ean();
        QList<OrveloItem> rows;
        for (const QDomElement &looks : children(item, "Looks"))
            for (const QDomElement &look : children(looks, "Look"))
                for (const QDomElement &items : children(look, "Items")) {
                    // Starts afresh for each Items element, so an EAN is unique within one group
                    // but may come up again in another.
                    QSet<QString> taken;
                    for (const QDomElement &link : children(items, "DisplayLinkItem")) {
                        const QString linkEan = childElementText(link, {QStringLiteral("ItemEAN")});
                        const QString amount = childElementText(link, {QStringLiteral("DLIAmount")});
                        if (linkEan.isEmpty()) {
                            errors.append(attributeError(corvanaattr::tr("Missing EAN for EAN-Lists"),
                                                         QStringLiteral("DisplayLinkItem"), QString(), articles));
                            continue;
                        }
                        std::unique_ptr<OrveloItem> row = corvanaattr::newRow("Komponenten");
                        // The first link with an EAN wins and amounts are not added up: the same
                        // EAN with 2 and then 3 yields one row with 2.
                        if (!row || taken.contains(linkEan))
                            continue;
                        corvanaattr::setRowValue(*this, *row, QStringLiteral("EANType"), QStringLiteral("14"), ean, errors);
                        corvanaattr::setRowValue(*this, *row, QStringLiteral("EAN"), linkEan, ean, errors);
                        // Without an amount Anzahl stays unset instead of becoming zero.
                        if (!amount.isEmpty())
                            corvanaattr::setRowValue(*this, *row, QStringLiteral("Anzahl"), amount, ean, errors);
                        taken.insert(linkEan);
                        rows.append(*row);
                    }
                }
        // The rows go to the article together after all looks were read, so an exception on the
        // way adds none of them.
        if (!rows.isEmpty())
            articles.first().appendList(corvanaattr::dataDefNo("Komponenten"), rows);
    } catch (const std::exception &e) {
        errors.append(attributeError(exceptionText(e), QStringLiteral("KOMPONENTEN"), QString(), articles));
    }
    return true;
}

void CorvanaXMLImport::readShipDateAndWarranty(const QDomElement &item, QList<Orvelo_Artikel> &articles,
                                               QList<OV_ImportError> &errors)
{
    try {
        const QString ean = articles.first().ean();
        const QString shipDate = childElementText(item, {QStringLiteral("ItemFirstShipDateTime")});
        if (!shipDate.isEmpty()) {
            // The ship date goes to the base and all packages, each with a row of its own.
            // Conversion errors name the base EAN for each of them.
            for (Orvelo_Artikel &article : articles) {
                std::unique_ptr<OrveloItem> row =
                    corvanaattr::keyValue(*this, QStringLiteral("firstShipDateTime"), shipDate, ean, errors);
                corvanaattr::addKeyValue(article, row.get());
            }
        }
        const QString warranty = childElementText(item, {QStringLiteral("ItemWarrantyDurationMonths")});
        if (!warranty.isEmpty()) {
            std::unique_ptr<OrveloItem> row =
                corvanaattr::keyValue(*this, QStringLiteral("warrantyDuration"), warranty, ean, errors);
            // The value is a number of months, so the unit goes into Value2 beside it. Unlike the
            // ship date, the warranty is added to the first article only.
            if (row)
                corvanaattr::setRowValue(*this, *row, QStringLiteral("Value2"), QStringLiteral("MON"), ean, errors);
            corvanaattr::addKeyValue(articles.first(), row.get());
        }
    } catch (const std::exception &e) {
        errors.append(itemError(17, exceptionText(e), QStringLiteral("KeyValues"), QString(), QString(), false));
    }
}

void CorvanaXMLImport::readBrandHierarchy(const QDomElement &item, QList<Orvelo_Artikel> &articles,
                                          QList<OV_ImportError> &errors)
{
    try {
        const QString text = childElementText(item, {QStringLiteral("ItemBrandHiearchy")});
        if (text.isEmpty())
            return;
        // Any text decides the flag: "A1" leaves it false, "P1" or "p1" turns it to true. An empty
        // text has already returned, keeping the earlier value.
        articles.first().setValue(QStringLiteral("NONPUBLIC"), false);
        if (text.toUpper().startsWith(QLatin1Char('P')))
            articles.first().setValue(QStringLiteral("NONPUBLIC"), true);
    } catch (const std::exception &e) {
        errors.append(attributeError(exceptionText(e), QStringLiteral("NONPUBLIC"), QString(), articles));
    }
}

void CorvanaXMLImport::readSeasonality(const QDomElement &item, QList<Orvelo_Artikel> &articles,
                                       QList<OV_ImportError> &errors)
{
    const QString name = QStringLiteral("ItemsSeasonnality");
    try {
        const auto rule = m_mapping->seasonalityMapping.constFind(name);
        const QDomElement element = item.firstChildElement(name);
        // No rule for this element, no element in the item or an empty code key each end the
        // method quietly.
        if (rule == m_mapping->seasonalityMapping.cend() || element.isNull())
            return;
        const QString key = codeKey(element);
        if (key.isEmpty())
            return;
        // A rule that applies but names no key is a mistake in the mapping, so it is reported;
        // without the key the rows could not be told apart.
        if (rule->keyValueName.isEmpty()) {
            errors.append(attributeError(corvanaattr::tr("KeyValueName in SeasonalityMapping is empty."), name,
                                         QString(), articles));
            return;
        }
        QString result;
        // The order of the conditions matters, since the first that lists the key supplies the
        // result. If none does, the result stays empty and the rows are still added with that
        // empty value.
        for (const SeasonalityCondition &condition : rule->conditions) {
            if (condition.values.contains(key)) {
                result = condition.result;
                break;
            }
        }
        const QString ean = articles.first().ean();
        for (Orvelo_Artikel &article : articles) {
            std::unique_ptr<OrveloItem> row = corvanaattr::keyValue(*this, rule->keyValueName, result, ean, errors);
            corvanaattr::addKeyValue(article, row.get());
        }
    } catch (const std::exception &e) {
        errors.append(attributeError(exceptionText(e), name, QString(), articles));
    }
}

void CorvanaXMLImport::readDangerousProduct(const QDomElement &item, QList<Orvelo_Artikel> &articles,
                                            QList<OV_ImportError> &errors)
{
    const QString name = QStringLiteral("ItemDangerousProduct");
    try {
        if (item.firstChildElement(name).isNull())
            return;
        const QString text = childElementText(item, {name});
        // Only the words true and false, in any case, are accepted. Other text, including an empty
        // one, leaves GEFAHRSTOFFE as it was.
        if (text.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
            articles.first().setValue(QStringLiteral("GEFAHRSTOFFE"), false);
        else if (text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
            articles.first().setValue(QStringLiteral("GEFAHRSTOFFE"), true);
    } catch (const std::exception &e) {
        errors.append(attributeError(exceptionText(e), name, QString(), articles));
    }
}

void CorvanaXMLImport::collectPackagesByBaseEan(const QList<Orvelo_Artikel> &articles)
{
    // The first article is the base and the rest are packages. Returning here, before the lookup
    // below, avoids creating an empty entry for a base without packages.
    if (articles.size() <= 1)
        return;
    QByteArray &packages = m_packages[articles.first().ean()];
    for (int i = 1; i < articles.size(); ++i) {
        const Orvelo_Artikel &package = articles.at(i);
        const QByteArray digest = corvanaattr::contentDigest(package);
        Q_ASSERT(digest.size() == corvanaattr::digestBytes);
        bool seen = false;
        // The walk covers records from earlier calls as well as those appended in this loop, so a
        // repeated package is held once. It cannot stop early, hence the flag that keeps a hit.
        corvanaattr::forEachPackage(packages, [&](QByteArrayView held, QByteArrayView) { seen = seen || held == digest; });
        if (seen)
            continue;
        const QByteArray ean = package.ean().toUtf8();
        // Digest, byte count and EAN must be appended in exactly this order, as forEachPackage
        // reads them so. Packages with the same EAN but different content each get a record.
        packages += digest;
        const quint32 size = quint32(ean.size());
        packages.append(reinterpret_cast<const char *>(&size), sizeof size);
        packages += ean;
    }
    // Held until the run's finish: without the room the appends left.
    packages.squeeze();
}

// Unpacks the records into lists of EANs in the order of collection and leaves m_packages
// untouched. An EAN appears more than once when packages of different content share it.
CorvanaXMLImport::PackagesByBaseEan CorvanaXMLImport::packagesByBaseEan() const
{
    PackagesByBaseEan table;
    for (auto it = m_packages.cbegin(); it != m_packages.cend(); ++it) {
        QStringList &eans = table[it.key()];
        corvanaattr::forEachPackage(it.value(), [&eans](QByteArrayView, QByteArrayView ean) {
            eans.append(QString::fromUtf8(ean));
        });
    }
    return table;
}

CorvanaXMLImport::PackagesByBaseEan
CorvanaXMLImport::takePackagesByBaseEan(const std::function<bool(const QString &baseEan)> &wanted)
{
    // An empty function means that every base EAN is wanted.
    if (wanted) {
        // erase already returns the next entry, so the iterator is advanced by hand only for
        // entries that stay.
        for (auto it = m_packages.begin(); it != m_packages.end();)
            it = wanted(it.key()) ? std::next(it) : m_packages.erase(it);
    }
    // The table must be built before the clearing. Afterwards nothing is held, neither the
    // returned nor the unwanted packages, so a second call gives an empty table.
    const PackagesByBaseEan table = packagesByBaseEan();
    m_packages.clear();
    return table;
}
