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

/* The length of the well-formed UTF-8 sequence at s (n bytes available), 0 if it is not one,
 * -1 if it is cut short. Well-formed as glibc's UTF-8 decoder sees it: no overlong forms and no
 * surrogates, but the old sequences of up to six bytes (code points up to 0x7FFFFFFF) pass. */
static int sequence_length(const unsigned char* s, size_t n) {
    static const unsigned long least[7] = {0, 0, 0x80, 0x800, 0x10000, 0x200000, 0x4000000};
    unsigned char lead = s[0];
    int length;
    if (lead < 0x80) return 1;
    if (lead < 0xC2) return 0;
    if (lead < 0xE0) length = 2;
    else if (lead < 0xF0) length = 3;
    else if (lead < 0xF8) length = 4;
    else if (lead < 0xFC) length = 5;
    else if (lead < 0xFE) length = 6;
    else return 0;
    unsigned long code = lead & (0x7F >> length);
    for (int i = 1; i < length; ++i) {
        if ((size_t)i >= n) return -1;
        if ((s[i] & 0xC0) != 0x80) return 0;
        code = code << 6 | (s[i] & 0x3F);
    }
    if (code < least[length] || (code >= 0xD800 && code <= 0xDFFF)) return 0;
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
