/*
 * Parses the words after a command name against its option table: each word must name a known
 * option, a value option takes the next word as its value, and every required option must be
 * present at the end. The first problem stops the parse with error set, and parsed keeps whatever
 * it had filled.
 */
#include "cli/cli_args.h"

namespace cli {
namespace {

const OptionSpec* FindSpec(const std::vector<OptionSpec>& specs,
                           const std::string& word) {
  // Only words that begin with "--" can name an option; the name after the dashes must match
  // exactly, so "--portx" does not match "port".
  if (word.rfind("--", 0) != 0) return nullptr;
  for (const OptionSpec& spec : specs) {
    if (word.compare(2, std::string::npos, spec.name) == 0) return &spec;
  }
  return nullptr;
}

bool CheckRequired(const std::vector<OptionSpec>& specs, const CliArgs& parsed,
                   std::string& error) {
  for (const OptionSpec& spec : specs) {
    // Checked in table order after all words are read, so the error names the first missing option
    // in that order.
    if (spec.required && !parsed.Has(spec.name)) {
      error = std::string("--") + spec.name + " is required";
      return false;
    }
  }
  return true;
}

}  // namespace

std::string CliArgs::Value(const std::string& name,
                           const std::string& fallback) const {
  const auto found = values.find(name);
  // Only values are searched, so a flag-only name also yields fallback.
  return found == values.end() ? fallback : found->second;
}

bool ParseOptions(const std::vector<std::string>& args,
                  const std::vector<OptionSpec>& specs, CliArgs& parsed,
                  std::string& error) {
  for (size_t i = 0; i < args.size(); ++i) {
    const OptionSpec* spec = FindSpec(specs, args[i]);
    if (spec == nullptr) {
      error = "unknown option " + args[i];
      return false;
    }
    if (!spec->takesValue) {
      // Flags go into a set, so a repeated flag is no error.
      parsed.flags.insert(spec->name);
      continue;
    }
    if (i + 1 == args.size()) {
      error = args[i] + " needs a value";
      return false;
    }
    // The next word is always the value, even one starting with "--": "--port --trace" sets port
    // to "--trace". A repeated option keeps its last value.
    parsed.values[spec->name] = args[++i];
  }
  return CheckRequired(specs, parsed, error);
}

}  // namespace cli
