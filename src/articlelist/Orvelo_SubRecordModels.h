/*
 * Binds each kind of sub-record to the generic list model: a concrete class names the record type,
 * and the base derives rows and columns from it. The field columns of a record class come from
 * OV_RecordFieldColumns, which is specialized here for the text record; the model whose rows are
 * articles names its column type explicitly instead. The models share no state with each other,
 * and each one keeps its own rows. The specialization has to stay above the first model that uses
 * it, because C++ requires it to be declared before anything instantiates it.
 */
#pragma once
// The article sub-record models: one flat table per kind of sub-record of
// the exchange format, one column per field of its record class (in
// ascending field id order) headed by the field's name. They start empty,
// gain default records through insertRows, lose them through removeRows,
// and refuse setData.

#include "articlelist/OV_RecordTableModel.h"
#include "articlelist/Orvelo_ArtikelModel.h"
#include "core/items/Orvelo_Text.h"
#include "xml/GefahrgutAngabeInfos.h"
#include "xml/OrveloPrice.h"
#include "xml/Orvelo_Abgabedaten.h"
#include "xml/Orvelo_Eigenschaften.h"
#include "xml/Orvelo_GEFAEHRLICHKEITSANGABEN.h"
#include "xml/Orvelo_GefahrgutAngabePricat.h"
#include "xml/Orvelo_HandhabungsVorschriften.h"
#include "xml/Orvelo_Klassifikation.h"
#include "xml/Orvelo_Komponenten.h"
#include "xml/Orvelo_Medientexte.h"
#include "xml/Orvelo_Referenz.h"
#include "xml/Orvelo_Schluesselwoerter.h"
#include "xml/Orvelo_Ssaetze.h"
#include "xml/Orvelo_Tax.h"
#include "xml/Orvelo_VerpackunsMaterial.h"
#include "xml/RSAETZE.h"

// The text record's field table has names of its own.
template<>
struct OV_RecordFieldColumns<Orvelo_Text>
{
    // The field ids in column order. They are sorted so that a column's position does not depend
    // on the order in which keys() lists them: ids 7, 3, 5 give 3 in column 0, 5 in column 1 and 7
    // in column 2.
    static const QList<int> &ids()
    {
        // Built once, on the first call, and kept for the life of the process; the columns of a
        // model in use therefore cannot shift.
        static const QList<int> sorted = [] {
            QList<int> list = Orvelo_Text::fieldNameById().keys();
            std::sort(list.begin(), list.end());
            return list;
        }();
        return sorted;
    }
    // The cast is needed because Qt 6 containers count in qsizetype while models count columns in
    // int.
    static int count() { return int(ids().size()); }
    // A column outside the list, negative or too large, gives -1 instead of an assertion: with
    // three ids, column 3 gives -1.
    static int idForColumn(int column) { return ids().value(column, -1); }
    // An id without a name, such as the -1 above, gives an empty header text.
    static QString name(int fieldId) { return Orvelo_Text::fieldNameById().value(fieldId); }
    // Reads through the column's id; there is no writing counterpart, in contrast to
    // OV_ArticleFieldColumns.
    static QVariant value(const Orvelo_Text &record, int column) { return record.value(idForColumn(column)); }
};

// A class of its own is needed for each kind because moc does not support Q_OBJECT in class
// templates.
class Orvelo_KlassifikationsModel : public OV_RecordListModel<Orvelo_Klassifikation>
{
    Q_OBJECT
public:
    // With a parent the model is deleted along with it; without one the creator has to delete it.
    // This holds for all the models below.
    explicit Orvelo_KlassifikationsModel(QObject *parent = nullptr);
};

class Orvelo_SchluesselwortModel : public OV_RecordListModel<Orvelo_Schluesselwoerter>
{
    Q_OBJECT
public:
    explicit Orvelo_SchluesselwortModel(QObject *parent = nullptr);
};

// Has the same base type as Orvelo_PriceModel, so code that takes the base cannot tell purchase
// rows from the other price rows by type; qobject_cast to the concrete class can.
class Orvelo_EKPreisModel : public OV_RecordListModel<OrveloPrice>
{
    Q_OBJECT
public:
    explicit Orvelo_EKPreisModel(QObject *parent = nullptr);
};

class Orvelo_PriceModel : public OV_RecordListModel<OrveloPrice>
{
    Q_OBJECT
public:
    explicit Orvelo_PriceModel(QObject *parent = nullptr);
};

class Orvelo_KomponentenModel : public OV_RecordListModel<Orvelo_Komponenten>
{
    Q_OBJECT
public:
    explicit Orvelo_KomponentenModel(QObject *parent = nullptr);
};

// Its columns come from the Orvelo_Text specialization above, not from the general template.
class Orvelo_ArtikeltexteModel : public OV_RecordListModel<Orvelo_Text>
{
    Q_OBJECT
public:
    explicit Orvelo_ArtikeltexteModel(QObject *parent = nullptr);
};

class Orvelo_MedientexteModel : public OV_RecordListModel<Orvelo_Medientexte>
{
    Q_OBJECT
public:
    explicit Orvelo_MedientexteModel(QObject *parent = nullptr);
};

class Orvelo_ReferenzModel : public OV_RecordListModel<Orvelo_Referenz>
{
    Q_OBJECT
public:
    explicit Orvelo_ReferenzModel(QObject *parent = nullptr);
};

class Orvelo_ZusatzsteuerModel : public OV_RecordListModel<Orvelo_Tax>
{
    Q_OBJECT
public:
    explicit Orvelo_ZusatzsteuerModel(QObject *parent = nullptr);
};

// Rows are articles; columns as Orvelo_ArtikelModel's.
class Orvelo_ZusatzeanModel : public OV_RecordListModel<Orvelo_Artikel, OV_ArticleFieldColumns>
{
    Q_OBJECT
public:
    explicit Orvelo_ZusatzeanModel(QObject *parent = nullptr);
};

class Orvelo_VerpackungsmaterialModel : public OV_RecordListModel<Orvelo_VerpackunsMaterial>
{
    Q_OBJECT
public:
    explicit Orvelo_VerpackungsmaterialModel(QObject *parent = nullptr);
};

class Orvelo_HandhabungsvorschriftenModel : public OV_RecordListModel<Orvelo_HandhabungsVorschriften>
{
    Q_OBJECT
public:
    explicit Orvelo_HandhabungsvorschriftenModel(QObject *parent = nullptr);
};

class Orvelo_GefahrgutangabenpricatModel : public OV_RecordListModel<Orvelo_GefahrgutAngabePricat>
{
    Q_OBJECT
public:
    explicit Orvelo_GefahrgutangabenpricatModel(QObject *parent = nullptr);
};

class Orvelo_GefahrgutAnagbeInfosModel : public OV_RecordListModel<GefahrgutAngabeInfos>
{
    Q_OBJECT
public:
    explicit Orvelo_GefahrgutAnagbeInfosModel(QObject *parent = nullptr);
};

class Orvelo_GefaehrlichkeitsangabenMode : public OV_RecordListModel<Orvelo_GEFAEHRLICHKEITSANGABEN>
{
    Q_OBJECT
public:
    explicit Orvelo_GefaehrlichkeitsangabenMode(QObject *parent = nullptr);
};

class Orvelo_RsaetzeModel : public OV_RecordListModel<RSAETZE>
{
    Q_OBJECT
public:
    explicit Orvelo_RsaetzeModel(QObject *parent = nullptr);
};

class Orvelo_SsaetzeModel : public OV_RecordListModel<Orvelo_Ssaetze>
{
    Q_OBJECT
public:
    explicit Orvelo_SsaetzeModel(QObject *parent = nullptr);
};

class Orvelo_EigenschaftenModel : public OV_RecordListModel<Orvelo_Eigenschaften>
{
    Q_OBJECT
public:
    explicit Orvelo_EigenschaftenModel(QObject *parent = nullptr);
};

class Orvelo_AbgabedatenModel : public OV_RecordListModel<Orvelo_Abgabedaten>
{
    Q_OBJECT
public:
    explicit Orvelo_AbgabedatenModel(QObject *parent = nullptr);
};
