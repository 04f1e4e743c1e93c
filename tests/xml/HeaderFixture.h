/*
 * Builds one header from the inside out: the address goes into the supplier, the supplier into the
 * assortment and the assortment into the header. Each part is filled before it is handed on, so a
 * new value belongs above the call that passes its part along.
 */
#pragma once

#include "xml/Orvelo_Header.h"

#include <QDateTime>

// A header with every part the writer writes filled in.
inline Orvelo_Header filledHeader()
{
    Orvelo_Adresse adresse;
    adresse.setName1(QStringLiteral("Werkprofi GmbH"));
    adresse.setStrasse(QStringLiteral("Industriestr. 7"));
    adresse.setPlz(QStringLiteral("45127"));
    adresse.setOrt(QStringLiteral("Essen"));
    adresse.setLand(QStringLiteral("DE"));
    Orvelo_Lieferant lieferant;
    lieferant.setAnsprechpartner(QStringLiteral("Erika Muster"));
    lieferant.setEmail(QStringLiteral("stammdaten@werkprofi.example"));
    lieferant.setAdresse(adresse);
    Orvelo_Sortiment sortiment;
    sortiment.setSortimentsId(QStringLiteral("WP-2024"));
    sortiment.setHerstellerKuerzel(QStringLiteral("WP"));
    // The ampersand and angle brackets must be escaped in XML text, so this name exercises the
    // writer's escaping.
    sortiment.setSortimentsKurzname(QStringLiteral("Werkzeug & Co <Profi>"));
    sortiment.setLand(QStringLiteral("DE"));
    // The last digit brings the sum weighted 1 and 3 to a multiple of 10: 5 + 5 here, 8 + 2 in the
    // next number.
    sortiment.setSortimentsIln(QStringLiteral("4000001000005"));
    sortiment.setExportIln(QStringLiteral("4000001000012"));
    sortiment.setText(Orvelo_Sortiment::SupplierKey, QStringLiteral("{0d3c6a52-1111-4c7e-9d1b-5a0f00000001}"));
    sortiment.setLieferant(lieferant);
    sortiment.setFlag(Orvelo_Sortiment::TargetSystems, QStringLiteral("SHOP"), true);
    sortiment.setFlag(Orvelo_Sortiment::Download, QStringLiteral("F_PRICAT"), true);
    sortiment.setFlag(Orvelo_Sortiment::Abo, QStringLiteral("F_MAIL"), true);
    sortiment.setFlag(Orvelo_Sortiment::AttributeGroups, QStringLiteral("AG_PREISE"), true);
    sortiment.setGhSortiment(true);
    Orvelo_Header header;
    header.setKatalogName(QStringLiteral("Werkzeug 2024"));
    header.setAbsender(QStringLiteral("Werkprofi GmbH"));
    header.setEmpfaenger(QStringLiteral("Handel AG"));
    header.setAbgabewaehrung(QStringLiteral("EUR"));
    // One-digit date and time parts reveal a missing leading zero, as in 2024-03-05 and 07:08:09.
    header.setErstellungsZeitpunkt(QDateTime(QDate(2024, 3, 5), QTime(7, 8, 9)));
    header.setDatenaustauschReferenz(42);
    header.setSortiment(sortiment);
    return header;
}
