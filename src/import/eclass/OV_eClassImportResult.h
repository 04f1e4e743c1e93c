#pragma once
// What one ECLASS CSV value import did, filled by OV_eClassImport::importFile.
// After a failed import the counters are 0 (nothing was written) and
// errorText tells why.

#include <QString>
#include <QStringList>

struct OV_eClassImportResult
{
    // Rows with a value for a product of the article pool.
    int importedRows = 0;
    // Products whose classification data changed.
    int updatedProducts = 0;
    // Attribute rows created.
    int newAttributes = 0;
    // Values inserted.
    int writtenValues = 0;
    // Stored values changed to the file's value.
    int replacedValues = 0;
    // Rows with an empty value (not imported).
    int attributesWithoutValue = 0;
    // GTINs without a product in the article pool, each once, in file order.
    QStringList gtinsWithoutProduct;
    QString errorText;
};
