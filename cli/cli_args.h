// The command line of orvantis-cli: a command name, then options of the
// form --name VALUE or --flag, as the command's option table allows.
#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

namespace cli {

struct OptionSpec {
  const char* name;  // without the leading "--"
  bool takesValue;
  bool required;
};

struct CliArgs {
  std::map<std::string, std::string> values;
  std::set<std::string> flags;

  bool Has(const std::string& name) const {
    return values.count(name) != 0 || flags.count(name) != 0;
  }
  // The option's value, or fallback when it was not given.
  std::string Value(const std::string& name,
                    const std::string& fallback = "") const;
};

// Parses args (the words after the command name) against specs. false with
// error set for an unknown option, a missing value or a missing required
// option.
bool ParseOptions(const std::vector<std::string>& args,
                  const std::vector<OptionSpec>& specs, CliArgs& parsed,
                  std::string& error);

}  // namespace cli
