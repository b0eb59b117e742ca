// Numbers of the display's resources: dialog templates and their controls,
// context menus and the commands they send. The templates and menus in
// DisplayResources.cpp and the classes that use them both read them here.
#pragma once

namespace NWave::DisplayIds {

// "Waveform Options"
inline constexpr int IDD_OPTIONS = 115;
inline constexpr int IDC_WAVE_HEIGHT = 126;
inline constexpr int IDC_WAVE_SPACING = 127;
inline constexpr int IDC_BUS_SLANT = 128;
inline constexpr int IDC_WAVE_SLANT = 129;
inline constexpr int IDC_GRID_SIZE = 130;
inline constexpr int IDC_SHOW_RADIX = 178;
inline constexpr int IDC_SHOW_SIGNAL_BOUNDARIES = 179;
inline constexpr int IDC_SHOW_CYCLE_BOUNDARIES = 180;
inline constexpr int IDC_SHOW_TIME_UNITS = 181;
inline constexpr int IDC_SIGNED = 411;
inline constexpr int IDC_UNSIGNED = 412;
inline constexpr int IDC_DEFAULTS = 4;
inline constexpr int IDC_OPTIONS_HELP = 57670;

// The ruler bar
inline constexpr int IDD_RULER = 102;
inline constexpr int IDC_RULER_TIME_EDIT = 1000;
inline constexpr int IDC_RULER_DEFAULT_BUTTON = 149;
inline constexpr int IDC_RULER_STRIP = 157;

// "Set Radix": five radio buttons from IDC_RADIX on
inline constexpr int IDD_RADIX = 143;
inline constexpr int IDC_RADIX = 176;
inline constexpr int IDC_USE_MNEMONICS = 181;

// "Marker Properties"
inline constexpr int IDD_MARKER = 242;
inline constexpr int IDC_MARKER_DISPLAY = 406; // the first of the three radio buttons
inline constexpr int IDC_MARKER_SHOW_TIME = 406;
inline constexpr int IDC_MARKER_SHOW_LABEL = 407;
inline constexpr int IDC_MARKER_SHOW_NONE = 410;
inline constexpr int IDC_MARKER_LABEL = 408;
inline constexpr int IDC_MARKER_TIME = 409;

// Context menus and their commands
inline constexpr int IDR_STATE_MENU = 180;
inline constexpr int IDR_WAVE_POPUP = 188;
inline constexpr int IDR_RULER_MENU = 233;
inline constexpr int ID_STATE_LOW = 42823;
inline constexpr int ID_STATE_HIGH = 42824;
inline constexpr int ID_STATE_Z = 42825;
inline constexpr int ID_STATE_VALID = 42826;
inline constexpr int ID_STATE_INVALID = 42827;
inline constexpr int ID_OBJ_PROPERTIES = 42869;
inline constexpr int ID_EDIT_DELETE = 42802;
inline constexpr int ID_OPTIONS_EDITOR = 42780;
inline constexpr int ID_TIME_UNITS = 42816;
inline constexpr int ID_RULER_PROPERTIES = 42896;
inline constexpr int ID_RULER_DELETE_MARKER = 42900;
// Commands the window answers (disabled until their features exist)
inline constexpr int ID_SHOW_VECTORS = 42848;
inline constexpr int ID_GENERATOR_SELECTED = 42852;
inline constexpr int ID_SHOW_DELTA = 42912;

} // namespace NWave::DisplayIds
