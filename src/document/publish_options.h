#pragma once

#include "document/publishing.h"

class Registry;

// What publishing takes along beyond the form, as the user last chose it in the "Files" window.
PublishOptions storedPublishOptions(const Registry& registry);
void storePublishOptions(Registry& registry, const PublishOptions& options);
