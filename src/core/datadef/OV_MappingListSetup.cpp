/*
 * Fills the lookup lists from the language model, the text tables and the country file. Each step
 * fetches its list by name and writes through the handle, so the entries land in the process-wide
 * list. fill runs the steps under a once flag, but the steps themselves carry no such guard: a
 * direct call writes its entries again.
 */
#include "core/datadef/OV_MappingListSetup.h"

#include "core/datadef/OV_MappingList.h"
#include "core/items/KQ_LaguageListModel.h"
#include "core/items/Orvelo_Text.h"
#include "core/OV_CsvReader.h"

#include <QMultiHash>
#include <QStringList>

#include <mutex>

namespace {

// Taking the list by value is enough, since the copy shares its data with the list in the table.
void addAll(OV_MappingList list, const QHash<int, QString> &table)
{
    for (auto it = table.cbegin(); it != table.cend(); ++it)
        list.addEntry(it.key(), it.value());
}

} // namespace

void OV_MappingListSetup::fill()
{
    static std::once_flag once;
    // A thread that arrives while another is filling waits here until the lists are complete.
    std::call_once(once, [] {
        fillLanguages();
        fillTextTypes();
        fillTextGroups();
        fillCountries();
    });
}

void OV_MappingListSetup::fillLanguages()
{
    // The language table is read from the database at the connect; until
    // then the built-in language file stands in, as the ISO lookup does.
    QList<KQ_Language> languages = KQ_LaguageListModel::languageList();
    if (languages.isEmpty()) {
        KQ_LaguageListModel::instance()->setLanguages(KQ_LaguageListModel::loadLanguages());
        languages = KQ_LaguageListModel::languageList();
    }
    OV_MappingList list = OV_MappingList::forName(QStringLiteral("language"));
    for (const KQ_Language &language : languages) {
        // Both texts lead to the id, and the ISO text goes in last so that it is the one returned
        // for the id. With id 1, code "x" and ISO "de", idOf finds 1 for "x" and "DE", and
        // textForId(1) gives "DE".
        if (!language.code().isEmpty())
            list.addEntry(language.id(), language.code());
        list.addEntry(language.id(), language.iso().toUpper());
    }
}

void OV_MappingListSetup::fillTextTypes()
{
    OV_MappingList list = OV_MappingList::forName(QStringLiteral("textTypes"));
    // Both tables share one list; should they have an id in common, the media text added second
    // would win.
    addAll(list, Orvelo_Text::articleTextTypeNames());
    addAll(list, Orvelo_Text::mediaTextTypeNames());
}

void OV_MappingListSetup::fillTextGroups()
{
    addAll(OV_MappingList::forName(QStringLiteral("textGroups")), Orvelo_Text::textGroups());
}

void OV_MappingListSetup::fillCountries()
{
    OV_CsvReader reader;
    QMultiHash<QString, QStringList> rows;
    QTextCodec *codec = nullptr;
    if (!reader.readCsvFile(QStringLiteral(":/files/countryiso.csv"), QStringLiteral(";"), rows, 0,
                            &codec))
        return;
    OV_MappingList list = OV_MappingList::forName(QStringLiteral("country"));
    for (auto it = rows.cbegin(); it != rows.cend(); ++it) {
        const QStringList &row = it.value();
        bool isNumber = false;
        // value(2) gives an empty text for a row that is too short, so such a row is skipped too.
        // A row "XX;Name;12" becomes the entry 12 with the text "XX".
        const int id = row.value(2).toInt(&isNumber);
        // The header row has no number in its id column.
        if (isNumber)
            list.addEntry(id, row.value(0));
    }
}
