/*
 * Describes the product as compile-time constants that come together in HOST_CONFIG. The small
 * tables are defined first and HOST_CONFIG refers to them through spans and references, so they
 * are not copied and must live as long as it does. check_context reads the windows and the updater
 * key from a HostConfig before the application is built.
 */
#pragma once
// The host's configuration, compiled in: product identity, the one window,
// the command line and the self-updater.

#include <array>
#include <optional>
#include <span>
#include <string_view>

namespace varnel {

struct LogicalSize {
  int width;
  int height;
};

enum class TitleBarStyle {
  Visible,
  // The page's content extends under a transparent title bar; the page draws its own.
  Overlay,
};

// WINDOWS fills this with designated initialisers, which must follow the order of declaration, so
// moving a field here means moving it there too.
struct MainWindowConfig {
  // The grants in MAIN_WINDOW_CAPABILITY are for "main" and compare the whole label, so another
  // label matches none of them.
  std::string_view label;
  std::string_view page;  // path within the asset table, without the leading "/"
  std::string_view title;
  LogicalSize size;
  LogicalSize min_size;
  TitleBarStyle title_bar_style;
  bool hidden_title;
  bool resizable;
  bool decorations;
  bool shadow;
  bool visible;
  bool focus;
  bool center;
  bool maximized;
  bool fullscreen;
  bool transparent;
  bool always_on_top;
};

struct CliArgument {
  std::string_view name;
  int index;  // position among the positional arguments, from 1
  bool takes_value;
  std::string_view description;
};

struct CliConfig {
  std::string_view description;
  std::span<const CliArgument> args;
};

struct UpdaterConfig {
  std::span<const std::string_view> endpoints;
  // Base64 text of a minisign public-key file; updates must be signed with its secret key.
  std::string_view public_key;
  std::string_view windows_install_mode;
};

struct HostConfig {
  std::string_view product_name;
  std::string_view version;
  std::string_view identifier;
  std::span<const MainWindowConfig> windows;
  std::span<const std::string_view> bundle_icons;
  // A reference, so the object must outlive the config, and a HostConfig cannot be assigned to.
  const CliConfig& cli;
  const UpdaterConfig& updater;
  // nullopt means that no policy is set, which is distinct from an empty policy.
  std::optional<std::string_view> content_security_policy;
};

struct PackageIdentity {
  std::string_view name;
  std::string_view version;
  std::string_view authors;
  std::string_view description;
  std::string_view package_name;
};

// The braces stand for the std::array, the built-in array inside it and the one element. A second
// window also needs the count raised from 1, or this does not compile.
inline constexpr std::array<MainWindowConfig, 1> WINDOWS{{{
    .label = "main",
    .page = "index.html",
    .title = "Varnel",
    .size = {1400, 900},
    .min_size = {1000, 700},
    .title_bar_style = TitleBarStyle::Overlay,
    .hidden_title = true,
    .resizable = true,
    .decorations = true,
    .shadow = true,
    .visible = true,
    .focus = true,
    .center = false,
    .maximized = false,
    .fullscreen = false,
    .transparent = false,
    .always_on_top = false,
}}};

// Bound to the first element, so the order in WINDOWS decides which window this is.
inline constexpr const MainWindowConfig& MAIN_WINDOW_CONFIG = WINDOWS[0];

// In "varnel a.tarvo" the path is the first positional argument, hence index 1. The description
// reads: path of the .tarvo / .tarvo4 file to open at start-up.
inline constexpr std::array<CliArgument, 1> CLI_ARGUMENTS{{{
    .name = "file",
    .index = 1,
    .takes_value = true,
    .description = "起動時に開く .tarvo / .tarvo4 ファイルのパス",
}}};

inline constexpr CliConfig CLI_FILE_ARGUMENT{
    .description = "Varnel V4 - DIY 設計支援ソフト",
    .args = CLI_ARGUMENTS,
};

inline constexpr std::array<std::string_view, 1> UPDATER_ENDPOINTS{
    "https://data.varnel.example/data/updater.json",
};

// The two adjacent literals of the key join into one string, so no comma may come between them.
// check_context fails when the result does not parse.
inline constexpr UpdaterConfig UPDATER_CONFIG{
    .endpoints = UPDATER_ENDPOINTS,
    .public_key =
        "dW50cnVzdGVkIGNvbW1lbnQ6IG1pbmlzaWduIHB1YmxpYyBrZXk6IDQ1QjE5NUUyRTVEMDhGNzEKUldSeGo5RGw0cFd4UldWMndaWWVOcjZV"
        "WTBSZHU2bERRelFGK0hiS21sOVRDNEQwWVhZUjhxY3oK",
    .windows_install_mode = "passive",
};

inline constexpr std::array<std::string_view, 5> BUNDLE_ICONS{
    "icons/32x32.png", "icons/128x128.png", "icons/128x128@2x.png", "icons/icon.icns", "icons/icon.ico",
};

inline constexpr HostConfig HOST_CONFIG{
    .product_name = "Varnel",
    .version = "4.1.6",
    .identifier = "com.orvik.varnel.desktop",
    .windows = WINDOWS,
    .bundle_icons = BUNDLE_ICONS,
    .cli = CLI_FILE_ARGUMENT,
    .updater = UPDATER_CONFIG,
    .content_security_policy = std::nullopt,
};

// Name and version are written out again here, apart from HOST_CONFIG, so a new version number has
// to be entered in both.
inline constexpr PackageIdentity PACKAGE_IDENTITY{
    .name = "Varnel",
    .version = "4.1.6",
    .authors = "ORVIK",
    .description = "Varnel Desktop v4",
    .package_name = "varnel-desktop",
};

}  // namespace varnel
