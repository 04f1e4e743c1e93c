// "Multiple Publish" of the real main window (Ctrl+Q): the run dialog of
// export profiles opens modally as a window of its own and lists the
// window's client's profiles only.

#include "MainWindowFixture.h"
#include "TestMain.h"

#include "app/MainController.h"
#include "db/ORV_Db_Controller.h"
#include "db/OV_SqlValue.h"
#include "db/dialect/OV_SqlDialect.h"
#include "db/dialect/OV_SqlDriver.h"
#include "gui/exportprofiles/OV_ExecExportProfilesDialog.h"

#include <QAction>
#include <QApplication>
#include <QSqlError>
#include <QSqlQuery>
#include <QTableView>
#include <QTest>
#include <QTimer>

namespace {

QVariant bindable(const QVariant &value)
{
    const Orvelo_DB_Connection connection = ORV_Db_Controller::instance()->connection();
    return OV_SqlValue::toSql(value, QMetaType::UnknownType, OV_SqlDialect::dialect(connection.dialectKind()),
                              OV_SqlDriver(connection.driverName()));
}

QString addProfile(const QUuid &clientId, const QString &name)
{
    QSqlQuery query(ORV_Db_Controller::instance()->connection().database());
    query.prepare(QStringLiteral("INSERT INTO ExportProfiles (Id, ClientId, Name) VALUES (?, ?, ?)"));
    query.addBindValue(bindable(QUuid::createUuid()));
    query.addBindValue(bindable(clientId));
    query.addBindValue(name);
    return query.exec() ? QString() : query.lastError().text();
}

QString addClient(const QUuid &clientId)
{
    QSqlQuery query(ORV_Db_Controller::instance()->connection().database());
    query.prepare(QStringLiteral("INSERT INTO Clients (Id, Name) VALUES (?, ?)"));
    query.addBindValue(bindable(clientId));
    query.addBindValue(QStringLiteral("Nord ✈"));
    return query.exec() ? QString() : query.lastError().text();
}

} // namespace

class TestExportProfileRunMenu : public QObject
{
    Q_OBJECT
    MainWindowFixture m_fixture;

private Q_SLOTS:
    void multiplePublishOpensTheRunDialog()
    {
        auto w = m_fixture.open();
        QVERIFY(MainController::instance()->isConnected());
        const QUuid other = QUuid::createUuid();
        QCOMPARE(addClient(other), QString());
        QCOMPARE(addProfile(ORV_Db_Controller::instance()->clientId(), QStringLiteral("Eigen ✓")), QString());
        QCOMPARE(addProfile(other, QStringLiteral("Fremd ✗")), QString());
        QAction *action = w->findChild<QAction *>(QStringLiteral("actionXML_Export_Profiles"));
        QVERIFY(action && action->isEnabled());

        QString title;
        bool window = false;
        QStringList listed;
        QTimer poll;
        connect(&poll, &QTimer::timeout, [&] {
            auto *dialog = qobject_cast<OV_ExecExportProfilesDialog *>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            title = dialog->windowTitle();
            window = dialog->windowFlags().testFlag(Qt::Window);
            QAbstractItemModel *model = dialog->findChild<QTableView *>(QStringLiteral("tvExportProfiles"))->model();
            for (int row = 0; row < model->rowCount(); ++row)
                listed << model->index(row, 0).data().toString();
            dialog->close();
        });
        poll.start(20);
        QTimer::singleShot(60000, [] {
            if (QWidget *modal = QApplication::activeModalWidget())
                modal->close();
        });
        action->trigger();
        QCOMPARE(title, QStringLiteral("Orvelo® Itemvault - Multiple Publish"));
        QVERIFY(window);
        QCOMPARE(listed, QStringList{QStringLiteral("Eigen ✓")});
        QVERIFY(w->close());
    }
};

IV_TEST_CLASS(TestExportProfileRunMenu)
#include "tst_exportprofilerun_menu.moc"
