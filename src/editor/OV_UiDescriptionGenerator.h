#pragma once

#include "editor/OV_UiEntry.h"

#include <QByteArray>
#include <QMap>
#include <QString>

// Writes the built-in UI description of the article editor from the data
// definitions the data object manager holds: twelve pages, each field of the
// article on its topic's page, every list as a table over its
// "tableViewFields" with its sub-lists chained by list-model id. Entry ids
// are name-based, so the same definitions give the same document.
class OV_UiDescriptionGenerator
{
public:
    // The page titles in order.
    static QStringList pageTitles();
    // The description tree (the definitions must be loaded).
    static OV_UiEntry generate();
    // The document as shipped: indented JSON of the root entry.
    static QByteArray document(const OV_UiEntry &root);
    // Number of entries below the root per control-type name.
    static QMap<QString, int> countByControl(const OV_UiEntry &root);
};
