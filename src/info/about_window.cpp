/*
 * Builds a fixed-size about dialog from stacked labels and a right-aligned Close button. The last
 * label is made to look like a link: it is underlined, blue and shows a pointing hand. An event
 * filter on that label opens productPageUrl in the desktop's browser when the left button is
 * released over it. Every other event, and every other object, goes on to QDialog's own filter.
 */
#include "info/about_window.h"

#include <QDesktopServices>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

TwinAbout::TwinAbout(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("About"));
    // The size is fixed, so the user cannot resize the dialog.
    setFixedSize(266, 201);

    auto* product = new QLabel(QStringLiteral("Zentorix Flash Formelion 6.0"));
    product->setObjectName(QStringLiteral("productLine"));
    QFont bold = product->font();
    bold.setBold(true);
    product->setFont(bold);

    auto* notice = new QLabel(QStringLiteral("Copyright \u00A9 Zentorix Software.\n"
                                             "All rights reserved."));
    auto* contact = new QLabel(QStringLiteral("Zentorix Software\n"
                                              "14 Lantern Street\n"
                                              "Quillmere QM3 8RT\n"
                                              "support@zentorix.example"));

    link_ = new QLabel(QStringLiteral("www.zentorix.example"));
    link_->setObjectName(QStringLiteral("link"));
    QFont underlined = link_->font();
    underlined.setUnderline(true);
    link_->setFont(underlined);
    QPalette blue = link_->palette();
    blue.setColor(QPalette::WindowText, Qt::blue);
    link_->setPalette(blue);
    link_->setCursor(Qt::PointingHandCursor);
    // The label shows plain text with no link of its own, so this filter is what makes clicks open
    // the page.
    link_->installEventFilter(this);

    auto* close = new QPushButton(QStringLiteral("Close"));
    // As the default button, Close takes Enter.
    close->setDefault(true);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 10, 12, 10);
    layout->setSpacing(4);
    layout->addWidget(product);
    layout->addWidget(notice);
    layout->addWidget(contact);
    layout->addWidget(link_);
    layout->addStretch();
    layout->addWidget(close, 0, Qt::AlignRight);
}

bool TwinAbout::eventFilter(QObject* watched, QEvent* event) {
    if (watched == link_ && event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        // The shell's answer is of no interest: a browser that fails to start is not reported.
        QDesktopServices::openUrl(QUrl(QString::fromLatin1(productPageUrl)));
        // Returning true consumes the release, so the label does nothing more with it.
        return true;
    }
    return QDialog::eventFilter(watched, event);
}
