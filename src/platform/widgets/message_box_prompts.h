#pragma once

#include "platform/prompts.h"

#include <QString>

class QWidget;

// The real message boxes, captioned with the application's title. Each opens above the window
// the user works in (see dialogOwner), else above the parent given.
class MessageBoxPrompts : public Prompts {
public:
    explicit MessageBoxPrompts(QString caption, QWidget* parent = nullptr)
        : caption_(std::move(caption)), parent_(parent) {}
    void setParent(QWidget* parent) { parent_ = parent; }

    bool askYesNo(const QString& text) override;
    Answer askYesNoCancel(const QString& text) override;
    void notify(const QString& text) override;
    std::optional<QString> askPassword(const QString& text) override;

private:
    QWidget* owner() const;

    const QString caption_;
    QWidget* parent_;
};
