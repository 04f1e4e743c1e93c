/*
 * Constructs the sub-record table models; each constructor only hands its parent to the shared
 * list model base, which holds the rows and answers the views. The base is named without template
 * arguments, so the same line fits every record class: the compiler takes the specialization the
 * class derives from in the header. A model starts without rows, and a change of its record class
 * or columns is made in the header alone.
 */
#include "articlelist/Orvelo_SubRecordModels.h"

Orvelo_KlassifikationsModel::Orvelo_KlassifikationsModel(QObject *parent)
    : OV_RecordListModel(parent)
{
}

Orvelo_SchluesselwortModel::Orvelo_SchluesselwortModel(QObject *parent)
    : OV_RecordListModel(parent)
{
}

// Shares its record class, and so its base type and columns, with Orvelo_PriceModel; only the
// class itself tells the two apart.
Orvelo_EKPreisModel::Orvelo_EKPreisModel(QObject *parent)
    : OV_RecordListModel(parent)
{
}

Orvelo_PriceModel::Orvelo_PriceModel(QObject *parent)
    : OV_RecordListModel(parent)
{
}

Orvelo_KomponentenModel::Orvelo_KomponentenModel(QObject *parent)
    : OV_RecordListModel(parent)
{
}

Orvelo_ArtikeltexteModel::Orvelo_ArtikeltexteModel(QObject *parent)
    : OV_RecordListModel(parent)
{
}

Orvelo_MedientexteModel::Orvelo_MedientexteModel(QObject *parent)
    : OV_RecordListModel(parent)
{
}

Orvelo_ReferenzModel::Orvelo_ReferenzModel(QObject *parent)
    : OV_RecordListModel(parent)
{
}

Orvelo_ZusatzsteuerModel::Orvelo_ZusatzsteuerModel(QObject *parent)
    : OV_RecordListModel(parent)
{
}

// The short base name also covers the second template argument, the article columns given in the
// header.
Orvelo_ZusatzeanModel::Orvelo_ZusatzeanModel(QObject *parent)
    : OV_RecordListModel(parent)
{
}

Orvelo_VerpackungsmaterialModel::Orvelo_VerpackungsmaterialModel(QObject *parent)
    : OV_RecordListModel(parent)
{
}

Orvelo_HandhabungsvorschriftenModel::Orvelo_HandhabungsvorschriftenModel(QObject *parent)
    : OV_RecordListModel(parent)
{
}

Orvelo_GefahrgutangabenpricatModel::Orvelo_GefahrgutangabenpricatModel(QObject *parent)
    : OV_RecordListModel(parent)
{
}

Orvelo_GefahrgutAnagbeInfosModel::Orvelo_GefahrgutAnagbeInfosModel(QObject *parent)
    : OV_RecordListModel(parent)
{
}

Orvelo_GefaehrlichkeitsangabenMode::Orvelo_GefaehrlichkeitsangabenMode(QObject *parent)
    : OV_RecordListModel(parent)
{
}

Orvelo_RsaetzeModel::Orvelo_RsaetzeModel(QObject *parent)
    : OV_RecordListModel(parent)
{
}

Orvelo_SsaetzeModel::Orvelo_SsaetzeModel(QObject *parent)
    : OV_RecordListModel(parent)
{
}

Orvelo_EigenschaftenModel::Orvelo_EigenschaftenModel(QObject *parent)
    : OV_RecordListModel(parent)
{
}

Orvelo_AbgabedatenModel::Orvelo_AbgabedatenModel(QObject *parent)
    : OV_RecordListModel(parent)
{
}
