#pragma once

#include <QWidget>
#include <limits>

class QLineEdit;

// Up and down arrows beside a text box that holds a number. The box keeps any text the user
// types; the arrows step the number it shows (or the last one they set, when it shows none)
// within the limits.
class UpDown : public QWidget {
    Q_OBJECT

public:
    UpDown(QLineEdit& buddy, int start, int minimum = std::numeric_limits<int>::min(),
           int maximum = std::numeric_limits<int>::max(), QWidget* parent = nullptr);

    void step(int by);

private:
    QLineEdit& buddy_;
    int position_;
    int minimum_;
    int maximum_;
};
