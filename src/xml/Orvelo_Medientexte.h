/*
 * Maps the eleven element names of a medium's texts to field ids and leaves storage and access to
 * the shared text record template.
 */
#pragma once

#include "xml/Orvelo_TextRecord.h"

struct Orvelo_MedientexteNames
{
    enum { EndId = 11, FirstValueWins = true };
    // Each id here must equal the Field value of the same text, for example KURZTEXT and Kurztext
    // are both 5. A new text takes 11 and moves both EndId values to 12.
    static QHash<QString, int> names()
    {
        return {{QStringLiteral("SPRACHE"), 0}, {QStringLiteral("UEBERSCHRIFT"), 1},
                {QStringLiteral("GATTUNG"), 2}, {QStringLiteral("LANGTEXT"), 3},
                {QStringLiteral("LANGTEXTGETRENNT"), 4}, {QStringLiteral("KURZTEXT"), 5},
                {QStringLiteral("MARKETINGTEXT"), 6}, {QStringLiteral("KATALOGTEXT"), 7},
                {QStringLiteral("HINTERGRUNDTEXT"), 8}, {QStringLiteral("WEBTEXT"), 9},
                {QStringLiteral("KEYWORDS"), 10}};
    }
};

// The texts of a medium in one language (element MEDIENTEXTE); a set text keeps its value.
class Orvelo_Medientexte : public Orvelo_TextRecord<Orvelo_MedientexteNames>
{
public:
    enum Field { Sprache = 0, Ueberschrift = 1, Gattung = 2, Langtext = 3, LangtextGetrennt = 4, Kurztext = 5,
                 Marketingtext = 6, Katalogtext = 7, Hintergrundtext = 8, Webtext = 9, Keywords = 10, EndId = 11 };
};
