/* The iconv that zbar's QR text layer is built against on Windows, where MinGW has none.
 *
 * Pixmond scans in binary mode (ZBAR_CFG_BINARY), where zbar copies a code's bytes as they
 * are and calls iconv only for a code that names its character set with an ECI header. This
 * stand-in converts the two sets that need no table, UTF-8 (checked, as glibc checks it) and
 * ISO-8859-1, to UTF-8; any other conversion cannot be opened, and zbar then drops that code,
 * as it does on Linux when glibc lacks the character set. */
#ifndef PIXMOND_ICONV_STAND_IN_H
#define PIXMOND_ICONV_STAND_IN_H

#include <stddef.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef void* iconv_t;

iconv_t iconv_open(const char* to, const char* from);
size_t iconv(iconv_t cd, char** in, size_t* in_left, char** out, size_t* out_left);
int iconv_close(iconv_t cd);

#ifdef __cplusplus
}
#endif

#endif
