// Arbitrary bytes read as a form description file: the reader either builds a form or throws
// FormError, and never crashes, hangs or leaks; the writer then takes whatever was read.

#include "core/form_error.h"
#include "document/console_host.h"
#include "document/description_file.h"
#include "document/flash_form.h"
#include "elements/style_copy.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QGuiApplication>
#include <cstddef>
#include <cstdint>

namespace {

// Font warnings for absurd sizes would bury the fuzzer's own output.
void dropMessages(QtMsgType, const QMessageLogContext&, const QString&) {}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qInstallMessageHandler(dropMessages);
    // The application gets its own arguments: it must not take any of the fuzzer's flags.
    static int argc = 1;
    static char name[] = "fuzz_description";
    static char* argv[] = {name, nullptr};
    // Never destroyed: the fuzzer leaves through exit(), after which Qt cannot be torn down safely.
    static QGuiApplication* app = new QGuiApplication(argc, argv);
    (void)app;
    copyStyleOnCreate = true;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    ConsoleHost host;
    ZXFlashForm form(host);
    // As opening a file does: records do not take the style of the elements read before them.
    const StyleCopyPause pause;
    try {
        readDescription(form, QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
    } catch (const FormError&) {
    }
    // Whatever was read can be saved again.
    (void)buildDescription(form);
    // The font cache trims itself on a timer, as it does under the designer's event loop;
    // without this every face and size ever measured would stay.
    QCoreApplication::processEvents();
    return 0;
}
