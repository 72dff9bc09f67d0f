// The words of one command line after the command's name: options ("--app A" or "--app=A"),
// flags ("--yes", "--json") and the positional words, checked against what the command accepts.
// Anything else is a usage error: the caller prints it with the command's usage and exits 2.
#pragma once

#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace velmora::cli {

class UsageError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// What a command accepts. An option takes a value (a required one must be given); a repeatable
// option may come several times;
// a flag takes none. `rest` takes every word after the first positional word as it stands
// (track --run PROGRAM ARGS...).
struct OptionRule {
    std::string_view name; // without the leading "--"
    enum class Kind { Flag, Value, Required, Repeated } kind = Kind::Value;
};

class Arguments {
  public:
    // Reads `words` by `options`; positionals must number from minPositionals to maxPositionals.
    Arguments(std::span<const std::string> words, std::span<const OptionRule> options,
              std::size_t minPositionals, std::size_t maxPositionals,
              bool optionsEndAtFirstPositional = false);

    bool Flag(std::string_view name) const;
    std::optional<std::string> Value(std::string_view name) const;
    // The value of an option the command cannot do without.
    std::string Required(std::string_view name) const;
    std::vector<std::string> Values(std::string_view name) const;
    const std::vector<std::string> &Positionals() const { return positionals_; }

  private:
    struct Given {
        std::string name;
        std::string value;
    };
    std::vector<Given> given_;
    std::vector<std::string> positionals_;
};

} // namespace velmora::cli
