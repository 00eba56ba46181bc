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
#include <system_error>
#include <thread>
#include <vector>

#include "cli/batch_list.h"
#include "cli/io.h"
#include "cli/platform.h"
#include "cli/render.h"
#include "pixmond/failure.h"
#include "pixmond/text.h"

namespace pixmond::cli {
namespace {

using Clock = std::chrono::steady_clock;

struct Job {
    std::uint64_t line = 0;
    std::string text;
    bool tooLong = false;
};

// Lines travel in chunks, so that threads meet once a chunk instead of once a line. A fixed set
// of chunks goes round between the reader and the encoders: their texts keep their memory from
// one use to the next, and the reader runs ahead by at most that set, whatever the file's length.
struct Chunk {
    std::vector<Job> jobs;  // jobs[0 .. used) hold lines
    std::size_t used = 0;
};

class ChunkQueue {
public:
    ChunkQueue(std::size_t chunks, std::size_t linesEach) : chunks_(chunks) {
        for (Chunk& c : chunks_) {
            c.jobs.resize(linesEach);
            free_.push_back(&c);
        }
    }

    // An empty chunk for the reader; null once stopped.
    Chunk* TakeFree() {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [&] { return stopped_ || !free_.empty(); });
        if (stopped_) return nullptr;
        Chunk* c = free_.back();
        free_.pop_back();
        c->used = 0;
        return c;
    }

    // False once stopped: the chunk's lines are dropped.
    bool Push(Chunk* chunk) {
        const std::lock_guard lock(mutex_);
        if (stopped_) return false;
        full_.push_back(chunk);
        changed_.notify_all();
        return true;
    }

    // A chunk of lines for an encoder, after giving back the one it has done (or null); null
    // once closed and drained, or stopped.
    Chunk* Next(Chunk* done) {
        std::unique_lock lock(mutex_);
        if (done) {
            free_.push_back(done);
            changed_.notify_all();
        }
        changed_.wait(lock, [&] { return stopped_ || closed_ || !full_.empty(); });
        if (stopped_ || full_.empty()) return nullptr;
        Chunk* c = full_.front();
        full_.pop_front();
        return c;
    }

    void Close() {
        const std::lock_guard lock(mutex_);
        closed_ = true;
        changed_.notify_all();
    }

    void Stop() {
        const std::lock_guard lock(mutex_);
        stopped_ = true;
        stopping_ = true;
        changed_.notify_all();
    }

    bool Stopped() const noexcept { return stopping_.load(std::memory_order_relaxed); }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<Chunk> chunks_;
    std::vector<Chunk*> free_;
    std::deque<Chunk*> full_;
    bool closed_ = false;
    bool stopped_ = false;
    std::atomic<bool> stopping_{false};  // stopped_, read between pictures without the lock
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
    // Lines refused for the command line's sake, not their text: a size too small for their code.
    std::atomic<std::uint64_t> usage{0};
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

// Empty when the line's picture was written; otherwise what went wrong, and usage set when it
// is the options' fault (InputError) rather than the line's.
// A worker's own buffers, kept from one line to the next.
struct WorkerBuffers {
    PictureWorkspace picture;
    std::string converted;  // a GB18030 line in UTF-8
};

// A GB18030 list's line is converted here, on the encoder's thread.

std::string MakeLine(const BatchSettings& s, const Job& job, std::uint64_t lineCount, ListEncoding encoding,
                     WorkerBuffers& buffers, bool& usage) {
    if (job.tooLong)
        return "the line holds more than " + std::to_string(kMaxTextBytes) + " bytes; no QR code holds that much";
    try {
        std::string& converted = buffers.converted;
        if (encoding == ListEncoding::Gb18030) {
            try {
                ToUtf8(job.text, converted);
            } catch (const ModuleFailure& e) {
                return "the line has no Unicode form: " + std::string(e.what());
            }
        }
        const std::string& text = encoding == ListEncoding::Gb18030 ? converted : job.text;
        if (const auto fault = FindUtf8Fault(text)) return "the line is not valid UTF-8: " + InvalidUtf8Message(*fault);
        const PictureRequest request{text, s.level, s.size, s.background, s.foreground, s.type, false, s.encoding};
        const Picture picture = EncodePicture(request, buffers.picture);
        const std::string name = LineFileStem(job.line, lineCount) + "." + std::string(TypeExtension(s.type));
        WritePictureFile(picture, request, Utf8Of(Utf8Path(s.dir) / name), buffers.picture);
        return {};
    } catch (const ModuleFailure& e) {
        return RefusalText(e);
    } catch (const std::bad_alloc&) {
        return "out of memory";
    } catch (const InputError& e) {
        usage = true;
        return e.what();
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
    // Chunks of up to 32 lines, smaller for a short list so that every thread gets a share.
    const auto chunkLines = static_cast<std::size_t>(std::clamp<std::uint64_t>(size.texts / (4 * jobs), 1, 32));
    ChunkQueue queue(2 * static_cast<std::size_t>(jobs) + 2, chunkLines);
    Console console(s.progressBar);
    Counts counts;
    std::atomic<bool> finished{false};
    std::atomic<int> interruptedBy{0};

    // Threads may be refused (a process limit, no memory for a stack): as many encoders start
    // as the system allows, at least one, and without the ticker or any encoder the run is
    // refused before a picture is made.
    const auto cannotStart = [&](const std::system_error& e) {
        signals.reset();
        std::fprintf(stderr, "pixmond-cli: cannot start a thread for the batch: %s\n", e.what());
        return 2;
    };
    // The ticker looks for a signal and redraws the bar ten times a second, and is woken at the
    // end rather than left to finish its wait: a short batch does not wait out a tenth of a second.
    // Its last look, after the end, draws the bar whole, however short the batch.
    std::mutex tickMutex;
    std::condition_variable tickWake;
    std::thread ticker;
    const auto tick = [&] {
        std::unique_lock lock(tickMutex);
        for (bool last = false; !last;) {
            last = finished.load();
            lock.unlock();
            if (const int signal = signals->Take(std::chrono::milliseconds(0))) {
                interruptedBy = signal;
                queue.Stop();
            }
            const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
            console.Progress(ProgressText(counts.written + counts.failed, size.texts, seconds));
            lock.lock();
            if (!last) tickWake.wait_for(lock, std::chrono::milliseconds(100), [&] { return finished.load(); });
        }
    };
    const auto endTicker = [&] {
        {
            const std::lock_guard lock(tickMutex);
            finished = true;
        }
        tickWake.notify_all();
        ticker.join();
    };
    const auto encode = [&] {
        // The UTF-8 entry is reentrant: threads share nothing, each has buffers of its own. An
        // interrupt ends the chunk after the picture in progress.
        WorkerBuffers buffers;
        for (Chunk* chunk = queue.Next(nullptr); chunk; chunk = queue.Next(chunk))
            for (std::size_t i = 0; i < chunk->used && !queue.Stopped(); ++i) {
                const Job& job = chunk->jobs[i];
                bool usage = false;
                const std::string problem = MakeLine(s, job, size.lines, list->encoding(), buffers, usage);
                if (problem.empty()) {
                    ++counts.written;
                } else {
                    ++counts.failed;
                    if (usage) ++counts.usage;
                    console.Report("pixmond-cli: line " + std::to_string(job.line) + ": " + problem);
                }
            }
    };
    try {
        ticker = std::thread(tick);
    } catch (const std::system_error& e) {
        return cannotStart(e);
    }
    std::vector<std::thread> workers;
    workers.reserve(jobs);
    for (unsigned i = 0; i < jobs; ++i) {
        try {
            workers.emplace_back(encode);
        } catch (const std::system_error& e) {
            if (workers.empty()) {
                endTicker();
                return cannotStart(e);
            }
            console.Report("pixmond-cli: started " + std::to_string(workers.size()) + " of " + std::to_string(jobs) +
                           " threads; the system allows no more (" + e.what() + ")");
            break;
        }
    }

    std::uint64_t skipped = 0;
    int status = 0;
    try {
        LineReader reader(file);
        std::uint64_t line = 0;
        Chunk* chunk = queue.TakeFree();
        // Each line is read into the chunk's next slot, which an empty line leaves free.
        while (chunk && reader.Next(chunk->jobs[chunk->used].text, chunk->jobs[chunk->used].tooLong)) {
            Job& job = chunk->jobs[chunk->used];
            job.line = ++line;
            if (job.text.empty() && !job.tooLong) {
                ++skipped;
                continue;
            }
            if (++chunk->used < chunk->jobs.size()) continue;
            chunk = queue.Push(chunk) ? queue.TakeFree() : nullptr;
        }
        if (chunk && chunk->used > 0) queue.Push(chunk);
    } catch (const InputError& e) {
        console.Report("pixmond-cli: " + std::string(e.what()));
        queue.Stop();
        status = 2;
    }
    queue.Close();
    for (std::thread& t : workers) t.join();
    endTicker();
    console.ClearBar();
    signals.reset();

    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    char summary[200];
    std::snprintf(summary, sizeof summary, "%s%llu written, %llu skipped (empty), %llu failed, %.2f s, list in %s",
                  interruptedBy ? "interrupted: " : "", static_cast<unsigned long long>(counts.written.load()),
                  static_cast<unsigned long long>(skipped), static_cast<unsigned long long>(counts.failed.load()),
                  seconds, std::string(ListEncodingName(list->encoding())).c_str());
    console.Report("pixmond-cli: " + std::string(summary));
    if (interruptedBy) return 128 + interruptedBy;
    if (status || counts.usage) return 2;
    return counts.failed ? 1 : 0;
}

}  // namespace pixmond::cli
