/*
 * A dialog that gathers the settings of a media check and keeps them in plain flags beside the
 * form. The getters and options() read the flags and not the widgets, so they also work after the
 * dialog has closed, for as long as the object exists.
 */
#pragma once
// Asks what a media check is to do; the answers are read after OK.

#include "media/OV_MediaCheckOptions.h"

#include <QDialog>

namespace Ui {
class checkMediaOptionsDialog;
}

class checkMediaOptionsDialog : public QDialog
{
    Q_OBJECT
public:
    explicit checkMediaOptionsDialog(QWidget *parent = nullptr);
    ~checkMediaOptionsDialog() override;

    bool deletedArticles() const { return m_deletedArticles; }
    bool mainImageOnly() const { return m_mainImageOnly; }
    bool downloadUrl() const { return m_downloadUrl; }
    bool downloadNotUrl() const { return m_downloadNotUrl; }
    bool productImages() const { return m_productImages; }
    bool gs1Derivates() const { return m_gs1Derivates; }
    bool pngTransparency() const { return m_pngTransparency; }
    // The seven answers as the option set of a check (empty path).
    OV_MediaCheckOptions options() const;

private Q_SLOTS:
    // The on_ slots are connected through their names, so renaming a box in the form or a slot
    // here breaks the link without a compile error.
    void on_ok_btn_clicked();
    void on_cancel_btn_clicked();
    void on_deletedArticles_cbx_stateChanged(int);
    void on_mainImageOnly_cbx_stateChanged(int);
    void on_downloadUrl_cbx_stateChanged(int);
    void on_downloadNotUrl_cbx_stateChanged(int);
    void on_orveloImages_cb_stateChanged(int);
    void on_gs1_cb_stateChanged(int);
    void on_pngTransparency_cb_stateChanged(int);

private:
    Ui::checkMediaOptionsDialog *ui;
    // These defaults hold only until the constructor has read the boxes.
    bool m_mainImageOnly = false;
    bool m_deletedArticles = false;
    bool m_downloadUrl = false;
    bool m_downloadNotUrl = false;
    bool m_pngTransparency = false;
    bool m_gs1Derivates = false;
    bool m_productImages = false;
};
