/*
 * Turns PNG and JPEG bytes into a Picture and back, through libpng's simplified API and libjpeg.
 * Decode() picks the decoder from the leading bytes, and LoadFile() feeds it from disk. Both
 * decoders check the data size, read the header, check the dimensions and only then make room for
 * pixels. Decoding failures leave through Fail(), while the encoders log and return an empty
 * vector. Libjpeg errors arrive by longjmp, which shapes how the JPEG code is split up.
 */
#include "engine/platform/ImageCodec.h"

#include <png.h>
// jpeglib.h needs size_t and FILE declared first.
#include <cstdio>
#include <csetjmp>
#include <cstring>
#include <jpeglib.h>

#include "engine/core/Log.h"
#include "engine/platform/FileStorage.h"

namespace engine {
namespace {

// Lets a decoder log, fill the optional `error` and return nullopt in one statement. On success
// `error` is left as the caller had it.
std::optional<Picture> Fail(std::string* error, const std::string& why) {
  Log::Warning("[Picture] " + why);
  if (error) *error = why;
  return std::nullopt;
}

// An empty string means the size is accepted. The 64-bit arguments keep w * h from overflowing.
// With the default limits 8192x8192 passes, as it equals maxPixels, while 8193x1 fails on its
// width.
std::string CheckSize(uint64_t w, uint64_t h, const ImageLimits& limits) {
  if (w == 0 || h == 0) return "picture has no pixels";
  if (w > static_cast<uint64_t>(limits.maxWidth) || h > static_cast<uint64_t>(limits.maxHeight) ||
      w * h > limits.maxPixels)
    return "picture of " + std::to_string(w) + "x" + std::to_string(h) + " is over the size limit";
  return {};
}

// --- JPEG: libjpeg reports errors through a callback that must not return; we jump back to the
// decoding function, whose locals at the jump are plain C data only.
struct JpegError {
  jpeg_error_mgr mgr;
  std::jmp_buf jump;
  char message[JMSG_LENGTH_MAX];
};

void JpegErrorExit(j_common_ptr cinfo) {
  // The text is formatted before the jump, because the code jumped to destroys `cinfo`.
  auto* err = reinterpret_cast<JpegError*>(cinfo->err);
  (*cinfo->err->format_message)(cinfo, err->message);
  std::longjmp(err->jump, 1);
}

// Drops libjpeg's warnings and trace messages, which would otherwise go to stderr; decoding
// carries on after them.
void JpegSilence(j_common_ptr, int) {}

// Returns 0 on success, 1 on a libjpeg error (message in err), 2 when over the limits.
int DecodeJpegRaw(const uint8_t* data, size_t size, const ImageLimits* limits, JpegError* err, Picture* out,
                  unsigned* widthOut, unsigned* heightOut) {
  jpeg_decompress_struct cinfo;
  // The error manager goes in before jpeg_create_decompress(), which can already raise an error.
  cinfo.err = jpeg_std_error(&err->mgr);
  err->mgr.error_exit = JpegErrorExit;
  err->mgr.emit_message = JpegSilence;
  // setjmp() gives 0 on the first pass and 1 when JpegErrorExit() jumps back. It has to come
  // before the first libjpeg call that can fail.
  if (setjmp(err->jump)) {
    jpeg_destroy_decompress(&cinfo);
    return 1;
  }
  jpeg_create_decompress(&cinfo);
  jpeg_mem_src(&cinfo, data, static_cast<unsigned long>(size));
  jpeg_read_header(&cinfo, TRUE);
  *widthOut = cinfo.image_width;
  *heightOut = cinfo.image_height;
  // The header alone gives the size, so an oversized picture is turned away before
  // jpeg_start_decompress() takes its working memory. The caller rebuilds the message from the
  // returned width and height.
  if (!CheckSize(cinfo.image_width, cinfo.image_height, *limits).empty()) {
    jpeg_destroy_decompress(&cinfo);
    return 2;
  }
  // Has to be set between reading the header and starting. Grey files are expanded to three
  // channels, matching the RGB24 buffer below.
  cinfo.out_color_space = JCS_RGB;
  jpeg_start_decompress(&cinfo);
  // The image buffer is sized before any row is read; a later jump leaves it to the caller to drop.
  out->width = static_cast<int>(cinfo.output_width);
  out->height = static_cast<int>(cinfo.output_height);
  out->format = PixelFormat::RGB24;
  out->pixels.resize(out->RowBytes() * cinfo.output_height);
  // jpeg_read_scanlines() advances output_scanline itself, which both picks the next row and ends
  // the loop.
  while (cinfo.output_scanline < cinfo.output_height) {
    JSAMPROW row = out->Row(static_cast<int>(cinfo.output_scanline));
    jpeg_read_scanlines(&cinfo, &row, 1);
  }
  jpeg_finish_decompress(&cinfo);
  jpeg_destroy_decompress(&cinfo);
  return 0;
}

// Expects one byte per pixel; a grey value of 200 becomes 200, 200, 200.
void GreyToRgb(const Picture& src, std::vector<uint8_t>& rgb) {
  rgb.resize(src.pixels.size() * 3);
  for (size_t i = 0; i < src.pixels.size(); ++i) rgb[3 * i] = rgb[3 * i + 1] = rgb[3 * i + 2] = src.pixels[i];
}

}  // namespace

ImageFileType ImageCodec::Detect(std::span<const uint8_t> b) {
  static const uint8_t png[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  // The length is tested before the bytes are read, so short or empty input falls through to
  // Unknown.
  if (b.size() >= 8 && std::memcmp(b.data(), png, 8) == 0) return ImageFileType::Png;
  if (b.size() >= 3 && b[0] == 0xFF && b[1] == 0xD8 && b[2] == 0xFF) return ImageFileType::Jpeg;
  return ImageFileType::Unknown;
}

std::optional<Picture> ImageCodec::DecodePng(std::span<const uint8_t> bytes, const ImageLimits& limits, std::string* error) {
  if (bytes.size() > limits.maxFileBytes) return Fail(error, "PNG data is over the size limit");
  png_image img;
  // Libpng expects a zeroed struct with the version filled in before the first call.
  std::memset(&img, 0, sizeof img);
  img.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&img, bytes.data(), bytes.size())) {
    std::string why = std::string("not a readable PNG: ") + img.message;
    png_image_free(&img);
    return Fail(error, why);
  }
  if (auto why = CheckSize(img.width, img.height, limits); !why.empty()) {
    png_image_free(&img);
    return Fail(error, why);
  }
  bool alpha = (img.format & PNG_FORMAT_FLAG_ALPHA) != 0;
  // Setting the format after the header asks libpng to convert, so palette, grey and 16-bit files
  // also arrive as 8-bit RGB or RGBA.
  img.format = alpha ? PNG_FORMAT_RGBA : PNG_FORMAT_RGB;
  // Sized for the converted format: 100x50 with alpha has rows of 400 bytes and 20000 bytes in
  // total.
  Picture out(static_cast<int>(img.width), static_cast<int>(img.height), alpha ? PixelFormat::RGBA32 : PixelFormat::RGB24);
  if (!png_image_finish_read(&img, nullptr, out.pixels.data(), static_cast<png_int_32>(out.RowBytes()), nullptr)) {
    std::string why = std::string("broken PNG: ") + img.message;
    png_image_free(&img);
    return Fail(error, why);
  }
  png_image_free(&img);
  return out;
}

// The Picture and the strings live here rather than in DecodeJpegRaw(), so a jump inside that
// function skips no destructor. On an error a partly filled `out` is simply dropped.
std::optional<Picture> ImageCodec::DecodeJpeg(std::span<const uint8_t> bytes, const ImageLimits& limits, std::string* error) {
  if (bytes.size() > limits.maxFileBytes) return Fail(error, "JPEG data is over the size limit");
  if (bytes.empty()) return Fail(error, "not a readable JPEG: no data");
  JpegError err{};
  Picture out;
  unsigned w = 0, h = 0;
  int rc = DecodeJpegRaw(bytes.data(), bytes.size(), &limits, &err, &out, &w, &h);
  if (rc == 1) return Fail(error, std::string("not a readable JPEG: ") + err.message);
  if (rc == 2) return Fail(error, CheckSize(w, h, limits));
  return out;
}

std::optional<Picture> ImageCodec::Decode(std::span<const uint8_t> bytes, const ImageLimits& limits, std::string* error) {
  switch (Detect(bytes)) {
    case ImageFileType::Png: return DecodePng(bytes, limits, error);
    case ImageFileType::Jpeg: return DecodeJpeg(bytes, limits, error);
    default: return Fail(error, "neither PNG nor JPEG data");
  }
}

std::optional<Picture> ImageCodec::LoadFile(const std::filesystem::path& path, const ImageLimits& limits, std::string* error) {
  // The cap is handed to the reader too. The type is then judged by content, so the file's
  // extension does not matter.
  auto bytes = FileStorage::ReadAllBytes(path, limits.maxFileBytes);
  if (!bytes) return Fail(error, "cannot read picture " + path.string());
  return Decode(*bytes, limits, error);
}

std::vector<uint8_t> ImageCodec::EncodePng(const Picture& image) {
  if (!image.Valid()) {
    Log::Warning("[Picture] not encoding an invalid picture");
    return {};
  }
  png_image img;
  std::memset(&img, 0, sizeof img);
  img.version = PNG_IMAGE_VERSION;
  img.width = static_cast<png_uint_32>(image.width);
  img.height = static_cast<png_uint_32>(image.height);
  img.format = image.format == PixelFormat::Alpha8 ? PNG_FORMAT_GRAY
               : image.format == PixelFormat::RGB24 ? PNG_FORMAT_RGB
                                                    : PNG_FORMAT_RGBA;
  png_alloc_size_t size = 0;
  auto stride = static_cast<png_int_32>(image.RowBytes());
  // With a null buffer this call only works out the size needed; the second call writes into a
  // vector of that size.
  if (!png_image_write_to_memory(&img, nullptr, &size, 0, image.pixels.data(), stride, nullptr)) {
    Log::Warning(std::string("[Picture] PNG encoding failed: ") + img.message);
    return {};
  }
  std::vector<uint8_t> out(size);
  if (!png_image_write_to_memory(&img, out.data(), &size, 0, image.pixels.data(), stride, nullptr)) {
    Log::Warning(std::string("[Picture] PNG encoding failed: ") + img.message);
    return {};
  }
  // The second call stores the number of bytes really written in `size`, so the vector is cut to
  // it.
  out.resize(size);
  return out;
}

// Libjpeg is given three bytes per pixel here, so other formats are first converted into `rgb`.
// RGB24 is read straight from the picture.
std::vector<uint8_t> ImageCodec::EncodeJpeg(const Picture& image, int quality) {
  if (!image.Valid()) {
    Log::Warning("[Picture] not encoding an invalid picture");
    return {};
  }
  std::vector<uint8_t> rgb;
  const uint8_t* src = image.pixels.data();
  if (image.format == PixelFormat::Alpha8) {
    GreyToRgb(image, rgb);
    src = rgb.data();
  } else if (image.format == PixelFormat::RGBA32) {
    rgb.resize(static_cast<size_t>(image.width) * image.height * 3);
    // Copies three of every four bytes: pixel 2 goes from offset 8 to offset 6, and its alpha at
    // offset 11 is left out.
    for (size_t i = 0, n = rgb.size() / 3; i < n; ++i) std::memcpy(&rgb[3 * i], &image.pixels[4 * i], 3);
    src = rgb.data();
  }
  jpeg_compress_struct cinfo;
  JpegError err{};
  cinfo.err = jpeg_std_error(&err.mgr);
  err.mgr.error_exit = JpegErrorExit;
  unsigned char* mem = nullptr;
  unsigned long memSize = 0;
  if (setjmp(err.jump)) {
    jpeg_destroy_compress(&cinfo);
    std::free(mem);
    Log::Warning(std::string("[Picture] JPEG encoding failed: ") + err.message);
    return {};
  }
  jpeg_create_compress(&cinfo);
  // Libjpeg allocates and grows the buffer itself, and we must free it. `mem` and `memSize` are
  // final only after jpeg_finish_compress().
  jpeg_mem_dest(&cinfo, &mem, &memSize);
  cinfo.image_width = static_cast<JDIMENSION>(image.width);
  cinfo.image_height = static_cast<JDIMENSION>(image.height);
  cinfo.input_components = 3;
  cinfo.in_color_space = JCS_RGB;
  // The defaults depend on in_color_space, so that is set before. Quality comes after, or the
  // defaults would overwrite its tables.
  jpeg_set_defaults(&cinfo);
  // Out-of-range values are clamped: 0 becomes 1 and 150 becomes 100.
  jpeg_set_quality(&cinfo, quality < 1 ? 1 : quality > 100 ? 100 : quality, TRUE);
  jpeg_start_compress(&cinfo, TRUE);
  const size_t stride = static_cast<size_t>(image.width) * 3;
  while (cinfo.next_scanline < cinfo.image_height) {
    // Libjpeg's row type is not const, but compression only reads the row.
    JSAMPROW row = const_cast<uint8_t*>(src + stride * cinfo.next_scanline);
    jpeg_write_scanlines(&cinfo, &row, 1);
  }
  jpeg_finish_compress(&cinfo);
  // The copy has to be made after the finish and before the free.
  std::vector<uint8_t> out(mem, mem + memSize);
  jpeg_destroy_compress(&cinfo);
  std::free(mem);
  return out;
}

}  // namespace engine
