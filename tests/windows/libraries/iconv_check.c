/* Checks the iconv stand-in against glibc's iconv on Linux: for each text, both conversions
 * must give the same result, error and output. Built by tests/windows/libraries_test.sh with
 * the stand-in's functions renamed (stand_in_iconv...), so that both can be linked together. */
#include <errno.h>
#include <iconv.h>
#include <stdio.h>
#include <string.h>

iconv_t stand_in_iconv_open(const char* to, const char* from);
size_t stand_in_iconv(iconv_t cd, char** in, size_t* in_left, char** out, size_t* out_left);
int stand_in_iconv_close(iconv_t cd);

struct outcome {
    size_t result;
    int error;
    size_t consumed;
    size_t produced;
    char out[64];
};

static struct outcome convert(int stand_in, const char* from, const char* text, size_t length,
                              size_t room) {
    struct outcome o;
    memset(&o, 0, sizeof o);
    iconv_t cd = stand_in ? stand_in_iconv_open("UTF-8", from) : iconv_open("UTF-8", from);
    if (cd == (iconv_t)-1) {
        o.result = (size_t)-2;
        return o;
    }
    char input[64];
    memcpy(input, text, length);
    char* in = input;
    char* out = o.out;
    size_t in_left = length, out_left = room;
    errno = 0;
    o.result = stand_in ? stand_in_iconv(cd, &in, &in_left, &out, &out_left)
                        : iconv(cd, &in, &in_left, &out, &out_left);
    o.error = o.result == (size_t)-1 ? errno : 0;
    o.consumed = length - in_left;
    o.produced = room - out_left;
    stand_in ? stand_in_iconv_close(cd) : iconv_close(cd);
    return o;
}

int main(void) {
    static const struct {
        const char* from;
        const char* text;
        size_t length;
        size_t room;
    } cases[] = {
        {"UTF-8", "", 0, 64},
        {"UTF-8", "QR 123", 6, 64},
        {"UTF-8", "\xe6\xb1\x89\xe5\xad\x97", 6, 64},                 /* 汉字 */
        {"UTF-8", "\xe2\x82\xac\xf0\x9f\x98\x80\xef\xbf\xbf", 10, 64}, /* €, an emoji, U+FFFF */
        {"UTF-8", "\xf4\x8f\xbf\xbf", 4, 64},                         /* U+10FFFF */
        {"UTF-8", "a\xc0\x80", 3, 64},                                /* overlong NUL */
        {"UTF-8", "\xe0\x80\xaf", 3, 64},                             /* overlong '/' */
        {"UTF-8", "\xf0\x80\x80\xaf", 4, 64},                         /* overlong, four bytes */
        {"UTF-8", "\xed\xa0\x80", 3, 64},                             /* a surrogate */
        {"UTF-8", "\xf4\x90\x80\x80\xf7\xbf\xbf\xbf", 8, 64},         /* above U+10FFFF */
        {"UTF-8", "\xf8\x88\x80\x80\x80\xfd\xbf\xbf\xbf\xbf\xbf", 11, 64}, /* five, six bytes */
        {"UTF-8", "\xf8\x87\xbf\xbf\xbf", 5, 64},                     /* overlong, five bytes */
        {"UTF-8", "\xfe\x80", 2, 64},
        {"UTF-8", "\xe0\x80", 2, 64},                                 /* cut short, overlong */
        {"UTF-8", "\xed\xa0", 2, 64},                                 /* cut short, surrogate */
        {"UTF-8", "\x80", 1, 64},                                     /* a lone continuation */
        {"UTF-8", "ab\xe6\xb1", 4, 64},                               /* cut short */
        {"UTF-8", "\xe6\x41\x42", 3, 64},                             /* broken off */
        {"UTF-8", "a\xe6\xb1\x89", 4, 2},                             /* no room for 汉 */
        {"ISO-8859-1", "caf\xe9 \xff\x80", 7, 64},
        {"ISO-8859-1", "\xe9\xe9", 2, 3},                             /* room for one é */
    };
    int failures = 0;
    for (size_t i = 0; i < sizeof cases / sizeof cases[0]; ++i) {
        struct outcome a = convert(1, cases[i].from, cases[i].text, cases[i].length, cases[i].room);
        struct outcome b = convert(0, cases[i].from, cases[i].text, cases[i].length, cases[i].room);
        int same = a.result == b.result && a.error == b.error && a.consumed == b.consumed &&
                   a.produced == b.produced && memcmp(a.out, b.out, a.produced) == 0;
        if (!same) {
            ++failures;
            printf("iconv case %zu (%s): stand-in %zd/%d/%zu/%zu, glibc %zd/%d/%zu/%zu\n", i,
                   cases[i].from, (ssize_t)a.result, a.error, a.consumed, a.produced,
                   (ssize_t)b.result, b.error, b.consumed, b.produced);
        }
    }
    /* What the stand-in cannot convert it refuses to open, so zbar drops such a code. */
    static const char* refused[] = {"SJIS", "BIG-5", "ISO8859-2", "CP437"};
    for (size_t i = 0; i < sizeof refused / sizeof refused[0]; ++i) {
        errno = 0;
        if (stand_in_iconv_open("UTF-8", refused[i]) != (iconv_t)-1 || errno != EINVAL) {
            ++failures;
            printf("iconv: the stand-in opened %s\n", refused[i]);
        }
    }
    printf("iconv stand-in: %zu conversions as glibc's, %zu refused, %d failure(s)\n",
           sizeof cases / sizeof cases[0], sizeof refused / sizeof refused[0], failures);
    return failures ? 1 : 0;
}
