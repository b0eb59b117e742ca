// Message texts of the signal commands and the property dialogs, used
// exactly as they stand.
#pragma once

namespace NWave::SigStr {

// Creating signals
inline constexpr const char* kInvalidSignalName = "Invalid signal name \"%s\"";
inline constexpr const char* kEnumWidth = "Enumerated signals cannot have a width greater than 1";
// Takes the signal name, then the largest width as an int, in that order.
inline constexpr const char* kBusTooWide = "\"%s\" exceeds maximum bus size of %d";
// %s: the signal name.
inline constexpr const char* kSignalExists = "Document signal \"%s\" already exists";
// No placeholder: the text ends in a space so that the expression can be joined to it.
inline constexpr const char* kCannotCreateExpr = "Cannot create expression signal for expression: ";
inline constexpr const char* kTransformIgnored =
    "Expression transform values will be ignored because signal width is greater than 1.";
inline constexpr const char* kFirstSelectSignal = "First select a signal";
inline constexpr const char* kDocumentSignal = "<Document Signal>";
// %s: the signal name. The text ends with a line break, unlike its neighbours.
inline constexpr const char* kReadOnlySignal =
    "\"%s\" is a read-only signal. Use edit properties to make signal editable\n";
inline constexpr const char* kFirstSelectEvent =
    "First select an event. Then use the Trace Back command to show the source of this event.";
inline constexpr const char* kNoReplayFile =
    "No sim replay file is currently set, Please specify using the Sim Replay options dialog.";

// Bundle
inline constexpr const char* kBundleTwo = "First select at least 2 signals to be combined into bundle";
inline constexpr const char* kBundleEnum = "Cannot bundle enumerated signals";
inline constexpr const char* kBundleExpr = "Cannot bundle expression signals";
inline constexpr const char* kBundleGen = "Cannot bundle generator signals";
inline constexpr const char* kBundleGroups = "Cannot bundle signals from different signal groups";
inline constexpr const char* kBundleSources = "Cannot bundle signals from multiple data sources";
// Worded as a question, so it needs a yes or no answer, while the bundle texts above state a
// refusal. %s: the signal whose direction differs.
inline constexpr const char* kBundleDirection =
    "\"%s\" has different signal direction than other signals.\n Continue with operation?";

// Unbundle
inline constexpr const char* kUnbundleSelect = "First select a signal to be unbundled";
inline constexpr const char* kUnbundleEnum = "\"%s\" is an enumerated signal";
inline constexpr const char* kUnbundleNotBus = "\"%s\" is not a bus";
inline constexpr const char* kUnbundleTooLarge = "\"%s\" is too large to unbundle.";
// A refusal; the next two texts ask instead and leave the choice to the user.
inline constexpr const char* kUnbundleReadOnlyGen =
    "\"%s\" is read-only. Cannot unbundle read-only generators.";
inline constexpr const char* kUnbundleGenLost = "\"%s\" contains a generator that cannot be reconstructed "
                                                "once it is unbundled. Continue with operation ?";
// Takes the signal name, the generator name and the event count. %ld needs a long: an int has to
// be converted first, since the two differ in size on some platforms.
inline constexpr const char* kUnbundleGenEvents =
    "\"%s\" contains a generator \"%s\" with %ld signal events. Continue with operation?";
// Takes the signal name first, then the generator name; swapping them still compiles but reads
// wrongly.
inline constexpr const char* kUnbundleTrigger =
    "\"%s\" contains a trigger generator \"%s\" that cannot be unbundled.";

// Group
inline constexpr const char* kGroupSelect = "First select signals to group.";
inline constexpr const char* kGroupSets = "Cannot create signal group from signals in multiple sets.";

// Add Stimulator, when the simulator interface takes none
inline constexpr const char* kNoStimulators =
    "The simulator interface could not add stimulators for the selected signals.";

// Properties
inline constexpr const char* kPropertiesSelect =
    "Select one or more signals, a waveform edge or a stimulus generator.";
inline constexpr const char* kPropertiesSingle =
    "Select a single waveform edge or a single stimulus generator.";
inline constexpr const char* kSelectedSignals = "(Selected Signals)";

// Dialogs
inline constexpr const char* kNoExprName = "No Signal Name Entered for the Expression Signal";
inline constexpr const char* kInvalidNameEntered = "Invalid Signal Name Entered";
// The second line is a question, and agreeing to it gives up the existing events.
inline constexpr const char* kOverwriteSignal =
    "Signal Name Already Exists\nOK to overwrite existing signal events ?";
// By this wording equal values are accepted.
inline constexpr const char* kPrecision = "Time precision must be <= time resolution";
// Same words as the title of template 219; change both together.
inline constexpr const char* kSaveListCaption = "Save Signal List File";
// By this wording equal numbers are accepted: start 5 and stop 5 name a single row.
inline constexpr const char* kStartAfterStop = "Start row number must be <= Stop row number";
// Ends in a space, ready for the count to be joined.
inline constexpr const char* kCountPrefix = "Number of Signals: ";
// File dialog filter in the MFC form: a description and its pattern, separated by a bar, with two
// bars closing the list.
inline constexpr const char* kSignalListFilter = "Wave Signal List Files (*.sig)|*.sig||";

} // namespace NWave::SigStr
