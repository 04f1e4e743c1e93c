/*
 * Gives GUI tests a real main window on a throwaway database and drives it. At start-up the
 * registrar redirects the home and XDG variables before it creates the application object. A test
 * then opens a window, waits until the connection attempt has ended, and only afterwards seeds
 * articles, since client and pool ids come from the process-wide MainController. The list helpers
 * poll that same controller while QTest keeps the event loop running. The translation builder
 * stands apart and only produces bytes.
 */
#include "MainWindowFixture.h"

#include "BackendFixture.h"
#include "DesktopApplication.h"
#include "TestApplication.h"
#include "TestTimeouts.h"

#include "db/ORV_Db_Controller.h"
#include "db/dialect/OV_ConnectionText.h"
#include "app/MainController.h"
#include "articlelist/OV_ArticleListTreeModel.h"
#include "core/items/OrveloItem.h"

#include <QApplication>
#include <QDebug>
#include <QMessageBox>
#include <QSortFilterProxyModel>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>
#include <QtEndian>

// Every process of this executable (each test class runs in one) gets a home
// folder of its own before the application starts: the user settings, the
// saved searches and the logs of other test programs running at the same
// time stay apart.
static IvTest::AppRegistrar mainWindowTestApplication([](int &argc, char **argv) {
    // Static, so the folder lasts until the process exits and is then removed. If it cannot be
    // created, the environment stays as inherited.
    static QTemporaryDir home;
    if (home.isValid()) {
        const QByteArray root = home.path().toUtf8();
        qputenv("HOME", root);
        qputenv("XDG_CONFIG_HOME", root + "/.config");
        qputenv("XDG_DATA_HOME", root + "/.local/share");
        qputenv("XDG_CACHE_HOME", root + "/.cache");
        qputenv("XDG_STATE_HOME", root + "/.local/state");
    }
    return std::unique_ptr<QCoreApplication>(new IvTest::DesktopApplication(argc, argv));
});

MainWindowBoxCloser::MainWindowBoxCloser()
{
    // A modal box runs its own event loop, in which this timer still fires, so a test blocked in
    // exec() gets released. Other modal dialogs stay open.
    QObject::connect(&m_timer, &QTimer::timeout, [this] {
        if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
            boxes << box->windowTitle() + QLatin1Char('|') + box->text();
            // Ends the box with the Ok result, whichever buttons it offers.
            box->done(QMessageBox::Ok);
        }
    });
    m_timer.start(10);
}

namespace {

// Appends tag, big-endian 32-bit length, then data: tag 6 with "abc" gives 06 00 00 00 03 61 62
// 63.
void appendBlock(QByteArray &out, quint8 tag, const QByteArray &data)
{
    out.append(char(tag));
    char length[4];
    qToBigEndian<quint32>(quint32(data.size()), length);
    out.append(length, 4);
    out.append(data);
}

// The hash the translator looks messages up by (source text + comment).
quint32 qmElfHash(const QByteArray &text)
{
    quint32 h = 0;
    for (const char c : text) {
        h = (h << 4) + quint8(c);
        const quint32 g = h & 0xf0000000;
        // The top four bits are folded into the low bits and then cleared, so the next shift loses
        // nothing. Short texts never get here: "ab" gives 0x61, then 0x610 + 0x62 = 0x672.
        if (g != 0)
            h ^= g >> 24;
        h &= ~g;
    }
    // Zero is never returned; an empty text hashes to 1.
    return h ? h : 1;
}

} // namespace

QByteArray mainWindowQmFile(const QList<MainWindowTranslation> &translations)
{
    static const uchar magic[16] = {0x3c, 0xb8, 0x64, 0x18, 0xca, 0xef, 0x9c, 0x95,
                                    0xcd, 0x21, 0x1c, 0xbf, 0x60, 0xa1, 0xbd, 0xdd};
    QByteArray messages;
    QList<std::pair<quint32, quint32>> hashes;
    for (const auto &[context, source, text] : translations) {
        // The offset is taken before the record is appended, so it points at the record's first
        // byte; the first one is 0.
        hashes.append({qmElfHash(source), quint32(messages.size())});
        QByteArray utf16(text.size() * 2, Qt::Uninitialized);
        qToBigEndian<char16_t>(text.utf16(), text.size(), utf16.data());
        appendBlock(messages, 3, utf16);
        appendBlock(messages, 6, source);
        appendBlock(messages, 7, context);
        // A lone byte without length or data closes the record.
        messages.append(char(1));
    }
    // The translator finds a hash by binary search, so the table must be ascending. Equal hashes
    // stay in list order because their offsets grow.
    std::sort(hashes.begin(), hashes.end());
    QByteArray hashTable;
    for (const auto &[hash, offset] : hashes) {
        char entry[8];
        qToBigEndian<quint32>(hash, entry);
        qToBigEndian<quint32>(offset, entry + 4);
        hashTable.append(entry, 8);
    }
    QByteArray out(reinterpret_cast<const char *>(magic), 16);
    appendBlock(out, 0x42, hashTable);
    appendBlock(out, 0x69, messages);
    return out;
}

MainWindowFixture::MainWindowFixture() = default;

QString MainWindowFixture::connectionText() const
{
    return OV_ConnectionText::sqlite(databaseFile()).toString();
}

std::unique_ptr<MainWindow> MainWindowFixture::open() const
{
    // The database lies in the fixture's temporary folder, so the fixture must outlive the window.
    // A timeout only logs a warning, and the window is returned even if connecting failed.
    auto window = std::make_unique<MainWindow>(connectionText());
    // The connection comes in the background.
    MainController *controller = MainController::instance();
    if (!QTest::qWaitFor([controller] { return !controller->connectionPending(); },
                         IvTest::scaledTimeout(IvTest::programWaitMs)))
        qWarning("connection still pending");
    return window;
}

QString MainWindowFixture::openOnBackend(const BackendFixture &fixture, std::unique_ptr<MainWindow> &window)
{
    // The schema must be set before the model is loaded and the window connects. If loading fails,
    // the caller's window is left untouched.
    ORV_Db_Controller::instance()->setSchemaName(fixture.schemaName());
    const QString model = ArticleGenerator::loadModel();
    if (!model.isEmpty())
        return model;
    window = std::make_unique<MainWindow>(fixture.connectionText());
    MainController *controller = MainController::instance();
    if (!QTest::qWaitFor([controller] { return !controller->connectionPending(); },
                         IvTest::scaledTimeout(IvTest::programWaitMs)))
        return QStringLiteral("the connection attempt did not end");
    return controller->isConnected() ? QString() : QStringLiteral("the main window did not connect");
}

QString MainWindowFixture::seedPool(int poolArticles, int seed, ArticleGenerator::Dataset *data)
{
    ArticleGenerator::Profile profile;
    profile.poolArticles = poolArticles;
    profile.seed = seed;
    profile.details = false;
    return seedPool(profile, data);
}

QString MainWindowFixture::seedPool(ArticleGenerator::Profile profile, ArticleGenerator::Dataset *data)
{
    MainController *controller = MainController::instance();
    profile.clientId = controller->clientId();
    profile.poolAssortmentId = controller->poolAssortmentId();
    // The caller's copy is filled before writing, so it holds the generated set even when an error
    // text is returned.
    const ArticleGenerator::Dataset generated = ArticleGenerator::generate(profile);
    if (data)
        *data = generated;
    Orvelo_DB_Connection connection = ORV_Db_Controller::instance()->connection();
    return ArticleGenerator::write(connection, generated);
}

bool mainWindowListLoaded()
{
    OV_ArticleListTreeModel &model = MainController::instance()->articleListModel();
    // An empty list does not count as loaded, so waiting on one runs into the timeout.
    return !model.isLoading() && model.rowCount() > 0;
}

bool mainWindowShowRow(QTreeView *view, const QModelIndex &sourceRow, const QUuid &id)
{
    MainController *controller = MainController::instance();
    auto *proxy = qobject_cast<QSortFilterProxyModel *>(view->model());
    // The index passes through the controller's proxy and then through the view's own, if it has a
    // different one. A row filtered out by either becomes invalid and ends in false.
    QModelIndex row = controller->articleListProxyModel().mapFromSource(sourceRow);
    if (proxy && proxy != &controller->articleListProxyModel())
        row = proxy->mapFromSource(row);
    if (!row.isValid())
        return false;
    view->setCurrentIndex(row);
    // Asks for the article afresh on each poll, as the editor may switch items meanwhile; with no
    // article it yields a null id.
    const auto shownId = [controller] {
        const OrveloItem *article = controller->ui().itemObject().article();
        return article ? article->value(QStringLiteral("Id")).toUuid() : QUuid();
    };
    if (QTest::qWaitFor([&] { return shownId() == id; }, 20000))
        return true;
    qWarning() << "wanted" << id << "editor shows" << shownId();
    return false;
}

bool mainWindowShowArticle(QTreeView *view, const QUuid &id)
{
    if (!QTest::qWaitFor(mainWindowListLoaded, 20000))
        return false;
    // The index is looked up only after loading.
    return mainWindowShowRow(view, MainController::instance()->articleListModel().indexOfArticle(id), id);
}
