#pragma once
// The scratch memory of encoding, owned by the caller.
//
// An encode grows a few buffers (data bits, code words, the packed lines the masks are rated
// on; about 25 KB for the largest symbol). Handed the same Workspace, encodes one after another
// reuse them and allocate nothing but the symbol they return. A worker that makes many symbols
// keeps one Workspace for its life; a call without one makes its own and frees it on return.
//
// One Workspace serves one call at a time: threads that encode at once each need their own.
// It is not kept in thread-local storage on purpose: on Windows (MinGW) a thread's thread_local
// blocks are freed before their destructors run, which corrupts the heap when a thread ends.

#include <memory>

namespace pixmond {

struct EncodeBuffers;

class Workspace {
public:
    Workspace();
    ~Workspace();
    Workspace(Workspace&& other) noexcept;
    Workspace& operator=(Workspace&& other) noexcept;
    Workspace(const Workspace&) = delete;
    Workspace& operator=(const Workspace&) = delete;

private:
    friend struct WorkspaceAccess;
    std::unique_ptr<EncodeBuffers> buffers_;
};

}  // namespace pixmond
