#pragma once

#include "core/items/ORVMapEntry.h"
#include "core/items/OV_ImportError.h"
#include "core/items/OV_Result.h"
#include "core/items/OrveloItem.h"
#include "import/OV_ImportColumnDef.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QUuid>
#include <QVariant>

#include <memory>
#include <optional>

class OV_DataDef;
class Orvelo_DB_Connection;

// Fills article items from one source row by walking a mapping's entry
// tree: a node makes one sub-item of its data definition from its
// children, a leaf takes a cell (or a constant), passes it through the
// column's constraint and replace list, converts it to the target field's
// type and stores it. Problems become import errors in the caller's list
// and never stop the walk of the other entries.
class OV_MapEntryFiller
{
public:
    // Error types of the records made here.
    enum ErrorType { ObjectNotCreated = 5, ValueError = 7, LengthExceeded = 364 };

    // A mapping's entries with what filling looks up for each of them taken
    // once: its column, its children, its target field (id, type, length,
    // lookup list) in the definition its items are expected to have (rootDef
    // for the top entries, a node's own definition for its children). Read
    // only once made, so several threads may fill from one plan; an item of
    // another definition has its fields looked up as it is filled.
    class Plan
    {
    public:
        Plan(const QList<ORVMapEntry> &entries, const QHash<QUuid, OV_ImportColumnDef> &columns,
             const OV_DataDef &rootDef);
        // How many values the top entries store at most.
        qsizetype valueCount() const { return m_valueCount; }

    private:
        friend class OV_MapEntryFiller;
        struct Step;
        std::shared_ptr<const QList<Step>> m_steps;
        QHash<QUuid, OV_ImportColumnDef> m_columns;
        qsizetype m_valueCount = 0;
    };

    // Fills item from the plan's entries and their subtrees, as fillItem
    // does from each entry.
    static void fill(const Plan &plan, OrveloItem &item, const QStringList &row, const QString &ean,
                     QList<OV_ImportError> &errors, bool &skip, Orvelo_DB_Connection *connection = nullptr);

    // Fills item from entry and its subtree. skip receives the
    // "ignoreRowIfEmpty" of a column whose cell was empty or whose
    // constraint did not hold. connection: the caller's thread's, for the
    // loads of constraints and replace lists (none: the controller's own).
    static void fillItem(const ORVMapEntry &entry, OrveloItem &item,
                         const QHash<QUuid, OV_ImportColumnDef> &columns, const QStringList &row,
                         const QString &ean, QList<OV_ImportError> &errors, bool &skip,
                         Orvelo_DB_Connection *connection = nullptr);

    // The source text as a value of the type of field fieldName of def, or
    // why it is not one.
    static OV_Result<QVariant> convertValue(const OV_DataDef &def, const QString &fieldName, const QString &source,
                                            const QString &format);

    // False (and one error of type 364 appended) when a text is longer than
    // the target field allows; the length is looked up once per entry.
    static bool checkFieldLength(const ORVMapEntry &entry, const QVariant &value, QList<OV_ImportError> &errors);
    // Looks up the field lengths of the entries and their children that
    // have none yet. Called once when a mapping is loaded, before rows are
    // filled, so that filling only reads the entries (several threads may
    // then fill from them).
    static void primeFieldLengths(const QList<ORVMapEntry> &entries);

    // The two-digit-year step of a date: with exactly two "y" in format
    // (and format not "dd.MM.yyyy") the year digits of value get "20" in
    // front and formatUsed reads "yyyy".
    static void expandTwoDigitYear(QString &value, const QString &format, QString &formatUsed);

private:
    struct Field;
    using Step = Plan::Step;
    static void fillStep(const Step &step, const Plan &plan, OrveloItem &item, const QStringList &row,
                         const QString &ean, QList<OV_ImportError> &errors, bool &skip,
                         Orvelo_DB_Connection *connection);
    static void fillNode(const Step &step, const Plan &plan, OrveloItem &item, const QStringList &row,
                         const QString &ean, QList<OV_ImportError> &errors, Orvelo_DB_Connection *connection);
    static void fillConstant(const Step &step, OrveloItem &item, const QStringList &row, const QString &ean,
                             QList<OV_ImportError> &errors, Orvelo_DB_Connection *connection);
    static void fillColumn(const Step &step, const Plan &plan, OrveloItem &item, const QStringList &row,
                           const QString &ean, QList<OV_ImportError> &errors, bool &skip,
                           Orvelo_DB_Connection *connection);
    // The step's field as resolved, or resolved anew in spare for an item of
    // another definition.
    static const Field &fieldFor(const Step &step, const OrveloItem &item, std::optional<Field> &spare);
    static OV_Result<QVariant> convert(const Field &field, const QString &source, const QString &format);
    static void storeConverted(const Step &step, OrveloItem &item, const QString &text, const QString &format,
                               const QString &ean, QList<OV_ImportError> &errors);
    static void addError(QList<OV_ImportError> &errors, int type, const QString &ean, const QString &message);
};
