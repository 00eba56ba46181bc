#include "pixmond/render/png.h"

#include <zlib.h>

#include <algorithm>
#include <bit>
#include <cstring>
#include <new>

#include "logo_writers.h"
#include "pixmond/render/layout.h"
#include "pixmond/render/logo.h"
#include "pixmond/render/png_file.h"

namespace pixmond::render {
namespace {

// Kept free after the compressed data: the chunk's CRC, then the head of the next IDAT chunk
// or the IEND chunk.
constexpr std::size_t kReserve = kPngChunkTail + kPngEnd.size();

// zlib's settings for a picture of `raw` bytes and `scale` pixels a module. Level 6 makes
// files as small as level 9's or smaller for under half its work (levels 1 to 5 lose the long
// matches between repeated rows of large pictures). Where modules are several pixels wide, the
// strategy for filtered data (short matches left as literals) takes another 3 to 20 % off; at
// one pixel a module short matches are what there is, and the default strategy keeps them.
// The window need not be longer than the picture (a 200 × 200 picture is 5,200 bytes, against
// zlib's usual 32 KiB), and the hash and symbol buffers follow it, so that a small picture's
// compressor is small to reset.
struct DeflateSettings {
    int windowBits = 15;
    int memLevel = 8;
    int strategy = Z_FILTERED;
    friend bool operator==(const DeflateSettings&, const DeflateSettings&) = default;
};

DeflateSettings SettingsFor(std::uint64_t raw, std::int32_t scale) noexcept {
    DeflateSettings s;
    s.strategy = scale > 1 ? Z_FILTERED : Z_DEFAULT_STRATEGY;
    s.windowBits = 9;  // zlib's smallest window for compression
    while (s.windowBits < 15 && (std::uint64_t{1} << s.windowBits) < raw) ++s.windowBits;
    // memLevel m: a hash of 2^(m + 7) heads, cleared for each picture, and blocks of 2^(m + 6)
    // symbols, a fifth of the window's bytes from 13 on (a code's picture compresses tenfold);
    // below 4 the smallest pictures come out larger.
    s.memLevel = std::clamp(s.windowBits - 9, 4, 8);
    return s;
}

// The picture with a logo, in full colour: its rows compressed into memory (a few megabytes at
// most), then the file.
void WriteLogoPng(LogoPainter& painter, const ByteSink& sink) {
    const std::int32_t width = painter.layout().width(), height = painter.layout().height();
    z_stream stream{};
    if (deflateInit(&stream, 6) != Z_OK) throw std::bad_alloc();
    const struct End {
        z_stream& s;
        ~End() { deflateEnd(&s); }
    } end{stream};
    const std::size_t rowBytes = 1 + 3 * static_cast<std::size_t>(width);
    std::vector<std::uint8_t> raw(rowBytes, 0), out(64 * 1024), data;
    const auto compress = [&](int flush) {
        int result = Z_OK;
        do {
            stream.next_out = out.data();
            stream.avail_out = static_cast<uInt>(out.size());
            result = deflate(&stream, flush);
            if (result == Z_STREAM_ERROR) throw std::bad_alloc();
            data.insert(data.end(), out.data(), out.data() + (out.size() - stream.avail_out));
        } while (stream.avail_out == 0 || (flush == Z_FINISH && result != Z_STREAM_END));
    };
    for (std::int32_t y = 0; y < height; ++y) {
        painter.FillRow(y, raw.data() + 1);  // raw[0]: no filter
        stream.next_in = raw.data();
        stream.avail_in = static_cast<uInt>(rowBytes);
        compress(Z_NO_FLUSH);
    }
    compress(Z_FINISH);
    detail::WriteTruecolourPng(width, height, 3, data, sink);
}

}  // namespace

// A writer's compressor and buffers, made on the first picture and reset for each next one, so
// that a run of pictures allocates nothing after the first: zlib's state is some hundred
// kilobytes, and clearing fresh memory for it costs more than compressing a small picture.
class PngEncoder {
public:
    PngEncoder() = default;
    PngEncoder(const PngEncoder&) = delete;
    PngEncoder& operator=(const PngEncoder&) = delete;
    ~PngEncoder() {
        if (open_) deflateEnd(&stream_);
    }

    void Write(const Symbol& symbol, const PictureOptions& options, const ByteSink& sink);

private:
    void Start(const DeflateSettings& settings);
    // Compresses the raw bytes held (all of them, and the stream's end with `finish`), handing
    // every full IDAT chunk to the sink.
    void Compress(bool finish, const ByteSink& sink);
    // Closes the IDAT chunk being filled (when it holds anything) and starts another.
    void EndChunk();
    void Emit(const ByteSink& sink);

    // The output: whole chunks, and at the end the IDAT chunk being filled, whose data starts
    // at chunkStart_ + kPngChunkHead. The sink gets them when the buffer is full and at the end,
    // so a small picture reaches it in one piece.
    static constexpr std::size_t kOutBytes = 8 * 1024;
    // Raw rows gathered before each call into zlib.
    static constexpr std::size_t kRawBytes = 16 * 1024;

    z_stream stream_{};
    bool open_ = false;
    DeflateSettings settings_;
    std::vector<std::uint8_t> out_, raw_, cells_;
    std::size_t outUsed_ = 0, chunkStart_ = 0, rawUsed_ = 0;
};

void PngEncoder::Start(const DeflateSettings& settings) {
    if (open_ && settings == settings_) {
        if (deflateReset(&stream_) != Z_OK) throw std::bad_alloc();
        return;
    }
    if (open_) deflateEnd(&stream_);
    open_ = false;
    stream_ = z_stream{};
    if (deflateInit2(&stream_, 6, Z_DEFLATED, settings.windowBits, settings.memLevel, settings.strategy) != Z_OK)
        throw std::bad_alloc();
    open_ = true;
    settings_ = settings;
}

void PngEncoder::EndChunk() {
    const std::size_t length = outUsed_ - chunkStart_ - kPngChunkHead;
    if (length == 0) {
        outUsed_ = chunkStart_;  // an empty chunk is left out
    } else {
        CloseChunk(out_.data() + chunkStart_, length);
        outUsed_ += kPngChunkTail;
    }
    chunkStart_ = outUsed_;
    std::memcpy(out_.data() + outUsed_ + 4, "IDAT", 4);
    outUsed_ += kPngChunkHead;
}

void PngEncoder::Emit(const ByteSink& sink) {
    // Everything before the open chunk is whole.
    if (chunkStart_ == 0) return;
    sink(std::span<const std::uint8_t>(out_.data(), chunkStart_));
    std::memcpy(out_.data(), out_.data() + chunkStart_, kPngChunkHead);
    outUsed_ -= chunkStart_;
    chunkStart_ = 0;
}

void PngEncoder::Compress(bool finish, const ByteSink& sink) {
    stream_.next_in = raw_.data();
    stream_.avail_in = static_cast<uInt>(rawUsed_);
    while (true) {
        const std::size_t room = out_.size() - kReserve - outUsed_;
        stream_.next_out = out_.data() + outUsed_;
        stream_.avail_out = static_cast<uInt>(room);
        const int result = deflate(&stream_, finish ? Z_FINISH : Z_NO_FLUSH);
        if (result == Z_STREAM_ERROR) throw std::bad_alloc();
        outUsed_ += room - stream_.avail_out;
        if (result == Z_STREAM_END) break;
        if (!finish && stream_.avail_out != 0) break;  // zlib stops early only when out of room
        // The buffer is full: the chunk ends and goes out.
        EndChunk();
        Emit(sink);
    }
    rawUsed_ = 0;
}

void PngEncoder::Write(const Symbol& symbol, const PictureOptions& options, const ByteSink& sink) {
    const Layout layout(symbol.size(), options);
    const std::int32_t width = layout.width(), height = layout.height();
    const std::size_t rowBytes = PngRowBytes(width);
    Start(SettingsFor(static_cast<std::uint64_t>(rowBytes) * static_cast<std::uint64_t>(height), layout.pixelsPerModule()));
    if (out_.empty()) out_.resize(kOutBytes);
    if (raw_.size() < std::max(kRawBytes, rowBytes)) raw_.resize(std::max(kRawBytes, rowBytes));
    if (cells_.size() < static_cast<std::size_t>(width)) cells_.resize(static_cast<std::size_t>(width));
    rawUsed_ = 0;

    WritePngHead(width, height, options.background, options.foreground, out_.data());
    chunkStart_ = kPngHeadBytes;
    std::memcpy(out_.data() + chunkStart_ + 4, "IDAT", 4);
    outUsed_ = chunkStart_ + kPngChunkHead;

    // Rows of the same symbol row repeat: packed once, copied after. (PNG's Up filter would
    // turn a repeat into zeros, which zlib takes faster, but it hides the rows' likeness to
    // the rows further up: files of 333 and 1,000 pixels came out 15 % larger.) The row before
    // stays where it was when the buffer went to zlib, so it is copied from there.
    const std::uint8_t* shown = nullptr;
    std::int32_t shownRow = -2;
    for (std::int32_t y = 0; y < height; ++y) {
        if (raw_.size() - rawUsed_ < rowBytes) Compress(false, sink);
        std::uint8_t* row = raw_.data() + rawUsed_;
        const std::int32_t symbolRow = layout.SymbolRow(y);
        if (symbolRow == shownRow) {
            std::memmove(row, shown, rowBytes);
        } else {
            layout.FillRow(symbol, y, cells_.data());
            row[0] = 0;
            std::uint8_t* packed = row + 1;
            PackRow(cells_.data(), width, packed);
            shownRow = symbolRow;
        }
        shown = row;
        rawUsed_ += rowBytes;
    }
    Compress(true, sink);
    EndChunk();
    // The IEND chunk in place of the empty IDAT just opened.
    outUsed_ = chunkStart_;
    std::memcpy(out_.data() + outUsed_, kPngEnd.data(), kPngEnd.size());
    outUsed_ += kPngEnd.size();
    sink(std::span<const std::uint8_t>(out_.data(), outUsed_));
}

PngWriter::PngWriter() : encoder_(std::make_unique<PngEncoder>()) {}
PngWriter::~PngWriter() = default;
PngWriter::PngWriter(PngWriter&&) noexcept = default;
PngWriter& PngWriter::operator=(PngWriter&&) noexcept = default;

void PngWriter::Write(const Symbol& symbol, const PictureOptions& options, const ByteSink& sink) {
    if (options.logo.present()) {  // in full colour, past the two-colour writer
        LogoPainter painter(symbol, options);
        WriteLogoPng(painter, sink);
        return;
    }
    if (!encoder_) encoder_ = std::make_unique<PngEncoder>();  // moved from
    encoder_->Write(symbol, options, sink);
}

void WritePng(const Symbol& symbol, const PictureOptions& options, const ByteSink& sink) {
    PngWriter().Write(symbol, options, sink);
}

std::vector<std::uint8_t> Png(const Symbol& symbol, const PictureOptions& options) {
    std::vector<std::uint8_t> out;
    WritePng(symbol, options, [&](std::span<const std::uint8_t> bytes) { out.insert(out.end(), bytes.begin(), bytes.end()); });
    return out;
}

}  // namespace pixmond::render
