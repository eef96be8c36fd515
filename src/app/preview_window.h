#pragma once

#include <QWidget>

class PreviewServer;
class QCheckBox;
class QWebEngineView;

// Shows the page published into Temp in an embedded browser, beside the designer: the native web
// form as visitors get it by default, or the form's movie, for which the browsers' Flash player
// is added to the page as it loads (the page on disk stays as publishing wrote it).
class TpreviewWindow : public QWidget {
    Q_OBJECT

public:
    explicit TpreviewWindow(QWidget* owner);

    // Whether the user asked to see the movie instead of the native web form.
    bool showsMovie() const;

    // Loads the page of the preview folder, sizes the browser and shows the window (it stays open
    // if it was).
    void showPage(const QString& pageName, QSize clientSize);

signals:
    // The user switched between the native form and the movie: the preview should be made again.
    void playerChanged();

private:
    PreviewServer* server_;
    QWidget* bar_;
    QCheckBox* showMovie_;
    QWebEngineView* browser_ = nullptr;
};
