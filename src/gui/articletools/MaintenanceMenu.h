#pragma once
// The service menu of the desktop program (Ctrl+L): logger level and log
// window, single-insert mode, the current client's first-contact reset,
// "Delete Lists" for the ticked articles, the text cipher, and requests to
// the main window to open the GUI editor or restart the program.

#include <QDialog>
#include <QList>
#include <QPointer>
#include <QUuid>

#include <memory>

class OV_CheckableArticleProxyModel;

namespace Ui {
class MaintenanceMenu;
}

class MaintenanceMenu : public QDialog
{
    Q_OBJECT
public:
    explicit MaintenanceMenu(QWidget *parent = nullptr);
    ~MaintenanceMenu() override;

    // The list whose ticked articles "Delete Lists" works on.
    void setArticleList(const OV_CheckableArticleProxyModel *list);

Q_SIGNALS:
    void guiEditorRequested();
    // The program should quit and start again.
    void restartRequested();

public Q_SLOTS:
    void openGUIEditor();

private Q_SLOTS:
    void on_pbClose_clicked();
    void on_pbGUIEditor_clicked();
    void on_pbResetFirstContact_clicked();
    void on_pbRestart_clicked();
    void on_pbDeleteLists_clicked();
    void on_pbED_Encrypt_clicked();
    void on_pbED_Decrypt_clicked();
    void on_pbED_CopyResult_clicked();
    void on_cbLogWindow_stateChanged(int state);
    void on_cbLoggerLayer_currentIndexChanged(int index);
    void on_cbSinleInsertMode_stateChanged(int state);

private:
    std::unique_ptr<Ui::MaintenanceMenu> ui;
    QPointer<const OV_CheckableArticleProxyModel> m_articleList;
};
