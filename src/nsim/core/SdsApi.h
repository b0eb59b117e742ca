// Handle-based free functions of the library, as the comparison engine and
// the document use them. Handles come from g_groupMap, g_signalMap and
// g_dataMap. Functions answer 0 on failure unless noted.
#pragma once

#include <cstdint>
#include <string>

#include "nsim/store/ChangeStore.h"

namespace NSim {

class CSdsFile;

// A new empty group owned by the library until closeGroup; its handle.
int openGroup();
// Deletes a group made by openGroup (its signals go with it); for another
// group only its handle is dropped.
int closeGroup(int group);
// Connects the result file to the group; the data handle. The file is
// shared by every group that connects the same path.
int connectData(int group, const std::string& path, int fileType = 0);
int disconnectData(int group, int data);
// Frees every data base that no group holds any more.
void closeUnconnectedData();
CSdsFile* getDataBase(int data);

int getDataResolution(int data, std::string& text);
int getDataResolution(int data, char* text); // text holds at least 16 bytes
int setResolution(int group, const std::string& unit);
int getDataRange(int data, long& from, long& to);
int setTimeRange(int group, long from, long to);
int setTime(int group, long t);
int getSdsFileType(int data);
// Runs every custom generator of the group's set; 0 with message set to
// the first failure.
int expandCustomGenerators(int group, std::string& message);
int setSignalNameColor(int data, std::uint32_t colour);
// Information item of a data file by path (connected or not): 0 the time
// scale text, 1 the instance name file, 2 version, 3 date.
int sdsGetDataInfo(const std::string& path, int item, std::string& out, int flags = 0);
// The top scope's name of a data base ("" when it has none).
std::string getTopLevelMasterName(int data);

// Signal names of a data base, in declaration order.
int sdsStartSignalNameGen(int data);
int sdsGenNextSignalName(int data, std::string& name);
int sdsGenNextSignalName(int data, char* name); // name holds 2048 bytes
int isDataSignal(int data, const std::string& name);

// A result signal of the group's current data (or stimulus when the group
// has no data) by name; the signal handle.
int addSignal(int group, const std::string& name, int flags = 0);
int sdsSetSignalRadix(int signal, int radix);
int sdsSetSignalMnemonicState(int signal, int state);
int sdsSetSignalExpandMode(int signal, int mode);
// The signal's value at its group's time, one character per bit.
int getSignalStateString(int signal, std::string& text);
int getSignalStateString(int signal, char* text); // text holds 2048 bytes
// type 0: the next event, 1: the previous one; the event's time
// (kEndOfTime / 0 when there is none, -1 for a bad handle).
long sdsMoveToSignalEvent(int signal, int type);

// The editor's naming ("/top/u1/d<7:0>") and a simulator's ("top.u1.d[7:0]").
std::string kfoldToToolName(const std::string& name);
std::string toolToKfoldName(const std::string& name);
// A script's file name in the library's form (forward slashes).
std::string qvConvertTCLFileName(const std::string& path);

} // namespace NSim
