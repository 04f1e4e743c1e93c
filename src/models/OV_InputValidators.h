#pragma once
// Integer validators for line edits. Both only answer; they never change the
// input. An empty input is intermediate.

#include <QValidator>

class OV_IntValidatorObject : public QValidator
{
    Q_OBJECT
public:
    explicit OV_IntValidatorObject(QObject *parent = nullptr);
    ~OV_IntValidatorObject() override;

    // Bounds the accepted values to bottom..top (no longer unbounded).
    void setRange(int bottom, int top);
    bool isUnbounded() const { return m_unbounded; }
    int bottom() const { return m_bottom; }
    int top() const { return m_top; }

    State validate(QString &input, int &pos) const override;

private:
    bool m_unbounded = true;
    int m_bottom = 0;
    int m_top = 0;
};

class OV_LongLongValidatorObject : public QValidator
{
    Q_OBJECT
public:
    OV_LongLongValidatorObject(qint64 bottom, qint64 top, QObject *parent = nullptr);
    ~OV_LongLongValidatorObject() override;

    qint64 bottom() const { return m_bottom; }
    qint64 top() const { return m_top; }

    State validate(QString &input, int &pos) const override;

private:
    qint64 m_bottom;
    qint64 m_top;
};
