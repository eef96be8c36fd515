/*
 * Drives the real main window offscreen, with scripted prompts and file dialogs, on grid forms of
 * 10,000 and 1,000 elements written for it. Designer opens and closes forms by triggering the
 * window's own actions, selects by sending mouse events to the surface, and paints a fixed corner.
 * runRound times each of these next to a windowless form that does the same load and band
 * selection. runDesignerSuite first points the application folders at a scratch folder holding a
 * handler template, and restores the saved folders only after the window is gone.
 */
#include "bench_designer.h"

#include "app/main_window.h"
#include "app/surface_widget.h"
#include "bench_host.h"
#include "bench_timing.h"
#include "core/form_error.h"
#include "document/description_file.h"
#include "document/flash_form.h"
#include "platform/app_folders.h"
#include "platform/file_dialogs.h"
#include "platform/prompts.h"
#include "platform/registry.h"
#include "platform/working_folders.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMouseEvent>
#include <cstdio>
#include <memory>

namespace {

constexpr int kRounds = 5;
constexpr int kLarge = 10000;
constexpr int kSmall = 1000;
// Grid columns of the written forms. Each band must cover all of these elements.
constexpr int kColumns = 40;
// Side in pixels of the square each paint redraws. It is the same for both form sizes, so only the
// element count differs.
constexpr int kPaintSide = 300;
// One frame at 60 per second, about 16.7 ms. The last ratio sets the large paint's wall time
// against it.
constexpr double kFrameMs = 1000.0 / 60;
constexpr double kOpenOverLoad = 1.5;
constexpr double kBandOverSelection = 10.0;
constexpr double kPaintGrowth = 2.0;

// The user's answers: keep no changes, open the file the benchmark names.
class BenchPrompts : public Prompts {
public:
    // Every question is declined, so closing a form keeps no changes and never stops to save.
    bool askYesNo(const QString&) override { return false; }
    Answer askYesNoCancel(const QString&) override { return Answer::No; }
    // Any message means a step went wrong. Throwing ends the whole run through main's catch.
    void notify(const QString& text) override {
        throw FormError(QStringLiteral("unexpected message: ") + text);
    }
};

class BenchFileDialogs : public FileDialogs {
public:
    // Answers every open request with the path that open() stored last. Saving always gets an
    // empty path.
    QString openFile(QWidget*, const FileDialogRequest&) override { return path; }
    QString saveFile(QWidget*, const FileDialogRequest&) override { return {}; }
    QString path;
};

void require(bool condition, const QString& what) {
    if (!condition)
        throw FormError(what);
}

// count elements of seven kinds on a grid of 40 columns filling a form as large as the inspector
// allows, so that a band over the whole form touches every one of them.
QString writeGridForm(const QString& folder, int count) {
    // Kinds cycle by index, so element i is of kind i % 7.
    static const char* const kinds[] = {"textinput", "textarea", "checkbox",   "label",
                                        "combobox",  "list",     "radiobutton"};
    QByteArray text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<form width=\"1000\" "
                      "height=\"5000\">\r\n";
    for (int i = 0; i < count; ++i) {
        const char* kind = kinds[i % std::size(kinds)];
        // Cells are 24 by 19 pixels for 22 by 16 elements. For 10,000 elements the last row is
        // 249, at y 4739, and its elements end at 4755, inside the 5000 height. The last column
        // ends at x 966, inside 1000.
        text += QStringLiteral("<%1 name=\"E%2\" x=\"%3\" y=\"%4\" w=\"22\" h=\"16\" "
                               "label=\"L%2\" text=\"T%2\"></%1>\r\n")
                    .arg(QLatin1String(kind))
                    .arg(i)
                    .arg(8 + i % kColumns * 24)
                    .arg(8 + i / kColumns * 19)
                    .toUtf8();
    }
    text += "</form>\r\n";
    const QString name = QStringLiteral("grid_%1.xml").arg(count);
    QFile file(folder + name);
    // Fails unless the file opens and takes the whole text.
    require(file.open(QIODevice::WriteOnly) && file.write(text) == text.size(),
            QStringLiteral("cannot write ") + name);
    return name;
}

void send(QWidget* widget, QEvent::Type type, QPoint at, Qt::MouseButtons buttons) {
    // Press and release name the left button as the cause, while moves name none. The held-buttons
    // argument tells the surface whether a drag is on.
    QMouseEvent event(type, at, widget->mapToGlobal(at),
                      type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, buttons,
                      Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

int selectedCount(const ZXFlashForm& form) {
    return int(std::count_if(form.elements().begin(), form.elements().end(),
                             [](const auto& e) { return e->selected(); }));
}

struct Results {
    Sample open, load, band, selection, paintLarge, paintSmall;
};

class Designer {
public:
    // prompts_, dialogs_ and registry_ are declared before window_, so they are built before the
    // window that is given them and destroyed after it.
    explicit Designer(const QString& folder)
        : registry_(folder + QStringLiteral("registry.ini")),
          window_(Tmain::Services{prompts_, dialogs_, registry_}) {
        // Shows the window and lets it settle before the first timed step.
        window_.show();
        QApplication::processEvents();
    }

    void open(const QString& path) {
        dialogs_.path = path;
        window_.action(QStringLiteral("OpenAction"))->trigger();
        QApplication::processEvents(); // the window shows the form
    }

    void close() {
        window_.action(QStringLiteral("CloseAction"))->trigger();
        QApplication::processEvents();
    }

    // A band from the top-left corner, just inside the border band, past the bottom-right one.
    void bandOverAll() {
        FormSurface* surface = window_.surface();
        // A point 10 pixels beyond the surface's bottom-right corner. The midway move makes the
        // drag pass through a point between the two ends.
        const QPoint far(surface->width() + 10, surface->height() + 10);
        send(surface, QEvent::MouseButtonPress, QPoint(6, 6), Qt::LeftButton);
        send(surface, QEvent::MouseMove, far / 2, Qt::LeftButton);
        send(surface, QEvent::MouseMove, far, Qt::LeftButton);
        send(surface, QEvent::MouseButtonRelease, far, Qt::NoButton);
        QApplication::processEvents();
    }

    // repaint draws at once rather than queueing, so the time covers the painting itself.
    void paintCorner() { window_.surface()->repaint(QRect(0, 0, kPaintSide, kPaintSide)); }

    ZXFlashForm& form() const { return *window_.form(); }

private:
    BenchPrompts prompts_;
    BenchFileDialogs dialogs_;
    Registry registry_;
    Tmain window_;
};

void runRound(Designer& designer, const QString& folder, const QString& large, const QString& small,
              Results& r) {
    // Closing first means every round opens from no form, including the first round's starting
    // state.
    designer.close();
    r.open.time([&] { designer.open(folder + large); });
    require(designer.form().elements().size() == size_t(kLarge), QStringLiteral("open missed"));
    r.paintLarge.time([&] { designer.paintCorner(); });
    // Clears the selection so that the later count shows only what the band picked.
    designer.form().deselectAll();
    r.band.time([&] { designer.bandOverAll(); });
    require(selectedCount(designer.form()) == kLarge, QStringLiteral("the band missed elements"));

    auto windowless = std::make_unique<ZXFlashForm>(benchHost);
    // The same file read without a window, the base of the open ratio.
    r.load.time([&] { require(loadFromFile(*windowless, folder, large), large); });
    windowless->deselectAll();
    // The band's far corner lies past the grid form's 1000 by 5000 size.
    r.selection.time([&] { windowless->selectInBand(QPoint(0, 0), QPoint(1010, 5010)); });
    require(selectedCount(*windowless) == kLarge, QStringLiteral("the selection missed"));
    windowless.reset();

    // The small form stays open until the next round's first close.
    designer.close();
    designer.open(folder + small);
    r.paintSmall.time([&] { designer.paintCorner(); });
}

void printTimes(const char* name, const Sample& sample) {
    std::printf("  %-34s %8.1f (%8.1f)\n", name, sample.cpuMs(), sample.wallMs());
}

} // namespace

std::vector<Ratio> runDesignerSuite(const QString& folder) {
    // The folders in use, restored after the window is destroyed.
    const AppFolders saved = appFolders();
    const QString appFolder = folder + QStringLiteral("designer/");
    require(QDir().mkpath(appFolder + QStringLiteral("php")),
            QStringLiteral("no application folder"));
    // A short handler template holding the [FILENAME] placeholder. The write must put out at least
    // one byte.
    QFile handler(appFolder + QStringLiteral("php/vornform.php"));
    require(handler.open(QIODevice::WriteOnly) &&
                handler.write("<?php\n$saveFile = '[FILENAME]';\n") > 0,
            QStringLiteral("no handler template"));
    handler.close();
    setAppFolders(prepareApplicationFolders(appFolder));
    const QString large = writeGridForm(folder, kLarge);
    const QString small = writeGridForm(folder, kSmall);

    Results r;
    {
        // The block destroys the window before the saved folders return.
        Designer designer(folder);
        for (int round = 0; round < kRounds; ++round)
            runRound(designer, folder, large, small, r);
    }
    setAppFolders(saved);

    std::printf("The designer's window: median of %d rounds, milliseconds of CPU time "
                "(wall clock in brackets)\n\n",
                kRounds);
    printTimes("Open, 10k elements", r.open);
    printTimes("load without a window, 10k", r.load);
    printTimes("band over all, 10k", r.band);
    printTimes("selection without a window, 10k", r.selection);
    printTimes("300 x 300 paint, 10k", r.paintLarge);
    printTimes("300 x 300 paint, 1k", r.paintSmall);
    std::printf("\n");
    // The frame ratio uses wall time, because a frame is measured on the wall clock.
    return {{"open(10k)/load(10k)", r.open.cpuMs() / r.load.cpuMs(), kOpenOverLoad},
            {"band(10k)/select(10k)", r.band.cpuMs() / r.selection.cpuMs(), kBandOverSelection},
            {"paint(10k)/paint(1k)", r.paintLarge.cpuMs() / r.paintSmall.cpuMs(), kPaintGrowth},
            {"paint(10k)/frame", r.paintLarge.wallMs() / kFrameMs, 1.0}};
}
