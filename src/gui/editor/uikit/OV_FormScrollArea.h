#pragma once

#include <QScrollArea>

// The scroll area of an editor page. Focus moved by the keyboard shows the
// field by scrolling up or down; sideways only when none of the field is in
// view. (QScrollArea's own rule centres a field that is wider than the view
// with its margins, which moves the form's labels out of the view.)
class OV_FormScrollArea : public QScrollArea
{
    Q_OBJECT
public:
    explicit OV_FormScrollArea(QWidget *parent = nullptr);

    // Scrolls so that the field (a widget inside the page) shows, by the
    // rule above.
    void showField(QWidget *field);

protected:
    bool focusNextPrevChild(bool next) override;
};
