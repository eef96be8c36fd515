#pragma once

#include "ftp/proxy_settings.h"

#include <QDialog>

class Prompts;
class QComboBox;
class QLineEdit;
class Registry;

// The proxy server settings: read once at creation, shown and edited modally, written by "Ok".
class TwindowProxy : public QDialog {
    Q_OBJECT

public:
    TwindowProxy(Registry& registry, Prompts& prompts, QWidget* parent = nullptr);

    // Fills the boxes from the settings and opens modally.
    int exec() override;

    const ProxySettings& settings() const { return settings_; }

private:
    void ok();

    Registry& registry_;
    Prompts& prompts_;
    ProxySettings settings_;
    QLineEdit* hostName_;
    QLineEdit* login_;
    QLineEdit* password_;
    QLineEdit* port_;
    QComboBox* type_;
};
