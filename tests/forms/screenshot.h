// Test support: pictures of windows. A window is drawn into an offscreen image
// (so that the picture does not depend on what else is on the test screen) and
// saved as a PNG file under the build's artifacts directory, where the window
// tests keep their screenshots.
#pragma once

#include <FL/Fl_Image_Surface.H>
#include <FL/Fl_Window.H>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace zel::testing {

// An RGB picture, 3 bytes a pixel, rows from the top.
struct rgb_picture {
  int w = 0;
  int h = 0;
  std::vector<unsigned char> pixels;

  const unsigned char* at(int x, int y) const {
    return &pixels[3 * (static_cast<std::size_t>(y) * w + x)];
  }
};

// The widget drawn by FLTK into an offscreen image of its size.
inline rgb_picture picture_of(Fl_Widget* widget) {
  rgb_picture picture;
  Fl_Image_Surface surface(widget->w(), widget->h());
  surface.set_current();
  surface.draw(widget);
  std::unique_ptr<Fl_RGB_Image> image(surface.image());
  Fl_Display_Device::display_device()->set_current();
  if (!image || image->d() < 3) return picture;
  picture.w = image->w();
  picture.h = image->h();
  const auto* data = reinterpret_cast<const unsigned char*>(image->data()[0]);
  const int depth = image->d();
  picture.pixels.reserve(static_cast<std::size_t>(picture.w) * picture.h * 3);
  for (int i = 0; i < picture.w * picture.h; ++i) {
    picture.pixels.insert(picture.pixels.end(), data + i * depth, data + i * depth + 3);
  }
  return picture;
}

namespace png_detail {

inline std::uint32_t crc32(const unsigned char* bytes, std::size_t size, std::uint32_t crc = 0) {
  crc = ~crc;
  for (std::size_t i = 0; i < size; ++i) {
    crc ^= bytes[i];
    for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  return ~crc;
}

inline void put32(std::vector<unsigned char>& out, std::uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8)
    out.push_back(static_cast<unsigned char>(value >> shift));
}

inline void chunk(std::vector<unsigned char>& png, const char* type,
                  const std::vector<unsigned char>& data) {
  put32(png, static_cast<std::uint32_t>(data.size()));
  std::vector<unsigned char> typed(type, type + 4);
  typed.insert(typed.end(), data.begin(), data.end());
  png.insert(png.end(), typed.begin(), typed.end());
  put32(png, crc32(typed.data(), typed.size()));
}

}  // namespace png_detail

// The picture as a PNG file: uncompressed (stored) deflate blocks, which any
// PNG reader accepts and which need no compression library.
inline bool save_png(const rgb_picture& picture, const std::string& path) {
  using namespace png_detail;
  std::vector<unsigned char> raw;
  const std::size_t row = static_cast<std::size_t>(picture.w) * 3;
  for (int y = 0; y < picture.h; ++y) {
    raw.push_back(0);  // no filter
    raw.insert(raw.end(), picture.at(0, y), picture.at(0, y) + row);
  }
  std::vector<unsigned char> zlib = {0x78, 0x01};
  std::uint32_t a = 1, b = 0;
  for (unsigned char byte : raw) {
    a = (a + byte) % 65521;
    b = (b + a) % 65521;
  }
  for (std::size_t start = 0; start == 0 || start < raw.size(); start += 65535) {
    const std::size_t size = std::min<std::size_t>(65535, raw.size() - start);
    zlib.push_back(start + size >= raw.size() ? 1 : 0);
    zlib.push_back(static_cast<unsigned char>(size & 0xff));
    zlib.push_back(static_cast<unsigned char>(size >> 8));
    zlib.push_back(static_cast<unsigned char>(~size & 0xff));
    zlib.push_back(static_cast<unsigned char>((~size >> 8) & 0xff));
    zlib.insert(zlib.end(), raw.begin() + static_cast<long>(start),
                raw.begin() + static_cast<long>(start + size));
  }
  put32(zlib, (b << 16) | a);
  std::vector<unsigned char> header;
  put32(header, static_cast<std::uint32_t>(picture.w));
  put32(header, static_cast<std::uint32_t>(picture.h));
  header.insert(header.end(), {8, 2, 0, 0, 0});  // 8 bits, RGB
  std::vector<unsigned char> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  chunk(png, "IHDR", header);
  chunk(png, "IDAT", zlib);
  chunk(png, "IEND", {});
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
  return static_cast<bool>(out);
}

#ifndef ZEL_ARTIFACTS_DIR
#define ZEL_ARTIFACTS_DIR "artifacts"
#endif

// Saves a picture of the window as <artifacts>/<name>.png; the picture.
inline rgb_picture save_screenshot(Fl_Window* window, const std::string& name) {
  const rgb_picture picture = picture_of(window);
  std::filesystem::create_directories(ZEL_ARTIFACTS_DIR);
  EXPECT_TRUE(save_png(picture, std::string(ZEL_ARTIFACTS_DIR) + "/" + name + ".png")) << name;
  return picture;
}

}  // namespace zel::testing
