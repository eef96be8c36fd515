#include "app/preview_window.h"

#include "app/preview_server.h"
#include "platform/app_folders.h"

#include <QUrl>
#include <QVBoxLayout>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <QWebEngineView>

namespace {

QWebEngineScript playerScript() {
    QWebEngineScript script;
    script.setName(QStringLiteral("player"));
    script.setInjectionPoint(QWebEngineScript::DocumentReady);
    script.setWorldId(QWebEngineScript::MainWorld);
    script.setSourceCode(
        QStringLiteral("(function () {"
                       "  window.RufflePlayer = window.RufflePlayer || {};"
                       "  window.RufflePlayer.config = {autoplay: 'on', unmuteOverlay: 'hidden',"
                       "                                splashScreen: false};"
                       "  var player = document.createElement('script');"
                       "  player.src = '/ruffle/ruffle.js';"
                       "  document.head.appendChild(player);"
                       "})();"));
    return script;
}

} // namespace

TpreviewWindow::TpreviewWindow(QWidget* owner)
    : QWidget(owner, Qt::Window), server_(new PreviewServer(this)) {
    setWindowTitle(QStringLiteral("Preview"));
    resize(525, 336);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    browser_ = new QWebEngineView(this);
    browser_->page()->scripts().insert(playerScript());
    layout->addWidget(browser_);
    server_->addFolder(QStringLiteral("/"), appFolders().tempFolder);
    server_->addFolder(QStringLiteral("/ruffle/"),
                       appFolders().dataPath(QStringLiteral("ruffle/")));
}

void TpreviewWindow::showPage(const QString& pageName, QSize clientSize) {
    if (server_->start())
        browser_->load(QUrl(server_->urlFor(pageName)));
    else
        browser_->load(QUrl::fromLocalFile(appFolders().tempFolder + pageName));
    resize(clientSize);
    if (!isVisible() && parentWidget()) {
        const QRect owner = parentWidget()->frameGeometry();
        move(owner.center() - rect().center());
    }
    show();
    raise();
}
