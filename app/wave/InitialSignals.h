#pragma once
// The rows a dump opens with when it has no signal list: the signals of its
// top scope, so that the first picture is not empty.
#include <cstddef>
#include <string>
#include <vector>

// From names in file order ("/tb/dut/q<7:0>"): the signals of the first scope
// that holds any, in file order; when it holds fewer than four (a wrapper
// with a clock), also those of the scopes right below it. At most limit.
std::vector<std::string> PwInitialSignals(const std::vector<std::string>& names, std::size_t limit = 64);
