#pragma once

#include <QWidget>

class QWebEngineView;

// Shows the page published into Temp in an embedded browser, beside the designer.
class TpreviewWindow : public QWidget {
    Q_OBJECT

public:
    explicit TpreviewWindow(QWidget* owner);

    // Loads the page, sizes the browser and shows the window (it stays open if it was).
    void showPage(const QString& pagePath, QSize clientSize);

private:
    QWebEngineView* browser_ = nullptr;
};
