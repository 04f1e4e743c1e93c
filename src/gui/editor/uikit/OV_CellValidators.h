#pragma once

#include <QDoubleValidator>
#include <QIntValidator>

// The validators of the editor's number fields and cells. They accept every
// text, the empty one too (so that a value can be removed), and never drop a
// typed character: a dropped mark turned "3.5" into 35 and "1.2.3" into
// 1.23. The number is read when the edit is committed, by the UI locale
// (OV_NumberText::parseInput); a text that does not read is refused there
// with a message and nothing is written. The cursor position is never moved
// (a position of -1 for the empty text left the cursor outside the text, and
// keys typed into an emptied cell were lost).
class OV_IntValidator : public QIntValidator
{
    Q_OBJECT
public:
    using QIntValidator::QIntValidator;
    State validate(QString &input, int &pos) const override;
};

class OV_DoubleValidator : public QDoubleValidator
{
    Q_OBJECT
public:
    using QDoubleValidator::QDoubleValidator;
    State validate(QString &input, int &pos) const override;
};
