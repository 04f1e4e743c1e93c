// Writes the built-in UI description of the article editor from the data
// definitions (the built-in ones and the shipped dbconf.json):
//   genuijson <output file>
// and prints the number of entries per control type.
#include "core/items/Orvelo_Artikel.h"
#include "editor/OV_UiDescriptionGenerator.h"
#include "startup/Initialize.h"

#include <QCoreApplication>
#include <QSaveFile>
#include <QStringList>

#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 2) {
        std::fprintf(stderr, "usage: genuijson <output file>\n");
        return 2;
    }
    Itemvault::initialize();
    if (!Orvelo_Artikel::initDataDefinitions()) {
        std::fprintf(stderr, "genuijson: the data definitions did not load\n");
        return 1;
    }
    const OV_UiEntry root = OV_UiDescriptionGenerator::generate();
    QSaveFile out(args.at(1));
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate)
        || out.write(OV_UiDescriptionGenerator::document(root)) < 0 || !out.commit()) {
        std::fprintf(stderr, "genuijson: cannot write %s\n", qPrintable(args.at(1)));
        return 1;
    }
    int total = 0;
    const QMap<QString, int> counts = OV_UiDescriptionGenerator::countByControl(root);
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        std::printf("%-16s %d\n", qPrintable(it.key()), it.value());
        total += it.value();
    }
    std::printf("%-16s %d\n", "entries", total);
    return 0;
}
