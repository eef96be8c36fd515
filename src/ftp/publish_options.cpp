/*
 * Keeps one publish option in the registry: whether the emulator is included, stored as the text
 * "1" or "0".
 */
#include "ftp/publish_options.h"

#include "platform/registry.h"

namespace {
const QString kKey = QStringLiteral("Software\\Zentorix Software\\Zentorix Flash Formacle\\Files");
const QString kIncludeEmulator = QStringLiteral("IncludeEmulator");
} // namespace

PublishOptions storedPublishOptions(const Registry& registry) {
    // Any stored text other than "1", including a missing value, reads as not included.
    return {registry.value(kKey, kIncludeEmulator) == u"1"};
}

void storePublishOptions(Registry& registry, const PublishOptions& options) {
    registry.setValue(kKey, kIncludeEmulator,
                      options.includeEmulator ? QStringLiteral("1") : QStringLiteral("0"));
}
