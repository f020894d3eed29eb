#pragma once
// Starting the application again, in place of the running process.

#include <string>
#include <vector>

#include "shell/capabilities/services.h"
#include "shell/result.h"

namespace varnel::shell::caps {

// The running program's path, "" when unknown.
std::string own_program();
// The arguments the process was started with, the program first.
std::vector<std::string> own_arguments();
// Saves the window state and replaces the process with `program` and the same arguments.
// Returns only on failure, with the reason.
Failure relaunch(Services& services, const std::string& program);

}  // namespace varnel::shell::caps
