// The initial lists of a dialog template's combo boxes: the RT_DLGINIT
// resource with the template's id, which the framework reads into the
// controls once the dialog's window exists (windres has no statement for
// them, so resource scripts write them as raw data).
#pragma once

#include <windows.h>

// For each entry of the resource: the control id, the message (0x0403 for
// a string of a combo box's list), the byte length and the text with its
// NUL; a 0 control id ends the list. Nothing when there is no resource.
void ExecuteDlgInit(HWND dialog, UINT templateId);
