#include "app/preview_window.h"

#include <QUrl>
#include <QVBoxLayout>
#include <QWebEngineView>

TpreviewWindow::TpreviewWindow(QWidget* owner) : QWidget(owner, Qt::Window) {
    setWindowTitle(QStringLiteral("Preview"));
    resize(525, 336);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    browser_ = new QWebEngineView(this);
    layout->addWidget(browser_);
}

void TpreviewWindow::showPage(const QString& pagePath, QSize clientSize) {
    browser_->load(QUrl::fromLocalFile(pagePath));
    resize(clientSize);
    if (!isVisible() && parentWidget()) {
        const QRect owner = parentWidget()->frameGeometry();
        move(owner.center() - rect().center());
    }
    show();
    raise();
}
