// The check of imported articles before they are saved: key fields,
// repeated detail entries, empty, invalid and repeated EANs, code-list
// values, and for partner files package articles without their base.

#include "import/OV_ImportWorker.h"

#include "core/OV_EanCheck.h"
#include "core/datadef/OV_DataDef.h"

#include <QCoreApplication>
#include <QSet>

namespace {
namespace importcheck {

// These names read the values from the article and also serve as field names in the partner
// errors.
const QString eanField = QStringLiteral("EAN");
const QString originField = QStringLiteral("URSPRUNGSSORTIMENT");
const QString outerEanField = QStringLiteral("UMVERPACKUNGEAN");

// "datadefId : <id> -- key fields :    " and per key field "   n: name -- value".
QString duplicateKeyText(const OrveloItem &entry)
{
    const OV_DataDef &def = entry.dataDef();
    QString text = QStringLiteral("datadefId : ") + QString::number(def.id()) + QStringLiteral(" -- key fields :    ");
    int n = 0;
    for (int fieldId : def.keyFieldIds()) {
        const QVariant value = entry.value(fieldId);
        // A QUuid is written with its own toString, in braces; other types use the conversion of
        // QVariant.
        const QString shown = value.metaType().id() == QMetaType::QUuid ? value.toUuid().toString() : value.toString();
        text += QStringLiteral("   ") + QString::number(++n) + QStringLiteral(": ")
                + def.fieldNamesById().value(fieldId) + QStringLiteral(" -- ") + shown;
    }
    return text;
}

// For the name "Price" and the fields "Country" and "From" this gives "Price:Country,From".
QString missingText(const QString &name, const QStringList &fields)
{
    return name + QLatin1Char(':') + fields.join(QLatin1Char(','));
}

// Finds repeated entries without changing the article: the search runs on a copy. The copy is
// detached first, as it may still share data with the original.
QList<OrveloItem> duplicatesOf(const Orvelo_Artikel &article)
{
    Orvelo_Artikel copy = article;
    copy.detach();
    QList<OrveloItem> duplicates;
    OrveloItem::removeDuplicateEntries(copy, duplicates);
    return duplicates;
}

bool isNullValue(const QVariant &value)
{
    // In Qt 6 a QVariant holding a null QString is not null itself, hence the extra test. An empty
    // string that is not null counts as a value, so an article with such an origin goes to the
    // group with origin.
    return !value.isValid() || value.isNull() || (value.metaType().id() == QMetaType::QString && value.toString().isNull());
}

// Every row made here says "No" for imported, whatever its status. The file name is not set.
OV_ImportProtocol protocolRow(int status, const QString &ean, const QString &message)
{
    OV_ImportProtocol row;
    row.setStatus(status);
    row.setEan(ean);
    row.setError(message);
    row.setImported(QStringLiteral("No"));
    return row;
}

} // namespace importcheck
} // namespace

OV_ImportError OV_ImportWorker::importError(int type, int code, const QString &ean, const QString &message,
                                            const QString &fieldName, const QVariant &value, bool basicArticle)
{
    OV_ImportError error(message, code, ean);
    error.setErrorType(type);
    error.setFieldName(fieldName);
    // An invalid QVariant means that no single value is to blame, as for repeated entries; the
    // offending value then stays unset.
    if (value.isValid())
        error.setOffendingValue(value.toString());
    error.setBasicArticle(basicArticle);
    return error;
}

// Collects all invalid values of an article into a single warning. Without a list for the
// warnings, nothing is reported.
void OV_ImportWorker::checkCodeListValues(Orvelo_Artikel &article, QList<OV_ImportError> *warnings)
{
    QHash<QString, QStringList> invalid;
    article.checkValidListValues(invalid);
    if (invalid.isEmpty() || !warnings)
        return;
    QString text;
    // The key "Color" with the values "red" and "blue" adds "Color:red ; blue ; ". The order of
    // the keys is not fixed, as they come from a QHash.
    for (auto it = invalid.cbegin(); it != invalid.cend(); ++it) {
        text += it.key() + QLatin1Char(':');
        for (const QString &value : it.value())
            text += value + QStringLiteral(" ; ");
    }
    warnings->append(importError(CodeListValueType, 0, article.ean(), tr("invalid codelist value: %1").arg(text)));
}

// Checks the articles, sorts the accepted ones into two lists and asks through errorInfo whether
// to go on. The lists are filled before the question, so the caller must look at the result before
// using them.
int OV_ImportWorker::validateArticles(QList<Orvelo_Artikel> &articles, QList<Orvelo_Artikel> *withoutOrigin,
                                      QList<Orvelo_Artikel> *withOrigin, QList<OV_ImportError> *errors,
                                      bool checkCodeLists, bool ignoreErrors)
{
    emitProgress(OV_WorkerInfo::DetailMaximum, int(articles.size()));
    QList<OV_ImportError> found;
    QList<OV_ImportError> warnings;
    // Two sets, because the same EAN may occur once with and once without an origin; only a repeat
    // within one group is a duplicate.
    QSet<QString> eansWithout;
    QSet<QString> eansWith;
    for (qsizetype i = 0; i < articles.size(); ++i) {
        emitProgress(OV_WorkerInfo::DetailValue, int(i));
        // On a stop, errors is left untouched, while the two target lists may already hold some
        // articles.
        if (stopRequested())
            return ValidationAborted;
        Orvelo_Artikel &article = articles[i];
        const QString ean = article.value(importcheck::eanField).toString();
        QHash<QString, QStringList> missing;
        article.checkKeyFields(missing);
        // Missing key fields and repeated entries are reported but don't drop the article. If the
        // import goes on, it is still handed over, provided its EAN passes.
        for (auto it = missing.cbegin(); it != missing.cend(); ++it)
            found.append(importError(KeyFieldsMissingType, 0, ean,
                                     tr("fields not set : %1").arg(importcheck::missingText(it.key(), it.value()))));
        for (const OrveloItem &duplicate : importcheck::duplicatesOf(article))
            found.append(importError(DuplicateEntryType, 0, ean,
                                     tr("Duplicate entry , key fields : %1").arg(importcheck::duplicateKeyText(duplicate))));
        if (ean.isEmpty()) {
            found.append(importError(0, -1, ean, tr("EAN is empty, article ignored ")));
            continue;
        }
        if (!checkEan(found, ean))
            continue;
        // Placed after the EAN checks, so an article ignored there gives no code-list warning. A
        // repeated EAN is found only later, so that article can still give one.
        if (checkCodeLists)
            checkCodeListValues(article, &warnings);
        const bool hasOrigin = !importcheck::isNullValue(article.value(importcheck::originField));
        QSet<QString> &seen = hasOrigin ? eansWith : eansWithout;
        if (seen.contains(ean)) {
            found.append(importError(0, -1, ean, tr("Duplicate EAN %1. Only the first will be added").arg(ean)));
            continue;
        }
        seen.insert(ean);
        // A null list just means the caller doesn't want this group; its articles are checked all
        // the same.
        QList<Orvelo_Artikel> *target = hasOrigin ? withOrigin : withoutOrigin;
        if (target)
            target->append(article);
    }
    // Added to what the list already holds, and before the question, so the findings are there
    // even if the import is aborted.
    if (errors)
        *errors += found + warnings;
    if (!found.isEmpty()) {
        // The answer is the return value of the connected slot. With no slot connected, Qt returns
        // false, which aborts the import unless ignoreErrors is set.
        const bool goOn = emit errorInfo(OV_WorkerInfo(found + warnings));
        if (!goOn && !ignoreErrors) {
            emit progressInfo(m_jobId, OV_WorkerInfo(tr("Import aborted ...")));
            return ValidationAborted;
        }
    }
    // Also reached when errors were accepted above, so with errors and warnings errorInfo is
    // emitted twice. A refusal here gives ValidationWarnings instead of ValidationAborted.
    if (!warnings.isEmpty()) {
        const bool goOn = emit errorInfo(OV_WorkerInfo(found + warnings));
        if (goOn || ignoreErrors)
            return ValidationGoOn;
        emit progressInfo(m_jobId, OV_WorkerInfo(tr("Found some warnings ...")));
        return ValidationWarnings;
    }
    return ValidationGoOn;
}

// Judges one article and collects errors, protocol rows and the EANs seen in check, which must be
// the same object for the whole file. Unlike validateArticles, it refuses an article with missing
// key fields.
OV_ImportWorker::PartnerVerdict OV_ImportWorker::checkPartnerArticle(Orvelo_Artikel &article, PartnerCheck &check)
{
    const QString ean = article.value(importcheck::eanField).toString();
    // An article without an outer package EAN is a base article; one with it is a package that
    // refers to its base.
    const bool basic = article.outerPackageEan().isEmpty();
    QHash<QString, QStringList> missing;
    article.checkKeyFields(missing);
    if (!missing.isEmpty()) {
        for (auto it = missing.cbegin(); it != missing.cend(); ++it) {
            const QString message = tr("fields not set : %1").arg(importcheck::missingText(it.key(), it.value()));
            check.found.append(importError(KeyFieldsMissingType, 0, ean, message, it.key(),
                                           it.value().join(QLatin1Char(',')), basic));
            check.rows.append(importcheck::protocolRow(OV_ImportProtocol::CheckFailed, ean, message));
        }
        return PartnerVerdict::Refused;
    }
    // Repeated entries are reported, but the verdict is left to the EAN checks below.
    for (const OrveloItem &duplicate : importcheck::duplicatesOf(article)) {
        const QString message = tr("Duplicate entry , key fields : %1").arg(importcheck::duplicateKeyText(duplicate));
        check.found.append(importError(DuplicateEntryType, 0, ean, message, QString::number(duplicate.dataDef().id()),
                                       QVariant(), basic));
        check.rows.append(importcheck::protocolRow(OV_ImportProtocol::CheckFailed, ean, message));
    }
    if (ean.isEmpty()) {
        const QString message = tr("EAN is empty, article ignored ");
        check.found.append(importError(DuplicateEntryType, 0, ean, message, importcheck::eanField, ean, basic));
        check.rows.append(importcheck::protocolRow(OV_ImportProtocol::Handled, ean, message));
        return PartnerVerdict::Refused;
    }
    // A separate list, so that just the message is taken over into an error that also names the
    // field, the value and the kind of article.
    QList<OV_ImportError> eanErrors;
    if (!checkEan(eanErrors, ean)) {
        const QString message = eanErrors.isEmpty() ? QString() : eanErrors.first().message();
        check.found.append(importError(DuplicateEntryType, 0, ean, message, importcheck::eanField, ean, basic));
        return PartnerVerdict::Refused;
    }
    // Reached only with complete key fields and an accepted EAN, so a base that failed there is
    // unknown later and its packages are refused. Bases with an origin count too.
    if (basic)
        check.basicEans.insert(ean);
    const bool hasOrigin = !importcheck::isNullValue(article.value(importcheck::originField));
    QSet<QString> &seen = hasOrigin ? check.eansWith : check.eansWithout;
    if (seen.contains(ean)) {
        const QString message = tr("Duplicate EAN %1. Only the first will be added").arg(ean);
        check.found.append(importError(DuplicateEntryType, 0, ean, message, importcheck::eanField, ean, basic));
        check.rows.append(importcheck::protocolRow(OV_ImportProtocol::CheckFailed, ean, message));
        return PartnerVerdict::Refused;
    }
    seen.insert(ean);
    return hasOrigin ? PartnerVerdict::WithOrigin : PartnerVerdict::WithoutOrigin;
}

// Needs the basicEans of all articles, so it must not run before the first pass is through. An
// empty outer EAN means the article is a base itself and needs no other.
bool OV_ImportWorker::partnerBaseAccepted(const QString &ean, const QString &outerEan, PartnerCheck &check)
{
    if (outerEan.isEmpty() || check.basicEans.contains(outerEan))
        return true;
    const QString message = tr("Base article is not valid. Base article EAN: %1").arg(outerEan);
    check.found.append(importError(InvalidBaseType, 0, ean, message, importcheck::outerEanField, outerEan, false));
    check.rows.append(importcheck::protocolRow(OV_ImportProtocol::CheckFailed, ean, message));
    return false;
}

// Works in two passes and asks no question: refused articles are left out and the rest goes on.
// The result is true in every case; what was refused shows in errors and protocol.
bool OV_ImportWorker::validatePartnerArticles(QList<Orvelo_Artikel> &articles, QList<Orvelo_Artikel> *withoutOrigin,
                                              QList<Orvelo_Artikel> *withOrigin, QList<OV_ImportError> *errors,
                                              QList<OV_ImportProtocol> *protocol)
{
    setDetailMaximum(int(articles.size()));
    PartnerCheck check;
    // Articles without origin wait here until all bases are known. A package at place 1 whose base
    // comes at place 9 is thus still accepted.
    QList<Orvelo_Artikel> without;
    for (qsizetype i = 0; i < articles.size(); ++i) {
        emitProgress(OV_WorkerInfo::DetailValue, int(i));
        Orvelo_Artikel &article = articles[i];
        const PartnerVerdict verdict = checkPartnerArticle(article, check);
        // Articles with an origin are handed over at once, without the base check.
        if (verdict == PartnerVerdict::WithOrigin) {
            if (withOrigin)
                withOrigin->append(article);
        } else if (verdict == PartnerVerdict::WithoutOrigin) {
            without.append(article);
        }
    }
    // std::as_const keeps the loop from detaching the list, which would copy it if it were shared.
    for (const Orvelo_Artikel &article : std::as_const(without)) {
        if (!partnerBaseAccepted(article.value(importcheck::eanField).toString(), article.outerPackageEan(), check))
            continue;
        if (withoutOrigin)
            withoutOrigin->append(article);
    }
    if (errors)
        *errors += check.found;
    if (protocol)
        *protocol += check.rows;
    return true;
}
