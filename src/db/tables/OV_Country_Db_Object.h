#pragma once

#include "core/items/OV_CountryObject.h"
#include "db/Orvelo_DB_Object.h"

#include <QList>
#include <QString>

// The table "CountryList" and the process-wide lookup of country codes.
class OV_Country_Db_Object : public Orvelo_DB_Object<OV_CountryObject>
{
public:
    explicit OV_Country_Db_Object(QObject *parent = nullptr);

    // The process-wide object of the main thread.
    static OV_Country_Db_Object *instance();

    void defineTable() override;

    // The Id of the country whose ISO2 code equals code exactly; 0 when
    // there is none. The first lookup reads the table through instance(),
    // seeding an empty table with builtinCountries().
    static int countryIdForCode(const QString &code);

    // The rows of the built-in country list (":/files/countryiso.csv"), not
    // stored; empty when the list cannot be read.
    static QList<OV_CountryObject> builtinCountries();

    // Seeds an empty table with the built-in list; false when the table
    // cannot be read or written.
    bool fillBuiltinRows() override;

protected:
    Orvelo_DB_BaseObject *newTableObject() const override { return new OV_Country_Db_Object; }

private:
    QList<OV_CountryObject> countriesOrSeed();
};
