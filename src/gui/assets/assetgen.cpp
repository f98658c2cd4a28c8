// assetgen.cpp: writes the desktop's images at build time: the application mark
// (icon.png, and icon.ico wrapping the same PNG) and the placeholder for the support
// contact's code image (qrcode.png). Drawn here from the palette; no image is copied.
//
// Usage: vyk_assetgen <output directory>
#include <zlib.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

namespace {

// Colour with straight alpha: r, g and b are not scaled by a, which is the form PNG stores. The
// member order matters to the brace initialisers below.
struct Rgba {
  std::uint8_t r, g, b, a;
};

constexpr Rgba PAPER{0xf6, 0xf2, 0xea, 0xff};
constexpr Rgba CINNABAR{0x9e, 0x42, 0x33, 0xff};
constexpr Rgba ACCENT{0x46, 0x58, 0x6f, 0xff};
constexpr Rgba INK{0x22, 0x22, 0x22, 0xff};
constexpr Rgba CLEAR{0, 0, 0, 0};

// Pixels lie row by row, so (x, y) is at y * w + x. The casts widen before multiplying, and at()
// does no range check, so callers must stay inside the image.
struct Image {
  int w, h;
  std::vector<Rgba> px;
  Image(int w_, int h_, Rgba fill) : w(w_), h(h_), px(static_cast<std::size_t>(w_) * h_, fill) {}
  Rgba& at(int x, int y) { return px[static_cast<std::size_t>(y) * w + x]; }
};

// Most significant byte first, as PNG requires: 128 becomes 00 00 00 80.
void put_u32(std::string& out, std::uint32_t v) {
  for (int s = 24; s >= 0; s -= 8) out += static_cast<char>((v >> s) & 0xff);
}

// The length field counts the data alone, while the CRC covers the type and the data, so the two
// are joined before the checksum. `type` must hold at least four characters.
void chunk(std::string& out, const char* type, const std::string& data) {
  put_u32(out, static_cast<std::uint32_t>(data.size()));
  std::string body = std::string(type, 4) + data;
  out += body;
  put_u32(out, static_cast<std::uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(body.data()), body.size())));
}

// Each row goes out as one filter byte followed by four bytes per pixel, so a 128 x 128 image
// gives 128 * (1 + 512) = 65664 bytes before compression.
std::string encode_png(const Image& img) {
  std::string raw;
  for (int y = 0; y < img.h; ++y) {
    raw += '\0';  // filter: none
    for (int x = 0; x < img.w; ++x) {
      const Rgba& p = img.px[static_cast<std::size_t>(y) * img.w + x];
      raw += static_cast<char>(p.r), raw += static_cast<char>(p.g), raw += static_cast<char>(p.b),
          raw += static_cast<char>(p.a);
    }
  }
  // compressBound gives the worst-case size for the buffer; compress2 then overwrites `size` with
  // the length actually used.
  uLongf size = compressBound(raw.size());
  std::string packed(size, '\0');
  if (compress2(reinterpret_cast<Bytef*>(packed.data()), &size, reinterpret_cast<const Bytef*>(raw.data()),
                raw.size(), 9) != Z_OK)
    throw std::runtime_error("zlib could not compress the image");
  // Drops the unused tail, which would otherwise be written into the IDAT chunk.
  packed.resize(size);
  std::string png = "\x89PNG\r\n\x1a\n";
  std::string ihdr;
  put_u32(ihdr, static_cast<std::uint32_t>(img.w));
  put_u32(ihdr, static_cast<std::uint32_t>(img.h));
  // The explicit length 5 is needed because the literal contains zero bytes, and a plain C string
  // would end at the first of them.
  ihdr += std::string("\x08\x06\x00\x00\x00", 5);  // 8 bits, RGBA, deflate, no filter set, no interlace
  chunk(png, "IHDR", ihdr);
  chunk(png, "IDAT", packed);
  chunk(png, "IEND", "");
  return png;
}

// Windows icon file holding one PNG image.
std::string wrap_ico(const std::string& png, int size_px) {
  std::string ico;
  // ICO fields are little-endian, the reverse of put_u32.
  auto u16 = [&](unsigned v) { ico += static_cast<char>(v & 0xff), ico += static_cast<char>((v >> 8) & 0xff); };
  auto u32 = [&](std::uint32_t v) { u16(v & 0xffff), u16(v >> 16); };
  // File header: reserved 0, type 1 for an icon, one image.
  u16(0), u16(1), u16(1);
  // Width and height have one byte each, and the format writes 256 as 0; 128 is stored as it is.
  ico += static_cast<char>(size_px >= 256 ? 0 : size_px);
  ico += static_cast<char>(size_px >= 256 ? 0 : size_px);
  ico += '\0', ico += '\0';
  // One colour plane, 32 bits per pixel.
  u16(1), u16(32);
  u32(static_cast<std::uint32_t>(png.size()));
  // Offset of the PNG from the start of the file: the 6-byte header plus one 16-byte directory
  // entry. A second entry would move it.
  u32(6 + 16);
  return ico + png;
}

// Coverage-based drawing: each pixel is sampled 4x4 times against a shape predicate.
template <class Inside>
void paint(Image& img, Rgba colour, Inside inside) {
  for (int y = 0; y < img.h; ++y)
    for (int x = 0; x < img.w; ++x) {
      int hits = 0;
      // Samples sit at the centres of a 4 x 4 grid inside the pixel, at offsets 0.125, 0.375,
      // 0.625 and 0.875.
      for (int sy = 0; sy < 4; ++sy)
        for (int sx = 0; sx < 4; ++sx) hits += inside(x + (sx + 0.5) / 4.0, y + (sy + 0.5) / 4.0) ? 1 : 0;
      // An untouched pixel keeps its value; on a clear one out_a would be 0 and mix would divide
      // by it. For the same reason `colour` must not be fully transparent.
      if (!hits) continue;
      const double a = hits / 16.0 * colour.a / 255.0;
      Rgba& p = img.at(x, y);
      const double under = p.a / 255.0;
      const double out_a = a + under * (1 - a);
      // Source-over blending; dividing by out_a returns to straight alpha. With 8 of 16 hits of an
      // opaque colour on a clear pixel, a and out_a are 0.5, so the colour stays at full strength
      // and alpha becomes 128.
      auto mix = [&](std::uint8_t c, std::uint8_t d) {
        return static_cast<std::uint8_t>(std::lround((c * a + d * under * (1 - a)) / out_a));
      };
      p = {mix(colour.r, p.r), mix(colour.g, p.g), mix(colour.b, p.b), static_cast<std::uint8_t>(std::lround(out_a * 255))};
    }
}

// Clamps the point to the rectangle shrunk by r and tests the distance to the result, so only the
// corners are rounded. r may be at most half the shorter side, since std::clamp needs its lower
// bound not above the upper.
auto rounded_rect(double x1, double y1, double x2, double y2, double r) {
  return [=](double x, double y) {
    if (x < x1 || x > x2 || y < y1 || y > y2) return false;
    const double cx = std::clamp(x, x1 + r, x2 - r), cy = std::clamp(y, y1 + r, y2 - r);
    return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r;
  };
}

// Projects the point onto the line from a to b; clamping t to 0..1 gives the segment round ends.
// The two ends must differ, or the division is by zero.
auto thick_segment(double ax, double ay, double bx, double by, double half_width) {
  return [=](double x, double y) {
    const double dx = bx - ax, dy = by - ay;
    const double t = std::clamp(((x - ax) * dx + (y - ay) * dy) / (dx * dx + dy * dy), 0.0, 1.0);
    const double px = ax + t * dx - x, py = ay + t * dy - y;
    return px * px + py * py <= half_width * half_width;
  };
}

// The mark: a cinnabar seal on paper holding a V and an accent rule under it.
Image draw_icon(int n) {
  Image img(n, n, CLEAR);
  // The shapes are laid out on a 128-unit square and scaled to n, so at 128 pixels s is 1.
  const double s = n / 128.0;
  paint(img, CINNABAR, rounded_rect(4 * s, 4 * s, 124 * s, 124 * s, 24 * s));
  // Covers the middle of the first square and leaves a frame 10 units wide, so it has to come
  // after that square and before the strokes.
  paint(img, PAPER, rounded_rect(14 * s, 14 * s, 114 * s, 114 * s, 16 * s));
  paint(img, CINNABAR, thick_segment(38 * s, 34 * s, 64 * s, 86 * s, 7 * s));
  paint(img, CINNABAR, thick_segment(90 * s, 34 * s, 64 * s, 86 * s, 7 * s));
  paint(img, ACCENT, rounded_rect(40 * s, 96 * s, 88 * s, 102 * s, 3 * s));
  return img;
}

// A stand-in for the support contact's code: three finder squares and a fixed
// pseudo-random module field, recognisable as a placeholder and never a real code.
Image draw_code_placeholder() {
  constexpr int MODULES = 29, QUIET = 4, SCALE = 6;
  // (29 + 2 * 4) * 6 = 222 pixels a side.
  constexpr int N = (MODULES + 2 * QUIET) * SCALE;
  Image img(N, N, Rgba{0xff, 0xff, 0xff, 0xff});
  auto fill_module = [&](int mx, int my, Rgba c) {
    for (int y = 0; y < SCALE; ++y)
      for (int x = 0; x < SCALE; ++x) img.at((mx + QUIET) * SCALE + x, (my + QUIET) * SCALE + y) = c;
  };
  auto in_finder = [](int x, int y) {
    // Eight modules: the seven of a finder square and one left blank beside it. For the far side
    // the range starts at 21 and ends at 28, the last module.
    auto near = [](int v, int o) { return v >= o && v < o + 8; };
    return (near(x, 0) && near(y, 0)) || (near(x, MODULES - 8) && near(y, 0)) || (near(x, 0) && near(y, MODULES - 8));
  };
  std::uint32_t seed = 0x5eed1234u;
  for (int y = 0; y < MODULES; ++y)
    for (int x = 0; x < MODULES; ++x) {
      // Advances for skipped modules too, so a module's value depends only on its position. The
      // fixed seed and wrapping 32-bit arithmetic give the same picture on every build.
      seed = seed * 1664525u + 1013904223u;
      // Takes bit 28 because the low bits of such a generator repeat after short periods.
      if (!in_finder(x, y) && (seed >> 28) % 2) fill_module(x, y, INK);
    }
  for (auto [ox, oy] : {std::pair{0, 0}, {MODULES - 7, 0}, {0, MODULES - 7}})
    for (int y = 0; y < 7; ++y)
      for (int x = 0; x < 7; ++x) {
        // Outer ring and 3 x 3 core; the ring of modules between them stays white.
        const bool ring = x == 0 || y == 0 || x == 6 || y == 6;
        const bool core = x >= 2 && x <= 4 && y >= 2 && y <= 4;
        if (ring || core) fill_module(ox + x, oy + y, ACCENT);
      }
  return img;
}

void write(const std::filesystem::path& p, const std::string& bytes) {
  std::ofstream f(p, std::ios::binary);
  f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // Also catches a file that could not be opened, since the stream is then already in a failed
  // state.
  if (!f) throw std::runtime_error("cannot write " + p.string());
}

}  // namespace

// Exit codes: 0 when all images are written, 1 on a failure, 2 on wrong usage.
int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: vyk_assetgen <output directory>\n";
    return 2;
  }
  try {
    const std::filesystem::path dir = argv[1];
    std::filesystem::create_directories(dir);
    constexpr int ICON_PX = 128;
    // Encoded once for both icon files; the size passed to wrap_ico must be the one drawn here.
    const std::string icon = encode_png(draw_icon(ICON_PX));
    write(dir / "icon.png", icon);
    write(dir / "icon.ico", wrap_ico(icon, ICON_PX));
    write(dir / "qrcode.png", encode_png(draw_code_placeholder()));
  } catch (const std::exception& e) {
    std::cerr << "vyk_assetgen: " << e.what() << "\n";
    return 1;
  }
  return 0;
}
