// stb_vorbis's decoder, compiled here once. Its implementation defines short type names
// and macros (uint8, TRUE, temp_alloc, ...) at file level, so it has a file of its own;
// the Ogg Vorbis loader includes the declarations only. Files are read from memory and
// converted to 16-bit by the loader, so the stdio, push and integer-output parts are left out.
#define STB_VORBIS_NO_STDIO
#define STB_VORBIS_NO_PUSHDATA_API
#define STB_VORBIS_NO_INTEGER_CONVERSION
#include <stb/stb_vorbis.h>
