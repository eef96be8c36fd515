#pragma once

#include <QWidget>

class PreviewServer;
class QWebEngineView;

// Shows the page published into Temp in an embedded browser, beside the designer. The browsers'
// Flash player is added to the page as it loads, so the form's movie plays; the page on disk
// stays as publishing wrote it.
class TpreviewWindow : public QWidget {
    Q_OBJECT

public:
    explicit TpreviewWindow(QWidget* owner);

    // Loads the page of the preview folder, sizes the browser and shows the window (it stays open
    // if it was).
    void showPage(const QString& pageName, QSize clientSize);

private:
    PreviewServer* server_;
    QWebEngineView* browser_ = nullptr;
};
