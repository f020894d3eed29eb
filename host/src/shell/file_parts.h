#pragma once
// A large write sent in parts, one request each, so that neither the page nor the main loop
// copies all of it at once: the parts are collected here, in order, until the file is whole.
// Used on the file queue's thread only.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>

#include "shell/result.h"

namespace varnel::shell {

// Where one part belongs: the write it is part of (named by the page), the file, its place in
// the contents and the length of the whole contents.
struct FilePart {
  std::string write;
  std::filesystem::path path;
  std::uint64_t offset = 0;
  std::uint64_t total = 0;
};

class FileParts {
 public:
  // Writes begun but not finished that are kept at most; beginning one more drops the oldest.
  static constexpr std::size_t MAX_OPEN_WRITES = 4;

  // Adds one part. The first has offset 0; each next one starts where the one before ended, for
  // the same path and total. Gives the whole contents with the last part (the write is then
  // done), nothing before it. A part out of order ends its write with the failure.
  Result<std::optional<std::string>> add(const FilePart& part, std::string bytes);

  std::size_t open_writes() const { return open_.size(); }

 private:
  struct Open {
    std::filesystem::path path;
    std::uint64_t total = 0;
    std::uint64_t age = 0;
    std::string bytes;
  };
  std::map<std::string, Open> open_;
  std::uint64_t begun_ = 0;
};

}  // namespace varnel::shell
