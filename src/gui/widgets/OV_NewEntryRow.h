#pragma once

#include <QAbstractItemView>
#include <QPointer>
#include <QString>
#include <QWidget>

class QAbstractButton;
class QPropertyAnimation;

// The slim "+ New entry" bar directly below a list view. Clicking it, or
// Space/Return/Enter while it has the focus, emits activated() and scrolls the
// list to its last row. Attached with a button it clicks that button and is
// enabled exactly when the button is.
class OV_NewEntryRow : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(double hoverProgress READ hoverProgress WRITE setHoverProgress)
public:
    explicit OV_NewEntryRow(QWidget *parent = nullptr);
    ~OV_NewEntryRow() override;

    // Puts a row below the view: the view and the row share the view's place
    // in its parent's layout or splitter. Null when the view has no parent or
    // the parent neither has a layout holding the view nor is a splitter.
    static OV_NewEntryRow *attach(QAbstractItemView *view, const QString &text = QString());
    // attach(), then the row stands for the button.
    static OV_NewEntryRow *attachWithButton(QAbstractItemView *view, QAbstractButton *button,
                                            const QString &text = QString());

    QString text() const { return m_text; }
    void setText(const QString &text);
    double hoverProgress() const { return m_hoverProgress; }
    void setHoverProgress(double progress);
    QAbstractItemView *view() const { return m_view; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

Q_SIGNALS:
    void activated();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void animateTo(double target);
    void trigger();

    QString m_text;
    double m_hoverProgress = 0.0;
    bool m_pressed = false;
    QPropertyAnimation *m_animation = nullptr;
    QPointer<QAbstractItemView> m_view;
};
