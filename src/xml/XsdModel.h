#pragma once

#include "core/TreeModel.h"
#include "xml/Xsd_Object.h"

// The schema tree in an item view: column 0 the node's name, column 1 its
// kind name ("element", "complexType", ...). Starts without a root.
class XsdModel : public TreeModel<Xsd_Object>
{
    Q_OBJECT
public:
    explicit XsdModel(QObject *parent = nullptr);
};
