#pragma once
// Fills the process-wide lookup lists ("language", "textTypes",
// "textGroups", "country") from the tables behind them. The lists are
// never rebuilt, so this must run before anything reads ids from them:
// the data-model load calls it first.

class OV_MappingListSetup
{
public:
    // Fills the lists once per process; later calls do nothing.
    static void fill();

    static void fillLanguages();
    static void fillTextTypes();
    static void fillTextGroups();
    // From the built-in country list (":/files/countryiso.csv": code;name;id),
    // the list the database's country table is seeded with.
    static void fillCountries();
};
