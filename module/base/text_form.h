#pragma once
// What the bytes of a text are, for the steps that treat the two entries' texts differently.

namespace pixmond {

// The GB18030 entry's code page, whose byte mode carries the text converted to UTF-8, or UTF-8,
// carried as it is. The other modes see only ASCII bytes, the same in both.
enum class TextForm { Gb18030, Utf8 };

}  // namespace pixmond
