#pragma once

#include "models/OV_DynamicRowsModel.h"

#include <QString>

Q_DECLARE_METATYPE(OrveloItem *)

// The table model for rows of any data definition known only at run time
// (detail tables of the article editor, group systems): its columns are the
// definition's table-view fields.
class OV_DynamicObjectModel : public OV_DynamicRowsModel<OrveloItem>
{
public:
    explicit OV_DynamicObjectModel(QObject *parent = nullptr);

    // The columns become the table-view fields of that definition (none for
    // an unknown name).
    void setTableName(const QString &name);
    QString tableName() const { return m_tableName; }

private:
    QString m_tableName;
};
