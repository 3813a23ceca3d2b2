// PNG reading and writing through libpng, from and to memory.
//
// libpng reports errors by longjmp. Every function below that calls setjmp works only on plain
// C data (PngReadState, raw pointers): no object with a destructor lives in a frame that a
// longjmp can unwind, and the C++ owners (buffers, the png_struct guard) sit in the callers.
#include <png.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <new>

#include "engine/image/Image.h"
#include "engine/image/PngFastPath.h"

namespace eng {
namespace {

// Deflate cannot shrink data by more than about 1032:1; allow some slack for headers.
constexpr std::size_t kMaxDeflateRatio = 1100;

// The same object is libpng's error pointer and its read pointer, so the call-backs and decodePng
// share it. It must outlive the png_struct. pos never passes size, which readFromMemory relies on.
struct PngReadState {
  const std::uint8_t* data;
  std::size_t size;
  std::size_t pos;
  char message[256];
  char warning[160];  // the first one: libpng says what is wrong in a warning, then errors
};

// libpng requires that an error handler does not return. The text is copied before the jump,
// because the message may sit in a stack frame that the jump discards.
void onPngError(png_structp png, png_const_charp message) {
  auto* state = static_cast<PngReadState*>(png_get_error_ptr(png));
  if (state) std::snprintf(state->message, sizeof state->message, "%s", message ? message : "libpng error");
  png_longjmp(png, 1);
}

// Used for writing only. Passing an empty handler keeps libpng from printing warnings to stderr.
void onPngWarning(png_structp, png_const_charp) {}

void onPngReadWarning(png_structp png, png_const_charp message) {
  auto* state = static_cast<PngReadState*>(png_get_error_ptr(png));
  if (state && state->warning[0] == '\0' && message) {
    std::snprintf(state->warning, sizeof state->warning, "%s", message);
  }
}

// Gives, for example, "bad PNG data: the data ends early (truncated file)", followed by the first
// warning in brackets if there was one.
std::string failure(const char* what, const PngReadState& state) {
  std::string text = std::string(what) + state.message;
  if (state.warning[0]) text += std::string(" (") + state.warning + ")";
  return text;
}

void readFromMemory(png_structp png, png_bytep out, png_size_t length) {
  auto* state = static_cast<PngReadState*>(png_get_io_ptr(png));
  // Comparing with the remaining bytes avoids the overflow that pos + length could have. png_error
  // does not return, so the copy below never runs past the data.
  if (length > state->size - state->pos) png_error(png, "the data ends early (truncated file)");
  std::memcpy(out, state->data + state->pos, length);
  state->pos += length;
}

struct PngHeader {
  png_uint_32 width;
  png_uint_32 height;
  std::size_t sourceRowBytes;  // before our transforms
  std::size_t rowBytes;        // after: must be width * 4
};

// Reads the header and sets the transforms that expand every colour type and depth to RGBA8888.
bool readHeader(png_structp png, png_infop info, PngHeader* header) {
  // An error inside libpng comes back here as a second, non-zero return. The jump target dies with
  // this function, so readRows has to set its own.
  if (setjmp(png_jmpbuf(png))) return false;
  // Makes libpng itself reject a side above the limit while it reads the header; the limit on
  // total bytes is left to decodePng.
  png_set_user_limits(png, kMaxImageSide, kMaxImageSide);
  png_read_info(png, info);

  const png_uint_32 width = png_get_image_width(png, info);
  const png_uint_32 height = png_get_image_height(png, info);
  const int colorType = png_get_color_type(png, info);
  const int bitDepth = png_get_bit_depth(png, info);
  // Must be read before png_read_update_info, which replaces it with the size after the
  // transforms.
  header->sourceRowBytes = png_get_rowbytes(png, info);

  if (colorType == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
  if (colorType == PNG_COLOR_TYPE_GRAY && bitDepth < 8) png_set_expand_gray_1_2_4_to_8(png);
  if (png_get_valid(png, info, PNG_INFO_tRNS)) png_set_tRNS_to_alpha(png);
  if (bitDepth == 16) png_set_scale_16(png);
  if (colorType == PNG_COLOR_TYPE_GRAY || colorType == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_gray_to_rgb(png);
  // The filler is for pictures with no alpha from either source. 8-bit RGB without tRNS goes from
  // 3 to 4 bytes a pixel with alpha 255; with tRNS the alpha channel already comes from the chunk.
  if (!(colorType & PNG_COLOR_MASK_ALPHA) && !png_get_valid(png, info, PNG_INFO_tRNS)) {
    png_set_filler(png, 0xff, PNG_FILLER_AFTER);
  }
  png_set_interlace_handling(png);
  // Applies the transforms requested above to the info, so they must all be set before it and the
  // row size below is that of the output.
  png_read_update_info(png, info);

  header->width = width;
  header->height = height;
  header->rowBytes = png_get_rowbytes(png, info);
  return true;
}

// The row table and the pixels belong to decodePng, so they are freed normally after a jump. On
// failure the picture may be partly filled and the caller drops it.
bool readRows(png_structp png, png_bytepp rows) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_read_image(png, rows);
  // Chunks after the pixels (text, time) are not needed; a file cut after its last row still
  // gives the whole picture.
  return true;
}

struct PngWriteState {
  std::vector<std::uint8_t>* out;
  char message[256];
};

void writeToMemory(png_structp png, png_bytep data, png_size_t length) {
  auto* state = static_cast<PngWriteState*>(png_get_io_ptr(png));
  try {
    state->out->insert(state->out->end(), data, data + length);
  } catch (const std::bad_alloc&) {
    png_error(png, "out of memory");
  }
}

// The vector already holds every byte. With a null flush function libpng could fall back on its
// own, which treats the io pointer as a FILE.
void flushMemory(png_structp) {}

// Kept apart from onPngError because the error pointer here is a PngWriteState, whose layout
// differs.
void onPngWriteError(png_structp png, png_const_charp message) {
  auto* state = static_cast<PngWriteState*>(png_get_error_ptr(png));
  if (state) std::snprintf(state->message, sizeof state->message, "%s", message ? message : "libpng error");
  png_longjmp(png, 1);
}

// An Image is already 8-bit RGBA, so no transforms are needed. The order is fixed by the format:
// header, pixels, then the IEND chunk from png_write_end.
bool writeAll(png_structp png, png_infop info, png_uint_32 width, png_uint_32 height, png_bytepp rows) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  png_write_image(png, rows);
  png_write_end(png, nullptr);
  return true;
}

void setError(std::string* error, std::string text) {
  if (error) *error = std::move(text);
}

}  // namespace

std::optional<Image> decodePng(std::span<const std::uint8_t> bytes, std::string* error) {
  if (bytes.size() < 8 || png_sig_cmp(bytes.data(), 0, 8) != 0) {
    setError(error, "not a PNG file (bad signature)");
    return std::nullopt;
  }
  // An empty result here is not an error: the file may be damaged or merely of a kind the fast
  // path leaves alone, such as 16-bit, palette or interlaced. libpng then decodes from the start
  // and supplies the error text.
  if (auto image = decodePngFast(bytes)) return image;
  PngReadState state{bytes.data(), bytes.size(), 0, {}, {}};
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &state, onPngError, onPngReadWarning);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  // Declared before the null check so that every return below frees the structs. It points at the
  // variables themselves, and libpng accepts null ones.
  struct Guard {
    png_structp* png;
    png_infop* info;
    ~Guard() { png_destroy_read_struct(png, info, nullptr); }
  } guard{&png, &info};
  if (!png || !info) {
    setError(error, "libpng could not start (out of memory)");
    return std::nullopt;
  }
  png_set_read_fn(png, &state, readFromMemory);

  PngHeader header{};
  if (!readHeader(png, info, &header)) {
    setError(error, failure("bad PNG header: ", state));
    return std::nullopt;
  }
  const std::size_t width = header.width;
  const std::size_t height = header.height;
  // The sides are tested first, which keeps the product small enough not to overflow. 16384 x 4096
  // takes exactly 256 MiB and passes; one more row is refused.
  if (width == 0 || height == 0 || width > kMaxImageSide || height > kMaxImageSide ||
      width * height * 4 > kMaxImageBytes) {
    setError(error, "PNG of " + std::to_string(width) + " x " + std::to_string(height) +
                        " pixels is larger than the " + std::to_string(kMaxImageSide) + " px / " +
                        std::to_string(kMaxImageBytes >> 20) + " MiB limit");
    return std::nullopt;
  }
  // The row pointers below are width * 4 bytes apart, so longer rows would run into the next one
  // and, at the last, past the buffer.
  if (header.rowBytes != width * 4) {
    setError(error, "PNG rows did not expand to RGBA8888");
    return std::nullopt;
  }
  // A header that claims far more pixels than the file could possibly hold is a broken file;
  // refusing it here saves allocating the whole picture only to find the data missing.
  if (height * (header.sourceRowBytes + 1) > bytes.size() * kMaxDeflateRatio + 4096) {
    // Each row counts one extra byte for its filter type. A 1000 x 1000 RGBA picture needs 4001000
    // bytes, but a 3000-byte file is credited with at most 3000 * 1100 + 4096 = 3304096, so it is
    // refused.
    setError(error, "PNG of " + std::to_string(width) + " x " + std::to_string(height) + " pixels in only " +
                        std::to_string(bytes.size()) + " bytes: the pixel data is missing (truncated file)");
    return std::nullopt;
  }

  Image image;
  image.width = static_cast<int>(width);
  image.height = static_cast<int>(height);
  image.rgba.resize(width * height * 4);
  std::vector<png_bytep> rows(height);
  // These pointers go straight into image.rgba, which must not be resized until readRows is done.
  for (std::size_t y = 0; y < height; ++y) rows[y] = image.rgba.data() + y * width * 4;
  if (!readRows(png, rows.data())) {
    setError(error, failure("bad PNG data: ", state));
    return std::nullopt;
  }
  return image;
}

// `out` is assigned only after everything has succeeded, so a failure leaves the caller's bytes
// unchanged.
bool encodePng(const Image& image, std::vector<std::uint8_t>& out, std::string* error) {
  if (image.width <= 0 || image.height <= 0 || image.width > kMaxImageSide || image.height > kMaxImageSide) {
    setError(error, "cannot encode a PNG of " + std::to_string(image.width) + " x " +
                        std::to_string(image.height) + " pixels");
    return false;
  }
  const std::size_t rowBytes = static_cast<std::size_t>(image.width) * 4;
  // The row pointers are computed from width and height alone; a shorter buffer would be read past
  // its end.
  if (image.rgba.size() != rowBytes * static_cast<std::size_t>(image.height)) {
    setError(error, "cannot encode a PNG: " + std::to_string(image.rgba.size()) + " bytes of pixels for " +
                        std::to_string(image.width) + " x " + std::to_string(image.height));
    return false;
  }
  std::vector<std::uint8_t> encoded;
  PngWriteState state{&encoded, {}};
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &state, onPngWriteError, onPngWarning);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  struct Guard {
    png_structp* png;
    png_infop* info;
    ~Guard() { png_destroy_write_struct(png, info); }
  } guard{&png, &info};
  if (!png || !info) {
    setError(error, "libpng could not start (out of memory)");
    return false;
  }
  png_set_write_fn(png, &state, writeToMemory, flushMemory);
  std::vector<png_bytep> rows(static_cast<std::size_t>(image.height));
  for (std::size_t y = 0; y < rows.size(); ++y) {
    // libpng's signature wants non-const rows, but it only reads them when writing, so the
    // caller's picture is not modified.
    rows[y] = const_cast<png_bytep>(image.rgba.data() + y * rowBytes);
  }
  if (!writeAll(png, info, static_cast<png_uint_32>(image.width), static_cast<png_uint_32>(image.height),
                rows.data())) {
    setError(error, std::string("PNG encoding failed: ") + state.message);
    return false;
  }
  out = std::move(encoded);
  return true;
}

}  // namespace eng
