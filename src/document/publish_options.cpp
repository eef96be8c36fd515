/*
 * Reads and writes the chosen runtime as its name under one registry key; a missing or unknown
 * name leaves PublishOptions' default runtime.
 */
#include "document/publish_options.h"

#include "platform/registry.h"

namespace {
const QString kKey = QStringLiteral("Software\\Zentorix Software\\Zentorix Flash Formacle\\Files");
const QString kRuntime = QStringLiteral("Runtime");
} // namespace

PublishOptions storedPublishOptions(const Registry& registry) {
    PublishOptions options;
    if (const auto runtime = runtimeNamed(registry.value(kKey, kRuntime)))
        options.runtime = *runtime;
    return options;
}

void storePublishOptions(Registry& registry, const PublishOptions& options) {
    registry.setValue(kKey, kRuntime, runtimeName(options.runtime));
}
