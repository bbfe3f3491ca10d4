// stb_vorbis's decoder, compiled here once. Its implementation defines short type names
// and macros (uint8, TRUE, temp_alloc, ...) at file level, so it has a file of its own;
// the Ogg Vorbis loader includes the declarations only. Files are read from memory and
// converted to 16-bit by the loader, so the stdio, push and integer-output parts are left out.
#include <math.h>

#include <algorithm>
#include <cmath>

// stb_vorbis works out a codebook's value count from pow(r + 1, dimensions) converted to
// int: undefined (and stopped by the sanitizers) when a damaged codebook claims thousands
// of dimensions. Codebooks have fewer than 2^24 entries, so any power above 2^30 compares
// with them as the true one does; pow is used nowhere else in the decoder.
static double StbBoundedPow(double base, double exponent) {
  return std::min(std::pow(base, exponent), 1073741824.0);
}
#define pow(base, exponent) StbBoundedPow(base, exponent)

#define STB_VORBIS_NO_STDIO
#define STB_VORBIS_NO_PUSHDATA_API
#define STB_VORBIS_NO_INTEGER_CONVERSION
#include <stb/stb_vorbis.h>
