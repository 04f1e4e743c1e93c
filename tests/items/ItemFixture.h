#pragma once
// A small data model for the base-item tests, registered with the object
// manager and linked to its tables like the document's definitions:
//
//   IvMaster (key Code, autoId Id, mandatory Name, internal Note, default Amount 7)
//     IvDetail (key Kind, fallback key Source, sequence Seq, foreign key MasterId)
//       IvSub  (key Text, foreign keys MasterRef -> IvDetail.MasterId, DetailRef -> IvDetail.DetailId)
//     IvTextGroup (group item of IvTextEntry rows; key Lang; columns LONG, SHORT, LongLocked)
//     Medien, EK_PREIS (details of IvMaster), Classification (not a listed detail)
//   IvPlain (no key, no sequence), article (for the protected article fields)
//
// IvMaster passes Code to IvDetail.MasterCode and IvTextGroup.MasterCode;
// IvTextGroup passes Lang to IvTextEntry.LangId.

#include "ModelBuilder.h"
#include "core/items/OV_GroupItem.h"
#include "core/items/OrveloItem.h"

#include <QString>
#include <QVariantMap>

class ItemFixture : public ModelBuilder
{
public:
    // Rebuilds the model in the (reset) object manager and table registry.
    static void setUp();
    static void tearDown();

    // A new item bound to the definition (defaults and auto id applied).
    static OrveloItem item(const QString &dataDefId);
    static OV_GroupItem group(const QString &dataDefId = QStringLiteral("IvTextGroup"));
    // An item with the given field values (by name).
    static OrveloItem item(const QString &dataDefId, const QVariantMap &values);

private:
    static void addTables();
    static void addDefinitions();
};
