// Numbering of product-format pictures: M new names (argument or BENCH_N,
// default 10000) beside 9 x M product-format media rows whose numbers leave
// every tenth number free, on SQLite and (with IV_MARIADB_HOST) MariaDB.
// Alternated passes of the picture library (read the rows once, then a free
// name per picture) against a baseline that reads the same sources into a
// set and formats names by a counter. The time per picture is printed per
// tenth of the pictures: the last tenth over the first shows whether it
// stays flat.
#include "BenchPool.h"
#include "BenchStats.h"
#include "BenchSupport.h"
#include "db/OV_SqlValue.h"
#include "db/dialect/OV_SqlDriver.h"
#include "media/OV_LIB_Import_Orvelo_Pictures.h"
#include "startup/Initialize.h"

#include <QCoreApplication>
#include <QSet>
#include <QSqlQuery>

#include <cstdio>

namespace {

// Shared by nameOf and the picture library that runBackend constructs, so the stored rows and the
// library's new names are built from the same prefix.
const QString prefix = QStringLiteral("bn");

// Pads the number with zeros to five digits, so 42 becomes bn00042b.jpg. The seeding and the raw
// baseline both go through here, which is what lets the baseline find stored names by plain string
// comparison.
QString nameOf(int number)
{
    return prefix + QStringLiteral("%1").arg(number, 5, 10, QLatin1Char('0')) + QStringLiteral("b.jpg");
}

// Writes the used rows in one transaction, as multi-row INSERTs of up to 200 rows. Numbers run
// upward from 0 and multiples of ten are skipped: with used = 90000 the rows take 90000 of the
// numbers 1 to 99999, leaving 0, 10, 20 and so on free. A failed statement rolls back the whole
// set and returns false.
bool writeUsedRows(Orvelo_DB_Connection &connection, const QUuid &articleId, int used)
{
    const OV_SqlDialect &dialect = OV_SqlDialect::dialect(connection.dialectKind());
    const OV_SqlDriver driver(connection.driverName());
    QSqlDatabase db = connection.database();
    // Four values per row make 800 bound parameters in a full statement; database back ends cap
    // that count.
    constexpr int rowsPerStatement = 200;
    db.transaction();
    // Above the generated article's own media.
    int sequence = 1000;
    for (int number = 0, written = 0; written < used; ++number) {
        QVariantList bound;
        int rows = 0;
        // Both loops advance the same number. The inner one stops at a full statement or when the
        // requested total is reached, so the last statement may hold fewer rows.
        for (; rows < rowsPerStatement && written < used; ++number) {
            if (number % 10 == 0)
                continue;
            // The order of these four values must match the column list of the INSERT below, since
            // they are bound by position.
            for (const QVariant &v : {QVariant(articleId), QVariant(sequence++), QVariant(QStringLiteral("ORV")),
                                      QVariant(nameOf(number))})
                bound.append(OV_SqlValue::toSql(v, QMetaType::UnknownType, dialect, driver));
            ++rows;
            ++written;
        }
        // The inner loop has already moved past the last number it used, and the outer loop will
        // add one more. The first statement ends with number 222, leaves 223 here, and without
        // this step back the next would start at 224 and leave 223 free.
        --number;
        QStringList marks;
        for (int r = 0; r < rows; ++r)
            marks.append(QStringLiteral("(?,?,?,?)"));
        QSqlQuery query(db);
        query.prepare(QStringLiteral("INSERT INTO %1 (%2,%3,%4,%5) VALUES ")
                          .arg(dialect.quote(QStringLiteral("Medien")), dialect.quote(QStringLiteral("ArticleId")),
                               dialect.quote(QStringLiteral("Sequence")), dialect.quote(QStringLiteral("DOKUMENTART")),
                               dialect.quote(QStringLiteral("QUELLE")))
                      + marks.join(QLatin1Char(',')));
        for (const QVariant &v : std::as_const(bound))
            query.addBindValue(v);
        if (!query.exec()) {
            std::fprintf(stderr, "insert: %s\n", qPrintable(query.lastError().text()));
            db.rollback();
            return false;
        }
    }
    return db.commit();
}

bool runBackend(const QString &label, const OV_ConnectionText &text, int newPictures)
{
    ORV_Db_Controller controller;
    ArticleGenerator::Dataset data;
    if (!benchPool(controller, label, text, 1, data))
        return false;
    Orvelo_DB_Connection &connection = controller.connection();
    // Nine used numbers for each new picture, so used plus new pictures is ten times the argument.
    // That sum must fit the library's range of numbers, hence the tenth of it in the error text.
    const int used = 9 * newPictures;
    if (used + newPictures > OV_LIB_Import_Orvelo_Pictures::numberCount) {
        std::fprintf(stderr, "at most %d new pictures\n", OV_LIB_Import_Orvelo_Pictures::numberCount / 10);
        return false;
    }
    // All rows hang on the first generated article, so the dataset must hold at least one.
    if (!writeUsedRows(connection, data.all().first().id, used))
        return false;
    std::printf("%s: %d product-format rows written\n", qPrintable(label), used);

    constexpr int tenths = 10;
    // 10000 pictures give groups of 1000. The minimum of one keeps the division by perTenth
    // defined for counts below ten.
    const int perTenth = qMax(1, newPictures / tenths);
    Bench::Side own, raw, loading;
    own.rowsPerPass = raw.rowsPerPass = newPictures;
    loading.rowsPerPass = used;
    QList<QList<double>> tenthNs(tenths);
    bool ok = true;
    const auto ownSide = [&] {
        Bench::Stopwatch total;
        // A new library object in each pass makes it read the used rows again instead of starting
        // from the state of the pass before.
        OV_LIB_Import_Orvelo_Pictures pictures(prefix, QStringLiteral("b"));
        pictures.setDbConnection(connection);
        pictures.loadUsedNumbers();
        // Reads the running stopwatch once the rows are loaded; the same stopwatch is read again
        // at the end, so the library's total includes this part.
        loading.add(total);
        QSet<QString> names;
        for (int t = 0; t < tenths; ++t) {
            Bench::Stopwatch watch;
            for (int i = 0; i < perTenth; ++i)
                names.insert(pictures.nextFreeImageName(QStringLiteral("kmz/source.png")));
            // One sample per tenth and pass, already divided down to a single name; the medians
            // printed at the end are taken over these samples.
            tenthNs[t].append(double(watch.wallNs()) / perTenth);
        }
        own.add(total);
        // The set drops duplicates, so its size equals the number of calls only if all names
        // differ. An empty name also fails the pass, and ok stays false from then on.
        ok = ok && names.size() == perTenth * tenths && !names.contains(QString());
        return ok;
    };
    const auto rawSide = [&] {
        Bench::Stopwatch total;
        QSqlQuery query(connection.database());
        query.prepare(QStringLiteral("SELECT QUELLE FROM Medien WHERE DOKUMENTART = ?"));
        query.addBindValue(QStringLiteral("ORV"));
        if (!query.exec())
            return false;
        QSet<QString> taken;
        while (query.next())
            taken.insert(query.value(0).toString());
        int number = 0;
        for (int i = 0; i < perTenth * tenths; ++i) {
            // The counter only moves forward. Number 0 is free at once; after it 1 to 9 are found
            // taken and 10 is used, so a later name costs about ten lookups.
            while (taken.contains(nameOf(number)))
                ++number;
            taken.insert(QStringLiteral("kmz/") + nameOf(number++));
        }
        raw.add(total);
        return true;
    };
    for (int pass = 0; pass < Bench::passes(); ++pass) {
        if (!Bench::alternate(pass, ownSide, rawSide)) {
            std::fprintf(stderr, "%s: a pass failed\n", qPrintable(label));
            return false;
        }
    }
    Bench::printSide(label + QStringLiteral(" reading the used rows"), "rows", loading);
    Bench::printSide(label + QStringLiteral(" picture library"), "names", own);
    Bench::printSide(label + QStringLiteral(" raw set"), "names", raw);
    Bench::printRatio(label + QStringLiteral(" numbering"), own, raw);
    std::printf("%s time per name by tenth (us):", qPrintable(label));
    for (const QList<double> &tenth : std::as_const(tenthNs))
        std::printf(" %.2f", Bench::spreadOf(tenth).median / 1000.0);
    const double first = Bench::spreadOf(tenthNs.first()).median;
    // The guard avoids dividing by zero when the first tenth measures no time; 0.00 is printed
    // then.
    std::printf("\n%s last tenth over first: %.2f\n", qPrintable(label),
                first > 0 ? Bench::spreadOf(tenthNs.last()).median / first : 0.0);
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    Itemvault::initialize();
    const int n = benchRowCount(app.arguments(), 10000);
    const bool ok = benchOnEachBackend(QStringLiteral("bench_pictures"),
                                       [n](const QString &label, const OV_ConnectionText &text) {
                                           return runBackend(label, text, n);
                                       });
    return ok ? 0 : 1;
}
