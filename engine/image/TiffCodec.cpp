// TIFF reading through libtiff, from memory (particle files embed their pictures as TIFF).
// libtiff's own handlers would print to stderr; each open gets handlers that collect the first
// error into the message we return, and warnings are dropped.
#include <tiffio.h>

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <memory>

#include "engine/image/Image.h"

namespace eng {
namespace {

// Generous bound on how many pixels one byte of a TIFF can describe (fax-coded line art packs
// a few hundred); anything beyond it is a header lying about its size.
constexpr std::size_t kMaxPixelsPerByte = 4096;

// One object serves as the handle for every I/O callback and as the error handler's user data, so
// it must outlive the open TIFF. `pos` never exceeds `size`: readProc advances it by at most what
// is left, and seekProc refuses anything further.
struct TiffSource {
  const std::uint8_t* data;
  std::size_t size;
  std::size_t pos;
  char message[256];
};

// A request past the end is cut short, not refused: with 100 bytes and `pos` at 96, a read of 8
// copies 4 and returns 4. The subtraction cannot wrap, because `pos` is at most `size`.
tmsize_t readProc(thandle_t handle, void* out, tmsize_t length) {
  auto* src = static_cast<TiffSource*>(handle);
  if (length <= 0) return 0;
  const std::size_t left = src->size - src->pos;
  const std::size_t n = static_cast<std::size_t>(length) < left ? static_cast<std::size_t>(length) : left;
  std::memcpy(out, src->data + src->pos, n);
  src->pos += n;
  return static_cast<tmsize_t>(n);
}

tmsize_t writeProc(thandle_t, void*, tmsize_t) { return -1; }

toff_t seekProc(thandle_t handle, toff_t offset, int whence) {
  auto* src = static_cast<TiffSource*>(handle);
  // Relative offsets may be negative, passed as wrapped unsigned values.
  const auto delta = static_cast<std::int64_t>(offset);
  std::int64_t target = 0;
  switch (whence) {
    case SEEK_SET:
      target = delta;
      break;
    case SEEK_CUR:
      target = static_cast<std::int64_t>(src->pos) + delta;
      break;
    case SEEK_END:
      target = static_cast<std::int64_t>(src->size) + delta;
      break;
    default:
      return static_cast<toff_t>(-1);
  }
  // A refused seek leaves `pos` where it was. Landing exactly on `size` is allowed; the next read
  // then returns 0.
  if (target < 0 || static_cast<std::uint64_t>(target) > src->size) return static_cast<toff_t>(-1);
  src->pos = static_cast<std::size_t>(target);
  return static_cast<toff_t>(target);
}

int closeProc(thandle_t) { return 0; }

toff_t sizeProc(thandle_t handle) { return static_cast<TiffSource*>(handle)->size; }

// Returning 0 says the data cannot be mapped, as does the "m" in the open mode, so libtiff fetches
// everything through readProc and seekProc.
int mapProc(thandle_t, void**, toff_t*) { return 0; }

void unmapProc(thandle_t, void*, toff_t) {}

int onTiffError(TIFF*, void* user, const char* module, const char* format, va_list args) {
  auto* src = static_cast<TiffSource*>(user);
  // An empty message means no error so far; decodeTiff zeroes it before the open. Overlong text is
  // truncated, still terminated.
  if (src && src->message[0] == '\0') {
    char text[200];
    std::vsnprintf(text, sizeof text, format, args);
    std::snprintf(src->message, sizeof src->message, "%s%s%s", module ? module : "", module ? ": " : "",
                  text);
  }
  return 1;  // handled: libtiff's global handler (stderr) stays quiet
}

int onTiffWarning(TIFF*, void*, const char*, const char*, va_list) { return 1; }

void setError(std::string* error, std::string text) {
  if (error) *error = std::move(text);
}

std::string messageOr(const TiffSource& src, const char* fallback) {
  return src.message[0] ? std::string(src.message) : std::string(fallback);
}

}  // namespace

std::optional<Image> decodeTiff(std::span<const std::uint8_t> bytes, std::string* error) {
  // A classic TIFF header takes 8 bytes: byte order, version and the offset of the first
  // directory.
  if (bytes.size() < 8) {
    setError(error, "not a TIFF file (too short)");
    return std::nullopt;
  }
  TiffSource src{bytes.data(), bytes.size(), 0, {}};

  // Declared after `src` and before `tif`, so on every return the TIFF is closed first, while the
  // options and the source it reads from still exist.
  std::unique_ptr<TIFFOpenOptions, decltype(&TIFFOpenOptionsFree)> options(TIFFOpenOptionsAlloc(),
                                                                           &TIFFOpenOptionsFree);
  if (!options) {
    setError(error, "libtiff could not start (out of memory)");
    return std::nullopt;
  }
  TIFFOpenOptionsSetErrorHandlerExtR(options.get(), onTiffError, &src);
  TIFFOpenOptionsSetWarningHandlerExtR(options.get(), onTiffWarning, &src);
  // A damaged tag asking for a huge block makes libtiff report an error instead of allocating it.
  TIFFOpenOptionsSetMaxSingleMemAlloc(options.get(), static_cast<tmsize_t>(kMaxImageBytes));

  std::unique_ptr<TIFF, decltype(&TIFFClose)> tif(
      TIFFClientOpenExt("embedded picture", "rm", &src, readProc, writeProc, seekProc, closeProc, sizeProc,
                        mapProc, unmapProc, options.get()),
      &TIFFClose);
  if (!tif) {
    setError(error, "bad TIFF header: " + messageOr(src, "libtiff could not open it"));
    return std::nullopt;
  }

  std::uint32_t width = 0;
  std::uint32_t height = 0;
  if (!TIFFGetField(tif.get(), TIFFTAG_IMAGEWIDTH, &width) ||
      !TIFFGetField(tif.get(), TIFFTAG_IMAGELENGTH, &height)) {
    setError(error, "bad TIFF: no image width or length");
    return std::nullopt;
  }
  const std::size_t w = width;
  const std::size_t h = height;
  // The sides are tested before the product, so `w * h * 4` is computed only for sides already
  // within the limit.
  if (w == 0 || h == 0 || w > kMaxImageSide || h > kMaxImageSide || w * h * 4 > kMaxImageBytes) {
    setError(error, "TIFF of " + std::to_string(w) + " x " + std::to_string(h) +
                        " pixels is larger than the " + std::to_string(kMaxImageSide) + " px / " +
                        std::to_string(kMaxImageBytes >> 20) + " MiB limit");
    return std::nullopt;
  }
  // Checked before the raster is allocated, so a tiny file cannot demand a large buffer: 100 bytes
  // allow 409600 pixels, so 640 x 640 passes and 641 x 640 is refused.
  if (w * h > bytes.size() * kMaxPixelsPerByte) {
    setError(error, "TIFF of " + std::to_string(w) + " x " + std::to_string(h) + " pixels in only " +
                        std::to_string(bytes.size()) + " bytes: the pixel data is missing (truncated file)");
    return std::nullopt;
  }
  char why[1024] = {};
  // Asks whether libtiff's RGBA reader handles this layout before memory is spent on it. On
  // refusal libtiff writes its reason into `why`, for which it expects 1024 bytes.
  if (!TIFFRGBAImageOK(tif.get(), why)) {
    setError(error, std::string("unsupported TIFF: ") + why);
    return std::nullopt;
  }

  std::vector<std::uint32_t> raster(w * h);
  // The final 1 stops at the first decoding error, so a damaged strip fails the whole picture
  // instead of leaving part of it blank. The orientation puts the top row first; libtiff's plain
  // call would start at the bottom.
  if (!TIFFReadRGBAImageOriented(tif.get(), width, height, raster.data(), ORIENTATION_TOPLEFT, 1)) {
    setError(error, "bad TIFF data: " + messageOr(src, "libtiff could not read the pixels"));
    return std::nullopt;
  }

  // libtiff hands back associated (premultiplied) alpha whatever the file stored; an Image is
  // straight alpha.
  Image image;
  image.width = static_cast<int>(w);
  image.height = static_cast<int>(h);
  image.rgba.resize(w * h * 4);
  std::uint8_t* out = image.rgba.data();
  for (std::uint32_t p : raster) {
    const std::uint32_t a = TIFFGetA(p);
    std::uint32_t rgb[3] = {TIFFGetR(p), TIFFGetG(p), TIFFGetB(p)};
    for (int c = 0; c < 3; ++c) {
      std::uint32_t v = 0;
      if (a == 255) {
        v = rgb[c];
      } else if (a != 0) {
        // Divides the alpha back out, with `a / 2` added to round to nearest: 64 at alpha 128
        // gives (16320 + 64) / 128 = 128. A colour above its alpha would overshoot, as 200 at
        // alpha 100 gives 510, hence the clamp. Alpha 0 skips the division and leaves black.
        v = (rgb[c] * 255 + a / 2) / a;
        if (v > 255) v = 255;
      }
      out[c] = static_cast<std::uint8_t>(v);
    }
    out[3] = static_cast<std::uint8_t>(a);
    out += 4;
  }
  return image;
}

}  // namespace eng
