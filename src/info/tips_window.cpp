/*
 * Shows one line of the tips file at a time on a painted page, starting from a random line, while
 * Previous and Next step through tips_. Clicks on the check box go to tipsSwitchChanged. When the
 * dialog closes, done turns the tips off if the box is unchecked and tips were loaded. Each time
 * it is shown, the dialog is centred on its screen's available area.
 */
#include "info/tips_window.h"

#include "info/tips_file.h"

#include <QCheckBox>
#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPushButton>
#include <QRandomGenerator>
#include <QScreen>
#include <QTabWidget>
#include <QTextStream>
#include <QVBoxLayout>

namespace {

const QColor pageFrame(0xF7, 0xF6, 0xF5);
const QColor skyBlue(0xA6, 0xCA, 0xF0);
constexpr int frameWidth = 6;
// Keeps the text 12 pixels inside the frame.
constexpr int textMargin = frameWidth + 12;

// The tip stands on a near-white frame around a shade from sky blue down to white.
class TipPage : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(rect(), pageFrame);
        // The shade fills only the area inside the frame and runs from top to bottom.
        const QRect inner = rect().adjusted(frameWidth, frameWidth, -frameWidth, -frameWidth);
        QLinearGradient shade(inner.topLeft(), inner.bottomLeft());
        shade.setColorAt(0, skyBlue);
        shade.setColorAt(1, Qt::white);
        painter.fillRect(inner, shade);
    }
};

} // namespace

TwTips::TwTips(QWidget* parent, QRandomGenerator* random)
    : QDialog(parent, Qt::Dialog | Qt::WindowStaysOnTopHint) {
    setWindowTitle(QStringLiteral("Quick Tips"));

    auto* page = new TipPage;
    page->setFixedSize(380, 170);
    tipText_ = new QLabel;
    tipText_->setObjectName(QStringLiteral("tipText"));
    tipText_->setTextFormat(Qt::PlainText);
    tipText_->setWordWrap(true);
    tipText_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    QFont tipFont(QStringLiteral("Tahoma"));
    tipFont.setPixelSize(13);
    tipText_->setFont(tipFont);
    auto* pageLayout = new QVBoxLayout(page);
    pageLayout->setContentsMargins(textMargin, textMargin, textMargin, textMargin);
    pageLayout->addWidget(tipText_);

    auto* pages = new QTabWidget;
    pages->addTab(page, QStringLiteral("Tip of the Day"));

    showOnStartup_ = new QCheckBox(QStringLiteral("Show Tips on Startup"));
    showOnStartup_->setChecked(true);
    // Only clicks by the user trigger this. The setChecked just above does not emit clicked.
    connect(showOnStartup_, &QCheckBox::clicked, this, &TwTips::tipsSwitchChanged);

    // Enter belongs to "Close" even while "Previous" or "Next" has the focus.
    auto* previous = new QPushButton(QStringLiteral("Previous"));
    // Turning off auto-default stops a focused button from taking Enter as its own.
    previous->setAutoDefault(false);
    connect(previous, &QPushButton::clicked, this, &TwTips::previousTip);
    auto* next = new QPushButton(QStringLiteral("Next"));
    next->setAutoDefault(false);
    connect(next, &QPushButton::clicked, this, &TwTips::nextTip);
    auto* close = new QPushButton(QStringLiteral("Close"));
    close->setDefault(true);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);

    auto* controls = new QHBoxLayout;
    controls->addWidget(showOnStartup_);
    controls->addStretch();
    controls->addWidget(previous);
    controls->addWidget(next);
    controls->addWidget(close);

    auto* layout = new QVBoxLayout(this);
    // SetFixedSize fixes the dialog at the size its page and controls need.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->addWidget(pages);
    layout->addLayout(controls);

    // A generator passed in is used when given; otherwise the global one is.
    loadTips(random ? *random : *QRandomGenerator::global());
}

void TwTips::loadTips(QRandomGenerator& random) {
    const QString path = findTipsFile();
    QFile file(path);
    // With no file, or one that will not open, tips_ stays empty and the label blank, and Previous
    // and Next then do nothing.
    if (path.isEmpty() || !file.open(QIODevice::ReadOnly | QIODevice::Text))
        return;
    QTextStream in(&file);
    while (!in.atEnd())
        tips_.append(in.readLine());
    if (tips_.isEmpty())
        return;
    // The last line of the file is never the first tip shown.
    tipIndex_ = tips_.size() > 1 ? random.bounded(int(tips_.size() - 1)) : 0;
    showTip();
}

void TwTips::showTip() {
    tipText_->setText(tips_.at(tipIndex_));
}

// "Next" circles through all lines but the last, which only "Previous" reaches.
void TwTips::nextTip() {
    if (tips_.isEmpty())
        return;
    // With five lines, index 3 goes to 4, which is at least 4, so it wraps to 0. Index 4, reached
    // only through Previous, also wraps to 0.
    if (++tipIndex_ >= tips_.size() - 1)
        tipIndex_ = 0;
    showTip();
}

void TwTips::previousTip() {
    if (tips_.isEmpty())
        return;
    // From the first line, Previous goes to the last line, which is index 4 of 5.
    if (--tipIndex_ < 0)
        tipIndex_ = tips_.size() - 1;
    showTip();
}

void TwTips::done(int result) {
    // The tips are switched off only if some were loaded, so an empty or missing file leaves the
    // files alone.
    if (!showOnStartup_->isChecked() && !tips_.isEmpty())
        switchTips(false);
    // Once tips_ is cleared, a second call to done cannot switch the tips again.
    tips_.clear();
    QDialog::done(result);
}

void TwTips::showEvent(QShowEvent* event) {
    QRect bounds = frameGeometry();
    // frameGeometry includes the window frame, so the whole window, frame and all, is centred.
    bounds.moveCenter(screen()->availableGeometry().center());
    move(bounds.topLeft());
    QDialog::showEvent(event);
}
