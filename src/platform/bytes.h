// Little-endian reads and writes of the fixed-layout records of WAD files.
// Every record that crosses a file goes through these helpers, never through
// a cast of a byte buffer.
#pragma once
#include <cstdint>
#include <cstring>

// The signed 16-bit value stored little-endian at p.
inline int16_t GetLE16(const uint8_t* p) { return (int16_t)(uint16_t)(p[0] | (p[1] << 8)); }
// The unsigned 16-bit value stored little-endian at p.
inline uint16_t GetLEU16(const uint8_t* p) { return (uint16_t)(p[0] | (p[1] << 8)); }
// The signed 32-bit value stored little-endian at p.
inline int32_t GetLE32(const uint8_t* p) {
  return (int32_t)((uint32_t)p[0] | ((uint32_t)p[1] << 8) | ((uint32_t)p[2] << 16) | ((uint32_t)p[3] << 24));
}
// Stores a 16-bit value little-endian at p.
inline void PutLE16(uint8_t* p, int32_t v) { p[0] = (uint8_t)(v & 0xFF); p[1] = (uint8_t)((v >> 8) & 0xFF); }
// Stores a 32-bit value little-endian at p.
inline void PutLE32(uint8_t* p, int64_t v) {
  uint32_t u = (uint32_t)v;
  p[0] = (uint8_t)u; p[1] = (uint8_t)(u >> 8); p[2] = (uint8_t)(u >> 16); p[3] = (uint8_t)(u >> 24);
}
// Copies an 8-byte name field.
inline void GetName8(const uint8_t* p, char out[8]) { memcpy(out, p, 8); }
inline void PutName8(uint8_t* p, const char in[8]) { memcpy(p, in, 8); }
// Stores a text (or none) in an 8-byte name field: its first 8 characters at most, NUL-padded.
inline void SetNameField(char* field, const char* text) {
  size_t n = text != nullptr ? strnlen(text, 8) : 0;
  if (n > 0) memcpy(field, text, n);
  memset(field + n, 0, 8 - n);
}
