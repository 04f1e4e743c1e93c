#pragma once
// A progress bar that paints itself (rounded groove, gradient chunk, moving
// highlight) and moves its painted value smoothly towards the real value. In
// busy mode, or with the range 0..0, a band sweeps through the groove.

#include <QProgressBar>

class QPropertyAnimation;
class QTimer;

class OV_SmoothProgressBar : public QProgressBar
{
    Q_OBJECT
    Q_PROPERTY(double displayValue READ displayValue WRITE setDisplayValue)

public:
    explicit OV_SmoothProgressBar(QWidget *parent = nullptr);

    double displayValue() const { return m_displayValue; }
    void setDisplayValue(double v);

    bool isBusy() const { return m_busy; }
    Q_INVOKABLE void setBusy(bool busy);

    // Puts a smooth bar in the place of a plain one (layout, splitter or
    // geometry), taking over its state; the old bar is deleted later. A smooth
    // bar is returned as it is, null gives null.
    static OV_SmoothProgressBar *replace(QProgressBar *bar);

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private Q_SLOTS:
    void onValueChanged(int nValue);
    void onShimmerTick();

private:
    bool isIndeterminate() const;
    void updateShimmerTimer();

    double m_displayValue = 0;
    double m_shimmerPhase = 0;
    bool m_busy = false;
    int m_animationDuration = 220;
    QPropertyAnimation *m_valueAnimation = nullptr;
    QTimer *m_shimmerTimer = nullptr;
};
