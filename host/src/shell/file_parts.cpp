/*
 * Collects the parts of each write in a map keyed by the write's name. An entry lives from its
 * first part until the write is complete, fails or is dropped as the oldest.
 */
#include "shell/file_parts.h"

#include <algorithm>

namespace varnel::shell {

Result<std::optional<std::string>> FileParts::add(const FilePart& part, std::string bytes) {
  auto it = open_.find(part.write);
  if (part.offset == 0) {
    // A first part under a known name starts that write afresh. Erasing it before the count also
    // keeps a restart from pushing out another write.
    if (it != open_.end()) open_.erase(it);
    if (open_.size() >= MAX_OPEN_WRITES) {
      open_.erase(std::min_element(open_.begin(), open_.end(),
                                   [](const auto& a, const auto& b) { return a.second.age < b.second.age; }));
    }
    it = open_.emplace(part.write, Open{part.path, part.total, ++begun_, {}}).first;
    it->second.bytes.reserve(part.total);
  }
  if (it == open_.end()) return Failure{"the write of " + part.path.string() + " lost its first part"};
  Open& open = it->second;
  if (open.path != part.path || open.total != part.total || open.bytes.size() != part.offset) {
    open_.erase(it);
    return Failure{"the parts of the write of " + part.path.string() + " came out of order"};
  }
  // The collected size never exceeds the total, so the subtraction cannot wrap. With a total of 10
  // and 8 bytes held, a part of 3 fails.
  if (bytes.size() > open.total - open.bytes.size()) {
    open_.erase(it);
    return Failure{"the write of " + part.path.string() + " sent more than the " + std::to_string(part.total) +
                   " bytes it announced"};
  }
  open.bytes += bytes;
  if (open.bytes.size() < open.total) return std::optional<std::string>();
  // Moved out before the erase, which destroys the entry that open refers to.
  std::string whole = std::move(open.bytes);
  open_.erase(it);
  return std::optional<std::string>(std::move(whole));
}

}  // namespace varnel::shell
