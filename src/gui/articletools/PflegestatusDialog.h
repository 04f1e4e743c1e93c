#pragma once
// The care-status legend: the sixteen care states of an article with a tick
// or a cross per data group, read from the built-in legend file.

#include <QAbstractTableModel>
#include <QDialog>
#include <QList>
#include <QStringList>
#include <QStyledItemDelegate>

namespace Ui {
class PflegestatusDialog;
}

// Rows of the legend file: column 0 the status, columns 1 to 4 its flags.
class PflegestatusTableModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    explicit PflegestatusTableModel(QObject *parent = nullptr);

    // The legend read from a file of the legend's format (header line
    // skipped); a file that cannot be opened leaves it empty.
    void load(const QString &fileName);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    QStringList m_headers;
    QList<int> m_states;
    QList<QList<bool>> m_flags;
};

// Draws the status as a number and each flag as a green tick or a red
// cross, centred, without background, selection or focus frame.
class OV_PflegestatusLegendeDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    explicit OV_PflegestatusLegendeDelegate(QObject *parent = nullptr);

    // The text and colour a cell is drawn with.
    struct Mark
    {
        QString text;
        QColor colour;
        bool bold = false;
    };
    static Mark markOf(const QModelIndex &index);

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override;
};

// Modeless; closing only hides it, so its opener shows it again.
class PflegestatusDialog : public QDialog
{
    Q_OBJECT
public:
    explicit PflegestatusDialog(QWidget *parent = nullptr);
    ~PflegestatusDialog() override;

    PflegestatusTableModel *model() const { return m_model; }

private Q_SLOTS:
    void on_pbClose_clicked();

private:
    Ui::PflegestatusDialog *ui;
    PflegestatusTableModel *m_model;
    OV_PflegestatusLegendeDelegate *m_delegate;
};
