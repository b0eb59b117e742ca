/*
 * Keeps one record per process that the free functions and CCommunicator share: the replay file
 * name, the started flag and the messages. Send can set the name and flag while it adds a message;
 * replayStop clears only the flag, so name and messages outlast a stopped replay.
 */
#include "nsim/core/Replay.h"

namespace NSim {

namespace {

struct SReplay
{
    std::string file;
    bool started = false;
    std::vector<CCommunicator::SMessage> sent;
};

SReplay& replay()
{
    static SReplay r;
    return r;
}

} // namespace

const std::string& getReplayFileName()
{
    return replay().file;
}

void setReplayFileName(const std::string& name)
{
    replay().file = name;
}

int isReplayStarted(int)
{
    return replay().started ? 1 : 0;
}

int replayStop(int)
{
    const bool was = replay().started;
    replay().started = false;
    return was ? 1 : 0;
}

int CCommunicator::Send(const std::string& text, int code, const void*)
{
    replay().sent.push_back({text, code});
    // An empty text is still recorded, but it neither starts a replay nor overwrites the
    // remembered name.
    if (code == 2 && !text.empty()) {
        replay().file = text;
        replay().started = true;
    }
    return 1;
}

int CCommunicator::EventTrace(const std::string& signal, const std::string& value,
                              const std::string& replayFile, SimTime time, const char*)
{
    replay().sent.push_back(
        {"trace " + signal + " " + value + " " + replayFile + " " + std::to_string(time), 3});
    return 1;
}

const std::vector<CCommunicator::SMessage>& CCommunicator::Sent()
{
    return replay().sent;
}

void CCommunicator::ClearSent()
{
    replay().sent.clear();
}

} // namespace NSim
