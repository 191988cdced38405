#include "framework/win32/controls.h"

// The reported length excludes the terminating NUL, so the buffer gets one more byte and is then
// cut to the length actually copied.
bool CComboBox::GetLBText(int index, std::string& text) const {
  const LRESULT length = SendMessage(CB_GETLBTEXTLEN, index);
  if (length == CB_ERR) return false;
  std::string buffer(static_cast<size_t>(length) + 1, '\0');
  const LRESULT got =
      SendMessage(CB_GETLBTEXT, index, reinterpret_cast<LPARAM>(buffer.data()));
  if (got == CB_ERR) return false;
  buffer.resize(static_cast<size_t>(got));
  text = buffer;
  return true;
}
