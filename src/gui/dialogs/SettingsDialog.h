#pragma once

#include <QDialog>
#include <QString>
#include <QVector>

class QLineEdit;
class QPushButton;
namespace Ui {
class SettingsDialog;
}

// Shows and edits the working folders of OV_PathSettings. Every field must
// hold an absolute path; Save writes them and offers to create missing folders.
class SettingsDialog : public QDialog
{
    Q_OBJECT
public:
    explicit SettingsDialog(QWidget *parent = nullptr);
    ~SettingsDialog() override;

private slots:
    void on_SaveBtn_clicked();
    void on_CancelBtn_clicked();
    void on_default_btn_clicked();

private:
    struct Field
    {
        int kind;
        QLineEdit *edit;
        QPushButton *browse;
        QString chooserTitle;
        QString stored = QString(); // value shown when the dialog opened
        bool valid = false;
        bool hasFlag = true; // the media-validation field has none
    };

    bool checkAbsolute(const QString &text);
    void applySaveRule(const QString &text, const QString &stored);
    bool allValid() const;
    void textChanged(Field &field, const QString &text);
    void browse(Field &field);

    Ui::SettingsDialog *ui;
    QVector<Field> m_fields; // in the order of saving
};
