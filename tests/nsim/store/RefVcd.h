// A deliberately plain second reader of value change dumps, used only to
// check the real one: whole file in memory, one token at a time, every
// change kept as text until the end, then normalized in one obvious pass.
#pragma once

#include <string>

namespace RefVcd {

// The normalized dump of text, or "" with error set when it cannot be read.
std::string Dump(const std::string& text, std::string& error);

} // namespace RefVcd
