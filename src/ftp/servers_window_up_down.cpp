/*
 * Stacks two auto-repeating arrow buttons next to a line edit and steps the number in that edit by
 * one, inside a fixed range. Each step starts from the edit's current text, or from the last
 * stepped value when the text is not a number, and writes the clamped result back.
 */
#include "ftp/servers_window_up_down.h"

#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

UpDown::UpDown(QLineEdit& buddy, int start, int minimum, int maximum, QWidget* parent)
    : QWidget(parent), buddy_(buddy), position_(start), minimum_(minimum), maximum_(maximum) {
    auto arrow = [this](Qt::ArrowType type, const char* name, int by) {
        auto* button = new QToolButton;
        button->setObjectName(QLatin1String(name));
        button->setArrowType(type);
        button->setAutoRepeat(true);
        button->setFocusPolicy(Qt::NoFocus);
        // Each arrow takes half the edit's height, so the pair stands as tall as the edit.
        button->setFixedHeight(buddy_.sizeHint().height() / 2);
        connect(button, &QToolButton::clicked, this, [this, by] { step(by); });
        return button;
    };
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(arrow(Qt::UpArrow, "up", 1));
    layout->addWidget(arrow(Qt::DownArrow, "down", -1));
}

void UpDown::step(int by) {
    bool ok = false;
    const int shown = buddy_.text().toInt(&ok);
    // The sum is done in 64 bits so it cannot overflow before the clamp; for example, text 120
    // with the up arrow gives 121, which is clamped to 120.
    const qint64 next = qint64(ok ? shown : position_) + by;
    position_ = int(std::clamp<qint64>(next, minimum_, maximum_));
    buddy_.setText(QString::number(position_));
}
