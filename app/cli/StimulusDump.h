// pellivar-cli dump DOC.toc: a document's stimulus, generators expanded.
#pragma once

#include <cstdio>
#include <string>

#include "nsim/store/ChangeStore.h"

namespace NCli {

struct SStimulusRange
{
    bool given = false;
    NSim::SimTime start = 0;
    NSim::SimTime end = 0;
};

// "START:END" in resolution units; false for anything else.
bool ParseRange(const std::string& text, SStimulusRange& out);

// Reads the document and writes its stimulus to out; errors go to err.
// 0 on success, 1 when the document cannot be read or a script fails.
int DumpStimulus(const std::string& path, const SStimulusRange& range, std::FILE* out, std::FILE* err);

} // namespace NCli
