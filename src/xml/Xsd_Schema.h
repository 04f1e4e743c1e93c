#pragma once

#include "xml/Xsd_Object.h"

// The root of a schema tree: a node with a name of its own (the schema
// element's name attribute), shown with the kind name "schema".
class Xsd_Schema : public Xsd_Object
{
public:
    Xsd_Schema();

    QVariant value(int role) const override;
    QVariant data(int column, int role) const override;
    // Only the name is kept, whole.
    void setText(int role, const QString &text) override;

    QString schemaName() const { return ownName; }

private:
    QString ownName;
};
