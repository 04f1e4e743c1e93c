#pragma once
// An article with a classification record of class K in system S1 and its
// stored attribute values, written and read through the dynamic table
// objects as the article editor does.

#include "ClassSystemDb.h"
#include "core/items/OrveloItem.h"
#include "db/Orvelo_DB_Object.h"

#include <QList>
#include <QString>
#include <QUuid>

namespace AttributeData {

// The dynamic table object of a table.
Orvelo_DB_Object<OrveloItem> *table(const QString &name);
// Writes the article row and its classification record (system "ECLASS",
// class "21010000"); error or empty. *classificationId receives the record id.
QString addArticle(ClassSystemDb &db, const QUuid &articleId, QUuid *classificationId);
// Stores an attribute with values (language, value) in order; error or empty.
QString addAttribute(const QUuid &classificationId, const QString &attributeId,
                     const QList<std::pair<QString, QString>> &values, QUuid *attributeRecordId = nullptr);
// The attribute records of the classification with their value lists.
QList<OrveloItem> records(const QUuid &classificationId);
// "ClassifiAttribs" field id of a name.
int attributeField(const QString &name);

} // namespace AttributeData
