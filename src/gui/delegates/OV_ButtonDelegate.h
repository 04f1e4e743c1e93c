#pragma once

#include <QItemDelegate>
#include <QString>

// Paints a push button at the right end of a cell and reports clicks on it.
class OV_ButtonDelegate : public QItemDelegate
{
    Q_OBJECT
public:
    explicit OV_ButtonDelegate(QObject *parent = nullptr);

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    bool editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                     const QModelIndex &index) override;

    // The button inside a cell's rectangle.
    QRect buttonRect(const QRect &cell) const;

    int buttonWidth = 60;
    QString buttonText;
    QString iconPath;

signals:
    void clicked(int row, int col);

private:
    bool insideButtonColumns(int x, const QRect &cell) const;

    int m_pressedRow = -1;
    int m_pressedColumn = -1;
};
