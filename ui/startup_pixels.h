#pragma once

#include <cstdint>
#include <span>
#include <string_view>

// A picture of ui/assets/ as raw pixels: width × height of them, row by row, each 0xAARRGGBB
// (not premultiplied).
struct StartupPixels {
  std::string_view file;  // its file name in ui/assets/, such as "r12@2x.png"
  int width;
  int height;
  const std::uint32_t* argb;
};

// The pictures the main window shows at start-up, compiled in: decoded from ui/assets/ by
// tools/pictures/startup_pixels as Tarvolen is built.
std::span<const StartupPixels> AllStartupPixels();
