// Replay channel to a simulator, as a stand-in: no simulator is attached to
// this build. The replay file name is remembered per process; starting a
// replay (CCommunicator::Send with code 2) marks it started for the file
// and records the message; nothing is sent anywhere. Event traces are
// recorded likewise, so the editor's trace-back path runs end to end and
// tests can see what would have been sent.
#pragma once

#include <string>
#include <vector>

#include "nsim/store/ChangeStore.h"

namespace NSim {

const std::string& getReplayFileName();
void setReplayFileName(const std::string& name);
// Whether a replay was started (any group when group is 0).
int isReplayStarted(int group = 0);
// Stops the replay; 1 when one was running.
int replayStop(int group = 0);

class CCommunicator
{
  public:
    struct SMessage
    {
        std::string text;
        int code = 0;
    };
    // code 2 starts a replay of the file named by text. Returns 1.
    static int Send(const std::string& text, int code, const void* extra = nullptr);
    // Asks the simulator to trace where value of signal came from at time.
    static int EventTrace(const std::string& signal, const std::string& value, const std::string& replayFile,
                          SimTime time, const char* extra = nullptr);
    static const std::vector<SMessage>& Sent();
    static void ClearSent();
};

} // namespace NSim
