// The language selection dialog over the checkable language list: ticks go
// into the caller's model on OK; Cancel, Escape and closing the window
// leave the model's ticks as they were before the dialog opened.

#include "TestMain.h"

#include "core/items/KQ_LaguageListModel.h"
#include "core/items/KQ_Language.h"
#include "gui/editor/OV_SelectLanguagesDlg.h"
#include "models/KQ_LaguageListFilterProxyModel.h"

#include <QCheckBox>
#include <QListView>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTest>
#include <QTimer>

namespace {

KQ_Language languageDlgEntry(int id, const QString &iso, bool active = true)
{
    KQ_Language l;
    l.setId(id);
    l.setIso(iso);
    l.setName(iso + QStringLiteral(" name"));
    l.setNativeLanguageName(iso + QStringLiteral(" native"));
    l.setCode(iso.toUpper());
    l.setActive(active);
    return l;
}

QStringList sorted(QStringList list)
{
    list.sort();
    return list;
}

} // namespace

class TestLanguageDialog : public QObject
{
    Q_OBJECT

    enum Finish { Ok, CancelButton, Escape, CloseWindow };

    static void finish(OV_SelectLanguagesDlg &dialog, int how)
    {
        switch (how) {
        case Ok:
            QTest::mouseClick(dialog.findChild<QPushButton *>(QStringLiteral("btOk")), Qt::LeftButton);
            break;
        case CancelButton:
            QTest::mouseClick(dialog.findChild<QPushButton *>(QStringLiteral("btCancel")), Qt::LeftButton);
            break;
        case Escape:
            QTest::keyClick(&dialog, Qt::Key_Escape);
            break;
        case CloseWindow:
            dialog.close();
            break;
        }
    }
    // Ticks or unticks the rows as the user does: current row, space bar.
    static void toggle(QListView *view, const QList<int> &rows)
    {
        for (int row : rows) {
            view->setCurrentIndex(view->model()->index(row, 0));
            QTest::keyClick(view, Qt::Key_Space);
        }
    }

private Q_SLOTS:
    void form()
    {
        OV_SelectLanguagesDlg dialog;
        QCOMPARE(dialog.objectName(), QStringLiteral("OV_SelectLanguagesDlg"));
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Orvelo® Itemvault - Select Languages"));
        dialog.show();
        QVERIFY(!dialog.findChild<QCheckBox *>(QStringLiteral("cbShowTranslationsInColumns"))->isVisible());
        QVERIFY(dialog.findChild<QListView *>(QStringLiteral("lvAvailableLanguages")));
        dialog.setShowTranslationsInColumns(true);
        QVERIFY(dialog.showTranslationsInColumns());
        QVERIFY(dialog.findChild<QCheckBox *>(QStringLiteral("cbShowTranslationsInColumns"))->isChecked());
        // A name the caller gave stays.
        OV_SelectLanguagesDlg named;
        named.setObjectName(QStringLiteral("attributeWizardLanguages"));
        QCOMPARE(named.objectName(), QStringLiteral("attributeWizardLanguages"));
    }

    // The language list filter as the main window hands it over: German
    // ticked before; the user ticks and unticks rows.
    void ticks_data()
    {
        QTest::addColumn<QList<int>>("toggled");
        QTest::addColumn<int>("how");
        QTest::addColumn<QStringList>("checked");
        // Rows of the filter: de, fr, zh-Hant, en ("xx" inactive, "C" default hidden).
        QTest::newRow("ok keeps the new ticks") << QList<int>{1, 2} << int(Ok) << QStringList{"DE", "FR", "ZH-HANT"};
        QTest::newRow("ok keeps an untick") << QList<int>{0} << int(Ok) << QStringList{};
        QTest::newRow("ok after tick and untick") << QList<int>{3, 3} << int(Ok) << QStringList{"DE"};
        QTest::newRow("cancel stores nothing") << QList<int>{1, 2} << int(CancelButton) << QStringList{"DE"};
        QTest::newRow("cancel restores an untick") << QList<int>{0, 3} << int(CancelButton) << QStringList{"DE"};
        QTest::newRow("escape stores nothing") << QList<int>{0, 1} << int(Escape) << QStringList{"DE"};
        QTest::newRow("closing stores nothing") << QList<int>{3} << int(CloseWindow) << QStringList{"DE"};
        QTest::newRow("ok without changes") << QList<int>{} << int(Ok) << QStringList{"DE"};
    }
    void ticks()
    {
        QFETCH(QList<int>, toggled);
        QFETCH(int, how);
        QFETCH(QStringList, checked);
        KQ_LaguageListModel languages;
        languages.setLanguages({languageDlgEntry(1, QStringLiteral("C"), false),
                                languageDlgEntry(234, QStringLiteral("de")),
                                languageDlgEntry(184, QStringLiteral("fr")),
                                languageDlgEntry(300, QStringLiteral("xx"), false),
                                languageDlgEntry(90, QStringLiteral("zh-Hant")),
                                languageDlgEntry(77, QStringLiteral("en"))});
        KQ_LaguageListFilterProxyModel filter;
        filter.setSourceModel(&languages);
        filter.setCheckedLanguages({QStringLiteral("DE")});
        OV_SelectLanguagesDlg dialog;
        dialog.setModel(&filter);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        toggle(dialog.findChild<QListView *>(QStringLiteral("lvAvailableLanguages")), toggled);
        finish(dialog, how);
        QVERIFY(!dialog.isVisible());
        QCOMPARE(dialog.result(), how == Ok ? int(QDialog::Accepted) : int(QDialog::Rejected));
        QCOMPARE(sorted(filter.checkedLanguages()), checked);
    }

    // Any checkable model; the caller ticks between setModel and exec, and
    // the dialog is reused: Cancel goes back to the ticks of its own showing.
    void plainModelReused()
    {
        QStandardItemModel model;
        for (const char *name : {"Deutsch", "English", "Français", "Русский", "ελληνικά"}) {
            auto *item = new QStandardItem(QString::fromUtf8(name));
            item->setCheckable(true);
            item->setCheckState(Qt::Unchecked);
            model.appendRow(item);
        }
        const auto states = [&model]() {
            QList<int> result;
            for (int row = 0; row < model.rowCount(); ++row)
                result << model.index(row, 0).data(Qt::CheckStateRole).toInt();
            return result;
        };
        OV_SelectLanguagesDlg dialog;
        dialog.setModel(&model);
        model.item(4)->setCheckState(Qt::Checked);
        auto *view = dialog.findChild<QListView *>(QStringLiteral("lvAvailableLanguages"));
        // First showing, modal as the callers run it: tick Русский, OK.
        QTimer::singleShot(0, &dialog, [&]() {
            toggle(view, {3});
            finish(dialog, Ok);
        });
        QCOMPARE(dialog.exec(), int(QDialog::Accepted));
        QCOMPARE(states(), (QList<int>{0, 0, 0, 2, 2}));
        // Second showing: untick both, tick Deutsch, then Escape.
        QTimer::singleShot(0, &dialog, [&]() {
            toggle(view, {3, 4, 0});
            QCOMPARE(states(), (QList<int>{2, 0, 0, 0, 0}));
            finish(dialog, Escape);
        });
        QCOMPARE(dialog.exec(), int(QDialog::Rejected));
        QCOMPARE(states(), (QList<int>{0, 0, 0, 2, 2}));
    }
};

IV_TEST_CLASS(TestLanguageDialog)
#include "tst_language_dialog.moc"
