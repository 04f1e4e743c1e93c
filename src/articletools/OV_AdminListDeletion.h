#pragma once
// The service deletion of four fixed kinds of sub-records of a set of
// articles (the maintenance menu's "Delete Lists"). Each kind is one
// transaction on the main connection; the id list is split so that no
// statement binds more values than the driver takes.

#include <QDate>
#include <QList>
#include <QString>
#include <QUuid>

namespace OV_AdminListDeletion {

enum class Kind {
    EkPrices,      // Prices of type 2 valid from before a date
    GermanTexts,   // MedienVerwendung rows of language 234
    OrveloMedia,   // Medien of document kind "ORV"
    AabDimensions, // Dimensions of kind "AAB"
};

// Deletes the rows of the kind belonging to the articles; pricesBefore is
// used by EkPrices only (rows of that very date stay). The error text,
// empty on success; on failure nothing of the kind is deleted.
QString run(Kind kind, const QList<QUuid> &articleIds, const QDate &pricesBefore = QDate());

} // namespace OV_AdminListDeletion
