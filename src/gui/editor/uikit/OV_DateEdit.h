#pragma once

#include "gui/editor/uikit/OV_UiFieldControl.h"

#include <QDateEdit>
#include <QDateTime>

class QLineEdit;

// Date edit of the article editor with an empty date: the minimum date-time
// (set explicitly, see emptyDateTime) shows as an empty text. Digits typed
// into the empty field start from today, Delete or Backspace on the whole
// text empties it, and the wheel only turns the date while it has the focus.
class OV_DateEdit : public QDateEdit, public OV_UiFieldControl
{
    Q_OBJECT
public:
    explicit OV_DateEdit(QWidget *parent = nullptr);

    // The value that stands for "no date".
    static QDateTime emptyDateTime();
    bool isEmptyDate() const { return dateTime() == minimumDateTime(); }
    void clearDate();
    QLineEdit *innerLineEdit() const { return lineEdit(); }
    QDateTime shownDateTime() const { return m_shownDateTime; }

signals:
    void massDataChange(const QString &dataDefId, const QString &parentDataDefId,
                        OV_DataDefinitionParameterList *pParamList, const QString &input_value);

protected:
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    bool focusNextPrevChild(bool next) override;
    QValidator::State validate(QString &input, int &pos) const override;
    QDateTime dateTimeFromText(const QString &text) const override;
    QString textFromDateTime(const QDateTime &dateTime) const override;

private:
    void finishIfChanged();
    void preselectToday();

    QDateTime m_shownDateTime;
};
