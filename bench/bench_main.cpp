// Reading and writing large description files: a load must cost a small multiple of the XML
// parse it contains, and loading and writing must grow about linearly with the element count.

#include "document/app_switches.h"
#include "document/description_file.h"
#include "document/console_host.h"
#include "document/flash_form.h"
#include "document/form_error.h"
#include "elements/bk_image.h"
#include "elements/button.h"
#include "elements/check_box.h"
#include "elements/combo_box.h"
#include "elements/label.h"
#include "elements/list_box.h"
#include "elements/radio_button.h"
#include "elements/text_area.h"
#include "elements/text_field.h"

#include <QDomDocument>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <functional>
#include <malloc.h>
#include <memory>
#include <vector>

namespace {

constexpr int kRounds = 7;
constexpr double kLoadOverParse = 4.0;
constexpr double kGrowth = 2.5;

ConsoleHost host;

const Color kPalette[] = {rgbColor(0, 0, 0), rgbColor(0x33, 0x66, 0x99), rgbColor(0xCC, 0, 0),
                          rgbColor(0xF0, 0xF0, 0xE8), rgbColor(0xFF, 0xFF, 0xFF)};
Color colorFor(int i) {
    return kPalette[i % std::size(kPalette)];
}

// One element of the kind the index picks, filled as a user would fill it. Elements sit on a
// grid of rows and columns, so that no two share a position.
void addElement(ZXFlashForm& form, int i) {
    constexpr int kColumns = 40;
    const int x = 8 + (i % kColumns) * 190;
    const int y = 8 + (i / kColumns) * 30;
    const QString n = QString::number(i);
    ZXFormBaseComponent* added = nullptr;
    switch (static_cast<ElementKind>(i % 9)) {
    case ElementKind::TextInput: {
        auto& e = static_cast<ZXFormTextField&>(
            form.addElement(ElementKind::TextInput, Placement::FromRecord));
        e.initValue = QStringLiteral("Your name ") + n;
        e.maxChars = 40;
        e.required = i % 2 == 0;
        e.emailBox = i % 90 == 0;
        added = &e;
        break;
    }
    case ElementKind::TextArea: {
        auto& e = static_cast<ZXFormTextArea&>(
            form.addElement(ElementKind::TextArea, Placement::FromRecord));
        e.initValue = QStringLiteral("Comments & questions, line one\r\nline two");
        e.bkColor = colorFor(i + 3);
        e.setFontSize(12);
        added = &e;
        break;
    }
    case ElementKind::CheckBox: {
        auto& e = static_cast<ZXFormCheckBox&>(
            form.addElement(ElementKind::CheckBox, Placement::FromRecord));
        e.setLabel(QStringLiteral("Send me the newsletter ") + n);
        e.checked = i % 3 == 0;
        e.setFontSize(12);
        added = &e;
        break;
    }
    case ElementKind::RadioButton: {
        auto& e = static_cast<ZXFormRadioButton&>(
            form.addElement(ElementKind::RadioButton, Placement::FromRecord));
        e.setLabel(QStringLiteral("Option ") + n);
        e.groupName = QStringLiteral("Group ") + QString::number(i / 36 + 1);
        e.value = QStringLiteral("radiobutton") + n;
        e.setFontSize(16);
        added = &e;
        break;
    }
    case ElementKind::Label: {
        auto& e =
            static_cast<ZXFormLabel&>(form.addElement(ElementKind::Label, Placement::FromRecord));
        e.setText(QStringLiteral("Question ") + n + QStringLiteral(": <required>"));
        e.setFontBold(i % 2 == 0);
        e.setFontName(QStringLiteral("Verdana"));
        added = &e;
        break;
    }
    case ElementKind::DropDown: {
        auto& e = static_cast<ZXFormComboBox&>(
            form.addElement(ElementKind::DropDown, Placement::FromRecord));
        e.isEmail = i % 4 == 0;
        if (e.isEmail) {
            e.AddItem(QStringLiteral("Sales:sales@example.com"));
            e.AddItem(QStringLiteral("Support:help@example.org"));
        } else {
            for (const char* item : {"Small", "Medium", "Large", "Extra large"})
                e.AddItem(QLatin1String(item));
        }
        added = &e;
        break;
    }
    case ElementKind::List: {
        auto& e =
            static_cast<ZXFormList&>(form.addElement(ElementKind::List, Placement::FromRecord));
        for (const char* item : {"Red", "Green", "Blue"})
            e.AddItem(QLatin1String(item));
        e.resize(120, 60);
        added = &e;
        break;
    }
    case ElementKind::Button: {
        auto& e =
            static_cast<ZXFormButton&>(form.addElement(ElementKind::Button, Placement::FromRecord));
        e.isBrowse = i % 2 == 0;
        e.label = e.isBrowse ? QStringLiteral("Browse...") : QStringLiteral("Send");
        e.setFontSize(12);
        added = &e;
        break;
    }
    case ElementKind::Image: {
        // No such file: the reader tries it, finds nothing and keeps the record's size.
        auto& e =
            static_cast<ZXFormBkImage&>(form.addElement(ElementKind::Image, Placement::FromRecord));
        e.image = QStringLiteral("missing_picture_") + n + QStringLiteral(".jpg");
        e.isBackground = i % 900 == 8;
        added = &e;
        break;
    }
    }
    added->moveTo(x, y);
    added->fontColor = colorFor(i % 3); // dark text on the light backgrounds
}

// Writes a form of count elements into folder and returns its file name.
QString writeForm(const QString& folder, int count) {
    ZXFlashForm form(host, FormSettings::forNewForm(false));
    form.fileName = QStringLiteral("bench_%1.xml").arg(count);
    form.deriveOutputNames();
    form.settings.mailTo = QStringLiteral("orders@example.com");
    form.settings.subject = QStringLiteral("New order");
    for (int i = 0; i < 5; ++i) {
        form.settings.hiddenNames.append(QStringLiteral("source") + QString::number(i));
        form.settings.hiddenValues.append(QStringLiteral("web & mail"));
    }
    for (int i = 0; i < count; ++i)
        addElement(form, i);
    form.width = 8 + 40 * 190;
    form.height = 8 + (count / 40 + 1) * 30;
    writeDescription(form, folder);
    return form.fileName;
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// CPU time of this thread: on a shared machine it moves far less with the load than the wall
// clock does.
double threadCpuMs() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

struct Sample {
    std::vector<double> cpu;
    std::vector<double> wall;

    void time(const std::function<void()>& step) {
        // Freeing a whole DOM leaves the allocator's bins in pieces, which made the next step
        // up to twice as slow; every step starts from a tidied heap instead.
        malloc_trim(0);
        QElapsedTimer timer;
        const double cpuStart = threadCpuMs();
        timer.start();
        step();
        wall.push_back(double(timer.nsecsElapsed()) / 1e6);
        cpu.push_back(threadCpuMs() - cpuStart);
    }
    double cpuMs() const { return median(cpu); }
    double wallMs() const { return median(wall); }
};

struct Subject {
    int count = 0;
    QString fileName;
    qint64 bytes = 0;
    std::unique_ptr<ZXFlashForm> loaded;
    Sample load, parse, build, write;
};

void runRound(const QString& folder, Subject& s) {
    // The form is made before and destroyed after the timed read, as the designer's Open does.
    s.loaded.reset();
    s.loaded = std::make_unique<ZXFlashForm>(host);
    s.load.time([&] {
        if (!loadFromFile(*s.loaded, folder, s.fileName))
            throw FormError(QStringLiteral("bench file vanished"));
    });
    if (s.loaded->elements().size() != size_t(s.count))
        throw FormError(QStringLiteral("%1: read %2 elements of %3")
                            .arg(s.fileName)
                            .arg(s.loaded->elements().size())
                            .arg(s.count));

    s.parse.time([&] {
        QFile file(folder + s.fileName);
        if (!file.open(QIODevice::ReadOnly))
            throw FormError(file.errorString());
        QDomDocument document;
        if (!document.setContent(&file))
            throw FormError(QStringLiteral("bench file is not XML"));
    });

    s.loaded->fileName = QStringLiteral("bench_out_%1.xml").arg(s.count);
    s.build.time([&] {
        if (buildDescription(*s.loaded).isEmpty())
            throw FormError(QStringLiteral("empty description"));
    });
    s.write.time([&] { writeDescription(*s.loaded, folder); });
}

// The toolkit's notices would land between the table and the ratios.
void dropToolkitChatter(QtMsgType type, const QMessageLogContext&, const QString& message) {
    if (type == QtCriticalMsg || type == QtFatalMsg)
        std::fprintf(stderr, "%s\n", qPrintable(message));
}

void printRatio(const char* name, double value, double target) {
    std::printf("%-22s %6.2f  (target at most %.1f)  %s\n", name, value, target,
                value <= target ? "ok" : "over target");
}

} // namespace

int main(int argc, char* argv[]) {
    qputenv("QT_QPA_PLATFORM", "offscreen"); // text is measured, nothing is shown
    qInstallMessageHandler(dropToolkitChatter);
    QGuiApplication app(argc, argv);
    copyStyleOnCreate = true;

    QTemporaryDir dir;
    if (!dir.isValid()) {
        std::fprintf(stderr, "no temporary folder: %s\n", qPrintable(dir.errorString()));
        return 1;
    }
    const QString folder = dir.path() + u'/';

    try {
        Subject small, large;
        for (auto [subject, count] : {std::pair{&small, 10000}, std::pair{&large, 20000}}) {
            subject->count = count;
            subject->fileName = writeForm(folder, count);
            subject->bytes = QFileInfo(folder + subject->fileName).size();
        }
        // Rounds alternate the sizes, so that a change in the machine's load hits both alike.
        for (int round = 0; round < kRounds; ++round)
            for (Subject* subject : {&small, &large})
                runRound(folder, *subject);

        std::printf("Description files: median of %d rounds, milliseconds of CPU time "
                    "(wall clock in brackets)\n\n",
                    kRounds);
        std::printf("%9s %7s %17s %17s %17s %17s\n", "elements", "KiB", "load", "parse", "build",
                    "write");
        for (const Subject* s : {&small, &large}) {
            std::printf("%9d %7lld", s->count, static_cast<long long>(s->bytes / 1024));
            for (const Sample* sample : {&s->load, &s->parse, &s->build, &s->write})
                std::printf(" %7.1f (%7.1f)", sample->cpuMs(), sample->wallMs());
            std::printf("\n");
        }
        std::printf("\n");
        printRatio("load(10k)/parse(10k)", small.load.cpuMs() / small.parse.cpuMs(),
                   kLoadOverParse);
        printRatio("load(20k)/load(10k)", large.load.cpuMs() / small.load.cpuMs(), kGrowth);
        printRatio("write(20k)/write(10k)", large.write.cpuMs() / small.write.cpuMs(), kGrowth);
    } catch (const FormError& error) {
        std::fprintf(stderr, "%s\n", qPrintable(error.message()));
        return 1;
    }
    return 0;
}
