// Menus, cursors and the dialog template of the editing objects and tools.
#pragma once

namespace NWave {

enum : unsigned
{
    // Menus.
    IDR_STATE_MENU = 180,
    IDR_GENERATOR_MENU = 187,
    IDR_WAVE_POPUP_MENU = 188,
    IDR_WAVE_OBJECT_MENU = 206,
    IDR_SIM_STATE_MENU = 228,
    // Cursors.
    IDC_MOVE_OBJECT = 109,
    IDC_EDGE_DRAG = 139,
    IDC_STATE_HIGH = 144,
    IDC_STATE_LOW = 145,
    IDC_STATE_Z = 156,
    IDC_STATE_VALID = 157,
    IDC_STATE_INVALID = 158,
    IDC_DELAY_PLACE = 159,
    IDC_ADD_SIGNAL = 168,
    IDC_STATE_OTHER = 208,
    // Edge properties dialog.
    IDD_EDGE_PROPERTIES = 161,
    IDC_EDGE_TIME = 225,
};

void RegisterEditResources();

} // namespace NWave
