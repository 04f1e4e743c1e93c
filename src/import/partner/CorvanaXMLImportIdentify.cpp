// Identification of a partner document's article: the identifying elements
// into the base article, the manufacturer, and the checks that refuse a
// document (EAN, article number, validation values, repeats).
#include "import/partner/CorvanaXMLImport.h"

#include "core/OV_EanCheck.h"
#include "core/datadef/OV_DataObjectManager.h"
#include "core/items/OV_ImportError.h"
#include "core/items/Orvelo_Artikel.h"
#include "import/OV_ImportLogRows.h"

#include <QCoreApplication>
#include <QDomElement>

#include <exception>
#include <memory>

namespace {
namespace corvanaident {

QString tr(const char *text)
{
    return QCoreApplication::translate("CorvanaXMLImport", text);
}

// PackageEAN of every Package of every Packages, in document order.
QStringList packageEans(const QDomElement &item)
{
    // One entry for each Package, even without an EAN, as the missing text is appended too. Users
    // of the list have to skip empty entries.
    QStringList eans;
    for (QDomElement packages = item.firstChildElement(QStringLiteral("Packages")); !packages.isNull();
         packages = packages.nextSiblingElement(QStringLiteral("Packages"))) {
        for (QDomElement package = packages.firstChildElement(QStringLiteral("Package")); !package.isNull();
             package = package.nextSiblingElement(QStringLiteral("Package")))
            eans.append(CorvanaXMLImport::childElementText(package, {QStringLiteral("PackageEAN")}));
    }
    return eans;
}

} // namespace corvanaident
} // namespace

// Copies each configured element path into its field of the base article. Without an EAN
// afterwards the result is false and no error is added here; importFile writes the protocol row.
bool CorvanaXMLImport::readMappedFields(const QDomElement &item, QList<Orvelo_Artikel> &articles,
                                        QList<OV_ImportError> &errors)
{
    Orvelo_Artikel &base = articles.first();
    // Declared outside the try block so that the handler can name the text being stored when the
    // exception came.
    QString lastText;
    try {
        for (auto it = m_tables.fieldElementPaths.cbegin(); it != m_tables.fieldElementPaths.cend(); ++it) {
            lastText = childElementText(item, it.value());
            // A path that leads nowhere is stored as null text, so the field is overwritten in
            // that case as well.
            base.setValue(it.key(), lastText);
        }
        // Taken from the article, not from the document, because the table decides which element
        // fills the EAN.
        m_itemEan = base.ean();
        return !m_itemEan.isEmpty();
    } catch (const std::exception &e) {
        errors.append(itemError(17, exceptionText(e), QStringLiteral("ItemEAN"), base.ean(), lastText, true));
        return false;
    }
}

// Sets the manufacturer's name and, if the plant is known, its number. A missing or unknown plant,
// or a number that cannot be converted, does not refuse the document: the result is false only
// after an exception.
bool CorvanaXMLImport::readManufacturer(const QDomElement &item, QList<Orvelo_Artikel> &articles,
                                        QList<OV_ImportError> &errors)
{
    Orvelo_Artikel &base = articles.first();
    QString key;
    try {
        const QDomElement plant = item.firstChildElement(QStringLiteral("ItemPlant"));
        // A plant element without a code list leaves the key empty, and the lookup is then skipped
        // without an error.
        if (hasCodeList(plant))
            key = codeKey(plant).trimmed();
        if (!key.isEmpty()) {
            const auto found = m_mapping->herstellerILNMapping.constFind(key);
            if (found == m_mapping->herstellerILNMapping.cend()) {
                errors.append(itemError(17, key + corvanaident::tr("is not found in PlantGln Table."),
                                        QStringLiteral("ItemPlant"), base.ean(), key, true));
            } else {
                // Supplies the data definition for the conversion; nothing is stored in it, and it
                // is freed at the end of the block. If it cannot be created, the base article's
                // own definition serves instead.
                const std::unique_ptr<OrveloItem> scratch(
                    OV_DataObjectManager::instance()->createItem(QStringLiteral("article")));
                QVariant value;
                int fieldId = 0;
                const OrveloItem &target = scratch ? *scratch : static_cast<const OrveloItem &>(base);
                if (convertFieldValue(found.value().trimmed(), value, fieldId, target, QStringLiteral("HERSTELLERILN"),
                                      base.ean(), errors))
                    base.setValue(fieldId, value);
            }
        }
        // Independent of the plant. processItem later carries this name over to the other articles
        // of the document.
        base.setValue(QStringLiteral("HERSTELLER"), QStringLiteral("CORVANA"));
        return true;
    } catch (const std::exception &e) {
        errors.append(itemError(17, exceptionText(e), QStringLiteral("ItemPlant"), base.ean(), key, true));
        return false;
    }
}

// Checks the raw elements in a fixed order: configured values, EAN present, number present, EAN
// valid, repeat within the run, repeated package EANs. The first failure is reported and ends the
// check, so a document refused here gets one reason even if several apply.
bool CorvanaXMLImport::readItemIdentifiers(const QDomElement &item, QList<OV_ImportError> &errors,
                                           QList<OV_ImportProtocol> &protocol)
{
    // Emptied first, so that a document refused before its EAN is verified does not leave the EAN
    // read from the mapped fields behind.
    m_itemEan.clear();
    const QString ean = childElementText(item, {QStringLiteral("ItemEAN")});
    const QString number = childElementText(item, {QStringLiteral("ItemNumber")});
    // Sorted by name: the first failing entry is the same in every run.
    for (const FieldCondition &entry : m_mapping->validationMapping) {
        // An entry without a field name is no condition and is ignored.
        if (entry.field.isEmpty())
            continue;
        QString text = childElementText(item, {entry.field});
        if (text.isNull())
            text = QString(QLatin1String(""));
        if (!entry.values.contains(text)) {
            report(0, 0, corvanaident::tr("No valid %1 entry found").arg(entry.field), errors, protocol);
            return false;
        }
    }
    if (ean.isEmpty()) {
        report(0, 0, corvanaident::tr("Error while processing file. Article EAN is empty. File not imported."), errors,
               protocol);
        return false;
    }
    if (number.isEmpty()) {
        report(0, 0, corvanaident::tr("Error while processing file. Article number is empty. File not imported."),
               errors, protocol);
        return false;
    }
    // The details checkEan adds are dropped, because the refusal below is reported with its own
    // message for the whole document.
    QList<OV_ImportError> ignored;
    if (!checkEan(ignored, ean)) {
        report(1, 18,
               corvanaident::tr("Error while processing file. Article EAN: \"%1\" is not valid. File not imported.")
                   .arg(ean),
               errors, protocol);
        return false;
    }
    m_itemEan = ean;
    // Compares with the documents already imported in this run. If EAN 4001 with number 77 was
    // imported, "4001_77" is in the set and a second such document is refused, while 4001 with
    // number 78 passes.
    if (m_importedKeySet.contains(ean + QLatin1Char('_') + number)) {
        report(2, 9,
               corvanaident::tr("Error while processing file. Article EAN: \"%1\" with Manufacturer Nr: \"%2\" is a "
                                "duplicate.")
                   .arg(ean, number),
               errors, protocol);
        return false;
    }
    const QStringList packages = corvanaident::packageEans(item);
    for (const QString &packageEan : packages) {
        // Missing EANs may repeat, and so may the item's own EAN. With item EAN 100 and packages
        // 100, 100, 200, 200, the entries 100 are passed over and the first 200 is counted twice
        // and refuses the document.
        if (packageEan.isEmpty() || packageEan == ean || packages.count(packageEan) < 2)
            continue;
        report(2, 9,
               corvanaident::tr("Error while processing file. Package EAN: \"%1\" is duplicate. File not imported.")
                   .arg(packageEan),
               errors, protocol);
        return false;
    }
    return true;
}
