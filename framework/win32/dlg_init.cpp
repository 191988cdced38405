/*
 * Looks up the dialog-init resource with the template's id in the resource module and sends each
 * add-string entry to its combo box; entries with other messages are skipped by their length.
 */
#include "framework/win32/dlg_init.h"

#include <cstring>

#include "framework/win32/cwinapp.h"

namespace {

constexpr WORD kDlgInitAddString =
    0x0403;  // CB_ADDSTRING as 16-bit Windows numbered it
constexpr WORD kRtDlgInit = 240;

}  // namespace

void ExecuteDlgInit(HWND dialog, UINT templateId) {
  HINSTANCE module = AfxGetResourceHandle();
  HRSRC found = FindResourceA(module, MAKEINTRESOURCEA(templateId),
                              MAKEINTRESOURCEA(kRtDlgInit));
  if (found == nullptr) return;
  const BYTE* data =
      static_cast<const BYTE*>(LockResource(LoadResource(module, found)));
  const DWORD size = SizeofResource(module, found);
  if (data == nullptr) return;
  DWORD at = 0;
  // Each entry is an 8-byte header (a 2-byte id, a 2-byte message and a 4-byte length) followed by
  // its data; the loop stops at a zero id or when a header would run past the end.
  while (at + 2 <= size) {
    WORD id, message;
    DWORD length;
    std::memcpy(&id, data + at, 2);
    if (id == 0 || at + 8 > size) break;
    std::memcpy(&message, data + at + 2, 2);
    std::memcpy(&length, data + at + 4, 4);
    at += 8;
    // Comparing against size - at rather than at + length keeps a huge length from wrapping
    // around.
    if (length > size - at) break;
    if (message == kDlgInitAddString)
      SendDlgItemMessageA(dialog, id, CB_ADDSTRING, 0,
                          reinterpret_cast<LPARAM>(data + at));
    at += length;
  }
}
