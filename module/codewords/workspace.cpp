/*
 * Owns one EncodeBuffers through a pointer; moves are defaulted, so a moved-from workspace holds
 * none until Buffers makes a fresh one.
 */
#include "pixmond/workspace.h"

#include "codewords/encode_buffers.h"

namespace pixmond {

Workspace::Workspace() : buffers_(std::make_unique<EncodeBuffers>()) {}
Workspace::~Workspace() = default;
Workspace::Workspace(Workspace&& other) noexcept = default;
Workspace& Workspace::operator=(Workspace&& other) noexcept = default;

EncodeBuffers& WorkspaceAccess::Buffers(Workspace& workspace) {
    if (!workspace.buffers_) workspace.buffers_ = std::make_unique<EncodeBuffers>();
    return *workspace.buffers_;
}

}  // namespace pixmond
