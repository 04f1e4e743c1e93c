#pragma once
// The common base of the pages of the migration dialog: the signals through
// which a page reports to the dialog, and the hook the dialog calls on the
// current page when the user closes it through the window frame.

#include <QString>
#include <QWidget>

class QHBoxLayout;
class QLabel;

class OV_Migration_Base_Widget_Class : public QWidget
{
    Q_OBJECT
public:
    explicit OV_Migration_Base_Widget_Class(QWidget *parent = nullptr);

    virtual void cancel();

Q_SIGNALS:
    void changeStatus(int status);
    void setProgressBarValue(int value);
    void setProgressBarMax(int max);
    void setProgressLabel(QString text);
};

// The "Systems: <from> <arrow> <to>" row of the split page and the value
// wizard; *from and *to receive its two release labels.
QHBoxLayout *migrationSystemsRow(QWidget *parent, const QString &arrow, QLabel **from, QLabel **to);
