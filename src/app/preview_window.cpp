/*
 * Shows a published page in a window whose top bar holds a switch for the movie and whose rest is
 * a web view. Pages are loaded through a loopback PreviewServer, with the Temp folder at "/" and
 * the player's folder at "/ruffle/", or straight from disk when the server cannot start. When the
 * switch is on, showPage adds a script that configures the Ruffle player and loads it into the
 * page; flipping the switch emits playerChanged so the owner can make the preview again and call
 * showPage once more.
 */
#include "app/preview_window.h"

#include "app/preview_server.h"
#include "platform/app_folders.h"

#include <QCheckBox>
#include <QUrl>
#include <QVBoxLayout>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <QWebEngineView>

namespace {

const QString kPlayerScript = QStringLiteral("player");

// Run once the document is ready and in the page's own world, so the page's scripts see
// window.RufflePlayer; the configuration is set before the player's script tag is added, so the
// player finds it when it loads: autoplay on, unmute overlay hidden, no splash screen.
QWebEngineScript playerScript() {
    QWebEngineScript script;
    script.setName(kPlayerScript);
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
    layout->setSpacing(0);
    showMovie_ = new QCheckBox(QStringLiteral("Show the Flash movie in the emulator instead"));
    showMovie_->setObjectName(QStringLiteral("showMovie"));
    connect(showMovie_, &QCheckBox::toggled, this, &TpreviewWindow::playerChanged);
    bar_ = new QWidget(this);
    auto* barLayout = new QHBoxLayout(bar_);
    barLayout->setContentsMargins(8, 4, 8, 4);
    barLayout->addWidget(showMovie_);
    layout->addWidget(bar_);
    browser_ = new QWebEngineView(this);
    layout->addWidget(browser_, 1);
    // The folders are only registered here; the server starts listening on the first showPage.
    server_->addFolder(QStringLiteral("/"), appFolders().tempFolder);
    server_->addFolder(QStringLiteral("/ruffle/"),
                       appFolders().dataPath(QStringLiteral("ruffle/")));
}

bool TpreviewWindow::showsMovie() const {
    return showMovie_->isChecked();
}

void TpreviewWindow::showPage(const QString& pageName, QSize clientSize) {
    QWebEngineScriptCollection& scripts = browser_->page()->scripts();
    // Any earlier player script is removed by name first, so repeated previews never stack copies
    // and turning the switch off takes effect on the next load.
    for (const QWebEngineScript& script : scripts.find(kPlayerScript))
        scripts.remove(script);
    if (showsMovie())
        scripts.insert(playerScript());
    // Once the server listens, each later preview reuses its port.
    if (server_->start())
        browser_->load(QUrl(server_->urlFor(pageName)));
    else
        browser_->load(QUrl::fromLocalFile(appFolders().tempFolder + pageName));
    // The browser gets the whole size asked for; the switch lies above it.
    resize(clientSize + QSize(0, bar_->sizeHint().height()));
    // Centred on the owner only when it first appears; an open window keeps the place the user
    // gave it.
    if (!isVisible() && parentWidget()) {
        const QRect owner = parentWidget()->frameGeometry();
        move(owner.center() - rect().center());
    }
    // raise brings a window that was already open in front again.
    show();
    raise();
}
