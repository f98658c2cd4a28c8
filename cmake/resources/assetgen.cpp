// assetgen.cpp: makes every resource the program ships, at build time, into the build's
// vyk_app/assets: the pictures are drawn here from the palette (no image is copied), the
// certificate bundle is the system's own, taken from the given file. The list of what
// to make is the program's own REQUIRED_ASSETS; a name without a recipe, a bundle without
// a certificate, a resource the program then cannot find, or one it must not ship, fails
// the build.
//
// Usage: vyk_assetgen <output directory> <system CA bundle>
// The tool lives in the build directory beside vyk_app, where the program's own resource
// lookup finds the output directory first.
#include <zlib.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "app/assetpath/assetpath.h"

namespace {

struct Rgba {
  std::uint8_t r, g, b, a;
};

constexpr Rgba PAPER{0xf6, 0xf2, 0xea, 0xff};
constexpr Rgba CINNABAR{0x9e, 0x42, 0x33, 0xff};
constexpr Rgba ACCENT{0x46, 0x58, 0x6f, 0xff};
constexpr Rgba INK{0x22, 0x22, 0x22, 0xff};
constexpr Rgba CLEAR{0, 0, 0, 0};

struct Image {
  int w, h;
  std::vector<Rgba> px;
  Image(int w_, int h_, Rgba fill) : w(w_), h(h_), px(static_cast<std::size_t>(w_) * h_, fill) {}
  Rgba& at(int x, int y) { return px[static_cast<std::size_t>(y) * w + x]; }
};

void put_u32(std::string& out, std::uint32_t v) {
  for (int s = 24; s >= 0; s -= 8) out += static_cast<char>((v >> s) & 0xff);
}

void chunk(std::string& out, const char* type, const std::string& data) {
  put_u32(out, static_cast<std::uint32_t>(data.size()));
  std::string body = std::string(type, 4) + data;
  out += body;
  put_u32(out, static_cast<std::uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(body.data()), body.size())));
}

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
  uLongf size = compressBound(raw.size());
  std::string packed(size, '\0');
  if (compress2(reinterpret_cast<Bytef*>(packed.data()), &size, reinterpret_cast<const Bytef*>(raw.data()),
                raw.size(), 9) != Z_OK)
    throw std::runtime_error("zlib could not compress the image");
  packed.resize(size);
  std::string png = "\x89PNG\r\n\x1a\n";
  std::string ihdr;
  put_u32(ihdr, static_cast<std::uint32_t>(img.w));
  put_u32(ihdr, static_cast<std::uint32_t>(img.h));
  ihdr += std::string("\x08\x06\x00\x00\x00", 5);  // 8 bits, RGBA, deflate, no filter set, no interlace
  chunk(png, "IHDR", ihdr);
  chunk(png, "IDAT", packed);
  chunk(png, "IEND", "");
  return png;
}

// Windows icon file holding one PNG image.
std::string wrap_ico(const std::string& png, int size_px) {
  std::string ico;
  auto u16 = [&](unsigned v) { ico += static_cast<char>(v & 0xff), ico += static_cast<char>((v >> 8) & 0xff); };
  auto u32 = [&](std::uint32_t v) { u16(v & 0xffff), u16(v >> 16); };
  u16(0), u16(1), u16(1);
  ico += static_cast<char>(size_px >= 256 ? 0 : size_px);
  ico += static_cast<char>(size_px >= 256 ? 0 : size_px);
  ico += '\0', ico += '\0';
  u16(1), u16(32);
  u32(static_cast<std::uint32_t>(png.size()));
  u32(6 + 16);
  return ico + png;
}

// Coverage-based drawing: each pixel is sampled 4x4 times against a shape predicate.
template <class Inside>
void paint(Image& img, Rgba colour, Inside inside) {
  for (int y = 0; y < img.h; ++y)
    for (int x = 0; x < img.w; ++x) {
      int hits = 0;
      for (int sy = 0; sy < 4; ++sy)
        for (int sx = 0; sx < 4; ++sx) hits += inside(x + (sx + 0.5) / 4.0, y + (sy + 0.5) / 4.0) ? 1 : 0;
      if (!hits) continue;
      const double a = hits / 16.0 * colour.a / 255.0;
      Rgba& p = img.at(x, y);
      const double under = p.a / 255.0;
      const double out_a = a + under * (1 - a);
      auto mix = [&](std::uint8_t c, std::uint8_t d) {
        return static_cast<std::uint8_t>(std::lround((c * a + d * under * (1 - a)) / out_a));
      };
      p = {mix(colour.r, p.r), mix(colour.g, p.g), mix(colour.b, p.b), static_cast<std::uint8_t>(std::lround(out_a * 255))};
    }
}

auto rounded_rect(double x1, double y1, double x2, double y2, double r) {
  return [=](double x, double y) {
    if (x < x1 || x > x2 || y < y1 || y > y2) return false;
    const double cx = std::clamp(x, x1 + r, x2 - r), cy = std::clamp(y, y1 + r, y2 - r);
    return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r;
  };
}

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
  const double s = n / 128.0;
  paint(img, CINNABAR, rounded_rect(4 * s, 4 * s, 124 * s, 124 * s, 24 * s));
  paint(img, PAPER, rounded_rect(14 * s, 14 * s, 114 * s, 114 * s, 16 * s));
  paint(img, CINNABAR, thick_segment(38 * s, 34 * s, 64 * s, 86 * s, 7 * s));
  paint(img, CINNABAR, thick_segment(90 * s, 34 * s, 64 * s, 86 * s, 7 * s));
  paint(img, ACCENT, rounded_rect(40 * s, 96 * s, 88 * s, 102 * s, 3 * s));
  return img;
}

// A stand-in for the support contact's code: three finder squares and a fixed
// pseudo-random module field, recognisable as a placeholder and never a real code.
Image draw_code_placeholder(std::uint32_t seed) {
  constexpr int MODULES = 29, QUIET = 4, SCALE = 6;
  constexpr int N = (MODULES + 2 * QUIET) * SCALE;
  Image img(N, N, Rgba{0xff, 0xff, 0xff, 0xff});
  auto fill_module = [&](int mx, int my, Rgba c) {
    for (int y = 0; y < SCALE; ++y)
      for (int x = 0; x < SCALE; ++x) img.at((mx + QUIET) * SCALE + x, (my + QUIET) * SCALE + y) = c;
  };
  auto in_finder = [](int x, int y) {
    auto near = [](int v, int o) { return v >= o && v < o + 8; };
    return (near(x, 0) && near(y, 0)) || (near(x, MODULES - 8) && near(y, 0)) || (near(x, 0) && near(y, MODULES - 8));
  };
  for (int y = 0; y < MODULES; ++y)
    for (int x = 0; x < MODULES; ++x) {
      seed = seed * 1664525u + 1013904223u;
      if (!in_finder(x, y) && (seed >> 28) % 2) fill_module(x, y, INK);
    }
  for (auto [ox, oy] : {std::pair{0, 0}, {MODULES - 7, 0}, {0, MODULES - 7}})
    for (int y = 0; y < 7; ++y)
      for (int x = 0; x < 7; ++x) {
        const bool ring = x == 0 || y == 0 || x == 6 || y == 6;
        const bool core = x >= 2 && x <= 4 && y >= 2 && y <= 4;
        if (ring || core) fill_module(ox + x, oy + y, ACCENT);
      }
  return img;
}

// A round seal: a cinnabar ring around the mark's V.
Image draw_seal(int n) {
  Image img(n, n, CLEAR);
  const double c = n / 2.0, r = n * 0.46;
  auto ring = [=](double x, double y) {
    const double d = std::hypot(x - c, y - c);
    return d <= r && d >= r * 0.86;
  };
  paint(img, CINNABAR, ring);
  const double s = n / 128.0;
  paint(img, CINNABAR, thick_segment(42 * s, 40 * s, 64 * s, 88 * s, 6 * s));
  paint(img, CINNABAR, thick_segment(86 * s, 40 * s, 64 * s, 88 * s, 6 * s));
  return img;
}

// The student edition's window background: paper with faint ruled lines and an accent
// band at the top.
Image draw_background(int w, int h) {
  Image img(w, h, PAPER);
  paint(img, Rgba{ACCENT.r, ACCENT.g, ACCENT.b, 0x30}, rounded_rect(0, 0, w, h * 0.12, 0));
  for (int y = static_cast<int>(h * 0.2); y < h; y += 32)
    paint(img, Rgba{INK.r, INK.g, INK.b, 0x10}, rounded_rect(w * 0.06, y, w * 0.94, y + 1.0, 0));
  return img;
}

// A macOS icon file holding the mark as PNG at 128 and 256 pixels (types ic07, ic08).
std::string wrap_icns(const std::string& png128, const std::string& png256) {
  std::string body;
  auto be32 = [](std::string& out, std::uint32_t v) { put_u32(out, v); };
  for (auto [type, png] : {std::pair{"ic07", &png128}, {"ic08", &png256}}) {
    body += type;
    be32(body, static_cast<std::uint32_t>(png->size() + 8));
    body += *png;
  }
  std::string icns = "icns";
  be32(icns, static_cast<std::uint32_t>(body.size() + 8));
  return icns + body;
}

std::string read_bytes(const std::filesystem::path& p) {
  std::ifstream f(p, std::ios::binary);
  if (!f) throw std::runtime_error("cannot read " + p.string());
  return std::string(std::istreambuf_iterator<char>(f), {});
}

// The system's certificate bundle as it stands; a file without a certificate is no bundle.
std::string ca_bundle(const std::filesystem::path& system_bundle) {
  std::string pem = read_bytes(system_bundle);
  if (pem.find("-----BEGIN CERTIFICATE-----") == std::string::npos)
    throw std::runtime_error(system_bundle.string() + " holds no certificate (install the ca-certificates package)");
  return pem;
}

// Writes only when the bytes differ, so that an unchanged resource keeps its time stamp.
void write(const std::filesystem::path& p, const std::string& bytes) {
  std::error_code ec;
  if (std::filesystem::is_regular_file(p, ec) && read_bytes(p) == bytes) return;
  std::ofstream f(p, std::ios::binary | std::ios::trunc);
  f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!f) throw std::runtime_error("cannot write " + p.string());
}

std::map<std::string, std::function<std::string()>> recipes(const std::filesystem::path& system_bundle) {
  constexpr int ICON_PX = 128;
  return {
      {"brand_mark.png", [] { return encode_png(draw_icon(256)); }},
      {"icon.png", [] { return encode_png(draw_icon(ICON_PX)); }},
      {"icon.ico", [] { return wrap_ico(encode_png(draw_icon(ICON_PX)), ICON_PX); }},
      {"icon.icns", [] { return wrap_icns(encode_png(draw_icon(128)), encode_png(draw_icon(256))); }},
      {"qrcode.png", [] { return encode_png(draw_code_placeholder(0x5eed1234u)); }},
      {"gz_qrcode.png", [] { return encode_png(draw_code_placeholder(0x6a7a0001u)); }},
      {"kf_qrcode.png", [] { return encode_png(draw_code_placeholder(0x6b660002u)); }},
      {"miniapp_qrcode.png", [] { return encode_png(draw_code_placeholder(0x6d690003u)); }},
      {"cacert.pem", [system_bundle] { return ca_bundle(system_bundle); }},
      {"student_background.png", [] { return encode_png(draw_background(960, 600)); }},
      {"seal_student.png", [] { return encode_png(draw_seal(200)); }},
  };
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: vyk_assetgen <output directory> <system CA bundle>\n";
    return 2;
  }
  try {
    const std::filesystem::path dir = argv[1];
    std::filesystem::create_directories(dir);
    const auto made = recipes(argv[2]);
    for (const std::string& name : assetpath::REQUIRED_ASSETS) {
      const auto recipe = made.find(name);
      if (recipe == made.end()) throw std::runtime_error("no recipe for the resource " + name);
      write(dir / name, recipe->second());
    }
    int faults = 0;
    for (const std::string& name : assetpath::missing_assets()) {
      std::cerr << "vyk_assetgen: the program does not find its resource " << name << "\n";
      ++faults;
    }
    for (const auto* list : {&assetpath::FORBIDDEN_ASSETS, &assetpath::MOCKUP_UPLOAD_NAMES})
      for (const std::string& name : *list) {
        std::error_code ec;
        if (!std::filesystem::exists(dir / name, ec)) continue;
        std::cerr << "vyk_assetgen: " << (dir / name).string() << " must not ship with this edition\n";
        ++faults;
      }
    return faults == 0 ? 0 : 1;
  } catch (const std::exception& e) {
    std::cerr << "vyk_assetgen: " << e.what() << "\n";
    return 1;
  }
}
