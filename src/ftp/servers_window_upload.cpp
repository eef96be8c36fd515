#include "ftp/servers_window.h"
#include "ftp/upload_window.h"

// Kept apart so that the window can be built and tried without the upload window's client.
TserversWindow::TserversWindow(Registry& registry, Prompts& prompts, TwFTP& upload,
                               TwindowProxy& proxy, QWidget* parent)
    : TserversWindow(
          registry, prompts,
          [&upload](const ServerProfileData& profile) {
              upload.show();
              upload.connectProfile(profile.hostName, profile.userName, profile.password, profile,
                                    profile.port, profile.secure);
          },
          proxy, parent) {}
