// Availability period, sales data (not-deliverable flag, status, minimum
// order quantity) and their copy to the package articles of a partner item.
#include "import/partner/CorvanaXMLImport.h"

#include "core/items/OV_ImportError.h"
#include "core/items/Orvelo_Artikel.h"

#include <QCoreApplication>
#include <QDate>
#include <QTime>
#include <QDomElement>
#include <QRegularExpression>

#include <exception>

namespace {
namespace corvanasales {

// Looks messages up under the CorvanaXMLImport context, so the free functions here share one set
// of translations with the class.
QString tr(const char *text)
{
    return QCoreApplication::translate("CorvanaXMLImport", text);
}

// Content of the element's first child when it is a CDATA section.
QString cdataText(const QDomElement &element)
{
    // Only the first child counts. Plain text or a nested element in that place gives a null
    // string, which the callers treat like a missing element.
    const QDomNode first = element.firstChild();
    return first.isCDATASection() ? first.toCDATASection().data() : QString();
}

// The CDATA text of the item's last child of the name.
QString lastCdataText(const QDomElement &item, const QString &name)
{
    // Each further element overwrites the text, so a last element without CDATA makes the result
    // empty even when an earlier one had a value.
    QString text;
    for (QDomElement e = item.firstChildElement(name); !e.isNull(); e = e.nextSiblingElement(name))
        text = cdataText(e);
    return text;
}

bool isDateTime(const QString &text)
{
    // The pattern fixes the length at 19 characters, which is what lets left(10) and mid(11) cut
    // exactly around the blank. It limits the hour itself but leaves the calendar, minutes and
    // seconds to QDate and QTime: "2024-02-30 10:00:00" matches here and is refused as a date.
    static const QRegularExpression pattern(
        QStringLiteral("\\A\\d{4}-\\d{2}-\\d{2} ([01]\\d|2[0-3]):\\d{2}:\\d{2}\\z"));
    // Date and time apart: a local-time gap must not refuse a valid text.
    return pattern.match(text).hasMatch() && QDate::fromString(text.left(10), QStringLiteral("yyyy-MM-dd")).isValid()
           && QTime::fromString(text.mid(11), QStringLiteral("hh:mm:ss")).isValid();
}

// 1 for Z6..Z9, 0 for another text starting with "Z", else -1.
int notDeliverableOf(const QString &status)
{
    // The empty test has to come first, because at(0) needs at least one character.
    if (status.isEmpty() || status.at(0) != QLatin1Char('Z'))
        return -1;
    // A lone "Z" yields a null QChar, which sorts below '6' and so gives 0. Characters after the
    // second are ignored: "Z65" gives 1, "Z10" gives 0.
    const QChar second = status.size() > 1 ? status.at(1) : QChar();
    return second >= QLatin1Char('6') && second <= QLatin1Char('9') ? 1 : 0;
}

} // namespace corvanasales
} // namespace

// Writes only to the first article, so the list must not be empty; copyAvailability carries the
// values on to the others. The end depends on the begin: with a missing or invalid begin the
// method returns before it looks at the end. A missing date is no error, an invalid one is.
void CorvanaXMLImport::readAvailabilityDates(const QDomElement &item, QList<Orvelo_Artikel> &articles,
                                             QList<OV_ImportError> &errors)
{
    const QString fromName = QStringLiteral("ItemsAvailabilityFrom");
    const QString endName = QStringLiteral("ItemEndAvailabilityDateTime");
    // The field name and text are declared outside the try block so that the handler can report
    // which of the two dates was being read, and with what content.
    QString field = fromName;
    QString text;
    try {
        text = corvanasales::lastCdataText(item, fromName);
        if (text.isEmpty())
            return;
        if (!corvanasales::isDateTime(text)) {
            errors.append(attributeError(corvanasales::tr("ItemsAvailabilityFrom is not valid."), fromName, text,
                                         articles));
            return;
        }
        articles.first().setValue(QStringLiteral("VERFUEGBARKEITBEGINN"), text);
        // Has to change before the end date is read, or an exception from there would be reported
        // against the begin field.
        field = endName;
        text = corvanasales::lastCdataText(item, endName);
        if (text.isEmpty())
            return;
        if (!corvanasales::isDateTime(text)) {
            errors.append(attributeError(corvanasales::tr("ItemEndAvailabilityDateTime is not valid."), endName, text,
                                         articles));
            return;
        }
        articles.first().setValue(QStringLiteral("VERFUEGBARKEITENDE"), text);
    } catch (const std::exception &e) {
        errors.append(attributeError(exceptionText(e), field, text, articles));
    }
}

// Works in two steps: it collects one record per sales organisation in m_salesData, then picks a
// single record by the configured priority and writes it to the first article. False does not mean
// an untouched article, since ZZNICHTLIEFERBAR and STATUS may already be set when a later check
// fails.
bool CorvanaXMLImport::readSalesData(const QDomElement &salesDatas, QList<Orvelo_Artikel> &articles,
                                     QList<OV_ImportError> &errors)
{
    // Leaves before the clear below, so m_salesData keeps its contents in this case and no error
    // is added.
    if (salesDatas.isNull())
        return false;
    m_salesData.clear();
    const QString statusName = QStringLiteral("SalesDdtaSaleorgStatus");
    for (QDomElement e = salesDatas.firstChildElement(QStringLiteral("SalesData")); !e.isNull();
         e = e.nextSiblingElement(QStringLiteral("SalesData"))) {
        const QDomElement org = e.firstChildElement(QStringLiteral("SDsaleorgID"));
        CorvanaSalesData record;
        record.salesOrgId = org.isNull() ? QString() : codeKey(org);
        // Records without an organisation identifier cannot be matched with the priority list.
        // Skipping them also keeps the empty key out of m_salesData.
        if (record.salesOrgId.isEmpty())
            continue;
        const QDomElement statusElement = e.firstChildElement(statusName);
        QString status;
        if (!statusElement.isNull())
            status = hasCodeList(statusElement) ? codeKey(statusElement) : valueText(statusElement);
        // Derived from the status as read, while the table lookup uses its first two characters.
        // "Z7" gives the flag 1 and the code "Z7"; an absent status gives -1, which is only
        // reported if this record is the one chosen.
        record.notDeliverable = corvanasales::notDeliverableOf(status);
        record.statusCode = status.left(2);
        record.mappedStatus = m_tables.statusCodes.value(record.statusCode);
        record.minOrderQuantity = childElementText(e, {QStringLiteral("SDDeliveryunit")});
        m_salesData.insert(record.salesOrgId, record);
    }
    const QString salesField = QStringLiteral("SalesData");
    if (m_salesData.isEmpty()) {
        errors.append(attributeError(corvanasales::tr("SalesData not found."), salesField, QString(), articles));
        return false;
    }
    // Rank -> the first identifier (in key order) carrying it.
    QMap<int, QString> byRank;
    for (auto it = m_mapping->sdPriorityList.cbegin(); it != m_mapping->sdPriorityList.cend(); ++it)
        if (!byRank.contains(it.value()))
            byRank.insert(it.value(), it.key());
    const CorvanaSalesData *chosen = nullptr;
    const int entries = int(m_mapping->sdPriorityList.size());
    // Tries the ranks upwards from 1 and stops at the first whose organisation delivered data. The
    // number of entries is the upper bound, so ranks must lie within it: with three entries, ranks
    // 1 to 3 are looked at.
    for (int rank = 1; rank <= entries && !chosen; ++rank) {
        // The chosen pointer refers into m_salesData, which therefore must not change until the
        // last use of the record below.
        const auto found = m_salesData.constFind(byRank.value(rank));
        if (byRank.contains(rank) && found != m_salesData.cend())
            chosen = &found.value();
    }
    if (!chosen) {
        errors.append(attributeError(corvanasales::tr("Setted salesDataIds in settings file %1 not found.")
                                         .arg(mappingFilePath()),
                                     salesField, QString(), articles));
        return false;
    }
    Orvelo_Artikel &base = articles.first();
    const QString ean = base.ean();
    // There is no fallback to the next rank: once a record is chosen, a missing status or one
    // without a leading "Z" ends the method.
    if (chosen->notDeliverable == -1) {
        errors.append(attributeError(corvanasales::tr("ZZnichtLieferbar not found."), QStringLiteral("ZZNICHTLIEFERBAR"),
                                     QString::number(chosen->notDeliverable), articles));
        return false;
    }
    setConverted(base, QStringLiteral("ZZNICHTLIEFERBAR"), QString::number(chosen->notDeliverable), ean, errors);
    // A mapped code is converted and stored. Of the codes without a mapping only Z4 is accepted;
    // the others are reported and end the method.
    if (!chosen->mappedStatus.isEmpty()) {
        setConverted(base, QStringLiteral("STATUS"), chosen->mappedStatus, ean, errors);
    } else if (chosen->statusCode.toUpper() == QLatin1String("Z4")) {
        base.setValue(QStringLiteral("STATUS"), QString(QLatin1String("")));
    } else {
        errors.append(attributeError(corvanasales::tr("SalesData status not found."), salesField, chosen->mappedStatus,
                                     articles));
        return false;
    }
    // Tested for presence only; the text itself goes through setConverted.
    if (chosen->minOrderQuantity.isEmpty()) {
        errors.append(attributeError(corvanasales::tr("SalesData BestellMengeMin was not found."),
                                     QStringLiteral("SDDeliveryunit"), QString(), articles));
        return false;
    }
    // Quantity and unit are written together. The unit is a constant and is not read from the
    // document.
    setConverted(base, QStringLiteral("BESTELLMENGEMIN"), chosen->minOrderQuantity, ean, errors);
    setConverted(base, QStringLiteral("BESTELLMENGEMINEINHEIT"), QStringLiteral("PCE"), ean, errors);
    return true;
}

// Expects readSalesData to have filled the first article. With a single article there is nothing
// to copy.
void CorvanaXMLImport::setStatus(QList<Orvelo_Artikel> &articles)
{
    if (articles.size() <= 1)
        return;
    // Both values are taken out before the loop, because the loop writes to the first article as
    // well.
    const QString status = articles.first().value(QStringLiteral("STATUS")).toString();
    const bool notDeliverable = articles.first().value(QStringLiteral("ZZNICHTLIEFERBAR")).toBool();
    for (Orvelo_Artikel &article : articles) {
        article.setValue(QStringLiteral("STATUS"), status.isNull() ? QString(QLatin1String("")) : status);
        article.setValue(QStringLiteral("ZZNICHTLIEFERBAR"), notDeliverable);
    }
}

// Expects readAvailabilityDates to have run. The copy is unconditional, so what the first article
// holds replaces the values of the package articles, even where it has no date.
void CorvanaXMLImport::copyAvailability(QList<Orvelo_Artikel> &articles, QList<OV_ImportError> &errors)
{
    if (articles.size() < 2)
        return;
    try {
        const Orvelo_Artikel &base = articles.first();
        const bool outOfPrint = base.value(QStringLiteral("VERGRIFFEN")).toBool();
        const QString from = base.value(QStringLiteral("VERFUEGBARKEITBEGINN")).toString();
        const QString end = base.value(QStringLiteral("VERFUEGBARKEITENDE")).toString();
        for (int i = 1; i < articles.size(); ++i) {
            articles[i].setValue(QStringLiteral("VERGRIFFEN"), outOfPrint);
            articles[i].setValue(QStringLiteral("VERFUEGBARKEITBEGINN"), from);
            articles[i].setValue(QStringLiteral("VERFUEGBARKEITENDE"), end);
        }
    } catch (const std::exception &e) {
        errors.append(attributeError(exceptionText(e), QString(), QString(), articles));
    }
}
