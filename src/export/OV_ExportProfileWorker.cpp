/*
 * Reads an assortment's articles and writes them with header and groups to an exchange file under
 * a temporary name, collecting in the job what the publish step has to store. exportArticles()
 * works on a loaded list, exportAssortmentArticles() on pages read ahead by other threads; both
 * feed exportBatches() through a batch source. There a batch is priced, resolved, validated,
 * completed and written, in that order. Failures pass through reportError(), whose counter also
 * reveals errors of calls that return nothing. A failed or cancelled export returns false and
 * removes its temporary file.
 */
#include "export/OV_ExportProfileWorker.h"

#include "core/FileHelpers.h"
#include "core/QtCompat.h"

#include "core/datadef/OV_DataObjectManager.h"
#include "core/items/OV_GroupItem.h"
#include "core/items/OV_GroupMap.h"
#include "core/items/OV_Supplier.h"
#include "core/items/OV_UuidValue.h"
#include "core/items/Orvelo_Client.h"
#include "core/datadef/OV_WhereElement.h"
#include "db/OV_DynamicDbObject.h"
#include "db/OV_NativeRows.h"
#include "db/OV_SqlValue.h"
#include "db/OV_SqlValueReader.h"
#include "db/OV_TableFailure.h"
#include "db/OV_TransactionScope.h"
#include "db/Orvelo_DB_Object.h"
#include "db/dialect/OV_SqlDialect.h"
#include "db/dialect/OV_SqlDriver.h"
#include "db/tables/OV_ArticlePublishState_Db_Object.h"
#include "db/tables/OV_AssortmentXTargetSystem_DB_Object.h"
#include "db/tables/OV_Supplier_DB_Object.h"
#include "db/tables/OV_TargetSystem_DB_Object.h"
#include "db/tables/Orvelo_Artikel_Db_Object.h"
#include "db/tables/Orvelo_Assortment_Db_Object.h"
#include "db/tables/Orvelo_Client_Db_Object.h"
#include "validation/OV_ValidationWorker.h"
#include "xml/Orvelo_Adresse.h"
#include "xml/Orvelo_Lieferant.h"
#include "xml/Orveloxml_StreamWriter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QWaitCondition>
#include <QScopeGuard>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryFile>
#include <QThreadPool>

#include <vector>

namespace {

// Where definition of the publish states of one channel and assortment.
constexpr int ByChannelAndAssortment = 3;

using ItemTable = Orvelo_DB_Object<OrveloItem>;

QString withoutBraces(const QUuid &id)
{
    return id.toString(QUuid::WithoutBraces);
}

QUuid uuidOf(const QVariant &value)
{
    return OV_UuidValue::read(value);
}

// The rows of a select of an EAN and an id column, through the database
// library's own reader where the driver has one (a row's values are read
// only when asked for), else through QSqlQuery.
class KeyRows
{
public:
    KeyRows(const QSqlDatabase &db, const QList<OV_SqlField> &fields, const QString &ean, const QString &id)
        : m_db(db), m_query(db), m_reader(keyColumns(fields, ean, id))
    {
    }

    // sql run with values bound by position; false with error() set.
    bool exec(const QString &sql, const QVariantList &values)
    {
        // The native reader converts by column type, so it is tried when both columns were found
        // with the expected types. An error it sets ends the call. Without an error, but with no
        // reader or fewer than two columns, the same statement runs again through QSqlQuery.
        if (m_reader.columnType(0) == QMetaType::QString && m_reader.columnType(1) == QMetaType::QUuid) {
            m_native = OV_NativeRows::open(m_db, sql, values, &m_error, OV_NativeRows::Reading::Streamed);
            if (m_error.isValid())
                return false;
            if (m_native && m_native->columnCount() >= 2)
                return true;
            m_native.reset();
        }
        m_query.setForwardOnly(true);
        bool ok = m_query.prepare(sql);
        if (ok) {
            for (const QVariant &value : values)
                m_query.addBindValue(value);
            ok = m_query.exec();
        }
        if (!ok)
            m_error = m_query.lastError();
        return ok;
    }
    bool next() { return m_native ? m_native->next() : m_query.next(); }
    // The error of exec, or the one that ended the rows early.
    QSqlError error() const { return m_native && !m_error.isValid() ? m_native->error() : m_error; }
    QString ean()
    {
        return (m_native ? m_native->value(0, m_reader) : OV_SqlValue::fromSql(m_query.value(0), QMetaType::QString))
            .toString();
    }
    QUuid id()
    {
        return uuidOf(m_native ? m_native->value(1, m_reader) : OV_SqlValue::fromSql(m_query.value(1), QMetaType::QUuid));
    }

private:
    // The table's columns ean and id (a column not found stays untyped).
    static QList<OV_SqlField> keyColumns(const QList<OV_SqlField> &fields, const QString &ean, const QString &id)
    {
        // The positions are fixed: 0 is the EAN, 1 the id. ean() and id() read by these numbers,
        // so the statement given to exec() has to select the columns in this order.
        QList<OV_SqlField> columns{OV_SqlField(), OV_SqlField()};
        for (const OV_SqlField &field : fields) {
            if (field.name() == ean)
                columns[0] = field;
            else if (field.name() == id)
                columns[1] = field;
        }
        return columns;
    }

    QSqlDatabase m_db;
    QSqlQuery m_query;
    OV_SqlValueReader m_reader;
    std::unique_ptr<OV_NativeRows> m_native;
    QSqlError m_error;
};

bool isEmptyValue(const QVariant &value)
{
    // Empty means without text: an invalid or null value and "" count, while a number 0 or a false
    // does not, because it converts to a non-empty string.
    return !value.isValid() || value.isNull() || value.toString().isEmpty();
}

// An article an export without packages writes: one without base article
// and without UMVERPACKUNGEAN, or one whose base article is there and has
// no UMVERPACKUNGEAN.
template<typename Bases>
bool isOutsidePackages(const Orvelo_Artikel &a, const Bases &baseById)
{
    static const QString outerEan = QStringLiteral("UMVERPACKUNGEAN");
    if (a.baseArticleId().isNull())
        return isEmptyValue(a.value(outerEan));
    // An article whose base article is not in baseById counts as a package. The caller therefore
    // has to load the base articles of the whole list before it asks, or articles are dropped for
    // want of their base.
    const auto base = baseById.constFind(a.baseArticleId());
    return base != baseById.constEnd() && isEmptyValue(base.value().value(outerEan));
}

// Target-system rows by type and name -> id.
using TargetSystemIds = QHash<int, QHash<QString, QUuid>>;

// One target system and the header flag it switches on. The type belongs to the key, since F_Mail
// exists under 20 and under 30, and the element can differ from the name: AG_PREIS sets AG_PREISE.
struct FlagRow
{
    int type;
    const char *name;
    const char *element;
};

const FlagRow kFlagRows[] = {
    {10, "Shop", "SHOP"},
    {10, "Media", "MEDIA"},
    {10, "Ordercheck", "ORDERCHECK"},
    {20, "F_Mail", "F_MAIL"},
    {20, "F_SINFOS", "F_SINFOS"},
    {20, "F_Pricat", "F_PRICAT"},
    {20, "F_CEPFM", "F_CEPFM"},
    {20, "F_ORVELOXML", "F_ORVELOXML"},
    {30, "F_Mail", "F_MAIL"},
    {30, "F_SINFOS", "F_SINFOS"},
    {30, "F_Pricat", "F_PRICAT"},
    {30, "F_CEPFM", "F_CEPFM"},
    {30, "F_ORVELOXML", "F_ORVELOXML"},
    {40, "AG_BASIS", "AG_BASIS"},
    {40, "AG_PREIS", "AG_PREISE"},
    {40, "AG_LOGISTIK", "AG_LOGISTIK"},
    {40, "AG_REFERENZEN", "AG_REFERENZEN"},
    {40, "AG_MEDIEN", "AG_MEDIEN"},
    {40, "AG_KLASSIFIKATION", "AG_KLASSIFIKATION"},
    {40, "AG_STAFFELGRUPPEN", "AG_STAFFELGRUPPEN"},
    {40, "AG_KALKULATIONSGRUPPEN", "AG_KALKULATIONSGRUPPEN"},
    {40, "AG_MARKETINGARTIKEL", "AG_MARKETINGARTIKEL"},
    {40, "AG_GRUPPENSYSTEM", "AG_GRUPPENSYSTEM"},
    {40, "AG_ARTIKELGRUPPENZUO", "AG_ARTIKELGRUPPENZUO"},
    {40, "AG_MARKETINGARTIKELZUO", "AG_MARTIKELGRUPPENZUO"},
};

// The fields a package takes from its content article, then the field that
// names the content article.
QStringList packageFieldNames()
{
    return {QStringLiteral("HERSTELLER"),     QStringLiteral("ARTIKELNUMMERHST"), QStringLiteral("MARKENNAME"),
            QStringLiteral("TEXT1"),          QStringLiteral("TEXT2"),            QStringLiteral("ZOLLTARIFNUMMER"),
            QStringLiteral("URSPRUNGSLAND"),  QStringLiteral("ZZNICHTLIEFERBAR"), QStringLiteral("STATUS"),
            QStringLiteral("ARTIKELNUMMERGH"), QStringLiteral("UMVERPACKUNGEAN")};
}
// Index of UMVERPACKUNGEAN in packageFieldNames(), and so also the number of fields copied before
// it. A further field to copy goes in front of that name, and this number grows by one with it;
// otherwise inheritPackageTexts() would take another field for the reference.
const qsizetype kOuterEanField = 10;

// A whole number above zero from a count value; -1 otherwise.
int pieceCount(const QVariant &value)
{
    if (isEmptyValue(value))
        return -1;
    bool ok = false;
    // Whole numbers are tried first, then decimals without a fraction: "12" and "12.0" both give
    // 12, while "2.5", "0", "-3" and "3000000000" (beyond the range of int) give -1. Callers read
    // -1 as "no usable count", not as an amount.
    const QString text = value.toString().trimmed();
    const qlonglong n = text.toLongLong(&ok);
    if (ok)
        return n > 0 && n <= std::numeric_limits<int>::max() ? int(n) : -1;
    const double d = value.toDouble(&ok);
    if (!ok || d <= 0 || d > std::numeric_limits<int>::max() || d != double(qint64(d)))
        return -1;
    return int(d);
}

// Removes the file on destruction unless released.
class FileGuard
{
public:
    // An empty path means there is nothing to remove, which is also how release() disarms the
    // guard.
    explicit FileGuard(QString path) : m_path(std::move(path)) {}
    ~FileGuard()
    {
        if (!m_path.isEmpty())
            QFile::remove(m_path);
    }
    void release() { m_path.clear(); }

private:
    QString m_path;
};

} // namespace

OV_ExportProfileWorker::OV_ExportProfileWorker(QObject *parent) : QObject(parent) {}

OV_ExportProfileWorker::~OV_ExportProfileWorker()
{
    qDeleteAll(m_tables);
}

// Passes the connection on to the table objects made so far. Those not made yet take m_connection
// when they are first asked for, so a table gets the current connection whichever comes first.
void OV_ExportProfileWorker::setDbConnection(const Orvelo_DB_Connection &connection)
{
    m_connection = connection;
    if (m_articles)
        m_articles->setConnection(m_connection);
    if (m_assortments)
        m_assortments->setConnection(m_connection);
    if (m_publishStates)
        m_publishStates->setConnection(m_connection);
    if (m_detailLoader)
        m_detailLoader->setConnection(m_connection);
    for (Orvelo_DB_BaseObject *table : std::as_const(m_tables))
        table->setConnection(m_connection);
}

QString OV_ExportProfileWorker::exportStepText(int step)
{
    switch (step) {
    case 1:
        return tr("Prepare Assortment");
    case 2:
        return tr("Prepare Assortment finished");
    case 3:
        return QStringLiteral("Export Articles");
    case 4:
        return QStringLiteral("Export Articles finished");
    case 5:
        return QStringLiteral("Export GroupSystems");
    case 6:
        return QStringLiteral("Export GroupSystems finished");
    default:
        return QString();
    }
}

// The counter matters beyond statistics: exportBatches() compares it before and after calls that
// have no result of their own, to learn whether they failed. An error emitted past this function
// would go unnoticed there.
void OV_ExportProfileWorker::reportError(const OV_Error &error)
{
    m_lastError = error;
    ++m_errorCount;
    emit jobError(m_jobId, error);
}

QString OV_ExportProfileWorker::replacedCharactersText(const QStringList &places)
{
    return tr("Characters that XML cannot carry were written as U+FFFD: %1").arg(places.join(QStringLiteral("; ")));
}

QString OV_ExportProfileWorker::cancelledText()
{
    return tr("Export cancelled: no file was written and nothing was published");
}

QString OV_ExportProfileWorker::replacedCountText(qsizetype count, const QString &logPath)
{
    return tr("%1 character(s) that XML cannot carry were written as U+FFFD; their places are in %2")
        .arg(count)
        .arg(logPath);
}

QStringList OV_ExportProfileWorker::headerWarnings(const Orvelo_Header &header)
{
    // In the order the import checks them.
    const Orvelo_Sortiment sortiment = header.sortiment();
    // The values are compared trimmed, so a name made of blanks is warned about like a missing
    // one. A warning does not stop the export.
    const std::pair<const char *, QString> needed[] = {
        {"SORTIMENTSKURZNAME", sortiment.sortimentsKurzname()},
        {"HERSTELLERKUERZEL", sortiment.herstellerKuerzel()},
        {"EXPORTILN", sortiment.exportIln()},
        {"LAND", sortiment.land()},
    };
    QStringList warnings;
    for (const auto &[element, value] : needed) {
        if (value.trimmed().isEmpty())
            warnings.append(tr("The assortment has no %1: a database without this assortment refuses the file "
                               "(\"No \"%1\" found!\")")
                                .arg(QLatin1String(element)));
    }
    return warnings;
}

void OV_ExportProfileWorker::warn(const QString &warning, OV_PublishJob &job)
{
    // Kept twice on purpose: the job's list is there for whoever reads the job afterwards, the
    // signal shows the warning while the export runs.
    job.warnings.append(warning);
    emit progressInfo(m_jobId, OV_WorkerInfo(warning));
}

void OV_ExportProfileWorker::warnAboutHeader(const Orvelo_Header &header, OV_PublishJob &job)
{
    for (const QString &warning : headerWarnings(header))
        warn(warning, job);
}

QString OV_ExportProfileWorker::unwritableField()
{
    return QStringLiteral("GRUNDPREISMENGE");
}

void OV_ExportProfileWorker::noteUnwritableValues(const ArticleList &articles, QStringList &labels)
{
    const QString field = unwritableField();
    for (const Orvelo_Artikel &article : articles) {
        // A stored 0 or empty text is noted too; the test is for null, not for emptiness. An
        // article without EAN is labelled by its id, so the message can still lead to it.
        if (Qt5Compat::isNull(article.value(field)))
            continue;
        const QString ean = article.value(QStringLiteral("EAN")).toString();
        labels.append(ean.isEmpty() ? article.id().toString(QUuid::WithoutBraces) : QStringLiteral("EAN ") + ean);
    }
}

QString OV_ExportProfileWorker::unwritableValuesText(const QStringList &labels)
{
    // Limits the length of the message, not the count in it: with 23 articles the text says 23,
    // names the first 20 and ends with an ellipsis.
    constexpr qsizetype named = 20;
    QString text = tr("%1 of %2 article(s) was not written, the exchange schema has no element for it: %3")
                       .arg(unwritableField())
                       .arg(labels.size())
                       .arg(labels.mid(0, named).join(QStringLiteral(", ")));
    if (labels.size() > named)
        text += QStringLiteral(", …");
    return text;
}

bool OV_ExportProfileWorker::reportRefusedValues(const Orveloxml_StreamWriter &writer, const QString &fileName)
{
    // One error per refused value, then one that sums them up: three refused values give four
    // errors. The false makes exportBatches() return before it releases its file guard, and so the
    // temporary file goes.
    const QStringList refused = writer.refusedValues();
    if (refused.isEmpty())
        return true;
    for (const QString &text : refused)
        reportError(OV_Error(text, fileName, OV_Error::WorkerErrorCode));
    reportError(OV_Error(tr("No file was written: %n value(s) the exchange schema does not allow", nullptr,
                            int(refused.size())),
                         fileName, OV_Error::WorkerErrorCode));
    return false;
}

bool OV_ExportProfileWorker::reportCancelled()
{
    // Returns false so that a caller can leave with "return reportCancelled()". The error is built
    // from cancelledText(), by which the controller tells a cancel from a real error when it
    // counts.
    info(OV_WorkerInfo::JobCancelled, 0);
    reportError(OV_Error(cancelledText(), QString(), OV_Error::WorkerErrorCode));
    return false;
}

bool OV_ExportProfileWorker::checkTableError(const Orvelo_DB_BaseObject *table)
{
    // No table counts as no error, as does an empty message. A true therefore says that nothing
    // was reported by the table, not that rows were found.
    if (!table || table->lastError().isEmpty())
        return true;
    reportError(OV_Error(table->lastError(), table->lastErrorDetail(), OV_Error::WorkerErrorCode));
    return false;
}

Orvelo_Artikel_Db_Object *OV_ExportProfileWorker::articleTable()
{
    if (!m_articles) {
        m_articles = std::make_unique<Orvelo_Artikel_Db_Object>();
        m_articles->setConnection(m_connection);
    }
    return m_articles.get();
}

Orvelo_Assortment_Db_Object *OV_ExportProfileWorker::assortmentTable()
{
    if (!m_assortments) {
        m_assortments = std::make_unique<Orvelo_Assortment_Db_Object>();
        m_assortments->setConnection(m_connection);
    }
    return m_assortments.get();
}

Orvelo_DB_BaseObject *OV_ExportProfileWorker::dynamicTable(const QString &name)
{
    // Table objects are made once per name and belong to the worker, whose destructor deletes
    // them; callers must not. A name that cannot be created gives null and is not remembered, so
    // the next call tries again.
    if (Orvelo_DB_BaseObject *table = m_tables.value(name))
        return table;
    Orvelo_DB_BaseObject *table = OV_DataObjectManager::instance()->createDbObject(name);
    if (!table)
        return nullptr;
    table->setConnection(m_connection);
    m_tables.insert(name, table);
    return table;
}

OV_DynamicDbObject *OV_ExportProfileWorker::detailLoader()
{
    if (!m_detailLoader) {
        m_detailLoader = std::make_unique<OV_DynamicDbObject>();
        m_detailLoader->setConnection(m_connection);
    }
    return m_detailLoader.get();
}

void OV_ExportProfileWorker::info(int type, int value1, int value2)
{
    emit progressInfo(m_jobId, OV_WorkerInfo(type, value1, value2));
}

int OV_ExportProfileWorker::jobTime() const
{
    return m_timer ? int(m_timer->elapsed()) : 0;
}

Xsd_Info OV_ExportProfileWorker::writerSchema() const
{
    // A schema set on the worker goes first; the current one of the process stands in for it.
    return m_xsdInfo.schema() ? m_xsdInfo : Xsd_Info::current();
}

// ---------------------------------------------------------------------------
// Assortment and header

bool OV_ExportProfileWorker::loadAssortment(const QUuid &assortmentId, Orvelo_Assortment &assortment)
{
    Orvelo_Assortment_Db_Object *table = assortmentTable();
    const QList<Orvelo_Assortment> rows = table->select({assortmentId}, Orvelo_Assortment_Db_Object::ById);
    if (!rows.isEmpty()) {
        assortment = rows.first();
        return true;
    }
    // An empty result has two causes, told apart here: the select failed, or it ran and there is
    // no such assortment. Both are reported and both return false, with the assortment left as it
    // was passed in.
    if (!table->lastError().isEmpty())
        reportError(OV_Error(QStringLiteral("(OV_ExportProfileWorker::loadAssortment) Error : %1").arg(table->lastError()),
                             table->lastErrorDetail(), OV_Error::WorkerErrorCode));
    else
        reportError(OV_Error(QStringLiteral("(OV_ExportProfileWorker::loadAssortment) Assortment id %1 not found")
                                 .arg(withoutBraces(assortmentId)),
                             QString(), OV_Error::WorkerErrorCode));
    return false;
}

// Builds the header from the assortment, its supplier and its target systems. A supplier that
// cannot be read is reported, but the header is still completed, with address and contact left
// unset, and the result is true; a caller that wants to stop on it has to look at the reported
// errors.
bool OV_ExportProfileWorker::createHeader(Orvelo_Assortment &assortment, Orvelo_Header &header)
{
    const QUuid supplierId = uuidOf(assortment.value(int(Orvelo_Assortment::FieldInternalSupplierId)));
    OV_Supplier_DB_Object suppliers;
    suppliers.setConnection(m_connection);
    const QList<OV_Supplier> found = suppliers.select({supplierId}, OV_Supplier_DB_Object::WhereById);
    if (found.isEmpty()) {
        if (!suppliers.lastError().isEmpty())
            reportError(OV_Error(suppliers.lastError(), suppliers.lastErrorDetail(), OV_Error::WorkerErrorCode));
        else
            reportError(OV_Error(QStringLiteral("Supplier with id %1 not found").arg(withoutBraces(supplierId)),
                                 QString(), OV_Error::WorkerErrorCode));
    }

    Orvelo_Sortiment sortiment;
    if (sortiment.numberedTexts().value(13).isEmpty())
        sortiment.setNumberedText(13, supplierId.toString());
    Orvelo_Adresse address;
    Orvelo_Lieferant supplier;
    if (!found.isEmpty()) {
        const OV_Supplier &row = found.first();
        address.setName1(row.value(QStringLiteral("Firstname")).toString());
        address.setName2(row.value(QStringLiteral("Lastname")).toString());
        address.setStrasse(row.value(QStringLiteral("Street1")).toString());
        address.setPlz(row.value(QStringLiteral("Zipcode")).toString());
        address.setOrt(row.value(QStringLiteral("City")).toString());
        address.setLand(row.value(QStringLiteral("Country")).toString());
        supplier.setAnsprechpartner(row.value(QStringLiteral("Contact")).toString());
        supplier.setTelefon(row.value(QStringLiteral("Phone")).toString());
        supplier.setEmail(row.value(QStringLiteral("Email")).toString());
    }
    supplier.setAdresse(address);
    sortiment.setLieferant(supplier);

    sortiment.setSortimentsId(assortment.value(int(Orvelo_Assortment::FieldSortimentsId)).toString());
    sortiment.setHerstellerKuerzel(assortment.value(int(Orvelo_Assortment::FieldHerstellerKuerzel)).toString());
    sortiment.setLabel(assortment.value(int(Orvelo_Assortment::FieldLabel)).toString());
    sortiment.setSortimentsKurzname(assortment.value(int(Orvelo_Assortment::FieldKurzName)).toString());
    sortiment.setLand(assortment.value(int(Orvelo_Assortment::FieldLand)).toString());
    sortiment.setSortimentsIln(assortment.exchangeIln());
    sortiment.setExportIln(assortment.value(int(Orvelo_Assortment::FieldExportIln)).toString());

    // The publish step stores the new reference number with the rest of
    // the publication; the header carries it already.
    int reference = assortment.value(int(Orvelo_Assortment::FieldDataExchangeReference)).toInt();
    // With a stored number 41 the header carries 42 when the export is to be published, and 41
    // when it is not. The assortment itself is left unchanged here, so a failed export uses up no
    // number.
    if (m_updatePublishState)
        ++reference;
    header.setDatenaustauschReferenz(reference);
    header.setKatalogName(assortment.value(int(Orvelo_Assortment::FieldName)).toString());
    header.setAbgabewaehrung(QStringLiteral("EUR"));
    header.setErstellungsZeitpunkt(QDateTime::currentDateTime());

    OV_TargetSystem_DB_Object targetSystems;
    targetSystems.setConnection(m_connection);
    TargetSystemIds ids;
    for (const OrveloItem &row : targetSystems.select(QVariantList())) {
        ids[row.value(int(OV_TargetSystem_DB_Object::FieldType)).toInt()]
            .insert(row.value(int(OV_TargetSystem_DB_Object::FieldName)).toString(),
                    uuidOf(row.value(int(OV_TargetSystem_DB_Object::FieldId))));
    }
    OV_AssortmentXTargetSystem_DB_Object links;
    links.setConnection(m_connection);
    QSet<QUuid> assigned;
    for (const OrveloItem &row : links.select({assortment.id()}, OV_AssortmentXTargetSystem_DB_Object::WhereByAssortment))
        assigned.insert(uuidOf(row.value(int(OV_AssortmentXTargetSystem_DB_Object::FieldTargetSystemId))));
    // A flag is set when the target system exists under this type and name and is linked to the
    // assortment. A name missing from the table gives a null id and is passed over, so an
    // incomplete table switches flags off and raises no error.
    for (const FlagRow &flag : kFlagRows) {
        const QUuid id = ids.value(flag.type).value(QString::fromLatin1(flag.name));
        if (!id.isNull() && assigned.contains(id))
            sortiment.setFlag(flag.type, QString::fromLatin1(flag.element), true);
    }
    header.setSortiment(sortiment);
    return true;
}

void OV_ExportProfileWorker::setSender(const Orvelo_Assortment &assortment, Orvelo_Header &header)
{
    Orvelo_Client_Db_Object clients;
    clients.setConnection(m_connection);
    // A client that is not found leaves the sender unset; the header is still usable.
    const QList<Orvelo_Client> client = clients.select({assortment.clientId()}, Orvelo_Client_Db_Object::ById);
    if (!client.isEmpty())
        header.setAbsender(client.first().value(QStringLiteral("Name")).toString());
}

bool OV_ExportProfileWorker::loadHeader(const QUuid &assortmentId, Orvelo_Header &header)
{
    Orvelo_Assortment assortment;
    if (!loadAssortment(assortmentId, assortment))
        return false;
    createHeader(assortment, header);

    setSender(assortment, header);

    if (m_timer)
        info(OV_WorkerInfo::StepFinished, 2, jobTime());
    info(OV_WorkerInfo::Value, m_progressBase + 3);
    info(OV_WorkerInfo::StepStarted, 3);
    return true;
}

// Fills header and article list for exportArticles(). The steps build on each other: the rows are
// selected, then packages are filtered out if they are not wanted, and then the pool's packages
// are appended. Appending before the filter would expose the inherited packages to it.
bool OV_ExportProfileWorker::loadArticles(const QUuid &assortmentId, bool deltaExport, const QUuid &channelId,
                                          bool exportDeletedArticles, bool exportPackages, bool inheritPackages,
                                          Orvelo_Header &header, ArticleList &articles)
{
    if (!loadHeader(assortmentId, header))
        return false;

    Orvelo_Artikel_Db_Object *table = articleTable();
    articles.clear();
    if (deltaExport) {
        table->select(articles, {channelId, assortmentId}, Orvelo_Artikel_Db_Object::WherePublishState);
        const int publishDate = Orvelo_Artikel_Db_Object::publishDateFieldId();
        const int baseOrigin = Orvelo_Artikel_Db_Object::baseOriginAssortmentFieldId();
        // Runs backwards because removeAt() moves the later rows down. An article goes when it has
        // an origin assortment and was changed before its publish date: published at 10:00, a
        // change at 09:00 drops it, one at exactly 10:00 keeps it. Articles without origin or
        // without a valid publish date stay.
        for (qsizetype i = articles.size() - 1; i >= 0; --i) {
            const Orvelo_Artikel &a = articles.at(i);
            QString origin = a.value(baseOrigin).toString();
            if (origin.isEmpty())
                origin = a.value(QStringLiteral("URSPRUNGSSORTIMENT")).toString();
            if (origin.isEmpty())
                continue;
            const QDateTime published = a.value(publishDate).toDateTime();
            if (published.isValid() && a.lastChanged() < published)
                articles.removeAt(i);
        }
    } else {
        // In the order of EAN and id, as the paged read of a whole assortment.
        table->resetPreparedQueries();
        const QStringList order{QStringLiteral("EAN"), QStringLiteral("Id")};
        if (exportDeletedArticles)
            table->select(articles, {assortmentId}, Orvelo_Artikel_Db_Object::WhereAssortment, -1, -1, order);
        else
            table->select(articles, {assortmentId, false}, Orvelo_Artikel_Db_Object::WhereAssortmentActive, -1, -1, order);
    }
    if (!checkTableError(table))
        return false;

    if (!exportPackages && !articles.isEmpty()) {
        QList<QUuid> baseIds;
        for (const Orvelo_Artikel &a : std::as_const(articles)) {
            if (!a.baseArticleId().isNull())
                baseIds.append(a.baseArticleId());
        }
        ArticleList bases;
        table->selectByIds(baseIds, bases, false);
        QHash<QUuid, Orvelo_Artikel> baseById;
        for (const Orvelo_Artikel &b : std::as_const(bases))
            baseById.insert(b.id(), b);
        // The base articles are loaded first, because an article with a base is judged by the
        // base's UMVERPACKUNGEAN and not by its own.
        ArticleList keep;
        for (const Orvelo_Artikel &a : std::as_const(articles)) {
            if (isOutsidePackages(a, baseById))
                keep.append(a);
        }
        if (!keep.isEmpty() && keep.size() < articles.size())
            articles = keep;
    }
    if (inheritPackages && !articles.isEmpty())
        inheritPoolPackages(articles);
    return checkTableError(table);
}

// Appends packages found in the client's pool for the base articles of the list. The lookup starts
// with a base article's EAN and goes on with the EAN of the package just found, level by level.
// takenIds is shared by all base articles, so a package reached from two of them is appended once.
// No assortment row or no pool leaves the list unchanged and counts as success.
bool OV_ExportProfileWorker::inheritPoolPackages(ArticleList &articles)
{
    Orvelo_Assortment_Db_Object *assortments = assortmentTable();
    // The pool of the client that owns the articles' assortment.
    const QList<Orvelo_Assortment> rows =
        assortments->select({articles.isEmpty() ? QUuid() : articles.first().assortmentId()},
                            Orvelo_Assortment_Db_Object::ById);
    if (rows.isEmpty())
        return true;
    const QUuid poolId = assortments->poolAssortmentId(rows.first().clientId());
    if (poolId.isNull())
        return true;
    Orvelo_Artikel_Db_Object *table = articleTable();
    QList<QUuid> baseIds;
    for (const Orvelo_Artikel &a : std::as_const(articles)) {
        if (!a.baseArticleId().isNull())
            baseIds.append(a.baseArticleId());
    }
    ArticleList bases;
    table->selectByIds(baseIds, bases, false);
    ArticleList taken;
    QSet<QUuid> takenIds;
    for (const Orvelo_Artikel &base : std::as_const(bases)) {
        if (base.ean().isEmpty())
            continue;
        ArticleList packages = table->select({poolId, base.ean()}, Orvelo_Artikel_Db_Object::WhereAssortmentOuterEan);
        if (packages.size() > 1) {
            for (const Orvelo_Artikel &p : std::as_const(packages)) {
                if (!takenIds.contains(p.id())) {
                    takenIds.insert(p.id());
                    taken.append(p);
                }
            }
            // Several packages on the first level are taken together and not followed further; the
            // chain below is for a single one.
            continue;
        }
        // A chain of packaging levels; a cycle ends at an article already taken.
        while (packages.size() == 1 && !takenIds.contains(packages.first().id())) {
            // A copy, because packages is replaced further down in this loop, which would end the
            // life of a reference into it.
            const Orvelo_Artikel next = packages.first();
            takenIds.insert(next.id());
            taken.append(next);
            packages = table->select({poolId, next.ean()}, Orvelo_Artikel_Db_Object::WhereAssortmentOuterEan);
            // On the higher levels the first of several packages continues the chain, which keeps
            // the loop condition of exactly one.
            if (packages.size() > 1)
                packages = {packages.first()};
        }
    }
    if (!taken.isEmpty() && !articles.isEmpty())
        articles.append(taken);
    return true;
}

// ---------------------------------------------------------------------------
// Articles

bool OV_ExportProfileWorker::loadPublishStates(const QUuid &assortmentId, const OV_PublishJob &job,
                                               PublishStates &states)
{
    if (!m_publishStates) {
        m_publishStates = std::make_unique<OV_ArticlePublishState_Db_Object>();
        m_publishStates->setConnection(m_connection);
    }
    OV_ArticlePublishState_Db_Object *table = m_publishStates.get();
    const int articleField = table->tableDef().fieldId(QStringLiteral("ArticleId"));
    QList<OrveloItem> rows;
    table->select(rows, {job.channelId, assortmentId}, ByChannelAndAssortment);
    if (!checkTableError(table))
        return false;
    // Keyed by article id for the lookup per article later on. On a failed select the function
    // returns before this line, so the caller's map is not emptied by an error.
    states.clear();
    states.reserve(rows.size());
    for (const OrveloItem &row : std::as_const(rows))
        states.insert(uuidOf(row.value(articleField)), row);
    return true;
}

// Sorts a batch into rows to insert and rows to update: an article without a stored state for this
// channel and assortment gets a new row, one with a state a changed copy of it. Nothing is written
// to the database here. Needs loadPublishStates() before it, which makes the table object that is
// used for the field ids.
void OV_ExportProfileWorker::collectPublishStates(const QUuid &assortmentId, const ArticleList &articles,
                                                  const PublishStates &states, OV_PublishJob &job)
{
    const OV_TableDef def = m_publishStates->tableDef();
    const int articleField = def.fieldId(QStringLiteral("ArticleId"));
    const int channelField = def.fieldId(QStringLiteral("ChannelId"));
    const int assortmentField = def.fieldId(QStringLiteral("AssortmentId"));
    const int actionField = def.fieldId(QStringLiteral("PublishAction"));
    const int dateField = def.fieldId(QStringLiteral("PublishDate"));
    // What the new rows of an action share; each copy gets its article.
    const auto freshRow = [&](int action) {
        OrveloItem row;
        row.setDataDef(def.dataDefId());
        row.setValue(channelField, job.channelId);
        row.setValue(assortmentField, assortmentId);
        row.setValue(dateField, job.publishTime);
        row.setValue(actionField, action);
        return row;
    };
    const OrveloItem published = freshRow(PublishedAction);
    const OrveloItem publishedDeleted = freshRow(PublishedDeletedAction);
    static const QString deletedName = QStringLiteral("Deleted");
    OV_DataDef articleDef;
    int deletedField = 0;
    for (const Orvelo_Artikel &a : articles) {
        // The field id of "Deleted" is looked up again when an article has another definition than
        // the one before. In a list of one kind that is a single lookup by name.
        if (!articleDef.sharesDataWith(a.dataDef())) {
            articleDef = a.dataDef();
            deletedField = articleDef.fieldIdsByName().value(deletedName, 0);
        }
        const bool deleted = a.value(deletedField).toBool();
        const int action = deleted ? PublishedDeletedAction : PublishedAction;
        const QUuid id = a.id();
        auto it = states.constFind(id);
        if (it == states.constEnd()) {
            OrveloItem row = deleted ? publishedDeleted : published;
            row.setValue(articleField, id);
            job.newPublishStates.append(row);
        } else {
            OrveloItem row = it.value();
            // Separates the copy from the row in the states map, so the new action and date do not
            // show up there.
            row.detach();
            row.setValue(actionField, action);
            row.setValue(dateField, job.publishTime);
            job.changedPublishStates.append(row);
        }
    }
}

void OV_ExportProfileWorker::addPublishedArticles(const ArticleList &articles, OV_PublishJob &job) const
{
    // Without publish states there is nothing to store afterwards, and the list would just hold
    // memory.
    if (!m_updatePublishState)
        return;
    // Grown as appended: a reserve per batch would copy the whole list each time.
    for (const Orvelo_Artikel &a : articles)
        job.publishedArticles.append({a.id(), a.ean(), a.createDate(), a.lastChanged()});
}

// Keeps the articles with an origin assortment as they are now, by EAN, for
// restoreOriginArticles() after the validation. Of several with one EAN the first is kept.
// m_hasOriginAssortment is set anew on each call and describes the last list given, so it has to
// be read before the next batch comes.
QHash<QString, Orvelo_Artikel> OV_ExportProfileWorker::originAssortmentArticles(const ArticleList &articles)
{
    m_hasOriginAssortment = false;
    QHash<QString, Orvelo_Artikel> snapshot;
    const int origin = OV_DataObjectManager::instance()->detailFieldId(QStringLiteral("article"),
                                                                       QStringLiteral("URSPRUNGSSORTIMENT"));
    for (const Orvelo_Artikel &a : articles) {
        if (a.value(origin).toString().isEmpty())
            continue;
        m_hasOriginAssortment = true;
        if (snapshot.contains(a.ean()))
            continue;
        Orvelo_Artikel copy = a;
        // Detached so that later changes to the article in the batch do not reach the kept copy.
        copy.detach();
        snapshot.insert(a.ean(), copy);
    }
    return snapshot;
}

void OV_ExportProfileWorker::restoreOriginArticles(ArticleList &articles,
                                                   const QHash<QString, Orvelo_Artikel> &snapshot) const
{
    if (articles.isEmpty() || snapshot.isEmpty())
        return;
    const int origin = OV_DataObjectManager::instance()->detailFieldId(QStringLiteral("article"),
                                                                       QStringLiteral("URSPRUNGSSORTIMENT"));
    for (Orvelo_Artikel &a : articles) {
        if (a.value(origin).toString().isEmpty())
            continue;
        // Found by EAN, not by position: the validation may have removed articles from the list
        // since the copies were taken.
        const auto found = snapshot.constFind(a.ean());
        if (found != snapshot.constEnd())
            a = found.value();
    }
}

bool OV_ExportProfileWorker::packageMapOf(const ArticleList &articles, bool merge, OV_JSArticle::PackageMap &packages)
{
    // Starts from an empty map; addPackagesOf() adds to what is there. A caller that goes through
    // several pages clears once and then adds page by page.
    packages.clear();
    return addPackagesOf(articles, merge, packages);
}

bool OV_ExportProfileWorker::addPackagesOf(const ArticleList &articles, bool merge, OV_JSArticle::PackageMap &packages)
{
    Orvelo_Artikel_Db_Object *table = articleTable();
    for (qsizetype offset = 0; offset < articles.size(); offset += DetailSlice) {
        // A copy of part of the list, so resolving changes the slice and not the caller's
        // articles. Slices limit how many base articles are held at a time; a key met in two
        // slices gets its packages joined in one list by the append below.
        ArticleList slice = articles.mid(offset, DetailSlice);
        QList<QUuid> baseIds;
        for (const Orvelo_Artikel &a : std::as_const(slice)) {
            if (!a.baseArticleId().isNull())
                baseIds.append(a.baseArticleId());
        }
        QHash<QUuid, Orvelo_Artikel> baseById;
        if (!baseIds.isEmpty()) {
            ArticleList bases;
            if (!table->selectByIds(baseIds, bases, false) || !checkTableError(table))
                return false;
            for (const Orvelo_Artikel &b : std::as_const(bases))
                baseById.insert(b.id(), b);
        }
        Orvelo_Artikel::resolveOriginAndPackages(slice, baseById, 2, merge);
        const OV_JSArticle::PackageMap part = OV_ValidationWorker::packagesOf(slice);
        for (auto it = part.cbegin(); it != part.cend(); ++it)
            packages[it.key()].append(it.value());
    }
    return true;
}

QString OV_ExportProfileWorker::vatText(const QUuid &assortmentId, const OV_PublishJob &job)
{
    // An empty text stands for both cases: the job does not take taxes from the assortment, or the
    // assortment was not found.
    if (!job.taxesFromAssortment)
        return QString();
    const QList<Orvelo_Assortment> rows = assortmentTable()->select({assortmentId}, Orvelo_Assortment_Db_Object::ById);
    return rows.isEmpty() ? QString() : rows.first().value(int(Orvelo_Assortment::FieldUmsatzsteuer)).toString();
}

namespace {

// The detail definitions of "article"; none without the definition.
QStringList articleDetailDefs()
{
    const OV_DataObjectManager *model = OV_DataObjectManager::instance();
    return model->hasDataDef(QStringLiteral("article")) ? model->dataDef(QStringLiteral("article")).detailDataDefList()
                                                         : QStringList();
}

// The table's error; a select that failed without one still fails.
OV_Error tableError(const Orvelo_DB_BaseObject &table)
{
    return OV_TableFailure(table, QStringLiteral("Reading %1 failed").arg(table.tableName()));
}

// Runs reads of an export on one thread of its own, through table objects
// on a clone of the worker's connection (a connection serves the thread
// that made it: the pool keeps its one thread for its whole life).
class ReadAhead
{
public:
    using Task = std::function<void(Orvelo_Artikel_Db_Object &articles, OV_DynamicDbObject &details)>;

    ReadAhead()
    {
        // One thread that does not expire: with Qt's usual timeout an idle pool thread would end,
        // and the next task would run on a new one that must not use the clone opened on the old.
        m_pool.setMaxThreadCount(1);
        m_pool.setExpiryTimeout(-1);
    }
    ~ReadAhead()
    {
        // The running task is awaited first, as it uses the table objects. The clean-up then runs
        // as a task itself, because the clone belongs to that thread, and it drops table objects
        // and connection before removeDatabase(), which expects that no copy of the connection is
        // in use. If open() failed there is no clone and nothing to clean up.
        m_pool.waitForDone();
        if (!m_opened)
            return;
        m_pool.start([this]() {
            m_articles.reset();
            m_details.reset();
            m_connection = Orvelo_DB_Connection();
            QSqlDatabase::removeDatabase(m_cloneName);
        });
        m_pool.waitForDone();
    }

    // Clones the connection on the thread; false when no clone opens, or
    // when a clone would not see what the connection sees: rows of a
    // transaction still open on it, or an SQLite database in memory.
    bool open(const Orvelo_DB_Connection &connection)
    {
        Orvelo_DB_Connection source = connection;
        QSqlDatabase &db = source.database();
        if (!db.isOpen() || OV_TransactionScope::depth(db.connectionName()) > 0)
            return false;
        if (source.dialectKind() == OV_SqlDialect::Sqlite
            && (db.databaseName().isEmpty() || db.databaseName().contains(QLatin1String(":memory:"))
                || db.connectOptions().contains(QLatin1String("mode=memory"))))
            return false;
        m_pool.start([this, source]() {
            m_connection = source;
            m_cloneName = m_connection.cloneConnection();
            // Without a clone the copied connection is let go at once and m_opened stays false,
            // which makes open() return false and the destructor skip its clean-up task.
            if (m_cloneName.isEmpty()) {
                m_connection = Orvelo_DB_Connection();
                return;
            }
            m_connection.addSessionStatements(
                OV_SqlDialect::dialect(m_connection.dialectKind()).readOnceStatements(m_connection.schemaName()));
            m_articles = std::make_unique<Orvelo_Artikel_Db_Object>();
            m_articles->setConnection(m_connection);
            m_details = std::make_unique<OV_DynamicDbObject>();
            m_details->setConnection(m_connection);
            // The table objects go before the clone closes.
            m_articles->setHoldNativeStatements(true);
            m_details->setHoldNativeStatements(true);
            // Nothing writes table rows while an export reads.
            m_details->setHoldEmptyProbes(true);
            m_opened = true;
        });
        // Waiting here makes opening synchronous: m_opened can be read without the mutex, and
        // start() finds the table objects made. start() may be used only after open() returned
        // true.
        m_pool.waitForDone();
        return m_opened;
    }

    // Starts the task on the thread; tasks run one after the other.
    void start(const Task &task)
    {
        {
            // Reset before the task is queued, otherwise wait() could still see the true of the
            // task before. There is one flag for the reader, so a task has to be awaited before
            // the next is started; exportAssortmentArticles() does so by calling wait() before it
            // starts the next page on the same reader.
            QMutexLocker lock(&m_mutex);
            m_done = false;
        }
        m_pool.start([this, task]() {
            task(*m_articles, *m_details);
            QMutexLocker lock(&m_mutex);
            m_done = true;
            m_finished.wakeAll();
        });
    }
    // Waits for the task started last.
    void wait()
    {
        // Taking the mutex after the task has released it also makes the task's results visible to
        // the waiting thread, which is why the Slot it filled needs no lock of its own.
        QMutexLocker lock(&m_mutex);
        while (!m_done)
            m_finished.wait(&m_mutex);
    }

private:
    QThreadPool m_pool;
    Orvelo_DB_Connection m_connection;
    QString m_cloneName;
    std::unique_ptr<Orvelo_Artikel_Db_Object> m_articles;
    std::unique_ptr<OV_DynamicDbObject> m_details;
    bool m_opened = false;
    QMutex m_mutex;
    QWaitCondition m_finished;
    bool m_done = true;
};

// Hands the key of the paged read from one reader to the next: page p
// starts after the last row of page p - 1, so its article rows are read once
// that page's are; the rest of each page (base articles, details) is loaded
// while the next reader reads on. Pages whose start is known (addStart)
// do not wait; the chain goes on from the last of them. A stopped chain
// hands out no more turns.
template<typename Key>
class PageChain
{
public:
    // Waits for the turn of page; false when the chain was stopped.
    bool take(int page, Key &key)
    {
        QMutexLocker lock(&m_mutex);
        // A page may go on for three reasons: its turn has come, its start is known, or the chain
        // was stopped. Page 0 does not wait, since m_next begins at 0 with a default key. With
        // starts known for pages 0 to 6, page 5 reads at once, while page 7 waits until page 6 has
        // passed its key on. Stop is tested first afterwards and goes before a known start.
        while (m_next != page && page >= int(m_starts.size()) && !m_stopped)
            m_changed.wait(&m_mutex);
        if (m_stopped)
            return false;
        key = page < int(m_starts.size()) ? m_starts[size_t(page)] : m_key;
        return true;
    }
    // The key after page: the next page's turn.
    void pass(int page, const Key &key)
    {
        QMutexLocker lock(&m_mutex);
        // The next page has a start of its own, so the key from reading is not needed. The last
        // page with a known start gets past this test, and with it the chain takes over where the
        // list of starts ends.
        if (page + 1 < int(m_starts.size()))
            return;
        m_key = key;
        m_next = page + 1;
        m_changed.wakeAll();
    }
    // The key the next page without a known start starts at (the first
    // one: page 0).
    void addStart(const Key &key)
    {
        QMutexLocker lock(&m_mutex);
        m_starts.push_back(key);
        m_changed.wakeAll();
    }
    void stop()
    {
        QMutexLocker lock(&m_mutex);
        m_stopped = true;
        m_changed.wakeAll();
    }

private:
    QMutex m_mutex;
    QWaitCondition m_changed;
    Key m_key;
    std::vector<Key> m_starts;
    int m_next = 0;
    bool m_stopped = false;
};

// Readers of an export besides the writing thread: four pages read at
// once, also on a machine with fewer cores. Reading a page takes longer
// than writing it; on two cores four readers leave the writer waiting less
// than two did, for the same CPU time.
int pageReaderCount()
{
    return 4;
}

} // namespace

// Loads what a batch needs besides its own rows. The base articles are appended behind the batch's
// articles and batch.size keeps the border: 100 articles with 30 base articles give a list of 130
// and a size of 100. dropPackages() and exportBatches() rely on this layout. Success is an error
// object with an empty message.
OV_Error OV_ExportProfileWorker::completeBatch(Orvelo_Artikel_Db_Object &articles, OV_DynamicDbObject &details,
                                               Batch &batch)
{
    batch.size = batch.articles.size();
    if (batch.articles.isEmpty())
        return OV_Error();
    // The batch and its base articles load their details together: one
    // detail load per batch.
    QList<QUuid> baseIds;
    for (const Orvelo_Artikel &a : std::as_const(batch.articles)) {
        if (!a.baseArticleId().isNull())
            baseIds.append(a.baseArticleId());
    }
    ArticleList bases;
    if (!baseIds.isEmpty() && (!articles.selectByIds(baseIds, bases, false) || !articles.lastError().isEmpty()))
        return tableError(articles);
    batch.articles.append(bases);
    // The masters are pointers into the list, so they are collected after the base articles were
    // appended; a later append could move the articles and leave the pointers dangling.
    OV_DynamicDbObject::MasterList masters;
    masters.reserve(batch.articles.size());
    for (Orvelo_Artikel &a : batch.articles)
        masters.append(&a);
    if (!details.loadDetailLists(masters, articleDetailDefs()))
        return tableError(details);
    return OV_Error();
}

// Moves the articles to keep to the front and closes the gap before the base articles. With size
// 4, two base articles and the article at index 1 dropped, the kept ones end at 0 to 2, remove(3,
// 1) deletes the left-over place, and the base articles follow from 3. Index and size have to
// change together, or base articles would be written as articles.
void OV_ExportProfileWorker::dropPackages(Batch &batch)
{
    QHash<QUuid, Orvelo_Artikel> baseById;
    for (qsizetype i = batch.size; i < batch.articles.size(); ++i)
        baseById.insert(batch.articles.at(i).id(), batch.articles.at(i));
    qsizetype kept = 0;
    for (qsizetype i = 0; i < batch.size; ++i) {
        if (!isOutsidePackages(batch.articles.at(i), baseById))
            continue;
        if (kept != i)
            batch.articles[kept] = std::move(batch.articles[i]);
        ++kept;
    }
    batch.articles.remove(kept, batch.size - kept);
    batch.size = kept;
}

// Exports a list the caller has loaded and takes it over: after the call the caller's list is
// empty, whatever the result. An empty list gives false without a reported error.
bool OV_ExportProfileWorker::exportArticles(const QUuid &assortmentId, const Orvelo_Header &header,
                                            ArticleList &articles, OV_PublishJob &job, bool skipDeletedInValidation)
{
    if (articles.isEmpty())
        return false;
    ArticleList work;
    work.swap(articles);
    qsizetype offset = 0;
    const BatchSource next = [&](Batch &batch) {
        // A slice begins where the last one ended. When the list is used up, mid() returns an
        // empty batch, which exportBatches() takes as the end.
        batch.articles = work.mid(offset, DetailSlice);
        // The list's own copies go now: the batch holds the only ones.
        for (qsizetype i = offset; i < offset + batch.articles.size(); ++i)
            work[i] = Orvelo_Artikel();
        offset += batch.articles.size();
        const OV_Error error = completeBatch(*articleTable(), *detailLoader(), batch);
        if (!error.message().isEmpty())
            reportError(error);
        return error.message().isEmpty();
    };
    // Reads the whole work list, so it has to run before the first batch is handed out, since
    // next() blanks the articles it gives away. exportBatches() keeps this order by validating its
    // setup before its loop.
    const PackageSource packagesOfAll = [&](bool merge, OV_JSArticle::PackageMap &packages) {
        return packageMapOf(work, merge, packages);
    };
    return exportBatches(assortmentId, header, int(work.size()), next, packagesOfAll, job, skipDeletedInValidation);
}

// Reads the page that starts after key and moves key behind its last row. The loop goes round
// again when a read gives no rows but the list is not at its end, which happens at the change from
// articles without EAN to those with one. An empty page with true therefore means the end of the
// assortment; false means a table error, left for the caller to report.
bool OV_ExportProfileWorker::readAssortmentPage(Orvelo_Artikel_Db_Object &articles, const QUuid &assortmentId,
                                                bool withDeleted, PageKey &key, ArticleList &page)
{
    page.clear();
    Orvelo_Artikel_Db_Object *table = &articles;
    const QVariantList values = withDeleted ? QVariantList{assortmentId} : QVariantList{assortmentId, false};
    const int where = withDeleted ? Orvelo_Artikel_Db_Object::WhereAssortment : Orvelo_Artikel_Db_Object::WhereAssortmentActive;
    const QString ean = QStringLiteral("EAN");
    const QString id = QStringLiteral("Id");
    while (page.isEmpty() && !key.done) {
        // Articles without EAN first (as they sort), then by EAN and id:
        // each page starts after the last row of the one before, along the
        // index of assortment and EAN.
        QList<OV_WhereElement> filters;
        QStringList order;
        if (key.withoutEan) {
            filters.append(OV_WhereElement(ean, OV_WhereElement::IsNull));
            if (!key.id.isNull())
                filters.append(OV_WhereElement(id, OV_WhereElement::Greater, key.id));
            order = QStringList{id};
        } else {
            if (key.id.isNull()) {
                filters.append(OV_WhereElement(ean, OV_WhereElement::IsNotNull));
            } else {
                // With the last row at EAN "B" and id 7 this reads EAN >= "B" AND (EAN > "B" OR Id
                // > 7). Several articles may share an EAN, so the EAN alone would either skip the
                // rest of them or read some twice; the id decides among them. The brackets keep
                // the OR from reaching the other conditions.
                filters.append(OV_WhereElement(ean, OV_WhereElement::GreaterOrEqual, key.ean));
                OV_WhereElement later(ean, OV_WhereElement::Greater, key.ean);
                later.openBrackets = 1;
                OV_WhereElement sameEan(id, OV_WhereElement::Greater, key.id);
                sameEan.orConnected = true;
                sameEan.closeBrackets = 1;
                filters << later << sameEan;
            }
            order = QStringList{ean, id};
        }
        table->selectPage(page, values, where, DetailSlice, order, filters);
        if (!table->lastError().isEmpty())
            return false;
        if (page.isEmpty())
            advanceKey(key, 0, QString(), QUuid());
        else
            advanceKey(key, page.size(), page.last().ean(), page.last().id());
    }
    return true;
}

// Moves the key past a page of the given number of rows. A short page ends the part it belongs to:
// the part without EAN goes over to the part with EAN, the latter sets done. If DetailSlice were
// 100, 250 articles without EAN and 120 with one would give pages of 100, 100, 50, 100 and 20.
// With exactly 200 without EAN the third read is empty, and the key changes part all the same.
void OV_ExportProfileWorker::advanceKey(PageKey &key, qsizetype rows, const QString &lastEan, const QUuid &lastId)
{
    if (rows > 0) {
        key.id = lastId;
        key.ean = lastEan;
    }
    if (rows < DetailSlice) {
        key.done = !key.withoutEan;
        key.withoutEan = false;
        key.id = QUuid();
    }
}

// Walks through the key columns of the whole assortment and tells the start of page after page, so
// that readers need not wait for each other's last row. The starts have to equal those that
// readAssortmentPage() would reach, which is why both use the same order, the same slice size and
// advanceKey(). The first start is the default key of page 0.
bool OV_ExportProfileWorker::pageStarts(const QUuid &assortmentId, bool withDeleted,
                                        const std::function<void(const PageKey &)> &found)
{
    found(PageKey());
    Orvelo_Artikel_Db_Object *table = articleTable();
    const OV_SqlDialect &dialect = OV_SqlDialect::dialect(m_connection.dialectKind());
    const OV_SqlDriver driver(m_connection.driverName());
    const int where = withDeleted ? Orvelo_Artikel_Db_Object::WhereAssortment : Orvelo_Artikel_Db_Object::WhereAssortmentActive;
    const QString ean = QStringLiteral("EAN");
    const QString id = QStringLiteral("Id");
    QVariantList values{OV_SqlValue::toSql(QVariant(assortmentId), QMetaType::QUuid, dialect, driver)};
    if (!withDeleted)
        values.append(OV_SqlValue::toSql(QVariant(false), QMetaType::Bool, dialect, driver));
    // The key columns in the order of the pages' selects: without EAN by
    // id, then by EAN and id.
    PageKey key;
    for (const bool withoutEan : {true, false}) {
        const QList<OV_WhereElement> filters{
            OV_WhereElement(ean, withoutEan ? OV_WhereElement::IsNull : OV_WhereElement::IsNotNull)};
        // The statement is built as for a page and its part from " FROM " on is reused, so
        // condition and order match the page selects while only the two key columns are fetched.
        const QString rows = table->selectSql(where, -1, -1, withoutEan ? QStringList{id} : QStringList{ean, id},
                                              false, filters);
        KeyRows query(m_connection.database(), table->fieldsRef(), ean, id);
        if (!query.exec(QStringLiteral("SELECT ") + dialect.quote(ean) + QStringLiteral(", ") + dialect.quote(id)
                            + rows.mid(rows.indexOf(QStringLiteral(" FROM "))),
                        values)) {
            reportError(OV_Error(query.error().text(), table->tableName(), OV_Error::WorkerErrorCode));
            return false;
        }
        // Each full page gives the start of the next one, as its read does.
        qsizetype rowsInPage = 0;
        while (query.next()) {
            if (++rowsInPage < DetailSlice)
                continue;
            // If DetailSlice were 100, rows 100, 200 and so on arrive here and give the starts of
            // pages 1, 2 and so on. The rows between are counted without reading their values.
            advanceKey(key, rowsInPage, query.ean(), query.id());
            found(key);
            rowsInPage = 0;
        }
        if (query.error().isValid()) {
            reportError(OV_Error(query.error().text(), table->tableName(), OV_Error::WorkerErrorCode));
            return false;
        }
        // The rest of the last page follows from the chain.
        if (!withoutEan)
            break;
        // A short (or empty) read ends the part without EAN: a short page
        // is a page of its own, an empty read goes on into the EAN part.
        advanceKey(key, rowsInPage, QString(), QUuid());
        if (rowsInPage > 0)
            found(key);
    }
    return true;
}

// Runs a select of the given expression over the assortment's articles, with the package rule put
// into SQL so that a count needs no article loaded. The placeholders are bound in the order of the
// condition: the assortment, then false for the deleted mark when deleted articles are left out.
bool OV_ExportProfileWorker::assortmentArticleQuery(QSqlQuery &query, const QString &what, const QUuid &assortmentId,
                                                    bool withDeleted, bool withPackages)
{
    Orvelo_Artikel_Db_Object *table = articleTable();
    const int where = withDeleted ? Orvelo_Artikel_Db_Object::WhereAssortment : Orvelo_Artikel_Db_Object::WhereAssortmentActive;
    const OV_SqlDialect &dialect = OV_SqlDialect::dialect(m_connection.dialectKind());
    const OV_SqlDriver driver(m_connection.driverName());
    const QString articles = dialect.quote(table->tableName());
    QString sql = QStringLiteral("SELECT ") + what + QStringLiteral(" FROM ") + articles + table->selectWhereSql(where);
    if (!withPackages) {
        // As isOutsidePackages: no outer EAN of its own, or a base article
        // without one.
        const QString base = dialect.quote(QStringLiteral("BaseArticleId"));
        const QString outer = dialect.quote(QStringLiteral("UMVERPACKUNGEAN"));
        const QString none = QStringLiteral("(%1 IS NULL OR %1 = '')");
        // The inner select gives the article table the alias b, so its full name still means the
        // outer row: b.Id is compared with that row's BaseArticleId. The texts go in through one
        // arg() call with several arguments, which does not look for place marks inside text it
        // has just inserted.
        sql += QStringLiteral(" AND ((%1 IS NULL AND %2) OR EXISTS (SELECT 1 FROM %3 b WHERE b.%4 = %3.%1 AND %5))")
                   .arg(base, none.arg(articles + QLatin1Char('.') + outer), articles, dialect.quote(QStringLiteral("Id")),
                        none.arg(QStringLiteral("b.") + outer));
    }
    query.setForwardOnly(true);
    bool ok = query.prepare(sql);
    if (ok) {
        query.addBindValue(OV_SqlValue::toSql(QVariant(assortmentId), QMetaType::QUuid, dialect, driver));
        if (!withDeleted)
            query.addBindValue(OV_SqlValue::toSql(QVariant(false), QMetaType::Bool, dialect, driver));
        ok = query.exec();
    }
    if (!ok)
        reportError(OV_Error(query.lastError().text(), table->tableName(), OV_Error::WorkerErrorCode));
    return ok;
}

// -1 stands for a failed query, already reported, and must not be taken for an empty assortment,
// which gives 0.
int OV_ExportProfileWorker::countAssortmentArticles(const QUuid &assortmentId, bool withDeleted, bool withPackages)
{
    QSqlQuery query(m_connection.database());
    if (!assortmentArticleQuery(query, QStringLiteral("COUNT(*)"), assortmentId, withDeleted, withPackages))
        return -1;
    return query.next() ? query.value(0).toInt() : 0;
}

// Exports an assortment without holding it in memory as a whole. Readers fill slots,
// nextPageBatch() empties them in page order, and exportBatches() writes on the calling thread.
// job.articleCount has to hold the expected number beforehand: progress and labels are measured by
// it, and exportBatches() corrects it afterwards.
bool OV_ExportProfileWorker::exportAssortmentArticles(const QUuid &assortmentId, bool withDeleted,
                                                      const Orvelo_Header &header, OV_PublishJob &job,
                                                      bool skipDeletedInValidation, bool withPackages)
{
    // Pages are read ahead on threads of their own (each over a clone of
    // the connection) while this one writes: page p on reader p % K, at
    // most K pages ahead, handed to the writer in order. Without a clone
    // the pages are read here, one after the other.
    PageChain<PageKey> chain;
    const auto readPage = [&chain, &assortmentId, withDeleted](int page, Orvelo_Artikel_Db_Object &articles,
                                                               OV_DynamicDbObject &details, Batch &batch) {
        PageKey key;
        if (!chain.take(page, key))
            return OV_Error();
        if (!readAssortmentPage(articles, assortmentId, withDeleted, key, batch.articles)) {
            chain.stop();
            return tableError(articles);
        }
        chain.pass(page, key);
        return completeBatch(articles, details, batch);
    };
    // What a reader hands over: its page, the error of its read, and the
    // page written before, freed on the reading thread whose memory it holds.
    struct Slot
    {
        Batch batch;
        OV_Error error;
        ArticleList retired;
    };
    // Declared before the readers on purpose. Locals are destroyed in reverse order, so the chain
    // is stopped first, the readers then wait for their tasks, and the slots, the page function
    // and the chain those tasks refer to go last.
    std::vector<Slot> handOver;
    std::vector<std::unique_ptr<ReadAhead>> readers;
    for (int i = 0; i < pageReaderCount(); ++i) {
        // The first reader that cannot open its clone ends the loop. Those opened so far are used,
        // and with none the pages are read on the calling thread.
        auto reader = std::make_unique<ReadAhead>();
        if (!reader->open(m_connection))
            break;
        readers.push_back(std::move(reader));
    }
    // Sized once before a task starts: the tasks keep references to their slots, which a later
    // resize could move.
    handOver.resize(readers.size());
    // Readers waiting for a turn stop before they are waited for.
    const auto stopReaders = qScopeGuard([&chain]() { chain.stop(); });
    const int readerCount = int(readers.size());
    const auto startPage = [&](int page) {
        Slot &slot = handOver[size_t(page % readerCount)];
        readers[size_t(page % readerCount)]->start(
            [&slot, &readPage, page](Orvelo_Artikel_Db_Object &articles, OV_DynamicDbObject &details) {
                // The articles written before are released here, on the reading thread, before the
                // new page is loaded.
                slot.retired = ArticleList();
                slot.batch = Batch();
                slot.error = readPage(page, articles, details, slot.batch);
            });
    };
    // The readers start before the page starts are known. Page 0 begins reading at once, the
    // others wait in take() until pageStarts() or the page before gives them their key.
    for (int page = 0; page < readerCount; ++page)
        startPage(page);
    // With the pages' starts known the readers read their article rows at
    // the same time, not one after the other.
    if (readerCount > 1
        && !pageStarts(assortmentId, withDeleted, [&chain](const PageKey &key) { chain.addStart(key); }))
        return false;
    int nextPage = 0;
    // Takes the next page from its reader and gives that reader new work. With four readers page 5
    // lies in slot 1, and once it is taken reader 1 starts on page 9. wait() has to come before
    // the slot is touched, and the slot has to be emptied before startPage() hands it back to the
    // reader. After an empty page no further page is started.
    const auto nextPageBatch = [&](Batch &batch) {
        OV_Error error;
        if (readerCount > 0) {
            Slot &slot = handOver[size_t(nextPage % readerCount)];
            readers[size_t(nextPage % readerCount)]->wait();
            slot.retired = std::move(batch.articles);
            batch = std::move(slot.batch);
            slot.batch = Batch();
            error = slot.error;
            if (error.message().isEmpty() && !batch.articles.isEmpty())
                startPage(nextPage + readerCount);
        } else {
            error = readPage(nextPage, *articleTable(), *detailLoader(), batch);
        }
        ++nextPage;
        if (!error.message().isEmpty())
            reportError(error);
        return error.message().isEmpty();
    };
    // A page of packages alone gives no batch: the next page follows.
    const BatchSource next = [&](Batch &batch) {
        for (;;) {
            if (!nextPageBatch(batch))
                return false;
            // Tested before packages are dropped: here an empty list can only mean the end of the
            // assortment. After dropPackages() a size of 0 means a page of packages, for which the
            // loop fetches the next one instead of ending the export.
            if (withPackages || batch.articles.isEmpty())
                return true;
            dropPackages(batch);
            if (batch.size > 0)
                return true;
        }
    };
    // The validation's packages come from a pass of their own over the pages.
    const PackageSource packagesOfAll = [&](bool merge, OV_JSArticle::PackageMap &packages) {
        packages.clear();
        // A key of its own, independent of the chain, so this pass does not disturb the pages the
        // readers are fetching. It reads through the table object of the calling thread.
        PageKey pass;
        ArticleList page;
        do {
            if (isCancelled())
                return reportCancelled();
            if (!readAssortmentPage(*articleTable(), assortmentId, withDeleted, pass, page))
                return checkTableError(articleTable());
            if (!withPackages && !page.isEmpty()) {
                // Puts page and base articles into the layout dropPackages() expects. The details
                // are not needed for that decision and are not loaded; after the resize only the
                // page's kept articles remain.
                Batch batch;
                batch.articles = page;
                batch.size = page.size();
                QList<QUuid> baseIds;
                for (const Orvelo_Artikel &a : std::as_const(page)) {
                    if (!a.baseArticleId().isNull())
                        baseIds.append(a.baseArticleId());
                }
                ArticleList bases;
                if (!baseIds.isEmpty() && (!articleTable()->selectByIds(baseIds, bases, false) || !checkTableError(articleTable())))
                    return false;
                batch.articles.append(bases);
                dropPackages(batch);
                batch.articles.resize(batch.size);
                if (!addPackagesOf(batch.articles, merge, packages))
                    return false;
                // Goes to the loop's condition, which looks at page and not at the reduced batch.
                // A page made up of packages therefore does not end the pass early.
                continue;
            }
            if (!addPackagesOf(page, merge, packages))
                return false;
        } while (!page.isEmpty());
        return true;
    };
    return exportBatches(assortmentId, header, job.articleCount, next, packagesOfAll, job, skipDeletedInValidation);
}

// Writes the batches of a source into one file; both export paths end here. What can fail before
// writing (profiles, packages, stored publish states) is read first, so such a failure leaves no
// file behind. Then batches are fetched until the source gives an empty one, after which groups,
// group maps and the end of the document follow. True can also mean that there was nothing to
// write; job.pendingFile is set when a file was completed.
bool OV_ExportProfileWorker::exportBatches(const QUuid &assortmentId, const Orvelo_Header &header, int total,
                                           const BatchSource &next, const PackageSource &packagesOfAll,
                                           OV_PublishJob &job, bool skipDeletedInValidation)
{
    // Taken once, so the publish states of all batches carry the same time.
    job.publishTime = QDateTime::currentDateTime();
    emit itemsToProcess(1000);

    // Progress: every batch moves the bar over its share of 0..970; the
    // groups take the rest. A value is sent only when it changes.
    int lastValue = -1;
    const auto progress = [this, total, &lastValue](qsizetype offset, qsizetype size, double part) {
        // part is how far the current batch has come, from 0 to 1. With 200 articles, offset 100,
        // a batch of 100 and part 0.4 the value is 970 * 140 / 200 = 679. A total of 0 is divided
        // as 1, and 999 is the ceiling for a list that grew while it was read.
        const int value = qMin(999, int(970.0 * (double(offset) + part * double(size)) / double(qMax(total, 1))));
        if (value != lastValue) {
            lastValue = value;
            emit itemsProcessed(value);
        }
    };

    // The validation worker starts a script engine: made only when the
    // assortment's target systems have profiles to check.
    std::unique_ptr<OV_ValidationWorker> validator;
    QList<QUuid> profiles;
    bool merge = false;
    if (job.validate) {
        emit sendLabelText(tr("Validating %1 articles...").arg(total));
        // A profile that cannot be read would let every article pass: the
        // export fails as on its other reads before writing.
        const OV_Result<QList<QUuid>> profileIds = OV_ValidationWorker::targetSystemProfileIds(m_connection, assortmentId);
        if (!profileIds) {
            reportError(profileIds.error());
            return false;
        }
        if (!profileIds->isEmpty()) {
            validator = std::make_unique<OV_ValidationWorker>();
            validator->setDbConnection(m_connection);
            // Every error of the validation goes out with the job's.
            connect(validator.get(), &OV_ValidationWorker::error, this, &OV_ExportProfileWorker::reportError,
                    Qt::DirectConnection);
            // A check that does not compile is reported and becomes a
            // finding; any further error is a failed read.
            const int errorsBefore = m_errorCount;
            // Compares the errors since the validation began with the checks that did not compile:
            // two errors with two broken checks let the export go on, a third error means a read
            // failed. This needs the direct connection above, as a queued one would raise the
            // counter too late.
            const auto readFailed = [&]() { return m_errorCount - errorsBefore > validator->brokenChecks().size(); };
            validator->loadProfiles(*profileIds);
            if (readFailed())
                return false;
            profiles = *profileIds;
            validator->setSkipDeleted(skipDeletedInValidation);
            const QList<OV_ValidationProfileEntry> rows = validator->geValidationProfile(profiles.first());
            if (readFailed())
                return false;
            // The first profile's first row decides about merging for the whole export. The same
            // value has to reach the package map and resolveOriginAndPackages() below, so that the
            // checks see packages and articles resolved alike.
            merge = !rows.isEmpty() && rows.first().mergePoolAndAssortmentData();
            // The checks see the packages of the whole list, not of the
            // batch they run in.
            OV_JSArticle::PackageMap packages;
            if (!packagesOfAll(merge, packages))
                return false;
            validator->setPackages(packages);
        }
    }
    QList<OV_ValidationError> findings;

    PublishStates states;
    if (m_updatePublishState) {
        emit sendLabelText(tr("Updating publish state..."));
        if (!loadPublishStates(assortmentId, job, states))
            return false;
    }
    const bool inheritTexts = job.inheritDataBaseProduct && (job.inheritPackages || job.exportPackages);
    const QString vat = vatText(assortmentId, job);

    // The file is opened with the first article to write, under a
    // temporary name in its target folder; the publish step renames it into
    // place.
    QTemporaryFile file(pendingFileTemplate(job.outputFile));
    // The file has to outlive this object, because the publish step works on it after the return.
    // FileGuard takes over the removal for the exits on which the export did not succeed.
    file.setAutoRemove(false);
    std::unique_ptr<FileGuard> guard;
    Orveloxml_StreamWriter writer;
    writer.setStopCheck([this]() { return isCancelled(); });
    writer.setArticleMode(m_mode);
    writer.schema = writerSchema();
    int written = 0;
    int removedSoFar = 0;
    int lastLabel = -1;
    qsizetype batchOffset = 0;
    qsizetype batchSize = 0;
    connect(&writer, &Orveloxml_StreamWriter::bytesWritten, this, [&](int n) {
        // Writing takes the last 30 percent of a batch's share: with 50 of 100 articles written
        // the part is 0.85. The batch size is kept at 1 or more to avoid a division by zero.
        progress(batchOffset, batchSize, 0.7 + 0.3 * double(n) / double(qMax<qsizetype>(batchSize, 1)));
        // A batch's last article and the next batch's first give one label.
        const int done = written + n;
        const int toWrite = total - removedSoFar;
        if (done != lastLabel && (done % 100 == 0 || done == toWrite)) {
            lastLabel = done;
            emit sendLabelText(tr("Writing OrveloXML...\n%1 of %2 articles").arg(done).arg(toWrite));
        }
    });

    // The articles whose stored values the schema has no element for.
    QStringList unwritable;
    // The run writes no table rows before the publish step: the
    // empty detail tables are probed once for all batches.
    detailLoader()->setHoldEmptyProbes(true);
    const auto releaseProbes = qScopeGuard([this]() { detailLoader()->setHoldEmptyProbes(false); });
    int handedOut = 0;
    // The articles of the batch before go back to the source, which frees
    // them where they were read.
    ArticleList spent;
    for (qsizetype offset = 0;; offset += batchSize) {
        batchOffset = offset;
        if (isCancelled())
            return reportCancelled();
        Batch loaded;
        // Passes the last batch's articles back inside the new one. nextPageBatch() moves them on
        // into the slot, and the reader thread frees them with its next task.
        loaded.articles.swap(spent);
        if (!next(loaded))
            return false;
        if (loaded.articles.isEmpty())
            break;
        ArticleList batch = std::move(loaded.articles);
        batchSize = loaded.size;
        handedOut += int(batchSize);
        progress(offset, batchSize, 0.0);
        emit sendLabelText(tr("Loading data of %1 articles...").arg(batchSize));
        QHash<QUuid, Orvelo_Artikel> baseById;
        for (qsizetype i = batchSize; i < batch.size(); ++i)
            baseById.insert(batch.at(i).id(), batch.at(i));
        // Cuts the base articles off the list once they are in baseById. What is left are the
        // articles to export, which the following steps may shorten.
        batch.resize(batchSize);
        const auto retire = qScopeGuard([&]() {
            // Runs at the end of the pass however it is left, also by the continue for an emptied
            // batch, so articles and base articles go back on each of these ways.
            spent = std::move(batch);
            for (auto it = baseById.begin(); it != baseById.end(); ++it)
                spent.append(std::move(it.value()));
            baseById.clear();
        });
        progress(offset, batchSize, 0.4);
        emit sendLabelText(tr("Preparing articles..."));
        if (job.calcPackagePrice) {
            if (!calculatePackagePrices(batch, baseById))
                return false;
            // The batch is priced first and falls back on the base articles' prices as stored. The
            // base articles are then priced as a list of their own; values() returns copies, so
            // the results have to be put back by id.
            ArticleList baseList = baseById.values();
            if (!calculatePackagePrices(baseList, {}))
                return false;
            for (const Orvelo_Artikel &b : std::as_const(baseList))
                baseById.insert(b.id(), b);
        }
        // Taken before the origin and packages are resolved. The validation sees the resolved
        // articles, while those with an origin assortment are put back to this state afterwards
        // and are written that way.
        const QHash<QString, Orvelo_Artikel> snapshot = originAssortmentArticles(batch);
        Orvelo_Artikel::resolveOriginAndPackages(batch, baseById, 2, merge);

        if (!profiles.isEmpty()) {
            progress(offset, batchSize, 0.42);
            emit sendLabelText(tr("Validating %1 articles...").arg(batchSize));
            const qsizetype before = batch.size();
            findings.append(validator->validateArticles(batch, true));
            // The validation shortens the batch, so the difference in size is the number of
            // articles it refused. With 3 refused out of 1000, articleCount falls to 997 and the
            // label counts up to 997 as well.
            const int removed = int(before - batch.size());
            removedSoFar += removed;
            job.articleCount -= removed;
            job.invalidArticleCount += removed;
        }
        if (m_hasOriginAssortment)
            restoreOriginArticles(batch, snapshot);

        progress(offset, batchSize, 0.65);
        emit sendLabelText(tr("Updating publish state..."));
        // After the validation and the restoring: an article that was refused gets no publish
        // state and is still found as unpublished by the next export.
        if (m_updatePublishState)
            collectPublishStates(assortmentId, batch, states, job);
        if (inheritTexts)
            inheritPackageTexts(batch, assortmentId);
        completeClassifications(batch);
        filterClassificationAttributes(batch);
        // Everything in this batch was refused. The loop continues, since later batches may still
        // hold articles, and no file is opened for this one.
        if (batch.isEmpty())
            continue;

        // The guard also marks that the file is open and its head is written; as long as it is
        // null nothing exists on the disk. It is made right after open(), because the template
        // gets its final name there.
        if (!guard) {
            if (QFileInfo(job.outputFile).fileName().isEmpty() || !file.open()) {
                reportError(OV_Error(tr("Can not open file : %1  for writing").arg(job.outputFile), QString(),
                                     OV_Error::WorkerErrorCode));
                return false;
            }
            guard = std::make_unique<FileGuard>(file.fileName());
            writer.setBufferedDevice(&file);
            writer.writeStart(header);
            warnAboutHeader(header, job);
        }
        progress(offset, batchSize, 0.7);
        noteUnwritableValues(batch, unwritable);
        writer.writeArticles(batch, baseById, m_trimTexts, vat);
        // Checked again before the batch is counted: the writer's stop check may have ended it
        // half way, and such a batch must not be listed as published.
        if (isCancelled())
            return reportCancelled();
        written += int(batch.size());
        addPublishedArticles(batch, job);
        // Called after a batch was written and its rows were added, so a listener finds in the job
        // what belongs to the articles in the file so far.
        if (m_batchWritten)
            m_batchWritten(job);
        // The error is not reported here but below, together with those of the file, so that it is
        // told once.
        if (writer.hasError())
            break;
    }
    // A list that grew or shrank while it was read counts as read.
    if (handedOut != total)
        job.articleCount = handedOut - removedSoFar;

    if (job.validate && !profiles.isEmpty())
        job.validationReport = validator->validateAndReport(findings, assortmentId, profiles, job.publishCounter);
    // No batch had an article left to write. The export counts as successful, but there is no
    // file, so a caller has to look at job.pendingFile before it names or publishes one.
    if (!guard)
        return true;

    if (lastValue < 970) {
        lastValue = 970;
        emit itemsProcessed(lastValue);
    }
    emit sendLabelText(tr("Writing groups..."));
    writeGroups(assortmentId, writer);
    // A group map the data model lacks, or a job without channel, writes
    // none; a failing table does fail the export.
    const int errorsBefore = m_errorCount;
    writeGroupMaps(assortmentId, job, writer, Progress());
    // writeGroupMaps() returns nothing that is used here, so its failure is read from the error
    // counter. The document is still ended properly before the export is given up.
    const bool groupsOk = m_errorCount == errorsBefore;
    if (m_timer)
        info(OV_WorkerInfo::StepFinished, 4, jobTime());
    writer.writeEnd();
    // On the disk before the publish step names it and commits.
    syncFile(file);
    if (writer.hasError() || file.error() != QFileDevice::NoError || !groupsOk) {
        // When just the groups failed, their error has been reported already and no second one is
        // added.
        if (writer.hasError() || file.error() != QFileDevice::NoError)
            reportError(OV_Error(writer.hasError() ? writer.errorText() : writeFailureText(file, job.outputFile), job.outputFile,
                                 OV_Error::WorkerErrorCode));
        return false;
    }
    if (!reportRefusedValues(writer, job.outputFile))
        return false;
    if (isCancelled())
        return reportCancelled();
    // Copied into the job because the writer ends with this function.
    job.replacedCharacterPlaces = writer.replacedPlaces();
    job.replacedCharacterCount = writer.replacedCharacters();
    if (!unwritable.isEmpty())
        warn(unwritableValuesText(unwritable), job);
    file.close();
    job.pendingFile = file.fileName();
    // From here on the file belongs to the job. The release comes after the last check that can
    // fail, so a return before it still removes the file; afterwards the publish step or its
    // discarding has to deal with it.
    guard->release();
    emit itemsProcessed(1000);
    return true;
}

// ---------------------------------------------------------------------------
// Package prices and lookups

int OV_ExportProfileWorker::batchSizeFor(int boundValueLimit)
{
    // Leaves two bound values free beside the EANs of a query and stays between 1 and 1000: a
    // limit of 999 gives 997, 65535 gives 1000, and a limit of 2 still gives 1, so the loops over
    // slices move forward.
    return qBound(1, boundValueLimit - 2, 1000);
}

int OV_ExportProfileWorker::batchSize() const
{
    Orvelo_DB_Connection connection = m_connection;
    // Without an open connection the driver's limit is unknown; a limit of 500 is assumed, which
    // gives slices of 498.
    if (!connection.isOpen())
        return batchSizeFor(500);
    const OV_SqlDialect &dialect = OV_SqlDialect::dialect(connection.dialectKind());
    return batchSizeFor(dialect.boundValueLimit(OV_SqlDriver(connection.driverName())));
}

bool OV_ExportProfileWorker::calculatePackagePrices(ArticleList &articles,
                                                    const QHash<QUuid, Orvelo_Artikel> &baseArticlesById)
{
    const int priceList = OV_DataObjectManager::instance()->dataDefNo(QStringLiteral("EK_PREIS"), 0);
    if (priceList <= 0)
        return true;
    struct Content
    {
        QString ean;
        int count;
    };
    QList<qsizetype> packages;
    QHash<qsizetype, Content> content;
    QHash<QString, Orvelo_Artikel> byEan;
    for (qsizetype i = 0; i < articles.size(); ++i) {
        const Orvelo_Artikel &a = articles.at(i);
        QString ean = a.value(QStringLiteral("UMVERPACKUNGEAN")).toString();
        int count = pieceCount(a.value(QStringLiteral("UMVERPACKUNGANZAHL")));
        const auto base = baseArticlesById.constFind(a.baseArticleId());
        if (base != baseArticlesById.constEnd()) {
            if (ean.isEmpty())
                ean = base->value(QStringLiteral("UMVERPACKUNGEAN")).toString();
            if (count == -1)
                count = pieceCount(base->value(QStringLiteral("UMVERPACKUNGANZAHL")));
        }
        if (!ean.isEmpty()) {
            content.insert(i, {ean, count});
            packages.append(i);
        }
        // Packages are entered as well, since a package can be the content of a larger one. Of
        // several articles with one EAN the last is used.
        byEan.insert(a.ean(), a);
    }
    // A count that is not a whole number above zero gives no package price:
    // the package keeps its own prices.
    const auto setPrices = [&](Orvelo_Artikel &package, const Orvelo_Artikel &source, int count) {
        if (count <= 0)
            return;
        // A content article without prices of its own takes those of its base article. If there
        // are none either, the package keeps the prices it has.
        QList<OrveloItem> prices = source.list(priceList, nullptr);
        if (prices.isEmpty() && !source.baseArticleId().isNull() && baseArticlesById.contains(source.baseArticleId()))
            prices = baseArticlesById.value(source.baseArticleId()).list(priceList, nullptr);
        QList<OrveloItem> copies;
        for (OrveloItem price : std::as_const(prices)) {
            if (price.values().isEmpty())
                continue;
            // Separates the copy from the content article's price, which would otherwise be
            // multiplied along with it.
            price.detach();
            price.setValue(QStringLiteral("PREIS"), price.value(QStringLiteral("PREIS")).toDouble() * count);
            copies.append(price);
        }
        if (!copies.isEmpty()) {
            package.setList(priceList, copies);
            // Makes the new prices available to a package around this one: a bottle at 0.50 gives
            // a carton of 12 for 6.00, and a pallet of 40 cartons handled after it costs 240.00.
            // It stands after the last use of source, which may refer to an entry of byEan that an
            // insert can move.
            byEan.insert(package.ean(), package);
        }
    };
    QHash<QUuid, QStringList> missing;
    for (qsizetype i : std::as_const(packages)) {
        const Content c = content.value(i);
        const auto found = byEan.constFind(c.ean);
        if (found != byEan.constEnd())
            setPrices(articles[i], found.value(), c.count);
        else
            missing[articles.at(i).assortmentId()].append(c.ean);
    }
    if (missing.isEmpty())
        return true;
    Orvelo_Artikel_Db_Object *table = articleTable();
    for (auto it = missing.cbegin(); it != missing.cend(); ++it) {
        ArticleList loaded;
        QStringList eans = it.value();
        eans.removeDuplicates();
        if (!table->selectByEans(eans, loaded, it.key(), true) || !table->lastError().isEmpty()) {
            checkTableError(table);
            return false;
        }
        for (const Orvelo_Artikel &a : std::as_const(loaded))
            byEan.insert(a.ean(), a);
    }
    // Goes through all packages again, not just those with missing content: one calculated above
    // may contain a package that gets its prices only now. The product starts from the content
    // article's prices and replaces the package's list, so the second pass does not multiply the
    // first one's result.
    for (qsizetype i : std::as_const(packages)) {
        const Content c = content.value(i);
        const auto found = byEan.constFind(c.ean);
        if (found != byEan.constEnd())
            setPrices(articles[i], found.value(), c.count);
    }
    return true;
}

// Adds the articles with these EANs to the cache, completed from the client's pool. EANs already
// cached are not read again, and their entries stay as they are. Both selects run per slice, to
// keep within the number of values a statement can bind. What the pool has but the assortment has
// not is not cached.
void OV_ExportProfileWorker::loadArticlesByEan(QHash<QString, Orvelo_Artikel> &cache, QStringList eans,
                                               const QUuid &assortmentId, const QStringList &detailDefs)
{
    if (eans.isEmpty())
        return;
    eans.removeDuplicates();
    eans.erase(std::remove_if(eans.begin(), eans.end(), [&cache](const QString &e) { return cache.contains(e); }),
               eans.end());
    if (eans.isEmpty())
        return;
    Orvelo_Artikel_Db_Object *table = articleTable();
    const QList<Orvelo_Assortment> assortment =
        assortmentTable()->select({assortmentId}, Orvelo_Assortment_Db_Object::ById);
    const QUuid poolId =
        assortment.isEmpty() ? QUuid() : assortmentTable()->poolAssortmentId(assortment.first().clientId());
    const int size = batchSize();
    ArticleList found;
    ArticleList pool;
    for (qsizetype offset = 0; offset < eans.size(); offset += size) {
        const QStringList slice = eans.mid(offset, size);
        ++m_eanQueries;
        table->selectByEans(slice, found, assortmentId, false);
        // Without a pool, or when the assortment is the pool itself, the second select is left
        // out; the articles would be merged with themselves.
        if (!poolId.isNull() && poolId != assortmentId) {
            ++m_eanQueries;
            table->selectByEans(slice, pool, poolId, false);
        }
    }
    const bool withDetails = !detailDefs.isEmpty() && !(found.isEmpty() && pool.isEmpty());
    if (withDetails) {
        // Only the detail lists asked for, for the hits and their pool
        // articles in one load.
        OV_DynamicDbObject::MasterList masters;
        // Pointers into both lists, taken once the selects are finished, because a list that grows
        // can move its articles.
        masters.reserve(found.size() + pool.size());
        for (Orvelo_Artikel &a : found)
            masters.append(&a);
        for (Orvelo_Artikel &a : pool)
            masters.append(&a);
        detailLoader()->loadDetailLists(masters, detailDefs);
    }
    QHash<QUuid, Orvelo_Artikel> poolById;
    for (const Orvelo_Artikel &p : std::as_const(pool))
        poolById.insert(p.id(), p);
    for (Orvelo_Artikel hit : std::as_const(found)) {
        // The base article is looked up among the pool articles read for the same EANs. If it is
        // there, it forms the ground and the article's own non-empty values are laid over it: an
        // empty TEXT1 keeps the pool's text, a filled STATUS replaces the pool's. If it is not
        // there, the article is cached as read.
        const auto base = poolById.constFind(hit.baseArticleId());
        if (base != poolById.constEnd()) {
            Orvelo_Artikel merged = base.value();
            merged.detach();
            for (auto v = hit.values().cbegin(); v != hit.values().cend(); ++v) {
                if (!isEmptyValue(v.value()))
                    merged.setValue(v.key(), v.value());
            }
            if (withDetails) {
                // Detail lists are replaced as a whole, one list of the article for one of the
                // pool, while groups are handed over by their key. Without requested details both
                // are left alone.
                OV_ListMap lists = merged.dynamicLists();
                for (auto l = hit.dynamicLists().cbegin(); l != hit.dynamicLists().cend(); ++l)
                    lists.insert(l.key(), l.value());
                merged.setDynamicLists(lists);
                QHash<OV_GroupKey, OV_GroupItem> groups;
                for (auto g = hit.groups().cbegin(); g != hit.groups().cend(); ++g)
                    groups.insert(g.key(), g.value());
                merged.addGroups(groups);
            }
            hit = merged;
        }
        cache.insert(hit.ean(), hit);
    }
}

// ---------------------------------------------------------------------------
// Texts

void OV_ExportProfileWorker::copyFieldIfEmpty(Orvelo_Artikel &target, int targetField, const Orvelo_Artikel &source,
                                              int sourceField)
{
    // A value the target has is not overwritten, and an empty source leaves the field as it was.
    // The value is stored as text, whatever type it had in the source.
    if (!isEmptyValue(target.value(targetField)))
        return;
    const QVariant value = source.value(sourceField);
    if (!isEmptyValue(value))
        target.setValueShared(targetField, value.toString());
}

// Completes articles that name an outer EAN with fields and texts of the article bearing that EAN.
// First the names are collected, then the articles behind them are taken from the batch or the
// database, and in the last pass the gaps are filled. Values the article has itself stay. The
// articles changed are those with an outer EAN, and none of these serves as a source from the
// batch, so the order of the articles does not matter.
void OV_ExportProfileWorker::inheritPackageTexts(ArticleList &articles, const QUuid &assortmentId)
{
    if (articles.isEmpty())
        return;
    QHash<QString, Orvelo_Artikel> referenced;
    // The outer EANs the packed articles name.
    QStringList references;
    std::vector<bool> isPacked(size_t(articles.size()), false);
    // By name as value(name) reads them, resolved once per definition.
    OV_NamedFieldIds targetFields(packageFieldNames());
    OV_NamedFieldIds sourceFields(packageFieldNames());
    for (qsizetype i = 0; i < articles.size(); ++i) {
        const Orvelo_Artikel &a = articles.at(i);
        const QString outer = a.value(targetFields.in(a.dataDef().fieldIdsByName()).at(kOuterEanField)).toString();
        if (!outer.isEmpty()) {
            isPacked[size_t(i)] = true;
            references.append(outer);
        }
    }
    // Only the unpacked articles another one names as its outer packaging
    // are kept (the last one of an EAN, as the list has them).
    const QSet<QString> named(references.cbegin(), references.cend());
    // A named article that is itself packed is not taken from the list. Its EAN stays open and
    // loadArticlesByEan() fetches it from the database, in its stored state.
    for (qsizetype i = 0; i < articles.size() && !named.isEmpty(); ++i) {
        if (isPacked[size_t(i)])
            continue;
        const QString ean = articles.at(i).ean();
        if (named.contains(ean))
            referenced.insert(ean, articles.at(i));
    }
    // Outer packaging articles outside the list come with their texts, as
    // those in it do: the result does not depend on where a batch ends.
    const QStringList textDefs = OV_DataObjectManager::instance()->hasDataDef(QStringLiteral("ArtikelTextGroup"))
                                     ? QStringList{QStringLiteral("ArtikelTextGroup")}
                                     : QStringList();
    // The articles put in above are found in the cache by EAN and are not loaded again; the
    // database is asked for the rest.
    loadArticlesByEan(referenced, references, assortmentId, textDefs);
    if (referenced.isEmpty() || references.isEmpty())
        return;
    const int textGroup = OV_DataObjectManager::instance()->dataDefNo(QStringLiteral("ArtikelTextGroup"), 0);
    OV_NamedFieldIds languageField({QStringLiteral("SPRACHE")});
    const auto language = [&languageField](const OV_GroupItem &text) {
        return text.value(languageField.in(text.dataDef().fieldIdsByName()).at(0)).toString();
    };
    for (qsizetype i = 0; i < articles.size(); ++i) {
        if (!isPacked[size_t(i)])
            continue;
        Orvelo_Artikel &a = articles[i];
        const QList<int> &own = targetFields.in(a.dataDef().fieldIdsByName());
        const auto source = referenced.constFind(a.value(own.at(kOuterEanField)).toString());
        if (source == referenced.constEnd())
            continue;
        const QList<int> &from = sourceFields.in(source->dataDef().fieldIdsByName());
        // Stops before the outer EAN itself, which is the reference and not a value to inherit.
        for (qsizetype f = 0; f < kOuterEanField; ++f)
            copyFieldIfEmpty(a, own.at(f), source.value(), from.at(f));
        if (textGroup <= 0)
            continue;
        const QList<OV_GroupItem> sourceTexts = source->groupsOf(textGroup);
        if (sourceTexts.isEmpty())
            continue;
        // Texts are inherited per language: an article with a German text whose source has German
        // and English gets the English one and keeps its own German. The languages are collected
        // before anything is added, so several source texts in one missing language are all taken
        // over.
        QSet<QString> languages;
        for (const OV_GroupItem &ownText : a.groupsOf(textGroup))
            languages.insert(language(ownText));
        QHash<OV_GroupKey, OV_GroupItem> added;
        for (const OV_GroupItem &text : sourceTexts) {
            if (!languages.contains(language(text)))
                added.insert(text.groupKey(), text);
        }
        if (!added.isEmpty())
            a.addGroups(added);
    }
}
