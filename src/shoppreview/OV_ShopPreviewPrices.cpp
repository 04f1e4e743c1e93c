// The price blocks of the shop preview and the sections that show them.

#include "shoppreview/OV_ShopPreview.h"

#include "shoppreview/OV_ShopPreviewHtml.h"

#include <QLocale>

#include <algorithm>

using namespace OV_ShopPreviewHtml;

namespace {

// Field names of the price rows that more than one function below reads. The names used in one or
// two places stay spelled out where they are read.
const QString kPreis = QStringLiteral("PREIS");
const QString kPreisbasis = QStringLiteral("PREISBASIS");
const QString kUntergrenze = QStringLiteral("UNTERGRENZE");

// The field's number; d when it is blank, 0 when it is no number.
double numberOr(const OrveloItem &item, const QString &field, double d)
{
    // The result of itemNumber is ignored on purpose: value starts as d, and what itemNumber
    // leaves in it is the answer. Use numberElse where an unreadable text must also end up as d.
    double value = d;
    OV_ShopPreview::itemNumber(item, field, value);
    return value;
}

// The field's number when it is one, else d.
double numberElse(const OrveloItem &item, const QString &field, double d)
{
    // Here the success flag decides, so whatever a failed read leaves in value is dropped.
    double value = 0;
    return OV_ShopPreview::itemNumber(item, field, value) ? value : d;
}

// Up to 15 significant digits without trailing zeros, so 1.0 reads "1" and 2.5 reads "2.5", and
// binary rounding such as 0.30000000000000004 reads "0.3". The decimal sign is a point whatever
// the language, unlike in priceText.
QString quantityText(double value)
{
    return QString::number(value, 'g', 15);
}

// Escapes the text itself, so callers pass plain text and add line breaks or other markup outside
// the call.
QString greyText(const QString &text)
{
    return fill(QStringLiteral("<span style=\"color:%1;\">%2</span>"), {QLatin1String(mutedColour), escape(text)});
}

// Copies what purchase and sales rows have in common. The valid-from date, the tiers and the
// future prices are left to the caller.
void fillFromRow(OV_ShopPreview::PriceBlock &block, const OrveloItem &row)
{
    block.present = true;
    block.price = numberOr(row, kPreis, 0);
    // A missing or unreadable basis becomes 1, so the price then counts for a single unit. The
    // price above falls back to 0 instead, which priceInfoHtml leaves out of its table.
    block.priceBasis = numberElse(row, kPreisbasis, 1);
    block.currency = OV_ShopPreview::itemText(row, QStringLiteral("WAEHRUNG"));
    block.unit = OV_ShopPreview::itemText(row, QStringLiteral("MASSEINHEIT"));
}

// The minimum-quantity discount: the last applying amount, else the last
// applying percentage.
double discounted(double price, const OrveloItem &row, double minimumQuantity)
{
    // A copy, because the entries are sorted here. In lower-bound order each applying entry
    // overwrites the one before it, so the highest bound that the minimum quantity reaches wins.
    // With amounts 5 from 1 and 8 from 10, a minimum of 10 turns a price of 100 into 92, and a
    // minimum of 9 gives 95.
    QList<OrveloItem> entries = row.list(QStringLiteral("PreisStaffel"));
    std::stable_sort(entries.begin(), entries.end(), OV_FieldOrder::byLowerBound);
    double amount = 0;
    double percent = 0;
    for (const OrveloItem &entry : std::as_const(entries)) {
        // An entry without a lower bound counts from 0 and so applies to every positive minimum
        // quantity.
        if (numberOr(entry, kUntergrenze, 0) > minimumQuantity
            || OV_ShopPreview::itemText(entry, QStringLiteral("KENNZEICHEN")) != QLatin1String("A"))
            continue;
        double value = 0;
        // Within one entry a readable amount hides the percentage. Amount and percentage are
        // tracked separately over the whole loop, so both can be set by different entries.
        if (OV_ShopPreview::itemNumber(entry, QStringLiteral("MONETAER"), value))
            amount = value;
        else if (OV_ShopPreview::itemNumber(entry, QStringLiteral("PROZENTUAL"), value))
            percent = value;
    }
    // An amount goes before a percentage even when the percentage came from an entry with a higher
    // bound.
    if (amount > 0)
        return price - amount;
    // 10 percent on 200 gives 200 - 200 / 100 * 10 = 180.
    if (percent > 0)
        return price - price / 100 * percent;
    return price;
}

} // namespace

// ---- blocks ----

bool OV_ShopPreview::hasValidFrom(const OrveloItem &row)
{
    // An id of -1 means the row has no such field, so it is tested before the value is read.
    // Callers use this to tell an undated row from a dated one.
    const int id = row.fieldId(QStringLiteral("GUELTIGKEITSBEGINN"));
    return id != -1 && row.value(id).toDateTime().isValid();
}

// Makes one tier for each scale entry, in stored order, and takes the reductions off basePrice
// rather than off the previous tier. With a base of 200, entries of 10 percent from 5 and 20
// percent from 50 give 180 and 160.
QList<OV_ShopPreview::PriceTier> OV_ShopPreview::discountTiers(const OrveloItem &row, double basePrice)
{
    QList<PriceTier> tiers;
    for (const OrveloItem &entry : row.list(QStringLiteral("PreisStaffel"))) {
        // A blank lower bound becomes 1 here, so the tier table starts such an entry at one unit.
        PriceTier tier{numberOr(entry, kUntergrenze, 1), 0.0};
        double value = 0;
        if (itemNumber(entry, QStringLiteral("MONETAER"), value))
            tier.price = basePrice - value;
        // Tested after the amount, without else: when an entry has both, the percentage sets the
        // tier price.
        if (itemNumber(entry, QStringLiteral("PROZENTUAL"), value))
            tier.price = basePrice - basePrice / 100 * value;
        tiers.append(tier);
    }
    return tiers;
}

// Describes one row that is not valid yet. The undiscounted price comes first as the tier from
// lowerBound and the scale entries follow it; the block's own futurePrices stay as they were, so
// blocks nest one level deep.
OV_ShopPreview::PriceBlock OV_ShopPreview::futurePriceBlock(const OrveloItem &row, double lowerBound)
{
    PriceBlock block;
    fillFromRow(block, row);
    block.validFromDate = validFrom(row).date();
    block.tiers.append({lowerBound, block.price});
    block.tiers += discountTiers(row, block.price);
    return block;
}

// Picks the row that applies now, prices it for the minimum quantity and adds a block for each
// later row. The rows come by value because they are sorted twice. Without rows the default block
// is returned, which the sections treat as having no price.
OV_ShopPreview::PriceBlock OV_ShopPreview::purchasePriceBlock(QList<OrveloItem> rows, double minimumQuantity)
{
    PriceBlock block;
    if (rows.isEmpty())
        return block;
    // Taken once, so that both loops measure the rows against the same instant.
    const QDateTime now = QDateTime::currentDateTime();
    std::stable_sort(rows.begin(), rows.end(), OV_FieldOrder::byValidFrom);
    // Points into rows and is valid only until the second sort below, which moves the rows about.
    // Everything taken from the current row has to be read before that.
    const OrveloItem *current = nullptr;
    for (const OrveloItem &row : std::as_const(rows)) {
        // No break: the last match in byValidFrom order wins. With rows from January, March and
        // June, in April the March row is current and the June row becomes a future price. Undated
        // rows count as already valid.
        if (!hasValidFrom(row) || validFrom(row) < now)
            current = &row;
    }
    if (current) {
        double price = 0;
        double basis = 0;
        // Both numbers must be readable for the block to be filled. The default basis of 1 that
        // fillFromRow would use is not accepted for a purchase price.
        if (itemNumber(*current, kPreis, price) && itemNumber(*current, kPreisbasis, basis)) {
            fillFromRow(block, *current);
            block.priceBasis = basis;
            if (hasValidFrom(*current))
                block.validFromDate = validFrom(*current).date();
            // Replaces the plain price from fillFromRow with the one at the minimum quantity,
            // while the tiers below start from the undiscounted price. For 100 with an amount of 8
            // from 10 and a minimum of 10, the block's price is 92 and its tiers are 1: 100 and
            // 10: 92.
            block.price = discounted(price, *current, minimumQuantity);
        }
        // The tiers belong to the row the price comes from.
        const double base = numberOr(*current, kPreis, 0);
        block.tiers.append({1.0, base});
        block.tiers += discountTiers(*current, base);
    }
    // This order decides how the future prices are listed, since priceTableHtml prints them as
    // they were appended.
    std::stable_sort(rows.begin(), rows.end(), OV_FieldOrder::byValidFromDescending);
    for (const OrveloItem &row : std::as_const(rows)) {
        if (validFrom(row) > now)
            block.futurePrices.append(futurePriceBlock(row, 1.0));
    }
    return block;
}

// Sales rows carry their own lower bound, so several rows with the same start together form one
// scale. For rows from 1 January at 10 from 1 and 9 from 10, and a row from 1 July at 11, a call
// in March gives the tiers 1: 10 and 10: 9 and one future block at 11.
OV_ShopPreview::PriceBlock OV_ShopPreview::salesPriceBlock(QList<OrveloItem> rows)
{
    PriceBlock block;
    if (rows.isEmpty())
        return block;
    const QDateTime now = QDateTime::currentDateTime();
    std::stable_sort(rows.begin(), rows.end(), OV_FieldOrder::salesPrices);
    // The first started row in salesPrices order is the current one, so that comparator decides
    // both which start date counts and which of its rows supplies the block's price.
    const auto current = std::find_if(rows.cbegin(), rows.cend(), [&now](const OrveloItem &row) { return validFrom(row) < now; });
    double bound = 0;
    // When the scale begins only at 2 or more there is no price for a single unit, and the whole
    // block is given up, future prices included. A row without a readable bound passes, because
    // bound starts at 0.
    if (current == rows.cend() || (itemNumber(*current, kUntergrenze, bound) && bound >= 2))
        return block;
    const QDateTime since = validFrom(*current);
    fillFromRow(block, *current);
    block.validFromDate = since.date();
    for (const OrveloItem &row : std::as_const(rows)) {
        const double lowerBound = numberElse(row, kUntergrenze, 1);
        const QDateTime from = validFrom(row);
        // Rows that started before the current ones match neither branch and drop out as
        // superseded. The current row itself matches here, so the block gets at least one tier.
        if (from == since) {
            block.tiers.append({lowerBound, numberOr(row, kPreis, 0)});
            block.tiers += discountTiers(row, block.price);
        } else if (from > now) {
            // Each later row gets a block of its own, even when several share one start date.
            block.futurePrices.append(futurePriceBlock(row, lowerBound));
        }
    }
    // Discount tiers were appended between the rows' own tiers, so the order has to be restored
    // before display.
    std::stable_sort(block.tiers.begin(), block.tiers.end(), OV_FieldOrder::byTierLowerBound);
    return block;
}

void OV_ShopPreview::loadPrices()
{
    bool ok = false;
    double minimumQuantity = articleText(QStringLiteral("BESTELLMENGEMIN")).toDouble(&ok);
    if (!ok || !(minimumQuantity > 0))
        minimumQuantity = 1;
    const QList<OrveloItem> purchase = articleList(QStringLiteral("EK_PREIS"));
    const QList<OrveloItem> retail = articleList(QStringLiteral("VK_PREIS"));
    const QList<OrveloItem> recommended = articleList(QStringLiteral("VK_M_US_Price"));
    // Tells whether there are price rows at all, not whether one applies today. With only future
    // rows the price table still appears, with "---" in the column heads.
    m_data.hasPrices = !purchase.isEmpty() || !retail.isEmpty() || !recommended.isEmpty();
    m_data.purchasePrice = purchasePriceBlock(purchase, minimumQuantity);
    m_data.retailPrice = salesPriceBlock(retail);
    m_data.recommendedRetailPrice = salesPriceBlock(recommended);
    // A copy, so it has to come after purchasePrice is set. It carries the discount for the
    // minimum quantity into orderBoxHtml.
    m_data.yourPrice = m_data.purchasePrice;
}

// ---- sections ----

QString OV_ShopPreview::priceText(double value, const QString &currency) const
{
    // Upper case because the code becomes part of the label key: "usd" looks up "currencyUSD", and
    // an empty currency looks up "currencyEUR".
    const QString code = currency.isEmpty() ? QStringLiteral("EUR") : currency.toUpper();
    // Numbers keep the German form in every language, so 1234.5 reads 1.234,50. The result is
    // finished HTML with an escaped currency label; callers insert it as it is, since escaping it
    // again would show the space entity as text.
    return QLocale(QLocale::German, QLocale::Germany).toString(value, 'f', 2) + QStringLiteral("&nbsp;")
        + escape(label(QStringLiteral("currency") + code));
}

// Any language code beginning with "de" gets 05.03.2024, and every other one gets Mar 5, 2024.
QString OV_ShopPreview::dateText(const QDate &date) const
{
    if (m_languageCode.startsWith(QLatin1String("de")))
        return QLocale(QLocale::German, QLocale::Germany).toString(date, QStringLiteral("dd.MM.yyyy"));
    return QLocale(QLocale::English, QLocale::UnitedStates).toString(date, QStringLiteral("MMM d, yyyy"));
}

// The purchase price's unit stands in for price blocks that name none, with PCE as the last
// resort. The result is a code for building label keys, not a text to display.
QString OV_ShopPreview::defaultUnit() const
{
    return m_data.purchasePrice.unit.isEmpty() ? QStringLiteral("PCE") : m_data.purchasePrice.unit;
}

QString OV_ShopPreview::tierTableHtml(const PriceBlock &block, const QString &caption, const QString &unitAbbreviation) const
{
    // A block without tiers still gets one line, made of its basis and price: basis 100 and price
    // 12.5 show as 100 and 12,50.
    const QList<PriceTier> rows = block.tiers.isEmpty() ? QList<PriceTier>{{block.priceBasis, block.price}} : block.tiers;
    QString html = caption.isEmpty() ? QString() : greyText(caption) + QStringLiteral("<br>");
    html += fill(QStringLiteral("<table width=\"100%\" cellpadding=\"2\" cellspacing=\"1\"><tr><td>%1</td><td "
                                "align=\"right\">%2</td></tr>"),
                 {greyText(label(QStringLiteral("from")) + QLatin1Char(' ') + unitAbbreviation),
                  greyText(label(QStringLiteral("Price")))});
    for (const PriceTier &tier : rows)
        html += fill(QStringLiteral("<tr bgcolor=\"%1\"><td>%2</td><td align=\"right\">%3</td></tr>"),
                     {QLatin1String(rowShadeColour), quantityText(tier.lowerBound), priceText(tier.price, block.currency)});
    return html + QStringLiteral("</table>");
}

QString OV_ShopPreview::priceTableHtml() const
{
    if (!m_data.hasPrices)
        return QString();
    const QString gross = QStringLiteral(" (") + label(QStringLiteral("gross")) + QLatin1Char(')');
    // The customized price has no source here, so its column gets a default block and shows only
    // the heading and "---". Both loops below walk this list, which keeps heads and cells in the
    // same order.
    const QList<QPair<QString, PriceBlock>> columns{
        {label(QStringLiteral("priceType_CustomizedPrice_abbr")), PriceBlock()},
        {label(QStringLiteral("priceType_PurchasePrice_abbr")), m_data.purchasePrice},
        {label(QStringLiteral("priceType_RetailPrice_abbr")), m_data.retailPrice},
        {label(QStringLiteral("priceType_RecommendedRetailPrice_abbr")) + gross, m_data.recommendedRetailPrice}};
    // Builds a key such as "code_unit_PCE_abbr". The text comes back unescaped and is escaped by
    // greyText at each use.
    const auto abbreviation = [this](const PriceBlock &block) -> QString {
        return label(QStringLiteral("code_unit_") + (block.unit.isEmpty() ? defaultUnit() : block.unit) + QStringLiteral("_abbr"));
    };
    QString html = QStringLiteral("<table width=\"100%\" cellpadding=\"4\" cellspacing=\"0\" border=\"0\"><tr>");
    for (const auto &[caption, block] : columns) {
        const QString basis = block.present
            ? QStringLiteral("/ ") + quantityText(block.priceBasis) + QLatin1Char(' ') + abbreviation(block)
            : QStringLiteral("---");
        html += fill(QStringLiteral("<td align=\"center\" valign=\"top\" width=\"25%\">%1<br>%2</td>"),
                     {escape(caption), greyText(basis)});
    }
    html += QStringLiteral("</tr><tr>");
    for (const auto &[caption, block] : columns) {
        QString cell;
        if (block.present) {
            const QString unit = abbreviation(block);
            const QString since = block.validFromDate.isValid()
                ? label(QStringLiteral("since")) + QLatin1Char(' ') + dateText(block.validFromDate)
                : QString();
            cell = tierTableHtml(block, since, unit);
            // Future prices reuse the current block's unit abbreviation, and their caption says
            // "from" where the current one says "since".
            for (const PriceBlock &future : block.futurePrices)
                cell += QStringLiteral("<br>")
                    + tierTableHtml(future, label(QStringLiteral("from")) + QLatin1Char(' ') + dateText(future.validFromDate), unit);
        }
        html += fill(QStringLiteral("<td valign=\"top\">%1</td>"), {cell});
    }
    html += QStringLiteral("</tr></table>");
    // Gives plain text of the form "abbreviation = name;". The joined line is escaped once at the
    // end, so nothing may be escaped here.
    const auto legend = [this](const char *type, const QString &suffix) -> QString {
        const QString key = QStringLiteral("priceType_") + QLatin1String(type);
        return label(key + QStringLiteral("_abbr")) + suffix + QStringLiteral(" = ") + label(key) + QLatin1Char(';');
    };
    const QStringList parts{legend("CustomizedPrice", QString()), legend("PurchasePrice", QString()),
                            legend("RetailPrice", QString()), legend("RecommendedRetailPrice", gross)};
    return html
        + fill(QStringLiteral("<p align=\"right\" style=\"font-size:11px; color:%1;\">%2</p>"),
               {QLatin1String(mutedColour), escape(parts.join(QLatin1Char(' ')))});
}

QString OV_ShopPreview::priceInfoHtml() const
{
    QString html;
    if (m_data.hasPrices)
        html = fill(QStringLiteral("<span style=\"color:%1;\">%2</span><br>"),
                    {QLatin1String(mutedColour), escape(label(QStringLiteral("PriceInformation"))) + QStringLiteral(" &#9432;")});
    html += QStringLiteral("<table cellpadding=\"1\" cellspacing=\"0\">");
    struct Row
    {
        QString caption;
        // Points into m_data, which this const method leaves alone, so the blocks need no copy.
        const PriceBlock *block;
        bool withTiers;
    };
    const QList<Row> rows{
        {label(QStringLiteral("priceType_PurchasePrice_abbr")), &m_data.purchasePrice, true},
        {label(QStringLiteral("priceType_RetailPrice_abbr")), &m_data.retailPrice, false},
        {label(QStringLiteral("priceType_RecommendedRetailPrice_abbr")) + QStringLiteral(" (") + label(QStringLiteral("gross"))
             + QLatin1Char(')'),
         &m_data.recommendedRetailPrice, false}};
    for (const Row &row : rows) {
        const PriceBlock &block = *row.block;
        // A price of 0 or less is left out together with its tiers.
        if (!block.present || !(block.price > 0))
            continue;
        const QString unitName =
            escape(label(QStringLiteral("code_unit_") + (block.unit.isEmpty() ? defaultUnit() : block.unit)));
        html += fill(QStringLiteral("<tr><td>%1:</td><td align=\"right\">&nbsp;%2&nbsp;&nbsp;/</td><td "
                                    "align=\"right\">&nbsp;%3</td><td>&nbsp;%4</td></tr>"),
                     {escape(row.caption), priceText(block.price, block.currency), quantityText(block.priceBasis), unitName});
        if (!row.withTiers)
            continue;
        for (const PriceTier &tier : block.tiers) {
            // The line above already shows the price for the basis quantity. With basis 1 the tier
            // from 1 is skipped and a tier from 10 is listed.
            if (tier.lowerBound == block.priceBasis)
                continue;
            html += fill(QStringLiteral("<tr><td></td><td align=\"right\">%1&nbsp;&nbsp;/</td><td align=\"right\">&nbsp;%2 "
                                        "%3</td><td>&nbsp;%4</td></tr>"),
                         {priceText(tier.price, block.currency), escape(label(QStringLiteral("from"))),
                          quantityText(tier.lowerBound), unitName});
        }
    }
    html += QStringLiteral("</table>");
    if (m_data.outerPackages.isEmpty())
        return html;
    // Sorted in a copy, since a const method cannot reorder m_data.
    QList<OuterPackageEntry> packages = m_data.outerPackages;
    std::stable_sort(packages.begin(), packages.end(),
                     [](const OuterPackageEntry &a, const OuterPackageEntry &b) { return a.count < b.count; });
    html += fill(QStringLiteral("<br><table width=\"100%\" cellpadding=\"1\" cellspacing=\"0\"><tr><td "
                                "width=\"46%\">%1</td><td>%2</td></tr>"),
                 {greyText(label(QStringLiteral("OuterPackage"))), greyText(label(QStringLiteral("EAN")))});
    // Up to three packages are all listed. From four on only the one with the smallest count is
    // shown, and the arrow row below stands for the rest, so both conditions have to change
    // together.
    const qsizetype shown = packages.size() > 3 ? 1 : packages.size();
    for (qsizetype i = 0; i < shown; ++i) {
        const OuterPackageEntry &entry = packages.at(i);
        const QString unit = entry.unit.isEmpty()
            ? QString()
            : QLatin1Char(' ') + escape(label(QStringLiteral("code_unit_") + entry.unit));
        html += fill(QStringLiteral("<tr><td>%1%2</td><td>%3</td></tr>"), {QString::number(entry.count), unit, escape(entry.ean)});
    }
    if (packages.size() > 3)
        html += fill(QStringLiteral("<tr><td colspan=\"2\" style=\"color:%1;\">&#9662;</td></tr>"), {QLatin1String(accentColour)});
    return html + QStringLiteral("</table>");
}

QString OV_ShopPreview::orderBoxHtml() const
{
    QString html;
    // The quantity box needs an orderable article with a minimum quantity. A non-orderable article
    // gets the reason below instead.
    if (m_data.orderable && !m_data.minimumOrderQuantity.isEmpty())
        html += greyText(label(QStringLiteral("Amount")))
            + fill(QStringLiteral("<br><table cellpadding=\"4\" cellspacing=\"0\" bgcolor=\"%1\"><tr><td><table "
                                  "width=\"80\" cellpadding=\"3\" cellspacing=\"0\" bgcolor=\"#ffffff\"><tr><td "
                                  "align=\"right\">%2</td></tr></table></td></tr></table>"),
                   {QLatin1String(frameColour), escape(formatNumber(m_data.minimumOrderQuantity))});
    if (!m_data.orderable) {
        QString reason = label(QStringLiteral("product_notOrderable"));
        // The status becomes part of the label key and adds detail after a colon. An empty status
        // or "90E" leaves the general reason alone.
        if (!m_data.status.isEmpty() && m_data.status != QLatin1String("90E"))
            reason += QStringLiteral(": ") + label(QStringLiteral("product_status_") + m_data.status);
        html += greyText(label(QStringLiteral("Deliverability"))) + QStringLiteral("<br>") + escape(reason);
    }
    // Shown for non-orderable articles as well. The price already includes the discount reached at
    // the minimum quantity, as loadPrices copied it from the purchase price.
    const PriceBlock &yours = m_data.yourPrice;
    if (yours.present) {
        html += QStringLiteral("<br><br>") + greyText(label(QStringLiteral("YourPrice")));
        html += fill(QStringLiteral("<br><span style=\"font-size:24px; color:%1;\">%2</span>"),
                     {QLatin1String(accentColour), priceText(yours.price, yours.currency)});
        html += fill(QStringLiteral("<br>%1 %2&nbsp;%3"),
                     {escape(label(QStringLiteral("per"))), quantityText(yours.priceBasis),
                      escape(label(QStringLiteral("code_unit_") + (yours.unit.isEmpty() ? QStringLiteral("PCE") : yours.unit)))});
    }
    return html;
}
