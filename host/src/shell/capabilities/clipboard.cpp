// Clipboard capability: text both ways and pictures (PNG bytes or raw RGBA pixels) to it.

#include <gtk/gtk.h>

#include "shell/capabilities/command_support.h"
#include "shell/base64.h"
#include "shell/capabilities/services.h"
#include "shell/gobject_ptr.h"

namespace varnel::shell::caps {
namespace {

GtkClipboard* clipboard() { return gtk_clipboard_get(GDK_SELECTION_CLIPBOARD); }

// Carries a copy of the call across the asynchronous clipboard request, because the handler
// returns before the text arrives.
struct PendingRead {
  Invocation invocation;
};

void on_text(GtkClipboard*, const gchar* text, gpointer data) {
  // Takes back ownership of the object that clipboard.read_text allocated, so it is freed on both
  // ways out.
  std::unique_ptr<PendingRead> pending(static_cast<PendingRead*>(data));
  if (text == nullptr) {
    pending->invocation.resolve(nullptr);  // nothing textual on the clipboard
    return;
  }
  pending->invocation.resolve(valid_utf8(text));
}

// A picture from the call: {png: base64} or {rgba: base64, width, height}.
GdkPixbuf* picture_from(Invocation& inv) {
  // An early nullptr return follows a rejection, so the caller just stops. Otherwise the caller
  // owns one reference to the picture. When both forms are given, `png` wins.
  const auto& args = inv.args;
  if (args.contains("png")) {
    const auto png = string_arg(inv, "png");
    if (!png) return nullptr;
    const auto bytes = base64_decode(*png);
    if (!bytes || bytes->empty()) {
      reject_invalid(inv, "png", "expected base64 text of a PNG picture");
      return nullptr;
    }
    GObjectPtr<GdkPixbufLoader> loader(gdk_pixbuf_loader_new_with_type("png", nullptr));
    GError* error = nullptr;
    if (!loader || !gdk_pixbuf_loader_write(loader.get(), reinterpret_cast<const guchar*>(bytes->data()), bytes->size(), &error) ||
        !gdk_pixbuf_loader_close(loader.get(), &error)) {
      const std::string why = error ? error->message : "unreadable";
      g_clear_error(&error);
      // gdk-pixbuf warns about a loader that is released without having been closed, so a failed
      // write still needs this close. Its own error no longer matters.
      if (loader) gdk_pixbuf_loader_close(loader.get(), nullptr);
      inv.reject("the picture is not a PNG picture: " + why);
      return nullptr;
    }
    GdkPixbuf* pixbuf = gdk_pixbuf_loader_get_pixbuf(loader.get());
    if (pixbuf == nullptr) {
      inv.reject("the picture is not a PNG picture");
      return nullptr;
    }
    // The loader owns its pixbuf, so a reference of our own is needed for the picture to outlive
    // the loader.
    return GDK_PIXBUF(g_object_ref(pixbuf));
  }
  const auto rgba = string_arg(inv, "rgba");
  if (!rgba) return nullptr;
  const auto width = number_arg(inv, "width");
  if (!width) return nullptr;
  const auto height = number_arg(inv, "height");
  if (!height) return nullptr;
  const auto bytes = base64_decode(*rgba);
  const double w = *width, h = *height;
  // The range is tested first because converting a double that does not fit an int is undefined.
  // Writing it as a negated condition also refuses NaN, and the casts then catch fractions such as
  // 10.5.
  if (!(w >= 1 && h >= 1 && w <= 32768 && h <= 32768) || w != static_cast<int>(w) || h != static_cast<int>(h)) {
    reject_invalid(inv, "width", "width and height must be whole positive numbers");
    return nullptr;
  }
  // Four bytes per pixel with no row padding: 2 x 3 pixels need exactly 24 bytes. The product is
  // taken in size_t, since 32768 x 32768 x 4 is 2^32 and overflows an int.
  if (!bytes || bytes->size() != static_cast<size_t>(w) * static_cast<size_t>(h) * 4) {
    reject_invalid(inv, "rgba", "expected base64 text of width x height x 4 bytes");
    return nullptr;
  }
  // g_bytes_new copies the pixels, which the pixbuf needs because `bytes` ends with this function.
  // The pixbuf keeps its own reference to the copy, so ours can be dropped.
  GBytes* data = g_bytes_new(bytes->data(), bytes->size());
  GdkPixbuf* pixbuf = gdk_pixbuf_new_from_bytes(data, GDK_COLORSPACE_RGB, TRUE, 8, static_cast<int>(w),
                                                static_cast<int>(h), static_cast<int>(w) * 4);
  g_bytes_unref(data);
  return pixbuf;
}

}  // namespace

void add_clipboard_commands(Capability& capability, std::shared_ptr<Services>) {
  add_command(capability, "clipboard.read_text", [](const CallContext&, Invocation& inv) {
    gtk_clipboard_request_text(clipboard(), on_text, new PendingRead{inv});
  });
  add_command(capability, "clipboard.write_text", [](const CallContext&, Invocation& inv) {
    const auto text = string_arg(inv, "text");
    if (!text) return;
    gtk_clipboard_set_text(clipboard(), text->data(), static_cast<int>(text->size()));
    inv.resolve(nullptr);
  });
  add_command(capability, "clipboard.write_image", [](const CallContext&, Invocation& inv) {
    GdkPixbuf* pixbuf = picture_from(inv);
    if (pixbuf == nullptr) return;
    gtk_clipboard_set_image(clipboard(), pixbuf);
    // The clipboard holds its own reference by now; this drops the one from picture_from.
    g_object_unref(pixbuf);
    inv.resolve(nullptr);
  });
}

}  // namespace varnel::shell::caps
