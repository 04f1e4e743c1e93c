#pragma once
// The reads of one table object: selects by where definition (pages,
// named columns, the rows of masters), reads by value lists, the empty
// probe; each row into a new item from the caller's sink, through the
// database's own reader (OV_NativeRows) where it has one. The object's
// error record, held statements and progress signals serve.

#include "db/Orvelo_DB_BaseObject.h"

#include <memory>

class OV_StatementBuilder;

class OV_TableReader
{
public:
    using RowSink = Orvelo_DB_BaseObject::RowSink;
    using MasterRows = Orvelo_DB_BaseObject::MasterRows;

    explicit OV_TableReader(Orvelo_DB_BaseObject &table) : m_table(table) {}

    // The operations of Orvelo_DB_BaseObject of the same names.
    bool selectRows(const QVariantList &values, int whereDefId, int limit, int offset,
                    const QStringList &orderFields, bool descending, const QList<OV_WhereElement> &filters,
                    const RowSink &sink);
    bool selectPageRows(const QVariantList &values, int whereDefId, int limit, int offset,
                        const QStringList &orderFields, bool descending, const QList<OV_WhereElement> &filters,
                        const RowSink &sink);
    bool selectRowsByValues(const QHash<QString, QVariantList> &values, int count, int whereDefId,
                            const RowSink &sink);
    bool selectRowsOfMasters(const MasterRows &masters, const QString &masterKey, const QString &linkColumn,
                             int whereDefId, const RowSink &sink);
    bool selectColumnRows(const QStringList &columnNames, const QVariantList &values, int whereDefId,
                          const RowSink &sink);
    bool selectColumnRowsOfMasters(const QStringList &columnNames, const MasterRows &masters,
                                   const QString &masterKey, const QString &linkColumn, int whereDefId,
                                   const RowSink &sink);
    bool provenEmpty();

private:
    OV_StatementBuilder statements() const;
    // The named columns of the where definition's select list with their
    // field ids, each once; false with the error when a name is no plain
    // identifier or no such column, or none is named.
    bool chosenColumns(const QStringList &columnNames, int whereDefId, QList<OV_SqlField> &columns,
                       QList<int> &ids);
    // Whether filters name only columns of the table or of the where
    // definition's select list, compared with values; else false and the error.
    bool filtersKnown(int whereDefId, const QList<OV_WhereElement> &filters);
    // SELECT of a where definition, each row into a new item from sink.
    bool loadRows(const QString &sql, int whereDefId, const QVariantList &values,
                  const QList<OV_WhereElement> &filters, const RowSink &sink);
    // loadRows reading the given columns (with their field ids).
    bool loadRows(const QString &sql, int whereDefId, const QVariantList &values,
                  const QList<OV_WhereElement> &filters, const QList<OV_SqlField> &columns,
                  const QList<int> &ids, const RowSink &sink);
    // sql with values bound by position read through the database's own
    // reader (OV_NativeRows), each row into a new item from sink; false when
    // it has none for the statement (the caller's QSqlQuery reads then).
    // A statement the server refused while running sets *failed and the
    // error (errorPrefix first) and returns true. held: where the reader
    // may keep the statement for the next read of the same text.
    bool readNativeRows(const QString &sql, const QVariantList &values, const QList<OV_SqlField> &columns,
                        const QList<int> &ids, bool honourCancel, const RowSink &sink,
                        const QString &errorPrefix, bool *failed, std::unique_ptr<OV_HeldStatement> *held = nullptr);
    void bindSelectValues(QSqlQuery &query, int whereDefId, const QVariantList &values,
                          const QList<OV_WhereElement> &filters) const;
    // false when the cancel flag stopped the reading.
    bool readRows(QSqlQuery &query, const QList<OV_SqlField> &columns, const QList<int> &ids,
                  bool honourCancel, const RowSink &sink);

    Orvelo_DB_BaseObject &m_table;
};
