#pragma once

#include <QDialog>
#include <QStringList>

class QCheckBox;
class QLabel;
class QRandomGenerator;

// The quick tips shown once after start-up, read from the tips file (see tips_file.h).
// Unticking "Show Tips on Startup" switches that file off when the window closes, so later
// starts find no tips.
class TwTips : public QDialog {
    Q_OBJECT

public:
    // Loads the tips at once; random picks the first tip (the clock-seeded generator when null).
    explicit TwTips(QWidget* parent = nullptr, QRandomGenerator* random = nullptr);

    // False without a tips file, with an empty one, and after the window has been closed.
    bool hasTips() const { return !tips_.isEmpty(); }

signals:
    // Each click of "Show Tips on Startup", so the main window's menu check mark follows at once.
    void tipsSwitchChanged(bool on);

public slots:
    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void loadTips(QRandomGenerator& random);
    void showTip();
    void nextTip();
    void previousTip();

    QStringList tips_;
    qsizetype tipIndex_ = 0;
    QLabel* tipText_;
    QCheckBox* showOnStartup_;
};
