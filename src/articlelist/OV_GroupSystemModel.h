#pragma once

#include "models/OV_ItemModel.h"

#include <QString>
#include <QUuid>

// The group systems to choose from (table "GroupSystem"): one column, the
// name; a row's id is answered under the role idRole(). Read only.
class OV_GroupSystemModel : public OV_ItemModel<OrveloItem>
{
public:
    explicit OV_GroupSystemModel(QObject *parent = nullptr);

    // Reads every group system again, by name, inside a model reset; with
    // a placeholder, a first row placeholderText() without id comes first.
    // False, the rows emptied and lastError set, when the table object is
    // missing or the select failed.
    bool reload(bool withPlaceholder);

    // The field ids of "Id" and "Name" in the data definition "GroupSystem"
    // (-1 before the definitions are loaded).
    static int idRole();
    static int nameRole();
    static QString placeholderText();

    QUuid idAt(int row) const;
    // The first row with that id, -1 when none.
    int rowOf(const QUuid &id) const;
    bool hasPlaceholder() const { return !rows.isEmpty() && idAt(0).isNull(); }
};
