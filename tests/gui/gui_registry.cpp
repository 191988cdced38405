/*
 * Reads and writes registry values for the tests. A Key opens a "HKLM\..." or "HKCU\..." path and
 * closes it with its scope; ValueNames lists a key's value names first, and the four public calls
 * print, set or delete values through these. Only the types in kTypes are written or shown; a
 * value of any other type fails PrintValues.
 */
#include "gui_registry.h"

#include <windows.h>

#include <cstdlib>
#include <cstring>
#include <vector>

namespace gui {
namespace {

struct Type {
  const char* name;
  DWORD type;
};
// The names here are the spellings a command gives and PrintValues prints.
const Type kTypes[] = {{"REG_SZ", REG_SZ},
                       {"REG_EXPAND_SZ", REG_EXPAND_SZ},
                       {"REG_DWORD", REG_DWORD}};

const char* TypeName(DWORD type) {
  for (const Type& known : kTypes)
    if (known.type == type) return known.name;
  return nullptr;
}

// An open key, closed with the object; nullptr when it could not be opened.
class Key {
 public:
  Key(const std::string& path, bool create, Reply& reply) {
    const size_t slash = path.find('\\');
    const std::string root = path.substr(0, slash);
    // A path without a backslash, such as "HKCU", opens the root key itself.
    const std::string rest =
        slash == std::string::npos ? "" : path.substr(slash + 1);
    HKEY top = root == "HKLM"   ? HKEY_LOCAL_MACHINE
               : root == "HKCU" ? HKEY_CURRENT_USER
                                : nullptr;
    if (top == nullptr) {
      reply.Fail("no root key " + root + " (HKLM or HKCU)");
      return;
    }
    const LSTATUS status =
        create ? RegCreateKeyExA(top, rest.c_str(), 0, nullptr, 0,
                                 KEY_ALL_ACCESS, nullptr, &key_, nullptr)
               : RegOpenKeyExA(top, rest.c_str(), 0, KEY_ALL_ACCESS, &key_);
    // A missing key, opened without create, leaves a null handle without failing the reply, so
    // PrintValues prints nothing and DeleteValue succeeds; any other error fails it.
    if (status != ERROR_SUCCESS) key_ = nullptr;
    if (status != ERROR_SUCCESS && (create || status != ERROR_FILE_NOT_FOUND))
      reply.Fail("could not open " + path + " (error " +
                 std::to_string(status) + ")");
  }
  ~Key() {
    if (key_ != nullptr) RegCloseKey(key_);
  }
  Key(const Key&) = delete;
  Key& operator=(const Key&) = delete;
  HKEY get() const { return key_; }

 private:
  HKEY key_ = nullptr;
};

// The names of the values of key, in the registry's order.
std::vector<std::string> ValueNames(HKEY key) {
  std::vector<std::string> names;
  for (DWORD i = 0;; ++i) {
    char name[16384];
    // On entry the buffer's size, on success the name's length without its NUL; any error, such as
    // ERROR_NO_MORE_ITEMS past the last value, ends the list.
    DWORD length = sizeof name;
    if (RegEnumValueA(key, i, name, &length, nullptr, nullptr, nullptr,
                      nullptr) != ERROR_SUCCESS)
      return names;
    names.emplace_back(name, length);
  }
}

}  // namespace

void PrintValues(const std::string& path, Reply& reply) {
  Key key(path, false, reply);
  if (key.get() == nullptr) return;
  for (const std::string& name : ValueNames(key.get())) {
    DWORD type = 0;
    std::vector<char> data(65536);
    // One byte is held back so that a string can be ended with a NUL at data[size], even when the
    // stored one has none.
    DWORD size = static_cast<DWORD>(data.size() - 1);
    if (RegQueryValueExA(key.get(), name.c_str(), nullptr, &type,
                         reinterpret_cast<BYTE*>(data.data()),
                         &size) != ERROR_SUCCESS)
      return reply.Fail("could not read " + name + " of " + path);
    const char* type_name = TypeName(type);
    if (type_name == nullptr)
      return reply.Fail(name + " of " + path + " has type " +
                        std::to_string(type) + ", not one the tests set");
    if (type == REG_DWORD) {
      DWORD number = 0;
      std::memcpy(&number, data.data(), sizeof number);
      reply.Print("%s\t%s\t0x%lx\n", name.c_str(), type_name,
                  static_cast<unsigned long>(number));
    } else {
      data[size] = '\0';
      reply.Print("%s\t%s\t%s\n", name.c_str(), type_name, data.data());
    }
  }
}

void SetValue(const std::string& path, const std::string& name,
              const std::string& type_name, const std::string& data,
              Reply& reply) {
  DWORD type = 0;
  for (const Type& known : kTypes)
    if (type_name == known.name) type = known.type;
  // None of the known types is 0, so 0 means the name matched no entry.
  if (type == 0) return reply.Fail("no type " + type_name);
  Key key(path, true, reply);
  if (key.get() == nullptr) return;
  LSTATUS status;
  if (type == REG_DWORD) {
    // Base 0 takes the reg.exe form: "0x1f" gives 31, "10" gives 10.
    const DWORD number = std::strtoul(data.c_str(), nullptr, 0);
    status =
        RegSetValueExA(key.get(), name.c_str(), 0, type,
                       reinterpret_cast<const BYTE*>(&number), sizeof number);
  } else {
    status = RegSetValueExA(key.get(), name.c_str(), 0, type,
                            reinterpret_cast<const BYTE*>(data.c_str()),
                            static_cast<DWORD>(data.size() + 1));
  }
  if (status != ERROR_SUCCESS)
    reply.Fail("could not set " + name + " of " + path + " (error " +
               std::to_string(status) + ")");
}

void DeleteValue(const std::string& path, const std::string& name,
                 Reply& reply) {
  Key key(path, false, reply);
  if (key.get() != nullptr) RegDeleteValueA(key.get(), name.c_str());
}

void DeleteValues(const std::string& path, Reply& reply) {
  Key key(path, false, reply);
  if (key.get() == nullptr) return;
  // Names are listed before any deletion, since deleting while enumerating by index would shift
  // the indexes.
  for (const std::string& name : ValueNames(key.get()))
    if (RegDeleteValueA(key.get(), name.c_str()) != ERROR_SUCCESS)
      return reply.Fail("could not delete " + name + " of " + path);
}

}  // namespace gui
