// The one part of zlib the editor uses, CRC-32, for the browser build (where
// zlib itself would have to be downloaded): the same functions, the same values.
#pragma once

#include <stddef.h>

typedef unsigned long uLong;
typedef unsigned int uInt;
typedef unsigned char Bytef;
#define Z_NULL 0

// zlib's crc32 and crc32_z: the CRC-32 (polynomial 0xEDB88320, reflected,
// inverted before and after) of size bytes at data, continuing crc; with
// data null, the starting value 0.
uLong crc32(uLong crc, const Bytef *data, uInt size);
uLong crc32_z(uLong crc, const Bytef *data, size_t size);
