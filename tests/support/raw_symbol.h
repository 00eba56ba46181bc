#pragma once
// Symbols the module's entries do not make, built from its lower-level pieces for readers' tests.

#include <string_view>

#include "pixmond/gb18030.h"

namespace testsupport {

// A byte-mode symbol carrying these bytes as they are, at level 'L', 'M', 'Q' or 'H': what a
// code made from a GBK text without an ECI header carries. The entries would turn a GB18030
// text into UTF-8 first.
pixmond::ByteMatrix SymbolOfBytes(std::string_view bytes, char level);

}  // namespace testsupport
