// Runs every benchmark suite, then prints all their ratios on the last lines.

#include "bench_description.h"
#include "bench_designer.h"
#include "bench_editing.h"
#include "bench_upload.h"
#include "core/form_error.h"
#include "elements/style_copy.h"

#include <QApplication>
#include <QTemporaryDir>
#include <cstdio>

namespace {

// The toolkit's notices would land between the tables and the ratios.
void dropToolkitChatter(QtMsgType type, const QMessageLogContext&, const QString& message) {
    if (type == QtCriticalMsg || type == QtFatalMsg)
        std::fprintf(stderr, "%s\n", qPrintable(message));
}

} // namespace

int main(int argc, char* argv[]) {
    qputenv("QT_QPA_PLATFORM", "offscreen"); // text is measured, nothing is shown
    qInstallMessageHandler(dropToolkitChatter);
    QApplication app(argc, argv);
    copyStyleOnCreate = true;

    QTemporaryDir dir;
    if (!dir.isValid()) {
        std::fprintf(stderr, "no temporary folder: %s\n", qPrintable(dir.errorString()));
        return 1;
    }
    const QString folder = dir.path() + u'/';

    try {
        std::vector<Ratio> ratios = runDescriptionSuite(folder);
        const std::vector<Ratio> editing = runEditingSuite(folder);
        ratios.insert(ratios.end(), editing.begin(), editing.end());
        const std::vector<Ratio> designer = runDesignerSuite(folder);
        ratios.insert(ratios.end(), designer.begin(), designer.end());
        const std::vector<Ratio> upload = runUploadSuite(folder);
        ratios.insert(ratios.end(), upload.begin(), upload.end());
        printRatios(ratios);
    } catch (const FormError& error) {
        std::fprintf(stderr, "%s\n", qPrintable(error.message()));
        return 1;
    }
    return 0;
}
