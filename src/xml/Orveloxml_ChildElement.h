#pragma once

#include "xml/Xsd_Object.h"

#include <QString>

// One child element of a schema node as the writer sees it in a context: the
// field or sub-record list that supplies it and, for groups and lists, the
// schema node of its content.
struct Orveloxml_ChildElement
{
    QString elementName;
    QString fieldName;
    QString typeName;
    bool simplify = false;
    bool isList = false;
    int listDefNo = 0;
    Xsd_Object node;
};
