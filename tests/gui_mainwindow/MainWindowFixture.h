#pragma once
// The real main window on an SQLite database of its own, and helpers that
// answer the message boxes it shows.

#include "ArticleGenerator.h"
#include "app/mainwindow/MainWindow.h"

#include <QByteArray>
#include <QModelIndex>
#include <QUuid>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QTimer>

#include <memory>
#include <tuple>

class BackendFixture;
class QTreeView;

// Closes every modal message box as it appears and records "title|text".
class MainWindowBoxCloser
{
public:
    MainWindowBoxCloser();
    QStringList boxes;

private:
    QTimer m_timer;
};

// The window's article list has loaded and holds rows.
bool mainWindowListLoaded();
// Makes the view's row of the article list model's row current and waits
// until the editor shows the article id (a warning names what it shows
// instead).
bool mainWindowShowRow(QTreeView *view, const QModelIndex &sourceRow, const QUuid &id);
// The same for the top-level row of the article, once the list has loaded.
bool mainWindowShowArticle(QTreeView *view, const QUuid &id);

// One translation of a compiled translation file: context, source, text.
using MainWindowTranslation = std::tuple<QByteArray, QByteArray, QString>;

// The bytes of a compiled translation file (.qm) holding the translations.
QByteArray mainWindowQmFile(const QList<MainWindowTranslation> &translations);

class MainWindowFixture
{
public:
    // The database file lives in a temporary folder of the fixture.
    MainWindowFixture();
    QString databaseFile() const { return m_dir.path() + QStringLiteral("/itemvault.sqlite"); }
    QString connectionText() const;
    // A main window connected to the database: returns once the
    // connection attempt has ended.
    std::unique_ptr<MainWindow> open() const;
    // On a back-end fixture's database: its schema set, the test data model
    // loaded and a main window connected; the error text, empty on success.
    static QString openOnBackend(const BackendFixture &fixture, std::unique_ptr<MainWindow> &window);
    // Writes pool articles without details for the open window's client;
    // the error text, empty on success.
    static QString seedPool(int poolArticles, int seed, ArticleGenerator::Dataset *data = nullptr);
    // The same for a profile of the caller (client and pool come from the
    // open window).
    static QString seedPool(ArticleGenerator::Profile profile, ArticleGenerator::Dataset *data = nullptr);

private:
    QTemporaryDir m_dir;
};
