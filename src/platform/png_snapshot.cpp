// libpng's simplified interface does the encoding and decoding.
#include "platform/png_snapshot.h"
#include "platform/files.h"
#include <png.h>
#include <cstdio>
#include <cstring>

// An image of the size and format to write, the rest of its description blank.
static png_image ImageToWrite(int width, int height, png_uint_32 format) {
  png_image image;
  memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  image.width = (png_uint_32)width;
  image.height = (png_uint_32)height;
  image.format = format;
  return image;
}

// Encodes the image into the open file and closes it; false when any part failed.
static bool WriteImageAndClose(FILE* f, png_image* image, const void* data, int rowBytes, const void* colormap) {
  bool ok = png_image_write_to_stdio(image, f, 0, data, rowBytes, colormap) != 0;
  png_image_free(image);
  if (fclose(f) != 0) ok = false;
  return ok;
}

bool WritePngFile(const char* fileName, const uint8_t* rgb, int width, int height) {
  FILE* f = fopen(fileName, "wb");
  if (!f) return false;
  png_image image = ImageToWrite(width, height, PNG_FORMAT_RGB);
  return WriteImageAndClose(f, &image, rgb, width * 3, nullptr);
}

bool WriteIndexedPngFile(const char* fileName, const uint8_t* indexes, int width, int height,
                         const uint8_t* palette) {
  FILE* f = OpenFile(fileName, "wb");
  if (!f) return false;
  png_image image = ImageToWrite(width, height, PNG_FORMAT_RGB_COLORMAP);
  image.colormap_entries = 256;
  bool ok = WriteImageAndClose(f, &image, indexes, width, palette);
  // A file cut short is no picture: it goes.
  if (!ok) remove(fileName);
  return ok;
}

bool ReadPngFile(const char* fileName, std::vector<uint8_t>* rgb, int* width, int* height) {
  png_image image;
  memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, fileName)) return false;
  image.format = PNG_FORMAT_RGB;
  rgb->assign(PNG_IMAGE_SIZE(image), 0);
  bool ok = png_image_finish_read(&image, nullptr, rgb->data(), 0, nullptr) != 0;
  *width = (int)image.width;
  *height = (int)image.height;
  png_image_free(&image);
  return ok;
}
