#include "cli/batch.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <deque>
#include <map>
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
#include "cli/exit_status.h"
#include "pixmond/failure.h"
#include "pixmond/readback/logo_picture.h"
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
    std::uint64_t sequence = 0;  // 0, 1, 2, ... in list order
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

    // A line that failed for want of memory, said without allocating any.
    void ReportNoMemory(std::uint64_t line) {
        const std::lock_guard lock(mutex_);
        ClearBarLocked();
        std::fprintf(stderr, "pixmond-cli: line %llu: out of memory\n", static_cast<unsigned long long>(line));
        std::fflush(stderr);
    }

    void Progress(const std::string& bar) {
        if (!progressBar_) return;
        const std::lock_guard lock(mutex_);
        if (escapes_) {
            std::fprintf(stderr, "\r%s\x1b[K", bar.c_str());
        } else {
            // A console without escape sequences: spaces wipe what a longer bar left.
            std::fprintf(stderr, "\r%s%*s", bar.c_str(), static_cast<int>(shownLength_ > bar.size() ? shownLength_ - bar.size() : 0), "");
            shownLength_ = bar.size();
        }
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
        if (escapes_) {
            std::fputs("\r\x1b[K", stderr);
        } else {
            std::fprintf(stderr, "\r%*s\r", static_cast<int>(shownLength_), "");
            shownLength_ = 0;
        }
        barShown_ = false;
    }

    std::mutex mutex_;
    bool progressBar_;
    bool escapes_ = TerminalTakesEscapes(stderr);
    bool barShown_ = false;
    std::size_t shownLength_ = 0;  // the bar last shown, in bytes, without escape sequences
};

// A failed line's report, waiting for its turn.
struct LineReport {
    std::uint64_t line = 0;
    std::string problem;  // empty when there was no memory to say more
};

// The failed lines are said in list order, whichever encoder finishes first: a chunk's reports
// wait until every chunk before it has been said. Only failures wait, never pictures.
class OrderedReports {
public:
    explicit OrderedReports(Console& console) : console_(console) {}

    // The reports of chunk `sequence`, in order, taken out of reports. Every chunk an encoder
    // took comes here once, with or without failures.
    void Done(std::uint64_t sequence, std::vector<LineReport>& reports) {
        const std::lock_guard lock(mutex_);
        if (sequence != next_) {
            try {
                waiting_.emplace(sequence, std::move(reports));
            } catch (const std::bad_alloc&) {
                SayLocked(reports);  // out of turn rather than not at all
            }
            reports.clear();
            return;
        }
        SayLocked(reports);
        reports.clear();
        ++next_;
        for (auto it = waiting_.begin(); it != waiting_.end() && it->first == next_; it = waiting_.erase(it), ++next_)
            SayLocked(it->second);
    }

    // Says what still waits, in order: after an interrupt some chunks never came.
    void Flush() {
        const std::lock_guard lock(mutex_);
        for (auto& [sequence, reports] : waiting_) SayLocked(reports);
        waiting_.clear();
    }

private:
    // A thread lets no exception out: with no memory for a report (or none for the problem
    // itself, which is then empty), a short one that needs none.
    void SayLocked(const std::vector<LineReport>& reports) {
        for (const LineReport& r : reports) {
            if (!r.problem.empty()) {
                try {
                    console_.Report("pixmond-cli: line " + std::to_string(r.line) + ": " + r.problem);
                    continue;
                } catch (const std::bad_alloc&) {
                }
            }
            console_.ReportNoMemory(r.line);
        }
    }

    std::mutex mutex_;
    Console& console_;
    std::uint64_t next_ = 0;
    std::map<std::uint64_t, std::vector<LineReport>> waiting_;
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
        CloseFile(fd);
        RemoveFile(probe);
        return;
    }
    throw OutputError("cannot write into '" + dir + "': " + std::strerror(errno));
}

// A worker's own buffers, kept from one line to the next.
struct WorkerBuffers {
    PictureWorkspace picture;
    std::string converted;  // a GB18030 line in UTF-8
};

// Why a line has no picture, which decides the program's status.
enum class LineFault {
    None,
    Refused,   // the module refused the text, or its picture could not be written
    Usage,     // the options' fault rather than the line's (a size too small for its code)
    Internal,  // out of memory, or the program's own fault
};

struct LineOutcome {
    LineFault fault = LineFault::None;
    std::string problem;  // empty when written
};

// A GB18030 list's line is converted here, on the encoder's thread.
LineOutcome MakeLine(const BatchSettings& s, const Job& job, std::uint64_t lineCount, ListEncoding encoding,
                     WorkerBuffers& buffers) {
    if (job.tooLong)
        return {LineFault::Refused,
                "the line holds more than " + std::to_string(kMaxTextBytes) + " bytes; no QR code holds that much"};
    try {
        std::string& converted = buffers.converted;
        if (encoding == ListEncoding::Gb18030) {
            try {
                ToUtf8(job.text, converted);
            } catch (const ModuleFailure& e) {
                return {LineFault::Refused, "the line has no Unicode form: " + std::string(e.what())};
            }
        }
        const std::string& text = encoding == ListEncoding::Gb18030 ? converted : job.text;
        if (const auto fault = FindUtf8Fault(text))
            return {LineFault::Refused, "the line is not valid UTF-8: " + InvalidUtf8Message(*fault)};
        const PictureRequest request{text, s.picture, false};
        const Picture picture = EncodePicture(request, buffers.picture);
        const std::string name = LineFileStem(job.line, lineCount) + "." + std::string(render::FormatInfo(s.picture.format).extension);
        WritePictureFile(picture, request, Utf8Of(Utf8Path(s.dir) / name), buffers.picture);
        return {};
    } catch (const ModuleFailure& e) {
        return {e.kind() == FailureKind::Internal ? LineFault::Internal : LineFault::Refused, RefusalText(e)};
    } catch (const std::bad_alloc&) {
        return {LineFault::Internal, "out of memory"};
    } catch (const InputError& e) {
        return {LineFault::Usage, e.what()};
    } catch (const OutputError& e) {
        return {LineFault::Refused, e.what()};
    } catch (const readback::UnreadableWithLogo& e) {
        return {LineFault::Refused, e.what()};
    } catch (const std::exception& e) {
        return {LineFault::Internal, "internal error: " + std::string(e.what())};
    }
}

// The list, opened and measured, and the folder made ready; throws InputError or OutputError.
struct OpenedList {
    std::optional<BatchList> list;
    std::FILE* file = nullptr;  // the list from its start, for the lines
    ListSize size;
};

void OpenList(const BatchSettings& s, OpenedList& opened) {
    opened.list.emplace(s.file);
    opened.size = MeasureList(opened.list->FromStart());
    if (opened.size.lines == 0) throw InputError(opened.list->Shown() + " is empty");
    if (opened.size.texts == 0) throw InputError(opened.list->Shown() + " holds only empty lines");
    opened.file = opened.list->FromStart();
    PrepareFolder(s.dir);
}

// One batch under way: the reader (the calling thread) hands chunks of lines to the encoders;
// the ticker takes the termination signals and redraws the progress bar.
class BatchRun {
public:
    BatchRun(const BatchSettings& s, OpenedList& opened)
        : s_(s),
          opened_(opened),
          // No more encoders than lines: the others would only start and wait.
          jobs_(static_cast<unsigned>(std::clamp<std::uint64_t>(s.jobs, 1, opened.size.texts))),
          // Chunks of up to 32 lines, smaller for a short list so that every thread gets a share.
          queue_(2 * static_cast<std::size_t>(jobs_) + 2,
                 static_cast<std::size_t>(std::clamp<std::uint64_t>(opened.size.texts / (4 * jobs_), 1, 32))),
          console_(s.progressBar),
          reports_(console_) {}
    // Normally after Finish; after an exception (no memory), the threads are stopped and joined
    // here rather than left running.
    ~BatchRun();
    BatchRun(const BatchRun&) = delete;
    BatchRun& operator=(const BatchRun&) = delete;

    // Starts the ticker and as many encoders as the system allows, at least one; false (with
    // the reason on standard error) when it allows none.
    bool StartThreads();
    // Reads the lines into chunks for the encoders; false on a read error (reported).
    bool ReadLines();
    // Waits for the encoders and the ticker, then gives the summary line and the status.
    int Finish(bool listWhole);

private:
    void Tick();
    void Encode();
    void EncodeLines();
    void EndTicker();
    bool CannotStart(const std::system_error& e);

    const BatchSettings& s_;
    OpenedList& opened_;
    const unsigned jobs_;
    // Every thread holds the ending signals back; the ticker takes them, so an interrupt lets
    // the pictures in progress finish instead of leaving half of one.
    std::optional<TerminationSignalsHeld> signals_{std::in_place};
    const Clock::time_point start_ = Clock::now();
    ChunkQueue queue_;
    Console console_;
    OrderedReports reports_;
    std::uint64_t nextSequence_ = 0;  // the reader's
    Counts counts_;
    std::atomic<std::uint64_t> internal_{0};
    std::atomic<bool> noMemory_{false};  // an encoder could not start its work
    std::uint64_t skipped_ = 0;
    std::atomic<bool> finished_{false};
    std::atomic<int> interruptedBy_{0};
    std::mutex tickMutex_;
    std::condition_variable tickWake_;
    std::thread ticker_;
    std::vector<std::thread> workers_;
};

BatchRun::~BatchRun() {
    queue_.Stop();
    for (std::thread& t : workers_)
        if (t.joinable()) t.join();
    if (ticker_.joinable()) EndTicker();
}

bool BatchRun::CannotStart(const std::system_error& e) {
    signals_.reset();
    std::fprintf(stderr, "pixmond-cli: cannot start a thread for the batch: %s\n", e.what());
    return false;
}

// Threads may be refused (a process limit, no memory for a stack): without the ticker or any
// encoder the run is refused before a picture is made.
bool BatchRun::StartThreads() {
    try {
        ticker_ = std::thread([this] { Tick(); });
    } catch (const std::system_error& e) {
        return CannotStart(e);
    }
    workers_.reserve(jobs_);
    for (unsigned i = 0; i < jobs_; ++i) {
        try {
            workers_.emplace_back([this] { Encode(); });
        } catch (const std::system_error& e) {
            if (workers_.empty()) {
                EndTicker();
                return CannotStart(e);
            }
            console_.Report("pixmond-cli: started " + std::to_string(workers_.size()) + " of " +
                            std::to_string(jobs_) + " threads; the system allows no more (" + e.what() + ")");
            break;
        }
    }
    return true;
}

// The ticker looks for a signal and redraws the bar ten times a second, and is woken at the
// end rather than left to finish its wait: a short batch does not wait out a tenth of a second.
// Its last look, after the end, draws the bar whole, however short the batch.
void BatchRun::Tick() {
    std::unique_lock lock(tickMutex_);
    for (bool last = false; !last;) {
        last = finished_.load();
        lock.unlock();
        if (const int signal = signals_->Take(std::chrono::milliseconds(0))) {
            interruptedBy_ = signal;
            queue_.Stop();
        }
        const double seconds = std::chrono::duration<double>(Clock::now() - start_).count();
        try {
            console_.Progress(ProgressText(counts_.written + counts_.failed, opened_.size.texts, seconds));
        } catch (const std::bad_alloc&) {
            // No memory to draw the bar this time: the next tick tries again.
        }
        lock.lock();
        if (!last) tickWake_.wait_for(lock, std::chrono::milliseconds(100), [&] { return finished_.load(); });
    }
}

void BatchRun::EndTicker() {
    {
        const std::lock_guard lock(tickMutex_);
        finished_ = true;
    }
    tickWake_.notify_all();
    ticker_.join();
}

// An encoder that has no memory for its own buffers stops the batch: it ends with the
// internal-error status rather than waiting for encoders that cannot work.
void BatchRun::Encode() {
    try {
        EncodeLines();
    } catch (const std::bad_alloc&) {
        noMemory_ = true;
        queue_.Stop();
    }
}

// The UTF-8 entry is reentrant: threads share nothing, each has buffers of its own. An
// interrupt ends the chunk after the picture in progress.
void BatchRun::EncodeLines() {
    WorkerBuffers buffers;
    std::vector<LineReport> reports;
    for (Chunk* chunk = queue_.Next(nullptr); chunk; chunk = queue_.Next(chunk)) {
        for (std::size_t i = 0; i < chunk->used && !queue_.Stopped(); ++i) {
            const Job& job = chunk->jobs[i];
            LineOutcome outcome;
            try {
                outcome = MakeLine(s_, job, opened_.size.lines, opened_.list->encoding(), buffers);
            } catch (const std::bad_alloc&) {
                outcome.fault = LineFault::Internal;  // not even its report had memory
            }
            if (outcome.fault == LineFault::None) {
                ++counts_.written;
                continue;
            }
            ++counts_.failed;
            if (outcome.fault == LineFault::Usage) ++counts_.usage;
            if (outcome.fault == LineFault::Internal) ++internal_;
            try {
                reports.push_back({job.line, std::move(outcome.problem)});
            } catch (const std::bad_alloc&) {
                console_.ReportNoMemory(job.line);  // said now, out of turn, rather than lost
            }
        }
        reports_.Done(chunk->sequence, reports);
    }
}

bool BatchRun::ReadLines() {
    try {
        LineReader reader(opened_.file);
        std::uint64_t line = 0;
        Chunk* chunk = queue_.TakeFree();
        // Each line is read into the chunk's next slot, which an empty line leaves free.
        while (chunk && reader.Next(chunk->jobs[chunk->used].text, chunk->jobs[chunk->used].tooLong)) {
            Job& job = chunk->jobs[chunk->used];
            job.line = ++line;
            if (job.text.empty() && !job.tooLong) {
                ++skipped_;
                continue;
            }
            if (++chunk->used < chunk->jobs.size()) continue;
            chunk->sequence = nextSequence_++;
            chunk = queue_.Push(chunk) ? queue_.TakeFree() : nullptr;
        }
        if (chunk && chunk->used > 0) {
            chunk->sequence = nextSequence_++;
            queue_.Push(chunk);
        }
        return true;
    } catch (const InputError& e) {
        console_.Report("pixmond-cli: " + std::string(e.what()));
        queue_.Stop();
        return false;
    }
}

int BatchRun::Finish(bool listWhole) {
    queue_.Close();
    for (std::thread& t : workers_) t.join();
    EndTicker();
    reports_.Flush();
    console_.ClearBar();
    signals_.reset();
    if (noMemory_) std::fputs("pixmond-cli: out of memory\n", stderr);

    const double seconds = std::chrono::duration<double>(Clock::now() - start_).count();
    char summary[200];
    std::snprintf(summary, sizeof summary, "%s%llu written, %llu skipped (empty), %llu failed, %.2f s, list in %s",
                  interruptedBy_ ? "interrupted: " : "", static_cast<unsigned long long>(counts_.written.load()),
                  static_cast<unsigned long long>(skipped_), static_cast<unsigned long long>(counts_.failed.load()),
                  seconds, std::string(ListEncodingName(opened_.list->encoding())).c_str());
    console_.Report("pixmond-cli: " + std::string(summary));
    if (interruptedBy_) return 128 + interruptedBy_;
    if (internal_ || noMemory_) return kInternalError;
    if (!listWhole || counts_.usage) return kUsageError;
    return counts_.failed ? kRefused : kWritten;
}

}  // namespace

std::string LineFileStem(std::uint64_t lineNumber, std::uint64_t lineCount) {
    const std::size_t width = std::max<std::size_t>(4, std::to_string(lineCount).size());
    std::string digits = std::to_string(lineNumber);
    return std::string(width > digits.size() ? width - digits.size() : 0, '0') + digits;
}

int RunBatch(const BatchSettings& s) {
    OpenedList opened;
    try {
        OpenList(s, opened);
    } catch (const std::runtime_error& e) {
        std::fprintf(stderr, "pixmond-cli: %s\n", e.what());
        return kUsageError;
    }
    BatchRun run(s, opened);
    if (!run.StartThreads()) return kUsageError;
    const bool listWhole = run.ReadLines();
    return run.Finish(listWhole);
}

}  // namespace pixmond::cli
