#pragma once

#include <QDialog>

class QLabel;

// The product's page on the maker's web site, opened from the about window and the main window.
inline constexpr char productPageUrl[] = "https://www.zentorix.example/formelion";

// Names the product, its version and its maker, and links to the product's page.
class TwinAbout : public QDialog {
    Q_OBJECT

public:
    explicit TwinAbout(QWidget* parent = nullptr);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLabel* link_;
};
