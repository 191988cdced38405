// The command map of a class that is not a window (a document, the
// application): one static table of (command id, member function). A
// window's own message map is message_map.h; command routing asks the view,
// the document, the frame and the application in turn, and each walks its
// table with DispatchCommand.
#pragma once

#include <cstddef>

template <class T>
struct CommandEntry {
  unsigned id;
  void (T::*handler)();
};

// Runs the handler of id; false when the table has none.
template <class T, size_t N>
bool DispatchCommand(T& target, const CommandEntry<T> (&map)[N], unsigned id) {
  for (const CommandEntry<T>& entry : map) {
    if (entry.id != id) continue;
    (target.*entry.handler)();
    return true;
  }
  return false;
}
