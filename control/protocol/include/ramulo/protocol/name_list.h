// NameList: an ordered, growable list of narrow strings with a count and access by index.
// The control hands one to the add-in by address in three requests; both sides use this one
// type, so the address means the same thing to both.
#pragma once

#include <cstddef>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace velmora::ramulo {

class NameList {
  public:
    NameList() = default;
    NameList(std::initializer_list<std::string> names) : names_(names) {}
    explicit NameList(std::vector<std::string> names) : names_(std::move(names)) {}

    std::size_t Count() const { return names_.size(); }
    bool Empty() const { return names_.empty(); }
    // The name at `index`; an index past the end is a programming error.
    const std::string &At(std::size_t index) const { return names_.at(index); }
    void Add(std::string_view name) { names_.emplace_back(name); }
    void Clear() { names_.clear(); }

    auto begin() const { return names_.begin(); }
    auto end() const { return names_.end(); }
    const std::vector<std::string> &Names() const { return names_; }

    friend bool operator==(const NameList &, const NameList &) = default;

  private:
    std::vector<std::string> names_;
};

} // namespace velmora::ramulo
