#include "pixmond/reading/read_codes.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdlib>
#include <exception>
#include <optional>
#include <system_error>
#include <thread>

#include "finder_screen.h"
#include "looks.h"
#include "memory_headroom.h"
#include "zbar_scan.h"

namespace pixmond::reading {
namespace {

using detail::PackedGrey;
using detail::ScannedCode;

// A doubled copy of a larger picture would cost more memory than its small modules are worth:
// codes with modules of two pixels fit well inside this.
constexpr std::int64_t kMaxDoubledArea = 2048 * 2048;

// Cheapest first; each later look only runs when the earlier ones found nothing.
constexpr std::array<Look, 5> kPlan = {Look::Plain, Look::Inverted, Look::Halved, Look::Binarized, Look::Doubled};
// From this many pixels on, a picture is most often a photo or a large screenshot whose codes
// have modules of many pixels: the halved copy (a quarter of the work, and the camera's grain
// averaged away) goes first.
constexpr std::int64_t kLargeArea = 1000 * 1000;
constexpr std::array<Look, 5> kLargePlan = {Look::Halved, Look::Plain, Look::Inverted, Look::Binarized, Look::Doubled};
// Above this many pixels (a 20-megapixel photo and up) the halved copy stands in for the
// picture: every look at full size would take seconds each in zbar, and a code in so large a
// picture has modules of many pixels.
constexpr std::int64_t kHugeArea = 16 * 1000 * 1000;

struct Extent {
    std::int32_t top, bottom, middleX, middleY, size;
};

Extent ExtentOf(const FoundCode& code) {
    std::int32_t top = code.corners[0].y, bottom = top, left = code.corners[0].x, right = left;
    for (const Point& p : code.corners) {
        top = std::min(top, p.y);
        bottom = std::max(bottom, p.y);
        left = std::min(left, p.x);
        right = std::max(right, p.x);
    }
    return {top, bottom, left + (right - left) / 2, top + (bottom - top) / 2, std::max(right - left, bottom - top)};
}

// zbar lists a QR code's corners top-left, bottom-left, bottom-right, top-right of the code as
// it reads; callers get them clockwise from the top-left.
std::array<Point, 4> Corners(const ScannedCode& code, detail::LookScale scale) {
    constexpr std::array<int, 4> kFromZbar = {0, 3, 2, 1};
    std::array<Point, 4> corners{};
    if (!code.located) return corners;
    for (std::size_t i = 0; i < 4; ++i) {
        const auto& p = code.points[static_cast<std::size_t>(kFromZbar[i])];
        corners[i] = {p[0] * scale.numerator / scale.denominator, p[1] * scale.numerator / scale.denominator};
    }
    return corners;
}

bool SameCode(const FoundCode& a, const FoundCode& b) {
    if (a.bytes != b.bytes) return false;
    const Extent ea = ExtentOf(a), eb = ExtentOf(b);
    const std::int32_t near = std::max(ea.size, eb.size) / 2;
    return std::abs(ea.middleX - eb.middleX) <= near && std::abs(ea.middleY - eb.middleY) <= near;
}

// Rows of codes from the top; within a row, from the left.
void PutInReadingOrder(std::vector<FoundCode>& codes) {
    std::vector<std::pair<Extent, FoundCode>> byTop;
    byTop.reserve(codes.size());
    for (FoundCode& c : codes) byTop.emplace_back(ExtentOf(c), std::move(c));
    std::stable_sort(byTop.begin(), byTop.end(), [](const auto& a, const auto& b) {
        return a.first.top != b.first.top ? a.first.top < b.first.top : a.first.middleX < b.first.middleX;
    });
    codes.clear();
    for (std::size_t start = 0; start < byTop.size();) {
        const Extent& first = byTop[start].first;
        std::size_t end = start + 1;
        while (end < byTop.size() && byTop[end].first.middleY <= first.bottom) ++end;
        std::stable_sort(byTop.begin() + static_cast<std::ptrdiff_t>(start), byTop.begin() + static_cast<std::ptrdiff_t>(end),
                         [](const auto& a, const auto& b) { return a.first.middleX < b.first.middleX; });
        for (std::size_t i = start; i < end; ++i) codes.push_back(std::move(byTop[i].second));
        start = end;
    }
}

// The copy a look shows zbar, or nothing when the look does not apply to a picture this size.
// plain: the picture's rows without gaps.
std::optional<PackedGrey> CopyFor(Look look, std::span<const std::uint8_t> pixels, std::int32_t width,
                                  std::int32_t height) {
    switch (look) {
        case Look::Plain:
            return std::nullopt;
        case Look::Inverted:
            return detail::Inverted(pixels, width, height);
        case Look::Halved:
            if (width < 2 || height < 2) return std::nullopt;
            return detail::Halved(pixels, width, height);
        case Look::Doubled:
            if (std::int64_t{width} * height > kMaxDoubledArea) return std::nullopt;
            return detail::Doubled(pixels, width, height);
        case Look::Binarized:
            return detail::Binarized(pixels, width, height);
    }
    return std::nullopt;
}

// A noisy code of small modules on a large light ground: in the halved copy its light modules
// still lie below the mean of a square that takes in much of the ground, which zbar's own
// threshold does. Black or white against a small square around each pixel (25 pixels a side,
// some twelve modules of two pixels) reads them wherever the code lies.
constexpr std::int32_t kHalvedReach = 12;

void AddCodes(const std::vector<ScannedCode>& scanned, detail::LookScale scale, std::vector<FoundCode>& found) {
    for (const ScannedCode& s : scanned) {
        FoundCode code{s.bytes, DecodeCodeText(s.bytes), Corners(s, scale)};
        if (std::none_of(found.begin(), found.end(), [&](const FoundCode& f) { return SameCode(f, code); }))
            found.push_back(std::move(code));
    }
}

// The most a look's copy of a width × height picture takes while it is made: its pixels, and
// a binarized copy's sums of two rows.
std::uint64_t CopyBytes(Look look, std::int32_t width, std::int32_t height) noexcept {
    const std::uint64_t area = static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height);
    switch (look) {
        case Look::Plain:
            return 0;
        case Look::Halved:
            return area / 4;
        case Look::Doubled:
            return area * 4;
        case Look::Inverted:
        case Look::Binarized:
            break;
    }
    return area + 12 * static_cast<std::uint64_t>(width);
}

// A look's copy, made within the room claimed for it, so that a copy made on the other thread
// cannot take the room claimed for zbar's scan on this one.
std::optional<PackedGrey> ClaimedCopy(Look look, std::span<const std::uint8_t> pixels, std::int32_t width,
                                      std::int32_t height, std::int32_t reach = 0) {
    const detail::MemoryClaim room(CopyBytes(look, width, height));
    if (reach > 0) return detail::Binarized(pixels, width, height, reach);
    return CopyFor(look, pixels, width, height);
}

// What one look finds, corners in the picture's pixels. The look's copy lives only while zbar
// reads it.
std::vector<FoundCode> LookAt(Look look, std::span<const std::uint8_t> plain, std::int32_t width, std::int32_t height) {
    std::optional<PackedGrey> copy = ClaimedCopy(look, plain, width, height);
    if (look != Look::Plain && !copy) return {};
    const std::span<const std::uint8_t> shown = copy ? std::span<const std::uint8_t>(copy->pixels) : plain;
    const std::int32_t w = copy ? copy->width : width, h = copy ? copy->height : height;
    const detail::LookScale scale = detail::ScaleOf(look);
    std::vector<FoundCode> found;
    AddCodes(detail::ScanWithZbar(shown, w, h), scale, found);
    if (look == Look::Halved && found.empty()) {
        copy = ClaimedCopy(Look::Binarized, shown, w, h, kHalvedReach);
        AddCodes(detail::ScanWithZbar(copy->pixels, w, h), scale, found);
    }
    return found;
}

// How much zbar's work a look costs, in pictures of the same size: the order in which the
// looks after the first are handed out, dearest first, so that two threads end together.
int CostOf(Look look) noexcept {
    switch (look) {
        case Look::Doubled:
            return 4;
        case Look::Halved:
            return 0;
        case Look::Plain:
        case Look::Inverted:
        case Look::Binarized:
            break;
    }
    return 1;
}

// From this many pixels on, the looks after the first share the work with a second thread.
constexpr std::size_t kSharedArea = 256 * 256;

// The looks of a plan, each run once, by the calling thread and, when the first look finds
// nothing in a picture this large, one more. What they find is what running them one after the
// other would find: the codes of the first look in the plan that finds any (of every look when
// every look is asked for), or the failure of a look before it. A look is not started once a
// look before it in the plan has found a code, unless every look is asked for. When screened,
// the looks after the first run only where the first found nothing and the picture shows the
// marks of a code of the kind they read (finder_screen.h).
class LookRun {
public:
    LookRun(std::span<const Look> looks, std::span<const std::uint8_t> plain, std::int32_t width, std::int32_t height,
            bool everyLook, bool screened)
        : looks_(looks), plain_(plain), width_(width), height_(height), everyLook_(everyLook), screened_(screened),
          order_(looks.size()), skipped_(looks.size(), false), found_(looks.size()), failed_(looks.size()), firstFound_(looks.size()) {
        for (std::size_t i = 0; i < order_.size(); ++i) order_[i] = i;
        if (order_.size() > 1)
            std::stable_sort(order_.begin() + 1, order_.end(),
                             [&](std::size_t a, std::size_t b) { return CostOf(looks[a]) > CostOf(looks[b]); });
    }

    std::vector<FoundCode> Run() {
        if (looks_.empty()) return {};
        // The first look alone: it most often finds the code, and then no thread is started.
        next_ = 1;
        RunLook(0);
        if (failed_[0]) std::rethrow_exception(failed_[0]);
        if (firstFound_ != 0 && !everyLook_ && screened_ && looks_.size() > 1) {
            // zbar reads dark modules on light: only the inverted copy shows it the others.
            const detail::CodeMarks seen = detail::MarksOfCodes(plain_, width_, height_);
            if (!seen.darkOnLight && !seen.lightOnDark) return {};
            for (std::size_t i = 1; i < looks_.size(); ++i)
                skipped_[i] = looks_[i] == Look::Inverted ? !seen.lightOnDark : !seen.darkOnLight;
        }
        if (firstFound_ != 0 || everyLook_) {
            std::optional<std::thread> helper;
            // A second thread only for two looks or more to run.
            const auto left = std::count(skipped_.begin() + 1, skipped_.end(), false);
            if (plain_.size() >= kSharedArea && left > 1 && RoomForTwo()) {
                try {
                    helper.emplace([this] { Work(); });
                } catch (const std::system_error&) {
                    // No second thread to be had: this one does all the work.
                }
            }
            Work();
            if (helper) helper->join();
        }
        std::vector<FoundCode> all;
        for (std::size_t i = 0; i < looks_.size(); ++i) {
            if (failed_[i]) std::rethrow_exception(failed_[i]);
            for (FoundCode& code : found_[i])
                if (std::none_of(all.begin(), all.end(), [&](const FoundCode& f) { return SameCode(f, code); }))
                    all.push_back(std::move(code));
            if (!all.empty() && !everyLook_) break;
        }
        return all;
    }

private:
    // Under a memory limit, whether two looks at once fit beside a thread's own stack and heap;
    // when they do not, one thread runs them all, as the limit would hold the other back anyway.
    bool RoomForTwo() const noexcept {
        constexpr std::uint64_t kThreadBytes = std::uint64_t{128} << 20;
        const std::optional<std::uint64_t> room = detail::MemoryHeadroom();
        const std::uint64_t look = detail::ZbarScanBytes(width_, height_) + CopyBytes(Look::Inverted, width_, height_);
        return !room || *room >= 2 * look + kThreadBytes;
    }

    void Work() {
        for (std::size_t k = next_++; k < order_.size(); k = next_++) RunLook(order_[k]);
    }

    void RunLook(std::size_t i) {
        if (skipped_[i] || (!everyLook_ && firstFound_.load() < i)) return;
        try {
            found_[i] = LookAt(looks_[i], plain_, width_, height_);
        } catch (...) {
            failed_[i] = std::current_exception();
            return;
        }
        if (found_[i].empty()) return;
        std::size_t first = firstFound_.load();
        while (i < first && !firstFound_.compare_exchange_weak(first, i)) {
        }
    }

    std::span<const Look> looks_;
    std::span<const std::uint8_t> plain_;
    std::int32_t width_, height_;
    bool everyLook_;
    bool screened_;
    std::vector<std::size_t> order_;  // the looks' places in the plan, in the order handed out
    std::vector<bool> skipped_;       // looks that cannot find a code the marks allow: not run
    std::vector<std::vector<FoundCode>> found_;
    std::vector<std::exception_ptr> failed_;
    std::atomic<std::size_t> next_{0};        // the next place in order_ to hand out
    std::atomic<std::size_t> firstFound_;     // the first look in the plan that found a code
};

// The picture read with the looks (see LookRun).
std::vector<FoundCode> Read(const GreyPicture& picture, std::span<const Look> looks, bool everyLook, bool screened) {
    detail::CheckPicture(picture);
    // The picture's own pixels when its rows have no gaps, else a copy without them, shared by
    // every look; each look's own copy lives only while zbar reads it.
    const std::size_t area = static_cast<std::size_t>(picture.width) * static_cast<std::size_t>(picture.height);
    std::optional<PackedGrey> packed;
    if (picture.stride != static_cast<std::size_t>(picture.width)) packed = detail::Packed(picture);
    const std::span<const std::uint8_t> plain = packed ? std::span<const std::uint8_t>(packed->pixels)
                                                       : picture.pixels.first(area);
    std::vector<FoundCode> found = LookRun(looks, plain, picture.width, picture.height, everyLook, screened).Run();
    PutInReadingOrder(found);
    return found;
}

}  // namespace

std::vector<FoundCode> ReadCodes(const GreyPicture& picture) {
    detail::CheckPicture(picture);
    const std::int64_t area = std::int64_t{picture.width} * picture.height;
    if (area > kHugeArea) {
        const std::size_t count = static_cast<std::size_t>(area);
        std::optional<PackedGrey> packed;
        if (picture.stride != static_cast<std::size_t>(picture.width)) packed = detail::Packed(picture);
        PackedGrey halved = detail::Halved(packed ? std::span<const std::uint8_t>(packed->pixels)
                                                  : picture.pixels.first(count),
                                           picture.width, picture.height);
        packed.reset();
        std::vector<FoundCode> found =
            ReadCodes({halved.pixels, halved.width, halved.height, static_cast<std::size_t>(halved.width)});
        const detail::LookScale scale = detail::ScaleOf(Look::Halved);
        for (FoundCode& code : found)
            for (Point& p : code.corners) p = {p.x * scale.numerator / scale.denominator, p.y * scale.numerator / scale.denominator};
        return found;
    }
    return Read(picture, area >= kLargeArea ? kLargePlan : kPlan, false, true);
}

std::vector<FoundCode> ReadCodesWith(const GreyPicture& picture, std::span<const Look> looks, bool everyLook) {
    return Read(picture, looks, everyLook, false);
}

}  // namespace pixmond::reading
