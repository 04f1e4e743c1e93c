#pragma once
// Reads a ";"-separated CSV file of ECLASS values (one value per row, keyed
// by GTIN, class system, class and attribute) into the classification data
// of the products of one assortment, the article pool:
//   Classification            one row per product and class system
//   ClassificationAttributes  one row per attribute of that classification
//   AttributesValues          the values of an attribute, by language and
//                             sequence (several rows of one attribute give
//                             sequences 1, 2, ...)
// The file is UTF-8 (a byte-order mark decides; a file that is no valid
// UTF-8 is read as Windows-1252); its first line names the columns, matched
// without regard to case, blanks, "_" and "-": the value-file layout's
// headings (OV_eClassValueFile: System, Group Id, Attribute Id, Unit, GTIN,
// Sprache, Value; its dictionary columns are not read) or the names EAN,
// Class, IRDI, Wert, Language and Description. GTIN, attribute and value are
// required. Without System the product's one stored ECLASS classification is
// meant; without a class code the stored class. A line without GTIN and value
// (a template line left unfilled) counts as an attribute without a value.
//
// The import adds and replaces values; it never deletes any (an empty value
// is counted and left out). The whole file is written in one transaction: a
// failure leaves the database as it was.

#include "core/items/OV_Result.h"
#include "db/Orvelo_DB_Connection.h"
#include "import/eclass/OV_eClassImportResult.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QUuid>

class OV_eClassImport : public QObject
{
    Q_OBJECT
public:
    explicit OV_eClassImport(QObject *parent = nullptr);
    ~OV_eClassImport() override;

    // The assortment whose products the GTINs name (the article pool).
    void setAssortmentId(const QUuid &assortmentId);
    QUuid assortmentId() const { return m_assortmentId; }
    // The connection the import works on; without one it takes the
    // process-wide controller's connection (main thread only).
    void setDbConnection(const Orvelo_DB_Connection &connection);
    // The language of values from a file without a Language column (or an
    // empty one); "DE" unless set.
    void setDefaultLanguage(const QString &language);

    // Synchronous; true on success. On failure result's counters are 0 and
    // its error text is set.
    bool importFile(const QString &fileName, OV_eClassImportResult &result);

Q_SIGNALS:
    void progressTextChanged(QString text);
    void progressMaximum(int maximum);
    void progressValueChanged(int value);

private:
    struct Row;
    struct Run;

    OV_Result<QList<Row>> readRows(const QString &fileName);
    OV_Result<> load(Run &run);
    OV_Result<> apply(Run &run, const Row &row, OV_eClassImportResult &result);
    OV_Result<> write(Run &run);

    QUuid m_assortmentId;
    Orvelo_DB_Connection m_connection;
    bool m_hasConnection = false;
    QString m_defaultLanguage = QStringLiteral("DE");
};
