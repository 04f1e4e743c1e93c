/*
 * Turns plain aggregate descriptions into OV_DataDef objects and registers them with the
 * OV_DataObjectManager singleton. articleModel() empties the manager and then adds four
 * definitions that refer to each other by name only. add() does no reset itself, so a test can put
 * further definitions on top of that model. The manager is shared state, so a test that needs a
 * known model starts from a reset.
 */
#pragma once
// Small data models for the data-definition tree tests: definitions are
// registered directly in a reset data object manager.

#include "core/datadef/OV_DataDef.h"
#include "core/datadef/OV_DataObjectManager.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

namespace RegistryFixture {

// Callers fill this by position and leave off trailing members, which then stay empty.
// Neighbouring members share the type QStringList, so a changed member order would still compile
// and shift the lists.
struct Def
{
    QString name;
    QList<QPair<int, QString>> fields;
    QStringList internal;
    QStringList details;       // the computed detail list
    QStringList declaredDetails; // "detailDataDefs"
    QStringList readOnly;
    QStringList key;
    QStringList validList;
    QString languageField;
};

inline void add(const Def &spec)
{
    OV_DataDef def;
    def.setDataDefId(spec.name);
    QStringList names;
    for (const auto &field : spec.fields) {
        // The pair holds the id first and the name second, while setFieldId() takes the name
        // first.
        def.setFieldId(field.second, field.first);
        names.append(field.second);
    }
    def.setFields(names);
    for (const QString &name : spec.internal)
        def.addInternalField(name);
    for (const QString &name : spec.details)
        def.addToDetailDataDefList(name);
    for (const QString &name : spec.declaredDetails)
        def.addDetailDataDef(name);
    for (const QString &name : spec.readOnly)
        def.addReadOnlyField(name);
    for (const QString &name : spec.key)
        def.addKeyField(name);
    for (const QString &name : spec.validList)
        def.addValidListField(name);
    // The tests read this value back through languageField() of the field nodes.
    def.setLinkName(spec.languageField);
    OV_DataObjectManager::instance()->addDataDef(def);
}

inline void reset()
{
    OV_DataObjectManager::instance()->reset();
}

// "article" with EAN, two product fields, the internal AssortmentId and
// Checksum, the read-only STATUS; details "Medien" (twice named), "Texts"
// and the internal "Intern".
inline void articleModel()
{
    reset();
    add({QStringLiteral("article"),
         {{1, QStringLiteral("EAN")},
          {2, QStringLiteral("TEXT1")},
          {3, QStringLiteral("HERSTELLER")},
          {4, QStringLiteral("AssortmentId")},
          {5, QStringLiteral("Checksum")},
          {6, QStringLiteral("STATUS")}},
         {QStringLiteral("AssortmentId"), QStringLiteral("Checksum"), QStringLiteral("Intern")},
         {QStringLiteral("Medien"), QStringLiteral("Texts"), QStringLiteral("Intern")},
         {QStringLiteral("Medien")},
         {QStringLiteral("STATUS")},
         {QStringLiteral("EAN")},
         {}});
    add({QStringLiteral("Medien"),
         {{10, QStringLiteral("QUELLE")}, {11, QStringLiteral("DOKUMENTART")}, {12, QStringLiteral("ArticleId")}},
         {QStringLiteral("ArticleId")},
         {},
         {},
         {},
         {QStringLiteral("QUELLE")},
         {QStringLiteral("DOKUMENTART")}});
    add({QStringLiteral("Texts"),
         {{20, QStringLiteral("Language")}, {21, QStringLiteral("Text")}},
         {},
         {},
         {},
         {},
         {QStringLiteral("Language")},
         {},
         QStringLiteral("Language")});
    // Nothing here marks this definition as internal; the name in the internal list of "article"
    // does.
    add({QStringLiteral("Intern"), {{30, QStringLiteral("X")}}});
}

} // namespace RegistryFixture
