#pragma once

#include "core/TreeModel.h"
#include "xml/Xsd_Object.h"

// The schema tree in an item view: column 0 the node's name, column 1 its
// kind name ("element", "complexType", ...), under the titles "Name" and
// "Kind". A node without a name (a sequence, choice, anonymous type) shows
// its kind in brackets in column 0; its RoleName and edit value stay empty.
// Starts without a root.
class XsdModel : public TreeModel<Xsd_Object>
{
    Q_OBJECT
public:
    explicit XsdModel(QObject *parent = nullptr);

    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
};
