// The command-line capability: the page asks for the parsed `file` argument. The file named
// there was chosen by the user, so it joins the file-system scope at start.

#include <filesystem>

#include "shell/application.h"
#include "shell/capabilities/command_support.h"
#include "shell/capabilities/services.h"

namespace varnel::shell::caps {
namespace fs = std::filesystem;
namespace {

std::optional<std::string> file_argument(const Application& app) {
  const auto& file = app.command_line().file;
  if (!file || file->empty()) return std::nullopt;
  std::error_code ec;
  const fs::path absolute = fs::absolute(*file, ec);
  return ec ? *file : absolute.lexically_normal().string();
}

}  // namespace

void add_command_line_commands(Capability& capability, std::shared_ptr<Services> services) {
  capability.init = [services](Application& app) -> Result<void> {
    if (const auto file = file_argument(app)) scope_of(*services).admit(*file, FsScope::Kind::File, true);
    return {};
  };
  add_command(capability, "cli.matches", [](const CallContext& call, Invocation& inv) {
    const auto file = file_argument(*call.app);
    nlohmann::json value = file ? nlohmann::json(valid_utf8(*file)) : nlohmann::json(nullptr);
    inv.resolve({{"args", {{"file", {{"value", value}, {"occurrences", file ? 1 : 0}}}}}, {"subcommand", nullptr}});
  });
}

}  // namespace varnel::shell::caps
