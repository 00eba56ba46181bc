/* The check of the Windows libraries (tests/windows/libraries_test.sh), run under Wine:
 *
 *   check decode IN OUT [...]   decodes the PNG, JPEG, GIF or WebP picture IN (by its first
 *                               bytes) and writes its pixels to OUT as 8-bit RGB, row by row
 *   check scan IN OUT [...]     reads the QR codes in the PNG picture IN with zbar, in binary
 *                               mode, and writes the bytes of each to OUT, one after another
 *
 * Any number of such triples; each prints one line. The exit status is 1 if any step failed.
 * The script compares the files with ones made on Linux. */
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <gif_lib.h>
#include <jpeglib.h>
#include <png.h>
#include <webp/decode.h>
#include <webp/demux.h>
#include <zbar.h>

/* Holds one decoded picture as packed 8-bit RGB, three bytes per pixel in row order, with rows one
   after another. The caller owns rgb: run_decode releases it with WebPFree for WebP and with free
   otherwise. */
struct picture {
    int width;
    int height;
    unsigned char* rgb; /* width * height * 3 bytes */
};

/* Reads the whole file into a heap buffer that starts at 64 KiB and doubles each time it fills. A
   100000-byte file grows to 131072 bytes and returns size 100000. Returns 0 when the file cannot
   be opened or an allocation fails; on success the caller frees *data. */
static int read_file(const char* path, unsigned char** data, size_t* size) {
    FILE* file = fopen(path, "rb");
    if (!file) return 0;
    size_t capacity = 1 << 16, used = 0;
    unsigned char* buffer = malloc(capacity);
    size_t got;
    while (buffer && (got = fread(buffer + used, 1, capacity - used, file)) > 0) {
        used += got;
        /* The buffer grows only once it is exactly full, so the next fread always has room. After
           a failed realloc the old block is freed and buffer becomes null, which ends the loop. */
        if (used == capacity) {
            unsigned char* larger = realloc(buffer, capacity *= 2);
            if (!larger) free(buffer);
            buffer = larger;
        }
    }
    fclose(file);
    *data = buffer;
    *size = used;
    return buffer != NULL;
}

/* The message is copied into static storage because the png_image lives on decode_png's stack and
   is gone once decode_png returns. The returned text stays valid until the next PNG failure
   overwrites it. */
static const char* png_failure(png_image* image) {
    static char message[sizeof image->message];
    memcpy(message, image->message, sizeof message);
    png_image_free(image);
    return message;
}

static const char* decode_png(const char* path, struct picture* out) {
    png_image image;
    memset(&image, 0, sizeof image);
    /* The simplified libpng API needs the struct zeroed and its version set before begin_read. */
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path)) return png_failure(&image);
    /* Setting PNG_FORMAT_RGB after the header is read makes libpng deliver 8-bit RGB, so
       PNG_IMAGE_SIZE gives width * height * 3 bytes. A row stride of 0 in finish_read means the
       rows are packed. */
    image.format = PNG_FORMAT_RGB;
    out->width = (int)image.width;
    out->height = (int)image.height;
    out->rgb = malloc(PNG_IMAGE_SIZE(image));
    if (!out->rgb) {
        png_image_free(&image);
        return "out of memory";
    }
    if (!png_image_finish_read(&image, NULL, out->rgb, 0, NULL)) return png_failure(&image);
    return NULL;
}

static const char* decode_jpeg(const char* path, struct picture* out) {
    FILE* file = fopen(path, "rb");
    if (!file) return "cannot open";
    struct jpeg_decompress_struct info;
    struct jpeg_error_mgr errors;
    info.err = jpeg_std_error(&errors); /* a corrupt file ends the program: these are ours */
    jpeg_create_decompress(&info);
    jpeg_stdio_src(&info, file);
    jpeg_read_header(&info, TRUE);
    /* Setting the output colour space between read_header and start_decompress asks libjpeg for
       three-component RGB rows. */
    info.out_color_space = JCS_RGB;
    jpeg_start_decompress(&info);
    out->width = (int)info.output_width;
    out->height = (int)info.output_height;
    out->rgb = malloc((size_t)out->width * out->height * 3);
    /* Each call reads one scan line straight into its place in the picture, at offset
       output_scanline * width * 3. finish_decompress is skipped when the allocation failed,
       because no scan lines were read. */
    while (out->rgb && info.output_scanline < info.output_height) {
        JSAMPROW row = out->rgb + (size_t)info.output_scanline * out->width * 3;
        jpeg_read_scanlines(&info, &row, 1);
    }
    if (out->rgb) jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    fclose(file);
    return out->rgb ? NULL : "out of memory";
}

/* The first frame, drawn on the screen's size; pixels it leaves out are the background colour. */
static const char* decode_gif(const char* path, struct picture* out) {
    int error = 0;
    GifFileType* gif = DGifOpenFileName(path, &error);
    if (!gif) return GifErrorString(error);
    /* DGifSlurp reads every frame into memory. The error text is taken before DGifCloseFile frees
       gif, and "no frame" is used when the library gives no text. */
    if (DGifSlurp(gif) != GIF_OK || gif->ImageCount < 1) {
        const char* message = GifErrorString(gif->Error);
        DGifCloseFile(gif, &error);
        return message ? message : "no frame";
    }
    const SavedImage* frame = &gif->SavedImages[0];
    /* A frame's local colour map takes precedence over the global one; with neither, the picture
       is refused. */
    const ColorMapObject* map = frame->ImageDesc.ColorMap ? frame->ImageDesc.ColorMap : gif->SColorMap;
    out->width = gif->SWidth;
    out->height = gif->SHeight;
    out->rgb = calloc((size_t)out->width * out->height, 3);
    if (!out->rgb || !map) {
        DGifCloseFile(gif, &error);
        return out->rgb ? "no colour map" : "out of memory";
    }
    for (int y = 0; y < out->height; ++y) {
        for (int x = 0; x < out->width; ++x) {
            /* For a frame at Left 10, Top 5, screen pixel (12, 7) is frame pixel (2, 2), read from
               RasterBits at 2 * Width + 2. Pixels outside the frame's rectangle take the
               background index. */
            int fx = x - frame->ImageDesc.Left, fy = y - frame->ImageDesc.Top;
            int index = gif->SBackGroundColor;
            if (fx >= 0 && fy >= 0 && fx < frame->ImageDesc.Width && fy < frame->ImageDesc.Height)
                index = frame->RasterBits[(size_t)fy * frame->ImageDesc.Width + fx];
            /* An index at or beyond the map's ColorCount falls back to entry 0. */
            const GifColorType colour = map->Colors[index < map->ColorCount ? index : 0];
            unsigned char* p = out->rgb + ((size_t)y * out->width + x) * 3;
            p[0] = colour.Red;
            p[1] = colour.Green;
            p[2] = colour.Blue;
        }
    }
    DGifCloseFile(gif, &error);
    return NULL;
}

/* Through the demuxer, as an animated picture is read: the first frame. */
static const char* decode_webp(const unsigned char* data, size_t size, struct picture* out) {
    /* The demuxer works over the bytes that decode read, which decode frees only after this
       function returns. */
    WebPData whole = {data, size};
    WebPDemuxer* demuxer = WebPDemux(&whole);
    if (!demuxer) return "not a WebP container";
    WebPIterator frame;
    const char* failure = NULL;
    /* Frame numbers in the demux API start at 1, so this asks for the first frame. */
    if (!WebPDemuxGetFrame(demuxer, 1, &frame)) {
        failure = "no frame";
    } else {
        /* WebPDecodeRGB allocates the pixel buffer itself and sets width and height, so these
           pixels go back through WebPFree. */
        out->rgb = WebPDecodeRGB(frame.fragment.bytes, frame.fragment.size, &out->width, &out->height);
        if (!out->rgb) failure = "WebPDecodeRGB failed";
        WebPDemuxReleaseIterator(&frame);
    }
    WebPDemuxDelete(demuxer);
    return failure;
}

/* Chooses the decoder from the file's leading bytes, not its name. The PNG, JPEG and GIF decoders
   reopen the file by path, while WebP decodes the bytes already read. *format keeps the caller's
   value only when the read fails. */
static const char* decode(const char* path, struct picture* out, const char** format) {
    unsigned char* data;
    size_t size;
    if (!read_file(path, &data, &size)) return "cannot read";
    const char* failure;
    if (size >= 8 && memcmp(data, "\x89PNG\r\n\x1a\n", 8) == 0) {
        *format = "PNG";
        failure = decode_png(path, out);
    } else if (size >= 3 && memcmp(data, "\xff\xd8\xff", 3) == 0) {
        *format = "JPEG";
        failure = decode_jpeg(path, out);
    } else if (size >= 6 && (memcmp(data, "GIF87a", 6) == 0 || memcmp(data, "GIF89a", 6) == 0)) {
        *format = "GIF";
        failure = decode_gif(path, out);
    } else if (size >= 12 && memcmp(data, "RIFF", 4) == 0 && memcmp(data + 8, "WEBP", 4) == 0) {
        *format = "WebP";
        failure = decode_webp(data, size, out);
    } else {
        *format = "?";
        failure = "not a picture this program reads";
    }
    free(data);
    return failure;
}

/* Reports success only if every byte was written and fclose succeeded, since fclose flushes
   buffered data and can fail then. */
static int write_file(const char* path, const void* data, size_t size) {
    FILE* file = fopen(path, "wb");
    if (!file) return 0;
    int written = fwrite(data, 1, size, file) == size;
    return fclose(file) == 0 && written;
}

static int run_decode(const char* in, const char* out_path) {
    struct picture picture = {0, 0, NULL};
    const char* format = "?";
    const char* failure = decode(in, &picture, &format);
    int ok = !failure && write_file(out_path, picture.rgb, (size_t)picture.width * picture.height * 3);
    if (ok)
        printf("decode %s: %s %dx%d\n", in, format, picture.width, picture.height);
    else
        printf("decode %s: FAILED (%s)\n", in, failure ? failure : "cannot write");
    /* Only "WebP" starts with W, so the format picks the matching release. picture.rgb may be null
       here after a failed decode. */
    if (format[0] == 'W') WebPFree(picture.rgb);
    else free(picture.rgb);
    return ok;
}

static int run_scan(const char* in, const char* out_path) {
    struct picture picture = {0, 0, NULL};
    const char* format = "?";
    const char* failure = decode(in, &picture, &format);
    if (failure) {
        printf("scan %s: FAILED (%s)\n", in, failure);
        return 0;
    }
    size_t count = (size_t)picture.width * picture.height;
    unsigned char* grey = malloc(count);
    for (size_t i = 0; grey && i < count; ++i) {
        const unsigned char* p = picture.rgb + i * 3;
        /* Luminance uses the weights 0.299, 0.587 and 0.114 scaled by 1000, and adding 500 rounds
           the result. Pure red (255, 0, 0) gives (76245 + 500) / 1000 = 76. */
        grey[i] = (unsigned char)((p[0] * 299 + p[1] * 587 + p[2] * 114 + 500) / 1000);
    }
    free(picture.rgb);
    if (!grey) return 0;

    zbar_image_scanner_t* scanner = zbar_image_scanner_create();
    /* All symbologies are disabled first and then QR alone is enabled. Binary mode hands over the
       code's bytes without text conversion. */
    zbar_image_scanner_set_config(scanner, ZBAR_NONE, ZBAR_CFG_ENABLE, 0);
    zbar_image_scanner_set_config(scanner, ZBAR_QRCODE, ZBAR_CFG_ENABLE, 1);
    zbar_image_scanner_set_config(scanner, ZBAR_QRCODE, ZBAR_CFG_BINARY, 1);
    zbar_image_t* image = zbar_image_create();
    /* Y800 is zbar's one-byte-per-pixel greyscale format, matching grey. With a null cleanup
       handler, grey is freed here after the image is destroyed. */
    zbar_image_set_format(image, zbar_fourcc('Y', '8', '0', '0'));
    zbar_image_set_size(image, (unsigned)picture.width, (unsigned)picture.height);
    zbar_image_set_data(image, grey, count, NULL);
    /* zbar_scan_image returns the number of symbols found, 0 for none and a negative value on
       error. */
    int found = zbar_scan_image(scanner, image);

    FILE* file = fopen(out_path, "wb");
    /* A picture with no code counts as a failure, though the output file has already been created. */
    int ok = file != NULL && found > 0;
    /* The symbols' bytes are appended back to back with no separator, in zbar's order, and a short
       write stops the loop. */
    for (const zbar_symbol_t* symbol = zbar_image_first_symbol(image); ok && symbol;
         symbol = zbar_symbol_next(symbol)) {
        unsigned length = zbar_symbol_get_data_length(symbol);
        ok = fwrite(zbar_symbol_get_data(symbol), 1, length, file) == length;
    }
    if (file && fclose(file) != 0) ok = 0;
    printf("scan %s: %d code(s)%s\n", in, found, ok ? "" : " FAILED");
    zbar_image_destroy(image);
    zbar_image_scanner_destroy(scanner);
    free(grey);
    return ok;
}

int main(int argc, char** argv) {
    /* Arguments come in triples after the program name, so argc must be 1 + 3k with k at least 1.
       For example, argc 7 gives two steps. */
    if (argc < 4 || (argc - 1) % 3 != 0) {
        fprintf(stderr, "usage: check (decode|scan) IN OUT [...]\n");
        return 2;
    }
    int ok = 1;
    for (int i = 1; i + 2 < argc; i += 3) {
        if (strcmp(argv[i], "decode") == 0) {
            /* Every step runs even after an earlier one fails, and &= keeps any failure for exit
               status 1. An unknown step name stops at once with 2. */
            ok &= run_decode(argv[i + 1], argv[i + 2]);
        } else if (strcmp(argv[i], "scan") == 0) {
            ok &= run_scan(argv[i + 1], argv[i + 2]);
        } else {
            fprintf(stderr, "check: unknown step %s\n", argv[i]);
            return 2;
        }
    }
    return ok ? 0 : 1;
}
