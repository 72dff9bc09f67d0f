/*
 * Sorts the words of one command line into given options and positional words, and throws
 * UsageError for what the command's rules do not allow. The constructor reads the words in one
 * pass, then checks what can be judged only at the end: the required options and the number of
 * positionals. The accessors search the stored list of given options, so they work on a line that
 * was already accepted.
 */
#include "arguments.h"

#include <algorithm>

namespace velmora::cli {
namespace {

const OptionRule *FindRule(std::span<const OptionRule> options, std::string_view name) {
    const auto found = std::find_if(options.begin(), options.end(),
                                    [&](const OptionRule &rule) { return rule.name == name; });
    return found == options.end() ? nullptr : &*found;
}

} // namespace

Arguments::Arguments(std::span<const std::string> words, std::span<const OptionRule> options,
                     std::size_t minPositionals, std::size_t maxPositionals,
                     bool optionsEndAtFirstPositional) {
    bool optionsEnded = false;
    for (std::size_t i = 0; i < words.size(); ++i) {
        const std::string &word = words[i];
        // An empty word and a lone "-" are positional; "-x" is refused, because options are known
        // here only by names after "--".
        if (optionsEnded || word.size() < 2 || word.rfind("--", 0) != 0) {
            if (!optionsEnded && word.size() > 1 && word[0] == '-' && word != "-")
                throw UsageError("unknown option " + word);
            positionals_.push_back(word);
            if (optionsEndAtFirstPositional) optionsEnded = true;
            continue;
        }
        if (word == "--") {
            optionsEnded = true;
            continue;
        }
        std::string name = word.substr(2);
        std::optional<std::string> inlineValue;
        // Only the first "=" splits: "--to=a=b" gives the name "to" and the value "a=b". "--to="
        // gives an empty value, which still counts as given.
        if (const std::size_t equals = name.find('='); equals != std::string::npos) {
            inlineValue = name.substr(equals + 1);
            name.resize(equals);
        }
        const OptionRule *rule = FindRule(options, name);
        if (!rule) throw UsageError("unknown option --" + name);
        if (rule->kind == OptionRule::Kind::Flag) {
            if (inlineValue) throw UsageError("--" + name + " takes no value");
            // A flag is stored with an empty value and skips the duplicate test below, so "--yes
            // --yes" is accepted.
            given_.push_back({name, ""});
            continue;
        }
        std::string value;
        if (inlineValue) {
            value = *inlineValue;
        } else {
            if (i + 1 >= words.size()) throw UsageError("--" + name + " needs a value");
            value = words[++i];
        }
        if (rule->kind != OptionRule::Kind::Repeated &&
            std::any_of(given_.begin(), given_.end(), [&](const Given &g) { return g.name == name; }))
            throw UsageError("--" + name + " is given twice");
        given_.push_back({name, value});
    }
    for (const OptionRule &rule : options)
        if (rule.kind == OptionRule::Kind::Required && !Value(rule.name))
            throw UsageError("--" + std::string(rule.name) + " is required");
    if (positionals_.size() < minPositionals)
        throw UsageError(minPositionals == 1 && maxPositionals == 1 ? "one name is missing"
                                                                    : "arguments are missing");
    // With a maximum of 1 and the words "a b", index 1 names "b", the first word too many.
    if (positionals_.size() > maxPositionals)
        throw UsageError("unexpected argument " + positionals_[maxPositionals]);
}

bool Arguments::Flag(std::string_view name) const {
    return std::any_of(given_.begin(), given_.end(), [&](const Given &g) { return g.name == name; });
}

std::optional<std::string> Arguments::Value(std::string_view name) const {
    // For a repeated option this gives the first value only; Values returns them all in the order
    // given.
    for (const Given &g : given_)
        if (g.name == name) return g.value;
    return std::nullopt;
}

std::string Arguments::Required(std::string_view name) const {
    std::optional<std::string> found = Value(name);
    if (!found) throw UsageError("--" + std::string(name) + " is required");
    return *found;
}

std::vector<std::string> Arguments::Values(std::string_view name) const {
    std::vector<std::string> all;
    for (const Given &g : given_)
        if (g.name == name) all.push_back(g.value);
    return all;
}

} // namespace velmora::cli
