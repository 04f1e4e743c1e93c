/*
 * Reads the legend file into a table model and shows it in a dialog whose delegate paints the
 * cells itself. The model gives the state as text and each flag as a bool; markOf turns these into
 * text, colour and weight, and paint draws the result. The model is loaded while the dialog is
 * constructed, before the view gets it.
 */
#include "gui/articletools/PflegestatusDialog.h"

#include "ui_PflegestatusDialog.h"

#include <QFile>
#include <QPainter>
#include <QTextStream>

namespace {

const QString kLegendFile = QStringLiteral(":/files/PflegestatusLegende.csv");

} // namespace

// ---- PflegestatusTableModel ----

PflegestatusTableModel::PflegestatusTableModel(QObject *parent)
    : QAbstractTableModel(parent)
    , m_headers{tr("Status"), tr("Mediendaten"), tr("Medientexte"), tr("Sachmerkmale"), tr("KlassenIDs")}
{
    load(kLegendFile);
}

// m_states and m_flags grow together, one element each per line read, so that one row number
// serves both. The reset brackets the whole change and ends even when the file cannot be opened,
// so views drop the old rows in any case.
void PflegestatusTableModel::load(const QString &fileName)
{
    beginResetModel();
    m_states.clear();
    m_flags.clear();
    QFile file(fileName);
    if (file.open(QIODevice::ReadOnly)) {
        QTextStream stream(&file);
        stream.readLine();
        while (!stream.atEnd()) {
            // Empty parts are dropped, so a flag that is not set must be written as 0 and not left
            // out: 5;1;;1 would give state 5 with the flags true, true, the last one a column too
            // far left.
            const QStringList parts = stream.readLine().split(QLatin1Char(';'), Qt::SkipEmptyParts);
            if (parts.isEmpty())
                continue;
            m_states.append(parts.first().toInt());
            QList<bool> flags;
            // Only the number 1 sets a flag; any other number or text counts as not set.
            for (qsizetype i = 1; i < parts.size(); ++i)
                flags.append(parts.at(i).toInt() == 1);
            m_flags.append(flags);
        }
    }
    endResetModel();
}

int PflegestatusTableModel::rowCount(const QModelIndex &) const
{
    return int(m_flags.size());
}

int PflegestatusTableModel::columnCount(const QModelIndex &) const
{
    return int(m_headers.size());
}

QVariant PflegestatusTableModel::data(const QModelIndex &index, int role) const
{
    if (role != Qt::DisplayRole || !index.isValid() || index.row() >= m_flags.size())
        return QVariant();
    if (index.column() == 0)
        return QString::number(m_states.at(index.row()));
    // A row shorter than the header shows nothing in its missing columns.
    const QList<bool> &flags = m_flags.at(index.row());
    // Column 0 is the state, so column 3 reads flag 2. A missing flag gives an invalid value,
    // which markOf tells apart from false: it draws nothing instead of a cross.
    const int flag = index.column() - 1;
    return flag < flags.size() ? QVariant(flags.at(flag)) : QVariant();
}

QVariant PflegestatusTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole || orientation != Qt::Horizontal || section < 0 || section >= m_headers.size())
        return QVariant();
    return m_headers.at(section);
}

// ---- OV_PflegestatusLegendeDelegate ----

OV_PflegestatusLegendeDelegate::OV_PflegestatusLegendeDelegate(QObject *parent)
    : QStyledItemDelegate(parent)
{
}

OV_PflegestatusLegendeDelegate::Mark OV_PflegestatusLegendeDelegate::markOf(const QModelIndex &index)
{
    // The default of empty black text remains for a flag column without a value.
    Mark mark{QString(), QColor(0, 0, 0, 255), false};
    const QVariant value = index.data(Qt::DisplayRole);
    if (index.column() == 0) {
        mark.text = QString::number(value.toInt());
    } else if (value.isValid()) {
        const bool on = value.toBool();
        mark.text = on ? QStringLiteral("\u2713") : QStringLiteral("x");
        mark.colour = on ? QColor(20, 200, 20, 255) : QColor(200, 20, 20, 255);
        mark.bold = true;
    }
    return mark;
}

void OV_PflegestatusLegendeDelegate::initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const
{
    QStyledItemDelegate::initStyleOption(option, index);
    // The base class also uses this option for its size hint, so the text the model holds does not
    // count when cells are measured.
    option->text = QString();
}

// The base paint is not called, which is why no background, selection or focus appears. The
// painter is shared with the other cells, so its pen and font are restored afterwards.
void OV_PflegestatusLegendeDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                                           const QModelIndex &index) const
{
    const Mark mark = markOf(index);
    painter->save();
    QFont font;
    font.setPointSize(15);
    if (mark.bold)
        font.setWeight(QFont::Bold);
    painter->setPen(mark.colour);
    painter->setFont(font);
    painter->drawText(option.rect, Qt::AlignHCenter | Qt::AlignVCenter, mark.text);
    painter->restore();
}

// ---- PflegestatusDialog ----

PflegestatusDialog::PflegestatusDialog(QWidget *parent)
    : QDialog(parent)
    , ui(new Ui::PflegestatusDialog)
    , m_model(new PflegestatusTableModel)
    , m_delegate(new OV_PflegestatusLegendeDelegate(this))
{
    ui->setupUi(this);
    ui->tvPflegestatus->setModel(m_model);
    ui->tvPflegestatus->setItemDelegate(m_delegate);
}

PflegestatusDialog::~PflegestatusDialog()
{
    // This frees only the struct of pointers; the widgets are children of the dialog and go later
    // with its base class. The model has no parent and must be deleted here, while the delegate
    // goes as a child. The view still exists at that moment and lets go of a destroyed model by
    // itself.
    delete ui;
    delete m_model;
}

void PflegestatusDialog::on_pbClose_clicked()
{
    close();
}
