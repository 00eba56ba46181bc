#include "cli/batch.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <deque>
#include <filesystem>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "cli/batch_list.h"
#include "cli/io.h"
#include "cli/platform.h"
#include "cli/render.h"
#include "pixmond/failure.h"
#include "pixmond/gb18030.h"

namespace pixmond::cli {
namespace {

using Clock = std::chrono::steady_clock;

struct Job {
    std::uint64_t line = 0;
    std::string text;
    bool tooLong = false;
};

// The reader runs ahead of the encoders by at most a few lines, whatever the file's length.
class JobQueue {
public:
    explicit JobQueue(std::size_t capacity) : capacity_(capacity) {}

    // False once stopped: the job is dropped.
    bool Push(Job job) {
        std::unique_lock lock(mutex_);
        notFull_.wait(lock, [&] { return stopped_ || jobs_.size() < capacity_; });
        if (stopped_) return false;
        jobs_.push_back(std::move(job));
        notEmpty_.notify_one();
        return true;
    }

    // Nothing once closed and drained, or stopped.
    std::optional<Job> Pop() {
        std::unique_lock lock(mutex_);
        notEmpty_.wait(lock, [&] { return stopped_ || closed_ || !jobs_.empty(); });
        if (stopped_ || jobs_.empty()) return std::nullopt;
        Job job = std::move(jobs_.front());
        jobs_.pop_front();
        notFull_.notify_one();
        return job;
    }

    void Close() {
        const std::lock_guard lock(mutex_);
        closed_ = true;
        notEmpty_.notify_all();
    }

    void Stop() {
        const std::lock_guard lock(mutex_);
        stopped_ = true;
        jobs_.clear();
        notEmpty_.notify_all();
        notFull_.notify_all();
    }

private:
    std::mutex mutex_;
    std::condition_variable notFull_, notEmpty_;
    std::deque<Job> jobs_;
    std::size_t capacity_;
    bool closed_ = false;
    bool stopped_ = false;
};

// Standard error, shared by the encoders' reports and the progress bar, which is redrawn
// below the reports instead of being mixed into them.
class Console {
public:
    explicit Console(bool progressBar) : progressBar_(progressBar) {}

    void Report(const std::string& text) {
        const std::lock_guard lock(mutex_);
        ClearBarLocked();
        std::fprintf(stderr, "%s\n", text.c_str());
        std::fflush(stderr);
    }

    void Progress(const std::string& bar) {
        if (!progressBar_) return;
        const std::lock_guard lock(mutex_);
        std::fprintf(stderr, "\r%s\x1b[K", bar.c_str());
        std::fflush(stderr);
        barShown_ = true;
    }

    void ClearBar() {
        const std::lock_guard lock(mutex_);
        ClearBarLocked();
    }

private:
    void ClearBarLocked() {
        if (!barShown_) return;
        std::fputs("\r\x1b[K", stderr);
        barShown_ = false;
    }

    std::mutex mutex_;
    bool progressBar_;
    bool barShown_ = false;
};

struct Counts {
    std::atomic<std::uint64_t> written{0};
    std::atomic<std::uint64_t> failed{0};
};

std::string MinutesSeconds(double seconds) {
    const auto s = static_cast<long long>(seconds + 0.5);
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%lld:%02lld", s / 60, s % 60);
    return buffer;
}

std::string ProgressText(std::uint64_t done, std::uint64_t total, double seconds) {
    constexpr std::uint64_t kWidth = 30;
    const std::uint64_t filled = total ? std::min(kWidth, done * kWidth / total) : kWidth;
    std::string bar(1, '[');
    bar.append(filled, '#');
    bar.append(kWidth - filled, '-');
    bar += "] ";
    bar += std::to_string(done) + "/" + std::to_string(total);
    if (seconds > 0 && done > 0) {
        const double rate = done / seconds;
        bar += "  " + std::to_string(static_cast<long long>(rate)) + "/s  " +
               MinutesSeconds(static_cast<double>(total - done) / rate) + " left";
    }
    return bar;
}

struct ListSize {
    std::uint64_t lines = 0;
    std::uint64_t texts = 0;  // lines that are not empty
};

ListSize MeasureList(std::FILE* file) {
    ListSize size;
    LineReader reader(file);
    std::string line;
    bool tooLong = false;
    while (reader.Next(line, tooLong)) {
        ++size.lines;
        if (!line.empty()) ++size.texts;
    }
    return size;
}

void PrepareFolder(const std::string& dir) {
    std::error_code ec;
    std::filesystem::create_directories(Utf8Path(dir), ec);
    if (!std::filesystem::is_directory(Utf8Path(dir)))
        throw OutputError("cannot make the folder '" + dir + "': " + (ec ? ec.message() : "a file has that name"));
    // Permissions alone do not tell (root, read-only mounts): try it.
    std::string probe;
    const int fd = CreateUniqueFile(Utf8Of(Utf8Path(dir) / ".pixmond-probe."), probe);
    if (fd >= 0) {
        ::close(fd);
        RemoveFile(probe);
        return;
    }
    throw OutputError("cannot write into '" + dir + "': " + std::strerror(errno));
}

// Empty when the line's picture was written; otherwise what went wrong.
std::string MakeLine(const BatchSettings& s, const Job& job, std::uint64_t lineCount) {
    if (job.tooLong)
        return "the line holds more than " + std::to_string(kMaxTextBytes) + " bytes; no QR code holds that much";
    try {
        if (const auto fault = FindUtf8Fault(job.text)) return "the line is not valid UTF-8: " + InvalidUtf8Message(*fault);
        const PictureRequest request{job.text, s.level, s.size, s.background, s.foreground, s.type, false};
        const Picture picture = EncodePicture(request);
        const std::string name = LineFileStem(job.line, lineCount) + "." + std::string(TypeExtension(s.type));
        WritePictureFile(picture, request, Utf8Of(Utf8Path(s.dir) / name));
        return {};
    } catch (const ModuleFailure& e) {
        return RefusalText(e);
    } catch (const std::bad_alloc&) {
        return "out of memory";
    } catch (const std::exception& e) {
        return e.what();
    }
}

}  // namespace

std::string LineFileStem(std::uint64_t lineNumber, std::uint64_t lineCount) {
    const std::size_t width = std::max<std::size_t>(4, std::to_string(lineCount).size());
    std::string digits = std::to_string(lineNumber);
    return std::string(width > digits.size() ? width - digits.size() : 0, '0') + digits;
}

int RunBatch(const BatchSettings& s) {
    std::optional<BatchList> list;
    std::FILE* file = nullptr;
    ListSize size;
    try {
        list.emplace(s.file);
        size = MeasureList(list->FromStart());
        if (size.lines == 0) throw InputError(list->Shown() + " is empty");
        if (size.texts == 0) throw InputError(list->Shown() + " holds only empty lines");
        file = list->FromStart();
        PrepareFolder(s.dir);
    } catch (const std::runtime_error& e) {
        std::fprintf(stderr, "pixmond-cli: %s\n", e.what());
        return 2;
    }

    // Every thread holds the ending signals back; the ticker takes them, so an interrupt lets
    // the pictures in progress finish instead of leaving half of one.
    std::optional<TerminationSignalsHeld> signals(std::in_place);

    const auto start = Clock::now();
    const unsigned jobs = std::max(1u, s.jobs);
    JobQueue queue(4 * static_cast<std::size_t>(jobs));
    Console console(s.progressBar);
    Counts counts;
    std::atomic<bool> finished{false};
    std::atomic<int> interruptedBy{0};

    std::thread ticker([&] {
        while (!finished.load()) {
            if (const int signal = signals->Take(std::chrono::milliseconds(100))) {
                interruptedBy = signal;
                queue.Stop();
            }
            const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
            console.Progress(ProgressText(counts.written + counts.failed, size.texts, seconds));
        }
    });
    std::vector<std::thread> workers;
    for (unsigned i = 0; i < jobs; ++i)
        workers.emplace_back([&] {
            // The UTF-8 entry is reentrant: threads share nothing.
            while (std::optional<Job> job = queue.Pop()) {
                const std::string problem = MakeLine(s, *job, size.lines);
                if (problem.empty()) {
                    ++counts.written;
                } else {
                    ++counts.failed;
                    console.Report("pixmond-cli: line " + std::to_string(job->line) + ": " + problem);
                }
            }
        });

    std::uint64_t skipped = 0;
    int status = 0;
    try {
        LineReader reader(file);
        Job job;
        while (reader.Next(job.text, job.tooLong)) {
            ++job.line;
            if (job.text.empty() && !job.tooLong) {
                ++skipped;
                continue;
            }
            if (!queue.Push(job)) break;
        }
    } catch (const InputError& e) {
        console.Report("pixmond-cli: " + std::string(e.what()));
        queue.Stop();
        status = 2;
    }
    queue.Close();
    for (std::thread& t : workers) t.join();
    finished = true;
    ticker.join();
    console.ClearBar();
    signals.reset();

    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    char summary[200];
    std::snprintf(summary, sizeof summary, "%s%llu written, %llu skipped (empty), %llu failed, %.2f s",
                  interruptedBy ? "interrupted: " : "", static_cast<unsigned long long>(counts.written.load()),
                  static_cast<unsigned long long>(skipped), static_cast<unsigned long long>(counts.failed.load()),
                  seconds);
    console.Report("pixmond-cli: " + std::string(summary));
    if (interruptedBy) return 128 + interruptedBy;
    if (status) return status;
    return counts.failed ? 1 : 0;
}

}  // namespace pixmond::cli
