#pragma once

#include "core/datadef/OV_DataDef.h"
#include "xml/Orveloxml_TagMap.h"
#include "xml/Xsd_Object.h"

#include <QSet>
#include <QString>

struct Orveloxml_ChildList;

// One child element of a schema node as the writer sees it in a context: the
// field or sub-record list that supplies it and, for groups and lists, the
// schema node of its content.
struct Orveloxml_ChildElement
{
    QString elementName;
    QString fieldName;
    QString typeName;
    // "<elementName>" and "</elementName>", for value children.
    QString startTag;
    QString endTag;
    bool simplify = false;
    bool isList = false;
    int listDefNo = 0;   // the list written from (list, section and media children)
    Xsd_Object node;
    enum Kind { Value, List, Simplified, Unmapped, MediaDetails, MediaLanguages,
                TradeItem, Regulation, ProductModules, Sustainability };
    Kind kind = Value;
    // What a value child is written with, from its name in its context.
    bool priceStart = false;        // a price's GUELTIGKEITSBEGINN
    bool priceTax = false;          // a price's UMSATZSTEUER
    bool mediaSource = false;       // QUELLE of MEDIEN
    bool keyValuesLocale = false;   // LOCALE of KEYVALUES
    int maxLength = 0;              // the length texts are shortened to (0: none)
    // The texts the schema's type allows (empty: any).
    QSet<QString> allowedTexts;
    Orveloxml_TagMap::ElementFormat format;   // the tag map's writing format here
    // The writer's kept child list of node in this element's context, once
    // looked up (the writer keeps both as long as its lists).
    mutable const Orveloxml_ChildList *content = nullptr;

    // The field's id, column type and mapping list in one definition.
    struct Field
    {
        OV_DataDef def;
        int id = 0;
        int type = 0;
        QString mapping;
        bool cmf = false;   // the definition's values are written as attributes
        // Where the value was found in the item asked last.
        mutable qsizetype place = -1;
    };
    // Worked out again only when the definition differs from the last one
    // asked for (the writer keeps its child elements per schema node).
    const Field &fieldFor(const OV_DataDef &def) const
    {
        if (!resolved.def.sharesDataWith(def)) {
            resolved.def = def;
            resolved.id = def.fieldIdsByName().value(fieldName, 0);
            resolved.type = def.fieldType(fieldName);
            resolved.mapping = def.mapping(fieldName);
            resolved.cmf = def.dataDefId() == QLatin1String("CMF");
        }
        return resolved;
    }

private:
    mutable Field resolved;
};
