/* See iconv.h for what this stand-in converts and why. */
#include "iconv.h"

#include <errno.h>
#include <string.h>

/* The two conversions, told apart by the address of their marker. */
static char from_utf8;
static char from_latin1;

static int names_utf8(const char* name) {
    return strcmp(name, "UTF-8") == 0 || strcmp(name, "UTF8") == 0;
}

static int names_latin1(const char* name) {
    return strcmp(name, "ISO8859-1") == 0 || strcmp(name, "ISO-8859-1") == 0 ||
           strcmp(name, "LATIN1") == 0;
}

iconv_t iconv_open(const char* to, const char* from) {
    if (names_utf8(to)) {
        if (names_utf8(from)) return (iconv_t)&from_utf8;
        if (names_latin1(from)) return (iconv_t)&from_latin1;
    }
    errno = EINVAL;
    return (iconv_t)-1;
}

/* The length of the well-formed UTF-8 sequence at s (n bytes available), 0 if it is not one:
 * no overlong forms, no surrogates, nothing above U+10FFFF; -1 if it is cut short. */
static int sequence_length(const unsigned char* s, size_t n) {
    unsigned char lead = s[0];
    int length;
    unsigned char low = 0x80, high = 0xBF; /* the range of the second byte */
    if (lead < 0x80) return 1;
    if (lead < 0xC2) return 0;
    if (lead < 0xE0) {
        length = 2;
    } else if (lead < 0xF0) {
        length = 3;
        if (lead == 0xE0) low = 0xA0;
        if (lead == 0xED) high = 0x9F;
    } else if (lead < 0xF5) {
        length = 4;
        if (lead == 0xF0) low = 0x90;
        if (lead == 0xF4) high = 0x8F;
    } else {
        return 0;
    }
    for (int i = 1; i < length; ++i) {
        if ((size_t)i >= n) return -1;
        if (s[i] < (i == 1 ? low : 0x80) || s[i] > (i == 1 ? high : 0xBF)) return 0;
    }
    return length;
}

size_t iconv(iconv_t cd, char** in, size_t* in_left, char** out, size_t* out_left) {
    if (cd != (iconv_t)&from_utf8 && cd != (iconv_t)&from_latin1) {
        errno = EBADF;
        return (size_t)-1;
    }
    if (!in || !*in) return 0; /* a reset: neither conversion keeps a state */
    while (*in_left > 0) {
        const unsigned char* s = (const unsigned char*)*in;
        if (cd == (iconv_t)&from_latin1) {
            size_t need = s[0] < 0x80 ? 1 : 2;
            if (*out_left < need) {
                errno = E2BIG;
                return (size_t)-1;
            }
            if (need == 1) {
                *(*out)++ = (char)s[0];
            } else {
                *(*out)++ = (char)(0xC0 | (s[0] >> 6));
                *(*out)++ = (char)(0x80 | (s[0] & 0x3F));
            }
            *out_left -= need;
            ++*in;
            --*in_left;
            continue;
        }
        int length = sequence_length(s, *in_left);
        if (length <= 0) {
            errno = length < 0 ? EINVAL : EILSEQ;
            return (size_t)-1;
        }
        if (*out_left < (size_t)length) {
            errno = E2BIG;
            return (size_t)-1;
        }
        memcpy(*out, s, (size_t)length);
        *out += length;
        *out_left -= (size_t)length;
        *in += length;
        *in_left -= (size_t)length;
    }
    return 0;
}

int iconv_close(iconv_t cd) {
    if (cd != (iconv_t)&from_utf8 && cd != (iconv_t)&from_latin1) {
        errno = EBADF;
        return -1;
    }
    return 0;
}
