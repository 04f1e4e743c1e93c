#pragma once

#include "core/datadef/OV_SqlField.h"
#include "models/OV_ItemModel.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>

// The fields the expert search and search-and-replace offer: fields of the
// article's sub-tables, then the searchable article columns, by label. A row
// holds the field name (356), the label (357), its table (358), 14 for date
// fields (359), the key column (360), the link column (361) and the table
// through which the article reaches it (362).
class SearchFieldModel : public OV_ItemModel<OrveloItem>
{
public:
    enum Field {
        FieldName = 356, FieldLabel, FieldTable, FieldValueKind, FieldKeyColumn, FieldLinkColumn, FieldViaTable
    };
    static constexpr int DateValueKind = 14;

    // The one model of the process, filled on first use from the article table.
    static SearchFieldModel *instance();

    // The rows for these article columns (name -> label; columns kept out of
    // searches): the fixed rows and one per labelled column, sorted by label.
    static QList<OrveloItem> buildRows(const QList<OV_SqlField> &articleFields,
                                       const QHash<QString, QString> &labels, const QSet<QString> &excluded);

private:
    SearchFieldModel();
};
