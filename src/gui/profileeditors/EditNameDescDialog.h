#pragma once

#include <QDialog>
#include <QString>

class QButtonGroup;

namespace Ui {
class EditNameDescDialog;
}

// Asks for the name and description of a new or duplicated import mapping,
// and when creating one also for the source layout: a separator (a tab as
// backslash and "t") with optional quoting, or fixed-length records, and the
// first data row. Stores nothing; the caller reads the answers.
class EditNameDescDialog : public QDialog
{
    Q_OBJECT
public:
    explicit EditNameDescDialog(QWidget *parent = nullptr);
    ~EditNameDescDialog() override;

    enum Mode { Create = 1, Duplicate = 2 };
    // Called once, before exec.
    void setMode(int mode);
    void setName(const QString &name);

    QString name() const;
    QString description() const;
    QString separator() const { return m_separator; }
    bool isFixedLength() const { return m_fixedLength; }
    bool isQuoted() const { return m_quoted; }
    int startRow() const;

public Q_SLOTS:
    void on_cbFixedLengthFile_stateChanged(int state);
    void on_cbxQuoted_stateChanged(int state);
    void on_edSeparator_editingFinished();
    void separatorButtonToggled(int id, bool selected);

private:
    void applyOkRule();
    void setSeparatorChoiceEnabled(bool on);

    Ui::EditNameDescDialog *ui;
    QButtonGroup *m_separators = nullptr;
    int m_mode = 0;
    QString m_separator;
    bool m_fixedLength = false;
    bool m_quoted = false;
};
