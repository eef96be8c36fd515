#pragma once

#include <QLatin1String>

// Where a browser without the player is sent to get it, as the embed code names them.
namespace player {
inline constexpr QLatin1String cabDownload(
    "https://download.macromedia.com/pub/shockwave/cabs/flash/swflash.cab#version=7,0,0,0");
inline constexpr QLatin1String downloadPage("https://www.adobe.com/go/getflashplayer");
} // namespace player
