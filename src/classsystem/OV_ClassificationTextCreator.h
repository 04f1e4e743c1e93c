#pragma once

#include "core/items/OV_ClassSystemCreateTextRule.h"
#include "db/Orvelo_DB_Connection.h"

#include <QHash>
#include <QObject>
#include <QPair>
#include <QString>
#include <QUuid>

// Writes one article text of a text type and language from the article's
// classification in a class system, through the rule of the article's class
// (rules, class names, value translations and language codes are read once
// per creator; the attribute values for every text).
class OV_ClassificationTextCreator : public QObject
{
    Q_OBJECT
public:
    explicit OV_ClassificationTextCreator(QObject *parent = nullptr);

    // The connection the creator reads through (a worker passes its clone);
    // without one, that of the process-wide table objects.
    void setConnection(const Orvelo_DB_Connection &connection);

    // The text, or empty when none can be made.
    QString createText(const QString &classSystemName, const QString &textTypeName, const QUuid &articleId,
                       int languageId, const QString &headline);

    OV_ClassSystemCreateTextRule ruleFor(const QUuid &classSystemId, const QString &classCode, int textTypeId,
                                         int languageId);
    QHash<QString, QString> classNames(const QUuid &classSystemId, const QString &languageCode);
    QHash<QString, QString> valueTranslations(const QUuid &classSystemId, const QString &languageCode);
    QString languageCode(int languageId);

    // Text type name ("LANGTEXT", "UEBERSCHRIFT", "KURZTEXT",
    // "LANGTEXTGETRENNT") -> id (100-103).
    static const QHash<QString, int> &textTypes();

private:
    using Translations = QHash<QString, QHash<QString, QString>>; // language -> code -> name

    Orvelo_DB_Connection &connection();
    QUuid classSystemId(const QString &name);
    Translations readTranslations(bool classes, const QUuid &classSystemId);

    Orvelo_DB_Connection m_connection;
    bool m_ownConnection = false;
    QHash<QString, QUuid> m_classSystems;
    QHash<QPair<QUuid, int>, QHash<QString, QHash<int, OV_ClassSystemCreateTextRule>>> m_rules;
    QHash<QUuid, Translations> m_valueTranslations;
    QHash<QUuid, Translations> m_classNames;
    QHash<int, QString> m_languageCodes;
    // (class system name, language code) -> the groups of the templates
    QHash<QPair<QString, QString>, QHash<int, OV_ClassSystemPropertiesGroup>> m_groups;
};
