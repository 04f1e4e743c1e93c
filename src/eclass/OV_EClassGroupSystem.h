#pragma once
// A new group system from the ECLASS classes an assortment's articles use in
// one release: one entry per level of each eight-digit class code ("27000000",
// "27010000", "27010100", "27010101"), below the group system's root, named
// by the class's translation in the chosen language (else its name, else its
// code). The group system, its entries and their name texts are written
// through the group-system table objects in one transaction scope.

#include "core/items/OV_Result.h"
#include "db/Orvelo_DB_Connection.h"

#include <QCoreApplication>
#include <QList>
#include <QString>
#include <QStringList>
#include <QUuid>

class OV_EClassGroupSystem
{
    Q_DECLARE_TR_FUNCTIONS(OV_EClassGroupSystem)
public:
    struct Request
    {
        QUuid assortmentId;
        // The release: its sys_class_system row.
        QUuid classSystemId;
        QString classSystemName;
        // The translations' language code ("de") and the language row of
        // the group-system texts.
        QString languageCode;
        int languageId = -1;
        QString name;
    };

    // The codes of a class and its upper levels, top first; empty for a
    // code that is not eight digits (dashes and blanks are dropped first).
    static QStringList levelCodes(const QString &classCode);

    explicit OV_EClassGroupSystem(const Orvelo_DB_Connection &connection);

    // The class codes (eight digits) of the release that the assortment's
    // articles not marked deleted carry, sorted.
    OV_Result<QStringList> usedClassCodes(const QUuid &assortmentId, const QString &classSystemName);
    // Creates the group system: its id. On an error nothing is stored.
    OV_Result<QUuid> create(const Request &request);
    // Entries below the root the last create wrote.
    int entryCount() const { return m_entryCount; }

private:
    struct Level
    {
        QString code;
        QString parent;
        QString text;
    };

    OV_Result<bool> nameTaken(const QString &name);
    OV_Result<> levelTexts(const Request &request, QList<Level> &levels);
    OV_Result<> writeEntries(const Request &request, const QUuid &groupSystemId, const QList<Level> &levels);

    Orvelo_DB_Connection m_connection;
    int m_entryCount = 0;
};
